#ifndef NORVEXA_TESTS_LASTPLACE_H
#define NORVEXA_TESTS_LASTPLACE_H

// Comparison of a result of a transcendental function (pow, exp, log and the
// others the C library computes) with a frozen expectation. Their last bit
// belongs to the processor, not to the evaluator: the C library's long double
// pow goes through the x87 instructions fyl2x and f2xm1, whose last bits
// differ between processor models, and its double routines take another path
// where the processor has fused multiply-add. Such a result may lie one unit
// in the last place of its format either side of the expectation, never
// further. Exact operations (add, subtract, multiply, divide, square root,
// conversions, rounding to a format) are compared bit for bit instead.
//
// A NaN matches any NaN; an infinity matches only the same infinity (a
// number where the table has an overflow, or the reverse, is another answer,
// not a last bit); a zero matches a zero of the same sign or a smallest
// subnormal.

#include <cmath>
#include <limits>

// The neighbour of v one unit in the last place of its format upwards (up)
// or downwards: nextafter never skips a representable value. A zero of
// either sign steps to the smallest subnormal of the direction's sign
// itself, since the 64-bit Windows runtime's nextafterl steps a negative
// zero upwards to the negative smallest subnormal.
template <class Real>
Real oneUnitFrom(Real v, bool up)
{
    if (v == 0)
        return up ? std::numeric_limits<Real>::denorm_min() : -std::numeric_limits<Real>::denorm_min();
    return std::nextafter(v, up ? std::numeric_limits<Real>::infinity() : -std::numeric_limits<Real>::infinity());
}

template <class Real>
bool withinOneUnit(Real got, Real expected)
{
    if (std::isnan(expected) || std::isnan(got))
        return std::isnan(expected) && std::isnan(got);
    if (std::isinf(expected) || std::isinf(got))
        return got == expected;
    if (got == expected)
        return std::signbit(got) == std::signbit(expected);
    return got == oneUnitFrom(expected, true) || got == oneUnitFrom(expected, false);
}

#endif
