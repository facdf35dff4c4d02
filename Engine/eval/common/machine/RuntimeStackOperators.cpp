#include "machine/RuntimeStack.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <typeinfo>

#include "machine/FortranPointerTarget.h"
#include "machine/StackItem.h"
#include "machine/StackItemArray.h"
#include "machine/StackItemFloat.h"
#include "machine/StackItemU.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ComputedSize.h"
#include "types/CreatedTypeItem.h"
#include "types/TypeFlags.h"
#include "types/TypeItem.h"

// The frames of the operators: which operands are popped, which item does
// the work, what becomes of the register marks, and who frees what.

template <class Operation>
void RuntimeStack::binary(bool check, Operation operation)
{
    if (!isRunning())
        return;
    bitFieldToInteger();
    std::unique_ptr<StackItem> right(pop());
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    bitFieldToInteger();
    StackItem& left = *top_;
    requireFortranValue(*right);
    requireFortranValue(left);
    if (check) {
        right->checkValue();
        left.checkValue();
    }
    operation(left, *right);
    left.takeRegisterMarks(*right);
    // The operator's result is a value computed here, no variable's image.
    left.setLoadedFromVariable(false);
}

template <class Comparison>
void RuntimeStack::compare(Comparison comparison)
{
    if (!isRunning())
        return;
    bitFieldToInteger();
    std::unique_ptr<StackItem> right(pop());
    bitFieldToInteger();
    std::unique_ptr<StackItem> left(pop());
    requireFortranValue(*right);
    requireFortranValue(*left);
    right->checkValue();
    left->checkValue();
    const int holds = comparison(*left, *right);
    auto result =
        std::make_unique<StackItemB1>(*EvaluationEnvironment::currentRep(), static_cast<unsigned char>(holds));
    result->takeRegisterMarks(*left);
    result->takeRegisterMarks(*right);
    push(result.get());
    result.release();
}

void RuntimeStack::genAdd()
{
    binary(true, [](StackItem& l, const StackItem& r) { l.genAdd(r); });
}

void RuntimeStack::genSubtract()
{
    binary(true, [](StackItem& l, const StackItem& r) { l.genSubtract(r); });
}

void RuntimeStack::genMult()
{
    binary(true, [](StackItem& l, const StackItem& r) { l.genMult(r); });
}

void RuntimeStack::genDivide()
{
    binary(true, [](StackItem& l, const StackItem& r) { l.genDivide(r); });
}

void RuntimeStack::genModulus()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genModulus(r); });
}

void RuntimeStack::genPow(unsigned int n)
{
    binary(true, [n](StackItem& l, const StackItem& r) { l.genPow(r, n); });
}

void RuntimeStack::genPowOfDecimals()
{
    if (!isRunning())
        return;
    std::unique_ptr<StackItem> right(pop());
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    std::unique_ptr<StackItem> left(pop());
    right->checkValue();
    left->checkValue();
    auto result = std::make_unique<StackItemLD>(*EvaluationEnvironment::currentRep(), left->asLongDouble());
    result->genPowOfDecimals(*left, *right);
    result->takeRegisterMarks(*left);
    result->takeRegisterMarks(*right);
    push(result.get());
    result.release();
}

void RuntimeStack::genBitAnd()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genBitAnd(r); });
}

void RuntimeStack::genBitOr()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genBitOr(r); });
}

void RuntimeStack::genBitXor()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genBitXor(r); });
}

void RuntimeStack::genLogicalShiftLeft()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genLogicalShiftLeft(r); });
}

void RuntimeStack::genLogicalShiftRight()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genLogicalShiftRight(r); });
}

void RuntimeStack::genArithmeticShiftRight()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genArithmeticShiftRight(r); });
}

void RuntimeStack::genPointerAdd()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genPointerAdd(r); });
}

void RuntimeStack::genConcatenate()
{
    binary(false, [](StackItem& l, const StackItem& r) { l.genConcatenate(r); });
}

void RuntimeStack::genEQ()
{
    compare([](StackItem& l, const StackItem& r) { return l.genEQ(r); });
}

void RuntimeStack::genNE()
{
    compare([](StackItem& l, const StackItem& r) { return l.genNE(r); });
}

void RuntimeStack::genLT()
{
    compare([](StackItem& l, const StackItem& r) { return l.genLT(r); });
}

void RuntimeStack::genLE()
{
    compare([](StackItem& l, const StackItem& r) { return l.genLE(r); });
}

void RuntimeStack::genGT()
{
    compare([](StackItem& l, const StackItem& r) { return l.genGT(r); });
}

void RuntimeStack::genGE()
{
    compare([](StackItem& l, const StackItem& r) { return l.genGE(r); });
}

void RuntimeStack::genNegate()
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    bitFieldToInteger();
    requireFortranValue(*top_);
    top_->checkValue();
    top_->genNegate();
    top_->setLoadedFromVariable(false);
}

void RuntimeStack::genComplement()
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    bitFieldToInteger();
    top_->genComplement();
    top_->setLoadedFromVariable(false);
}

