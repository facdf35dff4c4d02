#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "HostStatusCodes.h"
#include "datatypes/HexFloatFromDecimal.h"
#include "datatypes/ZfloatingPoint.h"
#include "services/ByteOrder.h"
#include "services/DebuggeeAddress.h"
#include "services/DebuggeeLocation.h"
#include "services/SVC.h"
#include "services/EvaluationEnvironment.h"
#include "services/Message.h"
#include "tree/EbcdicConvert.h"
#include "tree/SqlHostVariable.h"
#include "tree/SqlLiteralReaders.h"
#include "tree/UpdateFailureMessages.h"
#include "tree/UpdateTreeNode.h"
#include "types/SqlTypeCodes.h"
#include "types/SqlTypeEntry.h"

// The update of an SQL host variable: the text is read by the variable's
// SQL type code and written in its storage form, without evaluation.

namespace {

using Bytes = std::vector<unsigned char>;

// What an SQL update writes: pieces at offsets from the variable's
// address. Everything is converted and checked before the first write.
struct SqlImage {
    std::vector<std::pair<std::int64_t, Bytes>> pieces;
    void add(std::int64_t at, Bytes bytes) { pieces.emplace_back(at, std::move(bytes)); }
};

// How a conversion ended: written, or why the text was refused.
enum class Outcome {
    written,
    empty,          // no text at all
    invalid,        // not a value of the variable's type
    tooLarge,       // a number beyond what the variable holds
    tooSmall,       // a number, not zero, nearer zero than the variable holds
    tooLong,        // more bytes than the variable holds
    oddBytes,       // an odd number of bytes for 2-byte characters
    singleBytes,    // single-byte characters for double-byte ones
    notInCodePage,  // a character the code page does not have
    typeNotWritable // a type or size that cannot be written from text
};

Outcome fromReadFault(SqlReadFault fault)
{
    return fault == SqlReadFault::tooLarge ? Outcome::tooLarge : Outcome::invalid;
}

constexpr char eyeCatcher[] = "EEStringContainsNullChars";
constexpr std::size_t eyeCatcherLength = sizeof eyeCatcher - 1; // 25
constexpr std::size_t countEnd = eyeCatcherLength + 8;          // 33

bool readHex8(const std::string& text, std::size_t at, std::uint64_t& value)
{
    value = 0;
    if (at + 8 > text.size())
        return false;
    for (std::size_t i = at; i < at + 8; ++i) {
        const char c = text[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return false;
        value = value * 16 + d;
    }
    return true;
}

// The value text with the NUL characters the formatter replaced for display
// put back (text that starts with the eye catcher); else the text itself.
std::string restoreNulCharacters(const std::string& text)
{
    if (text.size() <= countEnd || text.compare(0, eyeCatcherLength, eyeCatcher) != 0)
        return text;
    std::uint64_t count = 0;
    if (!readHex8(text, eyeCatcherLength, count) || countEnd + 8 * count >= text.size()) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Error: The numbers following the eye catcher are incomplete");
        return text;
    }
    std::string value = text.substr(countEnd + 8 * count);
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t position = 0;
        if (readHex8(text, countEnd + 8 * i, position) && position < value.size())
            value[position] = 0;
        else
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Error: Cannot update index %lld in a string of length %zu",
                        static_cast<long long>(position), value.size());
    }
    return value;
}

// The text in the code page; false when the host cannot convert it.
bool toEbcdic(const std::string& text, const char* codePage, Bytes& out)
{
    char* converted = nullptr;
    int length = 0;
    EbcdicConvert::utf8ToEbcdic(text.data(), static_cast<int>(text.size()), &converted, &length, codePage);
    std::unique_ptr<char[]> owner(converted);
    if (converted == nullptr || length < 0)
        return false;
    out.assign(converted, converted + length);
    return true;
}

// Whether a code page shifts between single-byte and double-byte
// characters: it writes a double-byte character (the ideographic space)
// between shift-out and shift-in codes.
bool pageShifts(const char* codePage)
{
    Bytes probe;
    return toEbcdic("\xE3\x80\x80", codePage, probe) && !probe.empty() && probe[0] == 0x0E;
}

