/*
 * Draws with a Canvas into small bitmaps in memory and reads the pixels back, comparing them with
 * a formula, a text picture or a second drawing made another way. Drawn and undrawn pixels are
 * told apart by comparing with the background colour, so a bitmap has to be filled with it before
 * the drawing that is measured. The canvas writes straight into the bitmap's pixels, and drawings
 * in one test add up until the bitmap is refilled. The fixture holds the shared 12 x 12 bitmap;
 * the sweeps over sizes, offsets and widths make a fresh bitmap for each case, so that one case
 * leaves nothing behind for the next.
 */
#include "gfx/canvas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gfx {
namespace {

// The three colours must stay different from one another: a drawing in the background colour would
// count as not drawn, and pen and brush could not be told apart.
constexpr Color kBg = Rgb(10, 20, 30);
constexpr Color kInk = Rgb(200, 100, 50);
constexpr Color kWhite = Rgb(255, 255, 255);

// A 12 x 12 bitmap filled with kBg.
class CanvasTest : public ::testing::Test {
protected:
    Bitmap bmp { 12, 12, kBg };

    // The pixels of the bitmap that are not kBg, as a 12-line picture ('#' = changed).
    std::string Picture() const
    {
        // Each row gives 12 characters and a line break, so row y starts at character 13 * y of
        // the string.
        std::string s;
        for (int y = 0; y < bmp.Height(); ++y) {
            for (int x = 0; x < bmp.Width(); ++x)
                s += bmp.Pixel(x, y) == kBg ? '.' : '#';
            s += '\n';
        }
        return s;
    }
    // Every pixel outside `r` (target coordinates) still has the background.
    void ExpectUntouchedOutside(Rect r) const
    {
        for (int y = 0; y < bmp.Height(); ++y) {
            for (int x = 0; x < bmp.Width(); ++x) {
                // An empty rectangle contains no point, so passing {} checks the whole bitmap.
                if (!r.Contains(Point { x, y })) {
                    EXPECT_EQ(bmp.Pixel(x, y), kBg) << "at " << x << "," << y;
                }
            }
        }
    }
};

// A w x h source whose pixel (x, y) is Rgb(x, y, tag).
Bitmap Numbered(int w, int h, int tag = 1)
{
    // Each pixel carries its own source position, so a copy that is off by one column or row gives
    // a wrong colour, not just a wrong outline. With the tags used here (1 and 9) no source pixel
    // can equal kBg, whose blue is 30.
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b.SetPixel(x, y, Rgb(x, y, tag));
    return b;
}

TEST_F(CanvasTest, ClipIsIntersectedWithTheBitmap)
{
    // The requested clip spans columns -5 to 94 and rows 3 to 6; cut to columns 0 to 11, it
    // becomes 12 wide and keeps its 4 rows.
    Canvas c(bmp, { -5, 3, 100, 4 });
    EXPECT_EQ(c.Clip(), (Rect { 0, 3, 12, 4 }));
}

// A window surface's rows may be longer than its width: the padding is never drawn on.
TEST_F(CanvasTest, PixelsHeldElsewhereAreDrawnRowByRowThroughTheirPitch)
{
    constexpr gfx::Color pad = 0xABCDEF;
    // Three rows of 6 colours, of which the view shows the first 4: rows start at elements 0, 6
    // and 12. With the clip starting at row 1, the fill may change elements 6 to 9 and 12 to 15,
    // and the rest must keep the padding colour.
    std::vector<gfx::Color> memory(6 * 3, pad);
    Canvas c(gfx::PixelView(memory.data(), 4, 3, 6), { -1, 1, 10, 10 });
    c.FillRect({ 0, 0, 10, 10 }, kInk);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(memory[y * 6 + x], y >= 1 && x < 4 ? kInk : pad) << x << ", " << y;
    }
}

TEST_F(CanvasTest, FillRectIsClippedToTheClip)
{
    Canvas c(bmp, { 2, 2, 8, 8 });
    // The rectangle covers -5 to 4 both ways and the clip starts at 2, which leaves the 3 x 3
    // pixels from 2 to 4.
    c.FillRect({ -5, -5, 10, 10 }, kInk);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), (x >= 2 && x < 5 && y >= 2 && y < 5) ? kInk : kBg) << x << "," << y;
}