void RuntimeStack::genNot()
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    const bool fromRegisterVariable = top_->fromRegisterVariable();
    const bool fromRegister = top_->fromRegister();
    const bool zero = ValueOnStackIsZero();
    auto result =
        std::make_unique<StackItemB1>(*EvaluationEnvironment::currentRep(), static_cast<unsigned char>(zero ? 1 : 0));
    result->setFromRegisterVariable(fromRegisterVariable);
    result->setFromRegister(fromRegister);
    push(result.get());
    result.release();
}

void RuntimeStack::genDupValue()
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    std::unique_ptr<StackItem> copy(top_->clone());
    if (top_->inDebuggerAddressSpace())
        copy->setInDebuggerAddressSpace();
    copy->takeRegisterMarks(*top_);
    push(copy.get());
    copy.release();
}

namespace {

// 1 when a number lies above the signed 64-bit range, -1 below it, else 0
// (and for an item that is no number: its signed value stands as it is).
int beyond64Bits(const StackItem& number)
{
    long double value = 0;
    try {
        value = static_cast<long double>(number.asLongDouble());
    } catch (const InvalidOp&) {
        return 0;
    }
    constexpr long double limit = 9223372036854775808.0L; // 2**63
    if (value >= limit)
        return 1;
    if (value < -limit)
        return -1;
    return 0;
}

// Refuses a subscript out of the table's occurrences, naming the table, the
// subscript and the occurrences.
[[noreturn]] void refuseSubscript(const char* tableName, const char* subscript, const TypeItem::Dimension& dimension,
                                  const char* function, unsigned line)
{
    char text[256];
    std::snprintf(text, sizeof text, "%.100s (subscript %s; occurrences %lld to %lld)", tableName, subscript,
                  static_cast<long long>(dimension.lower),
                  static_cast<long long>(dimension.lower + dimension.count - 1));
    throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, function, line, text);
}

} // namespace

// A COBOL subscript names an occurrence of the table from 1 to its count
// (the count read from memory for OCCURS DEPENDING ON); an index name holds
// the occurrence's byte offset. One out of range would read or write the
// items after or before the table: it is refused before the element's
// address is made. C and the other languages index past a declared bound as
// their programs may, and get no such check.
void RuntimeStack::genCheckSubscript(const char* tableName, const TypeItem& table)
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    if (!table.hasFlag(TypeFlags::array))
        return;
    // A table whose OCCURS DEPENDING ON count lies outside its bounds is
    // refused naming the count, not as a subscript out of a range of none.
    if (computedsize::isUnknown(table))
        computedsize::refuseUnknown(table, tableName, __PRETTY_FUNCTION__, __LINE__);
    TypeItem::Dimension dimension;
    table.getDimension(dimension);
    const StackItem& subscript = *top_;
    subscript.checkValue();
    if (dimension.countUnknown) {
        // A table without a count of its own is not checked. One whose
        // OCCURS DEPENDING ON count could not be read from memory has no
        // bound to check against: no element of it is read or written.
        if (dimension.allocated)
            return;
        char text[256];
        std::snprintf(text, sizeof text, "%.100s (the count of its OCCURS DEPENDING ON could not be read)", tableName);
        throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, __PRETTY_FUNCTION__, __LINE__, text);
    }
    // An index name answers its byte offset, signed at its width.
    const bool indexName = subscript.type().hasFlag(TypeFlags::indexName);
    if (!indexName) {
        // A subscript beyond 64 bits would be taken modulo 2**64 (a huge one
        // could land inside the table): it is refused as too large.
        const int beyond = beyond64Bits(subscript);
        if (beyond != 0)
            refuseSubscript(tableName, beyond > 0 ? "too large" : "too small", dimension, __PRETTY_FUNCTION__,
                            __LINE__);
    }
    std::int64_t occurrence = indexName ? static_cast<std::int64_t>(subscript.asUnsigned()) : subscript.asSigned();
    const auto elementSize = static_cast<std::int64_t>(dimension.length);
    bool inRange = true;
    if (indexName && elementSize > 0) {
        // An index set for a table of other elements holds an offset that
        // names no element of this one: said so, not as an occurrence
        // number that may lie within the range.
        if (occurrence % elementSize != 0) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "%.100s (the index's offset %lld is no multiple of the table's %lld-byte elements: the index "
                          "does not fit this table)",
                          tableName, static_cast<long long>(occurrence), static_cast<long long>(elementSize));
            throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, __PRETTY_FUNCTION__, __LINE__, text);
        }
        inRange = occurrence >= 0;
        occurrence = occurrence / elementSize + 1;
    }
    inRange = inRange && occurrence >= dimension.lower && occurrence - dimension.lower < dimension.count;
    if (inRange)
        return;
    char number[24];
    std::snprintf(number, sizeof number, "%lld", static_cast<long long>(occurrence));
    refuseSubscript(tableName, number, dimension, __PRETTY_FUNCTION__, __LINE__);
}

