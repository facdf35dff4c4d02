/*
 * Treats a compound item's bytes as COBOL alphanumeric group text: comparing it with any other
 * item, moving any item into it, and making each COBOL data type from it. Every path pads with the
 * EBCDIC space 0x40 and first checks, through requireLength, that the group's length is known now.
 * Comparisons and moves build the other side with asAlphaNumericGroup against sizedRecord, a copy
 * of this group's record with its length fixed to size(), so both sides share one length. A move
 * into a group holding its table's DEPENDING ON item widens the group to its largest length before
 * the bytes are written.
 */
#include "machine/StackItemCompound.h"

#include <algorithm>
#include <cstring>

#include "HostRecordAccess.h"
#include "datatypes/AlphaNumericEdited.h"
#include "datatypes/DbcsEdited.h"
#include "datatypes/ExternalFloat.h"
#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalDecimal.h"
#include "datatypes/NationalEdited.h"
#include "datatypes/NationalExternalFloat.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"
#include "services/ByteOrder.h"
#include "services/InvalidOp.h"
#include "types/ComputedSize.h"

// The group side of a compound item: its bytes taken as alphanumeric text,
// compared with other items and made into the COBOL data types.

namespace {

// The pad byte for every short side.
constexpr unsigned char ebcdicSpace = 0x40;

} // namespace

ByteString StackItemCompound::text() const
{
    const auto* bytes = static_cast<const unsigned char*>(resultBuffer());
    // For an enumeration the length is the inner item's, matching the bytes resultBuffer hands
    // back.
    const std::uint64_t n = inner_ != nullptr ? inner_->size() : size();
    return ByteString(bytes, static_cast<unsigned>(n));
}

ByteString StackItemCompound::paddedText(std::uint64_t n) const
{
    requireLength();
    ByteString t = text();
    // Padding only lengthens: text of 6 bytes asked for at 4 comes back with all 6.
    while (t.length() < n)
        t += ebcdicSpace;
    return t;
}

void StackItemCompound::requireLength() const
{
    // There is nothing to check when the group was made at its largest length or its length does
    // not depend on a count.
    if (atMaximum_ || !computedsize::isUnknown(type_))
        return;
    // A receiving item carries no name of its own: the group's record has it.
    const char* shown = name();
    if (shown == nullptr || shown[0] == '\0') {
        const _TYPE_ENTRY* entry = type_.typeEntry();
        shown = entry != nullptr ? typeEntryName(*entry) : nullptr;
    }
    // The fallback words keep the refusal readable when neither the item nor its record has a
    // name.
    computedsize::refuseUnknown(type_, shown != nullptr && shown[0] != '\0' ? shown : "the group", __PRETTY_FUNCTION__,
                                __LINE__);
}

TNclass StackItemCompound::sizedRecord() const
{
    const _TYPE_ENTRY* entry = type_.typeEntry();
    if (entry == nullptr)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    requireLength();
    TNclass record = entry->klass;
    // Only a dynamically sized record is rewritten: clearing the flag and the size expression
    // makes the other side use byteSize, here this group's current size.
    if (classSizeIsDynamic(record)) {
        record.flags &= ~static_cast<UBYTE4>(TNclass_DynamicSize);
        record.size.byteSize = static_cast<UBYTE4>(size());
        record.sizeExpressionLength = 0;
    }
    return record;
}

