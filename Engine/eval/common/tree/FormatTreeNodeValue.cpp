/*
 * Turns the value behind a format node into display text for the host. FormatValue records the
 * representation it was asked for and resolves it through shownRepresentation, where 0 becomes the
 * type's default. It then calls format and keeps the result in formattedValue_, so the returned
 * pointer stays valid until the next call. format sends values that are not SQL host variables to
 * formatProgramValue. For an SQL entry, format reads the whole stored value from the debuggee into
 * the node's own buffer, cuts varying-length kinds down to their length prefix, and hands the
 * bytes to a formatter for the type. refusedRepresentation tests each representation the type
 * offers by formatting the value once in it.
 */
#include "tree/FormatTreeNode.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "tree/SqlHostVariable.h"
#include "tree/UpdateTreeNode.h"
#include "types/SqlTypeCodes.h"
#include "types/SqlTypeEntry.h"

namespace {

// The function name that every trace and InvalidOp raised in this file reports, whichever helper
// raises it.
const char formatName[] = "ByteString FormatTreeNode::format(DBG_REPS, UBYTE4) const";

// Traces the SQL code and throws RTRC_InvalidFormat. The line is the caller's, so the trace points
// at the case that refused the type.
[[noreturn]] void cannotFormat(std::uint32_t code, unsigned line)
{
    SVC::fTrace(formatName, line, "Cannot format type %d", static_cast<int>(code));
    throw InvalidOp(InvalidOp::RTRC_InvalidFormat, formatName, line);
}

// Used where a declared or computed length is outside what the type allows, for example a float
// declared with 6 bytes. It traces the length as well as the code.
[[noreturn]] void invalidSize(std::uint64_t length, std::uint32_t code, unsigned line)
{
    SVC::fTrace(formatName, line, "Invalid size of %d for type %d", static_cast<int>(length), static_cast<int>(code));
    throw InvalidOp(InvalidOp::RTRC_InvalidFormat, formatName, line);
}

// Length prefixes are stored most significant byte first, whatever the host's byte order. For
// example, bytes 00 00 01 02 give 258.
std::uint32_t bigEndian32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Two-byte prefix, most significant byte first: bytes 00 0A give 10.
std::uint32_t bigEndian16(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 8) | p[1];
}

// Reads count bytes: a read that gives fewer is a failure to read the
// value (the missing bytes are never taken as zeros).
void readAll(const DebuggeeLocation& location, unsigned char* bytes, unsigned count)
{
    if (location.read(bytes, count) != count)
        throw InvalidOp(InvalidOp::RTRC_InvalidReference, formatName, __LINE__);
}

// Host reads take 32-bit counts; a larger value cannot be read at once.
unsigned readableCount(std::uint64_t count, std::uint32_t code, unsigned line)
{
    // The count comes from sqlByteSize or from a length prefix. A value larger than 0xFFFFFFFF
    // bytes is refused as an invalid size rather than read cut short.
    if (count > std::numeric_limits<std::uint32_t>::max())
        invalidSize(count, code, line);
    return static_cast<unsigned>(count);
}

} // namespace

// These texts are built once, on the first call, and are shared by every node. Callers get a
// reference to the same object each time.
const ByteString& FormatTreeNode::openText()
{
    static const ByteString text(reinterpret_cast<const unsigned char*>("{ "), 2);
    return text;
}

const ByteString& FormatTreeNode::closeText()
{
    static const ByteString text(reinterpret_cast<const unsigned char*>(" }"), 2);
    return text;
}

const ByteString& FormatTreeNode::separatorText()
{
    static const ByteString text(reinterpret_cast<const unsigned char*>(", "), 2);
    return text;
}

const ByteString& FormatTreeNode::dotsText()
{
    static const ByteString text(reinterpret_cast<const unsigned char*>("..."), 3);
    return text;
}

// Returned for a value with no text, such as a zero count, null data, or an SQL array whose first
// element cannot be queried.
const ByteString& FormatTreeNode::emptyText()
{
    static const ByteString text;
    return text;
}

// Unlike the text formatter's fallback to an empty entry, this requires an SQL entry. No type
// entry (module 0) throws RTRC_InvalidFormat, and a non-SQL entry throws through cannotFormat with
// its leaf.
SqlTypeEntry FormatTreeNode::sqlEntry() const
{
    const _TYPE_ENTRY* e = formatType_.typeIndex().module() == 0 ? nullptr : formatType_.typeEntry();
    if (e == nullptr)
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, formatName, __LINE__);
    if (!SqlTypeEntry::isSqlEntry(e))
        cannotFormat(e->leaf, __LINE__);
    return SqlTypeEntry(*e);
}

