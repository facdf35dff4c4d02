// Text to value in COBOL over a small program, in programs of 8- and 4-byte
// addresses: packed and zoned arithmetic stored into receiving items, a
// qualified group member, a table item with and without subscript, and
// GnuCOBOL's COMPUTE results (data/cobol_compute.txt,
// made by gen/gen_cobol_compute.py) stored by the replay.

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "CobolItemsFixture.h"
#include "FrozenTable.h"
#include "RoadFixture.h"
#include "testhost/DecimalImages.h"

namespace {

// The scaled integer of a decimal text with the given fraction digits
// ("-1.5", 2 gives "-150"); digits beyond them are cut.
std::string scaled(const std::string& text, unsigned fraction)
{
    // Peels a leading minus so the digits are scaled alone. For example, scaled("-1.5", 2) gives
    // digits "1.5", whole "1" and part "5".
    const bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    const std::size_t point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string part = point == std::string::npos ? "" : digits.substr(point + 1);
    // This pads the fraction with zeros or cuts it, so the value is truncated and never rounded.
    // "5" with 2 becomes "50", and "-1.5" ends as "-150". With "0.05" and 1, part "05" is cut to
    // "0".
    part.resize(fraction, '0');
    std::string all = whole + part;
    // Strips leading zeros but keeps at least one digit, so "00" from "0.05" with 1 becomes "0".
    while (all.size() > 1 && all[0] == '0')
        all.erase(0, 1);
    // A value that scales to zero loses its sign. For example, "-0.04" with 1 gives "0", never
    // "-0".
    return (negative && all != "0" ? "-" : "") + all;
}

// Each test runs once per address size given at the instantiation at the end, and GetParam() is
// that size in bytes.
class RoadCobol : public WithCobolItems<RoadTest>, public ::testing::WithParamInterface<unsigned> {
protected:
    RoadCobol() : WithCobolItems(EvaluationEnvironment::languageCOBOL) {}

    void SetUp() override
    {
        // The base fixture is set up before the address size is chosen and the data section is
        // added, so both act on a prepared host.
        RoadTest::SetUp();
        useAddressSize(GetParam());
        // Sizes the data section at kData as eight times the address size, which is 64 bytes at 8
        // and 32 at 4.
        host.addSection(1, kData, GetParam() * 8);
    }

    // Reads n bytes of the data section at the item offset, one byte per memory read.
    std::vector<std::uint8_t> peek(std::uint64_t offset, unsigned n)
    {
        std::vector<std::uint8_t> out;
        for (unsigned i = 0; i < n; ++i)
            out.push_back(host.memory().bytes(kData + offset + i, 1)[0]);
        return out;
    }

    // The scaled integer a packed item holds.
    std::string packedAt(std::uint64_t offset, unsigned digits)
    {
        // A packed item of d digits takes d/2+1 bytes, so 9 digits take 5. Every nibble is a digit
        // except the low nibble of the last byte, which holds the sign. For example, bytes 12 34
        // 5C with 5 digits read as "12345".
        const std::vector<std::uint8_t> b = peek(offset, digits / 2 + 1);
        std::string text;
        for (std::size_t i = 0; i < b.size(); ++i) {
            text += static_cast<char>('0' + (b[i] >> 4));
            if (i + 1 < b.size())
                text += static_cast<char>('0' + (b[i] & 0xF));
        }
        while (text.size() > 1 && text[0] == '0')
            text.erase(0, 1);
        // Only a sign nibble of 0xD reads as negative. A zero value is written without a sign.
        return ((b.back() & 0xF) == 0xD && text != "0" ? "-" : "") + text;
    }

