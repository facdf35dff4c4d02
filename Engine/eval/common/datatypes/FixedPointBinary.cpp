/*
 * Holds a binary integer item as a 64-bit pattern plus its record, the value being the pattern
 * times ten to the record's scale: at scale -2, 125 reads as 1.25, and at scale 2 it reads as
 * 12500. Values come in from text, long double, raw bytes and the packed, zoned and national
 * decimal types. Each path ends either in store, which fits the pattern to the item's byte length
 * and sign, or in a conversion routine. Arithmetic aligns both operands' scales in 64-bit modulo
 * arithmetic and then replaces the record with one describing the result's precision and scale;
 * the conversions out apply the scale once more.
 */
#include "datatypes/FixedPointBinary.h"
#include "datatypes/PowersOfTen.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/IndexValueSupport.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalDecimalRoutines.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "datatypes/ZonedDecimal.h"
#include "datatypes/ZonedDecimalRoutines.h"
#include "services/CLocaleNumbers.h"
#include "services/SVC.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

using dataitem::atLeast;
using dataitem::refuse;

namespace {

// x * 10^n modulo 2^64 (no overflow check, as all binary arithmetic).
std::uint64_t timesPower(std::uint64_t x, int n)
{
    // Steps by 10^19, the largest power of ten that fits 64 bits, so the table is never read past
    // index 19; overflow wraps silently.
    for (; n > 19; n -= 19)
        x *= packedPowersOfTen[19];
    return n > 0 ? x * packedPowersOfTen[n] : x;
}

// Whether x * 10^n fits 64 bits.
bool timesPowerFits(std::uint64_t x, int n)
{
    // Multiplies one ten at a time and checks before each step, so a zero x fits for any n, and
    // the loop stops as soon as x would pass 2^64 - 1.
    for (; x != 0 && n > 0; --n) {
        if (x > std::numeric_limits<std::uint64_t>::max() / 10)
            return false;
        x *= 10;
    }
    return true;
}

// x / 10^n, truncated; 0 once 10^n exceeds every 64-bit value.
std::uint64_t overPower(std::uint64_t x, int n)
{
    if (n <= 0)
        return x;
    return n > 19 ? 0 : x / packedPowersOfTen[n];
}

// x mod 10^n; x itself once 10^n exceeds every 64-bit value, 0 for n <= 0.
std::uint64_t modPower(std::uint64_t x, int n)
{
    if (n <= 0)
        return 0;
    return n > 19 ? x : x % packedPowersOfTen[n];
}

// Precondition n >= 0; up to 10^19 the table value is exact, and larger powers come from
// powerOfTen.
long double powerAsLongDouble(int n)
{
    return n <= 19 ? static_cast<long double>(packedPowersOfTen[n]) : powerOfTen(n);
}

// |value| / 10^scale.
long double magnitudeAtScale(long double value, int scale)
{
    // Gives the stored integer, not the value: at scale -2, 1.23 becomes 123, and at scale 3,
    // 45000 becomes 45.
    const long double m = fabsl(value);
    if (scale > 0)
        return m / powerAsLongDouble(scale);
    return scale < 0 ? m * powerAsLongDouble(-scale) : m;
}

// upOf counts implied trailing zeros (a positive scale) and downOf counts decimal places (a
// negative scale); at least one of the two is zero for any scale.
int upOf(int scale)
{
    return scale > 0 ? scale : 0;
}
int downOf(int scale)
{
    return scale < 0 ? -scale : 0;
}
// The integer digits the value can show: precision 5 at scale -2 gives 3, and precision 3 at scale
// 2 gives 5; never below 0 and kept to one byte.
int integerDigitsOf(int scale, int precision)
{
    return std::max(upOf(scale) + precision - downOf(scale), 0) & 0xFF;
}

} // namespace

// Returns 0 rather than overflowing for n above 19.
std::uint64_t FixedPointBinary::powerOfTen(unsigned n)
{
    return n <= 19 ? packedPowersOfTen[n] : 0;
}

// Counts divisions until one digit is left, so the result is the digit count minus one: 0 for 0 to
// 9, 1 for 10 to 99; the division uses it to pick a power of ten that stays under a bound.
unsigned FixedPointBinary::countDecimalDigits(std::uint64_t x)
{
    unsigned count = 0;
    while (x > 9) {
        x /= 10;
        ++count;
    }
    return count;
}

