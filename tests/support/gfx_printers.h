#pragma once

#include "gfx/rect.h"

#include <ostream>

// Readable test failures for the pixel layer's value types.
namespace gfx {

inline void PrintTo(const Rect& r, std::ostream* os)
{
    *os << "{" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << "}";
}

inline void PrintTo(const Point& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

}
