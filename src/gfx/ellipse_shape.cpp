#include "gfx/ellipse_shape.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace {

// The columns of row `j` (0 at the top of the box) that the ellipse inscribed in a w x h box
// covers, as [left, right) relative to the box's left edge; left >= right outside the box.
//
// The ellipse is the one through the box's pixel grid as classic 2-D libraries draw it: the box's
// right and bottom edges are excluded, and pixel (i, j) belongs to the ellipse when its centre
// lies inside the ellipse with centre (w/2, h/2) and semi-axes w/2, h/2. With doubled
// coordinates d = 2i + 1 - w and e = 2j + 1 - h that is d^2 h^2 + e^2 w^2 <= w^2 h^2, which is
// evaluated exactly in 64-bit integers (boxes up to 40000 pixels a side; larger ones, which only
// a bug would ask for, fall back to floating point). The covered columns of a row are symmetric
// about the box's centre and never empty.
struct Span {
    int left;
    int right;
};

Span EllipseRow(int w, int h, int j)
{
    if (j < 0 || j >= h)
        return { 0, 0 };
    const long long e = 2LL * j + 1 - h;
    long long dMax;
    if (w <= 40000 && h <= 40000) {
        const long long hh = static_cast<long long>(h) * h;
        const long long limit = static_cast<long long>(w) * w * (hh - e * e);
        dMax = static_cast<long long>(std::sqrt(static_cast<double>(limit) / static_cast<double>(hh)));
        while (dMax > 0 && dMax * dMax * hh > limit)
            --dMax;
        while ((dMax + 1) * (dMax + 1) * hh <= limit)
            ++dMax;
    } else {
        const long double hl = h;
        dMax = static_cast<long long>(static_cast<long double>(w) * std::sqrt(hl * hl - static_cast<long double>(e * e)) / hl);
    }
    // d = 2i + 1 - w has the parity of w + 1.
    if (((dMax + w + 1) & 1) != 0)
        --dMax;
    // Every row keeps at least its centre pixel (two for an even width) and the middle row (two
    // for an even height) spans the whole width, so that a narrow ellipse still reaches all four
    // sides of its box and stays in one piece.
    dMax = std::max<long long>(dMax, (w & 1) ? 0 : 1);
    if (e >= -1 && e <= 1)
        dMax = w - 1;
    return { static_cast<int>((w - 1 - dMax) / 2), static_cast<int>((w - 1 + dMax) / 2 + 1) };
}

}

EllipseRowRuns::EllipseRowRuns(int w, int h, int j, int penWidth)
{
    const Span here = EllipseRow(w, h, j);
    if (here.left >= here.right)
        return;
    if (penWidth > 1) {
        const int inset = penWidth - 1;
        left = here.left;
        right = here.right;
        innerLeft = innerRight = right;
        if (w - 2 * inset <= 0 || h - 2 * inset <= 0)
            return; // all pen
        const EllipseRowRuns inner(w - 2 * inset, h - 2 * inset, j - inset);
        if (inner.innerLeft < inner.innerRight) {
            innerLeft = inner.innerLeft + inset;
            innerRight = inner.innerRight + inset;
        }
        return;
    }
    // A pixel of the ellipse is outline when one of its four neighbours lies outside the
    // ellipse: the row's two ends, and the columns that the row above or below lacks.
    const Span above = EllipseRow(w, h, j - 1);
    const Span below = EllipseRow(w, h, j + 1);
    int inLeft = std::max({ here.left + 1, above.left, below.left });
    int inRight = std::min({ here.right - 1, above.right, below.right });
    if (above.left >= above.right || below.left >= below.right || inLeft >= inRight)
        inLeft = inRight = here.right; // the whole row is outline
    left = here.left;
    innerLeft = inLeft;
    innerRight = inRight;
    right = here.right;
}

EllipseShape::EllipseShape(int width, int height, int penWidth)
    : m_width(std::max(width, 0))
    , m_height(std::max(height, 0))
{
    m_rows.reserve(static_cast<std::size_t>(m_height));
    for (int j = 0; j < m_height; ++j)
        m_rows.emplace_back(m_width, m_height, j, penWidth);
}

}