namespace {

// The record of a computed result: the given precision and scale, a byte length derived from the
// precision, and no picture.
TNfixed_point_binary resultRecord(int precision, int scale, bool isSigned)
{
    TNfixed_point_binary r{};
    r.leaf = TE_FIXED_POINT_BINARY;
    r.flags = isSigned ? TN_BinarySigned : 0;
    r.precision = static_cast<UBYTE1>(precision);
    r.scale = static_cast<signed char>(scale);
    r.byteLength = dataitem::binaryLengthForDigits(static_cast<UBYTE1>(precision));
    r.picture = nullptr;
    return r;
}

} // namespace

// An unsigned zero of one digit at scale 0.
FixedPointBinary::FixedPointBinary() : value_(0), record_(resultRecord(1, 0, false)) {}

FixedPointBinary::FixedPointBinary(const TypeItem& type)
    : value_(0),
      record_(dataitem::recordOf<TNfixed_point_binary>(type, TE_FIXED_POINT_BINARY, __PRETTY_FUNCTION__, __LINE__))
{
    // A type whose record gives no byte length cannot be filled or stored, so it is refused here.
    if (record_.byteLength == 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

FixedPointBinary::FixedPointBinary(const TNfixed_point_binary& record, unsigned long long value)
    : value_(value), record_(record)
{}

FixedPointBinary::FixedPointBinary(const void* bytes, const TNfixed_point_binary& record) : value_(0), record_(record)
{
    fill(bytes, record);
}

FixedPointBinary::FixedPointBinary(const char* text, const TypeItem& type) : FixedPointBinary(type)
{
    // Every digit in the text is taken, whatever stands between the digits, and no scale is
    // applied, so "12.34" stores 1234; a leading '-' negates modulo 2^64, and a null text leaves
    // zero.
    std::uint64_t v = 0;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        if (*c >= '0' && *c <= '9')
            v = v * 10 + static_cast<std::uint64_t>(*c - '0');
    if (text != nullptr && text[0] == '-')
        v = 0 - v;
    value_ = v;
}

FixedPointBinary::FixedPointBinary(const TNfixed_point_binary& record, long double value) : value_(0), record_(record)
{
    // Rounds half up on the magnitude before store clamps it and sets the sign: 1.125 at scale -2
    // gives 112.5 + 0.5, which stores 113. A NaN fails both of store's comparisons and becomes 0,
    // while an infinity becomes the largest value.
    store(value < 0, truncl(magnitudeAtScale(value, record_.scale) + 0.5L));
}

FixedPointBinary::FixedPointBinary(const TNfixed_point_binary& record, long double value, int digits)
    : value_(0), record_(record)
{
    // A NaN or infinity goes through the rounding constructor, which clamps it.
    if (!std::isfinite(value)) {
        *this = FixedPointBinary(record, value);
        return;
    }
    // Outside 1 to 18 significant digits the text path is skipped, and the value is simply
    // truncated at the item's scale.
    if (digits < 1 || digits > 18) {
        store(value < 0, truncl(magnitudeAtScale(value, record_.scale)));
        return;
    }
    const bool negative = value < 0;
    char text[64];
    // Printing with digits - 1 places after the point rounds the value to that many significant
    // digits.
    clocale_numbers::formatLongDouble(text, sizeof text, 'e', digits - 1, fabsl(value));
    // d.ddd...e+x: the digits as one integer and the power of ten of its last.
    std::uint64_t mantissa = 0;
    const char* c = text;
    for (; *c != '\0' && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9')
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*c - '0');
    const int exponent = *c == 'e' ? std::atoi(c + 1) : 0;
    // shift is the power of ten of the mantissa's last digit, relative to the item's scale. For
    // 0.0156 with 3 digits at scale -3, the text is 1.56e-02, the mantissa 156, the exponent -2
    // and the shift -1, so 156 / 10 stores 15, meaning 0.015; digits below the scale are cut off,
    // not rounded.
    const int shift = exponent - (digits - 1) - record_.scale;
    long double m = 0;
    // A large shift goes through long double, so store clamps the product instead of letting it
    // wrap.
    if (shift >= 0)
        m = shift > 19 ? static_cast<long double>(mantissa) * powerAsLongDouble(shift)
                       : static_cast<long double>(mantissa) * static_cast<long double>(packedPowersOfTen[shift]);
    else
        m = static_cast<long double>(overPower(mantissa, -shift));
    store(negative, truncl(m));
}

// m is a non-negative magnitude. It is clamped to the largest signed or unsigned 64-bit value, the
// sign is applied only for a signed item (an unsigned one keeps the magnitude), and then only the
// low byteLength bytes are kept.
void FixedPointBinary::store(bool negative, long double m)
{
    std::uint64_t v = 0;
    if (isSigned()) {
        constexpr long double limit = 9223372036854775807.0L;
        std::int64_t s = 0;
        if (m >= limit)
            s = std::numeric_limits<std::int64_t>::max();
        else if (m > 0)
            s = static_cast<std::int64_t>(m);
        v = static_cast<std::uint64_t>(negative ? -s : s);
    } else {
        constexpr long double limit = 18446744073709551615.0L;
        if (m >= limit)
            v = std::numeric_limits<std::uint64_t>::max();
        else if (m > 0)
            v = static_cast<std::uint64_t>(m);
    }
    // A negative value that cut toward zero to 0 (-0.125 at scale 0) is a
    // plain zero, with no ones above it.
    const bool extendOnes = isSigned() && negative && v != 0;
    // A signed negative value gets ones above its kept bytes, so the 64-bit pattern reads as a
    // negative number; a byte length other than 1, 2, 4 or 8 stores 0.
    switch (record_.byteLength) {
    case 8: break;
    case 4: v = (v & 0xFFFFFFFFULL) | (extendOnes ? 0xFFFFFFFF00000000ULL : 0); break;
    case 2: v = (v & 0xFFFFULL) | (extendOnes ? 0xFFFFFFFFFFFF0000ULL : 0); break;
    case 1: v = (v & 0xFFULL) | (extendOnes ? 0xFFFFFFFFFFFFFF00ULL : 0); break;
    default: v = 0; break;
    }
    value_ = v;
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, " val=%016llx", static_cast<unsigned long long>(value_));
}

FixedPointBinary::FixedPointBinary(const PackedDecimal& source)
{
    const TNpacked_decimal& r = source.record();
    // Pads the input to the packed length of the precision, precision / 2 + 1 bytes, before the
    // routine reads it.
    ByteString in = atLeast(source.bytes(), static_cast<unsigned>(r.precision / 2 + 1));
    std::uint32_t negative = 0;
    value_ = static_cast<std::uint64_t>(
        dtConvertPackedDecimal2FixedPointBinary(in.data(), r.precision, r.decimalPlaces, &negative));
    // The result is marked signed only when the value came out negative, not whenever the source
    // item was signed.
    record_ = resultRecord(r.precision, r.scale, negative != 0);
}

FixedPointBinary::FixedPointBinary(const ZonedDecimal& source)
{
    const TNzoned_decimal& r = source.record();
    // Zoned input needs one byte per digit plus one; decimal places are passed as 0 and the scale
    // is carried in the record.
    ByteString in = atLeast(source.bytes(), static_cast<unsigned>(r.precision + 1));
    std::uint32_t sign = 0;
    value_ = static_cast<std::uint64_t>(dtConvertZonedDecimal2FixedPointBinary(
        in.data(), r.precision, 0, source.isSigned(), source.signKind(), &sign, 1));
    record_ = resultRecord(r.precision, r.scale, sign != 0);
}

FixedPointBinary::FixedPointBinary(const NationalDecimal& source)
{
    const TNnational_decimal& r = source.record();
    // National characters take two bytes each, so 2 * precision + 2 bytes are guaranteed.
    ByteString in = atLeast(source.bytes(), static_cast<unsigned>(2 * r.precision + 2));
    std::uint32_t negative = 0;
    value_ = static_cast<std::uint64_t>(dtConvertNationalDecimal2FixedPointBinary(
        in.data(), r.precision, r.decimalPlaces, &negative, source.routineSignKind()));
    record_ = resultRecord(r.precision, r.scale, negative != 0);
}

FixedPointBinary::FixedPointBinary(const PackedDecimal& source, const TNfixed_point_binary& record)
    : value_(0), record_(record)
{
    // Unlike the one-argument forms, this form and the zoned one keep the given record and pass
    // its signedness and scale to the routine.
    PackedDecimal::Effective e = source.effective();
    value_ = static_cast<std::uint64_t>(dtConvertPackedDecimal2FixedPointBinary2(
        e.bytes.data(), e.precision, e.decimals, isSigned(), e.isSigned, 0, record_.scale));
}

FixedPointBinary::FixedPointBinary(const ZonedDecimal& source, const TNfixed_point_binary& record)
    : value_(0), record_(record)
{
    ZonedDecimal::Effective e = source.effective();
    value_ = static_cast<std::uint64_t>(dtConvertZonedDecimal2FixedPointBinary2(
        e.bytes.data(), e.precision, e.decimals, isSigned(), e.kind, e.isSigned, 0, record_.scale));
}

int FixedPointBinary::compare(const FixedPointBinary& other) const
{
    // The signs decide first; then the magnitudes are compared, and the result is flipped for
    // negatives.
    const int signA = isNegative() ? -1 : 1;
    const int signB = other.isNegative() ? -1 : 1;
    if (signA != signB)
        return signA > signB ? 1 : -1;
    std::uint64_t a = signA < 0 ? 0 - value_ : value_;
    std::uint64_t b = signB < 0 ? 0 - other.value_ : other.value_;
    const int s1 = scale();
    const int s2 = other.scale();
    const int up1 = upOf(s1), down1 = downOf(s1), up2 = upOf(s2), down2 = downOf(s2);
    const int int1 = integerDigitsOf(s1, precision());
    const int int2 = integerDigitsOf(s2, other.precision());
    // No more than 31 digits take part.
    const int limit = 31 - std::max(down1, down2);
    // limit is the number of integer digits left once the larger count of decimal places is taken
    // from 31; a longer item keeps only its low limit + down - up stored digits.
    if (int1 > limit)
        a = modPower(a, limit + down1 - up1);
    if (int2 > limit)
        b = modPower(b, limit + down2 - up2);
    int result = 0;
    if (s1 > s2) {
        const int d = s1 - s2;
        if (d > 18) {
            // The larger scale wins unless its integer is zero.
            result = a != 0 ? 1 : (b != 0 ? -1 : 0);
        } else {
            // This is b expressed in a's units. For 12 at scale 0 against 125 at scale -1 (12.5),
            // q is 12 with a remainder of 5, so a is less and the result is -1.
            const std::uint64_t q = b / packedPowersOfTen[d];
            const bool remainder = b % packedPowersOfTen[d] != 0;
            result = a > q ? 1 : a < q ? -1 : remainder ? -1 : 0;
        }
    } else if (s1 < s2) {
        const int d = s2 - s1;
        if (d > 18) {
            result = b != 0 ? -1 : (a != 0 ? 1 : 0);
        } else {
            const std::uint64_t q = a / packedPowersOfTen[d];
            const bool remainder = a % packedPowersOfTen[d] != 0;
            result = q > b ? 1 : q < b ? -1 : remainder ? 1 : 0;
        }
    } else {
        result = a > b ? 1 : a < b ? -1 : 0;
    }
    // When both are negative, the larger magnitude is the smaller number.
    return signA < 0 ? -result : result;
}

FixedPointBinary::operator long double() const
{
    // A signed item reads its pattern as two's complement; 125 at scale -1 gives 12.5.
    long double v =
        isSigned() ? static_cast<long double>(static_cast<std::int64_t>(value_)) : static_cast<long double>(value_);
    const int s = scale();
    if (s > 0)
        v *= powerAsLongDouble(s);
    else if (s < 0)
        v /= powerAsLongDouble(-s);
    return v;
}

FixedPointBinary::operator long long() const
{
    // Reuses the unsigned conversion, whose signed path already divides as signed.
    return static_cast<long long>(static_cast<unsigned long long>(*this));
}

FixedPointBinary::operator unsigned long long() const
{
    // A positive scale wraps modulo 2^64; a negative scale drops the fraction.
    const int s = scale();
    if (s > 0)
        return timesPower(value_, s);
    if (s == 0)
        return value_;
    if (!isSigned())
        return overPower(value_, -s);
    // Signed division truncates toward zero; 10^19 and above exceed every
    // signed 64-bit magnitude.
    const std::int64_t v = static_cast<std::int64_t>(value_);
    if (-s > 18)
        return 0;
    // -125 at scale -1 gives -12, which dividing the unsigned pattern would not.
    return static_cast<std::uint64_t>(v / static_cast<std::int64_t>(packedPowersOfTen[-s]));
}

FixedPointBinary::operator DecimalFloat() const
{
    // Builds a 128-bit decimal from the integer, then multiplies or divides by 10^|scale| parsed
    // from text such as 1E3.
    DecimalFloat result = isSigned() ? DecimalFloat(static_cast<long long>(value_), DecimalFloat::Size128)
                                     : DecimalFloat(static_cast<unsigned long long>(value_), DecimalFloat::Size128);
    const int s = scale();
    if (s != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "1E%d", s > 0 ? s : -s);
        DecimalFloat power(text, DecimalFloat::Size128);
        if (s > 0)
            result *= power;
        else
            result /= power;
    }
    return result;
}

