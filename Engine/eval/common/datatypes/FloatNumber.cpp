/*
 * Holds a long double together with a format tag: IEEE, Hexadecimal or Invalid. Integer, floating
 * and text constructors give IEEE values, while the byte constructor decodes a storage image
 * through ZfloatingPoint::ldFromZfp and keeps the format it was read in. Every operator and
 * conversion first calls check, which throws InvalidOp when an operand is Invalid. Arithmetic
 * results take Hexadecimal if either operand had it, so the format follows a value through an
 * expression. format writes the value back to storage bytes through ZfloatingPoint::ldToZfp, or to
 * text.
 */
#include "datatypes/FloatNumber.h"

#include "services/CLocaleNumbers.h"
#include "services/InvalidOp.h"

#include <cmath>
#include <cstdio>

namespace {

// The number an unusable value carries in place of its unknown value.
constexpr long double invalidPlaceholder = 1.7147041e38L;

// Exact powers of two that bound the signed and unsigned 64-bit ranges for the saturating
// conversions below.
constexpr long double twoTo63 = 9223372036854775808.0L;
constexpr long double twoTo64 = 18446744073709551616.0L;

} // namespace

FloatNumber::FloatNumber() : value(0.0L), fmt(IEEE) {}
FloatNumber::FloatNumber(int v) : value(v), fmt(IEEE) {}
FloatNumber::FloatNumber(unsigned int v) : value(v), fmt(IEEE) {}
FloatNumber::FloatNumber(long long v) : value(static_cast<long double>(v)), fmt(IEEE) {}
// Exact: the extended significand holds all 64 bits.
FloatNumber::FloatNumber(unsigned long long v) : value(static_cast<long double>(v)), fmt(IEEE) {}
// long and unsigned long forward to the 64-bit constructors whatever the platform's width of long.
FloatNumber::FloatNumber(long v) : FloatNumber(static_cast<long long>(v)) {}
FloatNumber::FloatNumber(unsigned long v) : FloatNumber(static_cast<unsigned long long>(v)) {}
FloatNumber::FloatNumber(double v) : value(v), fmt(IEEE) {}
FloatNumber::FloatNumber(long double v) : value(v), fmt(IEEE) {}

FloatNumber::FloatNumber(void const* bytes, int size, Format format) : value(0.0L), fmt(Invalid)
{
    // An unknown format returns at once, leaving Invalid and value 0, so any later checked
    // operation on the object throws.
    if (format != IEEE && format != Hexadecimal)
        return;
    if (size < 0)
        size = 0; // refused below as a size that is not a storage size
    // Bytes all zero are a positive zero in both formats (as every new
    // item's are): nothing to decode.
    if (bytes != nullptr && (size == 4 || size == 8 || size == 16)) {
        const auto* b = static_cast<const unsigned char*>(bytes);
        int k = 0;
        while (k < size && b[k] == 0)
            ++k;
        if (k == size) {
            fmt = format;
            return;
        }
    }
    // Every other image is decoded by ldFromZfp, with the flag choosing hexadecimal over IEEE
    // storage; fmt takes the requested format only after it returns.
    value = ZfloatingPoint::ldFromZfp(bytes, static_cast<unsigned int>(size), format == Hexadecimal);
    fmt = format;
}

FloatNumber::FloatNumber(char const* text) : value(0.0L), fmt(Invalid)
{
    if (text == nullptr)
        return;
    // Valid only when the number is all there is: no character after it.
    char* end = nullptr;
    const long double parsed = clocale_numbers::toLongDouble(text, &end);
    // end must have moved and stopped on the terminator: "12.5" is accepted, while "", "12.5 " and
    // "12.5x" leave the object Invalid.
    if (end != text && *end == '\0') {
        value = parsed;
        fmt = IEEE;
    }
}

FloatNumber::FloatNumber(FloatNumber const& other) : value(other.value), fmt(other.fmt) {}

// Built on the first call and shared afterwards: a positive IEEE zero.
FloatNumber const& FloatNumber::zero()
{
    static FloatNumber const shared;
    return shared;
}

// The checked operations throw on the Invalid tag before they would read the placeholder value.
void FloatNumber::invalidate()
{
    value = invalidPlaceholder;
    fmt = Invalid;
}

// Throws InvalidOp with RTRC_IncompatTypes, carrying the caller's function text and line, when the
// format is neither IEEE nor Hexadecimal.
void FloatNumber::check(char const* function, unsigned int line) const
{
    if (fmt != IEEE && fmt != Hexadecimal)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, function, line);
}

void FloatNumber::check(FloatNumber const& other, char const* function, unsigned int line) const
{
    check(function, line);
    other.check(function, line);
}

// Hexadecimal wins: IEEE 1.5 plus Hexadecimal 2.0 gives Hexadecimal 3.5. Each caller checks both
// operands first, so Invalid does not reach this.
FloatNumber::Format FloatNumber::combined(FloatNumber const& other) const
{
    return (fmt == Hexadecimal || other.fmt == Hexadecimal) ? Hexadecimal : IEEE;
}

// The target format is tested before the value, so an unknown target throws even for a valid
// value; the trailing bool is ignored and the result is ldToZfp's.
bool FloatNumber::format(Format format, void* target, unsigned int size, bool) const
{
    static char const function[] = "void FloatNumber::format(FloatNumber::Format, void*, unsigned int, bool) const";
    if (format != IEEE && format != Hexadecimal)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, function, __LINE__);
    check(function, __LINE__);
    return ZfloatingPoint::ldToZfp(target, size, format == Hexadecimal, value);
}

