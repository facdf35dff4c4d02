/*
 * DecimalFloat holds a decNumber value together with a decContext set to the decimal32, decimal64
 * or decimal128 precision of its Size. Integer and long double values are written as text and read
 * back through fromText. Encoded bytes from the debuggee are big-endian and are reversed into the
 * library's host order; format(bytes, size) reverses them back. The compound operators round in
 * the value's own context and leave their status there. The binary operators and negation work in
 * a copy of the context and merge its status into the result.
 */
#include "datatypes/DecimalFloat.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "services/CLocaleNumbers.h"

namespace {

// Room for the text of any number of at most 34 digits: digits, sign,
// point, exponent and terminating zero (digit count + 14 at the most).
constexpr std::size_t textRoom = DECNUMDIGITS + 14;

} // namespace

// Gives 4, 8 or 16 bytes for the three sizes and 0 for any other value; the byte constructor turns
// that 0 into NaN, and format(bytes, size) turns it into empty bytes.
unsigned int DecimalFloat::storageBytes(Size size)
{
    switch (size) {
    case Size32: return 4;
    case Size64: return 8;
    case Size128: return 16;
    }
    return 0;
}

// Any size other than Size32 and Size64 gets the decimal128 context, even one for which
// storageBytes gives 0.
void DecimalFloat::initContext(Size size)
{
    decimalContext(ctx, size == Size32   ? DEC_INIT_DECIMAL32
                        : size == Size64 ? DEC_INIT_DECIMAL64
                                         : DEC_INIT_DECIMAL128);
}

void DecimalFloat::fromText(char const* text)
{
    // The library rounds the text to the context's precision and records any condition in
    // ctx.status.
    decNumberFromString(&num, text, &ctx);
}

DecimalFloat::DecimalFloat(int value, Size size)
{
    initContext(size);
    char text[textRoom];
    std::snprintf(text, sizeof text, "%d", value);
    fromText(text);
}

DecimalFloat::DecimalFloat(unsigned int value, Size size)
{
    initContext(size);
    char text[textRoom];
    std::snprintf(text, sizeof text, "%u", value);
    fromText(text);
}

DecimalFloat::DecimalFloat(long long value, Size size)
{
    initContext(size);
    char text[textRoom];
    std::snprintf(text, sizeof text, "%lld", value);
    fromText(text);
}

DecimalFloat::DecimalFloat(unsigned long long value, Size size)
{
    initContext(size);
    char text[textRoom];
    std::snprintf(text, sizeof text, "%llu", value);
    fromText(text);
}

DecimalFloat::DecimalFloat(long value, Size size) : DecimalFloat(static_cast<long long>(value), size) {}

DecimalFloat::DecimalFloat(unsigned long value, Size size) : DecimalFloat(static_cast<unsigned long long>(value), size)
{}

DecimalFloat::DecimalFloat(long double value, Size size)
{
    initContext(size);
    char text[textRoom];
    // The value is written in exponent form, so its text stays short whatever its magnitude; it is
    // then read like any other text.
    clocale_numbers::formatLongDouble(text, sizeof text, 'E', 19, value);
    fromText(text);
}

DecimalFloat::DecimalFloat(char const* text, Size size)
{
    initContext(size);
    fromText(text != nullptr ? text : "");
}

DecimalFloat::DecimalFloat(Size size, void const* bytes)
{
    initContext(size);
    // Null bytes give zero, keeping the context of the requested size.
    if (bytes == nullptr) {
        decNumberZero(&num);
        return;
    }
    unsigned int const length = storageBytes(size);
    if (length == 0) {
        *this = NaN();
        return;
    }
    // The debuggee's big-endian bytes become the library's host order.
    unsigned char scratch[16];
    auto const* source = static_cast<unsigned char const*>(bytes);
    // The bytes are reversed end to end: for Size32, bytes 22 50 00 01 become 01 00 50 22.
    for (unsigned int i = 0; i < length; ++i)
        scratch[i] = source[length - 1 - i];
    switch (size) {
    case Size32: {
        decimal32 d;
        std::memcpy(d.bytes, scratch, 4);
        decimal32ToNumber(&d, &num);
        break;
    }
    case Size64: {
        decimal64 d;
        std::memcpy(d.bytes, scratch, 8);
        decimal64ToNumber(&d, &num);
        break;
    }
    default: {
        decimal128 d;
        std::memcpy(d.bytes, scratch, 16);
        decimal128ToNumber(&d, &num);
        break;
    }
    }
}

