#include "forms/font.h"

#include "gfx/font.h"

#include <cstdlib>

namespace forms {

std::shared_ptr<const gfx::Font> TFont::Face(gfx::FontLibrary& fonts) const
{
    // A positive height includes the internal leading; the character height is then a little
    // smaller, which at these sizes is close enough to the same number.
    return fonts.Open(Name, std::abs(Height), Bold);
}

}
