#pragma once

#include "gfx/rect.h"
#include "gfx/scale.h"

#include <ostream>
#include <string>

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

// "2", or "3_2" for 3/2: a scale as a part of a test's name.
inline std::string ScaleName(const Scale& s)
{
    return std::to_string(s.Numerator()) + (s.Whole() ? "" : "_" + std::to_string(s.Denominator()));
}

inline void PrintTo(const Scale& s, std::ostream* os)
{
    *os << s.Numerator() << "/" << s.Denominator();
}

}