FixedPointBinary& FixedPointBinary::convert(const FixedPointBinary& source)
{
    const bool negative = source.isNegative();
    // Works on the magnitude; the sign is put back at the end only if this item is signed, so an
    // unsigned target receives the magnitude.
    std::uint64_t b = negative ? 0 - source.value_ : source.value_;
    // The scale steps (positive scales, then decimal places) come to one
    // power of ten: scaling up multiplies, scaling down divides (truncated).
    // Digits that the target's precision drops are dropped before scaling
    // up, so a scaled value that would not fit 64 bits still moves its kept
    // digits exactly.
    const int e = source.scale() - scale();
    const int p = precision();
    // For 123 at scale 0 into precision 4 at scale -2, e is 2: 123 mod 10^2 is 23, and times 100
    // gives 2300, read as 23.00. Once e reaches the precision, every kept digit would be a
    // shifted-in zero, so the result is 0.
    if (e > 0)
        b = e >= p ? 0 : timesPower(modPower(b, p - e), e);
    else
        b = overPower(b, -e);
    // Keeps the target's low precision digits: 12345 at scale -2 into precision 3 at scale -1
    // becomes 1234, of which 234 is kept, meaning 23.4.
    const std::uint64_t kept = modPower(b, precision());
    value_ = (negative && isSigned()) ? 0 - kept : kept;
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "rv=%016llx (%d.%d)", static_cast<unsigned long long>(value_),
                    precision(), scale());
    return *this;
}

