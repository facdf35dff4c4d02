/*
 * Builds compound items, reads their bytes from a debuggee location and answers the numeric
 * questions for bit fields and enumerations. A COBOL item is flagged compound when it is made. An
 * enumeration with a named underlying type gets an inner item made by RuntimeStack, and from then
 * on loading, the result buffer and the numeric answers go to that inner item. Other items keep
 * their bytes in a buffer made on first use and filled by load. A bit field decodes its bits from
 * that buffer, so it must be loaded before it is asked for a value; other kinds fall back to
 * StackItem.
 */
#include "machine/StackItemCompound.h"

#include <algorithm>
#include <cstring>

#include "datatypes/FloatNumber.h"
#include "machine/RuntimeStack.h"
#include "services/ByteOrder.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/ComputedSize.h"
#include "types/TypeItem.h"
#include "types/IntegerRecordSign.h"

// Construction, loading, the bytes, bit fields and the numeric questions.
// The group text conversions and compares are in StackItemCompoundText.cpp.

StackItemCompound::StackItemCompound(EvaluationEnvironment& environment, const TypeItem& type)
    : StackItem(environment, type)
{
    if (environment.language() == EvaluationEnvironment::languageCOBOL)
        setIsCompound(true);
    // With no type entry the item is left with no value and no inner item.
    const _TYPE_ENTRY* entry = type_.typeEntry();
    if (entry == nullptr)
        return;
    const TYPE_INDEX underlying = entry->enumeration.underlyingType;
    // An enumeration record that names no underlying type gets no inner item.
    const bool named = underlying.module != 0 || underlying.index != 0;
    if ((entry->leaf == TE_ENUM || entry->leaf == TE_ENUM2) && named)
        inner_.reset(RuntimeStack::makeStackItem(TypeItem(underlying), environment.context()));
    setHasValue(true);
}

StackItemCompound::StackItemCompound(const StackItemCompound& other)
    : StackItem(other), inner_(other.inner_ != nullptr ? other.inner_->clone() : nullptr), atMaximum_(other.atMaximum_)
{
    // The buffer is copied only if the source made one; resizing to this item's size keeps the
    // at-least-one-byte rule of buffer().
    if (other.hasBuffer_) {
        buffer_ = other.buffer_;
        buffer_.resize(std::max<std::uint64_t>(size(), 1), 0);
        hasBuffer_ = true;
    }
}

StackItemCompound::~StackItemCompound() = default;

StackItem* StackItemCompound::clone() const
{
    return new StackItemCompound(*this);
}

unsigned StackItemCompound::leaf() const
{
    const _TYPE_ENTRY* entry = type_.typeEntry();
    return entry != nullptr ? entry->leaf : 0;
}

std::uint64_t StackItemCompound::size() const
{
    // A common block has no size of its own, so load copies no bytes for it.
    if (type_.isCommonBlock())
        return 0;
    // Once a move has widened the group, its size stays the largest length rather than following
    // the current DEPENDING ON count.
    if (atMaximum_)
        return computedsize::maximumSize(type_);
    return static_cast<std::uint32_t>(type_.typeSize());
}

unsigned char* StackItemCompound::buffer() const
{
    if (!hasBuffer_) {
        // One byte at least, so that an empty value still has an address.
        buffer_.assign(std::max<std::uint64_t>(size(), 1), 0);
        hasBuffer_ = true;
    }
    return buffer_.data();
}

void StackItemCompound::load(const DebuggeeLocation& where)
{
    setHasValue(where.kind() != DebuggeeLocation::none);
    // An enumeration's bytes are read by its inner item; this item's own buffer is never made by
    // load.
    if (inner_ != nullptr) {
        clearLocation();
        clearInDebuggerAddressSpace();
        inner_->load(where);
    } else if (size() != 0) {
        loadBuffer(where, buffer());
    }
    location_ = where;
}

void* StackItemCompound::resultBuffer() const
{
    if (inner_ != nullptr)
        return inner_->resultBuffer();
    return buffer();
}

std::uint64_t StackItemCompound::bitstringValue(int isSigned) const
{
    const _TYPE_ENTRY* entry = type_.typeEntry();
    if (entry == nullptr || entry->leaf != TE_INTEGER)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    const unsigned width = entry->integer.bitLength;
    const unsigned offset = entry->integer.bitOffset;
    if (width < 1 || offset + width > 64)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    // The buffer exists only after load or buffer() has run, so a field that was never loaded is
    // refused.
    if (!hasBuffer_)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    // The unit is read big-endian from the bytes there are; bytes the value
    // does not have are zero.
    const unsigned unit = TypeItem::bitFieldUnit(offset, width);
    unsigned char bytes[8] = {};
    std::memcpy(bytes, buffer_.data(), std::min<std::uint64_t>(size(), unit));
    const std::uint64_t word = byteorder::fromBigEndian(bytes, unit);
    // Example: offset 3 and width 5 in a 4-byte unit shift right by 32 - 3 - 5 = 24 and mask with
    // 0x1F, keeping bits 3 to 7 counted from the top.
    const std::uint64_t raw = (word >> (8 * unit - offset - width)) & (~std::uint64_t{0} >> (64 - width));
    const bool fieldUnsigned = !integerRecordIsSigned(entry->integer);
    // Sign extension sets every bit above the field: a signed 5-bit field holding 0x1F comes back
    // with all 64 bits set, which is -1 as a signed value.
    if (isSigned != 0 && !fieldUnsigned && width < 64 && ((raw >> (width - 1)) & 1) != 0)
        return raw | (~std::uint64_t{0} << width);
    return raw;
}

int StackItemCompound::isZero() const
{
    if (isBitField())
        return bitstringValue(0) == 0 ? 1 : 0;
    if (isEnumeration())
        return inner_->isZero();
    return StackItem::isZero();
}

std::uint64_t StackItemCompound::asUnsigned() const
{
    if (isBitField())
        return bitstringValue(0);
    if (isEnumeration())
        return inner_->asUnsigned();
    return StackItem::asUnsigned();
}

std::int64_t StackItemCompound::asSigned() const
{
    if (isBitField())
        return static_cast<std::int64_t>(bitstringValue(1));
    if (isEnumeration())
        return inner_->asSigned();
    return StackItem::asSigned();
}

FloatNumber StackItemCompound::asLongDouble() const
{
    // Asked for signed, so a negative signed field converts to a negative float.
    if (isBitField())
        return FloatNumber(static_cast<long long>(bitstringValue(1)));
    if (isEnumeration())
        return inner_->asLongDouble();
    return StackItem::asLongDouble();
}

FloatNumber StackItemCompound::realPart() const
{
    return asLongDouble();
}

FloatNumber StackItemCompound::imaginaryPart() const
{
    // An enumeration leaf answers zero even when it has no inner item, a case the numeric
    // questions above pass to StackItem.
    if (isBitField() || isEnumerationLeaf())
        return FloatNumber::zero();
    return StackItem::imaginaryPart();
}
