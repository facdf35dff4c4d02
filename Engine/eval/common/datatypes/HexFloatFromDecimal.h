#ifndef NORVEXA_DATATYPES_HEXFLOATFROMDECIMAL_H
#define NORVEXA_DATATYPES_HEXFLOATFROMDECIMAL_H

#include <cstdint>

// A decimal number (digits and a count of decimal places) converted
// straight to a 4- or 8-byte hexadecimal float, with no binary floating
// value between: the fraction is the exact quotient rounded to the nearest
// value of the format, a tie to the even fraction. A rounding that carries
// into a new leading digit raises the exponent.
class HexFloatFromDecimal {
public:
    enum Outcome {
        Stored,    // word holds the rounded value (or a zero)
        Overflow,  // the magnitude lies beyond the format's largest
        Underflow, // the magnitude lies below the format's smallest
    };

    // digits: count values 0-9, most significant first; the number is
    // digits / 10^decimals (decimals may be negative), negated when
    // negative is set. size is 4 or 8. On Stored, word holds the format's
    // bits in its low size * 8 bits (sign, excess-64 characteristic,
    // fraction); a zero is stored with its sign. On Overflow and Underflow
    // word is left as it was.
    static Outcome encode(const unsigned char* digits, int count, int decimals, bool negative, unsigned int size,
                          std::uint64_t& word);
};

#endif
