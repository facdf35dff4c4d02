/*
 * Represents a figurative constant or an alphanumeric named constant on the evaluation stack as a
 * byte string, value_, which is set from text at construction, read from debuggee storage by load,
 * or replaced by genConvert. A one-byte value stands for a repeated character: expanded repeats it
 * to whatever length each target conversion asks for, while a longer value is handed out
 * unchanged. Comparisons are handed to a copy of the other operand, rebuilt as a character,
 * national or DBCS string item, with the relation mirrored. Numeric conversions go through
 * zonedOf, which refuses a value flagged non-numeric and the single 0x00 byte; asUnsigned accepts
 * only that null byte and gives 0.
 */
#include "machine/StackItemFigConstant.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "HostRecordAccess.h"
#include "datatypes/AlphaNumericEdited.h"
#include "datatypes/DbcsEdited.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/StackItemCharstring.h"
#include "machine/StackItemDbcsString.h"
#include "machine/StackItemNationalString.h"
#include "machine/TextBytes.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"

using textbytes::Blank;
using textbytes::Relation;

namespace {

// A one-byte value equal to this is repeated to the full national length as it is, rather than
// going through convertToNational (see national).
constexpr unsigned char highValue = 0xFF;

// Narrows a 64-bit length to unsigned, saturating rather than wrapping: 0x100000005 gives
// 0xFFFFFFFF, not 5.
unsigned clampLength(std::uint64_t n)
{
    return static_cast<unsigned>(std::min<std::uint64_t>(n, 0xFFFFFFFFu));
}

// The one-digit zoned descriptor through which the external floats are
// made.
TNzoned_decimal oneDigit()
{
    // Value-initialised, so every field not set below, decimal places and scale included, is zero.
    TNzoned_decimal record{};
    record.leaf = TE_ZONED_DECIMAL;
    record.precision = 1;
    record.signKind = TN_SignTrailingEmbedded;
    record.byteLength = 1;
    return record;
}

// The bytes an item hands out (none when it has no buffer).
ByteString heldBytes(const StackItem& item)
{
    ByteString bytes;
    const void* buffer = item.resultBuffer();
    // An item with no buffer, or of size 0, yields an empty string; sizes above 32 bits are
    // clamped before the copy.
    const unsigned n = buffer != nullptr ? clampLength(item.size()) : 0;
    if (n != 0)
        std::memcpy(bytes.makeBuffer(n), buffer, n);
    return bytes;
}

// The integer digits of a numeric target, never below zero: precision 5 with 2 places gives 3, and
// precision 2 with 4 places gives 0.
int digitCount(int digits, int places)
{
    return std::max(0, digits - places);
}

} // namespace