// The double-byte characters of text converted into an EBCDIC code page,
// its shift-out (0x0E) and shift-in (0x0F) codes removed. In a page that
// shifts, a byte outside a shifted run is a single-byte character, which a
// graphic variable cannot hold; the bytes left must make whole characters.
Outcome graphicBytes(Bytes& bytes, const char* codePage)
{
    Bytes kept;
    bool shifted = false;
    bool singleByte = false;
    bool shifts = false;
    for (unsigned char b : bytes) {
        if (b == 0x0E) {
            shifted = shifts = true;
        } else if (b == 0x0F) {
            shifted = false;
        } else {
            singleByte = singleByte || !shifted;
            kept.push_back(b);
        }
    }
    if (singleByte && (shifts || pageShifts(codePage))) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string holds single-byte characters");
        return Outcome::singleBytes;
    }
    if (kept.size() % 2 != 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string of %zu bytes is no double-byte text", kept.size());
        return Outcome::oddBytes;
    }
    bytes.swap(kept);
    return Outcome::written;
}

// The decimal numeral of SQL floating-point text: blanks around it, a sign
// and a number with an optional exponent (E, D or Q). False for
// hexadecimal text and for words (INF, NAN).
bool decimalNumeral(const std::string& text, HexFloatFromDecimal::Numeral& numeral)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const std::size_t last = text.find_last_not_of(' ');
    return HexFloatFromDecimal::read(text.data() + first, last + 1 - first, numeral);
}

// Cuts converted text to at most cap bytes. In a code page that shifts
// between single-byte and double-byte characters the cut falls between
// characters, and a text cut inside a shifted run ends with the shift-in
// code (0x0F) that closes it, within the cap; a shift-out with no
// character after it is left out.
void cutText(Bytes& bytes, std::size_t cap, const char* codePage)
{
    if (bytes.size() <= cap)
        return;
    if (std::find(bytes.begin(), bytes.end(), 0x0E) == bytes.end() || !pageShifts(codePage)) {
        bytes.resize(cap);
        return;
    }
    std::size_t keep = 0;    // bytes of the longest cut that fits
    bool closeShift = false; // whether that cut needs a shift-in
    bool shifted = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char b = bytes[i];
        if (b == 0x0E || b == 0x0F) {
            shifted = b == 0x0E;
            ++i;
            if (shifted)
                continue; // no place to cut: nothing of the run yet
        } else {
            i += shifted ? 2 : 1;
        }
        if (i > bytes.size())
            break;
        if (i + (shifted ? 1 : 0) > cap)
            break;
        keep = i;
        closeShift = shifted;
    }
    bytes.resize(keep);
    if (closeShift)
        bytes.push_back(0x0F);
}

Bytes bigEndian(std::uint64_t value, unsigned size)
{
    Bytes out(size);
    byteorder::toBigEndian(out.data(), value, size);
    return out;
}

// UTF-8 text as UTF-16 big-endian units (characters above U+FFFF as
// surrogate pairs); false for a malformed sequence.
bool utf8ToUtf16(const std::string& text, std::vector<std::uint16_t>& units)
{
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        std::uint32_t code = length == 1 ? c : length == 2 ? (c & 0x1Fu) : length == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (unsigned k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        static const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
        i += length;
    }
    return true;
}

// The converted blank of a code page (0x40 when the host gives none).
Bytes convertedBlank(const char* codePage)
{
    Bytes blank;
    if (!toEbcdic(" ", codePage, blank) || blank.empty())
        blank.assign(1, 0x40);
    return blank;
}

// UTF-16 units as big-endian bytes.
Bytes utf16Bytes(const std::vector<std::uint16_t>& units)
{
    Bytes bytes;
    for (std::uint16_t u : units) {
        bytes.push_back(static_cast<unsigned char>(u >> 8));
        bytes.push_back(static_cast<unsigned char>(u));
    }
    return bytes;
}

// At most count units; a surrogate pair is never cut in two.
void cutUnits(std::vector<std::uint16_t>& units, std::size_t count)
{
    if (units.size() <= count)
        return;
    units.resize(count);
    if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF)
        units.pop_back();
}

