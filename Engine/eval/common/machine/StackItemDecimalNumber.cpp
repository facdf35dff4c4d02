/*
 * Implements the stack items for packed, zoned and national decimal numbers as one template over
 * the value class, instantiated once for each kind. An item is built from a value and a type, or
 * from an assigned type, or filled by load from the debuggee bytes that the type's decimal record
 * describes. Arithmetic, comparison and conversion read the other operand into the item's own kind
 * through operand, then leave the work to the value class. After arithmetic, retype swaps in the
 * created type of the value's new record, while genConvert and convertInPlace move into a picture
 * as a COBOL MOVE would.
 */
#include "machine/StackItemDecimalNumber.h"

#include <cstring>
#include <new>
#include <optional>
#include <type_traits>
#include <typeinfo>

#include "datatypes/AlphaNumericEdited.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/DecimalValidity.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/IndexName.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "machine/NationalEditedDigits.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/CreatedTypeItem.h"

namespace {

// Compile-time kind tests for the if constexpr branches below, so each instantiation compiles only
// the calls of its own kind.
template <class Value>
constexpr bool isPacked = std::is_same_v<Value, PackedDecimal>;
template <class Value>
constexpr bool isZoned = std::is_same_v<Value, ZonedDecimal>;
template <class Value>
constexpr bool isNational = std::is_same_v<Value, NationalDecimal>;

// The decimal record of a type's entry; null when the type has none of the
// value's leaf.
template <class Value>
const typename StackItemDecimalNumber<Value>::Record* recordOf(const TypeItem& type)
{
    // The entry must exist and its leaf must match the value's kind: a zoned type asked for a
    // packed record gives null, and load then refuses it.
    const _TYPE_ENTRY* entry = type.typeEntry();
    if constexpr (isPacked<Value>)
        return entry != nullptr && entry->leaf == TE_PACKED_DECIMAL ? &entry->packed : nullptr;
    else if constexpr (isZoned<Value>)
        return entry != nullptr && entry->leaf == TE_ZONED_DECIMAL ? &entry->zoned : nullptr;
    else
        return entry != nullptr && entry->leaf == TE_NATIONAL_DECIMAL ? &entry->nationalDecimal : nullptr;
}

// Maps a record back to a type through the created-type lookup of its kind; retype relies on it
// after arithmetic changes the record.
template <class Value>
const TypeItem* typeOfRecord(const typename StackItemDecimalNumber<Value>::Record& record)
{
    if constexpr (isPacked<Value>)
        return CreatedTypeItem::findOrCreatePackedDecimalType(record);
    else if constexpr (isZoned<Value>)
        return CreatedTypeItem::findOrCreateZonedDecimalType(record);
    else
        return CreatedTypeItem::findOrCreateNationalDecimalType(record);
}

// Character-string targets with this flag take no decimal characters.
constexpr UBYTE4 charstringRefusesDigits = 0x20;

} // namespace

template <class Value>
StackItemDecimalNumber<Value>::StackItemDecimalNumber(EvaluationEnvironment& environment, const Value& value,
                                                      const TypeItem& type)
    : StackItem(environment, type), value_(value)
{
    // The item counts as holding a value from construction, with no load needed.
    setHasValue(true);
}

template <class Value>
StackItemDecimalNumber<Value>::StackItemDecimalNumber(EvaluationEnvironment& environment, AssignedType type)
    : StackItem(environment, type), value_(type.type)
{
    setHasValue(true);
}

template <class Value>
StackItemDecimalNumber<Value>::StackItemDecimalNumber(const StackItemDecimalNumber& other)
    : StackItem(other), value_(other.value_)
{}

template <class Value>
StackItemDecimalNumber<Value>::~StackItemDecimalNumber() = default;

template <class Value>
void StackItemDecimalNumber<Value>::checkValue() const
{
    // Only a bad sign or a bad digit throws; any other DataError returns quietly.
    const DataError error = norvexa::decimal::dataErrorOf(value_);
    // A nameless item still hands InvalidOp a text pointer, the empty string.
    const char* variable = name() != nullptr ? name() : "";
    if (error == DataErrorBadSign)
        throw InvalidOp(InvalidOp::RTRC_BadSignInNumeric, __PRETTY_FUNCTION__, __LINE__, variable);
    if (error == DataErrorBadDigit)
        throw InvalidOp(InvalidOp::RTRC_BadDataInNumeric, __PRETTY_FUNCTION__, __LINE__, variable);
}

