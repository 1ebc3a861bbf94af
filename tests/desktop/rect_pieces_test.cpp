// Cutting a rectangle out of a set of pieces leaves exactly the pixels outside it, each once.
#include "desktop/rect_pieces.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(RectPieces, CuttingHolesLeavesEveryOtherPixelCoveredOnce)
{
    constexpr int size = 40;
    std::mt19937 engine(3);
    auto any = [&engine](int from, int to) { return std::uniform_int_distribution<int>(from, to)(engine); };
    for (int round = 0; round < 200; ++round) {
        // Starts at 10 at most and is at most 30 wide and high, so it stays within the 40 x 40
        // pixels scanned below.
        const gfx::Rect area { any(0, 10), any(0, 10), any(1, 30), any(1, 30) };
        std::vector<gfx::Rect> pieces { area };
        std::vector<gfx::Rect> holes;
        for (int h = any(1, 4); h > 0; --h) {
            // A hole may be empty, miss the area, or overlap an earlier hole whose pixels are
            // already gone.
            holes.push_back({ any(-5, size), any(-5, size), any(0, 20), any(0, 20) });
            // Changes the pieces in place, so each hole is cut from what the earlier ones left.
            desktop::CutOut(pieces, holes.back());
        }
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const gfx::Rect pixel { x, y, 1, 1 };
                bool wanted = area.Intersects(pixel);
                for (const gfx::Rect& hole : holes)
                    wanted = wanted && !hole.Intersects(pixel);
                // Counting shows up pieces that overlap, which a plain covered-or-not test would
                // let pass.
                int covered = 0;
                for (const gfx::Rect& piece : pieces)
                    covered += piece.Intersects(pixel) ? 1 : 0;
                ASSERT_EQ(covered, wanted ? 1 : 0) << "round " << round << " at " << x << "," << y;
            }
        }
    }
}

}