// The double-byte characters of text for a graphic variable: UTF-16 in
// code page 1200 (which has no shift codes), else the code page's
// double-byte characters without their shift codes.
Outcome graphicText(const std::string& text, std::uint16_t ccsid, const char* codePage, std::size_t characters,
                    Bytes& bytes, bool traceCut)
{
    if (ccsid == 1200) {
        std::vector<std::uint16_t> units;
        if (!utf8ToUtf16(text, units))
            return Outcome::notInCodePage;
        if (traceCut && units.size() > characters)
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Truncating. Input size = %d, SQL type size = %d",
                        static_cast<int>(units.size()), static_cast<int>(characters));
        cutUnits(units, characters);
        bytes = utf16Bytes(units);
        return Outcome::written;
    }
    if (!toEbcdic(text, codePage, bytes))
        return Outcome::notInCodePage;
    const Outcome outcome = graphicBytes(bytes, codePage);
    if (outcome != Outcome::written)
        return outcome;
    if (bytes.size() > 2 * characters) {
        if (traceCut)
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Truncating. Input size = %d, SQL type size = %d",
                        static_cast<int>(bytes.size() / 2), static_cast<int>(characters));
        bytes.resize(2 * characters);
    }
    return Outcome::written;
}

// Hexadecimal text with a length prefix of prefixSize bytes, at most cap
// bytes (cap 0 takes nothing).
Outcome prefixedHex(const std::string& text, std::uint64_t cap, unsigned prefixSize, SqlImage& image)
{
    if (cap == 0)
        return Outcome::typeNotWritable;
    unsigned char* read = nullptr;
    const std::uint32_t count = readHex(text.data(), text.size(), static_cast<std::uint32_t>(cap), &read, 0);
    std::unique_ptr<unsigned char[]> owner(read);
    if (count == 0 || read == nullptr)
        return Outcome::invalid;
    image.add(0, bigEndian(count, prefixSize));
    image.add(prefixSize, Bytes(read, read + count));
    return Outcome::written;
}

// Hexadecimal text for a fixed field of length bytes: a shorter value is
// padded with X'00' after it (or, rightAlign, before it); a longer one is
// refused, never cut.
Outcome fixedHex(const std::string& text, std::uint64_t length, bool rightAlign, SqlImage& image)
{
    if (length == 0)
        return Outcome::typeNotWritable;
    unsigned char* read = nullptr;
    const std::uint32_t count = readHex(text.data(), text.size(), 0, &read, 0);
    std::unique_ptr<unsigned char[]> owner(read);
    if (count == 0 || read == nullptr)
        return Outcome::invalid;
    if (count > length) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string of %u bytes is longer than %u bytes", count,
                    static_cast<unsigned>(length));
        return Outcome::tooLong;
    }
    Bytes bytes(length, 0);
    std::memcpy(bytes.data() + (rightAlign ? length - count : 0), read, count);
    image.add(0, std::move(bytes));
    return Outcome::written;
}