template <class Value>
std::uint64_t StackItemDecimalNumber<Value>::size() const
{
    // The size comes from the type, not from the value; retype and genConvert keep the two in step
    // when an operation changes the value's record.
    return type_.typeSize();
}

template <class Value>
void StackItemDecimalNumber<Value>::traceRecord(const char* function, unsigned line) const
{
    if (!SVC::tracing())
        return;
    const Record& r = value_.record();
    SVC::fTrace(function, line, "[%d,%d,%d]", int(r.precision), int(r.scale), int(r.decimalPlaces));
}

template <class Value>
void StackItemDecimalNumber<Value>::load(const DebuggeeLocation& where)
{
    // Debuggee memory, or the evaluator's own copy of a value (a condition
    // name's values); a register never holds decimal data.
    if (where.kind() != DebuggeeLocation::debuggeeMemory && where.kind() != DebuggeeLocation::debuggerBuffer) {
        // hasValue is cleared only for a wrong location kind; the record checks below throw with
        // the item's state untouched.
        setHasValue(false);
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    const Record* record = recordOf<Value>(type_);
    if (record == nullptr || record->byteLength == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // A record's byte length is one byte: the read fits on the stack.
    unsigned char buffer[256];
    // Only the record's bytes are prefilled with 0xFF, so any of them the read leaves unwritten
    // hold 0xFF rather than stack contents.
    std::memset(buffer, 0xFF, record->byteLength);
    ReadDebuggeeData(buffer, record->byteLength, where);
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "[%d,%d,%d]", int(record->precision), int(record->scale),
                    int(record->decimalPlaces));
    // National values are rebuilt from the bytes, while the other kinds assign into the existing
    // value object.
    if constexpr (isNational<Value>)
        value_ = Value(buffer, *record);
    else
        value_.assign(buffer, *record);
    // The location is stored only after the read and the assignment have succeeded.
    location_ = where;
    setHasValue(true);
}

template <class Value>
void* StackItemDecimalNumber<Value>::resultBuffer() const
{
    // Points into the value's own byte image, cast to non-const for the shared interface.
    return const_cast<unsigned char*>(value_.bytes().data());
}

template <class Value>
Value StackItemDecimalNumber<Value>::operand(const StackItem& right) const
{
    // Asks the other item for a value of this kind, shaped by this item's record; for example, a
    // packed item adding a zoned one gets a packed value from the zoned item's asPackedDecimal.
    if constexpr (isPacked<Value>)
        return right.asPackedDecimal(value_.record());
    else if constexpr (isZoned<Value>)
        return right.asZonedDecimal(value_.record());
    else
        return right.asNationalDecimal(value_.record());
}

// typeid compares most-derived classes, so a StackItemPackedDecimal matches only another
// StackItemPackedDecimal, never a zoned or national item.
template <class Value>
const Value& StackItemDecimalNumber<Value>::operand(const StackItem& right, std::optional<Value>& held) const
{
    // An item of this very class hands its own value over (what its
    // conversion to this kind returns), without a copy.
    if (typeid(right) == typeid(*this))
        return static_cast<const StackItemDecimalNumber&>(right).value_;
    // The converted value lives in the caller's optional, so the returned reference stays valid
    // for as long as the caller keeps held.
    held.emplace(operand(right));
    return *held;
}

template <class Value>
void StackItemDecimalNumber<Value>::retype()
{
    // Takes the created type of the record the operation left, so that size(), which reads the
    // type, covers exactly the value's bytes.
    type_ = *typeOfRecord<Value>(value_.record());
}

template <class Value>
void StackItemDecimalNumber<Value>::genAdd(const StackItem& right)
{
    // held is declared in this frame so that a converted right operand outlives the compound
    // assignment using it; every operator and comparison below follows the same pattern.
    std::optional<Value> held;
    value_ += operand(right, held);
    retype();
    traceRecord(__PRETTY_FUNCTION__, __LINE__);
}

template <class Value>
void StackItemDecimalNumber<Value>::genSubtract(const StackItem& right)
{
    std::optional<Value> held;
    value_ -= operand(right, held);
    retype();
}

template <class Value>
void StackItemDecimalNumber<Value>::genMult(const StackItem& right)
{
    std::optional<Value> held;
    value_ *= operand(right, held);
    retype();
}

template <class Value>
void StackItemDecimalNumber<Value>::genDivide(const StackItem& right)
{
    std::optional<Value> held;
    value_ /= operand(right, held);
    retype();
}

template <class Value>
void StackItemDecimalNumber<Value>::genPow(const StackItem& right, unsigned int n)
{
    std::optional<Value> held;
    value_.power(operand(right, held), n);
    retype();
}

template <class Value>
void StackItemDecimalNumber<Value>::genNegate()
{
    // Negation goes through retype as well, keeping the type tied to whatever record the negated
    // value carries.
    value_ = -value_;
    retype();
}

template <class Value>
void StackItemDecimalNumber<Value>::traceMove(const char* function, unsigned line, const Record& r)
{
    if (!SVC::tracing())
        return;
    SVC::fTrace(function, line, "value [%d,%d]", int(r.precision), int(r.decimalPlaces));
    SVC::fTrace(function, line, "type  [%d,%d,%d]", int(r.precision), int(r.scale), int(r.decimalPlaces));
}

template <class Value>
void StackItemDecimalNumber<Value>::genConvert(const StackItem& source)
{
    // The trace shows the record the value had before the move.
    traceMove(__PRETTY_FUNCTION__, __LINE__, value_.record());
    std::optional<Value> held;
    const Value& moved = operand(source, held);
    // A group source replaces the value together with its record; any other source goes through
    // convert, which leaves this item's record as the target picture.
    if (source.isCompound()) {
        value_ = moved;
        // Group data of another length brings its own record along: the
        // type follows, so that size() covers exactly the value's bytes.
        if (value_.bytes().length() != size())
            retype();
    } else
        value_.convert(moved);
}

template <class Value>
void StackItemDecimalNumber<Value>::convertInPlace(const TypeItem& target)
{
    // A packed value the move would leave as it is (an arithmetic result
    // in its intermediate's shape) only takes the target's record.
    bool unmoved = false;
    // Only packed values get this shortcut; for zoned and national items the block compiles away.
    if constexpr (isPacked<Value>) {
        const Record* record = recordOf<Value>(target);
        if (record != nullptr && value_.takeRecordUnmoved(*record)) {
            traceMove(__PRETTY_FUNCTION__, __LINE__, *record);
            unmoved = true;
        }
    }
    if (!unmoved) {
        // The move is built in a separate value first, so a throwing convert leaves value_ and
        // type_ as they were; this is how a failed move changes nothing.
        Value moved(target);
        traceMove(__PRETTY_FUNCTION__, __LINE__, moved.record());
        moved.convert(value_);
        value_ = moved;
    }
    // Runs last, once the value is settled: the type is destroyed and rebuilt in place through the
    // AsAssigned constructor rather than assigned.
    type_.~TypeItem();
    new (&type_) TypeItem(target, TypeItem::AsAssigned{});
}

template <class Value>
int StackItemDecimalNumber<Value>::genEQ(const StackItem& right)
{
    std::optional<Value> held;
    // Each comparison reduces to the sign of compare; for example, a compare result of -1 makes
    // LT, LE and NE give 1 and EQ, GT and GE give 0.
    return value_.compare(operand(right, held)) == 0;
}
template <class Value>
int StackItemDecimalNumber<Value>::genNE(const StackItem& right)
{
    std::optional<Value> held;
    return value_.compare(operand(right, held)) != 0;
}
template <class Value>
int StackItemDecimalNumber<Value>::genLT(const StackItem& right)
{
    std::optional<Value> held;
    return value_.compare(operand(right, held)) < 0;
}
template <class Value>
int StackItemDecimalNumber<Value>::genLE(const StackItem& right)
{
    std::optional<Value> held;
    return value_.compare(operand(right, held)) <= 0;
}
template <class Value>
int StackItemDecimalNumber<Value>::genGT(const StackItem& right)
{
    std::optional<Value> held;
    return value_.compare(operand(right, held)) > 0;
}
template <class Value>
int StackItemDecimalNumber<Value>::genGE(const StackItem& right)
{
    std::optional<Value> held;
    return value_.compare(operand(right, held)) >= 0;
}

template <class Value>
int StackItemDecimalNumber<Value>::isZero() const
{
    // Zero is judged by the value class's operator!, mapped to exactly 1 or 0.
    return !value_ ? 1 : 0;
}

template <class Value>
std::uint64_t StackItemDecimalNumber<Value>::asUnsigned() const
{
    // The numeric views rely on the value class's conversion operators, which decide how digits
    // beyond the target's range are handled.
    return static_cast<unsigned long long>(value_);
}

template <class Value>
std::int64_t StackItemDecimalNumber<Value>::asSigned() const
{
    return static_cast<long long>(value_);
}

template <class Value>
FloatNumber StackItemDecimalNumber<Value>::asLongDouble() const
{
    return FloatNumber(static_cast<long double>(value_));
}

template <class Value>
FloatNumber StackItemDecimalNumber<Value>::realPart() const
{
    // A decimal number is real: its real part is its long double value, and imaginaryPart below is
    // always 0.
    return asLongDouble();
}

template <class Value>
FloatNumber StackItemDecimalNumber<Value>::imaginaryPart() const
{
    return FloatNumber(0);
}

template <class Value>
DecimalFloat StackItemDecimalNumber<Value>::asDecimalFloat() const
{
    return static_cast<DecimalFloat>(value_);
}

template <class Value>
PackedDecimal StackItemDecimalNumber<Value>::asPackedDecimal(const TNpacked_decimal&) const
{
    // The record argument is ignored: a packed item returns its own value and record, and the
    // other kinds convert with no target shape, so the caller gets this item's digits in their own
    // shape.
    if constexpr (isPacked<Value>)
        return value_;
    else
        return PackedDecimal(value_);
}

template <class Value>
ZonedDecimal StackItemDecimalNumber<Value>::asZonedDecimal(const TNzoned_decimal&) const
{
    // The zoned view also ignores the target record and returns the value in its own shape.
    return zoned();
}

template <class Value>
NationalDecimal StackItemDecimalNumber<Value>::asNationalDecimal(const TNnational_decimal&) const
{
    if constexpr (isNational<Value>)
        return value_;
    else
        return NationalDecimal(value_);
}

template <class Value>
FixedPointBinary StackItemDecimalNumber<Value>::asFixedPointBinary(const TNfixed_point_binary& record) const
{
    // A national value builds the binary from the value alone; packed and zoned values pass the
    // target record as well.
    if constexpr (isNational<Value>)
        return FixedPointBinary(value_);
    else
        return FixedPointBinary(value_, record);
}

template <class Value>
IndexName StackItemDecimalNumber<Value>::asIndexName(const TNindex_name&) const
{
    return IndexName(value_);
}

template <class Value>
ZonedDecimal StackItemDecimalNumber<Value>::zoned() const
{
    if constexpr (isZoned<Value>)
        return value_;
    else
        return ZonedDecimal(value_);
}

template <class Value>
ByteString StackItemDecimalNumber<Value>::asCharstring(const TNcharstring& record) const
{
    // The flag is checked for packed and zoned items only; a national item converts whatever the
    // target's flags.
    if (!isNational<Value> && (record.flags & charstringRefusesDigits) != 0)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // Character text for every kind is taken from the zoned form.
    return zoned().toCharstring();
}

template <class Value>
ByteString StackItemDecimalNumber<Value>::asNationalString(const TNnational_string&) const
{
    // The national string is the zoned character text converted to the national encoding.
    return convertToNational(zoned().toCharstring());
}

template <class Value>
ExternalFloat StackItemDecimalNumber<Value>::asExternalFloat(const TNexternal_float& record) const
{
    return ExternalFloat(value_, record);
}

template <class Value>
AlphaNumericEdited StackItemDecimalNumber<Value>::asAlphaNumericEdited(const TNalpha_numeric_edited& record) const
{
    // A zoned item edits straight from its value; the other kinds edit from their zoned character
    // text.
    if constexpr (isZoned<Value>)
        return AlphaNumericEdited(value_, record);
    else
        return AlphaNumericEdited(zoned().toCharstring(), record);
}

template <class Value>
NumericEdited StackItemDecimalNumber<Value>::asNumericEdited(const TNnumeric_edited& record) const
{
    return NumericEdited(value_, record);
}

template <class Value>
NationalEdited StackItemDecimalNumber<Value>::asNationalEdited(const TNnational_edited& record) const
{
    const Record& own = value_.record();
    // An empty national record is enough here because asNationalDecimal ignores its argument; the
    // picture shape comes from this item's own precision and scale.
    return nationalEditedDigits(asNationalDecimal(TNnational_decimal{}), own.precision, own.scale, record);
}

template <class Value>
NationalNumericEdited
StackItemDecimalNumber<Value>::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    return NationalNumericEdited(value_, record);
}

