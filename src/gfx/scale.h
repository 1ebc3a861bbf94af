#pragma once

#include "gfx/rect.h"

namespace gfx {

// How many device pixels one of the program's own (logical) pixels spans each way, held exactly
// as a reduced fraction (Xft.dpi over 96: 5/4, 3/2, 2...), never less than 1.
//
// The one rule that places logical pixels on device pixels: a logical edge at x lies at device
// edge floor(x * scale) (ToDevice). A logical pixel x covers the device pixels from
// ToDevice(x) up to ToDevice(x + 1), so neighbouring rectangles tile without gaps or overlaps
// however they are cut, and at a whole scale each logical pixel is scale x scale device pixels.
// ToLogical is its inverse: the logical pixel a device pixel lies in.
class Scale {
public:
    // A whole scale (1 at the least).
    constexpr Scale(int whole = 1)
        : m_numerator(whole < 1 ? 1 : whole)
    {
    }
    // numerator / denominator reduced; 1 when the fraction is below 1 or not positive.
    static Scale Ratio(int numerator, int denominator);

    int Numerator() const { return m_numerator; }
    int Denominator() const { return m_denominator; }
    bool Whole() const { return m_denominator == 1; }

    // The device edge of logical edge x: floor(x * scale).
    int ToDevice(int x) const
    {
        if (m_denominator == 1)
            return x * m_numerator;
        return FloorDiv(static_cast<long long>(x) * m_numerator, m_denominator);
    }
    // The device pixels that logical rectangle r covers.
    Rect ToDevice(Rect r) const
    {
        const int left = ToDevice(r.x);
        const int top = ToDevice(r.y);
        return { left, top, ToDevice(r.Right()) - left, ToDevice(r.Bottom()) - top };
    }
    // The logical pixel that device pixel d lies in: the largest x with ToDevice(x) <= d.
    int ToLogical(int d) const
    {
        if (m_denominator == 1)
            return static_cast<int>(FloorDiv(d, m_numerator));
        return FloorDiv((static_cast<long long>(d) + 1) * m_denominator - 1, m_numerator);
    }
    // The width of a pen of one logical pixel, the same wherever it lies: the scale rounded,
    // halves up.
    int PenWidth() const { return (2 * m_numerator + m_denominator) / (2 * m_denominator); }

    bool operator==(const Scale&) const = default;

private:
    static int FloorDiv(long long a, long long b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

    int m_numerator { 1 };
    int m_denominator { 1 };
};

}