// Frees the node's current buffer and makes a new one of size bytes. Any pointer into the old
// buffer is stale afterwards, which is why keep and reread in format copy the wanted bytes out
// first.
unsigned char* FormatTreeNode::replaceEvaluationBuffer(std::uint64_t size) const
{
    freeBuffer();
    const_cast<FormatTreeNode*>(this)->ensureBuffer(size);
    return const_cast<unsigned char*>(ownBuffer());
}

// Returns 1012 when isAggregate holds and 0 otherwise. text points into formattedValue_, so it
// stays valid only until the next FormatValue on this node.
std::uint16_t FormatTreeNode::FormatValue(DBG_REPS rep, StackItem&, const char*& text, unsigned int maxLength) const
{
    // Kept also when the representation is refused: a child's expression
    // follows what the host asked for.
    representation_ = shownIn_ = rep;
    const DBG_REPS shown = shownRepresentation(rep);
    shownIn_ = shown;
    // format writes into a local first, so a format that throws leaves the previous
    // formattedValue_ in place.
    ByteString value = format(shown, maxLength);
    formattedValue_ = std::move(value);
    text = reinterpret_cast<const char*>(formattedValue_.data());
    return isAggregate() ? 1012 : 0;
}

DBG_REPS FormatTreeNode::shownRepresentation(DBG_REPS rep) const
{
    // 0 stands for the default of the node's data type; a representation
    // its data type does not offer is refused rather than shown wrongly.
    // An SQL host variable's formatters take the representation as they
    // always did; only 0 is made its default.
    const _TYPE_ENTRY* e = formatType_.typeIndex().module() == 0 ? nullptr : formatType_.typeEntry();
    if (rep != 0 && SqlTypeEntry::isSqlEntry(e))
        return rep;
    const DebugType::FormatInfo* row = DebugType::instance().resultTypes(formatType_, rank());
    if (rep == 0)
        return DebugType::defaultRepresentation(*row);
    if (!DebugType::offers(*row, rep))
        throw InvalidOp(InvalidOp::RTRC_InvalidFormat, formatName, __LINE__);
    return rep;
}

// Returns true when the value shows in some representation other than rep, or when rep is not in
// the type's row; offered then holds the choices to propose. Example: for row {8,1} with rep 8,
// where only 1 formats, offered is {1} and the result is true. For row {8} with rep 8, where it
// formats, the result is false. Each trial runs a full format, which can replace the node's
// buffer.
bool FormatTreeNode::refusedRepresentation(DBG_REPS rep, unsigned int maxLength, std::vector<DBG_REPS>& offered) const
{
    offered.clear();
    if (rep == 0)
        return false;
    try {
        const DebugType::FormatInfo* row = DebugType::instance().resultTypes(formatType_, rank());
        bool other = false;
        for (unsigned i = 0; i < row->count(); ++i) {
            const DBG_REPS r = row->representation(i);
            try {
                format(r, maxLength);
            } catch (...) {
                continue;
            }
            offered.push_back(r);
            other = other || r != rep;
        }
        // A representation the type does not offer is answered with every
        // one it does, whether or not this value shows in each (a 16-byte
        // float too small for the host shows in 1 only, but its type offers
        // 8 and 1).
        const bool listed = DebugType::offers(*row, rep);
        if (offered.empty() || !listed) {
            offered.clear();
            for (unsigned i = 0; i < row->count(); ++i)
                offered.push_back(row->representation(i));
        }
        return other || !listed;
    } catch (...) {
        offered.clear();
        return false;
    }
}

// Aggregates are SQL arrays (elementCount above 0), the three file-reference kinds with their
// nullable forms, and program values whose programDataType is one of the listed codes.
bool FormatTreeNode::isAggregate() const
{
    const _TYPE_ENTRY* e = formatType_.typeIndex().module() == 0 ? nullptr : formatType_.typeEntry();
    if (SqlTypeEntry::isSqlEntry(e)) {
        const SqlTypeEntry entry(*e);
        if (entry.elementCount() > 0)
            return true;
        switch (entry.sqlType()) {
        case sqlBlobFile:
        case sqlNullable(sqlBlobFile):
        case sqlClobFile:
        case sqlNullable(sqlClobFile):
        case sqlDbclobFile:
        case sqlNullable(sqlDbclobFile): return true;
        default: return false;
        }
    }
    switch (DebugType::programDataType(formatType_)) {
    case 6:
    case 7:
    case 15:
    case 21:
    case 23: return true;
    default: return false;
    }
}

