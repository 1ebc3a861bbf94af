#pragma once

#include "forms/types.h"

#include <memory>
#include <string>

namespace gfx {
class Font;
class FontLibrary;
}

namespace forms {

// A control's font as the layout gives it: a family name, a height (negative: the character
// height in pixels), bold or not, and a colour.
struct TFont {
    std::string Name { "MS Sans Serif" };
    int Height { -11 };
    bool Bold { false };
    TColor Color { clWindowText };

    // The drawable face from the application's font library, which opens it once.
    std::shared_ptr<const gfx::Font> Face(gfx::FontLibrary& fonts) const;
};

}
