/*
 * Formats a node's scalar values (primitives, pointers, enumerations and bit fields) and finds
 * where a pointer value points. Values are read through valueBytes or the node's evaluation buffer
 * and decoded from big-endian order. getLocation and formatPrimitive turn pointer bytes into a
 * DebuggeeLocation. For a node that may not load, that location is the evaluation buffer itself;
 * for a pointer to shared data, it is a 16-byte fat pointer image. The primitive, enumeration and
 * bit-field formatters return kept text from keptLoadError or formatEntry in place of the value.
 * Pointer text from formatPrimitive passes through languageAddress for each language's wrapping.
 */
#include "tree/FormatTreeNode.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "HostRecordAccess.h"
#include "services/ByteOrder.h"
#include "services/EvaluationEnvironment.h"
#include "services/FatPtr.h"
#include "tree/FormatByType.h"
#include "types/PrimitiveType.h"
#include "types/TypeDepthGuard.h"
#include "types/IntegerRecordSign.h"

using namespace FormatByType;

namespace {

std::uint64_t signExtend(std::uint64_t value, unsigned bits)
{
    // Widths of 0, or of 64 and more, are returned unchanged.
    if (bits == 0 || bits >= 64)
        return value;
    const std::uint64_t sign = std::uint64_t(1) << (bits - 1);
    // Flipping the sign bit and then subtracting it extends the sign. For 8 bits, 0xFF gives 0x7F
    // - 0x80, which is -1, and 0x7F stays 0x7F.
    return (value ^ sign) - sign;
}

} // namespace

DebuggeeLocation FormatTreeNode::getLocation() const
{
    DebuggeeLocation location;
    // A node that may not load keeps its value in the evaluation buffer, and the location is that
    // host buffer itself.
    if ((flags() & flagMayNotLoad) != 0) {
        unsigned char* buffer = evaluationBuffer();
        if (buffer == nullptr)
            throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
        location = static_cast<void*>(buffer);
        return location;
    }
    const TypeFlags& f = formatType_.typeFlags();
    // A Fortran pointer is its descriptor: it is where the node is.
    if (f.has(TypeFlags::fortranDescriptor) && f.has(TypeFlags::pointer))
        return debuggeeAddress();
    if (f.has(TypeFlags::pointerToShared)) {
        // A pointer to shared data is a 16-byte fat pointer, and its image is copied into a local
        // array for FatPtr.
        const unsigned char* bytes = valueBytes(*this, 16, __PRETTY_FUNCTION__, __LINE__);
        std::vector<char> image(bytes, bytes + 16);
        location = FatPtr(image.data(), formatType_);
        return location;
    }
    const unsigned width = pointerSize(formatType_);
    const unsigned char* bytes = valueBytes(*this, width, __PRETTY_FUNCTION__, __LINE__);
    // Otherwise the pointer's own width in bytes is read big-endian: the 4 bytes 00 01 02 03 give
    // address 0x10203.
    location = DebuggeeAddress(byteorder::fromBigEndian(bytes, width), static_cast<int>(width));
    return location;
}

ByteString FormatTreeNode::formatPrimitive(DBG_REPS rep, unsigned int index, unsigned int maxLength) const
{
    ByteString kept;
    if (keptLoadError(*this, kept))
        return kept;
    if (!formatType_.hasFlag(TypeFlags::pointer)) {
        const std::uint64_t held = heldBytes(*this);
        // At most the bytes the node holds are passed, so a value loaded only in part is not read
        // beyond them.
        const unsigned length = static_cast<unsigned>(std::min<std::uint64_t>(held, valueSize(*this)));
        return FormatPrimitive::format(rep, index, evaluationBuffer(), length);
    }
    // Clearing the pointer bit from the code gives the type pointed to.
    const TypeItem pointee(index & ~static_cast<unsigned>(PrimitiveType::pointerBit));
    DebuggeeLocation location;
    if (formatType_.hasFlag(TypeFlags::pointerToShared)) {
        const unsigned char* bytes = valueBytes(*this, 16, __PRETTY_FUNCTION__, __LINE__);
        std::vector<char> image(bytes, bytes + 16);
        location = FatPtr(image.data(), pointee);
    } else if ((flags() & flagMayNotLoad) != 0) {
        unsigned char* buffer = evaluationBuffer();
        if (buffer == nullptr)
            throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
        location = static_cast<void*>(buffer);
    } else {
        // A plain pointer primitive is read at the environment's address size, not at a size taken
        // from its type.
        const unsigned width = environmentAddressSize();
        const unsigned char* bytes = valueBytes(*this, width, __PRETTY_FUNCTION__, __LINE__);
        location = DebuggeeAddress(byteorder::fromBigEndian(bytes, width), static_cast<int>(width));
    }
    return languageAddress(formatAddress(location, rep, pointee, maxLength));
}

ByteString FormatTreeNode::languageAddress(const ByteString& address) const
{
    // COBOL shows an address as H'...', language 7 as X'...'; only
    // hexadecimal digits are rewrapped, any other text stays as it is.
    const int language = environmentLanguage();
    // Only text longer than 0x alone is rewrapped: 0x1A2B becomes H'1A2B' for COBOL and X'1A2B'
    // for language 7.
    if ((language == EvaluationEnvironment::languageCOBOL || language == 7) && address.length() > 2 &&
        address[0] == '0' && address[1] == 'x')
        return text(language == 7 ? "X'" : "H'") + ByteString(address, 2) + text("'");
    return address;
}

