#pragma once

#include <algorithm>

namespace gfx {

struct Point {
    int x { 0 };
    int y { 0 };
    bool operator==(const Point&) const = default;
};

// A rectangle given by its top-left corner and size; right and bottom edges are excluded.
struct Rect {
    int x { 0 };
    int y { 0 };
    int w { 0 };
    int h { 0 };

    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    bool Contains(Point p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
    bool Contains(const Rect& r) const
    {
        return r.Empty() || (r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom());
    }
    // The same as !Intersect(r).Empty(), without making the intersection: painting asks this
    // of every control and child window under every painted rectangle.
    bool Intersects(const Rect& r) const
    {
        // Rectangles apart, the usual answer, fail at one of the first comparisons.
        return x < r.Right() && r.x < Right() && y < r.Bottom() && r.y < Bottom() && w > 0 && h > 0 && r.w > 0 && r.h > 0;
    }
    Rect Intersect(const Rect& r) const
    {
        int left = std::max(x, r.x);
        int top = std::max(y, r.y);
        int right = std::min(Right(), r.Right());
        int bottom = std::min(Bottom(), r.Bottom());
        if (right <= left || bottom <= top)
            return {};
        return { left, top, right - left, bottom - top };
    }
    // The smallest rectangle holding both; an empty side does not count.
    Rect Union(const Rect& r) const
    {
        if (Empty())
            return r;
        if (r.Empty())
            return *this;
        int left = std::min(x, r.x);
        int top = std::min(y, r.y);
        return { left, top, std::max(Right(), r.Right()) - left, std::max(Bottom(), r.Bottom()) - top };
    }
    Rect Translated(int dx, int dy) const { return { x + dx, y + dy, w, h }; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(w) * h; }
    bool operator==(const Rect&) const = default;
};

}