TEST_F(CanvasTest, FillRectIsClippedToTheBitmap)
{
    Canvas c(bmp, { -100, -100, 1000, 1000 });
    c.FillRect({ 8, 9, 100, 100 }, kInk);
    // This rectangle ends at coordinate 0 in both directions, so it reaches a single pixel of the
    // bitmap, the top left one.
    c.FillRect({ -50, -50, 51, 51 }, kInk);
    EXPECT_EQ(bmp.Pixel(11, 11), kInk);
    EXPECT_EQ(bmp.Pixel(8, 9), kInk);
    EXPECT_EQ(bmp.Pixel(0, 0), kInk);
    EXPECT_EQ(bmp.Pixel(1, 1), kBg);
    EXPECT_EQ(bmp.Pixel(7, 9), kBg);
    EXPECT_EQ(bmp.Pixel(8, 8), kBg);
}

TEST_F(CanvasTest, EmptyAndNegativeRectsDrawNothing)
{
    Canvas c(bmp, bmp.Bounds());
    // Each position lies inside the bitmap, so it is the zero or negative size alone that must
    // keep these calls from drawing.
    c.FillRect({ 3, 3, 0, 5 }, kInk);
    c.FillRect({ 3, 3, -4, 5 }, kInk);
    c.HLine(2, 2, -3, kInk);
    c.VLine(2, 2, 0, kInk);
    c.Ellipse({ 1, 1, 0, 4 }, kInk, kInk);
    c.FrameRect({ 1, 1, 4, -1 }, kInk);
    c.DottedFrame({ 1, 1, -4, 4 }, kInk);
    ExpectUntouchedOutside({});
}

TEST_F(CanvasTest, SubMovesTheOriginAndNarrowsTheClip)
{
    Canvas c(bmp, { 1, 1, 10, 10 });
    // The new origin counts from the parent's origin, not from the corner of the parent's clip:
    // (3, 4) is bitmap pixel (3, 4) although the clip starts at (1, 1). The second argument is
    // already in the new canvas's coordinates.
    Canvas sub = c.Sub({ 3, 4 }, { 0, 0, 4, 4 });
    EXPECT_EQ(sub.Clip(), (Rect { 0, 0, 4, 4 }));
    sub.FillRect({ -1, -1, 10, 10 }, kInk);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), (x >= 3 && x < 7 && y >= 4 && y < 8) ? kInk : kBg) << x << "," << y;

    // A sub-canvas cannot reach outside its parent's clip.
    Canvas sub2 = c.Sub({ 8, 8 }, { 0, 0, 10, 10 });
    // The parent's clip ends before column 11, which is column 3 when counted from the new origin
    // at 8; rows work the same way.
    EXPECT_EQ(sub2.Clip(), (Rect { 0, 0, 3, 3 }));
    Canvas sub3 = sub2.Sub({ -2, -2 }, { 0, 0, 100, 100 });
    // The origin moves back to bitmap pixel (6, 6), but the clip inherited from sub2 still starts
    // at bitmap pixel 8, which is 2 from here. Moving the origin back does not win back any area.
    EXPECT_EQ(sub3.Clip(), (Rect { 2, 2, 3, 3 }));
}

TEST_F(CanvasTest, DrawBitmapCopiesAtNaturalSize)
{
    Canvas c(bmp, bmp.Bounds());
    const Bitmap src = Numbered(3, 2);
    c.DrawBitmap(src, { 4, 5 });
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(bmp.Pixel(4 + x, 5 + y), Rgb(x, y, 1));
    ExpectUntouchedOutside({ 4, 5, 3, 2 });
}

TEST_F(CanvasTest, DrawBitmapIsClippedByTheClipAndSubOrigin)
{
    Canvas c(bmp, { 0, 0, 12, 12 });
    Canvas sub = c.Sub({ 4, 4 }, { 0, 0, 3, 3 });
    const Bitmap src = Numbered(5, 5);
    sub.DrawBitmap(src, { -1, -1 }); // source (1,1)..(3,3) lands on target (4,4)..(6,6)
    for (int y = 4; y < 7; ++y)
        for (int x = 4; x < 7; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), Rgb(x - 3, y - 3, 1)) << x << "," << y;
    ExpectUntouchedOutside({ 4, 4, 3, 3 });
}

