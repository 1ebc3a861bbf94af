#include "gfx/font.h"

#include "gfx/canvas.h"
#include "support/child_process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace gfx {
namespace {

constexpr Color kBlack = Rgb(0, 0, 0);
constexpr Color kWhite = Rgb(255, 255, 255);

int CountNot(const Bitmap& b, Color background, Rect area)
{
    int n = 0;
    for (int y = area.y; y < area.Bottom(); ++y)
        for (int x = area.x; x < area.Right(); ++x)
            n += b.Pixel(x, y) != background;
    return n;
}

// Each test opens its fonts from a library of its own.
class FontTest : public ::testing::Test {
protected:
    FontLibrary fonts;
};

TEST_F(FontTest, OpensASubstituteForMsSansSerif)
{
    std::shared_ptr<const Font> font = fonts.Open("MS Sans Serif", 10, false);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->PixelHeight(), 10);
    EXPECT_GT(font->LineHeight(), 0);
    EXPECT_GT(font->Ascent(), 0);
    EXPECT_GE(font->Descent(), 0);
    EXPECT_EQ(font->Ascent() + font->Descent(), font->LineHeight());
    // A 10-pixel em gives a line of about that size.
    EXPECT_GE(font->LineHeight(), 9);
    EXPECT_LE(font->LineHeight(), 16);
}

TEST_F(FontTest, OpenCachesBySizeAndWeight)
{
    auto a = fonts.Open("MS Sans Serif", 12, false);
    auto b = fonts.Open("MS Sans Serif", 12, false);
    auto bold = fonts.Open("MS Sans Serif", 12, true);
    auto bigger = fonts.Open("MS Sans Serif", 24, false);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), bold.get());
    EXPECT_NE(a.get(), bigger.get());
    EXPECT_GT(bigger->LineHeight(), a->LineHeight());
}

TEST_F(FontTest, AnyFamilyNameFindsSomeFont)
{
    auto unknown = fonts.Open("No Such Family Anywhere", 13, false);
    EXPECT_GT(unknown->TextWidth("Hello"), 0);
    auto unnamed = fonts.Open("", 13, false);
    EXPECT_GT(unnamed->TextWidth("Hello"), 0);
}

TEST_F(FontTest, TextWidth)
{
    auto font = fonts.Open("MS Sans Serif", 13, false);
    EXPECT_EQ(font->TextWidth(""), 0);
    const int a = font->TextWidth("a");
    EXPECT_GT(a, 0);
    EXPECT_EQ(font->TextWidth("aaaa"), 4 * a);
    EXPECT_GT(font->TextWidth("Hello, world"), font->TextWidth("Hello"));
    // CJK comes from a fallback face; its characters are about an em wide each.
    const int cjk = font->TextWidth("離開");
    EXPECT_GT(cjk, 0);
    EXPECT_GE(cjk, 13);
    EXPECT_LE(cjk, 2 * 13 + 4);
    // Broken UTF-8 measures without trouble.
    EXPECT_GT(font->TextWidth("a\xE9\xFF"
                              "b"),
        2 * a - 1);
}

TEST_F(FontTest, BoldIsAtLeastAsWide)
{
    auto regular = fonts.Open("MS Sans Serif", 16, false);
    auto bold = fonts.Open("MS Sans Serif", 16, true);
    EXPECT_GE(bold->TextWidth("Snowfall"), regular->TextWidth("Snowfall"));
    EXPECT_GE(bold->TextWidth("離開"), regular->TextWidth("離開"));

    Bitmap a(200, 30, kBlack);
    Bitmap b(200, 30, kBlack);
    Canvas(a, a.Bounds()).Text(*regular, { 2, 2 }, "Snowfall 離開", kWhite);
    Canvas(b, b.Bounds()).Text(*bold, { 2, 2 }, "Snowfall 離開", kWhite);
    EXPECT_GT(CountNot(b, kBlack, b.Bounds()), CountNot(a, kBlack, a.Bounds()));
}

