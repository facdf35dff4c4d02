#ifndef NORVEXA_DATATYPES_POWERSOFTEN_H
#define NORVEXA_DATATYPES_POWERSOFTEN_H

#include <cmath>

// 10 to the power n as a long double. Up to 10^27 every power is exact in
// the format, and it is computed as a product of tens, so that it is the
// same on every processor: the C library's powl takes its last bit from the
// processor's own instructions, which differ between models. Beyond, no
// power is exact and powl's nearest value serves. A negative n gives the
// quotient of one by the positive power.
inline long double powerOfTen(int n)
{
    constexpr int lastExact = 27;
    const int magnitude = n < 0 ? (n < -lastExact ? lastExact + 1 : -n) : n;
    if (magnitude > lastExact)
        return powl(10.0L, static_cast<long double>(n));
    long double p = 1.0L;
    for (int i = 0; i < magnitude; ++i)
        p *= 10.0L;
    return n < 0 ? 1.0L / p : p;
}

#endif // NORVEXA_DATATYPES_POWERSOFTEN_H