TEST_F(CanvasTest, DrawBitmapOffTheBitmapEdges)
{
    Canvas c(bmp, { -20, -20, 60, 60 });
    const Bitmap src = Numbered(5, 5);
    // The source covers columns 9 to 13 and rows -2 to 2. Columns 9 to 11 and rows 0 to 2 are on
    // the bitmap, so the first visible row comes from source row 2.
    c.DrawBitmap(src, { 9, -2 });
    for (int y = 0; y < 3; ++y)
        for (int x = 9; x < 12; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), Rgb(x - 9, y + 2, 1));
    ExpectUntouchedOutside({ 9, 0, 3, 3 });
    c.DrawBitmap(src, { 100, 100 });
    // A 5 x 5 source at -5 ends at -1, just short of the bitmap's first pixel.
    c.DrawBitmap(src, { -5, -5 });
    ExpectUntouchedOutside({ 9, 0, 3, 3 });
    c.DrawBitmap(Bitmap(), { 0, 0 });
    ExpectUntouchedOutside({ 9, 0, 3, 3 });
}

TEST_F(CanvasTest, DrawBitmapRowsDrawsOnlyTheFirstRows)
{
    Canvas c(bmp, bmp.Bounds());
    const Bitmap src = Numbered(4, 4);
    c.DrawBitmapRows(src, { 1, 1 }, 2);
    EXPECT_EQ(bmp.Pixel(1, 1), Rgb(0, 0, 1));
    EXPECT_EQ(bmp.Pixel(4, 2), Rgb(3, 1, 1));
    ExpectUntouchedOutside({ 1, 1, 4, 2 });
    // A row count of zero or less draws nothing.
    c.DrawBitmapRows(src, { 6, 6 }, 0);
    c.DrawBitmapRows(src, { 6, 6 }, -3);
    ExpectUntouchedOutside({ 1, 1, 4, 2 });
    c.DrawBitmapRows(src, { 6, 6 }, 99); // clamped to the source's height
    // The last pixel of the 4 x 4 source, which shows that all four rows were drawn.
    EXPECT_EQ(bmp.Pixel(9, 9), Rgb(3, 3, 1));
}

TEST_F(CanvasTest, StretchBitmapDoublesTwoByTwo)
{
    Canvas c(bmp, bmp.Bounds());
    const Bitmap src = Numbered(2, 2);
    // The last argument counts source rows, not destination rows. Destination column dx takes
    // source column dx * 2 / 4, so the columns read 0, 0, 1, 1.
    c.StretchBitmap(src, { 2, 3, 4, 4 }, 2);
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 4; ++dx)
            EXPECT_EQ(bmp.Pixel(2 + dx, 3 + dy), Rgb(dx / 2, dy / 2, 1)) << dx << "," << dy;
    ExpectUntouchedOutside({ 2, 3, 4, 4 });
}

TEST_F(CanvasTest, StretchBitmapHalvesFourByThree)
{
    Canvas c(bmp, bmp.Bounds());
    const Bitmap src = Numbered(4, 3);
    // Shrinking picks single source pixels and does not average: source columns 1 and 3 and rows 1
    // and 2 leave no trace in the result.
    c.StretchBitmap(src, { 5, 5, 2, 1 }, 3);
    EXPECT_EQ(bmp.Pixel(5, 5), Rgb(0, 0, 1)); // (0 * 4 / 2, 0 * 3 / 1)
    EXPECT_EQ(bmp.Pixel(6, 5), Rgb(2, 0, 1)); // (1 * 4 / 2, 0)
    ExpectUntouchedOutside({ 5, 5, 2, 1 });
}

TEST_F(CanvasTest, StretchBitmapLeavesRowsPastRowsUndrawn)
{
    Canvas c(bmp, bmp.Bounds());
    const Bitmap src = Numbered(2, 2);
    c.StretchBitmap(src, { 0, 0, 4, 4 }, 1); // only source row 0: destination rows 0 and 1
    EXPECT_EQ(bmp.Pixel(3, 1), Rgb(1, 0, 1));
    ExpectUntouchedOutside({ 0, 0, 4, 2 });
    c.StretchBitmap(src, { 6, 6, 4, 4 }, 0);
    ExpectUntouchedOutside({ 0, 0, 4, 2 });
}

