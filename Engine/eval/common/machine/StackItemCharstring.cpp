/*
 * Implements two text items for the evaluation stack. StackItemCharstring holds EBCDIC
 * alphanumeric bytes padded with Blank::ebcdic, and StackItemNationalString holds national bytes
 * padded with Blank::national. Both keep their bytes in value_ and a lengthOverride_ that, when
 * positive, replaces the type's size for a reference-modified part. A move builds the receiving
 * descriptor with record() and groupUnpadded, has the sender convert itself, and then cuts or pads
 * the result with moved. A comparison converts the right side for the same descriptor, and numeric
 * conversions read their digits through numericText.
 */
#include "machine/StackItemCharstring.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "HostRecordAccess.h"
#include "datatypes/AlphaNumericEdited.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalDecimalRoutines.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/StackItemNationalString.h"
#include "machine/TextBytes.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"

// The alphanumeric and the national item live together: they share their
// shape (loads, padded compares, moves) and differ in their blank and in
// how a number is read from them.

using textbytes::Blank;
using textbytes::Relation;

namespace {

// Being noreturn lets callers such as byteCount go on without a return on the failure path.
[[noreturn]] void fail(InvalidOp::InvalidOperation code, const char* function, unsigned line)
{
    throw InvalidOp(code, function, line);
}

// The number text holds (textbytes::numberText); text that holds any other
// character is refused as text that is no number, naming the item (or the
// expression, where it is none).
ByteString numericText(const ByteString& text, const char* name)
{
    // An empty optional means some character is not part of a number, and the item's name is then
    // carried in the error.
    std::optional<ByteString> number = textbytes::numberText(text.data(), text.length());
    if (!number)
        throw InvalidOp(InvalidOp::RTRC_TextNotNumber, __PRETTY_FUNCTION__, __LINE__, name);
    return *number;
}

// The size of a value in bytes as the byte strings hold it.
unsigned byteCount(std::uint64_t n, const char* function, unsigned line)
{
    // Sizes above the unsigned range are refused with the caller's function and line, because the
    // byte-string helpers take an unsigned length.
    if (n > std::numeric_limits<unsigned>::max())
        fail(InvalidOp::RTRC_Other, function, line);
    return static_cast<unsigned>(n);
}

// The number of bytes of a C character-array literal: its first dimension
// must have a fixed extent.
unsigned arrayLiteralLength(const TypeItem& type)
{
    TypeItem::Dimension dimension;
    type.getDimension(1, dimension);
    // Each check rejects an extent not fixed now: unallocated, unassociated, an unknown count or a
    // negative count. A count of 0 passes and gives an empty literal.
    if (!dimension.allocated || !dimension.associated || dimension.countUnknown || dimension.count < 0)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return byteCount(static_cast<std::uint64_t>(dimension.count), __PRETTY_FUNCTION__, __LINE__);
}

// The move shared by both kinds: the source's converted text cut or padded
// to n bytes, from the end when justified, whatever the sender (a group
// too).
ByteString moved(const ByteString& converted, std::uint64_t n, bool justified, Blank blank)
{
    const unsigned length = byteCount(n, __PRETTY_FUNCTION__, __LINE__);
    // A justified receiver places the text on the right and others on the left, e.g. "ABCDE" into
    // 3 bytes keeps "CDE" when justified and "ABC" otherwise.
    return justified ? textbytes::fitStart(converted, length, blank) : textbytes::fitEnd(converted, length, blank);
}

// The record of a part of an item: of the part's fixed length, and, as a
// part is an elementary item without the clause, not justified.
template <class StringRecord>
void ownLength(StringRecord& record, std::int64_t length)
{
    // Clearing both flags and expressionLength makes the record describe a fixed string of the
    // part's length; a length beyond 0xFFFFFFFF is clamped to fit the UBYTE4 size field.
    record.flags &= ~(static_cast<UBYTE4>(TN_StringDynamicLength) | static_cast<UBYTE4>(TN_StringJustified));
    record.expressionLength = 0;
    record.size.length = static_cast<UBYTE4>(std::min<std::int64_t>(length, 0xFFFFFFFF));
}

// The descriptor a sender converts itself for. A group pads its text at
// its end to the descriptor's length: into a justified receiver it gives
// its text alone, which the receiver then places on the right.
template <class StringRecord>
StringRecord groupUnpadded(const StackItem& source, StringRecord descriptor, bool justified)
{
    // Only a compound sender into a justified receiver gets a zero-length descriptor. It then
    // returns its bare text, without its own end padding, so moved can place it on the right.
    if (justified && source.isCompound())
        ownLength(descriptor, 0);
    return descriptor;
}

Relation relationOf(int r)
{
    // Callers pass Relation values cast to int, so casting back restores the same enumerator.
    return static_cast<Relation>(r);
}

} // namespace