void RuntimeStack::genIndex(std::int64_t offset)
{
    if (!isRunning())
        return;
    std::unique_ptr<StackItem> subscript(pop());
    subscript->checkValue();
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    top_->genIndex(*subscript, offset);
    top_->takeRegisterMarks(*subscript);
}

void RuntimeStack::genRankIndex(unsigned int rank, const TypeItem* arrayType)
{
    if (!isRunning())
        return;
    if (arrayType == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    TypeItem::Dimension dimension;
    arrayType->getDimension(rank, dimension);
    std::unique_ptr<StackItem> subscript(pop());
    requireFortranValue(*subscript);
    if (top_ != nullptr)
        requireFortranValue(*top_);
    const std::int64_t s = subscript->asSigned();
    // s - lower <= count - 1, in unsigned 64 bits so that no bound overflows.
    const bool inRange =
        s >= dimension.lower &&
        (dimension.countUnknown ||
         (dimension.count > 0 && static_cast<std::uint64_t>(s) - static_cast<std::uint64_t>(dimension.lower) <=
                                     static_cast<std::uint64_t>(dimension.count) - 1));
    if (!inRange) {
        ExpressionRepresentation* rep = EvaluationEnvironment::currentRep()->asExprRepresentation();
        const bool parameterMode = rep != nullptr && (rep->flags() & ExpressionRepresentation::parametersSet) != 0;
        if (!parameterMode)
            throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, __PRETTY_FUNCTION__, __LINE__);
    }
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    if (rank <= 1)
        pointArrayAtElement();
    top_->genRankIndex(*subscript, dimension.lower, static_cast<std::int64_t>(dimension.length), rank <= 1);
    top_->takeRegisterMarks(*subscript);
}

void RuntimeStack::pointArrayAtElement()
{
    if (typeid(*top_) != typeid(StackItemArray))
        return;
    const TypeItem& type = top_->type();
    const _TYPE_ENTRY* entry = type.typeEntry();
    if (type.hasFlag(TypeFlags::pointer) || !type.hasFlag(TypeFlags::array) || entry == nullptr ||
        entry->leaf != TE_F90_DESC_ARRAY || SVC::tracing())
        return;
    // The pointer found for the same array type is found again while no
    // type was made or dropped since: the created types are the same.
    const EvaluationEnvironment& env = *EvaluationEnvironment::currentRep();
    const TYPE_INDEX element = entry->f90descarray.elementType;
    const TYPE_INDEX array{type.typeIndex().module(), type.typeIndex().index()};
    ElementPointer& kept = elementPointer_;
    if (kept.pointer == nullptr || kept.entry != entry || kept.array.module != array.module ||
        kept.array.index != array.index || kept.element.module != element.module ||
        kept.element.index != element.index || kept.generation != env.createdGeneration() ||
        kept.createdCount != env.createdTypes().count()) {
        const TypeItem* pointer = CreatedTypeItem::findPointerType(type.rankType(1));
        if (pointer == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        kept = ElementPointer{pointer, entry, array, element, env.createdGeneration(), env.createdTypes().count()};
    }
    static_cast<StackItemArray*>(top_)->takePointerType(*kept.pointer);
}

void RuntimeStack::genPointerSubtract()
{
    if (!isRunning())
        return;
    std::unique_ptr<StackItem> right(pop());
    std::unique_ptr<StackItem> left(pop());
    std::unique_ptr<StackItem> distance(left->genPointerSubtract(*right));
    distance->takeRegisterMarks(*right);
    push(distance.get());
    distance.release();
}

namespace {

// The operand of the real and imaginary part: a value of a built-in type
// that is no pointer.
void checkPartOperand(const StackItem& item, const char* function, unsigned line)
{
    if (item.type().typeEntry() != nullptr || item.type().hasFlag(TypeFlags::pointer))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, function, line);
}

} // namespace

void RuntimeStack::genRealPart()
{
    if (!isRunning())
        return;
    std::unique_ptr<StackItem> item(pop());
    checkPartOperand(*item, __PRETTY_FUNCTION__, __LINE__);
    std::unique_ptr<StackItem> part(new StackItemLD(item->environment(), item->realPart()));
    part->takeRegisterMarks(*item);
    item.reset();
    push(part.get());
    part.release();
}

void RuntimeStack::genImaginaryPart()
{
    if (!isRunning())
        return;
    std::unique_ptr<StackItem> item(pop());
    checkPartOperand(*item, __PRETTY_FUNCTION__, __LINE__);
    std::unique_ptr<StackItem> part(new StackItemLD(item->environment(), item->imaginaryPart()));
    item.reset();
    push(part.get());
    part.release();
}

void RuntimeStack::genTruncateFP(const TypeItem& type)
{
    if (!isRunning())
        return;
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    if (type.typeEntry() != nullptr)
        return;
    const EvaluatorTypeIndex& index = type.typeIndex();
    if (index == 196u)
        top_->genTruncateFP(4);
    else if (index == 197u)
        top_->genTruncateFP(8);
}
