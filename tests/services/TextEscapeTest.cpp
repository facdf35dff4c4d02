/*
 * Checks TextEscape's rules for showing text. printable sorts code points into those with and
 * without a printable form. appendCharacter appends one converted character, or, when it has none,
 * its stored bytes as \xNN escapes (escapes style) or a single dot (dots style). sanitizedUtf8
 * applies the same treatment to a whole UTF-8 string, escaping every byte of a malformed sequence.
 * A backslash stays single, and a double quote is escaped only in quoted output.
 */
#include <string>

#include <gtest/gtest.h>

#include "services/TextEscape.h"

namespace {

using Style = TextEscape::Style;

TEST(TextEscapeTest, CharactersWithoutPrintableForm)
{
    const struct {
        std::uint32_t codePoint;
        bool printable;
    } cases[] = {
        {0x00, false},   {0x0A, false},   {0x1B, false},     {0x1F, false},   {0x20, true},   {0x7E, true},
        {0x7F, false},   {0x85, false},   {0x9F, false},     {0xA0, true},    {0xE9, true},   {0x2028, false},
        {0x2029, false}, {0x202E, false}, {0x2066, false},   {0x200F, false}, {0x4E00, true}, {0xD800, false},
        {0xFFFD, true},  {0x1F600, true}, {0x110000, false},
    };
    // C0 controls, DEL, the C1 range up to 0x9F, line and paragraph separators, direction marks
    // and overrides, surrogates and anything past 0x10FFFF count as unprintable. 0xA0, CJK, the
    // replacement character and emoji count as printable.
    for (const auto& c : cases)
        EXPECT_EQ(TextEscape::printable(c.codePoint), c.printable) << std::hex << c.codePoint;
}

TEST(TextEscapeTest, ConvertedCharactersInEachStyle)
{
    // converted is the character's UTF-8 text and may be empty; stored is its raw bytes, used only
    // when converted is missing or unprintable; shown is what must follow the "<".
    const struct {
        const char* what;
        std::string converted;
        std::string stored;
        Style style;
        bool quoted;
        std::string shown;
    } cases[] = {
        {"a letter", "a", "\x81", Style::escapes, false, "a"},
        {"a letter of two UTF-8 bytes", "\xC3\xA9", "\x51", Style::escapes, false, "\xC3\xA9"},
        {"a line feed", "\n", "\x25", Style::escapes, false, "\\x25"},
        {"a C1 control", "\xC2\x9F", "\xFF", Style::escapes, false, "\\xff"},
        {"nothing converted", "", "\xC1", Style::escapes, false, "\\xc1"},
        {"a double-byte control", "\xE2\x80\xAE", "\x42\x42", Style::escapes, false, "\\x42\\x42"},
        {"a backslash", "\\", "\xE0", Style::escapes, false, "\\\\"},
        {"a quote, unquoted", "\"", "\x7F", Style::escapes, false, "\""},
        {"a quote, quoted", "\"", "\x7F", Style::escapes, true, "\\\""},
        {"COBOL: a line feed", "\n", "\x25", Style::dots, false, "."},
        {"COBOL: a double-byte control", "\xE2\x80\xAE", "\x42\x42", Style::dots, false, "."},
        {"COBOL: a backslash", "\\", "\xE0", Style::dots, false, "\\"},
        {"COBOL: a letter", "a", "\x81", Style::dots, false, "a"},
    };
    for (const auto& c : cases) {
        // Starting with "<" checks that appendCharacter appends rather than overwrites.
        std::string out = "<";
        // An unprintable two-byte character gives two escapes in escapes style but a single dot in
        // dots style. A backslash is doubled only in escapes style, and a quote is escaped only
        // when quoted is true.
        TextEscape::appendCharacter(out, c.converted, reinterpret_cast<const unsigned char*>(c.stored.data()),
                                    c.stored.size(), c.style, c.quoted);
        EXPECT_EQ(out, "<" + c.shown) << c.what;
    }
}

TEST(TextEscapeTest, SanitizedUtf8)
{
    const struct {
        const char* what;
        std::string text;
        std::string escaped;
        std::string dotted;
    } cases[] = {
        {"plain text", "The name a\\b is not defined.", "The name a\\b is not defined.",
         "The name a\\b is not defined."},
        {"an escape sequence", "a\x1B[2Jb", "a\\x1b[2Jb", "a.[2Jb"},
        {"a line feed and a tab", "a\nb\tc", "a\\x0ab\\x09c", "a.b.c"},
        {"a C1 control in UTF-8",
         "a\xC2\x9B"
         "b",
         "a\\xc2\\x9bb", "a.b"},
        {"bytes that are no UTF-8",
         "a\xFF\xC3"
         "b",
         "a\\xff\\xc3b", "a..b"},
        {"an overlong form", "\xC0\xAF", "\\xc0\\xaf", ".."},
        {"a direction override",
         "a\xE2\x80\xAE"
         "b",
         "a\\xe2\\x80\\xaeb", "a.b"},
        {"characters beyond ASCII", "\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80", "\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80",
         "\xC3\xA9\xE4\xB8\x80\xF0\x9F\x98\x80"},
        {"a NUL inside", std::string("a\0b", 3), "a\\x00b", "a.b"},
    };
    for (const auto& c : cases) {
        // In dots style each malformed byte becomes its own dot ("\xFF\xC3" gives ".."). A
        // well-formed unprintable character becomes one dot however long it is ("\xC2\x9B" gives
        // "."), while escapes style writes every byte of either as lowercase \xNN.
        EXPECT_EQ(TextEscape::sanitizedUtf8(c.text, Style::escapes), c.escaped) << c.what;
        EXPECT_EQ(TextEscape::sanitizedUtf8(c.text, Style::dots), c.dotted) << c.what;
    }
}

// Error texts show the user's text with every byte that has no printable
// form escaped: control characters, C1 controls and bytes of no well-formed
// UTF-8 sequence. Printable text, multi-byte characters included, stays as
// it is, and so does a backslash.
TEST(TextEscapeTest, ErrorTextsEscapeControlsAndMalformedBytesAndKeepPrintableText)
{
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
    };
    // A cut-short sequence, an overlong form, a surrogate, a value past U+10FFFF and a lone lead
    // byte are all malformed, so each of their bytes is escaped. U+00A0 stays, and an empty text
    // stays empty.
    const Case cases[] = {
        {"printable ASCII", "a + b->c[1] \\ ~", "a + b->c[1] \\ ~"},
        {"an escape sequence", "a\x1b[31m+", "a\\x1b[31m+"},
        {"NUL, tab, line end, DEL", std::string("x\0y\tz\n\x7f", 7), "x\\x00y\\x09z\\x0a\\x7f"},
        {"two-, three- and four-byte characters", "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"a C1 control (U+009B)",
         "a\xc2\x9b"
         "b",
         "a\\xc2\\x9bb"},
        {"U+00A0, the first after the C1 controls", "\xc2\xa0", "\xc2\xa0"},
        {"a lone continuation byte", "a\x80", "a\\x80"},
        {"a sequence cut short", "\xe2\x82", "\\xe2\\x82"},
        {"an overlong form", "\xc0\xaf", "\\xc0\\xaf"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"an EBCDIC byte", "\xc1", "\\xc1"},
        {"empty", "", ""},
    };
    // Only escapes style is checked here.
    for (const Case& c : cases)
        EXPECT_EQ(TextEscape::sanitizedUtf8(c.text, Style::escapes), c.shown) << c.what;
}

} // namespace