// ---------------------------------------------------------------------------
// Alphanumeric

StackItemCharstring::StackItemCharstring(EvaluationEnvironment& environment, const char* text, std::uint64_t length,
                                         const TypeItem& type)
    : StackItem(environment, type)
{
    // The record is checked for null before its leaf is read.
    const _TYPE_ENTRY* entry = type.typeEntry();
    if (entry == nullptr)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (entry->leaf == TE_CHARSTRING) {
        const unsigned n = byteCount(type.typeSize(), __PRETTY_FUNCTION__, __LINE__);
        // The text is cut or padded with EBCDIC blanks to the type's size.
        value_ = textbytes::fromText(text, length, n, Blank::ebcdic);
        nonNumeric_ = stringIsNonNumeric(entry->charstring);
    } else if (entry->leaf == TE_COBOL_TABLE) {
        // The array's extent is found at run time; the item's size is the
        // literal's own.
        const unsigned n = arrayLiteralLength(type);
        value_ = textbytes::fromText(text, length, n, Blank::ebcdic);
        lengthOverride_ = n;
        nonNumeric_ = true;
    } else {
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    setHasValue(true);
    setInDebuggerAddressSpace();
}

StackItemCharstring::StackItemCharstring(EvaluationEnvironment& environment, const ByteString& bytes,
                                         const TypeItem& type, const DebuggeeLocation& where, std::int64_t length)
    : StackItem(environment, type), value_(bytes), lengthOverride_(length)
{
    const _TYPE_ENTRY* entry = type.typeEntry();
    if (entry == nullptr)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Only a character-string leaf consults its record for the non-numeric flag; any other leaf
    // counts as non-numeric, so numeric conversions of it fail.
    nonNumeric_ = entry->leaf == TE_CHARSTRING ? stringIsNonNumeric(entry->charstring) : true;
    location_ = where;
    setHasValue(true);
}

StackItemCharstring::StackItemCharstring(const StackItemCharstring& other)
    : StackItem(other), value_(other.value_), nonNumeric_(other.nonNumeric_), lengthOverride_(other.lengthOverride_)
{}

StackItemCharstring::~StackItemCharstring() = default;

bool StackItemCharstring::isString() const
{
    return !isCobolLanguage();
}

StackItem* StackItemCharstring::clone() const
{
    return new StackItemCharstring(*this);
}

std::uint64_t StackItemCharstring::size() const
{
    // e.g. a 10-byte item sliced to 4 bytes reports 4; a zero or negative override falls back to
    // typeSize().
    return lengthOverride_ > 0 ? static_cast<std::uint64_t>(lengthOverride_) : type().typeSize();
}

void StackItemCharstring::load(const DebuggeeLocation& where)
{
    const _TYPE_ENTRY* entry = type().typeEntry();
    // A location of kind none is accepted whatever the leaf; any other kind requires a
    // character-string record.
    if (where.kind() != DebuggeeLocation::none && (entry == nullptr || entry->leaf != TE_CHARSTRING))
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // The full type size is read here even when lengthOverride_ is set.
    value_ = textbytes::readText(*this, where, type().typeSize(), isCobolLanguage());
    nonNumeric_ = stringIsNonNumeric(entry->charstring);
    location_ = where;
    setHasValue(true);
}

void* StackItemCharstring::resultBuffer() const
{
    // The buffer is value_'s own storage, so writing through it changes the item's value.
    return const_cast<unsigned char*>(value_.data());
}

std::uint64_t StackItemCharstring::stringLength() const
{
    return value_.length();
}

// A part of an item (reference modification) is described by the item's
// record with the part's length: what meets it (a figurative constant that
// takes its size, a compared value) takes the part's.
TNcharstring StackItemCharstring::record() const
{
    const _TYPE_ENTRY* entry = type().typeEntry();
    if (entry != nullptr && entry->leaf == TE_CHARSTRING) {
        // A slice keeps its item's other attributes but gets, through ownLength, a fixed length of
        // its own and no justification.
        TNcharstring own = entry->charstring;
        if (lengthOverride_ > 0)
            ownLength(own, lengthOverride_);
        return own;
    }
    // Without a character-string record, e.g. for a table literal, a bare record of value_'s
    // length is made.
    TNcharstring made{};
    made.leaf = TE_CHARSTRING;
    made.size.length = value_.length();
    return made;
}

void StackItemCharstring::genConvert(const StackItem& source)
{
    const TNcharstring descriptor = record();
    // Justification comes from the receiving record, which ownLength has already cleared for a
    // slice.
    const bool justified = stringIsJustified(descriptor);
    // The sender converts itself for this descriptor and moved fits the result to size(), e.g. a
    // 4-byte slice of a longer item receives exactly 4 bytes.
    value_ = moved(source.asCharstring(groupUnpadded(source, descriptor, justified)), size(), justified, Blank::ebcdic);
}

int StackItemCharstring::relate(const StackItem& right, int relation)
{
    // The right side is converted for this item's record, and the shorter byte string is padded
    // with EBCDIC blanks before comparing, so "AB" equals "AB  ".
    const ByteString other = right.asCharstring(record());
    // holds turns the three-way comparison into the int truth value the gen methods return.
    return textbytes::holds(textbytes::compare(value_, other, Blank::ebcdic), relationOf(relation));
}

int StackItemCharstring::genEQ(const StackItem& right)
{
    return relate(right, int(Relation::eq));
}
int StackItemCharstring::genNE(const StackItem& right)
{
    return relate(right, int(Relation::ne));
}
int StackItemCharstring::genLT(const StackItem& right)
{
    return relate(right, int(Relation::lt));
}
int StackItemCharstring::genLE(const StackItem& right)
{
    return relate(right, int(Relation::le));
}
int StackItemCharstring::genGT(const StackItem& right)
{
    return relate(right, int(Relation::gt));
}
int StackItemCharstring::genGE(const StackItem& right)
{
    return relate(right, int(Relation::ge));
}

void StackItemCharstring::refuseNonNumeric(const char* function, unsigned line) const
{
    // The error carries the caller's function and line rather than this method's.
    if (nonNumeric_)
        fail(InvalidOp::RTRC_IncompatTypes, function, line);
}

ZonedDecimal StackItemCharstring::zoned() const
{
    refuseNonNumeric(__PRETTY_FUNCTION__, __LINE__);
    // The zoned, packed, binary, float, national-decimal and both numeric-edited conversions all
    // come through here, so each of them refuses a non-numeric value and bad characters in the
    // same way.
    return ZonedDecimal(numericText(value_, name()));
}

ZonedDecimal StackItemCharstring::asZonedDecimal(const TNzoned_decimal&) const
{
    return zoned();
}

PackedDecimal StackItemCharstring::asPackedDecimal(const TNpacked_decimal&) const
{
    return PackedDecimal(zoned());
}

FixedPointBinary StackItemCharstring::asFixedPointBinary(const TNfixed_point_binary&) const
{
    return FixedPointBinary(zoned());
}

FloatNumber StackItemCharstring::asLongDouble() const
{
    return FloatNumber(static_cast<long double>(zoned()));
}

NationalDecimal StackItemCharstring::asNationalDecimal(const TNnational_decimal&) const
{
    return NationalDecimal(zoned());
}

DecimalFloat StackItemCharstring::asDecimalFloat() const
{
    return static_cast<DecimalFloat>(zoned());
}

ExternalFloat StackItemCharstring::asExternalFloat(const TNexternal_float& record) const
{
    refuseNonNumeric(__PRETTY_FUNCTION__, __LINE__);
    // After the non-numeric check the raw text, blanks included, goes to ExternalFloat without the
    // filtering that zoned() applies.
    ByteString text(value_);
    return ExternalFloat(record, text);
}

NumericEdited StackItemCharstring::asNumericEdited(const TNnumeric_edited& record) const
{
    return NumericEdited(zoned(), record);
}

NationalNumericEdited StackItemCharstring::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    return NationalNumericEdited(zoned(), record);
}