TEST_F(CanvasTest, StretchBitmapMatchesTheFormulaUnderClipping)
{
    // Many sizes, positions and clips against the definition, pixel by pixel.
    const Bitmap src = Numbered(7, 5, 9);
    // The places mix enlarging and shrinking, and several start above or left of the origin. The
    // last clip leaves just the bitmap's corner pixel (11, 11).
    const Rect dsts[] = { { -3, 2, 17, 9 }, { 1, 1, 3, 2 }, { 0, 0, 12, 12 }, { 5, -4, 6, 20 }, { 2, 2, 1, 1 }, { -1, -1, 13, 7 } };
    const Rect clips[] = { { 0, 0, 12, 12 }, { 3, 1, 5, 9 }, { 11, 11, 5, 5 } };
    for (const Rect& clip : clips) {
        for (const Rect& dst : dsts) {
            for (int rows : { 5, 3 }) {
                // Each combination starts from a clean background, otherwise pixels of the
                // previous one would be taken for its own.
                bmp.Resize(12, 12, kBg);
                Canvas c(bmp, clip);
                // The sub-canvas's own clip reaches past the bitmap on all sides, so the outer
                // clip does the cutting and only the origin shift is added.
                Canvas sub = c.Sub({ 1, 2 }, { -10, -10, 40, 40 });
                sub.StretchBitmap(src, dst, rows);
                const Rect placed = dst.Translated(1, 2);
                for (int y = 0; y < 12; ++y) {
                    for (int x = 0; x < 12; ++x) {
                        Color want = kBg;
                        if (placed.Contains(Point { x, y }) && clip.Contains(Point { x, y })) {
                            // The source position is measured from the edge of the whole
                            // destination, not from the clipped part, so clipping must not change
                            // the scale. With dst { -3, 2, 17, 9 } the picture starts at bitmap
                            // column -2, and column 5 takes source column 7 * 7 / 17 = 2. The
                            // containment test above keeps both differences from being negative.
                            const long long sx = static_cast<long long>(x - placed.x) * 7 / placed.w;
                            const long long sy = static_cast<long long>(y - placed.y) * 5 / placed.h;
                            // With 3 rows and a destination 9 high, destination row 5 reads source
                            // row 25 / 9 = 2 and is drawn; row 6 reads 30 / 9 = 3 and stays
                            // background.
                            if (sy < rows)
                                want = src.Pixel(static_cast<int>(sx), static_cast<int>(sy));
                        }
                        // An assertion that ends the test at the first wrong pixel, so one fault
                        // in the formula does not print thousands of messages.
                        ASSERT_EQ(bmp.Pixel(x, y), want) << "pixel " << x << "," << y << " dst " << dst.x << "," << dst.y
                                                         << " " << dst.w << "x" << dst.h << " rows " << rows;
                    }
                }
            }
        }
    }
}

TEST_F(CanvasTest, EllipseTenByTenIsADiscWithoutTheBoxCorners)
{
    Canvas c(bmp, bmp.Bounds());
    const Rect box { 1, 1, 10, 10 };
    // Pen and brush are the same here, so the checks below see the shape as a whole, without
    // regard to where the outline ends.
    c.Ellipse(box, kWhite, kWhite);
    // The box's corner pixels show the background; the centre is filled.
    EXPECT_EQ(bmp.Pixel(1, 1), kBg);
    EXPECT_EQ(bmp.Pixel(10, 1), kBg);
    EXPECT_EQ(bmp.Pixel(1, 10), kBg);
    EXPECT_EQ(bmp.Pixel(10, 10), kBg);
    EXPECT_EQ(bmp.Pixel(5, 5), kWhite);
    EXPECT_EQ(bmp.Pixel(6, 6), kWhite);
    // 10 pixels across in the middle rows, and 10 high in the middle columns.
    for (int x = 1; x <= 10; ++x) {
        EXPECT_EQ(bmp.Pixel(x, 5), kWhite);
        EXPECT_EQ(bmp.Pixel(x, 6), kWhite);
    }
    for (int y = 1; y <= 10; ++y) {
        EXPECT_EQ(bmp.Pixel(5, y), kWhite);
        EXPECT_EQ(bmp.Pixel(6, y), kWhite);
    }
    // Every row is symmetric about the box's centre, and so is every column.
    for (int y = 1; y <= 10; ++y) {
        for (int x = 1; x <= 10; ++x) {
            // The box covers 1 to 10, so the mirror of x is 11 - x: column 1 pairs with 10 and
            // column 5 with 6.
            EXPECT_EQ(bmp.Pixel(x, y), bmp.Pixel(11 - x, y)) << x << "," << y;
            EXPECT_EQ(bmp.Pixel(x, y), bmp.Pixel(x, 11 - y)) << x << "," << y;
        }
    }
    ExpectUntouchedOutside(box);
    // Each row is one unbroken run.
    EXPECT_EQ(Picture(),
        "............\n"
        "....####....\n"
        "..########..\n"
        "..########..\n"
        ".##########.\n"
        ".##########.\n"
        ".##########.\n"
        ".##########.\n"
        "..########..\n"
        "..########..\n"
        "....####....\n"
        "............\n");
}

