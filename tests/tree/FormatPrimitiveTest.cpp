/*
 * Tests the primitive value formatter. Each test feeds raw value bytes, a representation number
 * and a type index to FormatPrimitive::format or to one of its digit routines, then compares the
 * text returned or the InvalidOp code raised. Cases spell their bytes as hex strings that bytesOf
 * decodes, and str turns each ByteString result into a std::string for comparison. The fixture's
 * fmt changes the language only when it differs from the last one set, so cases of mixed languages
 * can share one table. Two tests read their expected texts from tab-separated tables, and one
 * reruns a table under a comma-decimal locale.
 */
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommaLocale.h"

#include "datatypes/DecimalFloat.h"
#include "tree/FormatPrimitive.h"
#include "tree/TreeFixture.h"

namespace {

// Decodes hex digit pairs into bytes, one pair per step: "0A10" gives {0x0A, 0x10}. The loop needs
// two characters left, so an odd trailing digit is dropped. An empty string gives an empty vector,
// which the {...} cases use.
std::vector<unsigned char> bytesOf(const std::string& hex)
{
    std::vector<unsigned char> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<unsigned char>(std::strtoul(hex.substr(i, 2).c_str(), nullptr, 16)));
    return out;
}

// Copies exactly length bytes rather than stopping at a zero byte, so the raw-byte cases, which
// hold 0x01 and 0xFF, compare intact.
std::string str(const ByteString& s)
{
    return std::string(reinterpret_cast<const char*>(s.data()), s.length());
}

// Language codes passed unchanged to useRepresentation; failure messages print them as integers.
enum Lang {
    C = 1,
    COBOL = 6,
    Fortran = 11
};

class FormatPrimitiveTest : public TreeTest {
protected:
    // Formats the bytes spelt by hex as type tindex in representation rep under language lang. The
    // length passed is the decoded byte count, so an empty hex string passes a length of zero.
    std::string fmt(Lang lang, int rep, unsigned tindex, const std::string& hex)
    {
        if (rep_language_ != lang) {
            useRepresentation(lang, 4);
            rep_language_ = lang;
        }
        std::vector<unsigned char> b = bytesOf(hex);
        return str(FormatPrimitive::format(rep, tindex, b.data(), static_cast<unsigned>(b.size())));
    }

    // Last language set through fmt; because it starts at C, the first call for C makes no
    // useRepresentation call.
    int rep_language_ = C;
};