template <class Value>
NationalExternalFloat
StackItemDecimalNumber<Value>::asNationalExternalFloat(const TNnational_external_float& record) const
{
    return NationalExternalFloat(value_, record);
}

template <class Value>
ByteString StackItemDecimalNumber<Value>::asAlphaNumericGroup(const TNclass&) const
{
    // The group view is the value's raw bytes, with no conversion.
    return value_.bytes();
}

// Explicit instantiations emit the members of the three kinds here, since the template's
// definitions exist only in this file.
template class StackItemDecimalNumber<PackedDecimal>;
template class StackItemDecimalNumber<ZonedDecimal>;
template class StackItemDecimalNumber<NationalDecimal>;

StackItemPackedDecimal::StackItemPackedDecimal(EvaluationEnvironment& environment, const PackedDecimal& value,
                                               const TypeItem& type)
    : StackItemDecimalNumber(environment, value, type)
{}
StackItemPackedDecimal::StackItemPackedDecimal(EvaluationEnvironment& environment, AssignedType type)
    : StackItemDecimalNumber(environment, type)
{}
// The defaulted copy goes through the base copy constructor, which copies the value.
StackItemPackedDecimal::StackItemPackedDecimal(const StackItemPackedDecimal& other) = default;
StackItemPackedDecimal::~StackItemPackedDecimal() = default;
// Returns a new item of the exact leaf class, so the copy still passes operand's typeid test
// against an item of the same kind.
StackItem* StackItemPackedDecimal::clone() const
{
    return new StackItemPackedDecimal(*this);
}

