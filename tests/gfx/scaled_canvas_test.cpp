// A canvas of scale 2 or 3: the program's pixels drawn at a high-density display's resolution.
#include "gfx/canvas.h"
#include "gfx/font.h"
#include "support/gfx_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace gfx {
namespace {

constexpr Color kBg = Rgb(10, 20, 30);
constexpr Color kInk = Rgb(200, 100, 50);
constexpr Color kPen = Rgb(0, 0, 0);
constexpr Color kBrush = Rgb(255, 255, 255);

// `small` with every pixel made a scale x scale square.
Bitmap Enlarged(const Bitmap& small, int scale)
{
    Bitmap big(small.Width() * scale, small.Height() * scale);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            big.SetPixel(x, y, small.Pixel(x / scale, y / scale));
    return big;
}

// The first pixel where two bitmaps of the same size differ, as text; empty when none does.
std::string FirstDifference(const Bitmap& a, const Bitmap& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return "sizes differ";
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y);
    return {};
}

TEST(ScaledCanvas, FillsLinesFramesAndDotsAreTheUnscaledDrawingEnlarged)
{
    struct Drawing {
        const char* what;
        std::function<void(Canvas&)> draw;
    };
    const Drawing drawings[] = {
        { "fill", [](Canvas& c) { c.FillRect({ 2, 3, 5, 4 }, kInk); } },
        { "lines", [](Canvas& c) { c.HLine(1, 1, 9, kInk); c.VLine(10, 0, 12, kPen); } },
        { "frame", [](Canvas& c) { c.FrameRect({ 1, 2, 9, 7 }, kInk); } },
        { "dotted frame", [](Canvas& c) { c.DottedFrame({ 1, 1, 10, 9 }, kInk); } },
        { "dotted frame, odd sides", [](Canvas& c) { c.DottedFrame({ 2, 1, 7, 5 }, kPen); } },
        { "sub canvas, clipped", [](Canvas& c) { c.Sub({ 3, 2 }, { 0, 0, 4, 4 }).FillRect({ -2, -2, 20, 20 }, kInk); } },
        { "sub canvas dots", [](Canvas& c) { c.Sub({ 2, 2 }, { 0, 0, 8, 8 }).DottedFrame({ 0, 0, 8, 6 }, kInk); } },
    };
    for (int scale : { 2, 3 }) {
        for (const Drawing& d : drawings) {
            Bitmap small(12, 12, kBg);
            Canvas smallCanvas(small, small.Bounds());
            d.draw(smallCanvas);
            Bitmap big(12 * scale, 12 * scale, kBg);
            Canvas bigCanvas(PixelView(big), big.Bounds(), scale);
            d.draw(bigCanvas);
            EXPECT_EQ(FirstDifference(big, Enlarged(small, scale)), "") << d.what << " at scale " << scale;
        }
    }
}

TEST(ScaledCanvas, ADeviceClipLimitsTheDrawingAndTheLocalClipCoversIt)
{
    Bitmap big(24, 24, kBg);
    Canvas canvas(PixelView(big), { 3, 5, 6, 7 }, 2); // device columns 3..8, rows 5..11
    EXPECT_EQ(canvas.Clip(), (Rect { 1, 2, 4, 4 }));  // local pixels 1..4 and 2..5 touch it
    canvas.FillRect({ 0, 0, 12, 12 }, kInk);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            EXPECT_EQ(big.Pixel(x, y) == kInk, (Rect { 3, 5, 6, 7 }).Contains(Point { x, y })) << x << "," << y;
    Canvas sub = canvas.Sub({ 2, 3 }, { 0, 0, 10, 10 });
    EXPECT_EQ(sub.Clip(), (Rect { 0, 0, 3, 3 })); // device columns 4..8, rows 6..11; origin 4,6
    EXPECT_EQ(sub.Scale(), 2);
}

TEST(ScaledCanvas, AnEllipseIsWorkedOutAtDeviceResolutionWithAPenAsWideAsTheScale)
{
    Bitmap big(40, 40, kBg);
    Canvas canvas(PixelView(big), big.Bounds(), 2);
    canvas.Ellipse({ 0, 0, 20, 20 }, kPen, kBrush);
    // The covered pixels are those of the ellipse in the 40 x 40 device box.
    for (int y = 0; y < 40; ++y) {
        const EllipseRowRuns runs(40, 40, y);
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(big.Pixel(x, y) != kBg, x >= runs.left && x < runs.right) << x << "," << y;
    }
    // The outline is two device pixels wide across the middle and along the top.
    const int middle = 20;
    EXPECT_EQ(big.Pixel(0, middle), kPen);
    EXPECT_EQ(big.Pixel(1, middle), kPen);
    EXPECT_EQ(big.Pixel(2, middle), kBrush);
    EXPECT_EQ(big.Pixel(38, middle), kPen);
    EXPECT_EQ(big.Pixel(39, middle), kPen);
    EXPECT_EQ(big.Pixel(37, middle), kBrush);
    EXPECT_EQ(big.Pixel(20, 0), kPen);
    EXPECT_EQ(big.Pixel(20, 1), kPen);
    EXPECT_EQ(big.Pixel(20, 2), kBrush);

    // A shape worked out beforehand draws the same.
    Bitmap again(40, 40, kBg);
    Canvas shaped(PixelView(again), again.Bounds(), 2);
    const EllipseShape shape = shaped.ShapeFor(20, 20);
    shaped.Ellipse(shape, {}, kPen, kBrush);
    EXPECT_EQ(FirstDifference(again, big), "");
}