FixedPointBinary& FixedPointBinary::operator+=(const FixedPointBinary& other)
{
    // Both operands are raised to the smaller count of implied zeros and then to the larger count
    // of decimal places, and the patterns are added as unsigned values, which adds
    // two's-complement negatives the same way modulo 2^64.
    std::uint64_t a = value_;
    std::uint64_t b = other.value_;
    const int s1 = scale(), s2 = other.scale();
    const int up1 = upOf(s1), down1 = downOf(s1), up2 = upOf(s2), down2 = downOf(s2);
    int int1 = integerDigitsOf(s1, precision());
    int int2 = integerDigitsOf(s2, other.precision());
    int working = up1;
    if (up1 > up2) {
        a = timesPower(a, up1 - up2);
        int1 = (int1 + up1 - up2) & 0xFF;
        working = up2;
    } else if (up1 < up2) {
        b = timesPower(b, up2 - up1);
        int2 = (int2 + up2 - up1) & 0xFF;
        working = up1;
    }
    int resultScale;
    if (down1 > down2) {
        b = timesPower(b, down1 - down2);
        resultScale = -down1;
    } else if (down1 < down2) {
        a = timesPower(a, down2 - down1);
        resultScale = -down2;
    } else {
        // When neither has decimal places the result keeps the common positive scale; otherwise it
        // keeps the shared decimal places.
        resultScale = working != 0 ? working : -down1;
    }
    // One digit is allowed for a carry. For 12.5 (125 at scale -1, precision 3) plus 3 (scale 0,
    // precision 1), the 3 aligns to 30, the sum is 155 at scale -1, and the precision is 2 + 1 + 1
    // = 4.
    const int p = std::max(int1, int2) + 1 + std::max(down1, down2);
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "v1=%016llx (%d.%d)", static_cast<unsigned long long>(a),
                    precision(), s1);
    value_ = a + b;
    record_ = resultRecord(p, resultScale, isSigned() || other.isSigned());
    return *this;
}

