/*
 * Wraps a FixedPointBinary value as a stack item whose type must carry a binary record of nonzero
 * byte length. raw_ caches the big-endian image: load fills it from debuggee storage and then
 * decodes the host-order value, while resultBuffer encodes it again from value_ on every call. The
 * constructors call resultBuffer once, so raw_ matches the value from the start. Arithmetic
 * updates value_ in place, and add, subtract, multiply and divide then replace the item's type
 * with the created type for the value's new record. Most conversions out build the target datatype
 * straight from value_.
 */
#include "machine/StackItemFixedPointBinary.h"

#include <cstring>
#include <typeinfo>

#include "datatypes/AlphaNumericEdited.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FloatNumber.h"
#include "datatypes/IndexName.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/EndianReverse.h"
#include "machine/StackItemFigConstant.h"
#include "machine/StackItemIndexName.h"
#include "machine/NationalEditedDigits.h"
#include "services/InvalidOp.h"
#include "types/CreatedTypeItem.h"

namespace {

// Character-string targets with this flag take no decimal characters.
constexpr UBYTE4 charstringRefusesDigits = 0x20;

// load accepts only these widths: 0, 3, 5, 6 or 7 bytes fail with RTRC_Other before any read.
bool storableLength(unsigned n)
{
    return n == 1 || n == 2 || n == 4 || n == 8;
}

} // namespace

