#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/InvalidOp.h"
#include "testhost/CodePageConverter.h"
#include "tree/SqlFormatFixture.h"

namespace {

const std::string one = "\xE4\xB8\x80";      // U+4E00, 45 41 in page 939
const std::string two = "\xE4\xBA\x8C";      // U+4E8C, 45 42 in page 939
const std::string grin = "\xF0\x9F\x98\x80"; // U+1F600, D83D DE00 in UTF-16
const std::string unknown = "\xEF\xBF\xBD";  // U+FFFD
const std::string eye = "EEStringContainsNullChars";

struct Case {
    const char* what;
    SqlTypeEntry entry;
    const char* hex;
    std::string text;
};

class SqlTextTest : public SqlFormatTest {
protected:
    // Each variable shown in representation 22.
    template <std::size_t n>
    void expectTexts(const Case (&cases)[n])
    {
        for (const Case& c : cases)
            EXPECT_EQ(show(c.entry, c.hex, 22), c.text) << c.what;
    }
};

TEST_F(SqlTextTest, NulCharactersAreShownAsDotsBehindTheEyeCatcher)
{
    const Case cases[] = {
        {"no NUL", variable(452, 2), "C1C2", "AB"},
        {"one NUL", variable(452, 3), "C100C2", eye + "00000001" + "00000001" + "A.B"},
        {"three NULs", variable(452, 4), "00C10000", eye + "00000003" + "00000000" + "00000002" + "00000003" + ".A.."},
        // Offsets count the bytes of the display text before the NUL.
        {"a NUL after a character of three bytes", variable(464, 3, 1200), "00034E0000000041",
         eye + "00000001" + "00000003" + one + ".A"},
        {"NULs in varying text", variable(448, 4), "000300C100", eye + "00000002" + "00000000" + "00000002" + ".A."},
    };
    expectTexts(cases);
}

TEST_F(SqlTextTest, DoubleByteTextInMixedPages)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the Windows test host converts no DBCS page";
#endif
    const Case cases[] = {
        {"single-byte text shifting out and in", variable(452, 8, 939), "C10E454145420FC2", "A" + one + two + "B"},
        {"shifted at the end without a shift-in", variable(452, 4, 939), "C10E4541", "A" + one},
        {"a lone byte left in the shifted state", variable(452, 3, 939), "C10E81", "Aa"},
        {"single-byte text before and after a shifted character", variable(452, 8, 939), "C1C20E45410FC3C4",
         "AB" + one + "CD"},
        {"graphic text", variable(468, 2, 939), "45414542", one + two},
        // Double-byte data that begin with a shift are mixed: walked again
        // byte by byte. Graphic text then stops after as many characters as
        // it declares.
        {"mixed data in graphic text", variable(468, 2, 939), "0FC1C2C3", "AB"},
        {"mixed data in graphic text, shifted", variable(468, 3, 939), "0E45410FC1C2", one + "AB"},
        {"mixed data in varying graphic text", variable(464, 3, 939), "00030FC1C2C3C4C5", "ABCDE"},
    };
    expectTexts(cases);

    // Without a CCSID the page is the program's.
    context->codePage = "939";
    EXPECT_EQ(show(variable(452, 5), "C10E45410F", 22), "A" + one);
}

TEST_F(SqlTextTest, Ccsid1200IsUtf16WithSurrogatePairs)
{
    const Case cases[] = {
        {"a pair makes one character", variable(464, 4, 1200), "00030041D83DDE000000", "A" + grin},
        {"graphic text", variable(468, 3, 1200), "0041D83DDE00", "A" + grin},
        {"a lone high surrogate", variable(468, 2, 1200), "D83D0041", unknown + "A"},
        {"a lone low surrogate", variable(468, 2, 1200), "DE000041", unknown + "A"},
        {"a pair cut by the declared length", variable(464, 2, 1200), "00030041D83DDE00", "A" + unknown},
        // The unit after the prefix's count is not shown.
        {"a unit beyond the length", variable(464, 4, 1200), "000100414E0000000000", "A"},
    };
    expectTexts(cases);
    // The host converts no UTF-16 text.
    host.clearCalls();
    show(variable(468, 3, 1200), "0041D83DDE00", 22);
    EXPECT_EQ(host.callCount(HS_ExprEbcdicConvert), 0u);
}

TEST_F(SqlTextTest, OtherNodesShowSingleByteText)
{
    auto node = root(TypeItem(130u));
    EXPECT_EQ(text(node->formatString("\xC1\x00\xC2", 3, 100, false)), eye + "00000001" + "00000001" + "A.B");
    EXPECT_EQ(text(node->formatString("\xC1", 0, 100, false)), "");
}

// A host that writes as much as the room holds and claims nine bytes.
int claimsNine(EXPR_CTX, const void*, UBYTE2, void* target, UBYTE2 room, const char*, int)
{
    std::memcpy(target, "abcdefghi", room < 9 ? room : 9);
    return 9;
}

