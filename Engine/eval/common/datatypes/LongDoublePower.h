#ifndef NORVEXA_DATATYPES_LONGDOUBLEPOWER_H
#define NORVEXA_DATATYPES_LONGDOUBLEPOWER_H

// base to the power exponent as a long double, with C's powl's answers for
// zeros, infinities, NaNs and negative bases, and a finite power rounded to
// the nearest long double (ties to even) through the decimal library's
// logarithm and exponential at 60 digits. It takes nothing from the C
// library's pow, whose last digits differ between platforms (by thousands of
// units on some): every platform gives the same bits.
long double longDoublePower(long double base, long double exponent);

#endif // NORVEXA_DATATYPES_LONGDOUBLEPOWER_H
