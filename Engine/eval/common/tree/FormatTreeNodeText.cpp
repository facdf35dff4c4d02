#include "tree/FormatTreeNode.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <plomkit/EncodedString.h>

#include "services/CurrentEnvironmentQueries.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "services/TextEscape.h"
#include "types/SqlTypeCodes.h"
#include "types/SqlTypeEntry.h"

namespace {

const char formatStringName[] = "ByteString FormatTreeNode::formatString(const char*, UBYTE4, UBYTE4, bool) const";

const char eyeCatcher[] = "EEStringContainsNullChars";

// One character converted: at most six bytes of display text.
struct Converted {
    unsigned char bytes[6] = {};
    unsigned length = 0;
    bool failed = false; // the host answered a failure
};

// Target bytes to display text through the host (UTF-8). The host answers
// what the whole conversion needs, which may be more than the room: only
// what the room holds is taken. A failure gives nothing.
Converted convert(const unsigned char* source, unsigned short length, const char* codePage)
{
    Converted out;
    const BYTE4 answer = SVC::ExprEbcdicConvert(source, length, out.bytes, sizeof out.bytes, codePage, Conv_ToUtf8);
    out.failed = answer < 0;
    if (answer > 0)
        out.length = answer < static_cast<BYTE4>(sizeof out.bytes) ? static_cast<unsigned>(answer)
                                                                   : static_cast<unsigned>(sizeof out.bytes);
    return out;
}

// Single-byte text converted in one call, cut back into its characters:
// pieces[i] is where character i's display text starts in text. Empty
// (no pieces) unless the answer holds exactly one UTF-8 character for each
// byte, so that every piece is what that byte converts to alone; a byte the
// host cannot convert, a NUL it drops or anything that shifts leaves it
// empty, and the caller converts byte by byte.
struct ConvertedRun {
    unsigned char text[4096];
    unsigned short pieces[1025];
    unsigned count = 0;
};

bool convertRun(const unsigned char* source, unsigned short length, const char* codePage, ConvertedRun& run)
{
    run.count = 0;
    if (length == 0 || length >= sizeof run.pieces / sizeof run.pieces[0])
        return false;
    const BYTE4 answer = SVC::ExprEbcdicConvert(source, length, run.text, sizeof run.text, codePage, Conv_ToUtf8);
    if (answer <= 0 || answer > static_cast<BYTE4>(sizeof run.text))
        return false;
    unsigned count = 0;
    for (BYTE4 i = 0; i < answer; ++i) {
        if ((run.text[i] & 0xC0) == 0x80)
            continue;
        if (count == length)
            return false;
        run.pieces[count++] = static_cast<unsigned short>(i);
    }
    if (count != length || (run.text[0] & 0xC0) == 0x80)
        return false;
    run.pieces[count] = static_cast<unsigned short>(answer);
    // A character's display text is at most what one conversion keeps.
    for (unsigned i = 0; i < count; ++i)
        if (unsigned(run.pieces[i + 1] - run.pieces[i]) > sizeof Converted{}.bytes)
            return false;
    run.count = count;
    return true;
}

// One UTF-16 code point as display text.
Converted fromCodePoint(std::uint32_t codePoint)
{
    Converted out;
    if (codePoint == 0) {
        out.bytes[0] = 0;
        out.length = 1;
        return out;
    }
    wchar_t text[3] = {static_cast<wchar_t>(codePoint), 0, 0};
    if constexpr (sizeof(wchar_t) == 2) {
        // UTF-16 wide characters: beyond the first plane, a surrogate pair.
        if (codePoint > 0xFFFF && codePoint <= 0x10FFFF) {
            text[0] = static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            text[1] = static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
    }
    const ByteString utf8 = EncodedString(text).asUTF8();
    out.length = utf8.length() < sizeof out.bytes ? utf8.length() : static_cast<unsigned>(sizeof out.bytes);
    for (unsigned i = 0; i < out.length; ++i)
        out.bytes[i] = utf8[i];
    return out;
}

// The SQL code and CCSID that shape a text: those of a kind-89 entry, 0 for
// any other type (single-byte text in the program's code page).
SqlTypeEntry textShape(const TypeItem& type)
{
    const _TYPE_ENTRY* e = type.typeIndex().module() == 0 ? nullptr : type.typeEntry();
    return SqlTypeEntry::isSqlEntry(e) ? SqlTypeEntry(*e) : SqlTypeEntry();
}

// Whether the page shifts between single and double bytes with 0x0E and
// 0x0F: a mixed page converts a shift alone to nothing, a single-byte page
// converts it to the control character of the same code.
bool shiftsIn(const char* codePage)
{
    const unsigned char shiftOut = 0x0E;
    const Converted c = convert(&shiftOut, 1, codePage);
    return !(c.length == 1 && c.bytes[0] == 0x0E);
}

// A byte the host fails to convert shows as its escape, as long as the host
// converts the page at all: where it cannot convert even a blank (a code
// page it does not have) no text of the page is shown as if converted, and
// the value is refused, naming the page.
void refuseUnconvertedPage(const char* codePage, int& converts)
{
    if (converts < 0) {
        const unsigned char blank = 0x40;
        converts = convert(&blank, 1, codePage).length > 0 ? 1 : 0;
    }
    if (converts == 0) {
        const char* page = codePage != nullptr ? codePage : CurrentEnvironment::ebcdicCodePageName();
        throw InvalidOp(InvalidOp::RTRC_CodePageNotConverted, formatStringName, __LINE__,
                        page[0] != 0 ? page : "(the host's default)");
    }
}

bool doubleByteCode(std::uint32_t code)
{
    switch (code) {
    case sqlVargraphic:
    case sqlNullable(sqlVargraphic):
    case sqlGraphic:
    case sqlNullable(sqlGraphic):
    case sqlLongVargraphic:
    case sqlNullable(sqlLongVargraphic): return true;
    default: return false;
    }
}

bool highSurrogate(std::uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool lowSurrogate(std::uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

ByteString FormatTreeNode::formatCharString(DBG_REPS, unsigned int) const
{
    return formatText(ownBuffer(), ownBufferLength(), sqlEntry().length());
}

ByteString FormatTreeNode::formatString(const char* data, unsigned int count, unsigned int, bool) const
{
    const unsigned width = doubleByteCode(textShape(formatType_).sqlType()) ? 2 : 1;
    return formatText(reinterpret_cast<const unsigned char*>(data), std::uint64_t(count) * width, count);
}

ByteString FormatTreeNode::formatText(const unsigned char* data, std::uint64_t byteCount, unsigned int count) const
{
    const SqlTypeEntry entry = textShape(formatType_);
    unsigned width = 1;
    bool doubleByte = false;
    bool shifted = false;
    bool graphic = false;
    switch (entry.sqlType()) {
    case sqlGraphic:
    case sqlNullable(sqlGraphic): graphic = true; [[fallthrough]];
    case sqlVargraphic:
    case sqlNullable(sqlVargraphic):
    case sqlLongVargraphic:
    case sqlNullable(sqlLongVargraphic):
        width = 2;
        doubleByte = true;
        shifted = true;
        break;
    default: break;
    }
    char pageName[16];
    const char* codePage = nullptr;
    if (entry.ccsid() != 0) {
        std::snprintf(pageName, sizeof pageName, "QUV-%03u", static_cast<unsigned>(entry.ccsid()));
        codePage = pageName;
    }
    const bool utf16 = doubleByte && entry.ccsid() == 1200;
    if (count == 0 || data == nullptr)
        return emptyText();

    // A character without a printable form never reaches the host raw.
    const TextEscape::Style style = TextEscape::currentStyle();
    // In a single-byte page 0x0E and 0x0F are characters like any other.
    // The page is asked only when the text holds one of them.
    int pageShifts = doubleByte ? 1 : -1;
    const auto shiftCode = [&](unsigned char byte) {
        if (byte != 0x0E && byte != 0x0F)
            return false;
        if (pageShifts < 0)
            pageShifts = shiftsIn(codePage) ? 1 : 0;
        return pageShifts != 0;
    };
    std::string out;
    std::vector<std::uint32_t> nulls;
    bool restarted = false;
    // Whether the host converts the page at all: asked at the first byte
    // it fails to convert.
    int pageConverts = -1;
    // The bytes walked: never more than the caller holds.
    std::uint64_t limit = std::min<std::uint64_t>(byteCount, std::uint64_t(count) * width);
    std::uint64_t pos = 0;
    std::uint64_t output = 0;
    // A hexadecimal escape takes every hexadecimal digit after it: one
    // followed by such a digit ends the literal, which goes on after a blank
    // ("\x01" "AB"), so that the text reads back as the same bytes.
    const bool breaksAfterEscape = style == TextEscape::Style::escapes && !isFortranLanguage();
    bool afterEscape = false;
    // The single-byte run converted at once: bytes [runAt, runEnd).
    ConvertedRun run;
    std::uint64_t runAt = 0;
    std::uint64_t runEnd = 0;
    while (pos < limit) {
        const unsigned char first = data[pos];
        if (doubleByte && !utf16 && (first == 0x0E || first == 0x0F)) {
            // Mixed text: walk it again byte by byte, with its shifts.
            limit = std::min<std::uint64_t>(byteCount, std::uint64_t(count) * width);
            width = 1;
            doubleByte = false;
            shifted = false;
            restarted = true;
            out.clear();
            nulls.clear();
            pos = 0;
            output = 0;
            runAt = runEnd = 0;
            continue;
        }
        if (!doubleByte && first == 0x0E && shiftCode(first)) {
            shifted = true;
            ++pos;
            continue;
        }
        if (!doubleByte && first == 0x0F && shiftCode(first)) {
            shifted = false;
            ++pos;
            continue;
        }

        Converted c;
        bool stop = false;
        const std::uint64_t start = pos;
        if (utf16) {
            if (pos + 1 < limit) {
                std::uint32_t unit = (std::uint32_t(data[pos]) << 8) | data[pos + 1];
                pos += 2;
                if (highSurrogate(unit) && pos + 1 < limit) {
                    const std::uint32_t low = (std::uint32_t(data[pos]) << 8) | data[pos + 1];
                    if (lowSurrogate(low)) {
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                        pos += 2;
                    }
                }
                c = fromCodePoint(unit);
            } else {
                // Half a code unit converts to nothing.
                ++pos;
            }
        } else if (shifted && pos + 1 < limit) {
            const unsigned char pair[4] = {0x0E, data[pos], data[pos + 1], 0x0F};
            c = convert(pair, sizeof pair, codePage);
            const bool endsShifted = c.length > 0 && c.bytes[c.length - 1] == 0x0F;
            if (c.length > 0 && c.bytes[c.length - 1] == 0x0F)
                --c.length;
            if (c.length > 0 && c.bytes[0] == 0x0E) {
                for (unsigned i = 1; i < c.length; ++i)
                    c.bytes[i - 1] = c.bytes[i];
                --c.length;
            }
            if (graphic && endsShifted && pos >= count)
                stop = true;
            pos += 2;
        } else if (!shifted && !doubleByte) {
            // Single-byte text: the run up to the next shift code (or the
            // end, or a run's room) converted in one call. A byte past the
            // run (after its room, or shifted back after a shift) starts the
            // next.
            if (pos < runAt || pos >= runEnd) {
                runAt = pos;
                runEnd = pos;
                while (runEnd < limit && runEnd - pos < 1024 && !shiftCode(data[runEnd]))
                    ++runEnd;
                if (runEnd - runAt < 2 ||
                    !convertRun(data + runAt, static_cast<unsigned short>(runEnd - runAt), codePage, run))
                    run.count = 0;
            }
            if (run.count != 0) {
                const unsigned k = static_cast<unsigned>(pos - runAt);
                c.length = run.pieces[k + 1] - run.pieces[k];
                for (unsigned i = 0; i < c.length; ++i)
                    c.bytes[i] = run.text[run.pieces[k] + i];
            } else {
                c = convert(data + pos, 1, codePage);
            }
            ++pos;
        } else {
            // The one byte left of a double-byte character.
            c = convert(data + pos, 1, codePage);
            if (graphic && shifted)
                stop = true;
            ++pos;
        }

        const unsigned char* stored = data + start;
        const std::size_t storedCount = static_cast<std::size_t>(pos - start);
        const std::size_t shownFrom = out.size();
        if (c.length == 0) {
            if (c.failed)
                refuseUnconvertedPage(codePage, pageConverts);
            // No conversion: the stored bytes' escape (a dot in COBOL).
            TextEscape::appendUnprintable(out, stored, storedCount, style);
        } else if (c.bytes[0] == 0) {
            if (SVC::traceEnabled()->load(std::memory_order_relaxed))
                SVC::fTrace(formatStringName, __LINE__,
                            "String contains a NULL character.  Replacing with a dot and recording position");
            nulls.push_back(static_cast<std::uint32_t>(out.size()));
            out += '.';
        } else {
            TextEscape::appendCharacter(out, std::string_view(reinterpret_cast<const char*>(c.bytes), c.length), stored,
                                        storedCount, style, quoteText_);
        }
        if (breaksAfterEscape) {
            if (afterEscape && out.size() > shownFrom && std::isxdigit(static_cast<unsigned char>(out[shownFrom])))
                out.insert(shownFrom, "\" \"");
            afterEscape = TextEscape::isHexEscape(std::string_view(out).substr(shownFrom));
        }
        ++output;
        if (stop || (graphic && restarted && output >= count))
            break;
    }

    if (nulls.empty())
        return FormatPrimitive::text(out);
    std::string text = eyeCatcher;
    char number[16];
    std::snprintf(number, sizeof number, "%08x", static_cast<unsigned>(nulls.size()));
    text += number;
    for (std::uint32_t at : nulls) {
        std::snprintf(number, sizeof number, "%08x", at);
        text += number;
    }
    return FormatPrimitive::text(text + out);
}