int StackItemCompound::compareAsGroup(const StackItem& right) const
{
    const TNclass record = sizedRecord();
    ByteString left = text();
    ByteString other = right.asAlphaNumericGroup(record);
    // Both sides are padded to the longer: a 2-byte group against 3 bytes of other text gets 0x40
    // as its third byte, so it sorts below the other when that byte is above 0x40.
    while (left.length() < other.length())
        left += ebcdicSpace;
    while (other.length() < left.length())
        other += ebcdicSpace;
    const int c = std::memcmp(left.data(), other.data(), left.length());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Each relation turns the -1, 0 or 1 of compareAsGroup into the int truth value 1 or 0.
int StackItemCompound::genEQ(const StackItem& right)
{
    return compareAsGroup(right) == 0;
}
int StackItemCompound::genNE(const StackItem& right)
{
    return compareAsGroup(right) != 0;
}
int StackItemCompound::genLT(const StackItem& right)
{
    return compareAsGroup(right) < 0;
}
int StackItemCompound::genLE(const StackItem& right)
{
    return compareAsGroup(right) <= 0;
}
int StackItemCompound::genGT(const StackItem& right)
{
    return compareAsGroup(right) > 0;
}
int StackItemCompound::genGE(const StackItem& right)
{
    return compareAsGroup(right) >= 0;
}

void StackItemCompound::genConvert(const StackItem& source)
{
    // An enumeration takes the value as its underlying type, not as group text.
    if (isEnumeration()) {
        inner_->genConvert(source);
        return;
    }
    // A group that holds its table's DEPENDING ON item receives its largest
    // length, whatever the count says now: the move sets the count too.
    if (const std::uint64_t largest = computedsize::maximumSize(type_); largest != 0 && !atMaximum_) {
        // Dropping the buffer makes buffer() reallocate at the larger size; the flag also lets
        // requireLength pass.
        atMaximum_ = true;
        hasBuffer_ = false;
        buffer_.clear();
    }
    // sizedRecord is taken after widening, so the source is asked for text at the new length.
    const ByteString t = source.asAlphaNumericGroup(sizedRecord());
    const std::uint64_t n = size();
    unsigned char* target = buffer();
    // Source text longer than the group is cut at size(); shorter text is filled with 0x40, e.g. 3
    // bytes into a 5-byte group leave two spaces.
    for (std::uint64_t i = 0; i < n; ++i)
        target[i] = i < t.length() ? t[static_cast<unsigned>(i)] : ebcdicSpace;
}

ByteString StackItemCompound::asAlphaNumericGroup(const TNclass& record) const
{
    // classByteSize gives the target group's length to pad to.
    return paddedText(classByteSize(record));
}

ByteString StackItemCompound::asCharstring(const TNcharstring& record) const
{
    return paddedText(record.size.length);
}

ByteString StackItemCompound::asNationalString(const TNnational_string& record) const
{
    return paddedText(record.size.length);
}

ByteString StackItemCompound::asDbcsString(const TNdbcs_string& record) const
{
    return paddedText(record.length);
}

// Each edited, float and decimal type is built from the group's bytes padded to the target's
// length, so its constructor has at least that many bytes to read.
NumericEdited StackItemCompound::asNumericEdited(const TNnumeric_edited& record) const
{
    return NumericEdited(paddedText(record.length).data(), record);
}

AlphaNumericEdited StackItemCompound::asAlphaNumericEdited(const TNalpha_numeric_edited& record) const
{
    return AlphaNumericEdited(paddedText(record.length).data(), record);
}

ExternalFloat StackItemCompound::asExternalFloat(const TNexternal_float& record) const
{
    return ExternalFloat(paddedText(record.length).data(), record);
}

NationalExternalFloat StackItemCompound::asNationalExternalFloat(const TNnational_external_float& record) const
{
    return NationalExternalFloat(paddedText(record.length).data(), record);
}

NationalNumericEdited StackItemCompound::asNationalNumericEdited(const TNnational_numeric_edited& record) const
{
    return NationalNumericEdited(paddedText(record.length).data(), record);
}

NationalEdited StackItemCompound::asNationalEdited(const TNnational_edited& record) const
{
    return NationalEdited(paddedText(record.length).data(), record);
}

DbcsEdited StackItemCompound::asDbcsEdited(const TNdbcs_edited& record) const
{
    return DbcsEdited(paddedText(record.length).data(), record);
}

PackedDecimal StackItemCompound::asPackedDecimal(const TNpacked_decimal& record) const
{
    return PackedDecimal(paddedText(record.byteLength).data(), record);
}

ZonedDecimal StackItemCompound::asZonedDecimal(const TNzoned_decimal& record) const
{
    return ZonedDecimal(paddedText(record.byteLength).data(), record);
}

NationalDecimal StackItemCompound::asNationalDecimal(const TNnational_decimal& record) const
{
    return NationalDecimal(paddedText(record.byteLength).data(), record);
}

FixedPointBinary StackItemCompound::asFixedPointBinary(const TNfixed_point_binary& record) const
{
    // Only 2, 4 and 8 byte binaries are taken, which also keeps the copy within the 8-byte host
    // array.
    if (record.byteLength != 2 && record.byteLength != 4 && record.byteLength != 8)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // The first bytes are the debuggee's big-endian binary image; the value
    // class takes them in host order.
    unsigned char host[8];
    // paddedText gives at least byteLength bytes, so the reversed copy never reads past the text.
    byteorder::reverseCopy(host, paddedText(record.byteLength).data(), record.byteLength);
    return FixedPointBinary(host, record);
}
