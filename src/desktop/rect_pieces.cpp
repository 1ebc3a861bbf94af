#include "desktop/rect_pieces.h"

namespace desktop {

void CutOut(std::vector<gfx::Rect>& pieces, gfx::Rect hole)
{
    // Backwards, so that the pieces added at the end (which miss the hole) are not looked at again.
    for (std::size_t i = pieces.size(); i-- > 0;) {
        const gfx::Rect piece = pieces[i];
        const gfx::Rect cut = piece.Intersect(hole);
        if (cut.Empty())
            continue;
        pieces[i] = pieces.back();
        pieces.pop_back();
        if (cut.y > piece.y)
            pieces.push_back({ piece.x, piece.y, piece.w, cut.y - piece.y });
        if (cut.Bottom() < piece.Bottom())
            pieces.push_back({ piece.x, cut.Bottom(), piece.w, piece.Bottom() - cut.Bottom() });
        if (cut.x > piece.x)
            pieces.push_back({ piece.x, cut.y, cut.x - piece.x, cut.h });
        if (cut.Right() < piece.Right())
            pieces.push_back({ cut.Right(), cut.y, piece.Right() - cut.Right(), cut.h });
    }
}

}
