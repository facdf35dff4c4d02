// Updates of SQL host variables from the user's text through
// DbgUpdateTreeValue, one program holding a variable of every SQL type side
// by side: each row names a variable and a text, the status, what the
// variable's storage holds after it, and for a refusal the error text the
// host then reads for the node. Every byte of the program's data outside
// the variable must stay as it was, and a refused text writes nothing.

#include <cstring>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "RoadSuite.h"

namespace {

using Bytes = std::vector<UBYTE1>;

const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");

// Where the variables start, what fills the gaps between them, and how far
// the data checked reaches.
constexpr UBYTE8 first = 0x300;
constexpr UBYTE1 gapByte = 0xA5;
constexpr unsigned gap = 8;
constexpr unsigned dataChecked = 0x200;

struct Variable {
    const char* name;
    UBYTE4 sqlType;
    UBYTE4 length;
    UBYTE2 ccsid;
    UBYTE4 count;     // array elements; 0: a scalar
    unsigned size;    // storage bytes (all elements; a file reference's header included)
    unsigned header;  // bytes of the storage before the variable's address
    const char* init; // its bytes (hex) before the update
};

// A variable of every SQL type the update writes, each holding a value, and
// of three types it does not write.
const Variable variables[] = {
    {"SMALL", 500, 2, 0, 0, 2, 0, "0007"},
    {"INT", 496, 4, 0, 0, 4, 0, "00000007"},
    {"BIG", 492, 8, 0, 0, 8, 0, "0000000000000007"},
    {"DEC", 484, 5 << 8 | 2, 0, 0, 3, 0, "12345C"},
    {"FRAC", 484, 4 << 8 | 4, 0, 0, 3, 0, "01234C"},
    {"NUM", 504, 5 << 8 | 2, 0, 0, 6, 0, "4EF1F2F3F4F5"},
    {"DECS", 484, 3 << 8 | 1, 0, 3, 6, 0, "011C022C033C"},
    {"REAL", 480, 4, 0, 0, 4, 0, "41100000"},
    {"DBL", 480, 8, 0, 0, 8, 0, "4110000000000000"},
    {"DF7", 996, 4, 0, 0, 4, 0, "22500001"},
    {"DF16", 996, 8, 0, 0, 8, 0, "2238000000000001"},
    {"DF34", 996, 16, 0, 0, 16, 0, "22080000000000000000000000000001"},
    {"CHR", 452, 5, 0, 0, 5, 0, "C1C2C3C4C5"},
    {"VCH", 448, 5, 0, 0, 7, 0, "0005C1C2C3C4C5"},
    {"BIN", 912, 4, 0, 0, 4, 0, "11223344"},
    {"VBIN", 908, 4, 0, 0, 6, 0, "000411223344"},
    {"BLB", 404, 4, 0, 0, 8, 0, "0000000411223344"},
    {"DBC", 412, 2, 0, 0, 8, 0, "0000000242C142C2"},
    {"VGU", 464, 3, 1200, 0, 8, 0, "0003004100420043"},
    {"VGJ", 464, 3, 939, 0, 8, 0, "000342C142C242C3"},
    {"LVG", 472, 2, 1200, 0, 6, 0, "000200410042"},
    {"GRJ", 468, 2, 939, 0, 4, 0, "42C142C2"},
    {"LOC", 960, 4, 0, 0, 4, 0, "00000009"},
    {"FNAME", 65984, 8, 0, 0, 22, 12, "00000003000000000000000081828300000000000000"},
    {"CA", 1000, 12, 0, 0, 12, 0, "E2D8D3C3C140404000000088"},
    {"DAY", 384, 10, 0, 0, 10, 0, "F2F0F2F660F0F160F3F1"},
    {"NTS", 460, 6, 0, 0, 6, 0, "C1C2C3000000"},
    {"XDOC", 988, 8, 0, 0, 8, 0, "4C8140616E6E6E6E"},
    {"MCH", 452, 8, 939, 0, 8, 0, "C1C2C3C4C5C6C7C8"},
    {"MVC", 448, 7, 939, 0, 9, 0, "0007C1C2C3C4C5C6C7"},
};

std::string hex(const Bytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (UBYTE1 b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 0xF];
    }
    return out;
}

