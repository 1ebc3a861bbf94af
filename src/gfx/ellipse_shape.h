#pragma once

#include <vector>

namespace gfx {

// One row of an ellipse inscribed in a box, in columns relative to the box's left edge: the
// ellipse covers [left, right); [innerLeft, innerRight) is its inside, the rest is outline.
// All equal when the row lies outside the ellipse.
struct EllipseRowRuns {
    int left { 0 };
    int innerLeft { 0 };
    int innerRight { 0 };
    int right { 0 };

    EllipseRowRuns() = default;
    // Row `j` (0 at the top) of the ellipse in a w x h box, outlined `penWidth` pixels wide: the
    // inside is that of the ellipse in the box made smaller by penWidth - 1 on every side.
    EllipseRowRuns(int w, int h, int j, int penWidth = 1);
};

// The rows of the ellipse inscribed in a w x h box, worked out once: a control that draws the
// same ellipse many times a second keeps one.
class EllipseShape {
public:
    EllipseShape(int width, int height, int penWidth = 1);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const EllipseRowRuns& Row(int j) const { return m_rows[static_cast<std::size_t>(j)]; }

private:
    int m_width;
    int m_height;
    std::vector<EllipseRowRuns> m_rows;
};

}
