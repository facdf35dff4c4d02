// The numeric-edited picture machinery: picture counts and expansion, the
// sign and currency form of a picture, and the editing engine checked
// against GnuCOBOL's MOVE to numeric-edited items (frozen table).

#include "EditedFixture.h"

#include "datatypes/FixedPointBinary.h"
#include "datatypes/NationalNumericEdited.h"
#include "datatypes/NumericEdited.h"
#include "datatypes/PackedDecimal.h"
#include "datatypes/ZonedDecimal.h"

using namespace editedtest;

namespace {

TNnumeric_edited record(const char* picture, unsigned length, int precision, int scale)
{
    return numericPictureRecord<TNnumeric_edited>(TE_NUMERIC_EDITED, picture, length, precision, scale);
}

// The working item of an edit for a decimal literal: a sign byte and the
// digits of powers scale .. scale+precision-1 (higher and lower digits are
// cut off, as a MOVE does; a value that becomes zero is positive).
ByteString working(const std::string& literal, int precision, int scale)
{
    std::string v = literal;
    bool negative = false;
    if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
        negative = v[0] == '-';
        v = v.substr(1);
    }
    const size_t point = v.find('.');
    const std::string integer = point == std::string::npos ? v : v.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : v.substr(point + 1);
    auto digitAt = [&](int power) -> char {
        if (power >= 0)
            return power < static_cast<int>(integer.size()) ? integer[integer.size() - 1 - power] : '0';
        const int k = -power - 1;
        return k < static_cast<int>(fraction.size()) ? fraction[k] : '0';
    };
    std::string digits;
    for (int j = precision - 1; j >= 0; --j)
        digits += digitAt(scale + j);
    if (digits.find_first_not_of('0') == std::string::npos)
        negative = false;
    ByteString b;
    b += static_cast<unsigned char>(negative ? 0x60 : 0x4E);
    for (char c : digits)
        b += static_cast<unsigned char>(0xF0 + (c - '0'));
    return b;
}

// An item of the picture holding length bytes of the prefill 0x30.
NumericEdited blankItem(const TNnumeric_edited& r)
{
    ByteString text(ByteString(), 0, r.length, 0x30);
    return NumericEdited(r, text);
}

ByteString editDirect(const TNnumeric_edited& r, const ByteString& source, int editKind = 0, bool allSuppress = false)
{
    NumericEdited item = blankItem(r);
    PICSTRUC2 info;
    item.getNumEditPicInfo(info);
    if (editKind != 0)
        info.editKind = static_cast<unsigned char>(editKind);
    // Analysis marks a picture whose digit positions all suppress or float.
    if (allSuppress) {
        EXPECT_LT(info.count, 0) << r.picture;
    }
    item.moveNumToNumEdit(info, reinterpret_cast<const char*>(source.data()), source.length());
    return item.bytes();
}

struct CobolCase {
    std::string picture;
    int precision;
    int scale;
    unsigned length;
    std::string mode;
    std::string value;
    std::string expected;
    std::string oracle; // cobc, or rule where GnuCOBOL is wrong
};

std::vector<CobolCase> cobolCases()
{
    std::vector<CobolCase> cases;
    std::ifstream in(dataPath("numeric_edited_cobol.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        CobolCase c;
        s >> c.picture >> c.precision >> c.scale >> c.length >> c.mode >> c.value >> c.expected >> c.oracle;
        cases.push_back(c);
    }
    return cases;
}

// The edited EBCDIC text as UTF-16BE (the characters edited pictures write).
ByteString widened(const ByteString& text)
{
    static const std::string characters = " 0123456789.,+-/*$BCDR";
    const ByteString codes = ebcdic(characters);
    ByteString out;
    for (unsigned i = 0; i < text.length(); ++i) {
        char c = '?';
        for (unsigned k = 0; k < codes.length(); ++k)
            if (codes[k] == text[i])
                c = characters[k];
        out += utf16(std::string(1, c));
    }
    return out;
}

} // namespace

TEST(NumericEditingTest, PictureCountsAndExpansion)
{
    NumericEdited item;
    struct {
        const char* text;
        int count;
        int cursorAt;
    } counts[] = {
        {"9(3)V99", 3, 3}, {"Z(12)", 12, 4}, {"ZZ", 0, 0}, {"9()", 0, 2}, {"9(0)9", 0, 3}, {"9(12", 12, 3},
    };
    for (const auto& c : counts) {
        char* cursor = const_cast<char*>(c.text);
        EXPECT_EQ(item.getPicCount(&cursor), c.count) << c.text;
        EXPECT_EQ(cursor - c.text, c.cursorAt) << c.text;
    }

    struct {
        const char* picture;
        const char* expanded;
    } expansions[] = {
        {"9(3)V99", "999V99"}, {"$(3)9.9(2)", "$$$9.99"}, {"+(4)", "++++"}, {"Z(2)B(2)0(2)/", "ZZBB00/"},
        {"*(0)9", "*9"},       {"X(3)P(2)", "X(3)P(2)"},  {"-()9", "-9"},   {"ZZ9.99CR", "ZZ9.99CR"},
    };
    for (const auto& e : expansions) {
        NumericEdited p(record(e.picture, 10, 1, 0), nullptr);
        char out[PICSTRUC2::capacity];
        const int n = p.expandNumEditPic(out);
        EXPECT_EQ(std::string(out, static_cast<size_t>(n)), e.expanded) << e.picture;
    }
}