Outcome convertSqlText(unsigned code, const SqlTypeEntry& entry, const std::string& text, const char* codePage,
                       SqlImage& image)
{
    if (text.empty())
        return Outcome::empty;
    if (text.size() > 0xFFFF)
        return Outcome::tooLong;
    const std::uint64_t length = entry.length();
    // Large objects declared with length 0 are bounded by their maximum.
    const std::uint64_t largeCap = length != 0 ? length : entry.maxLength();
    switch (sqlBaseCode(code)) {
    case sqlBlob:
    case sqlClob: return prefixedHex(text, std::min<std::uint64_t>(largeCap, UINT32_MAX), 4, image);
    case sqlDbclob: {
        const std::uint64_t cap = std::min<std::uint64_t>(largeCap, UINT32_MAX / 2);
        if (cap == 0)
            return Outcome::typeNotWritable;
        unsigned char* read = nullptr;
        const std::uint32_t count = readHex(text.data(), text.size(), static_cast<std::uint32_t>(2 * cap), &read, 0);
        std::unique_ptr<unsigned char[]> owner(read);
        if (count == 0 || read == nullptr)
            return Outcome::invalid;
        // Characters of 2 bytes: half a character is no value.
        if (count % 2 != 0) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Input string of %u bytes is no double-byte text", count);
            return Outcome::oddBytes;
        }
        image.add(0, bigEndian(count / 2, 4));
        image.add(4, Bytes(read, read + count));
        // A terminator only inside the variable.
        if (count < 2 * cap)
            image.add(4 + std::int64_t(count), Bytes(1, 0));
        return Outcome::written;
    }
    case sqlVarchar:
    case sqlLongVarchar: {
        Bytes bytes;
        if (!toEbcdic(text, codePage, bytes))
            return Outcome::notInCodePage;
        const std::uint64_t cap = std::min<std::uint64_t>(length, 0xFFFF);
        cutText(bytes, cap, codePage);
        // Not one character of the text fits.
        if (bytes.empty())
            return cap == 0 ? Outcome::typeNotWritable : Outcome::tooLong;
        image.add(0, bigEndian(bytes.size(), 2));
        image.add(2, std::move(bytes));
        return Outcome::written;
    }
    case sqlChar: {
        Bytes bytes;
        if (!toEbcdic(text, codePage, bytes))
            return Outcome::notInCodePage;
        if (length == 0)
            return Outcome::typeNotWritable;
        if (bytes.empty())
            return Outcome::invalid;
        if (bytes.size() > length) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Truncating. Input size = %d, SQL type size = %d",
                        static_cast<int>(bytes.size()), static_cast<int>(length));
            cutText(bytes, length, codePage);
            if (bytes.empty())
                return Outcome::tooLong;
        }
        if (bytes.size() < length) {
            const Bytes blank = convertedBlank(codePage);
            bytes.resize(length, blank.size() == 4 ? blank[1] : blank[0]);
        }
        image.add(0, std::move(bytes));
        return Outcome::written;
    }
    case sqlVargraphic:
    case sqlLongVargraphic: {
        const std::uint64_t cap = std::min<std::uint64_t>(length, 0xFFFF);
        Bytes bytes;
        const Outcome outcome = graphicText(text, entry.ccsid(), codePage, cap, bytes, false);
        if (outcome != Outcome::written)
            return outcome;
        if (bytes.empty())
            return cap == 0 ? Outcome::typeNotWritable : Outcome::tooLong;
        const std::uint64_t count = bytes.size();
        image.add(0, bigEndian(count / 2, 2));
        image.add(2, std::move(bytes));
        if (count < 2 * cap)
            image.add(2 + std::int64_t(count), Bytes(1, 0));
        return Outcome::written;
    }
    case sqlGraphic: {
        Bytes bytes;
        const Outcome outcome = graphicText(text, entry.ccsid(), codePage, length, bytes, true);
        if (outcome != Outcome::written)
            return outcome;
        if (bytes.empty())
            return length == 0 ? Outcome::typeNotWritable : Outcome::tooLong;
        Bytes blank;
        if (entry.ccsid() == 1200) {
            blank = {0x00, 0x20};
        } else {
            const Bytes converted = convertedBlank(codePage);
            if (converted.size() == 2)
                blank = converted;
            else if (converted.size() == 4)
                blank = {converted[1], converted[2]};
            else
                blank = {converted[0], converted[0]};
        }
        while (bytes.size() < 2 * length) {
            bytes.push_back(blank[0]);
            bytes.push_back(blank[1]);
        }
        image.add(0, std::move(bytes));
        return Outcome::written;
    }
    case sqlFloat: {
        bool belowRange = false;
        const long double value = readSqlFloat(text.data(), text.size(), belowRange);
        if (length != 4 && length != 8) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Type size of %d is invalid for SQL type %d",
                        static_cast<int>(length), static_cast<int>(code));
            return Outcome::typeNotWritable;
        }
        // Decimal text is rounded from its digits to the nearest value,
        // hexadecimal text (a binary value) is cut; a magnitude beyond the
        // largest is refused, one below the smallest is zero.
        Bytes bytes(length, 0);
        HexFloatFromDecimal::Numeral numeral;
        if (decimalNumeral(text, numeral)) {
            std::uint64_t word = 0;
            const HexFloatFromDecimal::Outcome rounded = numeral.encode(static_cast<unsigned>(length), word);
            if (rounded == HexFloatFromDecimal::Overflow) {
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Error: Floating point conversion failed");
                return Outcome::tooLarge;
            }
            if (rounded == HexFloatFromDecimal::Stored)
                byteorder::toBigEndian(bytes.data(), word, static_cast<unsigned>(length));
            image.add(0, std::move(bytes));
            return Outcome::written;
        }
        if (!belowRange && !ZfloatingPoint::ldToZfp(bytes.data(), static_cast<unsigned>(length), true, value)) {
            // Hexadecimal floating point has no NaN; a value it cannot hold
            // is beyond its range or, not zero, below it.
            if (std::isnan(value) || std::fabs(value) >= 1) {
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Error: Floating point conversion failed");
                return std::isnan(value) ? Outcome::invalid : Outcome::tooLarge;
            }
            std::fill(bytes.begin(), bytes.end(), 0);
        }
        if (belowRange)
            std::fill(bytes.begin(), bytes.end(), 0);
        image.add(0, std::move(bytes));
        return Outcome::written;
    }
    case sqlDecimal:
    case sqlNumeric: {
        unsigned char* read = nullptr;
        SqlReadFault fault = SqlReadFault::none;
        const std::uint32_t count = sqlBaseCode(code) == sqlDecimal
                                        ? readSqlPackedDecimal(text.data(), text.size(), entry.length(), &read, fault)
                                        : readSqlZonedDecimal(text.data(), text.size(), entry.length(), &read, fault);
        std::unique_ptr<unsigned char[]> owner(read);
        if (count == 0 || read == nullptr)
            return fromReadFault(fault);
        image.add(0, Bytes(read, read + count));
        return Outcome::written;
    }
    case sqlBigint:
    case sqlInteger:
    case sqlSmallint: {
        if (length != 2 && length != 4 && length != 8) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Type size of %d is invalid for SQL type %d",
                        static_cast<int>(length), static_cast<int>(code));
            return Outcome::typeNotWritable;
        }
        std::int64_t value = 0;
        SqlReadFault fault = SqlReadFault::none;
        if (!readSqlInt(text.data(), text.size(), value, fault))
            return fromReadFault(fault);
        const std::int64_t high = length == 8 ? INT64_MAX : (std::int64_t(1) << (8 * length - 1)) - 1;
        const std::int64_t low = -high - 1;
        if (value < low || value > high) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Value %lld does not fit %d bytes",
                        static_cast<long long>(value), static_cast<int>(length));
            return Outcome::tooLarge;
        }
        image.add(0, bigEndian(static_cast<std::uint64_t>(value), static_cast<unsigned>(length)));
        return Outcome::written;
    }
    case sqlVarbinaryLong: return prefixedHex(text, std::min<std::uint64_t>(length, UINT32_MAX), 4, image);
    case sqlVarbinary: return prefixedHex(text, std::min<std::uint64_t>(length, 0xFFFF), 2, image);
    // Binary strings pad with X'00' as SQL assigns them; a locator, a
    // number, keeps its value right-aligned.
    case sqlBinary: return fixedHex(text, length, false, image);
    case sqlBlobLocator:
    case sqlClobLocator:
    case sqlDbclobLocator:
    case sqlResultSetLocator:
    case sqlTableLocator: return fixedHex(text, length, true, image);
    case sqlDecfloat: {
        if (length != 4 && length != 8 && length != 16) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Invalid size of %d for a decimal float",
                        static_cast<int>(length));
            return Outcome::typeNotWritable;
        }
        Bytes bytes(16);
        SqlReadFault fault = SqlReadFault::none;
        if (readSqlDecFloat(text.data(), text.size(), static_cast<unsigned>(length), bytes.data(), fault) == 0)
            return fromReadFault(fault);
        bytes.resize(length);
        image.add(0, std::move(bytes));
        return Outcome::written;
    }
    case sqlFileName: {
        Bytes bytes;
        if (!toEbcdic(text, codePage, bytes))
            return Outcome::notInCodePage;
        if (bytes.size() > length)
            bytes.resize(length);
        if (bytes.empty())
            return length == 0 ? Outcome::typeNotWritable : Outcome::invalid;
        image.add(-12, bigEndian(bytes.size(), 4));
        image.add(0, std::move(bytes));
        return Outcome::written;
    }
    default:
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Cannot update type %d", static_cast<int>(code));
        return Outcome::typeNotWritable;
    }
}

