#pragma once

#include "gfx/color.h"
#include "gfx/scale.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

class Bitmap;
class Canvas;

// A font at a fixed pixel size, found through fontconfig and drawn with FreeType. Characters that
// the chosen face lacks (the CJK ones, for a Latin face) are drawn from a fallback face that has
// them, so any text shows. Fonts come from a FontLibrary.
class Font {
public:
    virtual ~Font() = default;

    int PixelHeight() const { return m_pixelHeight; }
    // Line metrics in pixels: Ascent() + Descent() == LineHeight().
    virtual int Ascent() const = 0;
    virtual int Descent() const = 0;
    int LineHeight() const { return Ascent() + Descent(); }
    virtual int TextWidth(std::string_view utf8) const = 0;
    // Whether every visible character of the text is drawn with a glyph of its own: false when
    // some show as empty boxes, or when no font was found and nothing shows.
    virtual bool Shows(std::string_view utf8) const = 0;

    // The same font at the pixel size the scale gives this one's (Scale::ToDevice), from the
    // library this font came from (kept once asked for); the font itself at scale 1, or when its
    // library is gone.
    const Font& AtScale(Scale scale) const;

protected:
    explicit Font(int pixelHeight)
        : m_pixelHeight(pixelHeight)
    {
    }

private:
    friend class Canvas;
    friend class FontLibrary;
    // Blends the text into the canvas with its line's top-left corner at (x, y) in canvas coordinates.
    virtual void Draw(Canvas& canvas, int x, int y, std::string_view utf8, Color c) const = 0;

    int m_pixelHeight;
    // Opens this font at another pixel size; set by the library.
    std::function<std::shared_ptr<const Font>(int pixelHeight)> m_openAtSize;
    mutable std::vector<std::pair<int, std::shared_ptr<const Font>>> m_scaled; // by pixel height
};

// Opens fonts and keeps them: asking twice for the same font gives the same object, with the
// glyphs it has already rendered.
class FontLibrary {
public:
    // Throws std::runtime_error when fontconfig or FreeType cannot start.
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // `family` is a family name as an application asks for it ("MS Sans Serif"); fontconfig picks
    // the closest installed face. `pixelHeight` is the character height in pixels (the em size).
    // When no font at all can be found, the font draws nothing (its text still takes room), and
    // a warning says so.
    std::shared_ptr<const Font> Open(const std::string& family, int pixelHeight, bool bold);
    // Where warnings about missing fonts go, each once: standard error unless set.
    void SetWarningSink(std::function<void(const std::string&)> sink);

private:
    struct State;
    static std::shared_ptr<const Font> OpenIn(const std::shared_ptr<State>& state, const std::string& family, int pixelHeight, bool bold);

    std::shared_ptr<State> m_state;
};

}
