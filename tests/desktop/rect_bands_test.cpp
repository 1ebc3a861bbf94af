// A frame's rectangles cut into y-x bands cover the same pixels, each once, in the order and the
// shape an X server checks a banded clip against.
#include "desktop/rect_bands.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Rects = std::vector<gfx::Rect>;

// The bands of `bands` as lists of rectangles, each band's rectangles left to right; fails the
// test where the y-x band rules are broken.
std::vector<Rects> CheckedBands(std::span<const gfx::Rect> bands)
{
    std::vector<Rects> rows;
    for (const gfx::Rect& r : bands) {
        EXPECT_FALSE(r.Empty());
        // A rectangle belongs to the current band when its top is that of the band's first
        // rectangle; any other top starts a new band.
        if (!rows.empty() && rows.back().front().y == r.y) {
            EXPECT_EQ(r.h, rows.back().front().h) << "a band's rectangles share top and height";
            // Strictly less, because Right() is the first column past the rectangle: equal values
            // would mean two touching rectangles that should have been joined into one.
            EXPECT_LT(rows.back().back().Right(), r.x) << "a band's rectangles neither overlap nor touch";
            rows.back().push_back(r);
            continue;
        }
        if (!rows.empty()) {
            const Rects& above = rows.back();
            // Equality is allowed here, since bands may touch as long as their rectangles differ.
            // The loop below looks for touching bands that do not.
            EXPECT_LE(above.front().Bottom(), r.y) << "bands are sorted and apart";
        }
        rows.push_back({ r });
    }
    // Bands with a gap between them, or with different numbers of rectangles, cannot be joined and
    // are skipped. For the others one differing x or width is enough to justify the cut.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (rows[i - 1].front().Bottom() != rows[i].front().y || rows[i - 1].size() != rows[i].size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < rows[i].size(); ++k)
            same = same && rows[i - 1][k].x == rows[i][k].x && rows[i - 1][k].w == rows[i][k].w;
        EXPECT_FALSE(same) << "touching bands with the same rectangles are one";
    }
    return rows;
}

TEST(RectBands, RandomFramesAreCoveredExactlyOnceInWellFormedBands)
{
    constexpr int size = 48;
    // The fixed seed draws the same frames on each run with the same standard library, so a round
    // named in a failure can be reached again.
    std::mt19937 engine(7);
    auto any = [&engine](int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine); };
    desktop::RectBands cutter; // one cutter for every round, as the presenter keeps one
    for (int round = 0; round < 300; ++round) {
        Rects rects;
        // The count may be 0 and the sizes run from -2 to 20, so empty frames and rectangles
        // without area come in as well. None of the latter may come out as a band.
        for (int n = any(0, 12); n > 0; --n)
            rects.push_back({ any(-4, size - 4), any(-4, size - 4), any(-2, 20), any(-2, 20) });
        const std::span<const gfx::Rect> bands = cutter.Cut(rects);
        CheckedBands(bands);
        // Corners go up to 44 and sizes up to 20, so the last pixel a frame can want is 63. The
        // scan goes on to 67 and also catches bands that reach too far right or down.
        for (int y = -4; y < size + 20; ++y) {
            for (int x = -4; x < size + 20; ++x) {
                const gfx::Rect pixel { x, y, 1, 1 };
                bool wanted = false;
                for (const gfx::Rect& r : rects)
                    wanted = wanted || r.Intersects(pixel);
                // A count rather than a flag, so that a pixel lying in two bands fails just as a
                // missed one does.
                int covered = 0;
                for (const gfx::Rect& b : bands)
                    covered += b.Intersects(pixel) ? 1 : 0;
                ASSERT_EQ(covered, wanted ? 1 : 0) << "round " << round << " at " << x << "," << y;
            }
        }
    }
}

TEST(RectBands, KnownFramesGiveTheirFewestBands)
{
    // Bands are cut wherever a rectangle starts or ends. The flake's boxes have edges at y 20, 24,
    // 30 and 34, which gives three bands, the middle one spanning x 10 to 22. For the two
    // rectangles apart, the shared band from y 2 to 4 lists x 0 before x 20, whatever order they
    // were given in.
    const struct {
        const char* name;
        Rects rects;
        Rects bands;
    } cases[] = {
        { "nothing", {}, {} },
        { "one rectangle", { { 5, 6, 7, 8 } }, { { 5, 6, 7, 8 } } },
        { "a flake's old and new place", { { 10, 20, 10, 10 }, { 12, 24, 10, 10 } },
            { { 10, 20, 10, 4 }, { 10, 24, 12, 6 }, { 12, 30, 10, 4 } } },
        { "two side by side, touching", { { 0, 0, 4, 4 }, { 4, 0, 4, 4 } }, { { 0, 0, 8, 4 } } },
        { "two apart in one row, given right first", { { 20, 0, 4, 4 }, { 0, 2, 4, 4 } },
            { { 20, 0, 4, 2 }, { 0, 2, 4, 2 }, { 20, 2, 4, 2 }, { 0, 4, 4, 2 } } },
        { "one above the other, touching", { { 0, 4, 4, 4 }, { 0, 0, 4, 4 } }, { { 0, 0, 4, 8 } } },
        { "one inside another", { { 0, 0, 10, 10 }, { 2, 2, 3, 3 } }, { { 0, 0, 10, 10 } } },
    };
    desktop::RectBands cutter;
    for (const auto& c : cases) {
        const std::span<const gfx::Rect> bands = cutter.Cut(c.rects);
        EXPECT_EQ(Rects(bands.begin(), bands.end()), c.bands) << c.name;
    }
}

}