// Catalogue messages of a refused update of an SQL host variable.
constexpr int messageNotAValue = 70;
constexpr int messageTooLarge = 71;
constexpr int messageTooLong = 72;
constexpr int messageEmpty = 73;
constexpr int messageNotInCodePage = 74;
constexpr int messageOddBytes = 75;
constexpr int messageSingleBytes = 76;
constexpr int messageTypeNotWritable = 77;
constexpr int messageTooSmall = 78;
constexpr int messageNotAccessible = 34;

// The code page named in a message: the variable's CCSID, else the one the
// host names for the context.
std::string codePageShown(std::uint16_t ccsid, const LCC_Eval_Context_Info* context)
{
    if (ccsid != 0)
        return std::to_string(ccsid);
    const char* name = context != nullptr ? SVC::ExprGetCodepage(context) : nullptr;
    if (name == nullptr || *name == 0)
        return "1047";
    std::string shown = name;
    const std::size_t digits = shown.find_last_not_of("0123456789");
    if (digits != std::string::npos && digits + 1 < shown.size())
        shown.erase(0, digits + 1);
    return shown;
}

// What the user is told about a refused text.
Message refusal(Outcome outcome, const std::string& text, const std::string& type, const std::string& codePage)
{
    const char* t = text.c_str();
    const char* y = type.c_str();
    switch (outcome) {
    case Outcome::empty: return Message(messageEmpty, y, nullptr);
    case Outcome::tooLarge: return Message(messageTooLarge, t, y, nullptr);
    case Outcome::tooSmall: return Message(messageTooSmall, t, y, nullptr);
    case Outcome::tooLong: return Message(messageTooLong, t, y, nullptr);
    case Outcome::oddBytes: return Message(messageOddBytes, t, y, nullptr);
    case Outcome::singleBytes: return Message(messageSingleBytes, t, y, nullptr);
    case Outcome::notInCodePage: return Message(messageNotInCodePage, t, codePage.c_str(), nullptr);
    case Outcome::typeNotWritable: return Message(messageTypeNotWritable, y, nullptr);
    default: return Message(messageNotAValue, t, y, nullptr);
    }
}

} // namespace

