// A canvas of scale 2 or 3, or of 5/4, 3/2 or 7/4: the program's pixels drawn at a high-density
// display's resolution.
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

// `small` with every pixel made the device pixels it covers at the scale.
Bitmap Enlarged(const Bitmap& small, Scale scale)
{
    Bitmap big(scale.ToDevice(small.Width()), scale.ToDevice(small.Height()));
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            big.SetPixel(x, y, small.Pixel(scale.ToLogical(x), scale.ToLogical(y)));
    return big;
}

const Scale kFractionalScales[] = { Scale::Ratio(5, 4), Scale::Ratio(3, 2), Scale::Ratio(7, 4) };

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
    for (Scale scale : { Scale(2), Scale(3), kFractionalScales[0], kFractionalScales[1], kFractionalScales[2] }) {
        for (const Drawing& d : drawings) {
            Bitmap small(12, 12, kBg);
            Canvas smallCanvas(small, small.Bounds());
            d.draw(smallCanvas);
            Bitmap big(scale.ToDevice(12), scale.ToDevice(12), kBg);
            Canvas bigCanvas(PixelView(big), big.Bounds(), scale);
            d.draw(bigCanvas);
            EXPECT_EQ(FirstDifference(big, Enlarged(small, scale)), "") << d.what << " at scale " << ::testing::PrintToString(scale);
        }
    }
}

TEST(ScaledCanvas, AtAFractionalScaleAnOffscreenPaintingCopiedBackEqualsOnePaintedInPlace)
{
    FontLibrary fonts;
    const std::shared_ptr<const Font> font = fonts.Open("MS Sans Serif", 11, false);
    // A control at an odd place, so that its device pixels start between logical ones' edges.
    const Rect area { 0, 0, 13, 9 };
    auto paint = [&font](Canvas& c) {
        c.FillRect({ 0, 0, 13, 9 }, kBrush);
        c.FrameRect({ 0, 0, 13, 9 }, kPen);
        c.DottedFrame({ 2, 2, 9, 5 }, kInk);
        c.Ellipse({ 3, 1, 5, 5 }, kPen, kInk);
        c.Text(*font, { 1, 1 }, "Ab", kPen);
    };
    for (Scale scale : kFractionalScales) {
        Bitmap inPlace(40, 30, kBg);
        Canvas placed = Canvas(PixelView(inPlace), inPlace.Bounds(), scale).Sub({ 3, 5 }, area);
        paint(placed);

        Bitmap copied(40, 30, kBg);
        Canvas target = Canvas(PixelView(copied), copied.Bounds(), scale).Sub({ 3, 5 }, area);
        const Rect device = target.DeviceRect(area);
        EXPECT_EQ(device, scale.ToDevice(Rect { 3, 5, 13, 9 }));
        Bitmap offscreenPixels(device.w, device.h, kBg);
        Canvas offscreen = target.Offscreen(PixelView(offscreenPixels), area);
        paint(offscreen);
        target.DrawBitmap(offscreenPixels, {});
        EXPECT_EQ(FirstDifference(copied, inPlace), "") << ::testing::PrintToString(scale);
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

    // At 3/2 local pixel x covers device columns floor(1.5x) up to floor(1.5(x + 1)).
    const Canvas fractional(PixelView(big), { 3, 5, 6, 7 }, Scale::Ratio(3, 2));
    EXPECT_EQ(fractional.Clip(), (Rect { 2, 3, 4, 5 })); // columns 3..8: 2..5; rows 5..11: 3..7
    EXPECT_EQ(fractional.Sub({ 1, 1 }, { 0, 0, 10, 10 }).Clip(), (Rect { 1, 2, 4, 5 }));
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
    const EllipseShape shape = shaped.ShapeFor({ 0, 0, 20, 20 });
    shaped.Ellipse(shape, {}, kPen, kBrush);
    EXPECT_EQ(FirstDifference(again, big), "");
}

TEST(ScaledCanvas, AtAFractionalScaleAnEllipsesShapeFitsTheDevicePixelsOfItsPlace)
{
    // At 7/4 a 10 x 10 box covers 17 device pixels each way at 0, 0 and 18 at 1, 1.
    const Scale scale = Scale::Ratio(7, 4);
    for (const Rect box : { Rect { 0, 0, 10, 10 }, Rect { 1, 1, 10, 10 } }) {
        Bitmap drawn(30, 30, kBg);
        Canvas canvas(PixelView(drawn), drawn.Bounds(), scale);
        canvas.Ellipse(box, kPen, kBrush);
        Bitmap shaped(30, 30, kBg);
        Canvas shapedCanvas(PixelView(shaped), shaped.Bounds(), scale);
        const EllipseShape shape = shapedCanvas.ShapeFor(box);
        EXPECT_EQ(shape.Width(), canvas.DeviceRect(box).w);
        shapedCanvas.Ellipse(shape, { box.x, box.y }, kPen, kBrush);
        EXPECT_EQ(FirstDifference(shaped, drawn), "") << box.x;
        // The pen is the scale rounded: two device pixels across the middle.
        const Rect device = canvas.DeviceRect(box);
        const int middle = device.y + device.h / 2;
        EXPECT_EQ(drawn.Pixel(device.x + 1, middle), kPen);
        EXPECT_EQ(drawn.Pixel(device.x + 2, middle), kBrush);
    }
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
    EXPECT_EQ(font->AtScale(Scale::Ratio(3, 2)).PixelHeight(), 16); // 16.5, rounded down as edges are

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