// Fails the conversion of every text that holds 0xC1, as if the page had no
// character for that byte.
int noC1(EXPR_CTX, const void* source, UBYTE2 length, void* target, UBYTE2 room, const char* codePage, int conversion)
{
    if (std::memchr(source, 0xC1, length) != nullptr)
        return -1;
    return codepage::convert(codePage, conversion, source, length, target, room);
}

TEST_F(SqlTextTest, HostConversionAnswersAreClamped)
{
    // A host that converts nothing of the page (not even a blank: a code
    // page it does not have) shows no text as if converted: the value is
    // refused, naming the page.
    host.failSlot(HS_ExprEbcdicConvert, -1, TestHost::Always);
    for (std::uint16_t ccsid : {0, 500}) {
        try {
            show(variable(452, 2, ccsid), "C1C2", 22);
            ADD_FAILURE() << "shown, CCSID " << ccsid;
        } catch (const InvalidOp& e) {
            EXPECT_EQ(e.code(), InvalidOp::RTRC_CodePageNotConverted);
            const ByteString page = e.text().asUTF8();
            if (ccsid != 0) {
                EXPECT_STREQ(reinterpret_cast<const char*>(page.data()), "QUV-500");
            } else {
                EXPECT_NE(page.length(), 0u);
            }
        }
    }
    host.clearProgram();
    // A byte the host does not convert in a page it has shows as its escape,
    // never as a raw control character.
    const EXPR_EBCDIC_CONVERT hosts = host.table().ExprEbcdicConvert;
    host.setSlot(&DBG2_SERVICE_FUNCTIONS::ExprEbcdicConvert, &noC1);
    ASSERT_TRUE(host.install());
    // (B is a hexadecimal digit: the literal is broken after the escape.)
    EXPECT_EQ(show(variable(452, 3), "C1C2C1", 22), "\\xc1\" \"B\\xc1");
    host.setSlot(&DBG2_SERVICE_FUNCTIONS::ExprEbcdicConvert, hosts);
    ASSERT_TRUE(host.install());
    host.failSlot(HS_ExprEbcdicConvert, 0, TestHost::Always);
    EXPECT_EQ(show(variable(452, 1), "C1", 22), "\\xc1");
    host.clearProgram();

    host.setSlot(&DBG2_SERVICE_FUNCTIONS::ExprEbcdicConvert, &claimsNine);
    ASSERT_TRUE(host.install());
    EXPECT_EQ(show(variable(452, 2), "C1C2", 22), "abcdefabcdef");
    EXPECT_EQ(show(variable(468, 1, 939), "4541", 22), "abcdef");
}

// The simulated host's conversion, one byte at a time: a longer source is
// refused (so the text is converted byte by byte), but for a shifted pair
// of a mixed page, which is one character.
int oneByteAtATime(EXPR_CTX, const void* source, UBYTE2 length, void* target, UBYTE2 room, const char* codePage,
                   int conversion)
{
    if (length > 1 && static_cast<const unsigned char*>(source)[0] != 0x0E)
        return -1;
    return codepage::convert(codePage, conversion, source, length, target, room);
}

// Every byte of each page, converted by the run, shows as it does converted
// byte by byte: the run is cut back into the characters of its bytes, a
// byte the page has no character for, a NUL, a control character and a
// shift code among them. The bytes come five times over, so that a run is
// cut where its room ends too.
TEST_F(SqlTextTest, TextConvertedByTheRunShowsAsByteByByte)
{
    std::vector<std::uint16_t> pages = {37, 1140, 1047};
#if !defined(_WIN32)
    // Pages the Windows test host has no table for: mixed pages and more
    // single-byte ones.
    for (std::uint16_t page : {930, 939, 1390, 1399, 273, 277, 280, 284, 285, 297, 500, 871, 1141, 1148})
        pages.push_back(page);
#endif
    std::string hex;
    for (int round = 0; round < 5; ++round)
        for (unsigned byte = 0; byte < 256; ++byte) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", byte);
            hex += digits;
        }
    const auto length = static_cast<std::uint32_t>(hex.size() / 2);
    std::vector<std::string> byRun;
    for (std::uint16_t page : pages) {
        byRun.push_back(show(variable(452, length, page), hex, 22));
        EXPECT_FALSE(byRun.back().empty()) << page;
    }
    host.setSlot(&DBG2_SERVICE_FUNCTIONS::ExprEbcdicConvert, &oneByteAtATime);
    ASSERT_TRUE(host.install());
    for (std::size_t k = 0; k < pages.size(); ++k)
        EXPECT_EQ(show(variable(452, length, pages[k]), hex, 22), byRun[k]) << "page " << pages[k];
}

// A text item of twenty letters costs at most two conversions.
TEST_F(SqlTextTest, TwentyLettersAreConvertedInAtMostTwoCalls)
{
    for (std::uint16_t page : {0, 37, 1047, 1140}) {
        host.clearCalls();
        EXPECT_EQ(show(variable(452, 20, page), "C8C5D3D3D640E6D6D9D3C4408182838485868788", 22), "HELLO WORLD abcdefgh")
            << page;
        EXPECT_LE(host.callCount(HS_ExprEbcdicConvert), 2u) << page;
    }
}

} // namespace