TEST_F(FontTest, LatinTextRendersInsideItsLine)
{
    auto font = fonts.Open("MS Sans Serif", 13, false);
    Bitmap bmp(120, 40, kWhite);
    Canvas canvas(bmp, bmp.Bounds());
    canvas.Text(*font, { 5, 10 }, "Snowfall", kBlack);
    const int width = font->TextWidth("Snowfall");
    const Rect line { 5, 10, width, font->LineHeight() };
    EXPECT_GT(CountNot(bmp, kWhite, line), 20);
    // Nothing far outside the line box.
    const Rect around { line.x - 2, line.y - 1, line.w + 4, line.h + 2 };
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (!around.Contains(Point { x, y })) {
                EXPECT_EQ(bmp.Pixel(x, y), kWhite) << x << "," << y;
            }
    // Anti-aliased: some pixels are between the colours.
    int grey = 0;
    for (int y = line.y; y < line.Bottom(); ++y)
        for (int x = line.x; x < line.Right(); ++x)
            grey += bmp.Pixel(x, y) != kWhite && bmp.Pixel(x, y) != kBlack;
    EXPECT_GT(grey, 0);
}

TEST_F(FontTest, CjkTextRendersFromAFallbackFace)
{
    auto font = fonts.Open("MS Sans Serif", 13, false);
    Bitmap bmp(160, 30, kBlack);
    Canvas canvas(bmp, bmp.Bounds());
    canvas.Text(*font, { 2, 4 }, "被擊中了", kWhite);
    EXPECT_GT(CountNot(bmp, kBlack, bmp.Bounds()), 40);

    // Two different characters give different pictures (not the same "missing" box twice).
    Bitmap first(20, 20, kBlack);
    Bitmap second(20, 20, kBlack);
    Canvas(first, first.Bounds()).Text(*font, { 0, 0 }, "離", kWhite);
    Canvas(second, second.Bounds()).Text(*font, { 0, 0 }, "開", kWhite);
    EXPECT_GT(CountNot(first, kBlack, first.Bounds()), 10);
    EXPECT_GT(CountNot(second, kBlack, second.Bounds()), 10);
    bool differ = false;
    for (int y = 0; y < 20 && !differ; ++y)
        for (int x = 0; x < 20 && !differ; ++x)
            differ = first.Pixel(x, y) != second.Pixel(x, y);
    EXPECT_TRUE(differ);
}

TEST_F(FontTest, DrawingIsRepeatableAndClipped)
{
    auto font = fonts.Open("MS Sans Serif", 13, false);
    Bitmap a(100, 30, kBlack);
    Bitmap b(100, 30, kBlack);
    Canvas(a, a.Bounds()).Text(*font, { 3, 3 }, "Ab 離開 !", Rgb(0, 255, 0));
    Canvas(b, b.Bounds()).Text(*font, { 3, 3 }, "Ab 離開 !", Rgb(0, 255, 0));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y));

    // The same text through a sub-canvas with a narrow clip changes only the clip.
    Bitmap c(100, 30, kBlack);
    Canvas whole(c, c.Bounds());
    Canvas sub = whole.Sub({ 3, 3 }, { 5, 0, 10, 8 });
    sub.Text(*font, { 0, 0 }, "Ab 離開 !", Rgb(0, 255, 0));
    const Rect clip { 8, 3, 10, 8 };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            EXPECT_EQ(c.Pixel(x, y), clip.Contains(Point { x, y }) ? a.Pixel(x, y) : kBlack) << x << "," << y;

    // Text entirely outside the canvas draws nothing.
    Bitmap d(20, 20, kBlack);
    Canvas(d, d.Bounds()).Text(*font, { -500, 5 }, "Hello", kWhite);
    Canvas(d, d.Bounds()).Text(*font, { 5, 500 }, "Hello", kWhite);
    EXPECT_EQ(CountNot(d, kBlack, d.Bounds()), 0);
}

