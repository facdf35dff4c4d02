/*
 * Helpers shared by the formatters that work by data type. formatEntry is the usual first step: it
 * checks that the type's host entry is of an accepted kind, then answers null when the node keeps
 * a load error, with that error's message text written to kept, or else the entry. The formatter
 * then reads its bytes through valueBytes, which throws when the node's evaluation buffer holds
 * fewer bytes than it asks for. The rest are small text helpers.
 */
#include "tree/FormatByType.h"

#include <cstdio>
#include <string>

#include "services/EvaluationEnvironment.h"
#include "services/Message.h"
#include "tree/TreeNode.h"
#include "types/TypeItem.h"

namespace FormatByType {

// Answers the entry when its leaf equals one of kinds and throws RTRC_Other otherwise, so an empty
// kinds list always throws.
const _TYPE_ENTRY& requireKind(const TypeItem& type, std::initializer_list<UBYTE4> kinds, const char* function,
                               unsigned line)
{
    // A type index of module 0 counts as having no entry, so such a type never passes.
    const _TYPE_ENTRY* e = type.typeIndex().module() == 0 ? nullptr : type.typeEntry();
    if (e != nullptr) {
        for (UBYTE4 kind : kinds)
            if (e->leaf == kind)
                return *e;
    }
    throw InvalidOp(InvalidOp::RTRC_Other, function, line);
}

bool keptLoadError(const TreeNode& node, ByteString& text)
{
    // Only a node flagged with a load error answers true; text is left untouched otherwise.
    if ((node.flags2() & TreeNode::flag2LoadError) == 0)
        return false;
    // The kept error text is preferred; it is copied into a std::string so that Message gets a
    // NUL-terminated string.
    if (!node.errorText().empty()) {
        const std::string detail(reinterpret_cast<const char*>(node.errorText().data()), node.errorText().length());
        text = Message(52, detail.c_str(), nullptr).textAsByteString();
        return true;
    }
    // Room for "error " and any 32-bit unsigned detail with its terminator (16 characters and the
    // NUL at most).
    char detail[24];
    std::snprintf(detail, sizeof detail, "error %u", static_cast<unsigned>(node.errorDetail()));
    text = Message(52, detail, nullptr).textAsByteString();
    return true;
}

const _TYPE_ENTRY* formatEntry(const TreeNode& node, const TypeItem& type, std::initializer_list<UBYTE4> kinds,
                               ByteString& kept, const char* function, unsigned line)
{
    // The kind check comes first, so a wrong kind throws even for a node that keeps a load error.
    const _TYPE_ENTRY& e = requireKind(type, kinds, function, line);
    return keptLoadError(node, kept) ? nullptr : &e;
}

std::uint64_t heldBytes(const TreeNode& node)
{
    const unsigned char* start = node.evaluationBuffer();
    const unsigned char* end = node.evaluationBufferEnd();
    // A missing start or end, or an end before the start, counts as no bytes held.
    if (start == nullptr || end == nullptr || end < start)
        return 0;
    return static_cast<std::uint64_t>(end - start);
}

const unsigned char* storedBytes(const TreeNode& node, std::uint64_t count, InvalidOp::InvalidOperation code,
                                 const char* function, unsigned line)
{
    // A count of 0 always passes, and the buffer pointer is then returned even when it is null.
    if (heldBytes(node) < count)
        throw InvalidOp(code, function, line);
    return node.evaluationBuffer();
}

const unsigned char* valueBytes(const TreeNode& node, std::uint64_t count, const char* function, unsigned line)
{
    return storedBytes(node, count, InvalidOp::RTRC_InvalidFormat, function, line);
}

unsigned valueSize(const TreeNode& node)
{
    std::uint64_t size = node.evaluationBufferSize();
    // Saturates instead of truncating: a buffer of 5 GiB reports 4294967295.
    return size > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(size);
}

std::string hexDigits(const unsigned char* bytes, std::uint64_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // Two digits per byte, high nibble first: byte 0x3A gives "3A".
    text.reserve(static_cast<std::size_t>(2 * count));
    for (std::uint64_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}

std::string asString(const ByteString& s)
{
    return std::string(reinterpret_cast<const char*>(s.data()), s.length());
}

char languageQuote()
{
    // An apostrophe in COBOL, a double quote in every other language.
    return isCobolLanguage() ? '\'' : '"';
}

unsigned wholeLength(unsigned count)
{
    // count plus 4, at least 8, saturating: 2 gives 8, 10 gives 14, and anything above 0xFFFFFFF7
    // gives 0xFFFFFFFF.
    return count > 0xFFFFFFFFu - 8 ? 0xFFFFFFFFu : (count + 4 < 8 ? 8 : count + 4);
}

} // namespace FormatByType