StackItemFigConstant::StackItemFigConstant(EvaluationEnvironment& environment, const char* text, std::uint64_t length,
                                           const TypeItem& type)
    : StackItem(environment, type)
{
    // A type with no entry fails with RTRC_Other; the text is then laid out by textbytes::fromText
    // at the type's size, clamped to 32 bits, with the EBCDIC blank as the pad choice.
    if (type.typeEntry() == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    value_ = textbytes::fromText(text, length, clampLength(type.typeSize()), Blank::ebcdic);
    // flagsFrom reads value_ to set null_, so it has to follow the assignment above.
    flagsFrom(type);
    setHasValue(true);
}

StackItemFigConstant::StackItemFigConstant(const StackItemFigConstant& other)
    : StackItem(other), value_(other.value_), nonNumeric_(other.nonNumeric_), null_(other.null_)
{}

StackItemFigConstant::~StackItemFigConstant() = default;

void StackItemFigConstant::flagsFrom(const TypeItem& type)
{
    const _TYPE_ENTRY* entry = type.typeEntry();
    // nonNumeric_ holds only for a character-string type whose record stringIsNonNumeric accepts;
    // null_ marks a value that is exactly the single byte 0x00.
    nonNumeric_ = entry != nullptr && entry->leaf == TE_CHARSTRING && stringIsNonNumeric(entry->charstring);
    null_ = value_.length() == 1 && value_[0] == 0x00;
}

StackItem* StackItemFigConstant::clone() const
{
    return new StackItemFigConstant(*this);
}

std::uint64_t StackItemFigConstant::size() const
{
    return type().typeSize();
}

void StackItemFigConstant::load(const DebuggeeLocation& where)
{
    // Re-reads the constant at the type's size and recomputes both flags, since the new bytes may
    // or may not be the null byte.
    value_ = textbytes::readText(*this, where, type().typeSize(), false);
    flagsFrom(type());
    location_ = where;
    setHasValue(true);
}

void* StackItemFigConstant::resultBuffer() const
{
    // Points into value_, so the pointer is good only until load or genConvert next replaces
    // value_.
    return const_cast<unsigned char*>(value_.data());
}

ByteString StackItemFigConstant::expanded(std::int64_t count) const
{
    // When oneByte() is false the value is returned as it is, whatever count says; otherwise the
    // byte is repeated count times, and a count of 0 or less gives an empty string.
    if (!oneByte())
        return value_;
    const unsigned n = count > 0 ? clampLength(static_cast<std::uint64_t>(count)) : 0;
    ByteString result;
    unsigned char* out = result.makeBuffer(n);
    std::fill(out, out + n, value_[0]);
    return result;
}

ByteString StackItemFigConstant::national(unsigned length) const
{
    if (!oneByte())
        return convertToNational(value_);
    // length is in bytes of the national target: the high-value byte fills all of them directly,
    // while any other single byte is repeated length / 2 times and then converted; a length of 10
    // repeats it 5 times.
    if (value_[0] == highValue)
        return expanded(length);
    return convertToNational(expanded(length / 2));
}

// A move into the constant's own storage (an alphanumeric named constant
// changed through its tree node): the source as text, cut or padded to the
// constant's size.
void StackItemFigConstant::genConvert(const StackItem& source)
{
    // Builds a character-string record of this item's own size from the type's entry, or from an
    // all-zero record; dynamic length is cleared so the source's asCharstring gives fixed text,
    // which fitEnd then brings to exactly n bytes.
    const _TYPE_ENTRY* entry = type().typeEntry();
    TNcharstring record{};
    if (entry != nullptr && entry->leaf == TE_CHARSTRING)
        record = entry->charstring;
    record.leaf = TE_CHARSTRING;
    const unsigned n = clampLength(size());
    if (stringLengthIsDynamic(record))
        record.flags &= ~static_cast<UBYTE4>(TN_StringDynamicLength);
    record.size.length = n;
    value_ = textbytes::fitEnd(source.asCharstring(record), n, Blank::ebcdic);
    // Only null_ is recomputed here; nonNumeric_ comes from the type, and a move leaves the type
    // as it was.
    null_ = value_.length() == 1 && value_[0] == 0x00;
}

// The other operand's own comparison, with this constant on its right and
// the relation mirrored.
int StackItemFigConstant::relate(const StackItem& right, int relation)
{
    // The other operand's type flags must mark it as a character, national or DBCS string, else
    // RTRC_Other. An item already of the matching class is copied; any other is rebuilt from its
    // held bytes under its own type. The copy then runs the mirrored relation with this constant
    // on its right.
    const TypeItem& type = right.type();
    const ByteString rightValue = heldBytes(right);
    std::unique_ptr<StackItem> copy;
    if (type.hasFlag(TypeFlags::characterString)) {
        if (auto* item = dynamic_cast<const StackItemCharstring*>(&right))
            copy = std::make_unique<StackItemCharstring>(*item);
        else
            copy = std::make_unique<StackItemCharstring>(environment(), rightValue, type, DebuggeeLocation(), 0);
    } else if (type.hasFlag(TypeFlags::nationalString)) {
        if (auto* item = dynamic_cast<const StackItemNationalString*>(&right))
            copy = std::make_unique<StackItemNationalString>(*item);
        else
            copy = std::make_unique<StackItemNationalString>(environment(), rightValue, type, DebuggeeLocation(), 0);
    } else if (type.hasFlag(TypeFlags::dbcsString)) {
        if (auto* item = dynamic_cast<const StackItemDbcsString*>(&right))
            copy = std::make_unique<StackItemDbcsString>(*item);
        else
            copy = std::make_unique<StackItemDbcsString>(environment(), rightValue, type, DebuggeeLocation(), 0);
    } else {
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    switch (textbytes::mirrored(static_cast<Relation>(relation))) {
    case Relation::eq: return copy->genEQ(*this);
    case Relation::ne: return copy->genNE(*this);
    case Relation::lt: return copy->genLT(*this);
    case Relation::le: return copy->genLE(*this);
    case Relation::gt: return copy->genGT(*this);
    case Relation::ge: return copy->genGE(*this);
    }
    // Reached only for a relation value outside the six cases, and answers false.
    return 0;
}

int StackItemFigConstant::genEQ(const StackItem& right)
{
    // Each relation passes its Relation value as an int to relate.
    return relate(right, int(Relation::eq));
}
int StackItemFigConstant::genNE(const StackItem& right)
{
    return relate(right, int(Relation::ne));
}
int StackItemFigConstant::genLT(const StackItem& right)
{
    return relate(right, int(Relation::lt));
}
int StackItemFigConstant::genLE(const StackItem& right)
{
    return relate(right, int(Relation::le));
}
int StackItemFigConstant::genGT(const StackItem& right)
{
    return relate(right, int(Relation::gt));
}
int StackItemFigConstant::genGE(const StackItem& right)
{
    return relate(right, int(Relation::ge));
}

std::uint64_t StackItemFigConstant::asUnsigned() const
{
    if (!null_)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    return 0;
}

// Every numeric conversion passes through here: the text becomes zoned digits only when the
// constant is neither non-numeric nor null.
ZonedDecimal StackItemFigConstant::zonedOf(const ByteString& text) const
{
    if (nonNumeric_ || null_)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    return ZonedDecimal(text);
}

ZonedDecimal StackItemFigConstant::asZonedDecimal(const TNzoned_decimal& record) const
{
    // The one-byte value is repeated once per integer digit of the target: precision 7 with 2
    // places repeats it 5 times.
    return zonedOf(expanded(digitCount(record.precision, record.decimalPlaces)));
}

PackedDecimal StackItemFigConstant::asPackedDecimal(const TNpacked_decimal& record) const
{
    return PackedDecimal(zonedOf(expanded(digitCount(record.precision, record.decimalPlaces))));
}

FixedPointBinary StackItemFigConstant::asFixedPointBinary(const TNfixed_point_binary& record) const
{
    // Only a negative scale counts as places here; a scale of 0 or above keeps all precision
    // digits, so precision 4 with scale -1 repeats the byte 3 times.
    const int count = digitCount(record.precision, record.scale < 0 ? -record.scale : 0);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "value [%d]", static_cast<int>(value_.length()));
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "repeat [%d]", count);
    return FixedPointBinary(zonedOf(expanded(count)));
}