TEST(NumericEditingTest, SignAndCurrencyForms)
{
    struct {
        const char* picture;
        int kind;
    } cases[] = {
        {"ZZZ9", 1},     {"+ZZ9", 2},     {"ZZ9+", 2},        {"-ZZ9", 3},      {"9(5)-", 3},     {"ZZ9.99CR", 4},
        {"ZZ9.99cr", 4}, {"ZZ9.99DB", 5}, {"ZZ9.99db", 5},    {"+++9", 6},      {"+(4)9", 6},     {"+(1)9", 2},
        {"---9", 7},     {"-(3)9", 7},    {"$$,$$9.99+", 10}, {"$ZZ9.99-", 3},  {"$ZZ9.99CR", 4}, {"$ZZ9.99db", 5},
        {"$$$9.99", 12}, {"+$$$9", 10},   {"-9+", 3},         {"ZZ9.99CR-", 4}, {"-$$,$$9", 11},  {"+$(3)9", 10},
        {"+$9.99", 2},   {"-$ZZ9", 3},    {"$**9.99", 1},     {"$**9.99CR", 4}, {"$*(3)9-", 3},   {"$ZZ9.99", 1},
    };
    for (const auto& c : cases) {
        NumericEdited item(record(c.picture, 10, 4, 0), nullptr);
        PICSTRUC2 info;
        item.getNumEditPicInfo(info);
        EXPECT_EQ(info.editKind, c.kind) << c.picture;
        EXPECT_EQ(info.decimalPoint, '.');
        EXPECT_EQ(static_cast<unsigned char>(info.currency), 0x5B);
    }
}

// Every MOVE of the frozen table: the engine fed the working item directly,
// and the whole edit from a zoned literal. BLANK WHEN ZERO and pictures
// whose digit positions all suppress use the engine's two extra forms.
TEST_F(EditedTest, EngineMatchesCobolMoves)
{
    const std::vector<CobolCase> cases = cobolCases();
    ASSERT_GT(cases.size(), 1500u);
    TNzoned_decimal zonedRecord{};
    zonedRecord.leaf = TE_ZONED_DECIMAL;
    zonedRecord.precision = 18;
    zonedRecord.decimalPlaces = 6;
    zonedRecord.scale = -6;
    zonedRecord.signKind = TN_SignTrailingEmbedded;
    zonedRecord.flags = 3;
    zonedRecord.byteLength = 18;
    TNpacked_decimal packedRecord{};
    packedRecord.leaf = TE_PACKED_DECIMAL;
    packedRecord.precision = 18;
    packedRecord.decimalPlaces = 6;
    packedRecord.scale = -6;
    packedRecord.flags = 3;
    packedRecord.byteLength = 10;
    TNfixed_point_binary binaryRecord{};
    binaryRecord.leaf = TE_FIXED_POINT_BINARY;
    binaryRecord.flags = TN_BinarySigned;
    binaryRecord.byteLength = 8;
    binaryRecord.precision = 18;
    binaryRecord.scale = -6;
    for (const CobolCase& c : cases) {
        const TNnumeric_edited r = record(c.picture.c_str(), c.length, c.precision, c.scale);
        const ByteString source = working(c.value, c.precision, c.scale);
        int kind = 0;
        if (c.mode == "bwz") {
            NumericEdited probe(r, nullptr);
            PICSTRUC2 info;
            probe.getNumEditPicInfo(info);
            kind = static_cast<unsigned char>(-info.editKind);
        }
        const ByteString got = editDirect(r, source, kind, c.mode == "allz");
        EXPECT_EQ(hex(got), c.expected) << c.picture << " " << c.mode << " " << c.value;
        if (c.mode != "move")
            continue;
        const std::string where = c.picture + " " + c.value + " (" + c.oracle + ")";
        // Every sender of the table's program: the literal, and zoned,
        // packed and binary items of 12 integer and 6 fraction digits.
        const ZonedDecimal literal(c.value.c_str());
        ZonedDecimal zoned(zonedRecord, 0.0L);
        zoned.convert(literal);
        PackedDecimal packed(packedRecord, 0.0L);
        packed.convert(PackedDecimal(literal));
        const FixedPointBinary binary(literal, binaryRecord);
        EXPECT_EQ(hex(NumericEdited(literal, r).bytes()), c.expected) << "literal: " << where;
        EXPECT_EQ(hex(NumericEdited(zoned, r).bytes()), c.expected) << "zoned: " << where;
        EXPECT_EQ(hex(NumericEdited(packed, r).bytes()), c.expected) << "packed: " << where;
        EXPECT_EQ(hex(NumericEdited(binary, r).bytes()), c.expected) << "binary: " << where;
        // A national receiver of the picture holds the same characters.
        const TNnational_numeric_edited n = numericPictureRecord<TNnational_numeric_edited>(
            TE_NATIONAL_NUMERIC_EDITED, c.picture.c_str(), 2 * c.length, c.precision, c.scale);
        const std::string wide = hex(widened(fromHex(c.expected)));
        EXPECT_EQ(hex(NationalNumericEdited(literal, n).bytes()), wide) << "national, literal: " << where;
        EXPECT_EQ(hex(NationalNumericEdited(packed, n).bytes()), wide) << "national, packed: " << where;
        EXPECT_EQ(hex(NationalNumericEdited(binary, n).bytes()), wide) << "national, binary: " << where;
    }
}