TEST(ScaledCanvas, APictureEnlargedByTheScaleIsFilteredBilinearly)
{
    Bitmap src(2, 1);
    src.SetPixel(0, 0, Rgb(0, 0, 0));
    src.SetPixel(1, 0, Rgb(200, 100, 40));
    Bitmap big(8, 2, kBg);
    Canvas canvas(PixelView(big), big.Bounds(), 2);
    canvas.StretchBitmap(src, { 0, 0, 4, 1 }, 1); // 2 source pixels over 8 device columns
    // The outer columns keep the source's colours; between the two pixels' centres the colour
    // runs smoothly from one to the other.
    EXPECT_EQ(big.Pixel(0, 0), Rgb(0, 0, 0));
    EXPECT_EQ(big.Pixel(1, 0), Rgb(0, 0, 0));
    EXPECT_EQ(big.Pixel(6, 0), Rgb(200, 100, 40));
    EXPECT_EQ(big.Pixel(7, 0), Rgb(200, 100, 40));
    int previous = -1;
    for (int x = 0; x < 8; ++x) {
        const int red = static_cast<int>((big.Pixel(x, 0) >> 16) & 0xFF);
        EXPECT_GE(red, previous) << x;
        previous = red;
    }
    EXPECT_GT((big.Pixel(3, 0) >> 16) & 0xFF, 0u);
    EXPECT_LT((big.Pixel(3, 0) >> 16) & 0xFF, 200u);
    EXPECT_EQ(big.Pixel(3, 1), big.Pixel(3, 0)); // one source row: both device rows alike

    // A picture at the device size is copied as it is.
    Bitmap exact(8, 2, kBg);
    Bitmap numbered(8, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            numbered.SetPixel(x, y, Rgb(x * 30, y * 100, 7));
    Canvas(PixelView(exact), exact.Bounds(), 2).StretchBitmap(numbered, { 0, 0, 4, 1 }, 2);
    EXPECT_EQ(FirstDifference(exact, numbered), "");
}

TEST(ScaledCanvas, AnEnlargedPictureDrawnInPiecesEqualsOneDrawnWhole)
{
    Bitmap src(7, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            src.SetPixel(x, y, Rgb(x * 37, y * 51, (x * y * 13) & 0xFF));
    Bitmap whole(30, 22, kBg);
    Canvas(PixelView(whole), whole.Bounds(), 2).StretchBitmap(src, { 1, 1, 13, 9 }, 5);
    Bitmap pieces(30, 22, kBg);
    for (Rect piece : { Rect { 0, 0, 11, 7 }, Rect { 11, 0, 19, 7 }, Rect { 0, 7, 30, 15 } })
        Canvas(PixelView(pieces), piece, 2).StretchBitmap(src, { 1, 1, 13, 9 }, 5);
    EXPECT_EQ(FirstDifference(pieces, whole), "");

    // Rows past those decoded stay undrawn.
    Bitmap partial(30, 22, kBg);
    Canvas(PixelView(partial), partial.Bounds(), 2).StretchBitmap(src, { 1, 1, 13, 9 }, 2);
    EXPECT_EQ(partial.Pixel(10, 21 - 2), kBg);
    EXPECT_NE(partial.Pixel(10, 3), kBg);
}

TEST(ScaledCanvas, TextIsRenderedAtTheScaledSizeNotEnlarged)
{
    FontLibrary fonts;
    const std::shared_ptr<const Font> font = fonts.Open("MS Sans Serif", 11, false);
    EXPECT_EQ(font->AtScale(1).PixelHeight(), 11);
    EXPECT_EQ(font->AtScale(2).PixelHeight(), 22);
    EXPECT_EQ(&font->AtScale(2), &font->AtScale(2));

    Bitmap scaled(120, 60, kBg);
    Canvas(PixelView(scaled), scaled.Bounds(), 2).Sub({ 3, 2 }, { 0, 0, 50, 20 }).Text(*font, { 1, 2 }, "Exit", kPen);
    // The same as the font at 22 pixels drawn at the doubled place.
    Bitmap direct(120, 60, kBg);
    Canvas(direct, direct.Bounds()).Text(*fonts.Open("MS Sans Serif", 22, false), { 8, 8 }, "Exit", kPen);
    EXPECT_EQ(FirstDifference(scaled, direct), "");

    // And not the 11-pixel text enlarged.
    Bitmap small(60, 30, kBg);
    Canvas(small, small.Bounds()).Text(*font, { 4, 4 }, "Exit", kPen);
    EXPECT_NE(FirstDifference(scaled, Enlarged(small, 2)), "");
}

}
}