    // Builds and replays text; false (with a failure) when the build fails.
    bool run(const std::string& text)
    {
        // Each call builds anew, so cases do not share parse state.
        Build b;
        build(b, text);
        // A parseErrorKind of -1 means the build succeeded. Any other value fails the test and
        // skips the replay.
        EXPECT_EQ(b.parseErrorKind, -1) << text << ": " << b.parseErrorText;
        if (b.parseErrorKind != -1)
            return false;
        replay(b);
        // A replayed statement must leave exactly one value. Popping it empties the stack for the
        // next call.
        EXPECT_EQ(stack().count(), 1u) << text;
        stack().popAll();
        return true;
    }
};

TEST_P(RoadCobol, ArithmeticIsStoredIntoTheReceivingItem)
{
    // item returns the offset of the new item in the data section. A has 5 packed digits with 2
    // fraction digits in 3 bytes, B is zoned with 1 fraction digit, and X keeps 3 fraction digits.
    const std::uint64_t a = item("A", records().packedDecimalType(5, -2, true), 3);
    const std::uint64_t b = item("B", records().zonedDecimalType(4, -1, true, TN_SignTrailingEmbedded), 4);
    const std::uint64_t x = item("X", records().packedDecimalType(9, -3, true), 5);
    poke(a, decimalimage::packed("12345", 5, true));                        // 123.45
    poke(b, decimalimage::zoned("-205", 4, true, TN_SignTrailingEmbedded)); // -20.5
    struct Case {
        const char* text;
        const char* stored; // X, scaled by 3
    };
    // With A = 123.45 and B = -20.5, A + B is 102.95, stored as 102950 at scale 3. A * B is
    // -2530.725, and A * 2 + 1 is 247.9, stored as 247900.
    const Case cases[] = {
        {"COMPUTE X = A + B", "102950"}, {"COMPUTE X = A - B", "143950"},     {"COMPUTE X = A * B", "-2530725"},
        {"COMPUTE X = A / B", "-6021"}, // -6.021951..., cut
        {"COMPUTE X = - A", "-123450"},  {"COMPUTE X = A * 2 + 1", "247900"}, {"MOVE B TO X", "-20500"},
    };
    // The cases share X and run in order, each overwriting the previous result.
    for (const Case& c : cases) {
        ASSERT_TRUE(run(c.text));
        EXPECT_EQ(packedAt(x, 9), c.stored) << c.text;
    }
    EXPECT_EQ(packedAt(a, 5), "12345") << "an operand was written";

    // Arithmetic on digits is converted to its intermediate type at once,
    // refused when it does not fit (genConvertResult).
    Build sum;
    // The text is built without COMPUTE, so the last instructions are those of the bare sum.
    build(sum, "A + B");
    ASSERT_EQ(sum.parseErrorKind, -1) << sum.parseErrorText;
    // The third-to-last decoded instruction must have opcode 2 and the second-to-last opcode 78.
    // The only field of the 78 is the address of the build's own resultType. On failure the
    // listing is printed.
    const auto code = EE_InstructionDecoder::decode(*sum.info.instructions);
    ASSERT_GE(code.size(), 3u);
    EXPECT_EQ(code[code.size() - 3].opcode, 2u) << EE_InstructionDecoder::listing(*sum.info.instructions);
    EXPECT_EQ(code[code.size() - 2].opcode, 78u) << EE_InstructionDecoder::listing(*sum.info.instructions);
    EXPECT_EQ(code[code.size() - 2].fields,
              (std::vector<std::uint64_t>{reinterpret_cast<std::uintptr_t>(sum.info.resultType)}));
}

TEST_P(RoadCobol, GroupMembersAndTableItems)
{
    // From the expected results, FLD holds 7 and TAB(1), TAB(2) and TAB(3) hold 10, 20 and -30.
    // For example, TAB(3) - FLD = -30 - 7 = -37.
    const std::uint64_t grp = tableGroup();
    const std::uint64_t x = item("X", records().packedDecimalType(9, 0, true), 5);
    struct Case {
        const char* text;
        const char* stored;
    };
    // Order matters here: the MOVE sets TAB(2) to 5 before the last case reads it back. Its stored
    // entry is null because X is not checked after it.
    const Case cases[] = {
        {"COMPUTE X = FLD OF GRP + 1", "8"}, {"COMPUTE X = FLD + 1", "8"},
        {"COMPUTE X = TAB(3) - FLD", "-37"}, {"COMPUTE X = TAB OF GRP(2) * 2", "40"},
        {"COMPUTE X = TAB(1) + 1", "11"},    {"MOVE 5 TO TAB(2)", nullptr},
        {"COMPUTE X = TAB(2)", "5"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(run(c.text));
        if (c.stored != nullptr) {
            EXPECT_EQ(packedAt(x, 9), c.stored) << c.text;
        }
    }
    // TAB(2) is 4 bytes into the group and is read as 3 packed digits, which is 2 bytes.
    EXPECT_EQ(packedAt(grp + 4, 3), "5");
    // In an operation a table item needs its subscript: no first element
    // taken for it.
    Build unsubscripted;
    build(unsubscripted, "COMPUTE X = TAB + 1");
    // The build must fail with kind 23, and the error text names the item that lacks its
    // subscript.
    EXPECT_EQ(unsubscripted.parseErrorKind, 23) << unsubscripted.parseErrorText;
    EXPECT_EQ(unsubscripted.parseErrorText, "TAB");

    // At the root a table item stands for the whole table: no implicit
    // subscript, and its result name shows one subscript.
    Build whole;
    build(whole, "TAB");
    ASSERT_EQ(whole.parseErrorKind, -1) << whole.parseErrorText;
    ASSERT_NE(whole.info.rootSymbol, nullptr);
    EXPECT_STREQ(whole.info.rootSymbol->name(), "TAB");
    // The whole-table reference reports one subscript even though the text gives none.
    EXPECT_EQ(whole.info.subscriptCount, 1u);
    replay(whole);
    ASSERT_EQ(stack().count(), 1u);
    EXPECT_TRUE(stack().top()->type().hasFlag(TypeFlags::array));
    // Six bytes hold three elements of the 2-byte size read at grp + 4.
    EXPECT_EQ(stack().top()->type().typeSize(), 6u);
    stack().popAll();
    Build element;
    build(element, "TAB(2)");
    ASSERT_EQ(element.parseErrorKind, -1) << element.parseErrorText;
    EXPECT_EQ(element.info.subscriptCount, 1u);
    Build field;
    build(field, "FLD OF GRP");
    ASSERT_EQ(field.parseErrorKind, -1) << field.parseErrorText;
    EXPECT_STREQ(field.info.rootSymbol->name(), "FLD");
    EXPECT_EQ(field.info.subscriptCount, 0u);
}

// Reference modification reads and receives a part of an item.
TEST_P(RoadCobol, ReferenceModifiedItems)
{
    // S and T are plain character items of 6 and 3 bytes.
    const std::uint64_t s = item("S", records().charstringType(6), 6);
    const std::uint64_t t = item("T", records().charstringType(3), 3);
    const std::vector<std::uint8_t> abcdef = {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6};
    poke(s, abcdef);
    // S(2:3) starts at the 1-based position 2 and takes 3 bytes, so the second to fourth bytes of
    // S are copied to T.
    ASSERT_TRUE(run("MOVE S(2:3) TO T"));
    EXPECT_EQ(peek(t, 3), (std::vector<std::uint8_t>{0xC2, 0xC3, 0xC4}));
    // The literal's two bytes replace the third and fourth bytes of S, and the bytes around them
    // are left as they were.
    ASSERT_TRUE(run("MOVE 'XY' TO S(3:2)"));
    EXPECT_EQ(peek(s, 6), (std::vector<std::uint8_t>{0xC1, 0xC2, 0xE7, 0xE8, 0xC5, 0xC6}));
}

TEST_P(RoadCobol, ComputeStoresWhatGnuCobolStores)
{
    // The key that picks an item: usage, digits, fraction digits and a signed flag. operator<
    // orders the fields as a tuple so the key can be used in std::map.
    struct Description {
        std::string usage;
        unsigned digits, fraction, isSigned;
        bool operator<(const Description& o) const
        {
            return std::tie(usage, digits, fraction, isSigned) < std::tie(o.usage, o.digits, o.fraction, o.isSigned);
        }
    };
    struct Row {
        Description a, b;
        std::string op, va, vb, result, note;
    };
    std::vector<Row> rows;
    // Each row holds whitespace-separated fields: two descriptions, the operator, both operand
    // values, the expected result and a note. When a row has no note, note stays empty.
    for (const std::string& line : frozenRows("cobol_compute.txt")) {
        std::istringstream f(line);
        Row r;
        f >> r.a.usage >> r.a.digits >> r.a.fraction >> r.a.isSigned >> r.b.usage >> r.b.digits >> r.b.fraction >>
            r.b.isSigned >> r.op >> r.va >> r.vb >> r.result >> r.note;
        rows.push_back(r);
    }
    // Checks that the data file was found and read nearly whole.
    ASSERT_GT(rows.size(), 1000u);

    // One pair of items per description, named A<n> and B<n>.
    std::map<Description, std::pair<std::string, std::uint64_t>> itemsA, itemsB;
    // COMP-3 takes digits/2+1 bytes (7 digits take 4). COMP takes 2, 4 or 8 bytes for up to 4, up
    // to 9 or more digits. Any other usage takes one byte per digit.
    auto bytesOf = [](const Description& d) {
        if (d.usage == "COMP-3")
            return d.digits / 2 + 1;
        if (d.usage == "COMP")
            return d.digits <= 4 ? 2u : d.digits <= 9 ? 4u : 8u;
        return d.digits;
    };
    auto typeOf = [&](const Description& d) {
        // The scale is the negated number of fraction digits, so 2 fraction digits give -2.
        const signed char scale = static_cast<signed char>(-static_cast<int>(d.fraction));
        const auto digits = static_cast<UBYTE1>(d.digits);
        if (d.usage == "COMP-3")
            return records().packedDecimalType(digits, scale, d.isSigned != 0);
        if (d.usage == "COMP")
            return records().binaryType(static_cast<UBYTE1>(bytesOf(d)), digits, scale, d.isSigned != 0);
        return records().zonedDecimalType(digits, scale, d.isSigned != 0, TN_SignTrailingEmbedded);
    };
    auto image = [&](const Description& d, const std::string& value) {
        // The value is first scaled to an integer. For example, "1.25" with 2 fraction digits
        // becomes "125", which is then encoded in the item's usage.
        const std::string s = scaled(value, d.fraction);
        if (d.usage == "COMP-3")
            return decimalimage::packed(s, d.digits, d.isSigned != 0);
        if (d.usage == "COMP")
            return decimalimage::binary(std::stoll(s), bytesOf(d));
        return decimalimage::zoned(s, d.digits, d.isSigned != 0, TN_SignTrailingEmbedded);
    };
    for (const Row& r : rows) {
        // Creates at most one item per distinct description on each side. It is named by the map's
        // size when made, as A0, A1 and B0.
        for (auto [items, d, prefix] : {std::tuple{&itemsA, r.a, "A"}, std::tuple{&itemsB, r.b, "B"}}) {
            if (items->count(d) == 0) {
                const std::string name = prefix + std::to_string(items->size());
                (*items)[d] = {name, item(name, typeOf(d), bytesOf(d))};
            }
        }
    }
    // R has 24 packed digits (24/2+1 = 13 bytes) and 6 fraction digits, and receives every COMPUTE
    // result.
    const std::uint64_t receiver = item("R", records().packedDecimalType(24, -6, true), 13);

    unsigned checked = 0;
    for (const Row& r : rows) {
        // Rows noted "limit" are read and given items but not checked.
        if (r.note == "limit")
            continue;
        const auto& [nameA, atA] = itemsA.at(r.a);
        const auto& [nameB, atB] = itemsB.at(r.b);
        // Items shared by several rows are overwritten with this row's operands before the
        // statement runs.
        poke(atA, image(r.a, r.va));
        poke(atB, image(r.b, r.vb));
        const std::string text = "COMPUTE R = " + nameA + " " + r.op + " " + nameB;
        SCOPED_TRACE(text + " with " + r.va + ", " + r.vb);
        ASSERT_TRUE(run(text));
        // The expected text is scaled to R's 6 fraction digits, so "-6.5" is compared as
        // "-6500000".
        EXPECT_EQ(packedAt(receiver, 24), scaled(r.result, 6));
        ++checked;
    }
    // Makes sure the skipped rows did not leave too few checks.
    EXPECT_GT(checked, 1000u);
}

// The instances are named from the address size, as "8byte" and "4byte".
INSTANTIATE_TEST_SUITE_P(AddressSizes, RoadCobol, ::testing::Values(8u, 4u),
                         [](const auto& info) { return std::to_string(info.param) + "byte"; });

} // namespace
