/*
 * Holds an index data item as a raw unsigned 64-bit value beside its type record, whose byteLength
 * is the stored width. Constructors take the value from bytes through indexvalue::read, from a
 * long double by truncation, from text, or from a packed or zoned decimal, sizing a fresh record
 * from the source's precision; a national decimal is refused. compare signs each value at its own
 * width, while the conversions hand out the 64 bits as they stand and format writes them back
 * through indexvalue::write.
 */
#include "datatypes/IndexDataItem.h"

#include "datatypes/DataItemSupport.h"
#include "datatypes/DecimalFloat.h"
#include "datatypes/IndexValueSupport.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"

using dataitem::refuse;

namespace {

TNindex_data_item recordForDigits(unsigned digits)
{
    TNindex_data_item r{};
    r.leaf = TE_INDEX_DATA_ITEM;
    r.byteLength = dataitem::binaryLengthForDigits(digits);
    return r;
}

} // namespace

IndexDataItem::IndexDataItem() : value_(0), record_{}
{
    record_.leaf = TE_INDEX_DATA_ITEM;
}

IndexDataItem::IndexDataItem(const TypeItem& type)
    : value_(0), record_(dataitem::recordOf<TNindex_data_item>(type, TE_INDEX_DATA_ITEM, __PRETTY_FUNCTION__, __LINE__))
{
    if (record_.byteLength == 0)
        refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

IndexDataItem::IndexDataItem(const TNindex_data_item& record, unsigned long long value) : value_(value), record_(record)
{}

IndexDataItem::IndexDataItem(const void* bytes, const TNindex_data_item& record) : value_(0), record_(record)
{
    fill(bytes, record);
}

IndexDataItem::IndexDataItem(const TNindex_data_item& record, long double value)
    : value_(indexvalue::truncated(value)), record_(record)
{}

// Delegating first means a zero-width type is refused before the text is parsed.
IndexDataItem::IndexDataItem(const char* text, const TypeItem& type) : IndexDataItem(type)
{
    value_ = indexvalue::fromText(text);
}

// The record is built from the decimal's precision through binaryLengthForDigits; the two-argument
// form below keeps the caller's record and uses integerInto instead.
IndexDataItem::IndexDataItem(const PackedDecimal& source)
    : value_(indexvalue::integerOf(source)), record_(recordForDigits(source.record().precision))
{}

IndexDataItem::IndexDataItem(const ZonedDecimal& source)
    : value_(indexvalue::integerOf(source)), record_(recordForDigits(source.record().precision))
{}

IndexDataItem::IndexDataItem(const PackedDecimal& source, const TNindex_data_item& record)
    : value_(indexvalue::integerInto(source)), record_(record)
{}

IndexDataItem::IndexDataItem(const NationalDecimal&) : value_(0), record_{}
{
    refuse(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

int IndexDataItem::compare(const IndexDataItem& other) const
{
    // Each value signed at its stored width, as the program compares them:
    // an item read as FFFFFFFD equals an index name one occurrence before
    // its table, whose value holds the sign in every bit.
    const std::int64_t own = indexvalue::signedAt(value_, record_.byteLength);
    const std::int64_t theirs = indexvalue::signedAt(other.value_, other.record_.byteLength);
    return own < theirs ? -1 : own > theirs ? 1 : 0;
}

IndexDataItem::operator long double() const
{
    return static_cast<long double>(value_);
}

// Unlike compare, no sign is taken at the stored width: the 64 bits are cast as they stand.
IndexDataItem::operator long long() const
{
    return static_cast<long long>(value_);
}

IndexDataItem::operator unsigned long long() const
{
    return value_;
}

IndexDataItem::operator DecimalFloat() const
{
    return DecimalFloat(static_cast<unsigned long long>(value_), DecimalFloat::Size128);
}

// Copies only the value; this item keeps its own record and width.
IndexDataItem& IndexDataItem::convert(const IndexDataItem& source)
{
    value_ = source.value_;
    return *this;
}

void IndexDataItem::fill(const void* bytes, const TNindex_data_item& record)
{
    // The record is replaced first so that read uses the new byteLength.
    record_ = record;
    value_ = indexvalue::read(bytes, record_.byteLength, __PRETTY_FUNCTION__, __LINE__);
}

void IndexDataItem::format(void* bytes, unsigned int size) const
{
    // Writes at the caller's size, not at record_.byteLength.
    indexvalue::write(value_, bytes, size, __PRETTY_FUNCTION__, __LINE__);
}

// No text form: -1 for every value.
int IndexDataItem::format(char*) const
{
    return -1;
}