// Each row goes through fmt and must match its text exactly. The first eight rows show the value
// 0x10A in representations 1 to 4: 266 in decimal (256 + 10), 0412 in octal (4*64 + 1*8 + 2), and
// 100001010 in binary. Under Fortran the digits are wrapped in Z'', O'' and B'', while the decimal
// form is the same in both languages.
TEST_F(FormatPrimitiveTest, IntegersByRepresentationWidthAndLanguage)
{
    struct Case {
        Lang lang;
        int rep;
        unsigned tindex;
        const char* bytes;
        std::string text;
    } cases[] = {
        {C, 1, 134, "0000010A", "0x0000010A"},
        {Fortran, 1, 134, "0000010A", "Z'0000010A'"},
        {C, 2, 134, "0000010A", "266"},
        {Fortran, 2, 134, "0000010A", "266"},
        {C, 3, 134, "0000010A", "0412"},
        {Fortran, 3, 134, "0000010A", "O'412'"},
        {C, 4, 134, "0000010A", "00000000000000000000000100001010"},
        {Fortran, 4, 134, "0000010A", "B'00000000000000000000000100001010'"},
        {C, 2, 128, "FF", "-1"},
        {C, 1, 128, "FF", "0xFF"},
        // The spellings of long and long long show as the integers they spell.
        {C, 2, 131, "FFFFFFFE", "-2"},
        {C, 2, 135, "FFFFFFFE", "4294967294"},
        {C, 2, 152, "FFFFFFFFFFFFFFFE", "-2"},
        {C, 2, 153, "FFFFFFFFFFFFFFFE", "18446744073709551614"},
        {C, 1, 152, "000000000000010A", "0x000000000000010A"},
        {C, 3, 128, "FF", "0377"},
        {C, 4, 128, "FF", "11111111"},
        {C, 2, 132, "FF", "255"},
        {C, 3, 133, "0000", "0"},
        {Fortran, 3, 133, "0000", "O'0'"},
        {C, 3, 133, "0008", "010"},
        {C, 2, 129, "FFFE", "-2"},
        {C, 1, 129, "FFFE", "0xFFFE"},
        {C, 3, 129, "FFFE", "0177776"},
        {C, 2, 130, "80000000", "-2147483648"},
        {C, 2, 155, "FFFFFFFFFFFFFFFF", "-1"},
        {C, 2, 156, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
        {C, 1, 157, "0123456789ABCDEF", "0x0123456789ABCDEF"},
        {C, 4, 145, "8001", "1000000000000001"},
        {C, 2, 146, "FFFFFFFF", "4294967295"},
        // Booleans: the value as a signed 32-bit integer.
        {C, 17, 134, "00000000", "FALSE"},
        {C, 17, 134, "00000001", "TRUE"},
        {Fortran, 17, 134, "00000000", ".false."},
        {Fortran, 17, 132, "01", ".true."},
        {C, 17, 134, "00000002", "?? /* 2*/"},
        {C, 17, 130, "FFFFFFFF", "?? /* 18446744073709551615*/"},
        {C, 17, 156, "0000000100000001", "TRUE"},
        // Characters of the evaluator's own set.
        {C, 5, 132, "41", "'A'"},
        {C, 5, 132, "0A", "'\\n'"},
        {C, 5, 132, "07", "'\\a'"},
        {C, 5, 132, "0D", "'\\r'"},
        {C, 5, 132, "01", "'\\x01'"},
        {C, 5, 128, "FF", "'\\xff'"},
        {C, 5, 133, "0041", "L'A'"},
        {C, 5, 133, "0001", "L'\\x1'"},
        // A control character is never shown raw: by its name or as \x.
        {C, 5, 133, "000A", "L'\\n'"},
        {C, 5, 133, "0009", "L'\\t'"},
        {C, 5, 133, "009B", "L'\\x9b'"},
        {COBOL, 5, 133, "000A", "L'.'"},
        {C, 5, 129, "FFFF", "L'\\xffffffffffffffff'"},
        {COBOL, 5, 133, "0000", "L'.'"},
        // Characters of the target's code page.
        {C, 22, 132, "C1", "'A'"},
        {C, 22, 132, "15", "'\\n'"},
        {C, 22, 132, "05", "'\\t'"},
        {C, 22, 132, "16", "'\\b'"},
        {C, 22, 132, "0B", "'\\x0b'"},
        {C, 22, 132, "2F", "'\\a'"},
        {C, 22, 132, "7D", "'\\''"},
        {C, 22, 132, "7F", "'\\\"'"},
        {C, 22, 132, "E0", "'\\\\'"},
        // A wide character holds its wide code, not an EBCDIC byte.
        {C, 22, 133, "0041", "L'A'"},
        {C, 22, 150, "00000061", "L'a'"},
        {C, 22, 133, "000A", "L'\\n'"},
        {C, 22, 133, "0027", "L'\\''"},
        {C, 22, 133, "005C", "L'\\\\'"},
        {C, 22, 133, "0001", "L'\\x1'"},
        {C, 22, 133, "007F", "L'\\x7f'"},
        {C, 22, 133, "1234", "L'\\x1234'"},
        {COBOL, 22, 132, "00", "'.'"},
        {COBOL, 22, 132, "C1", "'A'"},
        {COBOL, 22, 132, "25", "'.'"},
        {COBOL, 22, 132, "27", "'.'"},
        // Raw bytes, whatever the type.
        {C, 21, 131, "0102FF", std::string("\x01\x02\xFF", 3)},
        {C, 21, 134, "0102", std::string("\x01\x02", 2)},
        {C, 1, 195, "", "{...}"},
        {C, 8, 202, "", "{...}"},
    };
    // A table row has no name, so the failure message carries all of its inputs.
    for (const Case& c : cases)
        EXPECT_EQ(fmt(c.lang, c.rep, c.tindex, c.bytes), c.text)
            << "language " << c.lang << " rep " << c.rep << " type " << c.tindex << " bytes " << c.bytes;
}

// Each case must raise its InvalidOp code. The cause is either a type index the formatter does not
// know, a representation the type does not offer, or a length shorter than the type needs.
TEST_F(FormatPrimitiveTest, RefusalsOfTypesRepresentationsAndShortValues)
{
    struct Case {
        int rep;
        unsigned tindex;
        unsigned length;
        int code;
    } cases[] = {
        // Unknown primitive types.
        {2, 147, 4, InvalidOp::RTRC_NotSupported},
        {2, 154, 4, InvalidOp::RTRC_NotSupported},
        {2, 127, 4, InvalidOp::RTRC_NotSupported},
        {2, 206, 4, InvalidOp::RTRC_NotSupported},
        {8, 199, 16, InvalidOp::RTRC_NotSupported},
        {8, 194, 16, InvalidOp::RTRC_NotSupported},
        // Representations the type does not offer.
        {8, 134, 4, InvalidOp::RTRC_InvalidFormat},
        {9, 132, 1, InvalidOp::RTRC_InvalidFormat},
        {21 + 2, 155, 8, InvalidOp::RTRC_InvalidFormat},
        {2, 136, 4, InvalidOp::RTRC_InvalidFormat},
        {1, 140, 8, InvalidOp::RTRC_InvalidFormat},
        {1, 205, 32, InvalidOp::RTRC_InvalidFormat},
        {1, 192, 8, InvalidOp::RTRC_InvalidFormat},
        {17, 198, 16, InvalidOp::RTRC_InvalidFormat},
        // Values shorter than their type are never read past their end.
        {2, 134, 3, InvalidOp::RTRC_InvalidFormat},
        {2, 155, 7, InvalidOp::RTRC_InvalidFormat},
        {8, 137, 4, InvalidOp::RTRC_InvalidFormat},
        {8, 139, 10, InvalidOp::RTRC_InvalidFormat},
        {8, 143, 23, InvalidOp::RTRC_InvalidFormat},
        {8, 142, 24, InvalidOp::RTRC_InvalidFormat},
        {8, 205, 31, InvalidOp::RTRC_InvalidFormat},
        {8, 193, 8, InvalidOp::RTRC_InvalidFormat},
        {2, 128, 0, InvalidOp::RTRC_InvalidFormat},
    };
    for (const Case& c : cases) {
        // Exactly as many bytes as asked for, so that a read past them shows.
        std::vector<unsigned char> value(c.length, 0x40);
        // A zero length passes a null pointer instead of an empty block, so the last case checks
        // that a zero-length value is refused.
        auto* bytes = c.length != 0 ? static_cast<unsigned char*>(std::malloc(c.length)) : nullptr;
        if (bytes != nullptr)
            std::memcpy(bytes, value.data(), c.length);
        EXPECT_EQ(raisedCode([&] { FormatPrimitive::format(c.rep, c.tindex, bytes, c.length); }), c.code)
            << "rep " << c.rep << " type " << c.tindex << " length " << c.length;
        // Runs on every pass; free of a null pointer does nothing, which covers the zero-length
        // case.
        std::free(bytes);
    }
}

// Calls the digit routines directly. The second argument of formatHexadecimal acts as a digit
// count: 0 prints every significant digit, and 2 keeps only the low two, so 0x1ABCD becomes 0xCD.
// A binary width of 100 still yields 64 characters.
TEST_F(FormatPrimitiveTest, DigitRoutines)
{
    EXPECT_EQ(str(FormatPrimitive::formatHexadecimal(0, 0)), "0x0");
    EXPECT_EQ(str(FormatPrimitive::formatHexadecimal(0xABCDEF, 0)), "0xABCDEF");
    EXPECT_EQ(str(FormatPrimitive::formatHexadecimal(0x1ABCD, 2)), "0xCD");
    EXPECT_EQ(str(FormatPrimitive::formatBinary(5, 100)).size(), 64u) << "width capped at 64";
    EXPECT_EQ(str(FormatPrimitive::formatOctal(8)), "010");
    // The most negative long long is written as -max - 1 because 9223372036854775808 does not fit
    // a long long literal. It must print in full even though its magnitude has no positive long
    // long.
    EXPECT_EQ(str(FormatPrimitive::formatDecimal(static_cast<long long>(-9223372036854775807LL - 1))),
              "-9223372036854775808");
    EXPECT_EQ(str(FormatPrimitive::formatBoolean(-1)), "?? /* 18446744073709551615*/");
    const unsigned char bytes[] = {0x00, 0x1F, 0xA0};
    // Three bytes print as two hex digits each inside X'', with the leading zero byte kept.
    EXPECT_EQ(str(FormatPrimitive::formatFloatAsHex(3, bytes)), "X'001FA0'");
    // Called directly rather than through fmt, so rep_language_ is not updated. The routines below
    // take no language argument, yet their prefixes change to Z' and O'.
    useRepresentation(Fortran, 4);
    EXPECT_EQ(str(FormatPrimitive::formatHexadecimal(0, 0)), "Z'0'");
    EXPECT_EQ(str(FormatPrimitive::formatOctal(0)), "O'0'");
}

// formatFloatToComp moves the leading digit behind the point and raises the exponent by one,
// putting a sign in front of every number: 1.2345000E+05 becomes +.12345000E+06. The exponent
// keeps its digit count unless it carries, so E+99 becomes E+100 and E-100 becomes E-099. A zero
// mantissa keeps E+00, and -0.0 keeps its minus sign. Texts without an exponent, such as inf and
// -nan, pass through unchanged.
TEST(FormatFloatToCompTest, RewritesExponentForms)
{
    struct Case {
        const char* printed;
        const char* rewritten;
    } cases[] = {
        {"1.2345000E+05", "+.12345000E+06"},
        {"-2.5000000E-01", "-.25000000E+00"},
        {"0.0000000E+00", "+.00000000E+00"},
        {"-0.0000000E+00", "-.00000000E+00"},
        {"1.0000000E+99", "+.10000000E+100"},
        {"9.9999999E+09", "+.99999999E+10"},
        {"5.0E-100", "+.50E-099"},
        {"1.5E-01", "+.15E+00"},
        {"7.0E+2147", "+.70E+2148"},
        {"+3.25E+00", "+.325E+01"},
        {"inf", "inf"},
        {"-nan", "-nan"},
        {"1.2345678901234567890123456789012345678901234567890123456789E+00",
         // cut at 59 characters
         "+.123456789012345678901234567890123456789012345678901234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPrimitive::formatFloatToComp(c.printed), c.rewritten) << c.printed;
}

// The rows of a frozen table of the test data, each split at its tabs;
// comment lines (#) are skipped.
std::vector<std::vector<std::string>> tableRows(const std::string& file)
{
    // NORVEXA_TEST_DATA overrides the directory. Otherwise the path is relative, so the tests must
    // run from where tests/tree/data is found. A file that fails to open yields no rows, which the
    // two table tests catch with their minimum row counts.
    const char* dir = std::getenv("NORVEXA_TEST_DATA");
    std::ifstream in(std::string(dir != nullptr ? dir : "tests/tree/data") + "/" + file);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        // Only an empty line is skipped. A line holding spaces or tabs becomes a row.
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::istringstream split(line);
        std::string field;
        // Splitting on tabs gives no trailing empty field: "a\tb\t" yields two fields, not three.
        // A row therefore cannot end in an empty column.
        while (std::getline(split, field, '\t'))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

// Each row holds a type index, value hex and expected text, all formatted in representation 8
// under C. The floor of 60 rows keeps a missing or truncated table from passing with nothing
// checked.
TEST_F(FormatPrimitiveTest, FloatTextsMatchTheIndependentModel)
{
    const auto rows = tableRows("float_texts.tsv");
    EXPECT_GT(rows.size(), 60u);
    for (const auto& r : rows) {
        // Stops at the first malformed row, since r[2] would otherwise index past the fields.
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(fmt(C, 8, static_cast<unsigned>(std::stoul(r[0])), r[1]), r[2]) << r[0] << " " << r[1];
    }
}

// Each row holds a type index, a representation, value hex and the expected text, all formatted
// under C. More than 300 rows are required.
TEST_F(FormatPrimitiveTest, EveryPrimitiveInEveryRepresentationOfItsRowAsGccPrintsIt)
{
    const auto rows = tableRows("primitive_texts.tsv");
    EXPECT_GT(rows.size(), 300u);
    for (const auto& r : rows) {
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(fmt(C, std::stoi(r[1]), static_cast<unsigned>(std::stoul(r[0])), r[2]), r[3])
            << r[0] << " rep " << r[1] << " " << r[2];
    }
}

TEST_F(FormatPrimitiveTest, NumbersKeepThePointUnderACommaLocale)
{
    // A host process running in a locale whose decimal separator is a comma:
    // every text of the table is the same, floating-point ones included, and
    // a long double becomes the same decimal float as in the C locale.
    const long double decimals[] = {1.25L, -0.5L, 1234.5L, 1e-7L};
    // Builds a 64-bit decimal float from a long double, encodes it into bytes and formats them as
    // type 192 in representation 8. Both the conversion and the formatting therefore run in
    // whatever locale is current.
    auto decimalText = [](long double value) {
        ByteString bytes;
        DecimalFloat(value, DecimalFloat::Size64).format(bytes, DecimalFloat::Size64);
        return str(FormatPrimitive::format(8, 192, bytes.data(), bytes.length()));
    };
    // The decimal texts are taken in the C locale before the comma locale exists, so they can be
    // compared afterwards.
    std::vector<std::string> inC;
    for (long double d : decimals)
        inC.push_back(decimalText(d));
    EXPECT_EQ(inC[0], "1.250000000000000");
    const CommaLocale comma;
    const char* found = comma.name();
    // Without such a locale the test is skipped rather than failed, after the C-locale checks have
    // already run.
    if (found == nullptr)
        GTEST_SKIP() << "no locale with a comma decimal point is installed";
    // Confirms that the C library now prints a comma. Without this check the table below could
    // pass with the locale never having changed.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5") << found;
    const auto rows = tableRows("primitive_texts.tsv");
    for (const auto& r : rows)
        EXPECT_EQ(fmt(C, std::stoi(r[1]), static_cast<unsigned>(std::stoul(r[0])), r[2]), r[3])
            << r[0] << " rep " << r[1] << " " << r[2];
    // Compares element by element with the texts made before the locale changed.
    for (std::size_t i = 0; i < inC.size(); ++i)
        EXPECT_EQ(decimalText(decimals[i]), inC[i]);
}

// Representation 1 of a floating-point type prints the raw bytes inside X''. Sixteen-byte values
// are split into two 8-byte groups, as for types 138 and 198. In Fortran, complex type 141 in
// representation 8 uses the parenthesised ( re , im ) form.
TEST_F(FormatPrimitiveTest, FloatHexFormsAndLanguageOfComplexNumbers)
{
    EXPECT_EQ(fmt(C, 1, 136, "3FC00000"), "X'3FC00000'");
    EXPECT_EQ(fmt(C, 1, 197, "4118000000000000"), "X'4118000000000000'");
    EXPECT_EQ(fmt(C, 1, 138, "3FFF800000000000000000000000000F"), "X'3FFF800000000000' X'000000000000000F'");
    EXPECT_EQ(fmt(C, 1, 198, "41180000000000000000000000000001"), "X'4118000000000000' X'0000000000000001'");
    EXPECT_EQ(fmt(Fortran, 8, 141, "3FF8000000000000BFD0000000000000"),
              "( +.15000000000000000E+01 , -.25000000000000000E+00 )");
    // The hexadecimal complex forms keep the C form in Fortran too.
    EXPECT_EQ(fmt(Fortran, 8, 203, "41180000C0400000"), "+.15000000E+01 + -.25000000E+00 * __I");
}

TEST_F(FormatPrimitiveTest, ExtendedSlotsOfTheSecondLongDouble)
{
    // Type 139: the evaluator's 80-bit value in the first 10 bytes of a
    // 12-byte slot (the pad bytes are not part of the value).
    unsigned char slot[24];
    // Fills the slot with 0xEE first, so the pad bytes at 10 and 11 are non-zero. The expected
    // texts show that they are ignored.
    std::memset(slot, 0xEE, sizeof slot);
    long double real = 1.5L;
    long double imaginary = -0.25L;
    // Copies only the first 10 bytes of the host long double. The expected text of 1.5 relies on
    // the host long double holding its value in those bytes.
    std::memcpy(slot, &real, 10);
    // The imaginary part starts at 12, the second slot, so type 143 reads its 24 bytes as two
    // 12-byte slots.
    std::memcpy(slot + 12, &imaginary, 10);
    EXPECT_EQ(str(FormatPrimitive::format(8, 139, slot, 12)), "+.15000000000000000000E+01");
    EXPECT_EQ(str(FormatPrimitive::format(8, 143, slot, 24)),
              "+.15000000000000000000E+01 + -.25000000000000000000E+00 * __I");
    // 27 characters: X, two quotes and 24 hex digits. All 12 bytes, pad included, are printed in
    // this representation.
    EXPECT_EQ(str(FormatPrimitive::format(1, 139, slot, 12)).size(), 3u + 24u);

    // Type 142: two 16-byte binary floats at 0 and 16, both inside the value.
    auto* pair = static_cast<unsigned char*>(std::malloc(32));
    std::vector<unsigned char> b = bytesOf("3FFF8000000000000000000000000000BFFD0000000000000000000000000000");
    std::memcpy(pair, b.data(), 32);
    EXPECT_EQ(str(FormatPrimitive::format(8, 142, pair, 32)),
              "+.15000000000000000000E+01 + -.25000000000000000000E+00 * __I");
    std::free(pair);
}

TEST_F(FormatPrimitiveTest, DecimalFloatsShowTheirOwnText)
{
    struct Case {
        unsigned tindex;
        DecimalFloat::Size size;
        unsigned length;
        const char* value;
        const char* text;
    } cases[] = {
        // Texts from Python's decimal: Decimal(value).to_eng_string().
        {159, DecimalFloat::Size32, 4, "1.5", "1.5"},
        {192, DecimalFloat::Size64, 8, "-0.000123", "-0.000123"},
        {193, DecimalFloat::Size128, 16, "1.23E+10", "12.3E+9"},
        {192, DecimalFloat::Size64, 8, "0", "0"},
    };
    for (const Case& c : cases) {
        ByteString bytes;
        // The bytes' length must equal the width of the size. The ASSERT stops before a wrongly
        // sized buffer is formatted.
        DecimalFloat(c.value, c.size).format(bytes, c.size);
        ASSERT_EQ(bytes.length(), c.length);
        EXPECT_EQ(str(FormatPrimitive::format(8, c.tindex, bytes.data(), c.length)), c.text) << c.value;
        // The same bytes in representation 2 are refused with InvalidFormat.
        EXPECT_EQ(raisedCode([&] { FormatPrimitive::format(2, c.tindex, bytes.data(), c.length); }),
                  InvalidOp::RTRC_InvalidFormat);
    }
}

// formatSBCSchar converts one code-page byte through the host's conversion slot, and utf8 makes
// the result comparable as UTF-8. Each failSlot call sets the slot's answer, as the comments below
// describe. Every answer that cannot be used falls back to the \x escape of the byte, written in
// lower-case hex.
TEST_F(FormatPrimitiveTest, EbcdicCharacterWhateverTheHostAnswers)
{
    const unsigned char a = 0xC1;
    // No answer: the escape form.
    host.failSlot(HS_ExprEbcdicConvert, 0);
    EXPECT_EQ(str(FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(a))), "\\xc1");
    host.failSlot(HS_ExprEbcdicConvert, -1);
    EXPECT_EQ(str(FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(a))), "\\xc1");
    // Only a terminator: nothing to show, so the escape form.
    host.failSlot(HS_ExprEbcdicConvert, 1);
    EXPECT_EQ(str(FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(a))), "\\xc1");
    // More than the room: converted again into room enough.
    host.failSlot(HS_ExprEbcdicConvert, 9);
    // Clears the call record so the count below covers this one formatting: an answer longer than
    // the room makes the formatter call the host a second time.
    host.clearCalls();
    EXPECT_EQ(str(FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(a))), "A");
    EXPECT_EQ(host.callCount(HS_ExprEbcdicConvert), 2u);
    // A plain answer.
    EXPECT_EQ(str(FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(a))), "A");
    // Bytes the code page maps to control characters (line feed, C1 controls,
    // EO) are escaped, never handed to the host raw.
    const std::pair<unsigned char, const char*> controls[] = {
        {0x25, "\\x25"}, {0x2C, "\\x2c"}, {0x3F, "\\x3f"}, {0xFF, "\\xff"}};
    // Each control byte must come back as its two-digit lower-case escape, whatever answer the
    // host slot is set to.
    for (const auto& [control, shown] : controls)
        EXPECT_EQ(str(FormatPrimitive::utf8(FormatPrimitive::formatSBCSchar(control))), shown) << int(control);
}

} // namespace