DecimalFloat::DecimalFloat(DecimalFloat const& other) : ctx(other.ctx)
{
    decNumberCopy(&num, &other.num);
}

DecimalFloat& DecimalFloat::operator=(DecimalFloat const& other)
{
    ctx = other.ctx;
    decNumberCopy(&num, &other.num);
    return *this;
}

DecimalFloat const& DecimalFloat::zero()
{
    // Built once with the decimal128 context. byValue and negation start their results from a copy
    // of it, so a result carries this context whatever the operands' size.
    static DecimalFloat const shared(0, Size128);
    return shared;
}

DecimalFloat const& DecimalFloat::infinity()
{
    static DecimalFloat const shared = [] {
        DecimalFloat value(0, Size128);
        // Setting the special bit on a zero marks the value as infinite; the zero coefficient
        // plays no part in it.
        value.num.bits |= DECINF;
        return value;
    }();
    return shared;
}

DecimalFloat const& DecimalFloat::NaN()
{
    static DecimalFloat const shared = [] {
        DecimalFloat value(0, Size128);
        value.num.bits |= DECNAN;
        return value;
    }();
    return shared;
}

DecimalFloat::operator long double() const
{
    char text[textRoom];
    decNumberToEngString(&num, text);
    // A signalling NaN's text ("sNaN") is no number to the reader: NaN.
    char* end = nullptr;
    const long double value = clocale_numbers::toLongDouble(text, &end);
    // When the reader consumes nothing, end stays at text; the result is then a quiet NaN rather
    // than 0.
    if (end == text)
        return std::numeric_limits<long double>::quiet_NaN();
    return value;
}

DecimalFloat::operator long long() const
{
    long double const value = static_cast<long double>(*this);
    if (std::isnan(value))
        return 0;
    // 2^63 and above saturate: 1E19 gives INT64_MAX. Values at or below -2^63 give INT64_MIN, and
    // NaN gives 0.
    if (value >= 9223372036854775808.0L)
        return INT64_MAX;
    if (value <= -9223372036854775808.0L)
        return INT64_MIN;
    return static_cast<long long>(value);
}

DecimalFloat::operator unsigned long long() const
{
    long double const value = static_cast<long double>(*this);
    // A negative value in the signed range wraps modulo 2^64 as an integer
    // cast would.
    if (std::isnan(value))
        return 0;
    if (value >= 18446744073709551616.0L)
        return UINT64_MAX;
    if (value >= 0)
        return static_cast<unsigned long long>(value);
    // -3 is converted through long long and comes out as 2^64 - 3.
    if (value <= -9223372036854775808.0L)
        return static_cast<unsigned long long>(INT64_MIN);
    return static_cast<unsigned long long>(static_cast<long long>(value));
}

int DecimalFloat::operator!() const
{
    // True for a coefficient of 0 with any sign or exponent (0, -0, 0E+5), but not for an infinity
    // or a NaN.
    return num.digits == 1 && num.lsu[0] == 0 && (num.bits & DECSPECIAL) == 0;
}

int DecimalFloat::compare(DecimalFloat const& other) const
{
    // A copy of the context: comparing changes neither operand.
    decContext set = ctx;
    decNumber result;
    // The result is -1, 0, 1 or a NaN. A NaN is neither negative nor zero, so an unordered
    // comparison returns 1.
    decNumberCompare(&result, &num, &other.num, &set);
    if (result.bits & DECNEG)
        return -1;
    if ((result.bits & DECSPECIAL) == 0 && result.digits == 1 && result.lsu[0] == 0)
        return 0;
    return 1;
}

