#include "gfx/font.h"

#include "gfx/canvas.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gfx {

namespace {

// Fontconfig's configuration belongs to the whole process, so it is released only when the last
// font library is gone: releasing it while another library still holds fontconfig's patterns
// would take the font caches away from under them.
int g_fontconfigUsers = 0;

void AcquireFontconfig()
{
    if (!FcInit())
        throw std::runtime_error("gfx::Font: fontconfig could not be initialised");
    ++g_fontconfigUsers;
}

void ReleaseFontconfig()
{
    if (--g_fontconfigUsers == 0)
        FcFini();
}

// The FreeType library that a font library's fonts share; each font keeps it alive while it
// lives, so it ends after the last font, and fontconfig is released with it. The program draws
// on one thread, so nothing here is locked.
struct FreeType {
    FT_Library library { nullptr };

    FreeType()
    {
        AcquireFontconfig();
        if (FT_Init_FreeType(&library) != 0) {
            ReleaseFontconfig();
            throw std::runtime_error("gfx::Font: FreeType could not be initialised");
        }
    }
    ~FreeType()
    {
        FT_Done_FreeType(library);
        ReleaseFontconfig();
    }
    FreeType(const FreeType&) = delete;
    FreeType& operator=(const FreeType&) = delete;
};

// Tells the user, once each, what the fonts lack: text then shows incomplete, and a user who sees
// empty boxes needs to know what to install.
class FontWarnings {
public:
    void SetSink(std::function<void(const std::string&)> sink) { m_sink = std::move(sink); }

    void Once(const std::string& message)
    {
        if (!m_said.insert(message).second)
            return;
        if (m_sink)
            m_sink(message);
        else
            std::fprintf(stderr, "%s\n", message.c_str());
    }

private:
    std::function<void(const std::string&)> m_sink;
    std::set<std::string> m_said;
};

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSetPtr = std::unique_ptr<FcFontSet, FontSetDeleter>;

// One opened face of a font at the font's pixel size.
class Face {
public:
    Face(std::shared_ptr<FreeType> freeType, FT_Face face, std::string file, int index, bool emboldened)
        : m_freeType(std::move(freeType))
        , m_face(face)
        , m_file(std::move(file))
        , m_index(index)
        , m_emboldened(emboldened)
    {
    }
    ~Face()
    {
        if (m_face != nullptr)
            FT_Done_Face(m_face);
    }
    Face(Face&& other) noexcept
        : m_freeType(std::move(other.m_freeType))
        , m_face(std::exchange(other.m_face, nullptr))
        , m_file(std::move(other.m_file))
        , m_index(other.m_index)
        , m_emboldened(other.m_emboldened)
    {
    }
    Face& operator=(Face&&) = delete;

    FT_Face Get() const { return m_face; }
    bool Is(const std::string& file, int index) const { return m_index == index && m_file == file; }
    // Bold was asked for and the face is not bold: glyphs are emboldened by FreeType.
    bool Emboldened() const { return m_emboldened; }

private:
    std::shared_ptr<FreeType> m_freeType;
    FT_Face m_face;
    std::string m_file;
    int m_index;
    bool m_emboldened;
};

// Opens the face that a fontconfig pattern names, sets it to `pixelHeight` and appends it to
// `into`; false when FreeType cannot open or size it.
bool OpenFace(const std::shared_ptr<FreeType>& freeType, const FcPattern* font, int pixelHeight, bool bold,
    std::vector<Face>& into)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || file == nullptr)
        return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    std::string path = reinterpret_cast<const char*>(file);

    FT_Face face = nullptr;
    if (FT_New_Face(freeType->library, path.c_str(), index, &face) != 0)
        return false;
    bool sized = FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) == 0;
    if (!sized && face->num_fixed_sizes > 0) {
        // A bitmap-only face: the strike nearest the size.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - pixelHeight) < std::abs(face->available_sizes[best].height - pixelHeight))
                best = i;
        }
        sized = FT_Select_Size(face, best) == 0;
    }
    if (!sized || face->size == nullptr) {
        FT_Done_Face(face);
        return false;
    }

    bool faceIsBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    int weight = 0;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
        faceIsBold = weight >= FC_WEIGHT_DEMIBOLD;
    Face opened(freeType, face, std::move(path), index, bold && !faceIsBold); // owns the face from here
    into.push_back(std::move(opened));
    return true;
}

