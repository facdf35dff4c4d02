/*
 * Represents an index name on the evaluator's stack as an IndexName built from the index's record
 * and its stored value. A load reads the debuggee's image through indexstorage and decodes it with
 * the type's index-name record, and resultBuffer goes the other way, formatting the value into
 * raw_ and turning that into the stored image. Addition and subtraction step the index through
 * move. Comparisons and conversions to decimal or binary numbers use the occurrence number, while
 * asUnsigned gives the byte offset.
 */
#include "machine/StackItemIndexName.h"

#include <cstring>

#include "datatypes/FixedPointBinary.h"
#include "datatypes/IndexDataItem.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "machine/IndexStorage.h"

namespace {

// The occurrence number as a number of the other kinds: signed (an index
// set to 0 names occurrence 0), 8 bytes, 19 digits, scale 0.
TNfixed_point_binary occurrenceRecord()
{
    // Value-initialised, so the scale and every field not set below stay zero.
    TNfixed_point_binary r{};
    r.leaf = TE_FIXED_POINT_BINARY;
    r.flags = TN_BinarySigned;
    r.byteLength = 8;
    r.precision = 19;
    return r;
}

} // namespace

StackItemIndexName::StackItemIndexName(EvaluationEnvironment& environment, const IndexName& value, const TypeItem& type)
    : StackItem(environment, type), value_(value.record(), static_cast<unsigned long long>(value.value()))
{
    setHasValue(true);
}

StackItemIndexName::StackItemIndexName(const StackItemIndexName& other)
    : StackItem(other), value_(other.value_.record(), static_cast<unsigned long long>(other.value_.value()))
{
    // raw_ is copied byte for byte, so the copy hands out the same last formatted image until its
    // own resultBuffer rewrites it.
    std::memcpy(raw_, other.raw_, sizeof raw_);
}

StackItemIndexName::~StackItemIndexName() = default;

StackItem* StackItemIndexName::clone() const
{
    return new StackItemIndexName(*this);
}

std::uint64_t StackItemIndexName::size() const
{
    return type_.typeSize();
}

void StackItemIndexName::load(const DebuggeeLocation& where)
{
    // Zero-filled, so any byte that indexstorage::load does not write reads as zero when the image
    // is decoded.
    unsigned char image[8] = {};
    indexstorage::load(*this, where, image);
    value_ = IndexName(image, type_.typeEntry()->indexName);
    location_ = where;
    setHasValue(true);
}

void* StackItemIndexName::resultBuffer() const
{
    // The stored length comes from indexstorage. format writes that many bytes of the value into
    // raw_, and toImage then converts them in place into the debuggee's image, so the buffer is
    // rebuilt on every call.
    const unsigned n = indexstorage::length(*this);
    value_.format(raw_, n);
    indexstorage::toImage(raw_, n);
    return raw_;
}

void StackItemIndexName::move(std::uint64_t count, bool forwards)
{
    if (value_.record().elementLength != 0) {
        if (forwards)
            value_ += count;
        else
            value_ -= count;
        return;
    }
    // Without an element size the value is the occurrence number itself,
    // which a move between two such indexes takes over unchanged.
    const std::uint64_t number = forwards ? value_.value() + count : value_.value() - count;
    value_.convert(IndexName(value_.record(), static_cast<unsigned long long>(number)));
}

void StackItemIndexName::genAdd(const StackItem& right)
{
    // The count is the right operand read unsigned, so a negative right operand arrives as its
    // two's-complement value.
    move(right.asUnsigned(), true);
}

void StackItemIndexName::genSubtract(const StackItem& right)
{
    move(right.asUnsigned(), false);
}

void StackItemIndexName::genConvert(const StackItem& source)
{
    // The source is first made into an index of this item's record, so any kind that answers
    // asIndexName can be assigned.
    value_.convert(source.asIndexName(value_.record()));
}

int StackItemIndexName::compareWith(const StackItem& right) const
{
    // Both sides are compared by occurrence number, the right one after conversion to this item's
    // record, so position decides rather than the stored offset.
    const std::int64_t own = value_.occurrenceNumber();
    const std::int64_t other = right.asIndexName(value_.record()).occurrenceNumber();
    return own < other ? -1 : own > other ? 1 : 0;
}

int StackItemIndexName::genEQ(const StackItem& right)
{
    return compareWith(right) == 0;
}
int StackItemIndexName::genNE(const StackItem& right)
{
    return compareWith(right) != 0;
}
int StackItemIndexName::genLT(const StackItem& right)
{
    return compareWith(right) < 0;
}
int StackItemIndexName::genLE(const StackItem& right)
{
    return compareWith(right) <= 0;
}
int StackItemIndexName::genGT(const StackItem& right)
{
    return compareWith(right) > 0;
}
int StackItemIndexName::genGE(const StackItem& right)
{
    return compareWith(right) >= 0;
}

std::uint64_t StackItemIndexName::asUnsigned() const
{
    // The byte offset, one before the table as two's complement.
    return static_cast<std::uint64_t>(value_.offset());
}

FixedPointBinary StackItemIndexName::asFixedPointBinary(const TNfixed_point_binary& record) const
{
    return FixedPointBinary(record, static_cast<unsigned long long>(value_.occurrenceNumber()));
}

PackedDecimal StackItemIndexName::asPackedDecimal(const TNpacked_decimal&) const
{
    // The record asked for is not used: the occurrence number goes through a signed 8-byte binary
    // of 19 digits, which the decimal kind is then made from; the zoned and national forms below
    // do the same.
    return PackedDecimal(asFixedPointBinary(occurrenceRecord()));
}

ZonedDecimal StackItemIndexName::asZonedDecimal(const TNzoned_decimal&) const
{
    return ZonedDecimal(asFixedPointBinary(occurrenceRecord()));
}

NationalDecimal StackItemIndexName::asNationalDecimal(const TNnational_decimal&) const
{
    return NationalDecimal(asFixedPointBinary(occurrenceRecord()));
}

IndexName StackItemIndexName::asIndexName(const TNindex_name&) const
{
    // The other index keeps this item's record and raw stored value; the record passed is not
    // consulted.
    return IndexName(value_.record(), static_cast<unsigned long long>(value_.value()));
}

IndexDataItem StackItemIndexName::asIndexDataItem(const TNindex_data_item& record) const
{
    return IndexDataItem(record, static_cast<unsigned long long>(value_.value()));
}
