#pragma once

#include "gfx/canvas.h"

#include <string_view>

namespace gfx {
class Font;
}

namespace forms {

// The standard look of a push button in `r`: its face, a raised frame (sunken while pressed, the
// caption then one pixel down and right), the centred UTF-8 caption, and a dotted focus rectangle.
void PaintPushButton(gfx::Canvas& canvas, gfx::Rect r, const gfx::Font& font, std::string_view caption, bool pressed, bool focused, bool enabled);

}