// The next code point of `s` from byte `i`, which it advances; a malformed sequence is one byte
// and reads as U+FFFD.
char32_t NextCodePoint(std::string_view s, std::size_t& i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    int extra;
    char32_t cp;
    if ((b & 0xE0) == 0xC0) {
        extra = 1;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        cp = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    static constexpr char32_t kMinimum[] = { 0, 0x80, 0x800, 0x10000 };
    if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Fonts are asked for with a fixed language, so that the faces chosen do not depend on the
// user's locale: Latin text first, and Traditional Chinese for the characters the first face lacks.
constexpr const char* kLatinLanguage = "en";
constexpr const char* kChineseLanguage = "zh-tw";

PatternPtr Request(const std::string& family, int pixelHeight, bool bold, const char* language)
{
    PatternPtr request(FcPatternCreate());
    if (!request)
        throw std::bad_alloc();
    if (!family.empty())
        FcPatternAddString(request.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddDouble(request.get(), FC_PIXEL_SIZE, pixelHeight);
    FcPatternAddInteger(request.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(request.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddString(request.get(), FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcConfigSubstitute(nullptr, request.get(), FcMatchPattern);
    FcDefaultSubstitute(request.get());
    return request;
}

bool IsChinese(char32_t cp)
{
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F)
        || (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x3FFFF);
}

// Whether a character takes a shape: not a control character, not a space.
bool Visible(char32_t cp)
{
    return cp > 0x20 && cp != 0x7F && cp != 0xA0 && cp != 0x3000;
}

// A font that fontconfig could not find: its text takes room as if drawn, so that layouts stay
// as they would be, but nothing shows.
class MissingFont final : public Font {
public:
    explicit MissingFont(int pixelHeight)
        : Font(pixelHeight)
    {
    }

    int Ascent() const override { return PixelHeight() - Descent(); }
    int Descent() const override { return PixelHeight() / 5; }
    int TextWidth(std::string_view utf8) const override
    {
        int width = 0;
        for (std::size_t i = 0; i < utf8.size();) {
            char32_t cp = NextCodePoint(utf8, i);
            width += IsChinese(cp) ? PixelHeight() : PixelHeight() / 2;
        }
        return width;
    }

    bool Shows(std::string_view utf8) const override
    {
        for (std::size_t i = 0; i < utf8.size();) {
            if (Visible(NextCodePoint(utf8, i)))
                return false;
        }
        return true;
    }

private:
    void Draw(Canvas&, int, int, std::string_view, Color) const override { }
};

int Round26Dot6(FT_Pos v)
{
    return static_cast<int>((v + 32) >> 6);
}

class FreeTypeFont final : public Font {
public:
    FreeTypeFont(std::shared_ptr<FreeType> freeType, std::shared_ptr<FontWarnings> warnings, std::string family,
        std::vector<Face> faces, int pixelHeight, bool bold)
        : Font(pixelHeight)
        , m_freeType(std::move(freeType))
        , m_warnings(std::move(warnings))
        , m_family(std::move(family))
        , m_bold(bold)
        , m_faces(std::move(faces))
    {
        const FT_Size_Metrics& metrics = m_faces.front().Get()->size->metrics;
        m_ascent = Round26Dot6(metrics.ascender);
        m_descent = Round26Dot6(-metrics.descender);
        if (m_ascent + m_descent <= 0) {
            m_ascent = pixelHeight;
            m_descent = 0;
        }
        m_latin.fill(-1);
    }

    int Ascent() const override { return m_ascent; }
    int Descent() const override { return m_descent; }

    int TextWidth(std::string_view utf8) const override
    {
        int width = 0;
        for (std::size_t i = 0; i < utf8.size();)
            width += GlyphFor(NextCodePoint(utf8, i)).advance;
        return width;
    }

    bool Shows(std::string_view utf8) const override
    {
        for (std::size_t i = 0; i < utf8.size();) {
            const char32_t cp = NextCodePoint(utf8, i);
            if (Visible(cp) && Locate(cp).second == 0)
                return false;
        }
        return true;
    }

private:
    // A rendered glyph: `width` x `rows` bytes of coverage at m_coverage[offset], placed
    // `left` pixels right of the pen and with its top row `top` pixels above the baseline.
    struct Glyph {
        int left { 0 };
        int top { 0 };
        int width { 0 };
        int rows { 0 };
        int advance { 0 };
        std::size_t offset { 0 };
    };

    void Draw(Canvas& canvas, int x, int y, std::string_view utf8, Color c) const override
    {
        const int baseline = y + m_ascent;
        const int clipRight = canvas.Clip().Right();
        int pen = x;
        for (std::size_t i = 0; i < utf8.size();) {
            const Glyph& g = GlyphFor(NextCodePoint(utf8, i));
            if (g.width > 0)
                canvas.BlendMask({ pen + g.left, baseline - g.top }, m_coverage.data() + g.offset, g.width, g.rows, g.width, c);
            pen += g.advance;
            // Nothing further right can show (a glyph reaches at most a few pixels left of its pen).
            if (pen - PixelHeight() > clipRight)
                break;
        }
    }

    const Glyph& GlyphFor(char32_t cp) const
    {
        if (cp < m_latin.size()) {
            const std::int32_t index = m_latin[cp];
            if (index >= 0)
                return m_glyphs[static_cast<std::size_t>(index)];
        } else {
            const auto it = m_others.find(cp);
            if (it != m_others.end())
                return m_glyphs[static_cast<std::size_t>(it->second)];
        }
        m_glyphs.push_back(Render(cp));
        const auto index = static_cast<std::int32_t>(m_glyphs.size() - 1);
        if (cp < m_latin.size())
            m_latin[cp] = index;
        else
            m_others.emplace(cp, index);
        return m_glyphs.back();
    }

    // The face to draw `cp` with and the glyph's index in it: the primary face when it has the
    // character, else a fallback face that fontconfig says covers it (opened once and kept), else
    // the primary face's "missing character" glyph.
    std::pair<const Face*, FT_UInt> Locate(char32_t cp) const
    {
        for (const Face& face : m_faces) {
            if (const FT_UInt index = FT_Get_Char_Index(face.Get(), cp))
                return { &face, index };
        }
        if (!m_fallbackRequest) {
            m_fallbackRequest = Request(m_family, PixelHeight(), m_bold, kChineseLanguage);
            FcResult result;
            m_sorted.reset(FcFontSort(nullptr, m_fallbackRequest.get(), FcFalse, nullptr, &result));
        }
        if (m_sorted) {
            for (int f = 0; f < m_sorted->nfont; ++f) {
                const FcPattern* candidate = m_sorted->fonts[f];
                FcCharSet* charset = nullptr;
                if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, cp))
                    continue;
                FcChar8* file = nullptr;
                int index = 0;
                if (FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch)
                    continue;
                FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
                const std::string path = reinterpret_cast<const char*>(file);
                const bool seen = std::any_of(m_faces.begin(), m_faces.end(), [&](const Face& face) { return face.Is(path, index); })
                    || std::find(m_failed.begin(), m_failed.end(), std::make_pair(path, index)) != m_failed.end();
                if (seen)
                    continue;
                PatternPtr prepared(FcFontRenderPrepare(nullptr, m_fallbackRequest.get(), const_cast<FcPattern*>(candidate)));
                if (!prepared || !OpenFace(m_freeType, prepared.get(), PixelHeight(), m_bold, m_faces)) {
                    m_failed.emplace_back(path, index);
                    continue;
                }
                if (const FT_UInt glyph = FT_Get_Char_Index(m_faces.back().Get(), cp))
                    return { &m_faces.back(), glyph };
                // fontconfig's coverage and FreeType's disagree; the face stays for other characters.
            }
        }
        if (IsChinese(cp))
            m_warnings->Once("no installed font has the Chinese characters to be drawn, so they show as empty boxes; install the package fonts-wqy-microhei");
        return { &m_faces.front(), 0 };
    }

    Glyph Render(char32_t cp) const
    {
        Glyph glyph;
        if (cp < 0x20 || cp == 0x7F)
            return glyph; // control characters (a stray '\r', say) take no room and show nothing

        auto [face, index] = Locate(cp);
        FT_Face ft = face->Get();
        FT_Int32 flags = FT_LOAD_DEFAULT;
        if (FT_IS_SCALABLE(ft))
            flags |= FT_LOAD_NO_BITMAP; // embedded bitmaps would be 1-bit; outlines are anti-aliased
        if (FT_Load_Glyph(ft, index, flags) != 0) {
            glyph.advance = PixelHeight() / 2;
            return glyph;
        }
        FT_GlyphSlot slot = ft->glyph;
        if (face->Emboldened())
            FT_GlyphSlot_Embolden(slot);
        if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
            glyph.advance = Round26Dot6(slot->advance.x);
            return glyph;
        }
        glyph.advance = Round26Dot6(slot->advance.x);

        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int rows = static_cast<int>(bitmap.rows);
        if (width <= 0 || rows <= 0 || bitmap.buffer == nullptr)
            return glyph;
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
            return glyph; // colour or LCD bitmaps are never asked for

        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.width = width;
        glyph.rows = rows;
        glyph.offset = m_coverage.size();
        m_coverage.resize(m_coverage.size() + static_cast<std::size_t>(width) * rows);
        std::uint8_t* out = m_coverage.data() + glyph.offset;
        const int pitch = bitmap.pitch;
        const int maxGrey = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
        for (int r = 0; r < rows; ++r, out += width) {
            // A negative pitch means the rows are stored bottom-up.
            const unsigned char* in = bitmap.buffer + static_cast<std::ptrdiff_t>(pitch >= 0 ? r : rows - 1 - r) * std::abs(pitch);
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                for (int x = 0; x < width; ++x)
                    out[x] = (in[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            } else if (maxGrey == 255) {
                std::copy(in, in + width, out);
            } else {
                for (int x = 0; x < width; ++x)
                    out[x] = static_cast<std::uint8_t>(std::min(255, in[x] * 255 / maxGrey));
            }
        }
        return glyph;
    }

    std::shared_ptr<FreeType> m_freeType;
    std::shared_ptr<FontWarnings> m_warnings;
    std::string m_family;
    bool m_bold;
    int m_ascent { 0 };
    int m_descent { 0 };

    // Everything below is filled in as text is measured and drawn.
    mutable std::vector<Face> m_faces;                         // [0] is the primary face; the rest are fallbacks
    mutable PatternPtr m_fallbackRequest;                      // made when a character first needs a fallback
    mutable FontSetPtr m_sorted;                               // fontconfig's fonts in order of preference for it
    mutable std::vector<std::pair<std::string, int>> m_failed; // faces that would not open
    mutable std::vector<Glyph> m_glyphs;
    mutable std::vector<std::uint8_t> m_coverage;
    mutable std::array<std::int32_t, 256> m_latin {}; // code point -> index in m_glyphs, or -1
    mutable std::unordered_map<char32_t, std::int32_t> m_others;
};

std::shared_ptr<Font> CreateFont(const std::shared_ptr<FreeType>& freeType, const std::shared_ptr<FontWarnings>& warnings,
    const std::string& family, int pixelHeight, bool bold)
{
    PatternPtr request = Request(family, pixelHeight, bold, kLatinLanguage);
    std::vector<Face> faces;
    FcResult result;
    PatternPtr match(FcFontMatch(nullptr, request.get(), &result));
    if (match)
        OpenFace(freeType, match.get(), pixelHeight, bold, faces);

    if (faces.empty()) {
        // The best match would not open: the next best that does.
        FontSetPtr sorted(FcFontSort(nullptr, request.get(), FcFalse, nullptr, &result));
        for (int f = 0; sorted && f < sorted->nfont && faces.empty(); ++f) {
            PatternPtr prepared(FcFontRenderPrepare(nullptr, request.get(), sorted->fonts[f]));
            if (prepared)
                OpenFace(freeType, prepared.get(), pixelHeight, bold, faces);
        }
    }
    if (faces.empty()) {
        warnings->Once("no font found for \"" + family +
            "\" (fontconfig knows no usable font), so its text is not drawn;"
            " installing the packages fonts-dejavu-core and fonts-wqy-microhei gives the program its fonts");
        return std::make_shared<MissingFont>(pixelHeight);
    }
    return std::make_shared<FreeTypeFont>(freeType, warnings, family, std::move(faces), pixelHeight, bold);
}

}

struct FontLibrary::State {
    std::shared_ptr<FreeType> freeType = std::make_shared<FreeType>();
    std::shared_ptr<FontWarnings> warnings = std::make_shared<FontWarnings>();
    std::map<std::tuple<std::string, int, bool>, std::shared_ptr<const Font>> fonts;
};

const Font& Font::AtScale(Scale scale) const
{
    const int pixelHeight = scale.ToDevice(m_pixelHeight);
    if (pixelHeight == m_pixelHeight)
        return *this;
    for (const auto& [known, font] : m_scaled) {
        if (known == pixelHeight)
            return *font;
    }
    std::shared_ptr<const Font> scaled = m_openAtSize ? m_openAtSize(pixelHeight) : nullptr;
    if (!scaled)
        return *this;
    m_scaled.emplace_back(pixelHeight, scaled);
    return *scaled;
}

FontLibrary::FontLibrary()
    : m_state(std::make_shared<State>())
{
}

FontLibrary::~FontLibrary() = default;

void FontLibrary::SetWarningSink(std::function<void(const std::string&)> sink)
{
    m_state->warnings->SetSink(std::move(sink));
}

std::shared_ptr<const Font> FontLibrary::Open(const std::string& family, int pixelHeight, bool bold)
{
    return OpenIn(m_state, family, pixelHeight, bold);
}

std::shared_ptr<const Font> FontLibrary::OpenIn(const std::shared_ptr<State>& state, const std::string& family, int pixelHeight, bool bold)
{
    pixelHeight = std::max(1, pixelHeight);
    auto key = std::make_tuple(family, pixelHeight, bold);
    const auto it = state->fonts.find(key);
    if (it != state->fonts.end())
        return it->second;
    std::shared_ptr<Font> font = CreateFont(state->freeType, state->warnings, family, pixelHeight, bold);
    // A weak link: the library's fonts must not keep the library alive.
    font->m_openAtSize = [weak = std::weak_ptr<State>(state), family, bold](int size) -> std::shared_ptr<const Font> {
        const std::shared_ptr<State> library = weak.lock();
        return library ? OpenIn(library, family, size, bold) : nullptr;
    };
    state->fonts.emplace(std::move(key), font);
    return font;
}

}
