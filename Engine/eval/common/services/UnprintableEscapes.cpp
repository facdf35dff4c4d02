/*
 * Copies a byte string, keeping printable ASCII and each whole, well-formed UTF-8 sequence of a
 * printable character, and writing every other byte as a backslash, x and two upper-case
 * hexadecimal digits. escapeUnprintableBytes walks the text once and hands each byte from 0x80 up
 * to printableSequence. That function returns either the length of the sequence to copy or 0, in
 * which case only that one byte is escaped and the walk resumes at the next byte, so a broken
 * sequence is escaped byte by byte.
 */
#include "services/UnprintableEscapes.h"

#include <cstddef>

namespace {

// The length of the well-formed UTF-8 sequence starting at text[i] that
// encodes a printable character (not a C1 control), or 0.
unsigned printableSequence(const unsigned char* text, std::size_t i, std::size_t length)
{
    const unsigned char lead = text[i];
    unsigned count = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // Only 0xC2 to 0xF4 can lead a sequence; 0x80 to 0xC1 and 0xF5 up fall to the final else and
    // return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        count = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        count = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong form
        if (lead == 0xED)
            high = 0x9F; // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        count = 4;
        if (lead == 0xF0)
            low = 0x90;
        if (lead == 0xF4)
            high = 0x8F; // nothing past U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused, e.g. E2 82 as the last two bytes gives
    // two escapes.
    if (i + count > length)
        return 0;
    for (unsigned k = 1; k < count; ++k) {
        const unsigned char c = text[i + k];
        // Only the second byte has the narrowed range; each later byte must be 0x80 to 0xBF.
        if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
            return 0;
    }
    // E.g. C2 85: C2 is escaped, then 85 is no lead byte, so the output is \xC2\x85.
    if (lead == 0xC2 && text[i + 1] <= 0x9F)
        return 0; // a C1 control
    return count;
}

} // namespace

ByteString escapeUnprintableBytes(const ByteString& text)
{
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* bytes = text.data();
    const std::size_t length = text.length();
    ByteString out;
    for (std::size_t i = 0; i < length;) {
        const unsigned char c = bytes[i];
        if (c >= 0x20 && c < 0x7F) {
            out += c;
            ++i;
            continue;
        }
        if (const unsigned count = c >= 0x80 ? printableSequence(bytes, i, length) : 0; count != 0) {
            for (unsigned k = 0; k < count; ++k)
                out += bytes[i + k];
            i += count;
            continue;
        }
        out += static_cast<unsigned char>('\\');
        out += static_cast<unsigned char>('x');
        out += static_cast<unsigned char>(digits[c >> 4]);
        out += static_cast<unsigned char>(digits[c & 0x0F]);
        ++i;
    }
    return out;
}