TEST_F(EditedTest, EngineFormsCobolDoesNotShare)
{
    struct {
        const char* picture;
        int precision;
        int scale;
        const char* value;
        const char* expected;
    } cases[] = {
        // A single '$' is a fixed insertion character: it keeps the first
        // position before suppression symbols.
        {"$ZZ9.99", 5, -2, "3.45", "$  3.45"},
        {"$ZZ9.99", 5, -2, "123.45", "$123.45"},
        // A fixed sign before a floating '$' string: the string floats as
        // it does alone (GnuCOBOL shows no sign here).
        {"+$$$9", 3, 0, "7", "+  $7"},
        {"-$$$9", 3, 0, "-7", "-  $7"},
        // A '/' inside suppression or a floating string is blanked with
        // it, as the COBOL rules say (GnuCOBOL writes the '/').
        {"ZZ/ZZ", 4, 0, "5", "    5"},
        {"ZZ/ZZ", 4, 0, "123", " 1/23"},
        {"--/--9", 4, 0, "-12", "   -12"},
        {"--/--9", 4, 0, "-1234", "-1/234"},
        // A B inside a run of asterisks is replaced with them.
        {"**B**9", 5, 0, "5", "*****5"},
        // The V writes nothing.
        {"9(3)V99", 5, -2, "123.45", "12345"},
        // Lower-case z is no engine symbol: it takes two places and
        // writes two spaces (the sign of kind 1 is a space).
        {"zZ9", 1, 0, "-5", "  5"},
        // A '0' inside a run of suppressed positions is suppressed too, as
        // the COBOL rules say (GnuCOBOL writes the '0'), and so is one just
        // after a floating string, which then floats over it.
        {"ZZ0ZZ9", 5, 0, "5", "     5"},
        {"$$$0.99", 4, -2, "0.45", "   $.45"},
        {"$$0.99", 3, -2, "0.45", "  $.45"},
        {"$$$0.99", 4, -2, "5.45", " $50.45"},
        {"**0**9", 5, 0, "5", "*****5"},
        {"ZZ0ZZ9", 5, 0, "12345", "120345"},
    };
    for (const auto& c : cases) {
        const ByteString expected = ebcdic(c.expected);
        const TNnumeric_edited r = record(c.picture, expected.length(), c.precision, c.scale);
        EXPECT_EQ(hex(editDirect(r, working(c.value, c.precision, c.scale))), hex(expected)) << c.picture;
    }
}

TEST_F(EditedTest, EditStaysInsideTheItem)
{
    // A picture wider than the item: only the item's bytes are written.
    const TNnumeric_edited narrow = record("ZZZ9.99", 3, 6, -2);
    EXPECT_EQ(hex(editDirect(narrow, working("1234.5", 6, -2))), hex(ebcdic("123")));

    // A floating symbol due before the first byte has no place.
    const TNnumeric_edited first = record("Z9$$", 4, 4, 0);
    EXPECT_EQ(hex(editDirect(first, working("1234", 4, 0))), hex(ebcdic("1234")));

    // A picture narrower than the item leaves the prefill after it.
    const TNnumeric_edited wide = record("ZZ9", 5, 3, 0);
    EXPECT_EQ(hex(editDirect(wide, working("42", 3, 0))), "40F4F23030");

    // Digit positions beyond the working item's digits read as zeros.
    const TNnumeric_edited more = record("9(6)", 6, 6, 0);
    const ByteString shortSource = bytes({0x4E, 0xF1, 0xF2});
    EXPECT_EQ(hex(editDirect(more, shortSource)), "F1F2F0F0F0F0");

    // A picture over the expansion's capacity is refused.
    NumericEdited huge(record("Z(9999)", 10, 4, 0), nullptr);
    PICSTRUC2 info;
    EXPECT_EQ(errorCode([&] { huge.getNumEditPicInfo(info); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(errorCode([&] { NumericEdited(record("Z(200)Z(200)", 400, 20, 0), 1.0L); }), InvalidOp::RTRC_Other);
}