FloatNumber StackItemFigConstant::asLongDouble() const
{
    // Uses value_ itself, unexpanded, so a one-byte constant gives a one-digit number.
    return FloatNumber(static_cast<long double>(zonedOf(value_)));
}

DecimalFloat StackItemFigConstant::asDecimalFloat() const
{
    return static_cast<DecimalFloat>(zonedOf(value_));
}

NationalDecimal StackItemFigConstant::asNationalDecimal(const TNnational_decimal& record) const
{
    TNzoned_decimal zoned{};
    zoned.leaf = TE_ZONED_DECIMAL;
    zoned.precision = record.precision;
    zoned.decimalPlaces = record.decimalPlaces;
    zoned.signKind = record.signKind;
    zoned.scale = record.scale;
    // The zoned twin of the national record takes half its byte length, and is converted through
    // asZonedDecimal.
    zoned.byteLength = static_cast<UBYTE1>(record.byteLength / 2);
    return NationalDecimal(asZonedDecimal(zoned));
}

ExternalFloat StackItemFigConstant::asExternalFloat(const TNexternal_float& record) const
{
    // External floats are built from a single digit of the constant through oneDigit, whatever the
    // target's picture.
    return ExternalFloat(asZonedDecimal(oneDigit()), record);
}

NationalExternalFloat StackItemFigConstant::asNationalExternalFloat(const TNnational_external_float& record) const
{
    return NationalExternalFloat(asZonedDecimal(oneDigit()), record);
}

ByteString StackItemFigConstant::asCharstring(const TNcharstring& record) const
{
    // Text targets take the constant repeated to their full length.
    return expanded(::stringLength(record));
}

ByteString StackItemFigConstant::asDbcsString(const TNdbcs_string& record) const
{
    return expanded(record.length);
}

ByteString StackItemFigConstant::asNationalString(const TNnational_string& record) const
{
    return national(::stringLength(record));
}

AlphaNumericEdited StackItemFigConstant::asAlphaNumericEdited(const TNalpha_numeric_edited& record) const
{
    return AlphaNumericEdited(expanded(record.length), record);
}

NumericEdited StackItemFigConstant::asNumericEdited(const TNnumeric_edited& record) const
{
    return NumericEdited(expanded(record.length), record);
}

NationalNumericEdited StackItemFigConstant::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    // Repeated to half the national byte length before NationalNumericEdited is built.
    return NationalNumericEdited(expanded(record.length / 2), record);
}

NationalEdited StackItemFigConstant::asNationalEdited(const TNnational_edited& record) const
{
    return NationalEdited(national(record.length), record);
}

DbcsEdited StackItemFigConstant::asDbcsEdited(const TNdbcs_edited& record) const
{
    return DbcsEdited(expanded(record.length), record);
}

ByteString StackItemFigConstant::asAlphaNumericGroup(const TNclass& record) const
{
    // A group target is filled to classByteSize of its record.
    return expanded(classByteSize(record));
}