FixedPointBinary& FixedPointBinary::operator-=(const FixedPointBinary& other)
{
    std::uint64_t a = value_;
    std::uint64_t b = other.value_;
    const int s1 = scale(), s2 = other.scale();
    const int up1 = upOf(s1), down1 = downOf(s1), up2 = upOf(s2), down2 = downOf(s2);
    const int int1 = integerDigitsOf(s1, precision());
    const int int2 = integerDigitsOf(s2, other.precision());
    int working = up1;
    if (up1 > up2) {
        a = timesPower(a, up1 - up2);
        working = up2;
    } else if (up1 < up2) {
        b = timesPower(b, up2 - up1);
        working = up1;
    }
    int resultScale;
    if (down1 > down2) {
        b = timesPower(b, down1 - down2);
        resultScale = -down1;
    } else if (down1 < down2) {
        a = timesPower(a, down2 - down1);
        resultScale = -down2;
    } else {
        resultScale = working != 0 ? working : -down1;
    }
    const int p = std::max(int1, int2) + 1 + std::max(down1, down2);
    value_ = a - b;
    // A difference that wrapped past zero is marked signed, so it reads as negative: unsigned 3 -
    // 5 leaves the pattern of -2, whose top bit is set.
    const bool isSignedResult = isSigned() || other.isSigned() || (value_ >> 63) != 0;
    record_ = resultRecord(p, resultScale, isSignedResult);
    return *this;
}

