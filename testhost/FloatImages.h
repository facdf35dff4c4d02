#ifndef NORVEXA_TESTHOST_FLOATIMAGES_H
#define NORVEXA_TESTHOST_FLOATIMAGES_H

#include <cstdint>
#include <string>
#include <vector>

// The debuggee's storage images of floating-point numbers, most significant
// byte first.
namespace floatimage {

// IEEE binary floating point of 4 or 8 bytes (C float and double).
std::vector<std::uint8_t> ieee(double value, unsigned bytes);
// IEEE binary128 (C long double), exact for every value a long double of
// the machine holds that binary128 holds as a normal number; zeros,
// infinities and NaN too. A value below binary128's normal range is
// std::invalid_argument.
std::vector<std::uint8_t> ieee128(long double value);
// IEEE binary128 of a decimal floating constant ([sign] digits [. digits]
// [e [sign] digits], no suffix), rounded to nearest, ties to even, at the
// full 113 bits whatever the machine's long double holds; a value below
// the normal range is a subnormal (or a zero) rounded the same way. Text of
// another form, or a value beyond binary128's largest, is
// std::invalid_argument.
std::vector<std::uint8_t> ieee128FromDecimal(const std::string& text);
// Hexadecimal floating point of 4 or 8 bytes (COBOL COMP-1 and COMP-2): a
// sign bit, a 7-bit exponent of 16 biased by 64, then a fraction of 24 or
// 56 bits, normalised so that its first hexadecimal digit is not zero; the
// fraction is rounded to nearest. Zero is all zero bytes. A magnitude beyond
// the format's range is std::invalid_argument.
std::vector<std::uint8_t> hexadecimal(double value, unsigned bytes);
// Hexadecimal floating point of 4, 8 or 16 bytes of a decimal constant
// ([sign] digits [. digits] [e [sign] digits]) rounded from its digits to
// the nearest value, ties to an even fraction, with no double between (the
// 16-byte form a fraction of 28 hexadecimal digits in two halves, the low
// one with the sign and a characteristic 14 below). A zero, and a value
// below the smallest, is all zero bytes; one beyond the largest is
// std::invalid_argument.
std::vector<std::uint8_t> hexadecimalFromDecimal(const std::string& text, unsigned bytes);
// A hexadecimal floating-point image of 4, 8 or 16 bytes in another of
// those sizes: widened as it is, or narrowed to the nearest value, ties to
// an even fraction (beyond the largest: std::invalid_argument).
std::vector<std::uint8_t> hexadecimalResized(const std::vector<std::uint8_t>& image, unsigned bytes);

} // namespace floatimage

#endif
