/*
 * Implements the address stack item, whose target location carries the address itself; each
 * constructor marks the item as holding an address with a value. load sets the target from where
 * the pointer lives and dereferences it by the item's type. Arithmetic validates the target, moves
 * it by a byte count through advance, and drops the item's own location. Comparisons check types
 * and then subtract target locations, and every numeric read goes through asNumber, which
 * validates the target and turns its location kind into a number.
 */
#include "machine/StackItemAddress.h"

#include <cstring>
#include <memory>
#include <vector>

#include "HostRecordAccess.h"
#include "datatypes/FloatNumber.h"
#include "machine/StackItemS.h"
#include "services/DebuggeeAddress.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/CreatedTypeItem.h"

namespace {

// The type an operand has where it meets a pointer: an array stands for a
// pointer to its element, as it does once arithmetic is done on it.
TypeItem asPointerType(const TypeItem& type)
{
    // Pointers and non-arrays come back unchanged. An array becomes the created pointer to its
    // element, or stays as it is when no such pointer type has been created.
    if (type.hasFlag(TypeFlags::pointer) || !type.hasFlag(TypeFlags::array))
        return type;
    const TypeItem* pointer = CreatedTypeItem::findPointerType(type.dereference());
    return pointer != nullptr ? *pointer : type;
}

} // namespace

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, const DebuggeeLocation& target,
                                   const TypeItem& type)
    : StackItem(environment, type), target_(target)
{
    setHoldsAddress(true);
    setHasValue(true);
}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, const TypeItem& type)
    : StackItem(environment, type)
{
    setHoldsAddress(true);
    setHasValue(true);
}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, const TYPE_INDEX& type)
    : StackItemAddress(environment, TypeItem(type))
{}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, unsigned int builtinIndex)
    : StackItem(environment, builtinIndex)
{
    setHoldsAddress(true);
    setHasValue(true);
}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, unsigned long long value, const TypeItem& type)
    : StackItemAddress(environment, type)
{
    set(value);
}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, const DebuggeeAddress& address,
                                   const TypeItem& type)
    : StackItemAddress(environment, DebuggeeLocation(address), type)
{}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, const DebuggeeAddress& address,
                                   const TYPE_INDEX& type)
    : StackItemAddress(environment, DebuggeeLocation(address), TypeItem(type))
{}

StackItemAddress::StackItemAddress(EvaluationEnvironment& environment, const DebuggeeAddress& address,
                                   unsigned int builtinIndex)
    : StackItemAddress(environment, DebuggeeLocation(address), TypeItem(builtinIndex))
{}

StackItemAddress::StackItemAddress(const StackItemAddress& other) : StackItem(other), target_(other.target_) {}

StackItemAddress::~StackItemAddress()
{
    target_.clear();
}

StackItem* StackItemAddress::clone() const
{
    return new StackItemAddress(*this);
}

unsigned StackItemAddress::addressBytes() const
{
    // Any address size other than 8 counts as 4, so the width is only ever 4 or 8.
    return environment_.addressSize() == 8 ? 8 : 4;
}

std::uint64_t StackItemAddress::size() const
{
    // An item with no target falls back to the program's address width; otherwise the target
    // reports its own size.
    if (target_.kind() == DebuggeeLocation::none)
        return addressBytes();
    return target_.size();
}

void* StackItemAddress::resultBuffer() const
{
    // The target's raw bytes serve as the result buffer; the cast only drops const.
    return const_cast<unsigned char*>(target_.rawData());
}

void StackItemAddress::load(const DebuggeeLocation& where)
{
    // hasValue follows whether where names any location at all; the failure paths below clear it
    // again.
    setHasValue(where.kind() != DebuggeeLocation::none);
    if (type_.hasFlag(TypeFlags::function)) {
        // The address of a function is its value: it is stored nowhere.
        if (!where.isValid() || where.kind() != DebuggeeLocation::debuggeeMemory) {
            setHasValue(false);
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        }
        // A function item lives nowhere, and its target keeps only the address of where, not
        // anything read from it.
        location_ = static_cast<void*>(nullptr);
        target_ = where.address();
        return;
    }
    if (where.kind() == DebuggeeLocation::none)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The target starts as the pointer's own location and is dereferenced through type_, becoming
    // what the pointer holds, while location_ keeps where the pointer itself lives.
    target_ = where;
    location_ = where;
    try {
        target_.dereference(&type_);
    } catch (...) {
        // hasValue is cleared before rethrowing, so a failed load never leaves an item that claims
        // a value.
        setHasValue(false);
        throw;
    }
}