FixedPointBinary& FixedPointBinary::operator*=(const FixedPointBinary& other)
{
    // The product wraps modulo 2^64 and the scales add: 1.5 (15 at scale -1) times 2.5 (25 at
    // scale -1) gives 375 at scale -2, which is 3.75.
    value_ = value_ * other.value_;
    const int p = (precision() + other.precision()) & 0xFF;
    const int s = static_cast<signed char>(scale() + other.scale());
    record_ = resultRecord(p, s, isSigned() || other.isSigned());
    return *this;
}

FixedPointBinary& FixedPointBinary::operator/=(const FixedPointBinary& other)
{
    const bool negA = isNegative();
    const bool negB = other.isNegative();
    std::uint64_t a = negA ? 0 - value_ : value_;
    std::uint64_t b = negB ? 0 - other.value_ : other.value_;
    const int s1 = scale(), s2 = other.scale();
    // q is the dividend's integer digits plus the divisor's decimal places, and f is how many
    // fraction digits the quotient aims for.
    const int q = (std::max(precision() + s1, 0) + downOf(s2)) & 0xFF;
    int f = std::max(18 - q, 0);
    // A divisor with fewer places than the dividend is raised to its places:
    // raised past 64 bits it exceeds every dividend the quotient's places
    // leave (those fit 64 bits), and the quotient is zero.
    bool divisorAbove = false;
    if (s1 > s2)
        a = timesPower(a, s1 - s2);
    else if (s1 < s2) {
        divisorAbove = !timesPowerFits(b, s2 - s1);
        b = divisorAbove ? 1 : timesPower(b, s2 - s1);
    }
    if (divisorAbove)
        a = 0;
    // The dividend is raised by 10^f but never past 64 bits. For 7 / 2 at scale 0, q is 1 and f
    // starts at 17; 2^64 - 1 divided by 7 has 19 digits, so f stays 17, and 7e17 / 2 gives 35e16
    // at scale -17, which is 3.5.
    if (a != 0) {
        f = std::min(f, static_cast<int>(countDecimalDigits(std::numeric_limits<std::uint64_t>::max() / a)));
        a = timesPower(a, f);
    }
    // This check comes after the alignment. A divisor raised past 64 bits was set to 1 above, and
    // a zero divisor always passes timesPowerFits, so only a true zero reaches the refusal.
    if (b == 0)
        refuse(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    std::uint64_t v = a / b;
    // The quotient is computed on magnitudes and truncated toward zero before the sign is applied.
    if (negA != negB)
        v = 0 - v;
    const bool isSignedResult = isSigned() || other.isSigned();
    value_ = v;
    record_ = resultRecord((q + f) & 0xFF, -f, isSignedResult);
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "rv=%016llx (%d.%d)", static_cast<unsigned long long>(value_),
                    precision(), scale());
    return *this;
}

FixedPointBinary FixedPointBinary::operator+(const FixedPointBinary& other) const
{
    // Each binary operator copies the left operand and applies the compound form, so the result's
    // record comes from that form.
    FixedPointBinary r(*this);
    return r += other;
}

FixedPointBinary FixedPointBinary::operator-(const FixedPointBinary& other) const
{
    FixedPointBinary r(*this);
    return r -= other;
}

