/*
 * Decodes UTF-8 one character at a time and decides which characters may be shown as they are.
 * decode feeds both printableUtf8 and sanitizedUtf8, and printable judges each decoded code point.
 * appendUnprintable writes the replacement in the chosen Style, and appendCharacter joins that
 * check with backslash and quote escaping. currentStyle picks the Style from the language.
 */
#include "services/TextEscape.h"

#include <cstdio>

#include "services/EvaluationEnvironment.h"

namespace {

// The length of the UTF-8 character that begins at text[at] and its code
// point; 0 when the bytes there are no whole, shortest-form character.
std::size_t decode(std::string_view text, std::size_t at, std::uint32_t& codePoint)
{
    // The high bits of the first byte give the length: 0xxxxxxx is one byte, 110xxxxx two,
    // 1110xxxx three and 11110xxx four; a continuation byte or 0xF8 and above returns 0.
    const unsigned char first = static_cast<unsigned char>(text[at]);
    std::size_t length;
    std::uint32_t value;
    // least is the smallest code point that needs this length, so an overlong form is rejected: C0
    // 80 decodes to 0, which is below 0x80.
    std::uint32_t least;
    if (first < 0x80) {
        codePoint = first;
        return 1;
    } else if ((first & 0xE0) == 0xC0) {
        length = 2;
        value = first & 0x1Fu;
        least = 0x80;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        value = first & 0x0Fu;
        least = 0x800;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        value = first & 0x07u;
        least = 0x10000;
    } else {
        return 0;
    }
    // The caller keeps at below the size, so this cannot underflow; a sequence cut off at the end
    // returns 0.
    if (text.size() - at < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds 6 bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < least)
        return 0;
    codePoint = value;
    return length;
}

} // namespace

TextEscape::Style TextEscape::currentStyle()
{
    return isCobolLanguage() ? Style::dots : Style::escapes;
}

bool TextEscape::printable(std::uint32_t codePoint)
{
    if (codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F))
        return false;
    if (codePoint == 0x2028 || codePoint == 0x2029)
        return false;
    // Marks and embeddings, overrides and isolates of the direction of text.
    if (codePoint == 0x200E || codePoint == 0x200F || (codePoint >= 0x202A && codePoint <= 0x202E) ||
        (codePoint >= 0x2066 && codePoint <= 0x2069))
        return false;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        return false;
    // A four-byte form can decode up to 0x1FFFFF, so the range is checked here; decode lets
    // surrogates through to the check above.
    return codePoint <= 0x10FFFF;
}

bool TextEscape::printableUtf8(std::string_view utf8)
{
    // Empty text counts as unprintable, so appendCharacter writes the replacement for an empty
    // conversion.
    if (utf8.empty())
        return false;
    for (std::size_t at = 0; at < utf8.size();) {
        std::uint32_t codePoint = 0;
        const std::size_t length = decode(utf8, at, codePoint);
        if (length == 0 || !printable(codePoint))
            return false;
        at += length;
    }
    return true;
}

void TextEscape::appendUnprintable(std::string& out, const unsigned char* stored, std::size_t count, Style style)
{
    // Dots ignores count: one dot stands for the whole character.
    if (style == Style::dots) {
        out += '.';
        return;
    }
    char escape[8];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(escape, sizeof escape, "\\x%02x", static_cast<unsigned>(stored[i]));
        out += escape;
    }
}

void TextEscape::appendCharacter(std::string& out, std::string_view converted, const unsigned char* stored,
                                 std::size_t count, Style style, bool quoted)
{
    if (!printableUtf8(converted)) {
        appendUnprintable(out, stored, count, style);
        return;
    }
    if (style == Style::escapes && (converted == "\\" || (quoted && converted == "\"")))
        out += '\\';
    out += converted;
}

std::string TextEscape::sanitizedUtf8(std::string_view utf8, Style style)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        std::uint32_t codePoint = 0;
        std::size_t length = decode(utf8, at, codePoint);
        if (length != 0 && printable(codePoint)) {
            out.append(utf8.substr(at, length));
        } else {
            // For a byte that starts no whole character, only that byte is replaced, so decoding
            // picks up again at the next byte. A whole but unprintable character, such as ED A0 80
            // (a surrogate), is replaced for all of its bytes, as one dot in dots style.
            if (length == 0)
                length = 1;
            appendUnprintable(out, reinterpret_cast<const unsigned char*>(utf8.data() + at), length, style);
        }
        at += length;
    }
    return out;
}
