#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testseam/SVCTestSeam.h"
#include "tree/EbcdicConvert.h"
#include "tree/SqlLiteralReaders.h"
#include "tree/UpdateFixture.h"
#include "tree/WideStringConvert.h"

namespace {

constexpr int languageSql = 18;

std::string hexOf(const unsigned char* bytes, std::size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

std::string bytes_(const ByteString& s)
{
    return std::string(reinterpret_cast<const char*>(s.data()), s.length());
}

class SqlReaderTest : public UpdateTest {};

// Packed and zoned input against Python's decimal (gen/gen_sql_decimal.py):
// places beyond the scale cut, integer digits that do not fit refused (as
// too large), a zero result positive.
TEST_F(SqlReaderTest, PackedAndZonedInputMatchesTheDecimalModel)
{
    const auto rows = table("sql_decimal.tsv");
    ASSERT_GT(rows.size(), 400u);
    for (const auto& row : rows) {
        const std::uint32_t length = static_cast<std::uint32_t>(std::stoul(row[1]) << 8 | std::stoul(row[2]));
        unsigned char* out = nullptr;
        SqlReadFault fault = SqlReadFault::invalid;
        const std::uint32_t count = row[0] == "P"
                                        ? readSqlPackedDecimal(row[3].data(), row[3].size(), length, &out, fault)
                                        : readSqlZonedDecimal(row[3].data(), row[3].size(), length, &out, fault);
        std::unique_ptr<unsigned char[]> owner(out);
        if (row[4] == "-") {
            EXPECT_EQ(count, 0u) << row[0] << " " << row[1] << "," << row[2] << " " << row[3];
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(fault, SqlReadFault::tooLarge) << row[3];
            continue;
        }
        EXPECT_EQ(fault, SqlReadFault::none) << row[3];
        ASSERT_NE(out, nullptr) << row[0] << " " << row[3];
        EXPECT_EQ(hexOf(out, count), row[4]) << row[0] << " " << row[1] << "," << row[2] << " " << row[3];
    }
}

TEST_F(SqlReaderTest, DecimalTextThatIsRefused)
{
    const char* bad[] = {"",    "-",   "+",   ".",   "1.2.3", "1-",
                         "--1", "1e5", "12 ", " 12", "0x10",  "12345678901234567890123456789012"};
    for (const char* text : bad) {
        unsigned char* out = nullptr;
        EXPECT_EQ(readSqlPackedDecimal(text, 5u << 8 | 2, &out), 0u) << text;
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(readSqlZonedDecimal(text, 5u << 8 | 2, &out), 0u) << text;
        EXPECT_EQ(out, nullptr);
    }
    // A NUL inside a text of explicit length is no digit.
    unsigned char* out = nullptr;
    EXPECT_EQ(readSqlPackedDecimal("1\0002", 3, 5u << 8, &out), 0u);
}

// More digits than a decimal holds are a number still when the places
// beyond the scale are cut and the leading zeros dropped.
TEST_F(SqlReaderTest, LongDecimalTextThatFitsOnceCut)
{
    struct Case {
        const char* text;
        const char* packed;
        const char* zoned;
    };
    const Case cases[] = {
        {"1.0000000000000000000000000000000009", "00100C", "4EF0F0F1F0F0"},
        {"-0000000000000000000000000000000000012.5", "01250D", "60F0F1F2F5F0"},
        {".0000000000000000000000000000000001", "00000C", "4EF0F0F0F0F0"},
    };
    for (const Case& c : cases) {
        unsigned char* out = nullptr;
        std::uint32_t count = readSqlPackedDecimal(c.text, 5u << 8 | 2, &out);
        ASSERT_NE(out, nullptr) << c.text;
        EXPECT_EQ(hexOf(out, count), c.packed) << c.text;
        delete[] out;
        count = readSqlZonedDecimal(c.text, 5u << 8 | 2, &out);
        ASSERT_NE(out, nullptr) << c.text;
        EXPECT_EQ(hexOf(out, count), c.zoned) << c.text;
        delete[] out;
    }
}

TEST_F(SqlReaderTest, Integers)
{
    using F = SqlReadFault;
    struct Case {
        const char* text;
        bool valid;
        std::int64_t value;
        SqlReadFault fault;
    };
    const Case cases[] = {
        {"0", true, 0, F::none},
        {"-1", true, -1, F::none},
        {"+42", true, 42, F::none},
        {"9223372036854775807", true, INT64_MAX, F::none},
        {"-9223372036854775808", true, INT64_MIN, F::none},
        {"9223372036854775808", false, 0, F::tooLarge},
        {"-9223372036854775809", false, 0, F::tooLarge},
        {"18446744073709551616", false, 0, F::tooLarge}, // wraps to 0 when not checked
        {"99999999999999999999", false, 0, F::tooLarge},
        {"99999999999999999999x", false, 0, F::invalid},
        {"", false, 0, F::invalid},
        {"-", false, 0, F::invalid},
        {"1-", false, 0, F::invalid},
        {"1 ", false, 0, F::invalid},
        {"0x10", false, 0, F::invalid},
    };
    for (const Case& c : cases) {
        std::int64_t value = 77;
        EXPECT_EQ(readSqlInt(c.text, std::strlen(c.text), value), c.valid) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(readSqlInt(c.text), c.value) << c.text;
        SqlReadFault fault = F::none;
        EXPECT_EQ(readSqlInt(c.text, std::strlen(c.text), value, fault), c.valid) << c.text;
        EXPECT_EQ(fault, c.fault) << c.text;
    }
}

TEST_F(SqlReaderTest, HexadecimalText)
{
    struct Case {
        const char* text;
        std::uint32_t size;
        int rightAlign;
        const char* bytes; // null: refused
    };
    const Case cases[] = {
        {"0aFf", 0, 0, "0AFF"},       {"0102030405", 0, 0, "0102030405"},
        {"0102030405", 2, 0, "0102"}, {"0102030405", 2, 1, "0405"},
        {"0102", 4, 1, "00000102"},   {"0102", 4, 0, "0102"},
        {"010", 0, 0, nullptr},       {"01G2", 0, 0, nullptr},
        {"0102GG", 2, 0, nullptr}, // bad input is refused wherever it is
        {"", 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        unsigned char* out = nullptr;
        const std::uint32_t count = readHex(c.text, c.size, &out, c.rightAlign);
        std::unique_ptr<unsigned char[]> owner(out);
        if (c.bytes == nullptr) {
            EXPECT_EQ(count, 0u) << c.text;
            EXPECT_EQ(out, nullptr) << c.text;
        } else {
            ASSERT_NE(out, nullptr) << c.text;
            EXPECT_EQ(hexOf(out, count), c.bytes) << c.text << " " << c.size << " " << c.rightAlign;
        }
    }
}

TEST_F(SqlReaderTest, FloatingPointText)
{
    struct Case {
        const char* text;
        long double value;
    };
    const Case cases[] = {
        {"1.5", 1.5L},      {"1.5d3", 1500.0L}, {"-2.5D-1", -0.25L}, {"1q2", 100.0L},
        {"1.5e3", 1500.0L}, {"  -7", -7.0L},    {"0x1.8p1", 3.0L},   {"-0X10p-4", -1.0L},
        {"0x.8p0", 0.5L},   {"2 ", 2.0L},       {"0x1p3 ", 8.0L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readSqlFloat(c.text), c.value) << c.text;
    // A character after the number is no part of it: 12a is not 12.
    const char* bad[] = {"",        "abc",     "1.5xy",  "0x",  "0x1.8", "0x1p", "0xGp1",
                         "1.5d3xy", "0x1p3ff", "0x1p3f", "12a", "1.5e",  "1.5f", "1.5d"};
    for (const char* text : bad)
        EXPECT_EQ(raisedCode([&] { readSqlFloat(text); }), InvalidOp::RTRC_ParserError) << text;
}

// Decimal floating point against encodings computed with Python's decimal
// (gen/gen_sql_decfloat.py), stored big-endian; a finite number beyond the
// format's range is refused as too large.
TEST_F(SqlReaderTest, DecimalFloatTextMatchesTheEncodingModel)
{
    const auto rows = table("sql_decfloat.tsv");
    ASSERT_GT(rows.size(), 60u);
    for (const auto& row : rows) {
        const unsigned size = static_cast<unsigned>(std::stoul(row[0]));
        unsigned char out[16] = {};
        SqlReadFault fault = SqlReadFault::invalid;
        if (row[2] == "-") {
            EXPECT_EQ(readSqlDecFloat(row[1].data(), row[1].size(), size, out, fault), 0u) << size << " " << row[1];
            EXPECT_EQ(fault, SqlReadFault::tooLarge) << size << " " << row[1];
            continue;
        }
        ASSERT_EQ(readSqlDecFloat(row[1].data(), row[1].size(), size, out, fault), size) << row[1];
        EXPECT_EQ(fault, SqlReadFault::none) << row[1];
        EXPECT_EQ(hexOf(out, size), row[2]) << size << " " << row[1];
    }
    unsigned char out[16] = {};
    EXPECT_EQ(readSqlDecFloat("1", 12, out), 0u);
    EXPECT_EQ(readSqlDecFloat("1.5x", 8, out), 0u);
    EXPECT_EQ(readSqlDecFloat("", 8, out), 0u);
}

TEST_F(SqlReaderTest, Utf8ToEbcdicGrowsItsBufferWhenTheTextGrows)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the Windows test host converts no DBCS page";
#endif
    char* out = nullptr;
    int length = 0;
    EXPECT_EQ(EbcdicConvert::utf8ToEbcdic("ab", 2, &out, &length, nullptr), 2);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(std::string(out, 3), std::string("\x81\x82\0", 3));
    delete[] out;
    // A mixed DBCS page shifts out and in: longer than the input.
    const std::string wide = "\xE3\x81\x82"; // one double-byte character
    EXPECT_EQ(EbcdicConvert::utf8ToEbcdic(wide.data(), 3, &out, &length, "QUV-939"), 4);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(length, 4);
    EXPECT_EQ(static_cast<unsigned char>(out[0]), 0x0E);
    EXPECT_EQ(static_cast<unsigned char>(out[3]), 0x0F);
    EXPECT_EQ(out[4], 0);
    delete[] out;
    host.failSlot(HS_ExprEbcdicConvert, -1);
    EXPECT_EQ(EbcdicConvert::utf8ToEbcdic("ab", 2, &out, &length, nullptr), -1);
    EXPECT_EQ(out, nullptr);
}

TEST_F(SqlReaderTest, ConvertStringMakesWideCharacters)
{
    const std::string text = "A\\x41\\n\xC3\xA9";
    const ByteString source(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    EXPECT_EQ(bytes_(convertString(source, WCHAR_2BYTE)), std::string("\0A\0A\0\n\0\xE9", 8));
    EXPECT_EQ(bytes_(convertString(source, WCHAR_4BYTE)), std::string("\0\0\0A\0\0\0A\0\0\0\n\0\0\0\xE9", 16));
    // A character that cannot be decoded is skipped.
    const std::string broken = "a\\";
    EXPECT_EQ(bytes_(convertString(ByteString(reinterpret_cast<const unsigned char*>(broken.data()), 2), WCHAR_2BYTE)),
              std::string("\0a", 2));
}

// One SQL update: a variable of a code, declared and maximum length and
// CCSID at base, the text, the status and the bytes from base on after it.
struct SqlCase {
    std::uint32_t code, length, maxLength;
    std::uint16_t ccsid;
    const char* text;
    std::uint16_t status;
    const char* stored;
};

// SQL host variables are written from the text by their SQL type code,
// without evaluation.
class SqlUpdateTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        useRepresentation(languageSql, 4);
        SVCTestSeam::setTrace(true);
        host.setTraceSwitch(true);
    }

    // A kind-89 entry (kept until the test ends) and a type over it.
    TypeItem sqlVariable(std::uint32_t code, std::uint32_t length, std::uint32_t maxLength, std::uint16_t ccsid = 0,
                         std::uint64_t address = base, std::uint32_t widthBits = 32)
    {
        SqlTypeEntry record;
        record.setSqlType(code)
            .setLength(length)
            .setMaxLength(maxLength)
            .setAddress(address)
            .setAddressWidth(widthBits)
            .setCcsid(ccsid);
        entries_.push_back(SqlTypeRegistry::add(record));
        return entries_.back()->typeItem();
    }

    // Updates a variable whose bytes around base are all 0xEE.
    std::uint16_t updateVariable(const TypeItem& type, const std::string& text)
    {
        host.memory().fill(base - 16, 64, 0xEE);
        auto node = root(type);
        return update(*node, text);
    }

    // Updates the case's variable and checks what it holds, and that
    // nothing before it changed.
    void expectUpdate(const SqlCase& c)
    {
        const TypeItem type = sqlVariable(c.code, c.length, c.maxLength, c.ccsid);
        EXPECT_EQ(updateVariable(type, c.text), c.status) << c.code << " " << c.text;
        const auto expected = fromHex(c.stored);
        EXPECT_EQ(memory(base, static_cast<std::uint32_t>(expected.size())), expected) << c.code << " " << c.text;
        EXPECT_EQ(memory(base - 4, 4), fromHex("EEEEEEEE")) << c.code;
    }

    static constexpr std::uint64_t base = 0x5000;

private:
    std::vector<std::unique_ptr<SqlTypeRegistry::Registration>> entries_;
};

TEST_F(SqlUpdateTest, TextIsWrittenInTheStorageFormOfItsCode)
{
    const SqlCase cases[] = {
        {452, 5, 5, 0, "ab", 0, "8182404040EE"},
        {453, 5, 5, 0, "abcdefg", 0, "8182838485EE"},
        {448, 10, 10, 0, "abc", 0, "0003818283EE"},
        {449, 2, 2, 0, "abc", 0, "00028182EE"},
        {484, 0x0502, 0, 0, "-12.5", 0, "01250DEE"},
        {485, 0x0502, 0, 0, "123456.789", 10000, "EEEEEEEE"}, // integer digits that do not fit
        {485, 0x0502, 0, 0, "123.456789", 0, "12345CEE"},     // places beyond the scale cut
        {504, 0x0502, 0, 0, "-12.5", 0, "60F0F1F2F5F0EE"},
        {500, 2, 2, 0, "-1", 0, "FFFFEE"},
        {501, 2, 2, 0, "32767", 0, "7FFFEE"},
        {500, 2, 2, 0, "-32768", 0, "8000EE"},
        {500, 2, 2, 0, "32768", 10000, "EEEEEE"},
        {500, 2, 2, 0, "-32769", 10000, "EEEEEE"},
        {500, 2, 2, 0, "65535", 10000, "EEEEEE"},
        {496, 4, 4, 0, "-2147483648", 0, "80000000EE"},
        {497, 4, 4, 0, "2147483648", 10000, "EEEEEEEEEE"},
        {492, 8, 8, 0, "9223372036854775807", 0, "7FFFFFFFFFFFFFFFEE"},
        {492, 8, 8, 0, "9223372036854775808", 10000, "EEEEEEEEEEEEEEEEEE"},
        {500, 3, 3, 0, "1", 10000, "EEEEEEEE"},
        {500, 16, 16, 0, "1", 10000, "EEEE"},
        {500, 2, 2, 0, "", 10000, "EEEE"},
        {500, 2, 2, 0, "1x", 10000, "EEEE"},
        {480, 4, 4, 0, "1.0", 0, "41100000EE"},
        {481, 8, 8, 0, "-2.5", 0, "C128000000000000EE"},
        {480, 8, 8, 0, "1.5d3", 0, "435DC00000000000EE"},
        {480, 2, 2, 0, "1", 10000, "EEEE"},
        {904, 4, 4, 0, "0102", 0, "000000020102EE"},
        {908, 4, 4, 0, "0102030405", 0, "000401020304EE"},
        {912, 3, 3, 0, "0102", 0, "010200EE"}, // padded with X'00'
        {912, 0, 0, 0, "0102", 10000, "EEEE"},
        {960, 4, 4, 0, "0102", 0, "00000102EE"},
        {977, 2, 2, 0, "01020304", 10000, "EEEEEE"}, // longer than the locator
        {996, 8, 8, 0, "1.5", 0, "2234000000000015EE"},
        {996, 8, 8, 0, "one", 10000, "EEEEEEEEEEEEEEEEEE"},
        {996, 12, 12, 0, "1", 10000, "EEEE"},
        {464, 3, 3, 0, "ab", 0, "0001818200EE"},
        {472, 1, 1, 0, "ab", 0, "00018182EE"},
        {464, 3, 3, 0, "abc", 10000, "EEEEEEEEEE"}, // half a character is no value
        {468, 2, 2, 0, "abc", 10000, "EEEEEEEEEE"},
        {464, 3, 3, 1200, "\xD0\x8F", 0, "0001040F00EE"}, // UTF-16 keeps a unit holding 0x0F
        {468, 3, 3, 1200, "a\xF0\x9F\x98\x80", 0, "0061D83DDE00EE"},
        {468, 2, 2, 1200, "a\xF0\x9F\x98\x80", 0, "00610020EE"}, // a pair is never cut
        {468, 4, 4, 1200, "ab", 0, "0061006200200020EE"},
        {468, 2, 2, 1200, "a\xFF", 10000, "EEEE"},
        {999, 4, 4, 0, "1", 10000, "EEEE"},
    };
    for (const SqlCase& c : cases)
        expectUpdate(c);
    EXPECT_TRUE(host.traced("Truncating. Input size = 7, SQL type size = 5"));
    EXPECT_TRUE(host.traced("Bad input string: 32768"));
    EXPECT_TRUE(host.traced("Cannot update type 999"));
    EXPECT_EQ(road.built, 0);
}

// Prefixed values are converted and checked first: bad input leaves the
// old length. Large objects of declared length 0 stop at their maximum
// length, and no terminator goes past the variable.
TEST_F(SqlUpdateTest, PrefixesAndLargeObjects)
{
    const SqlCase cases[] = {
        {404, 4, 4, 0, "0A0B", 0, "000000020A0BEE"},
        {404, 4, 4, 0, "0A0B0C0D0E", 0, "000000040A0B0C0DEE"},
        {404, 4, 4, 0, "0A0", 10000, "EEEEEEEEEE"},
        {405, 4, 4, 0, "0A0X", 10000, "EEEEEEEEEE"},
        {408, 0, 3, 0, "0102030405", 0, "00000003010203EE"},
        {408, 0, 0, 0, "01", 10000, "EEEEEEEEEE"},
        {412, 2, 2, 0, "C1C2", 0, "00000001C1C200EE"},
        {412, 2, 2, 0, "C1C2C3C4", 0, "00000002C1C2C3C4EE"},
        {413, 0, 2, 0, "C1C2C3C4C5C6", 0, "00000002C1C2C3C4EE"},
        {412, 2, 2, 0, "C1C2C", 10000, "EEEEEEEEEE"},
        {448, 10, 10, 0, "", 10000, "EEEEEE"},
        {904, 4, 4, 0, "01Z2", 10000, "EEEEEEEEEE"},
        {908, 4, 4, 0, "012", 10000, "EEEEEE"},
    };
    for (const SqlCase& c : cases)
        expectUpdate(c);
    // A file reference's length goes 12 bytes before its name.
    EXPECT_EQ(updateVariable(sqlVariable(65984, 5, 5), "ab"), 0);
    EXPECT_EQ(memory(base - 12, 4), fromHex("00000002"));
    EXPECT_EQ(memory(base, 3), fromHex("8182EE"));
}

// Text that carries NUL characters behind the eye catcher; the count and
// positions are checked against the text.
TEST_F(SqlUpdateTest, TheEyeCatcherRestoresNulCharacters)
{
    const std::string eye = "EEStringContainsNullChars";
    struct Case {
        std::string text;
        const char* stored; // a 452 variable of length 6
    };
    const Case cases[] = {
        {eye + "00000001" + "00000002" + "abc", "818200404040"},
        {eye + "00000002" + "00000000" + "00000002" + "abc", "008200404040"},
        {eye + "00000001" + "00000005" + "abc", "818283404040"}, // position past the text: traced
        {eye + "FFFFFFFF" + "00000002" + "abc", "C5C5E2A39989"}, // huge count: the text as it stands
        {eye + "00000002" + "00000001" + "abc", "C5C5E2A39989"}, // one position short
        {eye + "0000000G" + "00000001" + "abc", "C5C5E2A39989"},
        {eye + "00000000", "C5C5E2A39989"}, // nothing after the count
    };
    for (const Case& c : cases) {
        EXPECT_EQ(updateVariable(sqlVariable(452, 6, 6), c.text), 0) << c.text;
        EXPECT_EQ(memory(base, 7), fromHex(std::string(c.stored) + "EE")) << c.text;
    }
    EXPECT_TRUE(host.traced("Error: Cannot update index 5 in a string of length 3"));
    EXPECT_TRUE(host.traced("Error: The numbers following the eye catcher are incomplete"));
}

TEST_F(SqlUpdateTest, WhereTheVariableIs)
{
    // An element node: the entry's address plus the node's offset.
    auto array = root(sqlVariable(500, 2, 2));
    UpdateTreeNode* element = child(*array, sqlVariable(500, 2, 2), "a(2)", 2);
    host.memory().fill(base, 6, 0xEE);
    EXPECT_EQ(update(*element, "-2"), 0);
    EXPECT_EQ(memory(base, 6), fromHex("EEEEFFFEEEEE"));
    // A 64-bit address.
    host.memory().fill(0x100005000ull, 4, 0xEE);
    EXPECT_EQ(updateVariable(sqlVariable(500, 2, 2, 0, 0x100005000ull, 64), "7"), 0);
    EXPECT_EQ(memory(0x100005000ull, 3), fromHex("0007EE"));
    // The width in bytes, as formatting reads it.
    EXPECT_EQ(updateVariable(sqlVariable(500, 2, 2, 0, base, 8), "7"), 0);
    EXPECT_EQ(memory(base, 2), fromHex("0007"));
    // A width that is no address width; an entry that is no SQL entry.
    EXPECT_EQ(updateVariable(sqlVariable(500, 2, 2, 0, base, 16), "9"), 10000);
    EXPECT_EQ(memory(base, 2), fromHex("EEEE"));
    auto plain = root(TypeItem(130u));
    EXPECT_EQ(update(*plain, "7"), 10000);
    EXPECT_TRUE(host.traced("type is missing"));
    // Bad floating-point text passes its exception on.
    EXPECT_EQ(raisedCode([&] { updateVariable(sqlVariable(480, 4, 4), "abc"); }), InvalidOp::RTRC_ParserError);
    // A write the host refuses passes its exception on too.
    host.memory().markUnwritable(base, 2);
    EXPECT_EQ(raisedCode([&] { updateVariable(sqlVariable(500, 2, 2), "7"); }), InvalidOp::RTRC_WriteMemoryFailed);
}

// A node that is no SQL host variable is refused in the SQL language with
// its own type named as a type query names it, nothing written: a C int, a
// COBOL packed-decimal item and a Fortran array of integers.
TEST_F(SqlUpdateTest, ANodeThatIsNoHostVariableIsRefusedNamingItsOwnType)
{
    const struct {
        const char* name;
        TypeItem type;
        const char* typeName;
    } nodes[] = {
        {"count", TypeItem(130u), "int"},
        {"QTY", TypeItem(host.records().packedDecimalType(5, -2, true)), "decimal(5,2)"},
        {"arr", TypeItem(host.records().fortranDescArrayType(TYPE_INDEX{0, 130}, {}, 1)), "int(:)"},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.name);
        host.memory().fill(base, 8, 0xEE);
        auto node = at(n.type, base, n.name);
        host.clearCalls();
        EXPECT_EQ(update(*node, "7"), 10000);
        EXPECT_EQ(host.callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(memory(base, 8), fromHex("EEEEEEEEEEEEEEEE"));
        const ByteString said = rep().message().textAsByteString();
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(said.data()), said.length()),
                  std::string("ZEMT0216E ") + n.name + " cannot be changed from text: its type " + n.typeName +
                      " is not an SQL host-variable type.");
    }
}

} // namespace
