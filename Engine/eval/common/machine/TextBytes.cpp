/*
 * Pads, cuts and compares byte texts using the blank of each text kind, reads a text item's bytes
 * from the debuggee, and rewrites EBCDIC text as normalized number text. blankByte holds the blank
 * patterns; fitEnd and fitStart pad or cut with them, and compare pads both operands through
 * fitEnd so a shorter text compares as if extended with blanks. holds turns compare's -1, 0 or 1
 * into a relation's answer, and mirrored swaps the relation when the operands are swapped.
 */
#include "machine/TextBytes.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "machine/StackItem.h"
#include "services/InvalidOp.h"

namespace textbytes {

namespace {

// The blank's byte at a position of the padding (national and DBCS blanks
// are two bytes; the padding starts on a whole blank).
unsigned char blankByte(Blank blank, unsigned i)
{
    // i counts from the start of the padding, so a national blank always begins on its 00 byte;
    // DBCS and EBCDIC padding are both 0x40 in every byte, which makes a DBCS blank 40 40.
    switch (blank) {
    case Blank::national: return i % 2 == 0 ? 0x00 : 0x20;
    case Blank::dbcs:
    case Blank::ebcdic: break;
    }
    return 0x40;
}

} // namespace

ByteString blanks(unsigned n, Blank blank)
{
    ByteString result;
    unsigned char* out = result.makeBuffer(n);
    for (unsigned i = 0; i < n; ++i)
        out[i] = blankByte(blank, i);
    return result;
}

ByteString fitEnd(const ByteString& text, unsigned n, Blank blank)
{
    ByteString result;
    unsigned char* out = result.makeBuffer(n);
    // Longer text is cut to its first n bytes: 5 bytes into n = 3 keeps 3 and pads nothing; n = 0
    // gives an empty text.
    const unsigned kept = std::min(n, text.length());
    if (kept != 0)
        std::memcpy(out, text.data(), kept);
    for (unsigned i = kept; i < n; ++i)
        out[i] = blankByte(blank, i - kept);
    return result;
}

ByteString fitStart(const ByteString& text, unsigned n, Blank blank)
{
    const unsigned length = text.length();
    // Too long or exact: the rightmost n bytes stay, e.g. "ABCDE" with n = 3 gives "CDE".
    if (n <= length)
        return ByteString(text.data() + (length - n), n);
    ByteString result;
    unsigned char* out = result.makeBuffer(n);
    const unsigned pad = n - length;
    for (unsigned i = 0; i < pad; ++i)
        out[i] = blankByte(blank, i);
    if (length != 0)
        std::memcpy(out + pad, text.data(), length);
    return result;
}

ByteString fromText(const char* text, std::uint64_t length, unsigned n, Blank blank)
{
    if (text == nullptr || length == 0 || n == 0)
        return blanks(n, blank);
    // The minimum is taken in 64 bits before narrowing, so a length beyond the unsigned range
    // cannot wrap to a small count.
    const unsigned kept = static_cast<unsigned>(std::min<std::uint64_t>(length, n));
    return fitEnd(ByteString(reinterpret_cast<const unsigned char*>(text), kept), n, blank);
}

int compare(const ByteString& left, const ByteString& right, Blank blank)
{
    // Both sides are padded to the longer length: "AB" and "AB  " compare equal with EBCDIC
    // blanks.
    const unsigned n = std::max(left.length(), right.length());
    const ByteString a = fitEnd(left, n, blank);
    const ByteString b = fitEnd(right, n, blank);
    // memcmp orders by unsigned byte value; two empty texts skip it and compare equal.
    const int c = n == 0 ? 0 : std::memcmp(a.data(), b.data(), n);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int holds(int comparison, Relation relation)
{
    switch (relation) {
    case Relation::eq: return comparison == 0;
    case Relation::ne: return comparison != 0;
    case Relation::lt: return comparison < 0;
    case Relation::le: return comparison <= 0;
    case Relation::gt: return comparison > 0;
    case Relation::ge: return comparison >= 0;
    }
    return 0;
}

Relation mirrored(Relation relation)
{
    switch (relation) {
    case Relation::lt: return Relation::gt;
    case Relation::le: return Relation::ge;
    case Relation::gt: return Relation::lt;
    case Relation::ge: return Relation::le;
    case Relation::eq:
    case Relation::ne: break;
    }
    // Swapping operands leaves equality and inequality unchanged.
    return relation;
}

ByteString readText(StackItem& item, const DebuggeeLocation& where, std::uint64_t n, bool emptyAllowed)
{
    // hasValue is set before the check, so the item records a missing location even when the throw
    // follows.
    item.setHasValue(where.kind() != DebuggeeLocation::none);
    if (!item.hasValue())
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (n == 0) {
        if (!emptyAllowed)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        return ByteString();
    }
    // ByteString counts are unsigned, so a larger n is refused rather than cut short.
    if (n > std::numeric_limits<unsigned>::max())
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    std::vector<unsigned char> buffer(n, 0xFF);
    item.ReadDebuggeeData(buffer.data(), n, where);
    return ByteString(buffer.data(), static_cast<unsigned>(n));
}

std::optional<ByteString> numberText(const unsigned char* text, std::size_t length)
{
    constexpr unsigned char blank = 0x40, plus = 0x4E, minus = 0x60, point = 0x4B, zero = 0xF0;
    constexpr std::size_t most = 31;
    unsigned char sign = 0;
    std::string integer;
    std::string fraction;
    bool pointSeen = false;
    bool started = false;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = text[i];
        // A blank is skipped wherever it stands, even between digits: "1 2" reads as 12.
        if (c == blank)
            continue;
        // After any other character, a sign, like a second point, falls through to the final else
        // and makes the text not a number.
        if ((c == plus || c == minus) && !started)
            sign = c;
        else if (c == point && !pointSeen)
            pointSeen = true;
        else if (c >= zero && c <= 0xF9)
            (pointSeen ? fraction : integer) += static_cast<char>(c);
        else
            return std::nullopt;
        started = true;
    }
    // Leading zeros go: "007.5" keeps integer "7"; all zeros or no integer digits leave it empty.
    const std::size_t first = integer.find_first_not_of(static_cast<char>(zero));
    integer.erase(0, first == std::string::npos ? integer.size() : first);
    // Trimmed to 31 digits: 30 integer plus 3 fraction digits drop the last 2 fraction digits; 33
    // integer digits alone drop the 2 leftmost.
    while (integer.size() + fraction.size() > most) {
        if (!fraction.empty())
            fraction.pop_back();
        else
            integer.erase(0, 1);
    }
    std::string out;
    if (sign != 0)
        out += static_cast<char>(sign);
    // An empty integer part is written as a single zero: ".5" gives "0.5", "-" alone gives "-0"
    // and blank text gives "0".
    out += integer.empty() ? std::string(1, static_cast<char>(zero)) : integer;
    if (!fraction.empty())
        out += static_cast<char>(point) + fraction;
    return ByteString(reinterpret_cast<const unsigned char*>(out.data()), static_cast<unsigned>(out.size()));
}

} // namespace textbytes