std::uint16_t UpdateTreeNode::updateSqlValue(const LCC_Eval_Context_Info* context, unsigned char* text, StackItem&)
{
    EvaluationEnvironment* environment = internalRep();
    auto tell = [environment](const Message& message) {
        if (environment != nullptr)
            environment->message() = message;
    };
    const _TYPE_ENTRY* typeEntry = formatType().typeEntry();
    if (typeEntry == nullptr || !SqlTypeEntry::isSqlEntry(typeEntry)) {
        if (typeEntry == nullptr)
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "type is missing");
        else
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Cannot update type %d", static_cast<int>(typeEntry->leaf));
        // No SQL host variable: its own type is named, as a type query
        // names it, or none where it has no name.
        const std::string node = nameInTexts();
        const std::string type = typeNameInTexts();
        tell(type.empty() ? Message(messageTypeNotChangeable, node.c_str(), nullptr)
                          : Message(messageNotSqlHostVariable, node.c_str(), type.c_str(), nullptr));
        return statusFailure;
    }
    const SqlTypeEntry entry(*typeEntry);
    const std::string typeName = sqlTypeName(entry.sqlType(), entry.length());
    // The width read as formatting reads it: 4 or 8 bytes, or 32 or 64 bits.
    const unsigned width = entry.addressBytes() == 8 ? 8 : entry.addressBytes() == 4 ? 4 : 0;
    if (width == 0) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Address width of %u is invalid", entry.addressWidth());
        tell(Message(messageTypeNotWritable, typeName.c_str(), nullptr));
        return statusFailure;
    }
    const DebuggeeAddress base(entry.address() + static_cast<std::uint64_t>(offset()), static_cast<int>(width));
    char codePageName[16] = {};
    const char* codePage = nullptr;
    if (entry.ccsid() != 0) {
        std::snprintf(codePageName, sizeof codePageName, "QUV-%03u", static_cast<unsigned>(entry.ccsid()));
        codePage = codePageName;
    }
    const std::string given = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    const std::string value = restoreNulCharacters(given);

    SqlImage image;
    Outcome outcome = Outcome::invalid;
    try {
        outcome = convertSqlText(entry.sqlType(), entry, value, codePage, image);
    } catch (...) {
        // Text that is no number passes its exception on, told first.
        tell(refusal(Outcome::invalid, given, typeName, ""));
        throw;
    }
    if (outcome != Outcome::written) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Bad input string: %s", given.c_str());
        tell(refusal(outcome, given, typeName, codePageShown(entry.ccsid(), context)));
        return statusFailure;
    }
    try {
        for (const auto& piece : image.pieces) {
            const DebuggeeLocation at(base + static_cast<std::uint64_t>(piece.first));
            at.write(piece.second.data(), static_cast<unsigned>(piece.second.size()), 0);
        }
    } catch (...) {
        if (environment != nullptr) {
            const ByteString name = environment->expression(nullptr);
            tell(Message(messageNotAccessible, reinterpret_cast<const char*>(name.data()), nullptr));
        }
        throw;
    }
    return 0;
}
