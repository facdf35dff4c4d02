/*
 * Reads and writes 16-byte hexadecimal floats as a high-order and a low-order 8-byte part. Writing
 * finds the power of 16 that brings the magnitude into [1/16, 1), stores its top 56 fraction bits
 * in the high part and the next 56 bits in the low part. Reading takes the sign and characteristic
 * from the high part only and adds both fractions scaled from it.
 */
#include "datatypes/ZhexFP128.h"

#include "datatypes/FloatBytes.h"
#include "services/InvalidOp.h"

#include <cmath>

namespace {

constexpr unsigned int fractionBits = 56;
constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
constexpr std::uint64_t signBit = std::uint64_t{1} << 63;

// The low-order part's characteristic: 14 hexadecimal digits (its fraction
// width) below the high-order one.
constexpr int lowOrderOffset = 14;

} // namespace

// Bytes 8-15 become low and bytes 0-7 become high, each loaded as a big-endian 64-bit word.
ZhexFP128::ZhexFP128(void const* bigEndianBytes)
    : low(floatbytes::loadBigEndian(static_cast<unsigned char const*>(bigEndianBytes) + 8, 8)),
      high(floatbytes::loadBigEndian(bigEndianBytes, 8))
{}

bool ZhexFP128::ldToZfp(void* target, ldouble_t value)
{
    static char const function[] = "static bool ZhexFP128::ldToZfp(void*, ldouble_t)";

    // Zero is handled before frexp. Writing the sign bit into both halves lets value() give -0.0
    // back, because it returns a signed zero when both fractions are zero.
    if (value == 0) {
        std::uint64_t const sign = std::signbit(value) ? signBit : 0;
        floatbytes::storeBigEndian(target, 8, sign);
        floatbytes::storeBigEndian(static_cast<unsigned char*>(target) + 8, 8, sign);
        return true;
    }
    if (std::isinf(value) || std::isnan(value))
        throw InvalidOp(InvalidOp::RTRC_NotSupported, function, __LINE__);

    // Every finite long double is exact in the 28 hexadecimal digits of the
    // two fractions: its 64-bit significand needs at most 67 of their 112
    // bits.
    bool const negative = std::signbit(value);
    long double const magnitude = std::fabs(value);
    int binaryExponent = 0;
    std::frexp(magnitude, &binaryExponent);
    // The exponent of 16 that puts the magnitude in [1/16, 1) of it.
    int const k = binaryExponent >= 0 ? (binaryExponent + 3) / 4 : -((-binaryExponent) / 4);
    int const characteristic = k + 64;
    if (characteristic > 127 || characteristic < 0)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, function, __LINE__);
    // scaled lies in [2^52, 2^56), so its integer part is exactly the 56-bit high fraction. For
    // magnitude 1, scaled is 2^52 and the high fraction is 0x10000000000000.
    long double const scaled = std::ldexp(magnitude, static_cast<int>(fractionBits) - 4 * k);
    long double const whole = std::floor(scaled);
    std::uint64_t const highFraction = static_cast<std::uint64_t>(whole);
    std::uint64_t const lowFraction =
        static_cast<std::uint64_t>(std::ldexp(scaled - whole, static_cast<int>(fractionBits)));
    std::uint64_t const highPart =
        (negative ? signBit : 0) | (static_cast<std::uint64_t>(characteristic) << fractionBits) | highFraction;
    std::uint64_t const lowPart =
        (negative ? signBit : 0) |
        (static_cast<std::uint64_t>((characteristic - lowOrderOffset) & 0x7F) << fractionBits) | lowFraction;

    floatbytes::storeBigEndian(target, 8, highPart);
    floatbytes::storeBigEndian(static_cast<unsigned char*>(target) + 8, 8, lowPart);
    return true;
}

long double ZhexFP128::value() const
{
    bool const negative = (high & signBit) != 0;
    std::uint64_t const highFraction = high & fractionMask;
    std::uint64_t const lowFraction = low & fractionMask;
    if (highFraction == 0 && lowFraction == 0)
        return negative ? -0.0L : 0.0L;

    // The low-order part is read with the high-order sign and characteristic.
    int const exponent = 4 * (static_cast<int>((high >> fractionBits) & 0x7F) - 64);
    // For a high fraction of 2^52 and characteristic 65, the exponent is 4, so the value is 2^52 *
    // 2^(4-56) = 1, plus the low fraction 56 bits further down.
    long double const magnitude =
        std::ldexp(static_cast<long double>(highFraction), exponent - static_cast<int>(fractionBits)) +
        std::ldexp(static_cast<long double>(lowFraction), exponent - static_cast<int>(2 * fractionBits));
    return negative ? -magnitude : magnitude;
}