// Only the Invalid tag prints NaN; a value that is itself a NaN goes to formatGeneral. text must
// hold 32 characters, and the count written is returned.
int FloatNumber::format(char* text) const
{
    if (fmt != IEEE && fmt != Hexadecimal)
        return std::snprintf(text, 32, "NaN");
    // 21 significant digits tell every extended value apart.
    return clocale_numbers::formatGeneral(text, 32, 21, value);
}

FloatNumber::operator long double() const
{
    check("FloatNumber::operator ldouble_t() const", __LINE__);
    return value;
}

// Examples: -2.7 gives -2, 1e19 gives INT64_MAX, -1e19 gives INT64_MIN.
FloatNumber::operator long long() const
{
    check("FloatNumber::operator int64_t() const", __LINE__);
    // Truncation toward zero; NaN gives 0 and values beyond the range give
    // the nearest end.
    if (std::isnan(value))
        return 0;
    if (value >= twoTo63)
        return INT64_MAX;
    if (value <= -twoTo63)
        return INT64_MIN;
    return static_cast<long long>(value);
}

// Examples: 3.9 gives 3, -1.0 gives 2^64 - 1, -1e30 gives 0x8000000000000000.
FloatNumber::operator unsigned long long() const
{
    check("FloatNumber::operator uint64_t() const", __LINE__);
    // Truncation toward zero. A negative value in the signed range wraps
    // modulo 2^64 as an integer cast would; NaN gives 0 and values beyond the
    // range give the nearest end.
    if (std::isnan(value))
        return 0;
    if (value >= twoTo64)
        return UINT64_MAX;
    if (value >= 0)
        return static_cast<unsigned long long>(value);
    if (value <= -twoTo63)
        return static_cast<unsigned long long>(INT64_MIN);
    return static_cast<unsigned long long>(static_cast<long long>(value));
}

// Both signed zeros give 1, since -0 == 0.
int FloatNumber::operator!() const
{
    check("int FloatNumber::operator!() const", __LINE__);
    return value == 0 ? 1 : 0;
}

// Only the source is checked: an Invalid target becomes valid, and an Invalid source throws with
// the target unchanged.
FloatNumber& FloatNumber::operator=(FloatNumber const& other)
{
    other.check("FloatNumber& FloatNumber::operator=(const FloatNumber&)", __LINE__);
    value = other.value;
    fmt = other.fmt;
    return *this;
}

FloatNumber& FloatNumber::operator+=(FloatNumber const& other)
{
    check(other, "FloatNumber& FloatNumber::operator+=(const FloatNumber&)", __LINE__);
    value += other.value;
    fmt = combined(other);
    return *this;
}

FloatNumber& FloatNumber::operator-=(FloatNumber const& other)
{
    check(other, "FloatNumber& FloatNumber::operator-=(const FloatNumber&)", __LINE__);
    value -= other.value;
    fmt = combined(other);
    return *this;
}

FloatNumber& FloatNumber::operator*=(FloatNumber const& other)
{
    check(other, "FloatNumber& FloatNumber::operator*=(const FloatNumber&)", __LINE__);
    value *= other.value;
    fmt = combined(other);
    return *this;
}

FloatNumber& FloatNumber::operator/=(FloatNumber const& other)
{
    check(other, "FloatNumber& FloatNumber::operator/=(const FloatNumber&)", __LINE__);
    value /= other.value; // a zero divisor gives an infinity or a NaN
    fmt = combined(other);
    return *this;
}

// The copy constructor does not check, so the check happens in the compound operator.
FloatNumber FloatNumber::operator+(FloatNumber const& other) const
{
    FloatNumber result(*this);
    return result += other;
}

FloatNumber FloatNumber::operator-(FloatNumber const& other) const
{
    FloatNumber result(*this);
    return result -= other;
}

FloatNumber FloatNumber::operator*(FloatNumber const& other) const
{
    FloatNumber result(*this);
    return result *= other;
}

FloatNumber FloatNumber::operator/(FloatNumber const& other) const
{
    FloatNumber result(*this);
    return result /= other;
}

// The result keeps this value's format; only the sign of value changes.
FloatNumber FloatNumber::operator-() const
{
    check("FloatNumber FloatNumber::operator-() const", __LINE__);
    FloatNumber result(*this);
    result.value = -value;
    return result;
}

// Comparisons return int; with a NaN value every one of them is 0 except !=, which is 1.
int FloatNumber::operator==(FloatNumber const& other) const
{
    check(other, "int FloatNumber::operator==(const FloatNumber&) const", __LINE__);
    return value == other.value;
}

int FloatNumber::operator!=(FloatNumber const& other) const
{
    check(other, "int FloatNumber::operator!=(const FloatNumber&) const", __LINE__);
    return value != other.value;
}

int FloatNumber::operator<(FloatNumber const& other) const
{
    check(other, "int FloatNumber::operator<(const FloatNumber&) const", __LINE__);
    return value < other.value;
}

int FloatNumber::operator<=(FloatNumber const& other) const
{
    check(other, "int FloatNumber::operator<=(const FloatNumber&) const", __LINE__);
    return value <= other.value;
}

int FloatNumber::operator>(FloatNumber const& other) const
{
    check(other, "int FloatNumber::operator>(const FloatNumber&) const", __LINE__);
    return value > other.value;
}

int FloatNumber::operator>=(FloatNumber const& other) const
{
    check(other, "int FloatNumber::operator>=(const FloatNumber&) const", __LINE__);
    return value >= other.value;
}
