/*
 * Holds an index name as a raw unsigned 64-bit byte offset into a table, beside a record giving
 * the stored width (byteLength) and the length of one element (elementLength). offset signs the
 * value at the stored width, occurrenceNumber turns it into a 1-based occurrence, and += and -=
 * step by whole elements. convert and operator= carry an occurrence between index names of
 * different element lengths, and convert refuses an offset the target's width cannot hold. Records
 * built from decimal or binary sources have elementLength 0, for which the value is used as it is.
 */
#include "datatypes/IndexName.h"

#include <cstdio>
#include <limits>

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/IndexValueSupport.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"

using dataitem::refuse;

namespace {

// elementLength 0 makes occurrenceNumber return the signed value itself, and makes += and -= leave
// the value unchanged.
TNindex_name recordForDigits(unsigned digits)
{
    TNindex_name r{};
    r.leaf = TE_INDEX_NAME;
    r.byteLength = dataitem::binaryLengthForDigits(digits);
    r.elementLength = 0;
    return r;
}

} // namespace

IndexName::IndexName() : value_(0), record_{}
{
    record_.leaf = TE_INDEX_NAME;
}

IndexName::IndexName(const TypeItem& type)
    : value_(0), record_(dataitem::recordOf<TNindex_name>(type, TE_INDEX_NAME, __PRETTY_FUNCTION__, __LINE__))
{
    if (record_.byteLength == 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

IndexName::IndexName(const TNindex_name& record, unsigned long long value) : value_(value), record_(record) {}

IndexName::IndexName(const void* bytes, const TNindex_name& record) : value_(0), record_(record)
{
    fill(bytes, record);
}

IndexName::IndexName(const TNindex_name& record, long double value)
    : value_(indexvalue::truncated(value)), record_(record)
{}

IndexName::IndexName(const char* text, const TypeItem& type) : IndexName(type)
{
    value_ = indexvalue::fromText(text);
}

IndexName::IndexName(const PackedDecimal& source)
    : value_(indexvalue::integerOf(source)), record_(recordForDigits(source.record().precision))
{}

IndexName::IndexName(const ZonedDecimal& source)
    : value_(indexvalue::integerOf(source)), record_(recordForDigits(source.record().precision))
{}

IndexName::IndexName(const NationalDecimal& source)
    : value_(indexvalue::integerOf(source)), record_(recordForDigits(source.record().precision))
{}

IndexName::IndexName(const FixedPointBinary& source)
    : value_(source.value()), record_(recordForDigits(source.record().precision))
{}

IndexName::IndexName(const PackedDecimal& source, const TNindex_name& record)
    : value_(indexvalue::integerInto(source)), record_(record)
{}

// Compares the raw 64-bit values as unsigned, without the signing at the stored width that
// IndexDataItem::compare does.
int IndexName::compare(const IndexName& other) const
{
    return value_ < other.value_ ? -1 : value_ > other.value_ ? 1 : 0;
}

IndexName::operator long double() const
{
    return static_cast<long double>(value_);
}

IndexName::operator long long() const
{
    return static_cast<long long>(value_);
}

IndexName::operator unsigned long long() const
{
    return value_;
}

IndexName::operator DecimalFloat() const
{
    return DecimalFloat(static_cast<unsigned long long>(value_), DecimalFloat::Size128);
}

std::int64_t IndexName::offset() const
{
    // Signed at the stored width: the bits above it may hold anything.
    return indexvalue::signedAt(value_, record_.byteLength);
}

std::int64_t IndexName::occurrenceNumber() const
{
    const std::int64_t offset = this->offset();
    if (record_.elementLength == 0)
        return offset;
    // Rounded toward minus infinity, so that an offset before the table
    // never names occurrence 1.
    const auto element = static_cast<std::int64_t>(record_.elementLength);
    // Example with elementLength 10: offset 25 gives 2 + 1 = 3; offset -5 gives quotient 0,
    // lowered to -1, so occurrence 0; offset -10 divides exactly and also gives 0.
    std::int64_t quotient = offset / element;
    if (offset % element != 0 && offset < 0)
        --quotient;
    return quotient + 1;
}

// Unsigned arithmetic wraps modulo 2^64, so stepping below the table works: value 0 minus one
// element of 8 gives 2^64 - 8, which offset reads as -8.
IndexName& IndexName::operator+=(unsigned long long count)
{
    value_ += count * record_.elementLength;
    return *this;
}

IndexName& IndexName::operator-=(unsigned long long count)
{
    value_ -= count * record_.elementLength;
    return *this;
}

std::uint64_t IndexName::offsetOf(std::int64_t occurrence) const
{
    // An offset the index's bytes cannot hold would wrap into another
    // occurrence, or one 64 bits cannot: refused, as a program's compiler
    // refuses such a value.
    const auto length = static_cast<std::int64_t>(record_.elementLength);
    // Bounds occurrence - 1 so that the product below stays within 64 bits; convert calls this
    // only when elementLength is nonzero.
    const std::int64_t limit = std::numeric_limits<std::int64_t>::max() / length;
    const bool held = occurrence > -limit && occurrence - 1 <= limit;
    const std::int64_t offset = held ? (occurrence - 1) * length : 0;
    // Example: elementLength 100, byteLength 2 and occurrence 400 give offset 39900, which signed
    // at two bytes reads -25636, so it is refused.
    if (!held || indexvalue::signedAt(static_cast<std::uint64_t>(offset), record_.byteLength) != offset) {
        char text[160];
        std::snprintf(text, sizeof text, "occurrence %lld (its offset does not fit the index's %u bytes)",
                      static_cast<long long>(occurrence), static_cast<unsigned>(record_.byteLength));
        throw InvalidOp(InvalidOp::RTRC_SubscriptOutOfBounds, __PRETTY_FUNCTION__, __LINE__, text);
    }
    return static_cast<std::uint64_t>(offset);
}

IndexName& IndexName::convert(const IndexName& source)
{
    // The source's occurrence from 0, signed in two's complement.
    const auto q = static_cast<std::uint64_t>(source.occurrenceNumber() - 1);
    // Example: a source of elementLength 8 and value 16 is occurrence 3, so a target of
    // elementLength 20 gets offset 40; a target of elementLength 0 gets the zero-based occurrence
    // 2, or the source's raw value when the source too has elementLength 0.
    if (record_.elementLength != 0)
        value_ = offsetOf(source.occurrenceNumber());
    else
        value_ = source.record_.elementLength != 0 ? q : source.value_;
    return *this;
}

IndexName& IndexName::operator=(const IndexName& source)
{
    // Translates like convert but multiplies directly instead of going through offsetOf, so the
    // product takes no width test; the target keeps its own record.
    const std::uint64_t q =
        source.record_.elementLength != 0 ? static_cast<std::uint64_t>(source.occurrenceNumber() - 1) : source.value_;
    value_ = record_.elementLength != 0 ? q * record_.elementLength : q;
    return *this;
}

void IndexName::fill(const void* bytes, const TNindex_name& record)
{
    // Record first, so read uses the new byteLength.
    record_ = record;
    value_ = indexvalue::read(bytes, record_.byteLength, __PRETTY_FUNCTION__, __LINE__);
}

void IndexName::format(void* bytes, unsigned int size) const
{
    indexvalue::write(value_, bytes, size, __PRETTY_FUNCTION__, __LINE__);
}

int IndexName::format(char*) const
{
    return -1;
}
