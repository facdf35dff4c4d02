#include "datatypes/ZieeeFP128.h"

#include "datatypes/FloatBytes.h"
#include "services/InvalidOp.h"

#include <cmath>
#include <cstring>

namespace {

constexpr std::uint64_t signBit = std::uint64_t{1} << 63;
constexpr int exponentBias = 16383;
constexpr int exponentAllOnes = 0x7FFF;
constexpr std::uint64_t highFractionMask = (std::uint64_t{1} << 48) - 1;
// A subnormal is its fraction times 2^-16494.
constexpr int subnormalScale = 16494;
// The fraction bits of a subnormal below the host's least subnormal,
// 2^-16445.
constexpr std::uint64_t lowBitsBelowHost = (std::uint64_t{1} << 49) - 1;

// Whether an extended NaN is signalling: the quiet bit (bit 62 of the
// significand, below the explicit integer bit) is clear.
bool isSignallingNaN(ldouble_t value)
{
    std::uint64_t significand;
    std::memcpy(&significand, &value, sizeof significand);
    return (significand & (std::uint64_t{1} << 62)) == 0;
}

} // namespace

ZieeeFP128::ZieeeFP128(void const* bigEndianBytes)
    : low(floatbytes::loadBigEndian(static_cast<unsigned char const*>(bigEndianBytes) + 8, 8)),
      high(floatbytes::loadBigEndian(bigEndianBytes, 8))
{}

bool ZieeeFP128::ldToZfp(void* target, ldouble_t value)
{
    static char const function[] = "static bool ZieeeFP128::ldToZfp(void*, ldouble_t)";

    std::uint64_t highPart = std::signbit(value) ? signBit : 0;
    std::uint64_t lowPart = 0;

    if (value == 0) {
        // sign only
    } else if (std::isinf(value)) {
        highPart |= std::uint64_t{exponentAllOnes} << 48;
    } else if (std::isnan(value)) {
        // Quiet NaN 7F FF FF, signalling NaN 7F FF 01, the rest zero.
        highPart |= std::uint64_t{exponentAllOnes} << 48;
        highPart |= std::uint64_t{isSignallingNaN(value) ? 0x01u : 0xFFu} << 40;
    } else {
        long double const magnitude = std::fabs(value);
        int const exponent = std::ilogb(magnitude);
        int const biased = exponent + exponentBias;
        if (biased > 2 * exponentBias)
            throw InvalidOp(InvalidOp::RTRC_NotSupported, function, __LINE__);
        if (biased < 1) {
            // Below the normal range (the host's own subnormals, and its
            // normals under 2^-16382 when it has any): the subnormal
            // encoding 0.f * 2^-16382, f = magnitude * 2^16494, an integer
            // of at most 112 bits. The host's significand (64 bits) ends at
            // 2^-16445 at the lowest, so f is exact.
            int scale = 0;
            long double const significand = std::frexp(magnitude, &scale); // in [0.5, 1)
            std::uint64_t const bits = static_cast<std::uint64_t>(std::ldexp(significand, 64));
            int const shift = scale - 64 + subnormalScale; // f = bits * 2^shift
            if (shift >= 0) {
                lowPart = shift >= 64 ? 0 : bits << shift;
                highPart |= shift == 0 ? 0 : shift >= 64 ? bits << (shift - 64) : bits >> (64 - shift);
            } else {
                lowPart = -shift >= 64 ? 0 : bits >> -shift;
            }
        } else {
            // (s - 1) * 2^64 for the significand s in [1, 2): exact.
            long double const significand = std::scalbn(magnitude, -exponent);
            std::uint64_t const fraction = static_cast<std::uint64_t>(std::ldexp(significand - 1.0L, 64));
            highPart |= (static_cast<std::uint64_t>(biased) << 48) | (fraction >> 16);
            lowPart = fraction << 48;
        }
    }

    floatbytes::storeBigEndian(target, 8, highPart);
    floatbytes::storeBigEndian(static_cast<unsigned char*>(target) + 8, 8, lowPart);
    return true;
}

long double ZieeeFP128::value() const
{
    bool const negative = (high & signBit) != 0;
    int const biased = static_cast<int>((high >> 48) & exponentAllOnes);
    std::uint64_t const highFraction = high & highFractionMask;
    bool const fractionZero = highFraction == 0 && low == 0;

    long double magnitude;
    if (biased == 0) {
        if (fractionZero) {
            magnitude = 0.0L;
        } else {
            // Subnormal: f * 2^-16494 for the 112-bit fraction f. The host's
            // own subnormals end at 2^-16445: a value exact in its units is
            // held as it is; from 2^-16383 up, where the host keeps 63 of its
            // bits, it is held rounded to them, as a normal value is to 64
            // (to nearest, ties to even, the largest subnormals rounding up
            // to 2^-16382); any other would come out as a number of fewer
            // true digits, so it is refused.
            std::uint64_t top = (highFraction << 15) | (low >> 49);
            std::uint64_t const rest = low & lowBitsBelowHost;
            if (rest != 0 && top < (std::uint64_t{1} << 62))
                throw InvalidOp::inexactValue("long double ZieeeFP128::value() const", __LINE__);
            std::uint64_t const half = std::uint64_t{1} << 48;
            if (rest > half || (rest == half && (top & 1) != 0))
                ++top;
            magnitude = std::ldexp(static_cast<long double>(top), -subnormalScale + 49);
        }
    } else if (biased == exponentAllOnes) {
        magnitude =
            fractionZero ? std::numeric_limits<long double>::infinity() : std::numeric_limits<long double>::quiet_NaN();
    } else {
        // (2^63 + the top 63 fraction bits) * 2^(E - 16383 - 63), rounded to
        // nearest (ties to even) by the 49 fraction bits below them, as a
        // conversion to the host's long double rounds; a value that would
        // round past the host's largest keeps its top bits.
        std::uint64_t significand = (std::uint64_t{1} << 63) | (highFraction << 15) | (low >> 49);
        int exponent = biased - exponentBias - 63;
        std::uint64_t const rest = low & lowBitsBelowHost;
        std::uint64_t const half = std::uint64_t{1} << 48;
        if (rest > half || (rest == half && (significand & 1) != 0)) {
            if (significand != ~std::uint64_t{0})
                ++significand;
            else if (biased < 2 * exponentBias) {
                significand = std::uint64_t{1} << 63;
                ++exponent;
            }
        }
        magnitude = std::ldexp(static_cast<long double>(significand), exponent);
    }
    return negative ? -magnitude : magnitude;
}
