/*
 * Builds a scale as a reduced fraction, so that equal ratios compare equal: 120/96 is stored as
 * 5/4.
 */
#include "gfx/scale.h"

#include <numeric>

namespace gfx {

Scale Scale::Ratio(int numerator, int denominator)
{
    if (denominator <= 0 || numerator <= denominator)
        return {};
    const int common = std::gcd(numerator, denominator);
    Scale scale;
    scale.m_numerator = numerator / common;
    scale.m_denominator = denominator / common;
    return scale;
}

}
