/*
 * Puts a national external floating-point value on the evaluation stack. The value lives in
 * value_, which comes from the picture base class. Comparison, the national numeric edited form
 * and the exact text for the three decimal kinds all go through the EBCDIC ExternalFloat given by
 * convertToExternalFloat. The other numeric answers are built straight from value_. When the exact
 * text is empty, a decimal result is built from value_ shaped by the target record.
 * Character-string targets are always refused, and a national string target takes the value's own
 * bytes.
 */
#include "machine/StackItemNationalExternalFloat.h"

#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/ExternalFloatOrder.h"
#include "machine/PictureItemSupport.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"

namespace {

// Character-string targets with this flag take no numeric characters.
constexpr UBYTE4 charstringRefusesDigits = 0x20;

} // namespace

StackItemNationalExternalFloat::StackItemNationalExternalFloat(EvaluationEnvironment& environment,
                                                               const NationalExternalFloat& value, const TypeItem& type)
    : StackItemPictureValue(environment, value, type)
{}

StackItemNationalExternalFloat::StackItemNationalExternalFloat(const StackItemNationalExternalFloat& other)
    : StackItemPictureValue(other)
{}

StackItemNationalExternalFloat::~StackItemNationalExternalFloat() = default;

void StackItemNationalExternalFloat::checkValue() const
{
    // The check reports through error rather than a return value. Because error starts as
    // DataErrorNone, a check that sets nothing hands that code on to raiseDataError together with
    // this item's name.
    DataError error = DataErrorNone;
    value_.isValidNationalExternalFloat(&error);
    pictureitem::raiseDataError(error, name());
}

StackItem* StackItemNationalExternalFloat::clone() const
{
    return new StackItemNationalExternalFloat(*this);
}

void StackItemNationalExternalFloat::genNegate()
{
    value_ = -value_;
}

void StackItemNationalExternalFloat::genConvert(const StackItem& source)
{
    // The trace logs only the length of this item's record and has no effect on the value.
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "value [%d]", static_cast<int>(record().length));
    // The source converts itself against this item's record, so each source kind decides how it
    // becomes a national external float. A compound source replaces the value whole; any other
    // source is handed to value_.convert.
    NationalExternalFloat converted = source.asNationalExternalFloat(record());
    if (source.isCompound())
        value_ = converted;
    else
        value_.convert(converted);
}

int StackItemNationalExternalFloat::compareWith(const StackItem& right) const
{
    // Comparing through the EBCDIC form lets this item share one ordering with external float
    // items.
    return externalfloatorder::compareNumber(value_.convertToExternalFloat(), right);
}

std::int64_t StackItemNationalExternalFloat::asSigned() const
{
    // Any range limit comes from the value's own conversion to long long.
    return static_cast<long long>(value_);
}

FloatNumber StackItemNationalExternalFloat::asLongDouble() const
{
    return FloatNumber(static_cast<long double>(value_));
}

PackedDecimal StackItemNationalExternalFloat::asPackedDecimal(const TNpacked_decimal& record) const
{
    // As the EBCDIC item: the exact value in a shape of its own.
    const std::string exact = value_.convertToExternalFloat().exactFixedPointText();
    // When exactFixedPointText yields text, the result is parsed from that text and the record is
    // not used. Only an empty text falls back to value_ shaped by the record.
    return exact.empty() ? PackedDecimal(value_, record) : PackedDecimal(exact.c_str());
}

ZonedDecimal StackItemNationalExternalFloat::asZonedDecimal(const TNzoned_decimal& record) const
{
    // As the EBCDIC item: the exact value in a shape of its own.
    const std::string exact = value_.convertToExternalFloat().exactFixedPointText();
    // Same choice as for packed decimal: parsed exact text first, record only when the text is
    // empty.
    return exact.empty() ? ZonedDecimal(value_, record) : ZonedDecimal(exact.c_str());
}

NationalDecimal StackItemNationalExternalFloat::asNationalDecimal(const TNnational_decimal& record) const
{
    // As the EBCDIC item: the exact value in a shape of its own.
    const std::string exact = value_.convertToExternalFloat().exactFixedPointText();
    // Same choice again: a national decimal from the exact text, or from value_ and the record
    // when the text is empty.
    return exact.empty() ? NationalDecimal(value_, record) : NationalDecimal(exact.c_str());
}

FixedPointBinary StackItemNationalExternalFloat::asFixedPointBinary(const TNfixed_point_binary& record) const
{
    return FixedPointBinary(value_, record);
}

ByteString StackItemNationalExternalFloat::asCharstring(const TNcharstring& record) const
{
    // Both branches throw, so no character string is ever produced. The flag only selects
    // RTRC_IncompatTypes over RTRC_Other as the reported code.
    if ((record.flags & charstringRefusesDigits) != 0)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

ByteString StackItemNationalExternalFloat::asNationalString(const TNnational_string&) const
{
    // The stored bytes are returned as they are. The record is ignored, so no padding or
    // truncation to the target's length happens here.
    return value_.bytes();
}

ExternalFloat StackItemNationalExternalFloat::asExternalFloat(const TNexternal_float& record) const
{
    return ExternalFloat(value_, record);
}

NumericEdited StackItemNationalExternalFloat::asNumericEdited(const TNnumeric_edited& record) const
{
    return NumericEdited(value_, record);
}

NationalNumericEdited
StackItemNationalExternalFloat::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    // The shared picture helper formats from the EBCDIC form, so national and EBCDIC items edit
    // alike.
    return pictureitem::nationalNumericEdited(value_.convertToExternalFloat(), record);
}

NationalExternalFloat StackItemNationalExternalFloat::asNationalExternalFloat(const TNnational_external_float&) const
{
    // The record is ignored: the value is already of the target kind.
    return value_;
}

NationalExternalFloat StackItemNationalExternalFloat::asNationalExternalFloat() const
{
    return value_;
}