TEST_F(FontTest, ControlCharactersShowNothing)
{
    auto font = fonts.Open("MS Sans Serif", 13, false);
    EXPECT_EQ(font->TextWidth("ab\r\n"), font->TextWidth("ab"));
    Bitmap bmp(30, 30, kBlack);
    Canvas(bmp, bmp.Bounds()).Text(*font, { 0, 0 }, "\r\n\t", kWhite);
    EXPECT_EQ(CountNot(bmp, kBlack, bmp.Bounds()), 0);
}

// Fonts stay usable after their library is gone (the game's controls may outlive it), one library
// ending leaves another working, and a library made after all the others have ended starts afresh.
// Text with a CJK character makes each font look for a fallback face through fontconfig.
TEST(FontLibraryLifetime, FontsOutliveTheirLibraryAndLibrariesComeAndGo)
{
    const std::string text = "Hello \xe8\xa2\xab";
    std::shared_ptr<const Font> kept;
    auto outer = std::make_optional<FontLibrary>();
    {
        FontLibrary inner;
        kept = inner.Open("MS Sans Serif", 12, false);
    }
    EXPECT_GT(kept->TextWidth(text), kept->TextWidth("Hello "));
    EXPECT_GT(outer->Open("MS Sans Serif", 13, false)->TextWidth(text), 0);

    outer.reset();
    kept.reset();
    FontLibrary fresh;
    EXPECT_GT(fresh.Open("MS Sans Serif", 12, false)->TextWidth(text), 0);
}

// fontconfig reads its configuration and the user's language once per process, so what depends
// on them runs in a child process that sets its environment before anything opens a font. (Run
// through CTest, each test has a process of its own, so fontconfig has not started in the parent
// either.)
// A fontconfig configuration in a folder of its own that knows only the given font folders.
class FontConfigFile {
public:
    explicit FontConfigFile(const std::vector<std::string>& fontDirs = {})
    {
        char dir[] = "/tmp/gfx_font_test_XXXXXX";
        if (mkdtemp(dir) != nullptr)
            m_dir = dir;
        std::ofstream config(Path());
        config << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << m_dir << "</cachedir>";
        for (const std::string& fontDir : fontDirs)
            config << "<dir>" << fontDir << "</dir>";
        config << "</fontconfig>\n";
    }
    ~FontConfigFile()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    std::string Path() const { return m_dir + "/fonts.conf"; }

private:
    std::string m_dir;
};

// Draws `utf8` with the game's fonts and returns a fingerprint of the pixels, followed by every
// warning the library gave.
std::string DrawAndListWarnings(const std::string& utf8)
{
    FontLibrary fonts;
    std::string warnings;
    fonts.SetWarningSink([&warnings](const std::string& w) { warnings += "\n" + w; });
    std::uint64_t hash = 1469598103934665603u;
    for (auto [height, bold] : { std::pair { 10, false }, std::pair { 19, true } }) {
        for (int repeat = 0; repeat < 2; ++repeat) {
            auto font = fonts.Open("MS Sans Serif", height, bold);
            Bitmap bmp(300, 40, kBlack);
            Canvas(bmp, bmp.Bounds()).Text(*font, { 2, 2 }, utf8, kWhite);
            hash = (hash ^ static_cast<std::uint64_t>(font->TextWidth(utf8))) * 1099511628211u;
            for (int y = 0; y < bmp.Height(); ++y)
                for (int x = 0; x < bmp.Width(); ++x)
                    hash = (hash ^ bmp.Pixel(x, y)) * 1099511628211u;
        }
    }
    return std::to_string(hash) + warnings;
}

const std::string kHitMessage = " \xE8\xA2\xAB\xE6\x93\x8A\xE4\xB8\xAD\xE4\xBA\x86!! (3) \xE6\xAC\xA1"; // " 被擊中了!! (3) 次"