TEST_F(CanvasTest, EllipseOutlinesWithThePenAndFillsWithTheBrush)
{
    Canvas c(bmp, bmp.Bounds());
    const Rect box { 0, 1, 11, 9 };
    c.Ellipse(box, kInk, kWhite);
    // The box is tested before the pixel is read. The box starts at column 0, so the neighbour
    // check below asks about column -1, which must not reach the bitmap.
    auto inside = [&](int x, int y) { return box.Contains(Point { x, y }) && bmp.Pixel(x, y) != kBg; };
    int pen = 0;
    int brush = 0;
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            if (!inside(x, y))
                continue;
            // A drawn pixel belongs to the outline when one of its four direct neighbours is not
            // drawn. A gap that touches it just at a corner does not count, which keeps the
            // outline thin on the slanted parts.
            const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            EXPECT_EQ(bmp.Pixel(x, y), edge ? kInk : kWhite) << x << "," << y;
            (edge ? pen : brush)++;
        }
    }
    // The loop skips undrawn pixels, so an ellipse that drew nothing would pass it; these lower
    // limits rule that out.
    EXPECT_GT(pen, 20);
    EXPECT_GT(brush, 30);
    EXPECT_EQ(bmp.Pixel(5, 5), kWhite); // centre of an odd-width box
    EXPECT_EQ(bmp.Pixel(0, 5), kInk);
    EXPECT_EQ(bmp.Pixel(10, 5), kInk);
    ExpectUntouchedOutside(box);
}

TEST(CanvasEllipse, EveryBoxSizeGivesASymmetricConvexShapeTouchingAllSides)
{
    for (int w = 1; w <= 40; ++w) {
        for (int h = 1; h <= 40; ++h) {
            // One spare pixel on each side of the box catches drawing beyond it. The helper below
            // adds 1 to both coordinates, so the loops can count from the box's corner.
            Bitmap b(w + 2, h + 2, kBg);
            Canvas(b, b.Bounds()).Ellipse({ 1, 1, w, h }, kInk, kWhite);
            auto on = [&](int x, int y) { return b.Pixel(x + 1, y + 1) != kBg; };
            int prevWidth = 0;
            for (int y = 0; y < h; ++y) {
                // One run per row, centred in the box, never narrower than the row nearer the edge.
                int first = -1;
                int last = -1;
                for (int x = 0; x < w; ++x) {
                    if (on(x, y)) {
                        if (first < 0)
                            first = x;
                        last = x;
                    }
                }
                // A row without a pixel would leave first at -1, and the checks on the run would
                // mean nothing.
                ASSERT_GE(first, 0) << w << "x" << h << " row " << y;
                for (int x = first; x <= last; ++x)
                    ASSERT_TRUE(on(x, y)) << w << "x" << h;
                // The gap on the left equals the gap on the right. In a box 10 wide, a run from 3
                // to 6 gives 10 - 1 - 6 = 3.
                ASSERT_EQ(first, w - 1 - last) << w << "x" << h << " row " << y;
                const int width = last - first + 1;
                // Widths are compared down to the middle row, which belongs to this half when the
                // height is odd: for 9 rows, rows 0 to 4. The lower half follows from the mirror
                // check below.
                if (y < (h + 1) / 2) {
                    ASSERT_GE(width, prevWidth) << w << "x" << h;
                }
                prevWidth = width;
                for (int x = 0; x < w; ++x)
                    ASSERT_EQ(on(x, y), on(x, h - 1 - y)) << w << "x" << h;
            }
            // It reaches all four sides of the box and nothing outside it.
            bool left = false;
            bool top = false;
            for (int i = 0; i < h; ++i)
                left = left || on(0, i);
            for (int i = 0; i < w; ++i)
                top = top || on(i, 0);
            // Left and top are enough: the symmetry asserted for every row carries both over to
            // the right and bottom sides.
            EXPECT_TRUE(left && top) << w << "x" << h;
            for (int y = 0; y < h + 2; ++y) {
                ASSERT_EQ(b.Pixel(0, y), kBg);
                ASSERT_EQ(b.Pixel(w + 1, y), kBg);
            }
            for (int x = 0; x < w + 2; ++x) {
                ASSERT_EQ(b.Pixel(x, 0), kBg);
                ASSERT_EQ(b.Pixel(x, h + 1), kBg);
            }
            // From 4 x 4 up the box's corners stay empty.
            if (w >= 4 && h >= 4) {
                // Smaller boxes are left out because they may need their corners: a 1 x 1 ellipse
                // is nothing but a corner.
                EXPECT_FALSE(on(0, 0) || on(w - 1, 0) || on(0, h - 1) || on(w - 1, h - 1)) << w << "x" << h;
            }
        }
    }
}

