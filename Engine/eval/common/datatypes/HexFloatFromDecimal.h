#ifndef NORVEXA_DATATYPES_HEXFLOATFROMDECIMAL_H
#define NORVEXA_DATATYPES_HEXFLOATFROMDECIMAL_H

#include <cstddef>
#include <cstdint>
#include <vector>

// A decimal number (digits and a count of decimal places) converted
// straight to a 4-, 8- or 16-byte hexadecimal float, with no binary floating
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
    // The same for size 4, 8 or 16, writing the size big-endian bytes the
    // debuggee stores at image: the 16-byte form is two 8-byte halves whose
    // fractions make one of 28 hexadecimal digits, the low half with the
    // value's sign and a characteristic 14 below the high half's. On
    // Overflow and Underflow image is left as it was.
    static Outcome encode(const unsigned char* digits, int count, int decimals, bool negative, unsigned int size,
                          unsigned char* image);

    // A value held in a from-byte hexadecimal float (4, 8 or 16, as
    // written by encode) in the size-byte format: a wider one holds it as
    // it is, a narrower one takes its nearest value, a tie to the even
    // fraction (a carry into a new leading digit raises the exponent). On
    // Overflow out is left as it was.
    static Outcome resize(const unsigned char* image, unsigned int from, unsigned int size, unsigned char* out);

    // A decimal numeral as written: its digits (values 0-9, most
    // significant first), the count of decimal places (negative for a
    // positive exponent) and its sign.
    struct Numeral {
        std::vector<unsigned char> digits;
        int decimals = 0;
        bool negative = false;
        Outcome encode(unsigned int size, std::uint64_t& word) const
        {
            return HexFloatFromDecimal::encode(digits.data(), static_cast<int>(digits.size()), decimals, negative, size,
                                               word);
        }
        Outcome encode(unsigned int size, unsigned char* image) const
        {
            return HexFloatFromDecimal::encode(digits.data(), static_cast<int>(digits.size()), decimals, negative, size,
                                               image);
        }
    };

    // Reads a decimal numeral, the whole text: an optional sign, digits
    // with at most one point (a digit on either side of it), and an
    // optional exponent of an exponent letter (E, D or Q in either case)
    // and signed digits. False for any other text (a hexadecimal numeral,
    // a blank, a suffix).
    static bool read(const char* text, std::size_t length, Numeral& numeral);
};

#endif