TEST(FontChoice, DoesNotDependOnTheUsersLanguage)
{
    const std::string text = kHitMessage + " \xE9\x9B\xA2\xE9\x96\x8B MaskEdit1";
    std::string latin = InChild({ { "LANG", "C" }, { "LC_ALL", "C" } }, [&] { return DrawAndListWarnings(text); });
    std::string chinese = InChild({ { "LANG", "zh_TW.UTF-8" }, { "LC_ALL", "zh_TW.UTF-8" } }, [&] { return DrawAndListWarnings(text); });
    EXPECT_NE(latin, "the child failed");
    EXPECT_EQ(latin, chinese);
}

TEST(FontChoice, WithoutAnyFontTextTakesRoomDrawsNothingAndTheFontIsNamedOnce)
{
    FontConfigFile noFonts;
    std::string result = InChild({ { "FONTCONFIG_FILE", noFonts.Path() } }, [] {
        FontLibrary fonts;
        std::vector<std::string> warnings;
        fonts.SetWarningSink([&warnings](const std::string& w) { warnings.push_back(w); });
        std::string found;
        for (int repeat = 0; repeat < 3; ++repeat) {
            auto font = fonts.Open("MS Sans Serif", 13, repeat == 2);
            Bitmap bmp(200, 30, kBlack);
            Canvas(bmp, bmp.Bounds()).Text(*font, { 0, 0 }, kHitMessage, kWhite);
            found = "lit " + std::to_string(CountNot(bmp, kBlack, bmp.Bounds())) + ", width>0 " + std::to_string(font->TextWidth("Hello") > 0)
                + ", line " + std::to_string(font->LineHeight());
        }
        return found + ", warnings " + std::to_string(warnings.size()) + ": " + (warnings.empty() ? "" : warnings.front());
    });
    EXPECT_NE(result.find("lit 0, width>0 1, line 13, warnings 1: no font found for \"MS Sans Serif\""), std::string::npos) << result;
    EXPECT_NE(result.find("fonts-wqy-microhei"), std::string::npos) << result;
}

TEST(FontChoice, WithoutAChineseFontTheMissingPackageIsNamedOnce)
{
    FontConfigFile latinOnly({ "/usr/share/fonts/truetype/dejavu" });
    std::string result = InChild({ { "FONTCONFIG_FILE", latinOnly.Path() } }, [] { return DrawAndListWarnings(kHitMessage); });
    const std::string advice = "install the package fonts-wqy-microhei";
    std::size_t first = result.find(advice);
    ASSERT_NE(first, std::string::npos) << result;
    EXPECT_EQ(result.find(advice, first + advice.size()), std::string::npos) << result;
}

}
}

namespace gfx {
namespace {

// Whether a text shows: "1" or "0" for a Latin text, the hit message and blanks, with the fonts
// that the configuration file at `config` gives (all installed ones when empty).
std::string ShownWith(const std::string& config)
{
    std::vector<std::pair<std::string, std::string>> environment;
    if (!config.empty())
        environment.emplace_back("FONTCONFIG_FILE", config);
    return InChild(environment, [] {
        FontLibrary fonts;
        fonts.SetWarningSink([](const std::string&) {});
        auto font = fonts.Open("MS Sans Serif", 13, false);
        std::string shown;
        for (const std::string& text : { std::string("Cannot open file 1.jpg."), kHitMessage, std::string(" \t\r\n") })
            shown += font->Shows(text) ? "1" : "0";
        return shown;
    });
}

TEST(FontChoice, ATextShowsOnlyWhenAFontHasEveryOneOfItsCharacters)
{
    FontConfigFile latinOnly({ "/usr/share/fonts/truetype/dejavu" });
    FontConfigFile noFonts;
    EXPECT_EQ(ShownWith(""), "111");
    EXPECT_EQ(ShownWith(latinOnly.Path()), "101");
    EXPECT_EQ(ShownWith(noFonts.Path()), "001");
}

}

}
