/*
 * Turns the stored bytes of a primitive value into text in a representation. format maps the
 * spelling to a type index and checks that the data holds the type's stored width. It reads
 * integers as big-endian and hands them to their width's formatter, and it passes floating,
 * complex and decimal-float bytes to the formatters in FormatPrimitiveFloats.cpp. Every integer
 * formatter ends in integerText, which picks the text by representation. A type without a stored
 * width raises RTRC_NotSupported, and a representation a formatter does not handle raises
 * RTRC_InvalidFormat.
 */
#include "tree/FormatPrimitive.h"

#include <plomkit/EncodedString.h>

#include "services/ByteOrder.h"
#include "services/InvalidOp.h"
#include "types/Extended12.h"
#include "types/PrimitiveType.h"

namespace {

// The function name reported with the exceptions format throws.
const char formatName[] = "static ByteString FormatPrimitive::format(DBG_REPS, TINDEX, const void*, unsigned int)";

// The text of an integer of width bytes in a representation; signedValue is
// the value sign-extended (what decimal and the character forms show),
// pattern its bit pattern at the width.
ByteString integerText(unsigned width, bool isSigned, std::int64_t signedValue, std::uint64_t pattern, DBG_REPS rep,
                       const char* function, unsigned line)
{
    switch (rep) {
    // The digit count is twice the width, for example 4 for a 2-byte value.
    case 1: return FormatPrimitive::formatHexadecimal(pattern, 2 * width);
    case 2:
        // Signed types show the sign-extended value and unsigned ones the pattern: an int8 of -1
        // shows -1, but a uint8 of 0xFF shows 255.
        return isSigned ? FormatPrimitive::formatDecimal(static_cast<long long>(signedValue))
                        : FormatPrimitive::formatDecimal(static_cast<unsigned long long>(pattern));
    case 3: return FormatPrimitive::formatOctal(pattern);
    // One binary digit per stored bit: 16 for a 2-byte value.
    case 4: return FormatPrimitive::formatBinary(pattern, 8 * width);
    case 5: {
        // A signed code is taken sign-extended, so an int16 of -1 gives code 0xFFFFFFFFFFFFFFFF
        // for the wide-character form.
        std::uint64_t code = isSigned ? static_cast<std::uint64_t>(signedValue) : pattern;
        // A one-byte value uses only the low byte of the pattern and is quoted as '...'. Wider
        // values get the L'...' form.
        if (width == 1)
            return FormatPrimitive::text("'") +
                   FormatPrimitive::utf8(FormatPrimitive::formatSBCScharOther(static_cast<unsigned char>(pattern))) +
                   FormatPrimitive::text("'");
        return FormatPrimitive::text("L'") + FormatPrimitive::utf8(FormatPrimitive::formatDBCScharOther(code)) +
               FormatPrimitive::text("'");
    }
    // Only the low 32 bits of the pattern reach formatBoolean; the higher bits of an 8-byte value
    // are dropped.
    case 17: return FormatPrimitive::formatBoolean(static_cast<std::int32_t>(static_cast<std::uint32_t>(pattern)));
    // The same shape as representation 5, but through formatSBCSchar and formatDBCSchar.
    case 22: {
        std::uint64_t code = isSigned ? static_cast<std::uint64_t>(signedValue) : pattern;
        if (width == 1)
            return FormatPrimitive::text("'") +
                   FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(static_cast<unsigned char>(pattern))) +
                   FormatPrimitive::text("'");
        return FormatPrimitive::text("L'") + FormatPrimitive::utf8(FormatPrimitive::formatDBCSchar(code)) +
               FormatPrimitive::text("'");
    }
    default: throw InvalidOp(InvalidOp::RTRC_InvalidFormat, function, line);
    }
}

} // namespace

ByteString FormatPrimitive::text(const std::string& s)
{
    // The size is cast to unsigned, so the bytes of s are taken as they are, without a terminator.
    return ByteString(reinterpret_cast<const unsigned char*>(s.data()), static_cast<unsigned>(s.size()));
}

ByteString FormatPrimitive::utf8(const std::wstring& s)
{
    return EncodedString(s.c_str()).asUTF8();
}

unsigned FormatPrimitive::storedWidth(unsigned int tindex)
{
    // Integer types take their width from PrimitiveType::integerBytes. The table below covers the
    // others, and 0 means no stored width is known.
    if (const unsigned bytes = PrimitiveType::integerBytes(tindex))
        return bytes;
    switch (PrimitiveType::spelled(tindex)) {
    case 136:
    case 159:
    case 196: return 4;
    case 137:
    case 140:
    case 192:
    case 197:
    case 203: return 8;
    // The width comes from Extended12::slotSize; 143 below holds two such slots, as
    // formatComplexLD reads it.
    case 139: return Extended12::slotSize;
    case 138:
    case 141:
    case 193:
    case 198:
    case 204: return 16;
    case 143: return 2 * Extended12::slotSize;
    case 142:
    case 205: return 32;
    default: return 0;
    }
}