StackItemZonedDecimal::StackItemZonedDecimal(EvaluationEnvironment& environment, const ZonedDecimal& value,
                                             const TypeItem& type)
    : StackItemDecimalNumber(environment, value, type)
{}
StackItemZonedDecimal::StackItemZonedDecimal(EvaluationEnvironment& environment, AssignedType type)
    : StackItemDecimalNumber(environment, type)
{}
StackItemZonedDecimal::StackItemZonedDecimal(const StackItemZonedDecimal& other) = default;
StackItemZonedDecimal::~StackItemZonedDecimal() = default;
// As for packed: the copy keeps the zoned leaf class.
StackItem* StackItemZonedDecimal::clone() const
{
    return new StackItemZonedDecimal(*this);
}

StackItemNationalDecimal::StackItemNationalDecimal(EvaluationEnvironment& environment, const NationalDecimal& value,
                                                   const TypeItem& type)
    : StackItemDecimalNumber(environment, value, type)
{}
StackItemNationalDecimal::StackItemNationalDecimal(EvaluationEnvironment& environment, AssignedType type)
    : StackItemDecimalNumber(environment, type)
{}
StackItemNationalDecimal::StackItemNationalDecimal(const StackItemNationalDecimal& other) = default;
StackItemNationalDecimal::~StackItemNationalDecimal() = default;
// As for packed: the copy keeps the national leaf class.
StackItem* StackItemNationalDecimal::clone() const
{
    return new StackItemNationalDecimal(*this);
}