DecimalFloat& DecimalFloat::inPlace(BinaryOperation operation, DecimalFloat const& other)
{
    decNumber result;
    // The result is computed into a temporary and then copied, so an operand that is this value
    // itself (a += a) is read before num changes.
    operation(&result, &num, &other.num, &ctx);
    decNumberCopy(&num, &result);
    return *this;
}

DecimalFloat DecimalFloat::byValue(BinaryOperation operation, DecimalFloat const& other) const
{
    DecimalFloat result(zero());
    // Rounded to this value's precision in a copy of its context; the
    // operation's flags go to the result's own status word.
    decContext set = ctx;
    set.status = 0;
    operation(&result.num, &num, &other.num, &set);
    // The flags are added to the result's status and never clear those it already has.
    result.ctx.status |= set.status;
    return result;
}

DecimalFloat& DecimalFloat::operator+=(DecimalFloat const& other)
{
    return inPlace(decNumberAdd, other);
}
DecimalFloat& DecimalFloat::operator-=(DecimalFloat const& other)
{
    return inPlace(decNumberSubtract, other);
}
DecimalFloat& DecimalFloat::operator*=(DecimalFloat const& other)
{
    return inPlace(decNumberMultiply, other);
}
DecimalFloat& DecimalFloat::operator/=(DecimalFloat const& other)
{
    return inPlace(decNumberDivide, other);
}

DecimalFloat DecimalFloat::operator+(DecimalFloat const& other) const
{
    return byValue(decNumberAdd, other);
}
DecimalFloat DecimalFloat::operator-(DecimalFloat const& other) const
{
    return byValue(decNumberSubtract, other);
}
DecimalFloat DecimalFloat::operator*(DecimalFloat const& other) const
{
    return byValue(decNumberMultiply, other);
}
DecimalFloat DecimalFloat::operator/(DecimalFloat const& other) const
{
    return byValue(decNumberDivide, other);
}

DecimalFloat DecimalFloat::operator-() const
{
    DecimalFloat result(zero());
    decContext set = ctx;
    set.status = 0;
    decNumberMinus(&result.num, &num, &set);
    result.ctx.status |= set.status;
    return result;
}

ByteString& DecimalFloat::format(ByteString& text) const
{
    char buffer[textRoom];
    decNumberToEngString(&num, buffer);
    text = ByteString(reinterpret_cast<unsigned char const*>(buffer), static_cast<unsigned>(std::strlen(buffer)));
    return text;
}

ByteString& DecimalFloat::format(ByteString& bytes, Size size) const
{
    unsigned int const length = storageBytes(size);
    if (length == 0) {
        bytes = ByteString();
        return bytes;
    }
    // Encoding is done in a copy of the context, so this const method leaves ctx.status untouched.
    decContext set = ctx;
    unsigned char encoded[16];
    switch (size) {
    case Size32: {
        decimal32 d;
        decimal32FromNumber(&d, &num, &set);
        std::memcpy(encoded, d.bytes, 4);
        break;
    }
    case Size64: {
        decimal64 d;
        decimal64FromNumber(&d, &num, &set);
        std::memcpy(encoded, d.bytes, 8);
        break;
    }
    default: {
        decimal128 d;
        decimal128FromNumber(&d, &num, &set);
        std::memcpy(encoded, d.bytes, 16);
        break;
    }
    }
    // The library's host-order bytes become the debuggee's big-endian order.
    unsigned char bigEndian[16];
    for (unsigned int i = 0; i < length; ++i)
        bigEndian[i] = encoded[length - 1 - i];
    bytes = ByteString(bigEndian, length);
    return bytes;
}
