/*
 * Moves index and binary values between host-order fields of 1, 2, 4 or 8 bytes and a 64-bit
 * unsigned integer, and turns a long double, a digit text or a packed, zoned or national decimal
 * into that integer. Negative results are carried as two's complement in the unsigned value, and
 * signedAt recovers a signed number from it at the stored width. Each decimal source is first
 * padded to the bytes its picture occupies before its conversion routine reads it.
 */
#include "datatypes/IndexValueSupport.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalDecimalRoutines.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/PackedDecimalRoutines.h"
#include "datatypes/ZonedDecimal.h"
#include "datatypes/ZonedDecimalRoutines.h"

#include <cmath>
#include <cstring>

namespace indexvalue {

// Copying into a variable of the exact width reads the bytes in host order without needing them
// aligned, and the return zero-extends the value to 64 bits.
std::uint64_t read(const void* bytes, unsigned length, const char* function, unsigned line)
{
    switch (length) {
    case 1: {
        std::uint8_t v;
        std::memcpy(&v, bytes, 1);
        return v;
    }
    case 2: {
        std::uint16_t v;
        std::memcpy(&v, bytes, 2);
        return v;
    }
    case 4: {
        std::uint32_t v;
        std::memcpy(&v, bytes, 4);
        return v;
    }
    case 8: {
        std::uint64_t v;
        std::memcpy(&v, bytes, 8);
        return v;
    }
    default: dataitem::refuse(InvalidOp::RTRC_Other, function, line);
    }
}

// Only the low bytes of value are stored: 0x1234 written at size 1 leaves the single byte 0x34.
void write(std::uint64_t value, void* bytes, unsigned size, const char* function, unsigned line)
{
    switch (size) {
    case 1: {
        const std::uint8_t v = static_cast<std::uint8_t>(value);
        std::memcpy(bytes, &v, 1);
        break;
    }
    case 2: {
        const std::uint16_t v = static_cast<std::uint16_t>(value);
        std::memcpy(bytes, &v, 2);
        break;
    }
    case 4: {
        const std::uint32_t v = static_cast<std::uint32_t>(value);
        std::memcpy(bytes, &v, 4);
        break;
    }
    case 8: std::memcpy(bytes, &value, 8); break;
    default: dataitem::refuse(InvalidOp::RTRC_Other, function, line);
    }
}

std::uint64_t truncated(long double value)
{
    if (std::isnan(value))
        return 0;
    const bool negative = value < 0;
    const long double m = truncl(fabsl(value));
    std::uint64_t v;
    // A magnitude at or above the largest 64-bit value is held at that value before the sign is
    // applied.
    if (m >= 18446744073709551615.0L)
        v = UINT64_MAX;
    else
        v = static_cast<std::uint64_t>(m);
    // Negation is done on the unsigned magnitude: -3.7 truncates to 3 and comes back as 2^64 - 3.
    return negative ? 0 - v : v;
}

std::uint64_t fromText(const char* text)
{
    std::uint64_t v = 0;
    // Every digit anywhere in the text counts, so "1,234" gives 1234 and "-12" gives 12 before the
    // sign test.
    for (const char* c = text; c != nullptr && *c != '\0'; ++c)
        if (*c >= '0' && *c <= '9')
            v = v * 10 + static_cast<std::uint64_t>(*c - '0');
    // Only a '-' in the very first character negates: " -5" gives 5.
    if (text != nullptr && text[0] == '-')
        v = 0 - v;
    return v;
}

std::uint64_t integerOf(const PackedDecimal& source)
{
    const TNpacked_decimal& r = source.record();
    // p/2+1 bytes are the p digit nibbles and the sign nibble of a packed field, for example 3
    // bytes for 5 digits; the buffer is padded to that size before the routine reads it.
    ByteString in = dataitem::atLeast(source.bytes(), static_cast<unsigned>(r.precision / 2 + 1));
    return static_cast<std::uint64_t>(
        dtConvertPackedDecimal2FixedPointBinary(in.data(), r.precision, r.decimalPlaces, nullptr));
}

std::uint64_t integerOf(const ZonedDecimal& source)
{
    const TNzoned_decimal& r = source.record();
    // A zoned field takes one byte per digit, and one more is allowed for a separate sign.
    ByteString in = dataitem::atLeast(source.bytes(), static_cast<unsigned>(r.precision + 1));
    std::uint32_t sign = 0;
    // A negative number keeps its sign, as packed and binary sources do.
    return static_cast<std::uint64_t>(dtConvertZonedDecimal2FixedPointBinary(
        in.data(), r.precision, 0, source.isSigned(), source.signKind(), &sign, 1));
}

std::uint64_t integerOf(const NationalDecimal& source)
{
    const TNnational_decimal& r = source.record();
    // A national field takes two bytes per digit and a two-byte sign unit.
    ByteString in = dataitem::atLeast(source.bytes(), static_cast<unsigned>(2 * r.precision + 2));
    std::uint32_t negative = 0;
    return static_cast<std::uint64_t>(dtConvertNationalDecimal2FixedPointBinary(in.data(), r.precision, r.decimalPlaces,
                                                                                &negative, source.routineSignKind()));
}

std::uint64_t integerInto(const PackedDecimal& source)
{
    const TNpacked_decimal& r = source.record();
    ByteString in = dataitem::atLeast(source.bytes(), static_cast<unsigned>(r.precision / 2 + 1));
    // Units of 10^-decimals: every digit stands, as in the one-argument
    // conversion.
    return static_cast<std::uint64_t>(dtConvertPackedDecimal2FixedPointBinary2(
        in.data(), r.precision, r.decimalPlaces, 0, source.isSigned(), 0, -static_cast<int>(r.decimalPlaces)));
}

std::int64_t signedAt(std::uint64_t value, unsigned byteLength)
{
    const unsigned bits = 8U * byteLength;
    // At a width of 0, or of 8 bytes and more, the value already uses all 64 bits and is taken as
    // it stands.
    if (bits == 0 || bits >= 64)
        return static_cast<std::int64_t>(value);
    std::uint64_t v = value & ((std::uint64_t{1} << bits) - 1);
    // At 1 byte, 0xFF keeps bits 0 to 7 and bit 7 is set, so the upper bits are filled with ones
    // and the result is -1; 0x17F keeps 0x7F and gives 127.
    if (((v >> (bits - 1)) & 1U) != 0)
        v |= ~std::uint64_t{0} << bits;
    return static_cast<std::int64_t>(v);
}

} // namespace indexvalue
