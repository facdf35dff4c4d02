#include <string>

#include <gtest/gtest.h>

#include "services/UnprintableEscapes.h"

// Error texts show the user's text with every byte that has no printable
// form escaped as \xNN: control characters, C1 controls and bytes of no
// well-formed UTF-8 sequence. Printable text, multi-byte characters
// included, stays as it is.

namespace {

std::string escaped(const std::string& text)
{
    const ByteString out =
        escapeUnprintableBytes(ByteString(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
    return std::string(reinterpret_cast<const char*>(out.data()), out.length());
}

} // namespace

TEST(UnprintableEscapes, ControlsAndMalformedBytesAreEscapedPrintableTextIsKept)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    const Case cases[] = {
        {"printable ASCII", "a + b->c[1] \\ ~", "a + b->c[1] \\ ~"},
        {"an escape sequence", "a\x1b[31m+", "a\\x1B[31m+"},
        {"NUL, tab, line end, DEL", std::string("x\0y\tz\n\x7f", 7), "x\\x00y\\x09z\\x0A\\x7F"},
        {"two-, three- and four-byte characters", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a C1 control (U+009B)",
         "a\xc2\x9b"
         "b",
         "a\\xC2\\x9Bb"},
        {"U+00A0, the first after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"a lone continuation byte", "a\x80", "a\\x80"},
        {"a sequence cut short", "\xe2\x82", "\\xE2\\x82"},
        {"an overlong form", "\xc0\xaf", "\\xC0\\xAF"},
        {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"an EBCDIC byte", "\xc1", "\\xC1"},
        {"empty", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(escaped(c.text), c.shown) << c.what;
}
