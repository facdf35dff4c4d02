/*
 * Represents a whole array on the evaluation stack as an address item whose value is where the
 * array's data lies. load takes that place from debuggee memory or a fat pointer. When a
 * Fortran-descriptor array is loaded from its own symbol's location, load uses the data address
 * the descriptor gives instead. Each arithmetic and indexing step first retypes the item as a
 * pointer to its element type, through convertToPointer, pointTo and takePointerType, and then
 * hands the work to StackItemAddress. genRankIndex waits until the last rank before it retypes the
 * item.
 */
#include "machine/StackItemArray.h"

#include "services/DebuggeeAddress.h"
#include "services/InvalidOp.h"
#include "types/CreatedTypeItem.h"

StackItemArray::StackItemArray(EvaluationEnvironment& environment, const TypeItem& type)
    : StackItemAddress(environment, type)
{}

StackItemArray::StackItemArray(EvaluationEnvironment& environment, const TYPE_INDEX& type)
    : StackItemAddress(environment, type)
{}

StackItemArray::StackItemArray(const StackItemArray& other) : StackItemAddress(other) {}

StackItemArray::~StackItemArray() = default;

StackItem* StackItemArray::clone() const
{
    return new StackItemArray(*this);
}

void StackItemArray::load(const DebuggeeLocation& where)
{
    // Any other location kind clears the value flag before RTRC_Other is raised, so a failed load
    // never leaves the item marked as holding a value.
    if (where.kind() != DebuggeeLocation::debuggeeMemory && where.kind() != DebuggeeLocation::fatPointer) {
        setHasValue(false);
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    setHasValue(true);
    // Only a debuggee-memory location equal to the symbol's recorded location is treated as the
    // descriptor itself; any other address is taken as the data already.
    if (type_.hasFlag(TypeFlags::array) && type_.hasFlag(TypeFlags::fortranDescriptor) &&
        where.kind() == DebuggeeLocation::debuggeeMemory && !(where != type_.getSymbolLocation())) {
        // The symbol's descriptor: the array's value is the data it describes.
        const DebuggeeLocation data(type_.getDataAddress(where));
        target_ = data;
        location_ = data;
        return;
    }
    target_ = where;
    location_ = where;
}

void StackItemArray::convertToPointer()
{
    // Once the type is a pointer, later arithmetic steps find it so and change nothing.
    if (type_.hasFlag(TypeFlags::pointer))
        return;
    if (!type_.hasFlag(TypeFlags::array))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    pointTo(type_.dereference());
}

void StackItemArray::pointTo(const TypeItem& element)
{
    const TypeItem* pointer = CreatedTypeItem::findPointerType(element);
    if (pointer == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    takePointerType(*pointer);
}

void StackItemArray::takePointerType(const TypeItem& pointer)
{
    // The symbol location is saved before the assignment, because replacing type_ would otherwise
    // lose it.
    const DebuggeeLocation symbolLocation = type_.getSymbolLocation();
    type_ = pointer;
    type_.setSymbolLocation(symbolLocation);
}

void StackItemArray::genPointerAdd(const StackItem& right)
{
    convertToPointer();
    StackItemAddress::genPointerAdd(right);
}

StackItem* StackItemArray::genPointerSubtract(const StackItem& right)
{
    convertToPointer();
    return StackItemAddress::genPointerSubtract(right);
}

void StackItemArray::genIndex(const StackItem& subscript, std::int64_t elementSize)
{
    convertToPointer();
    StackItemAddress::genIndex(subscript, elementSize);
}

void StackItemArray::genRankIndex(const StackItem& subscript, std::int64_t lowerBound, std::int64_t stride,
                                  bool lastRank)
{
    if (!type_.hasFlag(TypeFlags::pointer)) {
        if (!type_.hasFlag(TypeFlags::array))
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        // While ranks remain the item stays the array, whose next rank the
        // next subscript indexes; the last rank leaves the element's address.
        if (lastRank) {
            const _TYPE_ENTRY* e = type_.typeEntry();
            // A Fortran-descriptor array takes its element type from rankType(1); other arrays
            // take theirs from dereference().
            pointTo(e != nullptr && e->leaf == TE_F90_DESC_ARRAY ? type_.rankType(1) : type_.dereference());
        }
    }
    StackItemAddress::genRankIndex(subscript, lowerBound, stride, lastRank);
}