ByteString FormatPrimitive::format(DBG_REPS rep, unsigned int spelling, const void* data, unsigned int length)
{
    const unsigned tindex = PrimitiveType::spelled(spelling);
    // Representation 21 answers the raw bytes before any width or null check.
    if (rep == 21)
        return ByteString(static_cast<const unsigned char*>(data), length);
    const unsigned width = storedWidth(tindex);
    // 195 and 202 have no stored width but are still let through, and they show as "{...}".
    const bool aggregate = tindex == 195 || tindex == 202;
    if (width == 0 && !aggregate)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, formatName, 193);
    // A value shorter than its type is never read past its end.
    if (length < width || (width != 0 && data == nullptr))
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, formatName, 190);
    // Reads size bytes at data most significant first: bytes 01 02 give 0x0102, or 258. The length
    // check above keeps every read inside the value.
    auto be = [&](unsigned size) { return byteorder::fromBigEndian(data, size); };
    switch (tindex) {
    case 128: return formatS1(static_cast<std::int8_t>(be(1)), rep);
    case 129: return formatS2(static_cast<std::int16_t>(be(2)), rep);
    case 130: return formatS4(static_cast<std::int32_t>(be(4)), rep);
    case 155: return formatS8(static_cast<std::int64_t>(be(8)), rep);
    // All three type indexes are read as one unsigned byte.
    case 132:
    case 144:
    case 148: return formatU1(static_cast<std::uint8_t>(be(1)), rep);
    case 133:
    case 145:
    case 149: return formatU2(static_cast<std::uint16_t>(be(2)), rep);
    case 134:
    case 146:
    case 150: return formatU4(static_cast<std::uint32_t>(be(4)), rep);
    case 156:
    case 157: return formatU8(be(8), rep);
    case 136: return formatF(data, rep);
    case 137: return formatD(data, rep);
    case 138: return formatLD(data, rep);
    case 139: return formatLD12(data, rep);
    case 140: return formatComplexF(data, rep);
    case 141: return formatComplexD(data, rep);
    case 142:
    // Both share formatComplexLD, which uses tindex to choose between the 12-byte-slot layout and
    // the 16-byte halves.
    case 143: return formatComplexLD(data, rep, tindex);
    case 159: return formatDecimalFloat(DecimalFloat(DecimalFloat::Size32, data), rep, DecimalFloat::Size32);
    case 192: return formatDecimalFloat(DecimalFloat(DecimalFloat::Size64, data), rep, DecimalFloat::Size64);
    case 193: return formatDecimalFloat(DecimalFloat(DecimalFloat::Size128, data), rep, DecimalFloat::Size128);
    case 195:
    // No bytes are read for an aggregate.
    case 202: return text("{...}");
    case 196: return formatFhexQUV(data, rep);
    case 197: return formatDhexQUV(data, rep);
    case 198: return formatLDhexQUV(data, rep);
    case 203: return formatComplexFhexQUV(data, rep);
    case 204: return formatComplexDhexQUV(data, rep);
    case 205: return formatComplexLDhexQUV(data, rep);
    // A type that has a stored width but no case here also raises RTRC_NotSupported.
    default: throw InvalidOp(InvalidOp::RTRC_NotSupported, formatName, 193);
    }
}

ByteString FormatPrimitive::formatU1(std::uint8_t value, DBG_REPS rep)
{
    // For an unsigned value the same number serves as both the signed value and the pattern.
    return integerText(1, false, value, value, rep, "static ByteString FormatPrimitive::formatU1(unsigned8, DBG_REPS)",
                       1063);
}

ByteString FormatPrimitive::formatU2(std::uint16_t value, DBG_REPS rep)
{
    return integerText(2, false, value, value, rep, "static ByteString FormatPrimitive::formatU2(unsigned16, DBG_REPS)",
                       1088);
}

ByteString FormatPrimitive::formatU4(std::uint32_t value, DBG_REPS rep)
{
    return integerText(4, false, value, value, rep, "static ByteString FormatPrimitive::formatU4(unsigned32, DBG_REPS)",
                       1113);
}

ByteString FormatPrimitive::formatU8(std::uint64_t value, DBG_REPS rep)
{
    // isSigned is false, so only the pattern matters here: 0xFFFFFFFFFFFFFFFF shows in
    // representation 2 as 18446744073709551615, not -1.
    return integerText(8, false, static_cast<std::int64_t>(value), value, rep,
                       "static ByteString FormatPrimitive::formatU8(unsigned64, DBG_REPS)", 1138);
}

ByteString FormatPrimitive::formatS1(std::int8_t value, DBG_REPS rep)
{
    // The pattern is the value cut to its width: -1 gives pattern 0xFF, so representation 1 shows
    // FF while representation 2 shows -1.
    return integerText(1, true, value, static_cast<std::uint8_t>(value), rep,
                       "static ByteString FormatPrimitive::formatS1(signed8, DBG_REPS)", 963);
}

ByteString FormatPrimitive::formatS2(std::int16_t value, DBG_REPS rep)
{
    return integerText(2, true, value, static_cast<std::uint16_t>(value), rep,
                       "static ByteString FormatPrimitive::formatS2(signed16, DBG_REPS)", 988);
}

ByteString FormatPrimitive::formatS4(std::int32_t value, DBG_REPS rep)
{
    return integerText(4, true, value, static_cast<std::uint32_t>(value), rep,
                       "static ByteString FormatPrimitive::formatS4(signed32, DBG_REPS)", 1013);
}

ByteString FormatPrimitive::formatS8(std::int64_t value, DBG_REPS rep)
{
    // At 8 bytes the pattern is all 64 bits of the value.
    return integerText(8, true, value, static_cast<std::uint64_t>(value), rep,
                       "static ByteString FormatPrimitive::formatS8(signed64, DBG_REPS)", 1038);
}