TEST_F(CanvasTest, EllipseSmallBoxes)
{
    Canvas c(bmp, bmp.Bounds());
    // Boxes one pixel wide or high have no inside, so the pen colours all of them and the brush
    // never shows.
    c.Ellipse({ 1, 1, 1, 1 }, kInk, kWhite);
    EXPECT_EQ(bmp.Pixel(1, 1), kInk);
    c.Ellipse({ 3, 3, 2, 2 }, kInk, kWhite);
    EXPECT_EQ(bmp.Pixel(3, 3), kInk);
    EXPECT_EQ(bmp.Pixel(4, 4), kInk);
    c.Ellipse({ 6, 0, 1, 5 }, kInk, kWhite); // a vertical line
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(bmp.Pixel(6, y), kInk);
    c.Ellipse({ 0, 8, 12, 1 }, kInk, kWhite); // a horizontal line
    for (int x = 0; x < 12; ++x)
        EXPECT_EQ(bmp.Pixel(x, 8), kInk);
}

TEST_F(CanvasTest, EllipseIsClipped)
{
    Bitmap whole(12, 12, kBg);
    // The reference is cut by the bitmap's edges alone. The clipped drawing must show the same
    // pixels inside its clip, so the curve has to be worked out from the full box.
    Canvas(whole, whole.Bounds()).Ellipse({ -3, -2, 14, 13 }, kInk, kWhite);
    Canvas c(bmp, { 2, 3, 6, 5 });
    c.Ellipse({ -3, -2, 14, 13 }, kInk, kWhite);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), (Rect { 2, 3, 6, 5 }.Contains(Point { x, y }) ? whole.Pixel(x, y) : kBg));
    // Huge boxes neither crash nor draw outside.
    Canvas(bmp, { 0, 0, 4, 4 }).Ellipse({ -100000, -100000, 200000, 200000 }, kInk, kWhite);
    // The box runs from -100000 to 99999, which puts this pixel at its middle, far from the
    // outline, so it takes the brush colour. Half the width squared is 10,000,000,000, more than
    // 32 bits hold.
    EXPECT_EQ(bmp.Pixel(0, 0), kWhite);
    // The area covers both drawings: the earlier clip ends before column 8 and row 8, and the huge
    // ellipse was held to the first 4 x 4 pixels.
    ExpectUntouchedOutside({ 0, 0, 8, 8 });
}

TEST_F(CanvasTest, LinesAndFrames)
{
    Canvas c(bmp, bmp.Bounds());
    c.HLine(1, 1, 3, kInk);
    // Characters 13 to 25 are row 1 with its line break.
    EXPECT_EQ(Picture().substr(13, 13), ".###........\n");
    // The canvas made above goes on being used after this, so refilling at an unchanged size must
    // leave it usable.
    bmp.Resize(12, 12, kBg);
    c.VLine(2, 9, 5, kInk); // clipped by the bitmap
    EXPECT_EQ(bmp.Pixel(2, 9), kInk);
    EXPECT_EQ(bmp.Pixel(2, 11), kInk);
    ExpectUntouchedOutside({ 2, 9, 1, 3 });
    bmp.Resize(12, 12, kBg);
    // The frame lies inside its rectangle: columns 1 and 5 and rows 1 and 4 are its sides.
    c.FrameRect({ 1, 1, 5, 4 }, kInk);
    EXPECT_EQ(Picture(),
        "............\n"
        ".#####......\n"
        ".#...#......\n"
        ".#...#......\n"
        ".#####......\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n");
}

