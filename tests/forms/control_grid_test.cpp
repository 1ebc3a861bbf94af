// The grid that finds the controls under a painted rectangle must find exactly those a scan of
// all of them finds, highest first.
#include "forms/control_grid.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::uint32_t> Scan(const std::vector<gfx::Rect>& rects, gfx::Rect area, gfx::Rect r)
{
    std::vector<std::uint32_t> found;
    for (std::uint32_t i = static_cast<std::uint32_t>(rects.size()); i-- > 0;) {
        if (rects[i].Intersect(area).Intersects(r))
            found.push_back(i);
    }
    return found;
}

// As many flakes as the game has, and more than fit in one word of a cell's bits.
class GridOfFlakes : public ::testing::TestWithParam<int> { };

TEST_P(GridOfFlakes, FindsWhatAScanFindsInPaintOrder)
{
    const gfx::Rect area { 0, 0, 1024, 738 };
    std::mt19937 engine(7);
    auto any = [&engine](int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine); };
    // A background over everything, a picture, flakes (some partly outside the window) and a
    // few boxes, in a random order.
    std::vector<gfx::Rect> rects { area, { 700, 450, 75, 57 } };
    for (int i = 0; i < GetParam(); ++i)
        rects.push_back({ any(-9, 1030), any(-9, 740), 10, 10 });
    for (int i = 0; i < 5; ++i)
        rects.push_back({ any(-100, 1000), any(-100, 700), any(1, 300), any(1, 300) });
    std::shuffle(rects.begin(), rects.end(), engine);

    forms::ControlGrid grid;
    grid.Build(rects, area);
    std::vector<std::uint32_t> found;
    for (int i = 0; i < 2000; ++i) {
        // Mostly a flake's step, sometimes much larger, sometimes off the window.
        const int size = i % 10 == 0 ? any(1, 600) : any(1, 20);
        const gfx::Rect r { any(-30, 1040), any(-30, 750), size, any(1, size) };
        grid.Find(r, found);
        ASSERT_EQ(found, Scan(rects, area, r)) << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

INSTANTIATE_TEST_SUITE_P(Flakes, GridOfFlakes, ::testing::Values(50, 150));

// A flake's box that lies across the edges between cells is filed in each of them: every pixel
// of it finds it, whichever cell the pixel is in.
TEST(ControlGrid, EveryPixelOfARectangleAcrossCellEdgesFindsIt)
{
    const gfx::Rect area { 0, 0, 300, 200 };
    for (const gfx::Rect& flake : { gfx::Rect { 60, 60, 10, 10 }, gfx::Rect { 55, 100, 10, 10 }, gfx::Rect { 100, 55, 10, 10 },
             gfx::Rect { 63, 63, 2, 2 }, gfx::Rect { 0, 0, 65, 65 }, gfx::Rect { 120, 120, 20, 20 } }) {
        const std::vector<gfx::Rect> rects { flake };
        forms::ControlGrid grid;
        grid.Build(rects, area);
        std::vector<std::uint32_t> found;
        for (int y = flake.y; y < flake.Bottom(); ++y) {
            for (int x = flake.x; x < flake.Right(); ++x) {
                grid.Find({ x, y, 1, 1 }, found);
                ASSERT_EQ(found, (std::vector<std::uint32_t> { 0 })) << "pixel " << x << "," << y << " of " << flake.x << "," << flake.y;
            }
        }
    }
}

TEST(ControlGrid, ARebuildForgetsTheEarlierPlaces)
{
    const gfx::Rect area { 0, 0, 300, 200 };
    std::vector<gfx::Rect> rects { { 10, 10, 10, 10 }, { 200, 150, 10, 10 } };
    forms::ControlGrid grid;
    grid.Build(rects, area);
    std::vector<std::uint32_t> found;
    grid.Find({ 0, 0, 300, 200 }, found);
    EXPECT_EQ(found, (std::vector<std::uint32_t> { 1, 0 }));

    rects = { { 150, 100, 10, 10 } };
    grid.Build(rects, area);
    grid.Find({ 5, 5, 20, 20 }, found);
    EXPECT_TRUE(found.empty());
    grid.Find({ 0, 0, 300, 200 }, found);
    EXPECT_EQ(found, (std::vector<std::uint32_t> { 0 }));
}

}