StackItemFixedPointBinary::StackItemFixedPointBinary(EvaluationEnvironment& environment, const FixedPointBinary& value,
                                                     const TypeItem& type)
    : StackItem(environment, type), value_(value)
{
    // Goes through entry(), which itself throws RTRC_Other when the type holds no binary record.
    if (entry().byteLength == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    // Called for its effect: it fills raw_ with the value's image before any caller asks for the
    // bytes.
    resultBuffer();
    setHasValue(true);
}

StackItemFixedPointBinary::StackItemFixedPointBinary(EvaluationEnvironment& environment, const FixedPointBinary& value,
                                                     AssignedType type)
    : StackItem(environment, type), value_(value)
{
    if (entry().byteLength == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    resultBuffer();
    setHasValue(true);
}

StackItemFixedPointBinary::StackItemFixedPointBinary(const StackItemFixedPointBinary& other)
    : StackItem(other), value_(other.value_)
{
    // raw_ is copied bytewise along with value_, so a clone keeps the image as it was.
    std::memcpy(raw_, other.raw_, sizeof raw_);
}

StackItemFixedPointBinary::~StackItemFixedPointBinary() = default;

StackItem* StackItemFixedPointBinary::clone() const
{
    return new StackItemFixedPointBinary(*this);
}

const TNfixed_point_binary& StackItemFixedPointBinary::entry() const
{
    const _TYPE_ENTRY* e = type_.typeEntry();
    if (e == nullptr || e->leaf != TE_FIXED_POINT_BINARY)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    return e->binary;
}

std::uint64_t StackItemFixedPointBinary::size() const
{
    return type_.typeSize();
}

void* StackItemFixedPointBinary::resultBuffer() const
{
    const TNfixed_point_binary& e = entry();
    const unsigned n = e.byteLength;
    unsigned char image[8] = {};
    // format writes n bytes, signed when the record's TN_BinarySigned flag is set, and
    // EndianReverse turns them to storage order; a 2-byte signed item holding -1 gives FF FF. Only
    // the first n bytes of raw_ are rewritten.
    value_.format(image, n, (e.flags & TN_BinarySigned) != 0 ? 1 : 0);
    EndianReverse(image, n);
    std::memcpy(raw_, image, n);
    return raw_;
}

void StackItemFixedPointBinary::load(const DebuggeeLocation& where)
{
    // A location of kind none leaves the item marked as having no value before the throw.
    setHasValue(where.kind() != DebuggeeLocation::none);
    if (where.kind() == DebuggeeLocation::none)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const TNfixed_point_binary& e = entry();
    const unsigned n = e.byteLength;
    if (!storableLength(n))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    unsigned char image[8] = {};
    ReadDebuggeeData(image, n, where);
    // raw_ keeps the bytes in storage order; only the local image is reversed so fill can decode
    // it in host order.
    std::memcpy(raw_, image, n);
    EndianReverse(image, n);
    value_.fill(image, e);
    location_ = where;
    setHasValue(true);
}

void StackItemFixedPointBinary::retype()
{
    // Makes the item's type follow whatever record the last operation left in value_.
    type_ = *CreatedTypeItem::findOrCreateFixedPointBinaryType(value_.record());
}

void StackItemFixedPointBinary::genAdd(const StackItem& right)
{
    // The right operand is converted to this value's record before the operation, and the type is
    // redone afterwards; subtract, multiply and divide follow the same steps.
    value_ += right.asFixedPointBinary(value_.record());
    retype();
}

void StackItemFixedPointBinary::genSubtract(const StackItem& right)
{
    value_ -= right.asFixedPointBinary(value_.record());
    retype();
}

void StackItemFixedPointBinary::genMult(const StackItem& right)
{
    value_ *= right.asFixedPointBinary(value_.record());
    retype();
}

void StackItemFixedPointBinary::genDivide(const StackItem& right)
{
    value_ /= right.asFixedPointBinary(value_.record());
    retype();
}

void StackItemFixedPointBinary::genPow(const StackItem& right, unsigned int n)
{
    value_.power(right.asFixedPointBinary(value_.record()), n);
}

void StackItemFixedPointBinary::genNegate()
{
    value_ = -value_;
}

void StackItemFixedPointBinary::genConvert(const StackItem& source)
{
    const TNfixed_point_binary& r = value_.record();
    // A binary sender moves exactly (its digits are cut before any scaling),
    // and group bytes, figurative constants and index values keep their own
    // conversions. Any other sender may hold more than 64 bits once scaled
    // to this item's places (a product of 27 digits, a zoned item of 20, a
    // floating 1.0E10): it is cut to this item's digits as a decimal first,
    // as a MOVE into a packed item cuts it, and only then made binary.
    if (r.precision == 0 || r.precision > 18 || typeid(source) == typeid(StackItemFixedPointBinary) ||
        source.isCompound() || dynamic_cast<const StackItemFigConstant*>(&source) != nullptr ||
        dynamic_cast<const StackItemIndexName*>(&source) != nullptr) {
        value_.convert(source.asFixedPointBinary(r));
        return;
    }
    // A packed shape mirroring the binary record, with the same precision and scale, places taken
    // from a negative scale, and signed when the binary is. byteLength precision / 2 + 1 holds the
    // digits plus the sign nibble, so 9 digits take 5 bytes.
    TNpacked_decimal shape{};
    shape.leaf = TE_PACKED_DECIMAL;
    shape.flags = (r.flags & TN_BinarySigned) != 0 ? TN_DecimalSigned : 0;
    shape.precision = r.precision;
    shape.decimalPlaces = static_cast<UBYTE1>(r.scale < 0 ? -r.scale : 0);
    shape.scale = r.scale;
    shape.byteLength = static_cast<UBYTE1>(r.precision / 2 + 1);
    // cut starts from empty bytes; convert moves the source into it at the shape's digits, and
    // only then is the result made binary under record r.
    PackedDecimal cut(shape, PackedDecimal::Bytes());
    cut.convert(source.asPackedDecimal(shape));
    value_ = FixedPointBinary(cut, r);
}

int StackItemFixedPointBinary::compareWith(const StackItem& right) const
{
    // Packed and zoned operands would be cut to this item's scale on the way
    // into binary (12 would equal 12.5): they compare as exact decimals.
    const _TYPE_ENTRY* e = right.formatType().typeEntry();
    if (e != nullptr && (e->leaf == TE_PACKED_DECIMAL || e->leaf == TE_ZONED_DECIMAL)) {
        // Both sides are compared as packed, and the record handed to the operand is left all
        // zero.
        TNpacked_decimal any{};
        return PackedDecimal(value_).compare(right.asPackedDecimal(any));
    }
    return value_.compare(right.asFixedPointBinary(value_.record()));
}

int StackItemFixedPointBinary::genEQ(const StackItem& right)
{
    // Each relation maps the sign from compareWith to 1 or 0.
    return compareWith(right) == 0;
}

int StackItemFixedPointBinary::genNE(const StackItem& right)
{
    return compareWith(right) != 0;
}

int StackItemFixedPointBinary::genLT(const StackItem& right)
{
    return compareWith(right) < 0;
}

int StackItemFixedPointBinary::genLE(const StackItem& right)
{
    return compareWith(right) <= 0;
}

int StackItemFixedPointBinary::genGT(const StackItem& right)
{
    return compareWith(right) > 0;
}

int StackItemFixedPointBinary::genGE(const StackItem& right)
{
    return compareWith(right) >= 0;
}

int StackItemFixedPointBinary::isZero() const
{
    // Gives 1 when operator! reports the value as zero, and 0 otherwise.
    return !value_ ? 1 : 0;
}

std::uint64_t StackItemFixedPointBinary::asUnsigned() const
{
    return static_cast<unsigned long long>(value_);
}

std::int64_t StackItemFixedPointBinary::asSigned() const
{
    return static_cast<long long>(value_);
}

FloatNumber StackItemFixedPointBinary::asLongDouble() const
{
    return FloatNumber(static_cast<long double>(value_));
}

FloatNumber StackItemFixedPointBinary::realPart() const
{
    return asLongDouble();
}

FloatNumber StackItemFixedPointBinary::imaginaryPart() const
{
    // A binary value has no imaginary part: it is always zero.
    return FloatNumber(0.0L);
}

DecimalFloat StackItemFixedPointBinary::asDecimalFloat() const
{
    return static_cast<DecimalFloat>(value_);
}

PackedDecimal StackItemFixedPointBinary::asPackedDecimal(const TNpacked_decimal&) const
{
    // The record is not used here or in the conversions below that take none: the target is built
    // from value_ alone.
    return PackedDecimal(value_);
}

ZonedDecimal StackItemFixedPointBinary::asZonedDecimal(const TNzoned_decimal&) const
{
    return ZonedDecimal(value_);
}

NationalDecimal StackItemFixedPointBinary::asNationalDecimal(const TNnational_decimal&) const
{
    return NationalDecimal(value_);
}

FixedPointBinary StackItemFixedPointBinary::asFixedPointBinary(const TNfixed_point_binary&) const
{
    return value_;
}

IndexName StackItemFixedPointBinary::asIndexName(const TNindex_name&) const
{
    return IndexName(value_);
}

ByteString StackItemFixedPointBinary::displayText(const FixedPointBinary& value)
{
    // A zoned number at the value's own precision, rendered as text.
    return ZonedDecimal(value, value.precision()).toCharstring();
}

ByteString StackItemFixedPointBinary::asCharstring(const TNcharstring& record) const
{
    // A target whose flags carry charstringRefusesDigits makes the move incompatible.
    if ((record.flags & charstringRefusesDigits) != 0)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    return displayText(value_);
}

ByteString StackItemFixedPointBinary::asNationalString(const TNnational_string&) const
{
    return convertToNational(displayText(value_));
}

ExternalFloat StackItemFixedPointBinary::asExternalFloat(const TNexternal_float& record) const
{
    return ExternalFloat(value_, record);
}

AlphaNumericEdited StackItemFixedPointBinary::asAlphaNumericEdited(const TNalpha_numeric_edited& record) const
{
    return AlphaNumericEdited(displayText(value_), record);
}

NumericEdited StackItemFixedPointBinary::asNumericEdited(const TNnumeric_edited& record) const
{
    return NumericEdited(value_, record);
}

NationalEdited StackItemFixedPointBinary::asNationalEdited(const TNnational_edited& record) const
{
    // nationalEditedDigits gets the value's precision and scale separately from the national
    // decimal made from it.
    return nationalEditedDigits(NationalDecimal(value_), value_.precision(), value_.scale(), record);
}

NationalNumericEdited StackItemFixedPointBinary::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    return NationalNumericEdited(value_, record);
}

NationalExternalFloat StackItemFixedPointBinary::asNationalExternalFloat(const TNnational_external_float& record) const
{
    return NationalExternalFloat(value_, record);
}

ByteString StackItemFixedPointBinary::asAlphaNumericGroup(const TNclass&) const
{
    // A value read from a variable gives byteLength bytes, which resultBuffer encodes again from
    // value_; a computed one is rebuilt from value() under a copy of its record with scale 0, then
    // shown as display digits.
    if (loadedFromVariable()) {
        const auto* bytes = static_cast<const unsigned char*>(resultBuffer());
        return ByteString(bytes, entry().byteLength);
    }
    TNfixed_point_binary integral = value_.record();
    integral.scale = 0;
    return displayText(FixedPointBinary(integral, static_cast<unsigned long long>(value_.value())));
}