void StackItemAddress::validateAddress() const
{
    // A pointer to shared data whose thread or phase the program cannot
    // have says so, as loading through it does.
    if (!target_.isValid())
        throw InvalidOp(target_.kind() == DebuggeeLocation::fatPointer ? InvalidOp::RTRC_BadUPCPointer
                                                                       : InvalidOp::RTRC_Other,
                        __PRETTY_FUNCTION__, __LINE__);
}

std::uint64_t StackItemAddress::asNumber() const
{
    validateAddress();
    switch (target_.kind()) {
    case DebuggeeLocation::debuggerBuffer:
        // The evaluator's own pointer is no debuggee address.
        return 0;
    case DebuggeeLocation::fatPointer: {
        // The null pointer to shared data is the number 0.
        if (target_.isNull())
            return 0;
        // Conversion works on a copy, so the target itself stays a pointer to shared data.
        DebuggeeLocation local(target_);
        local.convertToLocal();
        return local.address().addr();
    }
    case DebuggeeLocation::debuggeeMemory: return target_.address().addr();
    // A target that names no location has no number.
    default: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
}

void StackItemAddress::advance(std::int64_t bytes)
{
    target_.increment(bytes);
    // Once the target has moved, the item's old location no longer holds this address.
    clearLocation();
}

void StackItemAddress::set(unsigned long long value)
{
    // The value is taken at the program's address width, as given by addressBytes.
    target_ = DebuggeeAddress(static_cast<std::uint64_t>(value), static_cast<int>(addressBytes()));
    setHoldsAddress(true);
    clearLocation();
}

void StackItemAddress::checkSameType(const StackItem& right) const
{
    // COBOL items skip the type check entirely.
    if (isCobolLanguage())
        return;
    if (type_.isSameType(right.type()))
        return;
    // For example, int[4] against int* compares as int* against int*, provided a pointer to int
    // has been created.
    if (!asPointerType(type_).isSameType(asPointerType(right.type())))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
}

void StackItemAddress::genPointerAdd(const StackItem& right)
{
    validateAddress();
    // Adding two addresses is refused; an address plus a number moves the target by that number of
    // bytes.
    if (holdsAddress() && right.holdsAddress())
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    advance(static_cast<std::int64_t>(right.asUnsigned()));
}

StackItem* StackItemAddress::genPointerSubtract(const StackItem& right)
{
    validateAddress();
    // A pointer or array on the right makes this a difference of two addresses rather than a move.
    if (right.type().hasFlag(TypeFlags::pointer) || right.type().hasFlag(TypeFlags::array)) {
        checkSameType(right);
        const DebuggeeLocation other = right.asLocation();
        // The distance is the program's ptrdiff_t: as wide as an address.
        const std::int64_t distance = target_ - other;
        if (addressBytes() == 8)
            return new StackItemS8(environment_, distance);
        // In a 4-byte program the distance is narrowed to int.
        return new StackItemS4(environment_, static_cast<int>(distance));
    }
    // The subtraction of a number moves a clone and leaves this item unchanged; unique_ptr frees
    // the clone if advance throws.
    std::unique_ptr<StackItemAddress> moved(static_cast<StackItemAddress*>(clone()));
    moved->advance(-static_cast<std::int64_t>(right.asUnsigned()));
    return moved.release();
}

void StackItemAddress::genIndex(const StackItem& subscript, std::int64_t elementSize)
{
    validateAddress();
    const std::uint64_t n = subscript.asUnsigned();
    const std::uint64_t size = static_cast<std::uint64_t>(elementSize);
    std::uint64_t offset;
    if (!isCobolLanguage()) {
        // For example, subscript 3 with element size 4 moves 12 bytes.
        offset = n * size;
    } else {
        // COBOL subscripts count from 1. The subscripts are recorded while
        // the expression expects more of them.
        ExpressionRepresentation* rep = environment_.asExprRepresentation();
        // Values are recorded only while fewer have been recorded than the expression expects;
        // without a representation nothing is recorded.
        const bool recording = rep != nullptr && rep->evaluationValues().count() < rep->expectedSubscriptCount();
        if (subscript.type().hasFlag(TypeFlags::indexName)) {
            // An index name already holds a byte offset; without an element
            // size it holds the occurrence number itself.
            offset = n;
            // For example, an index name holding offset 8 with element size 4 records occurrence 8
            // / 4 + 1 = 3.
            if (recording)
                rep->evaluationValues().append(size != 0 ? n / size + 1 : n);
        } else {
            if (recording)
                rep->evaluationValues().append(n);
            // For example, subscript 3 with element size 4 moves (3 - 1) * 4 = 8 bytes.
            offset = (n - 1) * size;
        }
    }
    advance(static_cast<std::int64_t>(offset));
}

void StackItemAddress::genRankIndex(const StackItem& subscript, std::int64_t lowerBound, std::int64_t stride, bool)
{
    validateAddress();
    // For example, subscript 5 with lower bound 1 and stride 8 moves (5 - 1) * 8 = 32 bytes.
    const std::uint64_t offset =
        (subscript.asUnsigned() - static_cast<std::uint64_t>(lowerBound)) * static_cast<std::uint64_t>(stride);
    advance(static_cast<std::int64_t>(offset));
}

int StackItemAddress::genEQ(const StackItem& right)
{
    const DebuggeeLocation other = right.asLocation();
    // A null on either side decides the result before any type check, so a null pointer compares
    // equal to a null of any type.
    if (target_.isNull())
        return other.isNull() ? 1 : 0;
    if (other.isNull())
        return 0;
    checkSameType(right);
    return (target_ - other) == 0 ? 1 : 0;
}

int StackItemAddress::genNE(const StackItem& right)
{
    // Inequality is the negation of equality, null handling included.
    return genEQ(right) ? 0 : 1;
}

int StackItemAddress::genLT(const StackItem& right)
{
    // The ordering comes from the sign of the location difference; unlike equality, there is no
    // null shortcut, so the types are always checked.
    checkSameType(right);
    return (target_ - right.asLocation()) < 0 ? 1 : 0;
}

int StackItemAddress::genLE(const StackItem& right)
{
    checkSameType(right);
    return (target_ - right.asLocation()) <= 0 ? 1 : 0;
}

int StackItemAddress::genGT(const StackItem& right)
{
    checkSameType(right);
    return (target_ - right.asLocation()) > 0 ? 1 : 0;
}

int StackItemAddress::genGE(const StackItem& right)
{
    checkSameType(right);
    return (target_ - right.asLocation()) >= 0 ? 1 : 0;
}

int StackItemAddress::isZero() const
{
    // An address is zero only when its target is the null location.
    return target_.isNull() ? 1 : 0;
}

std::uint64_t StackItemAddress::asUnsigned() const
{
    return asNumber();
}

std::int64_t StackItemAddress::asSigned() const
{
    // The 64-bit number is reinterpreted as signed, not range-checked.
    return static_cast<std::int64_t>(asNumber());
}

FloatNumber StackItemAddress::asLongDouble() const
{
    return FloatNumber(static_cast<long long>(asNumber()));
}

FloatNumber StackItemAddress::realPart() const
{
    return asLongDouble();
}

FloatNumber StackItemAddress::imaginaryPart() const
{
    // An address has no imaginary part.
    return FloatNumber(0.0);
}

DebuggeeLocation StackItemAddress::asLocation() const
{
    return target_;
}

ByteString StackItemAddress::asCharstring(const TNcharstring&) const
{
    // Only a Fortran array passed without a descriptor qualifies.
    if (!isFortranLanguage() || !type_.hasFlag(TypeFlags::array) || type_.hasFlag(TypeFlags::fortranDescriptor))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    const TypeItem& element = type_.dereference();
    const std::uint64_t n = type_.typeSize();
    // The element must be a 1-byte character, and the length must lie between 1 and 0x7FFFFFFF so
    // the unsigned casts below stay exact.
    if (!element.hasFlag(TypeFlags::character) || element.typeSize() != 1 || n == 0 || n > 0x7FFFFFFF)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    if (target_.kind() != DebuggeeLocation::debuggeeMemory)
        throw InvalidOp(InvalidOp::RTRC_InvalidReference, __PRETTY_FUNCTION__, __LINE__);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n), 0);
    // A short read throws rather than returning a partial string.
    if (target_.read(bytes.data(), static_cast<unsigned>(n)) < n)
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    return ByteString(bytes.data(), static_cast<unsigned>(n));
}

bool StackItemAddress::mayBeAddress() const
{
    // An address item can always stand for an address.
    return true;
}
