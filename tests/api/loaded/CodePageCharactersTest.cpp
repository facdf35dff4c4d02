// A C character and a C string show each byte as the character it is in the
// session's code page: the quotes and the backslash are escaped by the
// character a byte converts to, not by its value, so that in a page whose
// backslash is not X'E0' that byte shows as a character of its own and the
// page's backslash as \\. Every byte of every EBCDIC code page the example
// host converts with, against the page's own table (the host's conversion
// of each byte): a character alone in representations 0 and 22, a string
// (an array, and a pointer to it) in its own representation.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "testhost/CodePageConverter.h"

namespace {

using loadedsession::textOf;

// The EBCDIC pages the host converts with (its blank is X'40'): the pages
// numbered up to 1999, and the pages numbered above it that iconv knows.
std::vector<std::string> ebcdicPages()
{
    std::vector<std::string> pages;
    std::vector<unsigned> numbers;
    for (unsigned n = 1; n < 2000; ++n)
        numbers.push_back(n);
    for (unsigned n : {4971u, 12712u, 16804u})
        numbers.push_back(n);
    for (unsigned n : numbers) {
        const std::string page = std::to_string(n);
        unsigned char blank[8] = {};
        if (n == 1200 || codepage::convert(page.c_str(), 0, " ", 1, blank, sizeof blank) != 1 || blank[0] != 0x40)
            continue;
        // A mixed page shifts to double bytes: its single bytes are another
        // page's.
        unsigned char shift = 0x0E;
        char out[16] = {};
        if (codepage::convert(page.c_str(), 2, &shift, 1, out, sizeof out) <= 0)
            continue;
        pages.push_back(page);
    }
    return pages;
}

// The page's character of a byte as UTF-8 ("" when the page has none).
std::string characterOf(const std::string& page, unsigned char byte)
{
    char out[16] = {};
    const std::int32_t n = codepage::convert(page.c_str(), 2, &byte, 1, out, sizeof out - 1);
    return n > 0 && n < 16 ? std::string(out, static_cast<std::size_t>(n)) : std::string();
}

std::string escapeOf(unsigned char byte)
{
    static const char digits[] = "0123456789abcdef";
    return std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
}

bool printableAscii(const std::string& c)
{
    return c.size() == 1 && c[0] >= 0x20 && c[0] < 0x7F;
}

class CodePageCharacters : public loadedsession::LoadedSession {
protected:
    void load(const std::string& page)
    {
        ProgramFile::Options options;
        options.codePage = page;
        std::string text = "language c\nunsigned char all[256] = {";
        for (unsigned b = 1; b < 256; ++b)
            text += std::to_string(b) + ", ";
        text += "0};\n";
        loadProgram(text, options);
    }

    // The text of an expression in a representation, or "status N".
    std::string shown(const std::string& expression, UBYTE2 representation)
    {
        freeExpression();
        std::string buffer = expression;
        if (dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), 1, 0, &rep) != 0 ||
            dbg.validate(rep, program.context(), &typeResult) >= 10000 ||
            dbg.evaluate(rep, program.context(), &result, &name) != 0)
            return "<not evaluated>";
        UpdateTreeNode* node = root();
        UBYTE1* text = nullptr;
        const UBYTE2 status = dbg.format(node, representation, result, &text, 4096);
        return status == 0 || status == 1012 ? textOf(text) : "status " + std::to_string(status);
    }
};

TEST_F(CodePageCharacters, EveryByteOfEveryPageIsEscapedByItsOwnCharacter)
{
    const std::vector<std::string> pages = ebcdicPages();
    // Three pages where the host converts from frozen tables (Windows);
    // every EBCDIC page of iconv elsewhere (60 on this host's Linux).
    ASSERT_GE(pages.size(), 3u);
    unsigned pagesWithAnotherBackslash = 0;
    for (const std::string& page : pages) {
        SCOPED_TRACE("code page " + page);
        load(page);
        if (characterOf(page, 0xE0) != "\\")
            ++pagesWithAnotherBackslash;
        // The character alone in both representations; the string (its
        // array, and a pointer to it) in its own.
        const std::pair<const char*, UBYTE2> forms[] = {{"all", 0}, {"(char *)all", 22}};
        for (const auto& [string, representation] : forms) {
            const std::string text = shown(string, 0);
            std::size_t at = 0;
            for (unsigned b = 1; b < 256; ++b) {
                const auto byte = static_cast<unsigned char>(b);
                const std::string c = characterOf(page, byte);
                SCOPED_TRACE("byte " + std::to_string(b) + " (" + c + ") rep " + std::to_string(representation));
                // The character alone.
                const std::string single = shown("all[" + std::to_string(b - 1) + "]", representation);
                if (b < 0x40) {
                    EXPECT_EQ(single.front(), '\'');
                    EXPECT_EQ(single.substr(1, 1), "\\") << single;
                } else if (c == "'" || c == "\"" || c == "\\") {
                    EXPECT_EQ(single, "'\\" + c + "'");
                } else if (printableAscii(c)) {
                    EXPECT_EQ(single, "'" + c + "'");
                } else {
                    EXPECT_TRUE(single == "'" + c + "'" || single == "'" + escapeOf(byte) + "'") << single;
                }
                // The same byte in the string: only the backslash escaped;
                // after an escape a hexadecimal digit starts a literal of
                // its own (" ").
                std::string expected = c == "\\" ? "\\\\" : c;
                if (at >= 4 && text.compare(at - 4, 2, "\\x") == 0 && text.compare(at, 3, "\" \"") == 0)
                    at += 3;
                if (text.compare(at, 4, escapeOf(byte)) == 0 && !printableAscii(c)) {
                    at += 4;
                } else if (text.compare(at, expected.size(), expected) == 0) {
                    at += expected.size();
                } else {
                    ADD_FAILURE() << "the string shows " << text.substr(at, 8) << " for " << expected;
                    break;
                }
            }
            EXPECT_EQ(at, text.size());
        }
    }
    // Pages whose backslash lies elsewhere (273, 297, 871, ...) were met
    // where iconv offers them.
    if (pages.size() > 3) {
        EXPECT_GE(pagesWithAnotherBackslash, 5u);
    }
}

} // namespace