Bytes fromHex(const std::string& text)
{
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(static_cast<UBYTE1>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return out;
}

// The storage's offset from the start of the data of each variable, in
// the order above.
std::vector<UBYTE8> offsets()
{
    std::vector<UBYTE8> at;
    UBYTE8 next = first;
    for (const Variable& v : variables) {
        at.push_back(next);
        next += v.size + gap;
    }
    return at;
}

const Variable& named(const std::string& name, UBYTE8& offset)
{
    const std::vector<UBYTE8> at = offsets();
    for (std::size_t i = 0; i < std::size(variables); ++i)
        if (name == variables[i].name) {
            offset = at[i];
            return variables[i];
        }
    throw std::logic_error("no variable " + name);
}

void sqlProgram(RoadProgram& p)
{
    p.poke(first - gap, Bytes(dataChecked, gapByte));
    const std::vector<UBYTE8> at = offsets();
    for (std::size_t i = 0; i < std::size(variables); ++i) {
        const Variable& v = variables[i];
        HostRecordStore::SqlVariable record;
        record.sqlType = v.sqlType;
        record.length = v.length;
        record.maxLength = v.length;
        record.address = RoadProgram::data + at[i] + v.header;
        record.addressWidth = p.bits;
        record.elementCount = v.count;
        record.ccsid = v.ccsid;
        p.declare(p.records().sqlHostVariable(v.name, record));
        p.poke(at[i], fromHex(v.init));
    }
}

// One update. stored: the variable's storage after it, from its first byte
// ("." pairs: the byte as it was; bytes past the text: as they were).
// message: the error text's message after the variable's name (refusals).
struct Row {
    const char* variable;
    int element; // from 1; -1: the variable's root node
    const char* text;
    UBYTE2 status;
    const char* stored;
    const char* message;
    const char* shown = nullptr; // the node's text after the update (nullptr: not checked)
};

RoadOracle updates(const Row& row)
{
    return [row](RoadRun& r) {
        UpdateTreeNode* node = r.root();
        ASSERT_NE(node, nullptr);
        if (row.element >= 0) {
            node = r.element(node, static_cast<UBYTE8>(row.element));
            ASSERT_NE(node, nullptr);
        }
        UBYTE8 offset = 0;
        const Variable& v = named(row.variable, offset);
        const UBYTE8 start = first - gap;
        const Bytes before = r.program.peek(start, dataChecked);
        Bytes expected = before;
        const std::string stored = row.stored;
        for (std::size_t i = 0; 2 * i + 1 < stored.size(); ++i)
            if (stored[2 * i] != '.')
                expected[offset - start + i] = static_cast<UBYTE1>(std::stoul(stored.substr(2 * i, 2), nullptr, 16));
        ASSERT_LE(stored.size() / 2, v.size) << row.variable;

        Bytes text(row.text, row.text + std::strlen(row.text) + 1);
        EXPECT_EQ(r.dbg.update(r.program.context, r.result, node, 2, text.data()), row.status);
        const Bytes after = r.program.peek(start, dataChecked);
        EXPECT_EQ(
            hex(Bytes(after.begin() + long(offset - start), after.begin() + long(offset - start + v.size))),
            hex(Bytes(expected.begin() + long(offset - start), expected.begin() + long(offset - start + v.size))));
        EXPECT_EQ(after, expected) << "bytes outside " << row.variable << " changed";
        if (row.message != nullptr && r.reaches(r.dbg.nodeErrorText, "DbgExtendedErrorInfo2")) {
            const UBYTE1* shown = r.dbg.nodeErrorText(nullptr, node, locale);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(reinterpret_cast<const char*>(shown), std::string("  >> ") + row.variable + "\n\n" + row.message);
        }
        if (row.shown != nullptr) {
            std::string text;
            EXPECT_EQ(r.format(node, 0, text), 0) << row.variable << " " << row.text;
            EXPECT_EQ(text, row.shown) << row.variable << " " << row.text;
        }
    };
}

// Per type: a value that fits, one too large or too long, one of the
// wrong kind and an empty text. Text longer than a character, varying or
// large-object variable is cut, as SQL assigns a string to a host
// variable; binary strings and locators refuse it.
const Row rows[] = {
    // Integers refuse what does not fit and what is no integer.
    {"SMALL", -1, "-2", 0, "FFFE", nullptr},
    {"SMALL", -1, "32768", 10000, "0007", "ZEMT0071E The value 32768 is too large for type SMALLINT."},
    {"SMALL", -1, "12a", 10000, "0007", "ZEMT0070E The text 12a is not a value of type SMALLINT."},
    {"SMALL", -1, "", 10000, "0007", "ZEMT0073E An empty text is not a value of type SMALLINT."},
    {"INT", -1, "2147483647", 0, "7FFFFFFF", nullptr},
    {"INT", -1, "99999999999999999999", 10000, "00000007",
     "ZEMT0071E The value 99999999999999999999 is too large for type INTEGER."},
    {"BIG", -1, "-9223372036854775808", 0, "8000000000000000", nullptr},
    {"BIG", -1, "9223372036854775808", 10000, "0000000000000007",
     "ZEMT0071E The value 9223372036854775808 is too large for type BIGINT."},
    // Decimals cut decimal places and refuse integer digits that do not fit.
    {"DEC", -1, "12.345", 0, "01234C", nullptr, "012.34"},
    {"DEC", -1, "-0.001", 0, "00000C", nullptr, "000.00"},
    // More digits than a decimal holds, fitting once cut.
    {"DEC", -1, "-0000000000000000000000000000000000012.5000000000000000000000000009", 0, "01250D", nullptr, "-012.50"},
    {"DEC", -1, "-999.99", 0, "99999D", nullptr},
    {"DEC", -1, "1000", 10000, "12345C", "ZEMT0071E The value 1000 is too large for type DECIMAL(5,2)."},
    {"DEC", -1, "12345", 10000, "12345C", "ZEMT0071E The value 12345 is too large for type DECIMAL(5,2)."},
    {"DEC", -1, "1.2.3", 10000, "12345C", "ZEMT0070E The text 1.2.3 is not a value of type DECIMAL(5,2)."},
    {"DEC", -1, "", 10000, "12345C", "ZEMT0073E An empty text is not a value of type DECIMAL(5,2)."},
    {"FRAC", -1, ".12345", 0, "01234C", nullptr},
    {"FRAC", -1, "1", 10000, "01234C", "ZEMT0071E The value 1 is too large for type DECIMAL(4,4)."},
    {"NUM", -1, "-12.5", 0, "60F0F1F2F5F0", nullptr},
    {"NUM", -1, "1000", 10000, "4EF1F2F3F4F5", "ZEMT0071E The value 1000 is too large for type NUMERIC(5,2)."},
    {"NUM", -1, "12,5", 10000, "4EF1F2F3F4F5", "ZEMT0070E The text 12,5 is not a value of type NUMERIC(5,2)."},
    {"DECS", 2, "-12.3", 0, "011C123D033C", nullptr, "-12.3"},
    {"DECS", 2, "100", 10000, "011C022C033C", "ZEMT0071E The value 100 is too large for type DECIMAL(3,1)."},
    // Hexadecimal floating point.
    {"REAL", -1, "-2.5", 0, "C1280000", nullptr},
    {"REAL", -1, "1e80", 10000, "41100000", "ZEMT0071E The value 1e80 is too large for type REAL."},
    {"REAL", -1, "abc", 10000, "41100000", "ZEMT0070E The text abc is not a value of type REAL."},
    // A character after the number is no part of it.
    {"REAL", -1, "12a", 10000, "41100000", "ZEMT0070E The text 12a is not a value of type REAL."},
    {"REAL", -1, "1.5f", 10000, "41100000", "ZEMT0070E The text 1.5f is not a value of type REAL."},
    {"REAL", -1, "0x1p4", 0, "42100000", nullptr, "+.16000000E+02"},
    {"REAL", -1, "nan", 10000, "41100000", "ZEMT0070E The text nan is not a value of type REAL."},
    // Decimal text is rounded from its digits to the nearest value (a tie
    // to the even fraction), never through a binary value; hexadecimal text
    // is cut. Past the largest value is refused, below the smallest is zero.
    {"REAL", -1, "0.1", 0, "4019999A", nullptr},
    {"REAL", -1, "-0.3", 0, "C04CCCCD", nullptr},
    {"REAL", -1, "16777215.5", 0, "47100000", nullptr},
    {"REAL", -1, "  2.5E10 ", 0, "495D21DC", nullptr},
    {"DBL", -1, "989826.9625", 0, "45F1A82F66666666", nullptr},
    {"DBL", -1, "0.1d0", 0, "401999999999999A", nullptr},
    {"REAL", -1, "0x1.fffffffp0", 0, "411FFFFF", nullptr},
    {"REAL", -1, "7.2370055773322e75", 10000, "41100000",
     "ZEMT0071E The value 7.2370055773322e75 is too large for type REAL."},
    {"DBL", -1, "-1e76", 10000, "4110000000000000", "ZEMT0071E The value -1e76 is too large for type DOUBLE."},
    {"REAL", -1, "1e-80", 0, "00000000", nullptr},
    {"DBL", -1, "-1e-5000", 0, "0000000000000000", nullptr},
    {"REAL", -1, "", 10000, "41100000", "ZEMT0073E An empty text is not a value of type REAL."},
    {"DBL", -1, "1.5d3", 0, "435DC00000000000", nullptr},
    // Decimal floating point: a finite number beyond the range is refused,
    // Infinity typed as such stays.
    {"DF16", -1, "1.5", 0, "2234000000000015", nullptr},
    {"DF16", -1, "Infinity", 0, "7800000000000000", nullptr, "Infinity"},
    {"DF16", -1, "1E+385", 10000, "2238000000000001", "ZEMT0071E The value 1E+385 is too large for type DECFLOAT(16)."},
    {"DF16", -1, "one", 10000, "2238000000000001", "ZEMT0070E The text one is not a value of type DECFLOAT(16)."},
    {"DF16", -1, "", 10000, "2238000000000001", "ZEMT0073E An empty text is not a value of type DECFLOAT(16)."},
    {"DF7", -1, "1E+97", 10000, "22500001", "ZEMT0071E The value 1E+97 is too large for type DECFLOAT(7)."},
    {"DF7", -1, "-25", 0, "A2500025", nullptr},
    {"DF34", -1, "1E+6145", 10000, "22080000000000000000000000000001",
     "ZEMT0071E The value 1E+6145 is too large for type DECFLOAT(34)."},
    // Characters in the code page.
    {"CHR", -1, "ab", 0, "8182404040", nullptr},
    {"CHR", -1, "abcdefg", 0, "8182838485", nullptr},
    {"CHR", -1, "\xE2\x82\xAC", 10000, "C1C2C3C4C5",
     "ZEMT0074E The text \xE2\x82\xAC holds a character that code page 1047 does not have."},
    {"CHR", -1, "", 10000, "C1C2C3C4C5", "ZEMT0073E An empty text is not a value of type CHAR(5)."},
    {"VCH", -1, "abc", 0, "0003818283", nullptr},
    {"VCH", -1, "abcdefg", 0, "00058182838485", nullptr},
    {"VCH", -1, "", 10000, "0005C1C2C3C4C5", "ZEMT0073E An empty text is not a value of type VARCHAR(5)."},
    // Mixed single- and double-byte text is cut between characters, and a
    // shifted run cut short is closed by its shift-in within the length.
    {"MCH", -1, "ab\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", 0, "81820E42C142C20F", nullptr},
    {"MCH", -1, "ab\xEF\xBC\xA1", 0, "81820E42C10F4040", nullptr},
    {"MCH", -1, "abcdefghij", 0, "8182838485868788", nullptr},
    {"MVC", -1,
     "\xE6\xBC\xA2"
     "b\xEF\xBC\xA1 ",
     0, "00050E4F580F82", nullptr},
    {"MVC", -1, "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3", 0, "00060E42C142C20F", nullptr},
    // Binary strings pad with X'00'; longer text is refused.
    {"BIN", -1, "AA", 0, "AA000000", nullptr, "AA000000"},
    {"BIN", -1, "0102030405", 10000, "11223344", "ZEMT0072E The text 0102030405 is longer than type BINARY(4) holds."},
    {"BIN", -1, "AAG", 10000, "11223344", "ZEMT0070E The text AAG is not a value of type BINARY(4)."},
    {"BIN", -1, "", 10000, "11223344", "ZEMT0073E An empty text is not a value of type BINARY(4)."},
    {"VBIN", -1, "0102", 0, "00020102", nullptr},
    {"VBIN", -1, "01Z2", 10000, "000411223344", "ZEMT0070E The text 01Z2 is not a value of type VARBINARY(4)."},
    {"BLB", -1, "0A0B", 0, "000000020A0B", nullptr},
    {"BLB", -1, "0A0B0C0D0E", 0, "000000040A0B0C0D", nullptr},
    {"BLB", -1, "0A0", 10000, "0000000411223344", "ZEMT0070E The text 0A0 is not a value of type BLOB(4)."},
    // Double-byte large objects: whole characters only.
    {"DBC", -1, "42C3", 0, "0000000142C300", nullptr, "42C3"},
    {"DBC", -1, "42C342C442C5", 0, "0000000242C342C4", nullptr},
    {"DBC", -1, "", 10000, "0000000242C142C2", "ZEMT0073E An empty text is not a value of type DBCLOB(2)."},
    {"DBC", -1, "C1C2C3", 10000, "0000000242C142C2",
     "ZEMT0075E The text C1C2C3 is an odd number of bytes: type DBCLOB(2) holds characters of 2 bytes."},
    // UTF-16 graphic text keeps units holding 0x0E or 0x0F.
    {"VGU", -1, "\xD0\x8F", 0, "0001040F00", nullptr, "\xD0\x8F"},
    {"VGU", -1, "\xC4\x8Ex", 0, "0002010E007800", nullptr, "\xC4\x8Ex"},
    {"VGU", -1, "wxyz", 0, "0003007700780079", nullptr},
    {"VGU", -1, "\xE0\xB8\x81", 0, "00010E0100", nullptr},
    {"VGU", -1, "", 10000, "0003004100420043", "ZEMT0073E An empty text is not a value of type VARGRAPHIC(3)."},
    {"LVG", -1, "\xE0\xBC\x8F", 0, "00010F0F00", nullptr},
    // EBCDIC graphic text: its shift codes removed, single-byte characters
    // refused.
    {"VGJ", -1, "\xEF\xBC\xA1\xEF\xBC\xA2", 0, "000242C142C200", nullptr, "\xEF\xBC\xA1\xEF\xBC\xA2"},
    {"VGJ", -1, "\xEF\xBC\xA1", 0, "000142C100C242C3", nullptr, "\xEF\xBC\xA1"},
    {"VGJ", -1, "a\xEF\xBC\xA1", 10000, "000342C142C242C3",
     "ZEMT0076E The text a\xEF\xBC\xA1 holds single-byte characters: type VARGRAPHIC(3) holds "
     "double-byte characters only."},
    {"VGJ", -1, "ab", 10000, "000342C142C242C3",
     "ZEMT0076E The text ab holds single-byte characters: type VARGRAPHIC(3) holds double-byte characters only."},
    {"GRJ", -1, "\xEF\xBC\xA1", 0, "42C14040", nullptr},
    {"GRJ", -1, "a\xEF\xBC\xA1", 10000, "42C142C2",
     "ZEMT0076E The text a\xEF\xBC\xA1 holds single-byte characters: type GRAPHIC(2) holds "
     "double-byte characters only."},
    // A locator is right-aligned; longer text is refused, never cut.
    {"LOC", -1, "0102", 0, "00000102", nullptr},
    {"LOC", -1, "", 10000, "00000009", "ZEMT0073E An empty text is not a value of type BLOB LOCATOR."},
    {"LOC", -1, "0102030405", 10000, "00000009",
     "ZEMT0072E The text 0102030405 is longer than type BLOB LOCATOR holds."},
    // A file reference: its length in the header 12 bytes before its name.
    {"FNAME", -1, "ab", 0, "00000002................8182", nullptr},
    {"FNAME", -1, "abcdefghij", 0, "00000008................8182838485868788", nullptr},
    {"FNAME", -1, "\xE2\x82\xAC", 10000, "00000003000000000000000081828300000000000000",
     "ZEMT0074E The text \xE2\x82\xAC holds a character that code page 1047 does not have."},
    // A communication area is no value typed by the user.
    {"CA", -1, "1", 10000, "E2D8D3C3C140404000000088",
     "ZEMT0077E A host variable of type SQLCA cannot be changed from text."},
    // Types the update does not write are named in the refusal.
    {"DAY", -1, "2026-02-01", 10000, "F2F0F2F660F0F160F3F1",
     "ZEMT0077E A host variable of type DATE cannot be changed from text."},
    {"NTS", -1, "ab", 10000, "C1C2C3000000",
     "ZEMT0077E A host variable of type NUL-TERMINATED CHAR(6) cannot be changed from text."},
    {"XDOC", -1, "<a/>", 10000, "4C8140616E6E6E6E",
     "ZEMT0077E A host variable of type XML cannot be changed from text."},
};

// The rows as road cases: the expression is the variable's name.
std::vector<RoadCase> cases()
{
    std::vector<RoadCase> out;
    for (const Row& row : rows) {
#if defined(_WIN32)
        // The Windows test host converts no DBCS page: the graphic text
        // stored through page 939 is left to the other platforms (its
        // refusals of single-byte text run).
        UBYTE8 offset = 0;
        if (named(row.variable, offset).ccsid == 939 && row.status == 0)
            continue;
#endif
        out.push_back(RoadCase{"SQL update", RoadLanguage::sql, sqlProgram, row.variable, 0, -1, nullptr, 0,
                               row.variable, updates(row)});
    }
    return out;
}

TEST_P(RoadSuite, SqlUpdateTable)
{
    static const std::vector<RoadCase> all = cases();
    for (const RoadCase& c : all)
        run(c);
}

// Every representation a variable is offered in formats it: the host may
// offer the user each one.
RoadOracle offeredAreServed(const char* variable)
{
    return [variable](RoadRun& r) {
        UpdateTreeNode* root = r.root();
        ASSERT_NE(root, nullptr);
        UBYTE2 count = 0;
        UBYTE2* reps = nullptr;
        UBYTE2* results = nullptr;
        UBYTE2 defaultRep = 0;
        UBYTE1* typeName = nullptr;
        UBYTE2 dataType = 0;
        UBYTE2 length = 0;
        ASSERT_EQ(r.dbg.resultsRepsAndDataType(r.result, root, &count, &reps, &results, &defaultRep, &typeName,
                                               &dataType, &length),
                  0)
            << variable;
        ASSERT_GT(count, 0) << variable;
        const std::vector<UBYTE2> offered(reps, reps + count);
        for (UBYTE2 rep : offered) {
            std::string text;
            const UBYTE2 status = r.format(root, rep, text);
            EXPECT_TRUE(status == 0 || status == 1012) << variable << " in representation " << rep << ": " << text;
        }
    };
}

TEST_P(RoadSuite, SqlRepresentationsOfferedAreServed)
{
    static std::vector<RoadCase> all;
    if (all.empty())
        for (const Variable& v : variables) {
            // DATE, a NUL-terminated string and XML have no row of
            // representations: no result type is offered for them.
            if (v.sqlType == 384 || v.sqlType == 460 || v.sqlType == 988)
                continue;
#if defined(_WIN32)
            // The Windows test host converts no DBCS page: a variable of
            // page 939 is refused there, saying so.
            if (v.ccsid == 939)
                continue;
#endif
            all.push_back(RoadCase{"SQL representations", RoadLanguage::sql, sqlProgram, v.name, 0, -1, nullptr, 0,
                                   v.name, offeredAreServed(v.name)});
        }
    for (const RoadCase& c : all)
        run(c);
}

// An SQL host variable named with a subscript: its elements are its tree's
// nodes, and the error text says so.
const RoadCase subscripted[] = {
    {"SQL: a subscripted host variable", RoadLanguage::sql, sqlProgram, "DECS(1)", 10000, 36, "DECS",
     RoadCase::noEvaluation, nullptr, nullptr},
    {"SQL: an unknown host variable", RoadLanguage::sql, sqlProgram, "NOSUCH", 10000, 3, "NOSUCH",
     RoadCase::noEvaluation, nullptr, nullptr},
};

TEST_P(RoadSuite, SqlNamesRefused)
{
    runAll(subscripted);
}

} // namespace