TEST_F(CanvasTest, DottedFrameDrawsEveryOtherPixel)
{
    Canvas c(bmp, bmp.Bounds());
    // Dots fall at even distances from the frame's corner: 0, 2, 4 and 6 across, 0, 2 and 4 down.
    // With odd sizes like these, all four corners get a dot.
    c.DottedFrame({ 1, 1, 7, 5 }, kInk);
    EXPECT_EQ(Picture(),
        "............\n"
        ".#.#.#.#....\n"
        "............\n"
        ".#.....#....\n"
        "............\n"
        ".#.#.#.#....\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n"
        "............\n");
    // Clipping keeps the dots where they were.
    Bitmap whole = bmp;
    bmp.Resize(12, 12, kBg);
    // The clip starts at column 2, between two dots of the top row. Those at 3 and 5 must stay;
    // counting from the clip's edge instead would move them to 2, 4 and 6.
    Canvas(bmp, { 2, 0, 5, 4 }).DottedFrame({ 1, 1, 7, 5 }, kInk);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), (Rect { 2, 0, 5, 4 }.Contains(Point { x, y }) ? whole.Pixel(x, y) : kBg));
}

TEST_F(CanvasTest, BlendMaskBlendsByCoverage)
{
    bmp.Resize(12, 12, Rgb(0, 0, 0));
    Canvas c(bmp, bmp.Bounds());
    const std::uint8_t mask[] = { 0, 128, 255, 0, /* row 2 */ 64, 192, 255, 1 };
    // The mask is 3 wide, but its rows are 4 bytes apart, so the second row starts at byte 4.
    // White over black makes each result equal to its coverage byte.
    c.BlendMask({ 1, 1 }, mask, 3, 2, 4, Rgb(255, 255, 255));
    EXPECT_EQ(bmp.Pixel(1, 1), Rgb(0, 0, 0));
    EXPECT_EQ(bmp.Pixel(2, 1), Rgb(128, 128, 128));
    EXPECT_EQ(bmp.Pixel(3, 1), Rgb(255, 255, 255));
    EXPECT_EQ(bmp.Pixel(1, 2), Rgb(64, 64, 64));
    EXPECT_EQ(bmp.Pixel(2, 2), Rgb(192, 192, 192));
    EXPECT_EQ(bmp.Pixel(4, 1), Rgb(0, 0, 0)); // past the mask's width
    // The unused byte at the end of the mask's second row is 1, so drawing it would turn this
    // pixel into Rgb(1, 1, 1).
    EXPECT_EQ(bmp.Pixel(4, 2), Rgb(0, 0, 0));

    // Over a colour: halfway between.
    bmp.Resize(12, 12, Rgb(200, 100, 0));
    const std::uint8_t half = 128;
    c.BlendMask({ 0, 0 }, &half, 1, 1, 1, Rgb(0, 200, 255));
    // Each channel moves 128 / 255 of the way to the new colour and is rounded: 200 to 0 gives
    // 99.6, so 100; 100 to 200 gives 150; 0 to 255 gives 128.
    EXPECT_EQ(bmp.Pixel(0, 0), Rgb(100, 150, 128));
    EXPECT_EQ(bmp.Pixel(0, 0) >> 24, 0u);
}

TEST_F(CanvasTest, BlendMaskIsClipped)
{
    std::vector<std::uint8_t> mask(6 * 6, 255);
    Canvas c(bmp, { 2, 2, 3, 3 });
    Canvas sub = c.Sub({ 1, 1 }, { 0, 0, 100, 100 });
    // The clip's first pixel is 2 and the mask starts at -1, so drawing begins at mask column 3
    // and row 3.
    sub.BlendMask({ -2, -2 }, mask.data(), 6, 6, 6, kInk); // covers target (-1,-1)..(4,4)
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(bmp.Pixel(x, y), (x >= 2 && x < 5 && y >= 2 && y < 5) ? kInk : kBg);
}

}
}