AlphaNumericEdited StackItemCharstring::asAlphaNumericEdited(const TNalpha_numeric_edited& record) const
{
    // The alphanumeric-edited result takes the text as it is, with no numeric check.
    return AlphaNumericEdited(value_, record);
}

NationalExternalFloat StackItemCharstring::asNationalExternalFloat(const TNnational_external_float& record) const
{
    ByteString text(value_);
    return NationalExternalFloat(record, text);
}

ByteString StackItemCharstring::asCharstring(const TNcharstring&) const
{
    return value_;
}

ByteString StackItemCharstring::asNationalString(const TNnational_string&) const
{
    // The national views are built from converted bytes, while asCharstring and
    // asAlphaNumericGroup return value_ unchanged.
    return convertToNational(value_);
}

NationalEdited StackItemCharstring::asNationalEdited(const TNnational_edited& record) const
{
    return NationalEdited(convertToNational(value_), record);
}

ByteString StackItemCharstring::asAlphaNumericGroup(const TNclass&) const
{
    return value_;
}

// ---------------------------------------------------------------------------
// National

StackItemNationalString::StackItemNationalString(EvaluationEnvironment& environment, const char* text,
                                                 std::uint64_t length, const TypeItem& type)
    : StackItem(environment, type)
{
    // Unlike the alphanumeric constructor, any leaf is accepted as long as a record exists; the
    // text is fitted with national blanks.
    if (type.typeEntry() == nullptr)
        fail(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const unsigned n = byteCount(type.typeSize(), __PRETTY_FUNCTION__, __LINE__);
    value_ = textbytes::fromText(text, length, n, Blank::national);
    setHasValue(true);
}

StackItemNationalString::StackItemNationalString(EvaluationEnvironment& environment, const ByteString& bytes,
                                                 const TypeItem& type, const DebuggeeLocation& where,
                                                 std::int64_t length)
    : StackItem(environment, type), value_(bytes), lengthOverride_(length)
{
    // This slice constructor neither checks a type record nor sets any numeric flag.
    location_ = where;
    setHasValue(true);
}

StackItemNationalString::StackItemNationalString(const StackItemNationalString& other)
    : StackItem(other), value_(other.value_), lengthOverride_(other.lengthOverride_)
{}

StackItemNationalString::~StackItemNationalString() = default;

StackItem* StackItemNationalString::clone() const
{
    return new StackItemNationalString(*this);
}

std::uint64_t StackItemNationalString::size() const
{
    return lengthOverride_ > 0 ? static_cast<std::uint64_t>(lengthOverride_) : type().typeSize();
}

void StackItemNationalString::load(const DebuggeeLocation& where)
{
    // The national load checks neither the location kind nor the leaf before reading.
    value_ = textbytes::readText(*this, where, type().typeSize(), isCobolLanguage());
    location_ = where;
    setHasValue(true);
}

void* StackItemNationalString::resultBuffer() const
{
    return const_cast<unsigned char*>(value_.data());
}

TNnational_string StackItemNationalString::record() const
{
    const _TYPE_ENTRY* entry = type().typeEntry();
    // As with the alphanumeric record, a slice gets its own fixed length and no justification.
    if (entry != nullptr && entry->leaf == TE_NATIONAL_STRING) {
        TNnational_string own = entry->nationalString;
        if (lengthOverride_ > 0)
            ownLength(own, lengthOverride_);
        return own;
    }
    TNnational_string made{};
    made.leaf = TE_NATIONAL_STRING;
    made.size.length = value_.length();
    return made;
}

void StackItemNationalString::genConvert(const StackItem& source)
{
    const TNnational_string descriptor = record();
    const bool justified = stringIsJustified(descriptor);
    // A group sender into a justified national receiver likewise converts for a zero-length
    // descriptor and is then placed on the right.
    value_ = moved(source.asNationalString(groupUnpadded(source, descriptor, justified)), size(), justified,
                   Blank::national);
}

int StackItemNationalString::relate(const StackItem& right, int relation)
{
    const ByteString other = right.asNationalString(record());
    // The national blank pads the shorter side, so N'AB' equals N'AB  '.
    return textbytes::holds(textbytes::compare(value_, other, Blank::national), relationOf(relation));
}

int StackItemNationalString::genEQ(const StackItem& right)
{
    return relate(right, int(Relation::eq));
}
int StackItemNationalString::genNE(const StackItem& right)
{
    return relate(right, int(Relation::ne));
}
int StackItemNationalString::genLT(const StackItem& right)
{
    return relate(right, int(Relation::lt));
}
int StackItemNationalString::genLE(const StackItem& right)
{
    return relate(right, int(Relation::le));
}
int StackItemNationalString::genGT(const StackItem& right)
{
    return relate(right, int(Relation::gt));
}
int StackItemNationalString::genGE(const StackItem& right)
{
    return relate(right, int(Relation::ge));
}

// The number the national text holds, read as alphanumeric text is: its
// blanks left out, a leading sign and a decimal point kept, any other
// character (the letters of N'abc' among them) refused as bad data.
NationalDecimal StackItemNationalString::nationalDecimal() const
{
    return NationalDecimal(ZonedDecimal(displayDigits()));
}

ByteString StackItemNationalString::displayDigits() const
{
    // The national bytes are converted to character text first, so that the same numberText filter
    // serves both kinds; the item's name labels a refusal.
    return numericText(convertToCharacter(value_), name());
}

NationalDecimal StackItemNationalString::asNationalDecimal(const TNnational_decimal&) const
{
    return nationalDecimal();
}

ZonedDecimal StackItemNationalString::asZonedDecimal(const TNzoned_decimal&) const
{
    // The zoned, packed, binary, external-float and long-double results all pass through
    // nationalDecimal, so each refuses the same bad characters.
    return ZonedDecimal(nationalDecimal());
}

PackedDecimal StackItemNationalString::asPackedDecimal(const TNpacked_decimal&) const
{
    return PackedDecimal(nationalDecimal());
}

FixedPointBinary StackItemNationalString::asFixedPointBinary(const TNfixed_point_binary&) const
{
    return FixedPointBinary(nationalDecimal());
}

ExternalFloat StackItemNationalString::asExternalFloat(const TNexternal_float& record) const
{
    return ExternalFloat(nationalDecimal(), record);
}

FloatNumber StackItemNationalString::asLongDouble() const
{
    return FloatNumber(static_cast<long double>(nationalDecimal()));
}

ByteString StackItemNationalString::asCharstring(const TNcharstring&) const
{
    return convertToCharacter(value_);
}

ByteString StackItemNationalString::asNationalString(const TNnational_string&) const
{
    return value_;
}

NumericEdited StackItemNationalString::asNumericEdited(const TNnumeric_edited& record) const
{
    // The edited results take the filtered digit text directly rather than a decimal value.
    return NumericEdited(displayDigits(), record);
}

NationalNumericEdited StackItemNationalString::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    return NationalNumericEdited(displayDigits(), record);
}

NationalEdited StackItemNationalString::asNationalEdited(const TNnational_edited& record) const
{
    // The national-edited result takes the national bytes without conversion.
    return NationalEdited(value_, record);
}

NationalExternalFloat StackItemNationalString::asNationalExternalFloat(const TNnational_external_float& record) const
{
    // The external float is built from character text, not from the national bytes.
    ByteString text = convertToCharacter(value_);
    return NationalExternalFloat(record, text);
}

ByteString StackItemNationalString::asAlphaNumericGroup(const TNclass&) const
{
    // A group view of a national item is its raw national bytes.
    return value_;
}