ByteString FormatTreeNode::formatEnum(DBG_REPS rep, unsigned int maxLength) const
{
    ByteString kept;
    const _TYPE_ENTRY* entry =
        formatEntry(*this, formatType_, {TE_ENUM, TE_ENUM2}, kept, __PRETTY_FUNCTION__, __LINE__);
    if (entry == nullptr)
        return kept;
    const _TYPE_ENTRY& e = *entry;
    const TYPE_INDEX underlying = e.enumeration.underlyingType;
    // The underlying type must be a known primitive that is not a pointer form.
    if (underlying.module != 0 || PrimitiveType::find(underlying.index) == nullptr ||
        PrimitiveType::isPointerForm(underlying.index))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The number is always formatted first; an enumerator's name can only be added to it.
    ByteString value = formatPrimitive(rep, underlying.index, maxLength);
    const unsigned width = PrimitiveType::integerBytes(underlying.index);
    const unsigned code = PrimitiveType::spelled(underlying.index);
    const bool isSigned = code == PrimitiveType::signedChar || code == PrimitiveType::shortInt ||
                          code == PrimitiveType::int4 || code == PrimitiveType::longLong;
    // An underlying type with no integer width gets no name.
    if (width == 0)
        return value;
    const unsigned char* data = valueBytes(*this, width, __PRETTY_FUNCTION__, __LINE__);
    std::uint64_t number = byteorder::fromBigEndian(data, width);
    // Signed values are widened before the comparison, so a 1-byte 0xFF becomes the 64-bit pattern
    // of -1.
    if (isSigned)
        number = signExtend(number, 8 * width);
    TypeItem listType(TYPE_INDEX(e.enumeration.enumeratorList));
    // An enumerator list index in module 0 is not looked up, and the value is then shown without a
    // name.
    const _TYPE_ENTRY* list = listType.typeIndex().module() == 0 ? nullptr : listType.typeEntry();
    if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_ENUMERATORS)
        return value;
    unsigned steps = 0;
    for (const TNenumeratorNode* n = list->list.first.enumerators; n != nullptr; n = n->next) {
        // The depth guard is given the step count each time round, which bounds the walk over the
        // list.
        TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
        if (n->name == nullptr || enumeratorValue(*n) != number)
            continue;
        ByteString commented = value + text(std::string(" /* ") + n->name + " */");
        // The first enumerator whose value matches names the number, and its name is added only
        // when the result stays shorter than maxLength.
        return commented.length() < maxLength ? commented : value;
    }
    return value;
}

ByteString FormatTreeNode::formatBitstring(DBG_REPS rep) const
{
    ByteString kept;
    const _TYPE_ENTRY* entry = formatEntry(*this, formatType_, {TE_INTEGER}, kept, __PRETTY_FUNCTION__, __LINE__);
    if (entry == nullptr)
        return kept;
    const _TYPE_ENTRY& e = *entry;
    const unsigned width = e.integer.bitLength;
    const unsigned offset = e.integer.bitOffset;
    // The field lies in one big-endian unit of 4 bytes, or of 8 when its
    // bits reach past the fourth byte.
    if (width < 1 || offset + width > 64)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    // A field loaded by itself holds only the bytes its bits reach; the rest
    // of the unit is zero.
    const unsigned unitBytes = TypeItem::bitFieldUnit(offset, width);
    // Only the bytes the bits reach are copied, into a zeroed 8-byte buffer.
    const unsigned count = (offset + width + 7) / 8;
    unsigned char data[8] = {};
    std::memcpy(data, valueBytes(*this, count, __PRETTY_FUNCTION__, __LINE__), count);
    const std::uint64_t unit = byteorder::fromBigEndian(data, unitBytes);
    // For offset 3 and width 5 in a 4-byte unit whose first byte is 0xB4, the shift is 32-3-5=24
    // and the mask is 0x1F. That gives 0x14, which is 20 unsigned and -12 once sign-extended.
    const std::uint64_t field = (unit >> (8 * unitBytes - offset - width)) & (~std::uint64_t{0} >> (64 - width));
    // A signed field of one bit holds 0 and -1; a bool field 0 and 1.
    const bool isSigned = integerRecordIsSigned(e.integer);
    const std::int64_t value = static_cast<std::int64_t>(isSigned ? signExtend(field, width) : field);
    switch (rep) {
    // Hexadecimal shows one digit per four bits, rounded up, so width 5 gives 2 digits.
    case 1: return formatHexadecimal(field, (width + 3) / 4);
    case 2:
        return isSigned ? formatDecimal(static_cast<long long>(value))
                        : formatDecimal(static_cast<unsigned long long>(field));
    case 3: return formatOctal(field);
    case 4: return formatBinary(field, width);
    case 5:
    case 22:
        // Representations 5 and 22 use the narrowest of 1, 4 or 8 bytes that holds the width.
        if (width <= 8)
            return isSigned ? formatS1(static_cast<std::int8_t>(value), rep)
                            : formatU1(static_cast<std::uint8_t>(field), rep);
        if (width <= 32)
            return isSigned ? formatS4(static_cast<std::int32_t>(value), rep)
                            : formatU4(static_cast<std::uint32_t>(field), rep);
        return isSigned ? formatS8(value, rep) : formatU8(field, rep);
    case 17: return formatBoolean(static_cast<int>(value));
    default: throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
    }
}
