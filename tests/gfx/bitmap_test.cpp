#include "gfx/bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gfx {
namespace {

TEST(Bitmap, DefaultIsEmpty)
{
    Bitmap b;
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.Height(), 0);
    EXPECT_EQ(b.Bounds(), (Rect { 0, 0, 0, 0 }));
}

TEST(Bitmap, ConstructsFilled)
{
    Bitmap b(5, 3, Rgb(1, 2, 3));
    EXPECT_FALSE(b.Empty());
    EXPECT_EQ(b.Width(), 5);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.Bounds(), (Rect { 0, 0, 5, 3 }));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(b.Pixel(x, y), Rgb(1, 2, 3));
}

TEST(Bitmap, RowsAreContiguousWithoutPadding)
{
    Bitmap b(4, 3);
    EXPECT_EQ(b.Row(1), b.Row(0) + 4);
    EXPECT_EQ(b.Row(2), b.Row(0) + 8);
    b.SetPixel(3, 1, 0x123456);
    EXPECT_EQ(b.Row(1)[3], 0x123456u);
    EXPECT_EQ(b.Pixel(3, 1), 0x123456u);
    EXPECT_EQ(b.Pixel(0, 2), 0u);
}

TEST(Bitmap, ResizeChangesSizeAndFills)
{
    Bitmap b(2, 2, 7);
    b.Resize(6, 4, 9);
    EXPECT_EQ(b.Width(), 6);
    EXPECT_EQ(b.Height(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(b.Pixel(x, y), 9u);
    b.Resize(0, 0);
    EXPECT_TRUE(b.Empty());
}

TEST(Bitmap, NegativeSizeIsEmpty)
{
    Bitmap b(-3, 5);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Width(), 0);
    b.Resize(4, -1);
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(b.Height(), 0);
}

}
}

// Rows are copied from the background into the frame, both of a screen's size, and a frame into
// the window system's shared memory, which starts at a page's start: no two of them may start at
// the same place in their pages, or every row copy waits on the processor's address check. The
// place goes with the pixels when a bitmap is moved into another.
TEST(Bitmap, PicturesAndFramesStartAtDifferentPlacesInTheirPages)
{
    auto placeInPage = [](const gfx::Bitmap& b) { return reinterpret_cast<std::uintptr_t>(b.Row(0)) % 4096; };
    gfx::Bitmap background(1024, 738);
    gfx::Bitmap frame(1024, 738, 0, gfx::PixelRole::PaintTarget);
    gfx::Bitmap resized(gfx::PixelRole::PaintTarget);
    resized.Resize(1024, 738);
    gfx::Bitmap movedInto;
    movedInto = std::move(resized);
    movedInto.Resize(1280, 1024);
    for (const gfx::Bitmap* target : { &frame, &movedInto }) {
        EXPECT_NE(placeInPage(background), placeInPage(*target));
        EXPECT_EQ(placeInPage(frame), placeInPage(*target));
    }
    EXPECT_NE(placeInPage(background), 0u);
    EXPECT_NE(placeInPage(frame), 0u);
    // The whole block is usable, to its last pixel.
    movedInto.Row(1023)[1279] = 7;
    EXPECT_EQ(movedInto.Row(1023)[1279], 7u);
}
