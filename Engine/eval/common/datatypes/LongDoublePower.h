#ifndef NORVEXA_DATATYPES_LONGDOUBLEPOWER_H
#define NORVEXA_DATATYPES_LONGDOUBLEPOWER_H

#include <optional>

#include "datatypes/DecNumberBinding.h"

class PackedDecimal;

// base to the power exponent as a long double, with C's powl's answers for
// zeros, infinities, NaNs and negative bases, and a finite power rounded to
// the nearest long double (ties to even) through the decimal library's
// logarithm and exponential at 60 digits. It takes nothing from the C
// library's pow, whose last digits differ between platforms (by thousands of
// units on some): every platform gives the same bits.
long double longDoublePower(long double base, long double exponent);

// base to the power exponent, both taken as the exact decimals they hold:
// the power rounded once to the nearest long double (ties to even), an
// infinity beyond its range, zero below it; a negative base's power, to a
// whole exponent, has the sign of its parity. None where longDoublePower's
// rules answer: a base or exponent of zero, a negative base to a fraction.
std::optional<long double> decimalPower(const PackedDecimal& base, const PackedDecimal& exponent);

// A finite x as m * 2^e (m its 64-bit significand) in decimal, at the
// context's digits: exact where they suffice. out must hold that many
// digits.
void longDoubleAsDecimal(long double x, decNumber* out, decContext& c);

#endif // NORVEXA_DATATYPES_LONGDOUBLEPOWER_H