FixedPointBinary FixedPointBinary::operator*(const FixedPointBinary& other) const
{
    FixedPointBinary r(*this);
    return r *= other;
}

FixedPointBinary FixedPointBinary::operator/(const FixedPointBinary& other) const
{
    FixedPointBinary r(*this);
    return r /= other;
}

FixedPointBinary FixedPointBinary::operator-() const
{
    // The negation is always signed, with the same precision and scale. A zero byte length is
    // derived from the precision, and a zero precision from the byte length (5, 10 or 19 digits
    // for 2, 4 or 8 bytes).
    TNfixed_point_binary r{};
    r.leaf = TE_FIXED_POINT_BINARY;
    r.flags = TN_BinarySigned;
    r.byteLength = record_.byteLength;
    r.precision = record_.precision;
    r.scale = record_.scale;
    r.picture = nullptr;
    if (r.byteLength == 0)
        r.byteLength = dataitem::binaryLengthForDigits(r.precision);
    else if (r.precision == 0)
        r.precision = static_cast<UBYTE1>(r.byteLength == 2 ? 5 : r.byteLength == 4 ? 10 : r.byteLength == 8 ? 19 : 0);
    return FixedPointBinary(r, static_cast<unsigned long long>(0 - value_));
}

FixedPointBinary& FixedPointBinary::power(const FixedPointBinary& exponent, unsigned int places)
{
    // Both operands go through packed decimal and the packed power routine, which gives a 31-digit
    // result with places decimal places, capped at 31.
    PackedDecimal a(*this);
    PackedDecimal b(exponent);
    const TNpacked_decimal& ra = a.record();
    const TNpacked_decimal& rb = b.record();
    const int sr = static_cast<int>(std::min(places, 31u));
    const unsigned char* r = dtPowerPackedDecimal(a.bytes().data(), ra.precision, ra.decimalPlaces, 1, b.bytes().data(),
                                                  rb.precision, rb.decimalPlaces, 1, 31, sr);
    // Zero to the power zero has no value.
    if (r == nullptr && value_ == 0 && exponent.value_ == 0)
        refuse(InvalidOp::RTRC_NoPower, __PRETTY_FUNCTION__, __LINE__);
    // A null result other than zero to the power zero is reported as a division by zero.
    if (r == nullptr)
        refuse(InvalidOp::RTRC_DivideByZero, __PRETTY_FUNCTION__, __LINE__);
    // The 16 bytes hold 31 packed digits plus the sign nibble.
    PackedDecimal result(PackedDecimal::resultRecord(31, sr), dataitem::copyOf(r, 16));
    const bool isSignedResult = isSigned() || exponent.isSigned();
    // The digits come back through the packed constructor, but the record is replaced: 31 digits,
    // scale -places, 8 bytes.
    value_ = FixedPointBinary(result).value_;
    record_ = resultRecord(31, -sr, isSignedResult);
    record_.byteLength = 8;
    return *this;
}

void FixedPointBinary::fill(const void* bytes, const TNfixed_point_binary& record)
{
    record_ = record;
    const bool sgn = isSigned();
    // Reads byteLength bytes into the low end of the 64-bit value.
    value_ = indexvalue::read(bytes, record_.byteLength, __PRETTY_FUNCTION__, __LINE__);
    // A signed item's shorter forms are sign-extended to the 64-bit value.
    const unsigned bits = 8 * record_.byteLength;
    // For the 2 bytes 0xFFFE in a signed item, bit 15 is set, so the upper 48 bits are filled and
    // the value reads as -2; unsigned items stay zero-extended.
    if (sgn && bits < 64 && (value_ >> (bits - 1)) != 0)
        value_ |= ~std::uint64_t{0} << bits;
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "len=%d.pre=%d._scal=%d._sign=%d<", record_.byteLength,
                    record_.precision, record_.scale, sgn ? 1 : 0);
}

void FixedPointBinary::format(void* bytes, unsigned int size, unsigned char) const
{
    // Writes the pattern through indexvalue::write at the given size; the trailing argument is not
    // used.
    indexvalue::write(value_, bytes, size, __PRETTY_FUNCTION__, __LINE__);
}

int FixedPointBinary::format(char*) const
{
    // There is no text form: nothing is written, and -1 is returned.
    return -1;
}