namespace gfx {
namespace {

// A one-colour ellipse is drawn one run a row: it must cover exactly the pixels that its outline
// and inside cover when they differ, however the clip cuts it.
TEST(CanvasEllipse, OneColourCoversExactlyTheOutlineAndTheInside)
{
    // The shape is built once from its size and then drawn at a given position on several
    // canvases.
    const EllipseShape shape(10, 10);
    // The ellipse lands on columns and rows 6 to 15. The clips leave it whole, cut it on both
    // sides, keep three of its rows, and start just right of its last column, where nothing may be
    // drawn.
    const Rect clips[] = { { 0, 0, 30, 30 }, { 7, 5, 6, 30 }, { 0, 12, 30, 3 }, { 16, 0, 30, 30 } };
    for (const Rect& clip : clips) {
        Bitmap twoColours(30, 30, kBg), oneColour(30, 30, kBg);
        Canvas(twoColours, clip).Sub({ 5, 4 }, { 0, 0, 30, 30 }).Ellipse(shape, { 1, 2 }, kInk, kWhite);
        Canvas(oneColour, clip).Sub({ 5, 4 }, { 0, 0, 30, 30 }).Ellipse(shape, { 1, 2 }, kInk, kInk);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 30; ++x) {
                // The two-colour drawing decides which pixels belong to the ellipse; its pen and
                // brush pixels are both expected in the single colour.
                const Color expected = twoColours.Pixel(x, y) == kBg ? kBg : kInk;
                ASSERT_EQ(oneColour.Pixel(x, y), expected) << x << ", " << y << " clip " << clip.x << "," << clip.y;
            }
        }
    }
}

}
}

namespace gfx {
namespace {

// Rows are filled four pixels at a time, the last four overlapping: every width, at every offset
// from a 16-byte boundary, sets exactly the row's pixels and not one beside them.
TEST(CanvasFill, EveryWidthSetsExactlyItsPixels)
{
    for (int x = 0; x < 4; ++x) {
        for (int w = 0; w <= 40; ++w) {
            // The longest row ends before column 43, so there is spare room on its right, and the
            // rows above and below show any write that strays from the middle one.
            Bitmap bmp(48, 3, kBg);
            // A width of 6, for example, takes a block at 0 to 3 and another at 2 to 5. Widths
            // below 4 have no room for a whole block, and width 0 must change nothing.
            Canvas(bmp, bmp.Bounds()).FillRect({ x, 1, w, 1 }, kInk);
            for (int y = 0; y < 3; ++y) {
                for (int i = 0; i < 48; ++i) {
                    const bool inside = y == 1 && i >= x && i < x + w;
                    ASSERT_EQ(bmp.Pixel(i, y), inside ? kInk : kBg) << "width " << w << " from " << x << ", pixel " << i << "," << y;
                }
            }
        }
    }
}

}
}

namespace gfx {
namespace {

// Short rows are copied four pixels at a time, the last four overlapping: every width, from every
// column of the source and to every offset from a 16-byte boundary, copies exactly the pixels it
// covers, each from its own source pixel, and not one beside them.
TEST(CanvasCopy, EveryWidthCopiesExactlyItsPixels)
{
    const Bitmap src = Numbered(40, 3);
    for (int x = 0; x < 4; ++x) {
        for (int from = 0; from < 3; ++from) {
            // The limit keeps the columns that are read within the 40 of the source.
            for (int w = 1; w + from <= 40; ++w) {
                Bitmap bmp(48, 5, kBg);
                // The source is placed so that its column `from` falls on the clip's left edge.
                // With x = 2, from = 1 and w = 5 it starts at column 1, and the clip shows columns
                // 2 to 6, taken from source columns 1 to 5.
                Canvas(bmp, { x, 1, w, 3 }).DrawBitmap(src, { x - from, 1 });
                for (int y = 0; y < 5; ++y) {
                    for (int i = 0; i < 48; ++i) {
                        const bool inside = y >= 1 && y <= 3 && i >= x && i < x + w;
                        // The expected colour names the source pixel: in that example, bitmap
                        // column 4 must hold source column 4 - 2 + 1 = 3.
                        ASSERT_EQ(bmp.Pixel(i, y), inside ? Rgb(i - x + from, y - 1, 1) : kBg)
                            << "width " << w << " from column " << from << " to " << x << ", pixel " << i << "," << y;
                    }
                }
            }
        }
    }
}

}
}