ByteString FormatTreeNode::format(DBG_REPS rep, unsigned int maxLength) const
{
    if (SVC::tracing()) {
        ByteString id = debugNodeIdentifier();
        SVC::fTrace(formatName, __LINE__, "Formatting of node %s with representation %d",
                    reinterpret_cast<const char*>(id.data()), rep);
    }
    const _TYPE_ENTRY* typeEntry = formatType_.typeIndex().module() == 0 ? nullptr : formatType_.typeEntry();
    if (!SqlTypeEntry::isSqlEntry(typeEntry))
        return formatProgramValue(rep, maxLength);
    const SqlTypeEntry entry = sqlEntry();
    const std::uint32_t code = entry.sqlType();
    // SQL code 0 is refused before anything is read.
    if (code == 0)
        cannotFormat(code, __LINE__);

    // The value's address is the entry's address plus the node's offset, with addressBytes as the
    // address width.
    DebuggeeLocation location(DebuggeeAddress(entry.address() + static_cast<std::uint64_t>(offset()),
                                              static_cast<int>(entry.addressBytes())));

    // An SQL array is formatted from its first element's type. If element 1 cannot be queried, the
    // array shows as empty text.
    if (entry.elementCount() > 0) {
        UpdateTreeNode* first = nullptr;
        if (QueryArrayElementInfo(1, first) == 0 && first != nullptr)
            return formatAddressAsArray(location, first->typeOfDataItem(), maxLength);
        return emptyText();
    }

    const std::uint32_t declared = entry.length();
    std::uint64_t size = sqlByteSize(static_cast<int>(code), declared);
    // A file name is read starting 12 bytes before the address, with 10 more bytes. Its 4-byte
    // length is the first thing in the buffer, and keep(12, n) takes the text from the original
    // address.
    if (code == sqlFileName) {
        location.increment(-12);
        size += 10;
    }
    // count is the whole stored size, including any length prefix. A zero size reads nothing.
    const unsigned count = readableCount(size, code, __LINE__);
    unsigned char* bytes = replaceEvaluationBuffer(count);
    if (count != 0)
        readAll(location, bytes, count);

    // Keeps n bytes from an offset of the buffer read as the whole buffer.
    auto keep = [this, &bytes](unsigned from, std::uint64_t n) {
        // The part is copied out before the buffer is replaced, because replaceEvaluationBuffer
        // frees the bytes it is cut from.
        std::vector<unsigned char> part(bytes + from, bytes + from + n);
        bytes = replaceEvaluationBuffer(n);
        if (n != 0)
            std::memcpy(bytes, part.data(), n);
    };
    // Reads n bytes afresh from the location plus 4 as the whole buffer.
    auto reread = [this, &bytes, &location, code](std::uint64_t n) {
        const unsigned c = readableCount(n, code, __LINE__);
        DebuggeeLocation from(location);
        from.increment(4);
        bytes = replaceEvaluationBuffer(c);
        if (c != 0)
            readAll(from, bytes, c);
    };

    switch (code) {
    case sqlBlob:
    case sqlNullable(sqlBlob):
    case sqlClob:
    case sqlNullable(sqlClob): {
        // Example: a prefix of 300 with a declared length of 256 keeps 256 bytes, starting at
        // offset 4.
        const std::uint32_t l = bigEndian32(bytes);
        std::uint64_t n = 0;
        if (declared != 0) {
            n = std::min(l, declared);
            keep(4, n);
        } else if (l != 0) {
            n = std::min(l, entry.maxLength());
            reread(n);
        } else {
            // A zero prefix with no declared length shows no bytes.
            keep(4, 0);
        }
        return formatBinaryAsHex(rep, static_cast<unsigned>(n), maxLength);
    }
    case sqlDbclob:
    case sqlNullable(sqlDbclob): {
        // The count is the value's length in characters: exactly that many
        // (at most the declared or maximum length) are shown, never the
        // bytes an older, longer value left behind.
        const std::uint64_t l = bigEndian32(bytes);
        std::uint64_t n;
        if (declared != 0) {
            // The character count is doubled to get bytes. For example, a prefix of 5 with a
            // declared length of 10 keeps 10 bytes.
            n = 2 * std::min<std::uint64_t>(l, declared);
            keep(4, n);
        } else {
            // Unlike BLOB and CLOB, a zero prefix here still rereads, which gives an empty buffer.
            n = 2 * std::min<std::uint64_t>(l, entry.maxLength());
            reread(n);
        }
        return formatBinaryAsHex(rep, static_cast<unsigned>(n), maxLength);
    }
    case sqlVarchar:
    case sqlNullable(sqlVarchar):
    case sqlLongVarchar:
    case sqlNullable(sqlLongVarchar): {
        const std::uint32_t l = bigEndian16(bytes);
        // Example: a prefix of 300 with a declared length of 100 keeps bytes 2 to 101 and shows
        // 100 characters.
        const std::uint32_t n = declared < l ? (declared & 0xFFFFu) : l;
        keep(2, n);
        return formatText(bytes, n, n);
    }
    case sqlChar:
    case sqlNullable(sqlChar):
    case sqlGraphic:
    // Fixed-length text and graphic values format the node's own buffer through formatCharString,
    // with the declared length as the character count.
    case sqlNullable(sqlGraphic): return formatCharString(rep, maxLength);
    case sqlVargraphic:
    case sqlNullable(sqlVargraphic):
    case sqlLongVargraphic:
    case sqlNullable(sqlLongVargraphic): {
        // The prefix is the value's length in characters: exactly that many
        // (at most the declared length) are shown.
        const std::uint64_t characters = std::min<std::uint64_t>(bigEndian16(bytes), declared);
        keep(2, 2 * characters);
        return formatText(bytes, 2 * characters, static_cast<unsigned>(characters));
    }
    case sqlFloat:
    case sqlNullable(sqlFloat):
        // Only 4- and 8-byte floats are accepted, and each width is passed with its own primitive
        // code.
        if (declared != 4 && declared != 8)
            invalidSize(declared, code, __LINE__);
        return FormatPrimitive::format(rep, declared == 4 ? 196u : 197u, bytes, declared);
    case sqlDecimal:
    case sqlNullable(sqlDecimal): return formatPackedDecimal(rep);
    case sqlBigint:
    case sqlNullable(sqlBigint):
    case sqlInteger:
    case sqlNullable(sqlInteger):
    case sqlSmallint:
    case sqlNullable(sqlSmallint): return formatFixedPointBinary(rep);
    case sqlNumeric:
    case sqlNullable(sqlNumeric): return formatZonedDecimal(rep);
    case sqlVarbinaryLong:
    case sqlNullable(sqlVarbinaryLong): {
        // A 4-byte prefix, capped at the declared length, counts the bytes kept after it.
        const std::uint32_t n = std::min(bigEndian32(bytes), declared);
        keep(4, n);
        return formatBinaryAsHex(rep, n, maxLength);
    }
    case sqlVarbinary:
    case sqlNullable(sqlVarbinary): {
        const std::uint32_t l = bigEndian16(bytes);
        const std::uint32_t n = declared < l ? (declared & 0xFFFFu) : l;
        keep(2, n);
        return formatBinaryAsHex(rep, n, maxLength);
    }
    case sqlBinary:
    case sqlNullable(sqlBinary):
    case sqlBlobLocator:
    case sqlNullable(sqlBlobLocator):
    case sqlClobLocator:
    case sqlNullable(sqlClobLocator):
    case sqlDbclobLocator:
    case sqlNullable(sqlDbclobLocator):
    case sqlResultSetLocator:
    case sqlNullable(sqlResultSetLocator):
    case sqlTableLocator:
    // Fixed binary values and locators show exactly the declared length from the first read.
    case sqlNullable(sqlTableLocator): return formatBinaryAsHex(rep, declared, maxLength);
    case sqlBlobFile:
    case sqlNullable(sqlBlobFile):
    case sqlClobFile:
    case sqlNullable(sqlClobFile):
    case sqlDbclobFile:
    case sqlNullable(sqlDbclobFile):
    // File references, which isAggregate also counts as aggregates, and the SQLCA are formatted as
    // structures.
    case sqlSqlca: return formatClassOrStructure(rep, maxLength);
    case sqlDecfloat:
    case sqlNullable(sqlDecfloat): {
        unsigned primitive;
        switch (declared) {
        case 4: primitive = 159; break;
        case 8: primitive = 192; break;
        case 16: primitive = 193; break;
        // Only 4-, 8- and 16-byte decimal floats are accepted. invalidSize never returns, so
        // primitive is always set when it is used.
        default: invalidSize(declared, code, __LINE__);
        }
        return FormatPrimitive::format(rep, primitive, bytes, declared);
    }
    case sqlFileName: {
        const std::uint32_t n = std::min(bigEndian32(bytes), declared);
        keep(12, n);
        return formatText(bytes, n, n);
    }
    default: cannotFormat(code, __LINE__);
    }
}
