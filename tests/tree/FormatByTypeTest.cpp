/*
 * Drives each type-specific formatter of FormatTreeNode on a value placed directly into a node's
 * evaluation buffer, then compares the resulting text or InvalidOp code. HeldNode supplies that
 * buffer, node() builds one for a type, call() dispatches an F to its format method, and check()
 * runs a table of Row cases, comparing text only when no code is expected. Values reached through
 * a pointer come from host memory filled by poke or memory().store, and the host's call log shows
 * how much was read. The COBOL and Fortran fixtures switch the evaluation language in SetUp,
 * before any node is made.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "tree/FormatTreeNode.h"
#include "tree/TreeFixture.h"
#include "types/CreatedTypeItem.h"

namespace {

// A root whose evaluation buffer the test fills.
class HeldNode : public TestRoot {
public:
    using TestRoot::TestRoot;

    // Replaces the buffer on each call: freeing first drops any earlier bytes, and an empty vector
    // copies nothing, which the load-error and Fortran cases rely on.
    void hold(const std::vector<std::uint8_t>& bytes)
    {
        freeBuffer();
        ensureBuffer(bytes.size());
        if (!bytes.empty())
            std::memcpy(evaluationBuffer(), bytes.data(), bytes.size());
    }
};

// Which formatter a row calls.
enum class F {
    externalFloat,
    alphaNumericEdited,
    numericEdited,
    nationalExternalFloat,
    nationalEdited,
    nationalNumericEdited,
    nationalString,
    dbcsString,
    dbcsEdited,
    nationalDecimal,
    indexName,
    indexDataItem,
    enumeration,
    fileDesc,
    bitstring,
    primitive
};

// One case for check(): the formatter that call() picks, the representation and length limit it
// gets, and the expected text or a nonzero code; name becomes the node's name, which the sort-file
// message quotes.
struct Row {
    const char* label;
    TypeItem type;
    std::vector<std::uint8_t> bytes;
    F call;
    DBG_REPS rep;
    unsigned maxLength;
    std::string text; // the expected text, when code is 0
    int code = 0;     // the expected InvalidOp code
    const char* name = "V";
};

class FormatByTypeTest : public TreeTest {
protected:
    TypeItem type(TYPE_INDEX index) { return TypeItem(index); }

    // A record of the 16- and 20-byte edited layouts (length at 8).
    TypeItem edited(UBYTE4 leaf, UBYTE4 length)
    {
        TYPE_INDEX index;
        // newType returns the new record by reference, so the length is written into the stored
        // record before its index is wrapped in a TypeItem.
        host.records().newType(leaf, &index).externalFloat.length = length;
        return TypeItem(index);
    }

    // Builds a held node of the given type and fills its buffer; check() keeps the default name V
    // unless a row names another.
    Reference<HeldNode> node(const TypeItem& t, const std::vector<std::uint8_t>& bytes, const char* name = "V")
    {
        Reference<HeldNode> n(new HeldNode(t, name, rep()));
        n->hold(bytes);
        return n;
    }

    // Maps an F to its format method; only the national, DBCS string, enumeration and primitive
    // formatters take maxLength, and the others drop it.
    static ByteString call(const FormatTreeNode& n, F f, DBG_REPS rep, unsigned maxLength)
    {
        switch (f) {
        case F::externalFloat: return n.formatExternalFloat(rep);
        case F::alphaNumericEdited: return n.formatAlphaNumericEdited(rep);
        case F::numericEdited: return n.formatNumericEdited(rep);
        case F::nationalExternalFloat: return n.formatNationalExternalFloat(rep);
        case F::nationalEdited: return n.formatNationalEdited(rep);
        case F::nationalNumericEdited: return n.formatNationalNumericEdited(rep);
        case F::nationalString: return n.formatNationalString(rep, maxLength);
        case F::dbcsString: return n.formatDbcsString(rep, maxLength);
        case F::dbcsEdited: return n.formatDbcsEdited(rep);
        case F::nationalDecimal: return n.formatNationalDecimal(rep);
        case F::indexName: return n.formatIndexName(rep);
        case F::indexDataItem: return n.formatIndexDataItem(rep);
        case F::enumeration: return n.formatEnum(rep, maxLength);
        case F::fileDesc: return n.formatFileDesc(rep);
        case F::bitstring: return n.formatBitstring(rep);
        // formatPrimitive gets the node's own type index, so each pointer row is shown through the
        // type it was built with.
        case F::primitive: return n.formatPrimitive(rep, n.formatType().typeIndex().index(), maxLength);
        }
        // Reached only for a value outside the enumerators, giving empty text.
        return ByteString();
    }

    void check(const std::vector<Row>& rows)
    {
        for (const Row& r : rows) {
            auto n = node(r.type, r.bytes, r.name);
            std::string got;
            // codeOf gives the code of a raised InvalidOp, or 0 when none is raised, so a row that
            // raises leaves got empty.
            int code = codeOf([&] { got = text(call(*n, r.call, r.rep, r.maxLength)); });
            EXPECT_EQ(code, r.code) << r.label;
            // Text is compared only for rows that expect success, since a raise leaves got unset.
            if (r.code == 0) {
                EXPECT_EQ(got, r.text) << r.label;
            }
        }
    }

    // Builds a 64-byte block with an 8-byte marker at its start, the state at byte 24, the mode at
    // byte 25 and the status at byte 48; the file rows vary these.
    static std::vector<std::uint8_t> fileBlock(std::uint8_t state, std::uint8_t mode, std::uint8_t status)
    {
        std::vector<std::uint8_t> block(64, 0);
        const std::uint8_t marker[8] = {0xC3, 0xC2, 0xD3, 0xC4, 0xC2, 0xC7, 0xC6, 0xC9};
        std::memcpy(block.data(), marker, 8);
        block[24] = state;
        block[25] = mode;
        block[48] = status;
        return block;
    }
};

class CobolFormatByTypeTest : public FormatByTypeTest {
protected:
    void SetUp() override
    {
        FormatByTypeTest::SetUp();
        // Set after the base SetUp, so every node made in these tests sees COBOL; the 4 matches
        // the four-byte pointers these rows hold, as 8 does in the eight-byte test.
        useRepresentation(EvaluationEnvironment::languageCOBOL, 4);
    }
};

TEST_F(CobolFormatByTypeTest, PicturesAndIndexesByRepresentation)
{
    auto& r = host.records();
    // Three bytes whose expected text is 1.5.
    const std::vector<std::uint8_t> onePointFive = {0xF1, 0x4B, 0xF5};
    // The same three characters as two-byte national characters.
    const std::vector<std::uint8_t> nationalOnePointFive = {0x00, 0x31, 0x00, 0x2E, 0x00, 0x35};
    // Index names show stored offset / element size + 1: {0,0,0,30} with size 10 gives 30 / 10 + 1
    // = 4; 0xFFFF (-1) with size 1 gives 0; 0xFFFFFFFA (-6) with size 2 gives -2; 0x7FFF (32767)
    // with size 1 gives 32768; size 0 shows the stored 30 itself. The index data item 0x0000010A
    // is 256 + 10 = 266. The last rows give a buffer shorter than the 3-byte length, which raises
    // RTRC_InvalidFormat, and a formatter that does not match the type's kind, which raises
    // RTRC_Other.
    check({
        {"external float in hexadecimal", edited(TE_EXTERNAL_FLOAT, 3), onePointFive, F::externalFloat, 1, 80,
         "X'F14BF5'"},
        {"external float as text", edited(TE_EXTERNAL_FLOAT, 3), onePointFive, F::externalFloat, 2, 80, "1.5"},
        {"alphanumeric-edited",
         edited(TE_ALPHA_NUMERIC_EDITED, 2),
         {0xC1, 0xC2},
         F::alphaNumericEdited,
         1,
         80,
         "X'C1C2'"},
        {"numeric-edited as text", edited(TE_NUMERIC_EDITED, 3), onePointFive, F::numericEdited, 22, 80, "1.5"},
        {"national external float in hexadecimal", edited(TE_NATIONAL_EXTERNAL_FLOAT, 6), nationalOnePointFive,
         F::nationalExternalFloat, 1, 80, "NX'0031002E0035'"},
        {"national external float as text", edited(TE_NATIONAL_EXTERNAL_FLOAT, 6), nationalOnePointFive,
         F::nationalExternalFloat, 2, 80, "'1.5'"},
        {"national-edited with a NUL",
         edited(TE_NATIONAL_EDITED, 4),
         {0x00, 0x41, 0x00, 0x00},
         F::nationalEdited,
         2,
         80,
         "'A.'"},
        {"national numeric-edited",
         edited(TE_NATIONAL_NUMERIC_EDITED, 2),
         {0x00, 0x37},
         F::nationalNumericEdited,
         1,
         80,
         "NX'0037'"},
        {"national decimal in hexadecimal",
         type(r.nationalDecimalType(2, 0, false, TN_SignNone)),
         {0x00, 0x31, 0x00, 0x32},
         F::nationalDecimal,
         1,
         80,
         "NX'00310032'"},
        {"national decimal as DISPLAY shows it",
         type(r.nationalDecimalType(2, 0, false, TN_SignNone)),
         {0x00, 0x31, 0x00, 0x32},
         F::nationalDecimal,
         2,
         80,
         "12"},
        {"signed national decimal with a scale",
         type(r.nationalDecimalType(3, -1, true, TN_SignTrailingSeparate)),
         {0x00, 0x31, 0x00, 0x32, 0x00, 0x35, 0x00, 0x2D},
         F::nationalDecimal,
         2,
         80,
         "12.5-"},
        {"index name as occurrence V/E+1", type(r.indexNameType(4, 10)), {0, 0, 0, 30}, F::indexName, 2, 80, "4"},
        {"index name stored value in hexadecimal",
         type(r.indexNameType(4, 10)),
         {0, 0, 0, 30},
         F::indexName,
         1,
         80,
         "0x0000001E"},
        {"index name raw bytes as stored",
         type(r.indexNameType(2, 10)),
         {0, 30},
         F::indexName,
         21,
         80,
         std::string("\0\x1E", 2)},
        {"index name without element size", type(r.indexNameType(4, 0)), {0, 0, 0, 30}, F::indexName, 2, 80, "30"},
        // The stored offset is signed: SET IX TO 0 leaves it one occurrence
        // before the table, occurrence 0; lower ones are negative.
        {"index name one occurrence before its table",
         type(r.indexNameType(2, 1)),
         {0xFF, 0xFF},
         F::indexName,
         2,
         80,
         "0"},
        {"index name three occurrences before its table",
         type(r.indexNameType(4, 2)),
         {0xFF, 0xFF, 0xFF, 0xFA},
         F::indexName,
         2,
         80,
         "-2"},
        {"index name at the highest offset of its width",
         type(r.indexNameType(2, 1)),
         {0x7F, 0xFF},
         F::indexName,
         2,
         80,
         "32768"},
        {"index name of 3 bytes",
         type(r.indexNameType(3, 1)),
         {0, 0, 1},
         F::indexName,
         2,
         80,
         "",
         InvalidOp::RTRC_NotSupported},
        {"index data item in hexadecimal",
         type(r.indexDataItemType(4)),
         {0, 0, 1, 0x0A},
         F::indexDataItem,
         1,
         80,
         "X'0000010A'"},
        {"index data item in decimal", type(r.indexDataItemType(4)), {0, 0, 1, 0x0A}, F::indexDataItem, 2, 80, "266"},
        {"short buffer",
         edited(TE_EXTERNAL_FLOAT, 3),
         {0xF1},
         F::externalFloat,
         1,
         80,
         "",
         InvalidOp::RTRC_InvalidFormat},
        {"wrong kind",
         edited(TE_ALPHA_NUMERIC_EDITED, 2),
         {0xC1, 0xC2},
         F::externalFloat,
         1,
         80,
         "",
         InvalidOp::RTRC_Other},
        {"wrong kind: a primitive", TypeItem(130u), {0, 0, 0, 1}, F::indexName, 2, 80, "", InvalidOp::RTRC_Other},
    });
}

TEST_F(CobolFormatByTypeTest, NationalStringsQuotedAndCut)
{
    // The lengths 4 and 12 match the byte counts of ab and abcdef, two bytes per character.
    const TypeItem n4 = type(host.records().charstringType(4, TE_NATIONAL_STRING));
    const TypeItem n12 = type(host.records().charstringType(12, TE_NATIONAL_STRING));
    // These differ from n4 only in the flags passed: the first asks for double quotes and the
    // second for a hexadecimal literal, as the expected texts show.
    const TypeItem& doubleQuoted = *CreatedTypeItem::findOrCreateNationalStringType(4, true, false, false, nullptr);
    const TypeItem& hexLiteral = *CreatedTypeItem::findOrCreateNationalStringType(4, false, true, false, nullptr);
    const std::vector<std::uint8_t> ab = {0x00, 0x41, 0x00, 0x42};
    const std::vector<std::uint8_t> abcdef = {0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F'};
    // Hexadecimal cuts keep whole two-byte characters: NX'00410042' needs 12 characters, at 11 one
    // character and the ellipsis fit, at 8 none does, and at 5 only the ellipsis remains.
    check({
        {"text", n4, ab, F::nationalString, 2, 20, "N'AB'"},
        {"hexadecimal", n4, ab, F::nationalString, 1, 20, "NX'00410042'"},
        {"hexadecimal that just fits", n4, ab, F::nationalString, 1, 12, "NX'00410042'"},
        {"hexadecimal cut after whole bytes", n4, ab, F::nationalString, 1, 11, "NX'0041...'"},
        {"hexadecimal cut to no byte", n4, ab, F::nationalString, 1, 8, "NX'...'"},
        {"hexadecimal with no room", n4, ab, F::nationalString, 1, 5, "..."},
        {"characters cut by the room", n12, abcdef, F::nationalString, 2, 8, "N'ABCD..."},
        {"double quotes asked for", doubleQuoted, ab, F::nationalString, 2, 20, "N\"AB\""},
        {"written in hexadecimal", hexLiteral, ab, F::nationalString, 2, 20, "NX'00410042'"},
        // A control character (line feed, escape, a C1 control) shows as a
        // full stop, never raw.
        {"control characters",
         n12,
         {0, 0x0A, 0, 0x1B, 0, 0x9B, 0, 'A', 0, 'B', 0, 'C'},
         F::nationalString,
         2,
         20,
         "N'...ABC'"},
    });
}

TEST_F(CobolFormatByTypeTest, DbcsStringsThroughTheMixedCodePage)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the Windows test host converts no DBCS page";
#endif
    // The mixed code page is set before any node is made, and the representation is set again
    // after the change.
    host.setDefaultCodePage("939");
    useRepresentation(EvaluationEnvironment::languageCOBOL, 4);
    const TypeItem g4 = edited(TE_DBCS_STRING, 4);
    const TypeItem& doubleQuoted = *CreatedTypeItem::findOrCreateDbcsStringType(4, true, false, false, nullptr);
    const std::vector<std::uint8_t> bytes = {0x45, 0x41, 0x40, 0x40};
    // Hexadecimal forms wrap the stored bytes in 0E and 0F shift bytes, and the edited text form
    // carries no G prefix.
    check({
        {"graphic text", g4, bytes, F::dbcsString, 2, 20, "G'\xE4\xB8\x80\xE3\x80\x80'"},
        {"graphic text, double quotes", doubleQuoted, bytes, F::dbcsString, 2, 20, "G\"\xE4\xB8\x80\xE3\x80\x80\""},
        {"hexadecimal with shift codes", g4, bytes, F::dbcsString, 1, 20, "X'0E454140400F'"},
        {"DBCS-edited in hexadecimal", edited(TE_DBCS_EDITED, 2), {0x45, 0x41}, F::dbcsEdited, 1, 20, "X'0E45410F'"},
        {"DBCS-edited as text, no G", edited(TE_DBCS_EDITED, 2), {0x45, 0x41}, F::dbcsEdited, 2, 20, "'\xE4\xB8\x80'"},
    });
}

TEST_F(CobolFormatByTypeTest, FileInformationBlocks)
{
    const TypeItem fd = type(host.records().fileDescriptorType("FILE1"));
    std::vector<std::uint8_t> sort = {'S', 'D', 'F', 'I', 'L', 'E', 0, 0};
    std::vector<std::uint8_t> shortBlock = fileBlock(1, 1, 0);
    // Cut to 48 bytes, the block ends just before the status byte at offset 48.
    shortBlock.resize(48);
    // The status byte shows as its two hexadecimal digits, 0x35 as 35 and 0xAB as ab; state 1
    // reads as open, with mode 1 as input and mode 4 as extend, state 3 reads as closed, and state
    // 7 as unknown. The sort-file row's name SORTF appears in its message.
    check({
        {"sort file", fd, sort, F::fileDesc, 2, 80, "No status available for sort file SD SORTF", 0, "SORTF"},
        {"representation 1", fd, fileBlock(1, 1, 0x35), F::fileDesc, 1, 80, "X'40'"},
        {"open for input", fd, fileBlock(1, 1, 0x35), F::fileDesc, 2, 80, "OPEN INPUT, FILE STATUS: 35"},
        {"open for extend", fd, fileBlock(1, 4, 0x00), F::fileDesc, 2, 80, "OPEN EXTEND, FILE STATUS: 00"},
        {"closed", fd, fileBlock(3, 1, 0x42), F::fileDesc, 2, 80, "CLOSED, FILE STATUS: 42"},
        {"unknown state", fd, fileBlock(7, 1, 0xAB), F::fileDesc, 2, 80, "UNKNOWN, FILE STATUS: ab"},
        {"no marker", fd, std::vector<std::uint8_t>(64, 0x40), F::fileDesc, 2, 80, "", InvalidOp::RTRC_Other},
        {"block ending before the status", fd, shortBlock, F::fileDesc, 2, 80, "", InvalidOp::RTRC_Other},
    });
    // No block at all.
    Reference<HeldNode> none(new HeldNode(fd, "F", rep()));
    // A node never given a buffer is refused with RTRC_Other as well.
    EXPECT_EQ(codeOf([&] { none->formatFileDesc(2); }), InvalidOp::RTRC_Other);
}

TEST_F(CobolFormatByTypeTest, KeptLoadErrorShowsItsMessage)
{
    // The buffer is empty: the load-error flag, not the bytes, decides the text.
    auto n = node(edited(TE_EXTERNAL_FLOAT, 3), {});
    n->setFlags2(TreeNode::flag2LoadError);
    // With flag2LoadError set, the formatter returns the load error's message as its text instead
    // of raising.
    EXPECT_EQ(text(n->formatExternalFloat(1)), "ZEMT0052E The value could not be loaded: error 0.");
    // The kind is checked first.
    EXPECT_EQ(codeOf([&] { n->formatNumericEdited(1); }), InvalidOp::RTRC_Other);
}

// Representation 9 gives the H'' literal with eight digits, and representation 10 gives 0x1F000 =
// 126976.
TEST_F(CobolFormatByTypeTest, AddressesAreShownAsHexadecimalLiterals)
{
    // A pointer to char holding 0x0001F000, shown in hexadecimal, decimal
    // and as raw bytes.
    check({
        {"hexadecimal", TypeItem(148u | 32u), {0x00, 0x01, 0xF0, 0x00}, F::primitive, 9, 80, "H'0001F000'"},
        {"decimal stays decimal", TypeItem(148u | 32u), {0x00, 0x01, 0xF0, 0x00}, F::primitive, 10, 80, "126976"},
    });
}

TEST_F(FormatByTypeTest, EnumerationsNameTheirValue)
{
    auto& r = host.records();
    // colour holds 2 and -3 over type 130; small and wide use other underlying primitives to test
    // one-byte and eight-byte sign extension; overHost's underlying type is a made integer type,
    // not a primitive, and is refused.
    const TypeItem colour = type(r.enumType("colour", TYPE_INDEX{0, 130}, {{"RED", 2}, {"NEG", -3}}));
    const TypeItem small = type(r.enumType("small", TYPE_INDEX{0, 128}, {{"M1", -1}}));
    const TypeItem wide = type(r.enumType("wide", TYPE_INDEX{0, 155}, {{"BIG", -5000000000ll}}));
    const TypeItem overHost = type(r.enumType("h", r.integerType(32, false), {{"A", 1}}));
    check({
        {"value with its name", colour, {0, 0, 0, 2}, F::enumeration, 2, 50, "2 /* RED */"},
        {"no room for the name", colour, {0, 0, 0, 2}, F::enumeration, 2, 11, "2"},
        {"room just enough", colour, {0, 0, 0, 2}, F::enumeration, 2, 12, "2 /* RED */"},
        {"negative enumerator", colour, {0xFF, 0xFF, 0xFF, 0xFD}, F::enumeration, 2, 50, "-3 /* NEG */"},
        {"one-byte negative", small, {0xFF}, F::enumeration, 2, 50, "-1 /* M1 */"},
        {"eight-byte negative",
         wide,
         {0xFF, 0xFF, 0xFF, 0xFE, 0xD5, 0xFA, 0x0E, 0x00},
         F::enumeration,
         2,
         50,
         "-5000000000 /* BIG */"},
        {"no enumerator", colour, {0, 0, 0, 7}, F::enumeration, 1, 50, "0x00000007"},
        {"underlying type not primitive", overHost, {0, 0, 0, 1}, F::enumeration, 2, 50, "", InvalidOp::RTRC_Other},
        {"short buffer", colour, {0, 0}, F::enumeration, 2, 50, "", InvalidOp::RTRC_InvalidFormat},
    });
}

TEST_F(FormatByTypeTest, BitFieldsInEachRepresentation)
{
    auto& r = host.records();
    // In these rows true gives unsigned and false gives signed results, for example 0xFFFFFFFE as
    // 4294967294 or as -2.
    const TypeItem one = type(r.integerType(1, true, 0));
    const TypeItem seven = type(r.integerType(7, true, 3));
    const TypeItem sevenSigned = type(r.integerType(7, false, 3));
    const TypeItem whole = type(r.integerType(32, true, 0));
    const TypeItem wholeSigned = type(r.integerType(32, false, 0));
    // 0x1E000000 at offset 3, width 7: 1111000 = 120 ('x'); signed -8.
    const std::vector<std::uint8_t> x = {0x1E, 0x00, 0x00, 0x00};
    // Past the 4-byte unit, bits 30 to 36 take the two low bits of 0x03 and the two high bits of
    // 0xC0, giving 1111000 = 120. Wider than 32 bits, bit 0 adds 2^32 and bit 32 adds 1, giving
    // 4294967297. A 7-bit field at offset 60 reaches bit 66, past the 64 bits of an 8-byte unit,
    // so it is not supported. A 7-bit field at offset 3 reaches only the second byte, so two bytes
    // suffice and one is too short.
    check({
        {"1 bit, decimal", one, {0x80, 0, 0, 0}, F::bitstring, 2, 80, "1"},
        {"1 bit, boolean", one, {0x80, 0, 0, 0}, F::bitstring, 17, 80, "TRUE"},
        {"1 bit, binary", one, {0x7F, 0xFF, 0xFF, 0xFF}, F::bitstring, 4, 80, "0"},
        {"7 bits, hexadecimal", seven, x, F::bitstring, 1, 80, "0x78"},
        {"7 bits, decimal", seven, x, F::bitstring, 2, 80, "120"},
        {"7 bits, octal", seven, x, F::bitstring, 3, 80, "0170"},
        {"7 bits, binary", seven, x, F::bitstring, 4, 80, "1111000"},
        {"7 bits, character", seven, x, F::bitstring, 5, 80, "'x'"},
        {"7 bits, boolean", seven, x, F::bitstring, 17, 80, "?? /* 120*/"},
        {"7 signed bits, decimal", sevenSigned, x, F::bitstring, 2, 80, "-8"},
        {"7 signed bits, hexadecimal", sevenSigned, x, F::bitstring, 1, 80, "0x78"},
        {"16 bits, character", type(r.integerType(16, true, 0)), {0x00, 0x41, 0xFF, 0xFF}, F::bitstring, 5, 80, "L'A'"},
        {"8 bits, EBCDIC character", type(r.integerType(8, true, 0)), {0xC1, 0, 0, 0}, F::bitstring, 22, 80, "'A'"},
        {"32 bits, decimal", whole, {0xFF, 0xFF, 0xFF, 0xFE}, F::bitstring, 2, 80, "4294967294"},
        {"32 signed bits, decimal", wholeSigned, {0xFF, 0xFF, 0xFF, 0xFE}, F::bitstring, 2, 80, "-2"},
        {"32 bits, hexadecimal", whole, {0xFF, 0xFF, 0xFF, 0xFE}, F::bitstring, 1, 80, "0xFFFFFFFE"},
        {"no floating point", seven, x, F::bitstring, 8, 80, "", InvalidOp::RTRC_InvalidFormat},
        // Bits past the fourth byte: the unit is 8 bytes.
        {"past the 4-byte unit", type(r.integerType(7, true, 30)), {0, 0, 0, 0x03, 0xC0}, F::bitstring, 2, 80, "120"},
        {"wider than 32 bits",
         type(r.integerType(33, true, 0)),
         {0x80, 0, 0, 0, 0x80},
         F::bitstring,
         2,
         80,
         "4294967297"},
        {"40 signed bits, decimal",
         type(r.integerType(40, false, 0)),
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFE},
         F::bitstring,
         2,
         80,
         "-2"},
        {"40 bits, hexadecimal",
         type(r.integerType(40, true, 8)),
         {0, 0x12, 0x34, 0x56, 0x78, 0x9A},
         F::bitstring,
         1,
         80,
         "0x123456789A"},
        {"past the 8-byte unit",
         type(r.integerType(7, true, 60)),
         {0, 0, 0, 0, 0, 0, 0, 0, 0},
         F::bitstring,
         2,
         80,
         "",
         InvalidOp::RTRC_NotSupported},
        // A field loaded by itself holds the bytes its bits reach, no more.
        {"buffer of the field's bytes", seven, {0x1E, 0x00}, F::bitstring, 2, 80, "120"},
        {"buffer shorter than the field", seven, {0x1E}, F::bitstring, 2, 80, "", InvalidOp::RTRC_InvalidFormat},
    });
}

TEST_F(FormatByTypeTest, PointersToCharacters)
{
    const TypeItem charPointer(148u | 32u);
    const TypeItem wcharPointer(149u | 32u);
    poke(0x2000, {'h', 'i', 0});
    poke(0x2100, {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', 0});
    poke(0x2200, {0x01, '1', 0});
    poke(0x2300, {0x88, 0x89, 0x00}); // "hi" in EBCDIC
    poke(0x2400, {0x00, 'A', 0x00, 'B', 0, 0});
    // Big-endian four-byte pointers to 0x2000 and 0x2100.
    const std::vector<std::uint8_t> at2000 = {0, 0, 0x20, 0}, at2100 = {0, 0, 0x21, 0};
    // With length limits, "hell... fills 8 exactly, 3 leaves room only for the ellipsis, and 0 or
    // 2 leave none, so nothing shows. Address 0x9000 holds nothing, so the text keeps the address
    // and adds the storage message. Representation 20 is refused for a plain pointer, while 11 and
    // 12 give empty text.
    check({
        {"string", charPointer, at2000, F::primitive, 6, 80, "\"hi\""},
        {"string in the target's code page", charPointer, {0, 0, 0x23, 0}, F::primitive, 23, 80, "hi"},
        {"null pointer", charPointer, {0, 0, 0, 0}, F::primitive, 6, 80, "NULL"},
        {"cut by the maximum length", charPointer, at2100, F::primitive, 6, 8, "\"hell..."},
        {"maximum length 0", charPointer, at2100, F::primitive, 6, 0, ""},
        {"maximum length 2", charPointer, at2100, F::primitive, 6, 2, ""},
        {"maximum length 3", charPointer, at2100, F::primitive, 6, 3, "..."},
        {"break after an escape", charPointer, {0, 0, 0x22, 0}, F::primitive, 6, 40, "\"\\x01\" \"1\""},
        // The address and what failed, not a failure to show the pointer.
        {"unreadable",
         charPointer,
         {0, 0, 0x90, 0},
         F::primitive,
         6,
         40,
         "0x00009000 <ZEMT0034E The storage of 0x00009000 is not allocated or cannot be accessed.>"},
        {"wide string", wcharPointer, {0, 0, 0x24, 0}, F::primitive, 6, 40, "L\"AB\""},
        {"hexadecimal", charPointer, at2000, F::primitive, 9, 80, "0x00002000"},
        {"decimal", charPointer, at2000, F::primitive, 10, 80, "8192"},
        {"raw", charPointer, at2000, F::primitive, 21, 80, "8192"},
        {"shared form of a plain pointer", charPointer, at2000, F::primitive, 20, 80, "",
         InvalidOp::RTRC_InvalidFormat},
        {"no address forms: array", charPointer, at2000, F::primitive, 11, 80, ""},
        // A host without the address forms still sees the address.
        {"no address forms: default", charPointer, at2000, F::primitive, 19, 80, "0x00002000"},
        {"no such form", charPointer, at2000, F::primitive, 12, 80, ""},
        {"buffer shorter than an address",
         charPointer,
         {0, 0x20},
         F::primitive,
         9,
         80,
         "",
         InvalidOp::RTRC_InvalidFormat},
        {"a plain value", TypeItem(130u), {0, 0, 1, 0x0A}, F::primitive, 2, 80, "266"},
    });

    // Nothing is read when no character has room.
    const unsigned before = reads();
    // maxLength 2 leaves no room for a character, so the count of host reads must not change.
    EXPECT_EQ(text(node(charPointer, at2100)->formatPrimitive(6, charPointer.typeIndex().index(), 2)), "");
    EXPECT_EQ(reads(), before);

    // With addressForms set, representations 19 and 11 still give the same texts as before.
    DBG_VERSION_RECORD version{};
    version.addressForms = 1;
    host.setVersion(version);
    check({
        {"default address form", charPointer, at2000, F::primitive, 19, 80, "0x00002000"},
        {"array form of a pointer", charPointer, at2000, F::primitive, 11, 80, ""},
    });
}

// The bytes the host was asked to read since the log was cleared.
unsigned long bytesAsked(const TestHost& host)
{
    // Adds the number after count= in each logged read; stoul stops at the first non-digit
    // character, and a call with no count= adds nothing.
    unsigned long total = 0;
    for (const TestHost::Call& c : host.callsTo(HS_Expr2ReadMemory)) {
        const std::size_t at = c.arguments.find("count=");
        if (at != std::string::npos)
            total += std::stoul(c.arguments.substr(at + 6));
    }
    return total;
}

TEST_F(FormatByTypeTest, PointedStringsAreReadAsFarAsTheyGo)
{
    const TypeItem charPointer(148u | 32u);
    const TypeItem wcharPointer(149u | 32u);
    // 700 characters: more than the first chunks of a read together.
    const std::string longText(700, 'a');
    // The text plus its NUL, 701 bytes in all.
    std::vector<std::uint8_t> stored(longText.begin(), longText.end());
    stored.push_back(0);
    host.memory().store(0x3000, stored);
    // 3000 characters and no NUL, then unmapped storage.
    host.memory().store(0x5000, std::vector<std::uint8_t>(3000, 'b'));
    // A wide string whose NUL lies in the second chunk.
    std::vector<std::uint8_t> wide;
    // 200 wide 'w' characters (400 bytes), then a two-byte NUL and one more character that must
    // not show.
    for (int i = 0; i < 200; ++i)
        wide.insert(wide.end(), {0, 'w'});
    wide.insert(wide.end(), {0, 0, 0, 'x'});
    host.memory().store(0x7000, wide);
    poke(0x2000, {'h', 'i', 0});

    // Where the NUL lies past the first 256 bytes, the bound allows 256 + 512 bytes in all.
    struct Case {
        const char* label;
        const TypeItem& type;
        std::uint32_t address;
        unsigned maxLength;
        std::string text;
        // The most bytes the showing may ask the host for.
        unsigned long mostAsked;
    } cases[] = {
        {"short string, large budget", charPointer, 0x2000, 65535, "\"hi\"", 256},
        {"longer than a chunk, read whole", charPointer, 0x3000, 65535, "\"" + longText + "\"", 256 + 512},
        {"no NUL: stopped at the budget", charPointer, 0x5000, 1000, "\"" + std::string(996, 'b') + "...", 998},
        {"no NUL: stopped where the storage ends", charPointer, 0x5000, 65535, "\"" + std::string(3000, 'b'), 65533},
        {"wide, NUL in a later chunk", wcharPointer, 0x7000, 65535, "L\"" + std::string(200, 'w') + "\"", 256 + 512},
    };
    // With maxLength 1000 the text is the quote, 996 b's and the ellipsis, 1000 characters in all.
    // With no such limit at 0x5000 it is all 3000 b's with no closing quote, since storage ends
    // before any NUL.
    for (const Case& c : cases) {
        // Clears the log so that bytesAsked counts only this case's reads.
        host.clearCalls();
        // The address is written big-endian into four bytes, as the pointer rows above hold it.
        const std::vector<std::uint8_t> pointer = {std::uint8_t(c.address >> 24), std::uint8_t(c.address >> 16),
                                                   std::uint8_t(c.address >> 8), std::uint8_t(c.address)};
        std::string got;
        EXPECT_EQ(codeOf([&] {
                      got = text(node(c.type, pointer)->formatPrimitive(6, c.type.typeIndex().index(), c.maxLength));
                  }),
                  0)
            << c.label;
        EXPECT_EQ(got, c.text) << c.label;
        EXPECT_LE(bytesAsked(host), c.mostAsked) << c.label;
    }

    // Each showing reads the storage anew: a text changed between two
    // showings shows as it is now.
    const auto hi = node(charPointer, {0, 0, 0x20, 0});
    EXPECT_EQ(text(hi->formatPrimitive(6, charPointer.typeIndex().index(), 80)), "\"hi\"");
    poke(0x2000, {'y', 'o', 'u', 0});
    EXPECT_EQ(text(hi->formatPrimitive(6, charPointer.typeIndex().index(), 80)), "\"you\"");
}

TEST_F(FormatByTypeTest, AddressesInEightBytesAndInTheEvaluator)
{
    // Eight-byte addresses for C, so a pointer buffer holds eight bytes.
    useRepresentation(languageC, 8);
    check({
        {"eight-byte hexadecimal",
         TypeItem(148u | 32u),
         {0, 0, 0, 1, 0, 0, 0x20, 0},
         F::primitive,
         9,
         80,
         "0x0000000100002000"},
    });
    // One byte is enough here: the address methods below take their location as an argument, not
    // from the buffer.
    auto n = node(TypeItem(148u | 32u), {0});
    int local = 0;
    DebuggeeLocation inEvaluator;
    // A location in the evaluator's own storage; the expected texts are built from the real
    // address of local, with two hexadecimal digits for each byte of a host pointer.
    inEvaluator = static_cast<void*>(&local);
    const auto pointer = reinterpret_cast<std::uintptr_t>(&local);
    char digits[40];
    std::snprintf(digits, sizeof digits, "0x%0*llX", int(2 * sizeof(void*)), static_cast<unsigned long long>(pointer));
    EXPECT_EQ(text(n->formatAddressAsHex(inEvaluator)), digits);
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(pointer));
    EXPECT_EQ(text(n->formatAddressAsDecimal(inEvaluator)), digits);
    // An empty DebuggeeLocation is refused with RTRC_InvalidFormat.
    EXPECT_EQ(codeOf([&] { n->formatAddressAsHex(DebuggeeLocation()); }), InvalidOp::RTRC_InvalidFormat);
}

TEST_F(FormatByTypeTest, StringsInTheEvaluatorsOwnBuffer)
{
    // The held string ends at the NUL, so the c after it never shows.
    auto n = node(TypeItem(148u | 32u), {'a', 'b', 0, 'c'});
    // flagMayNotLoad keeps the node on its own buffer, so the string is taken from the bytes held
    // and the host sees no read.
    n->setFlags(TreeNode::flagMayNotLoad);
    EXPECT_EQ(text(n->formatPrimitive(6, 148u | 32u, 40)), "\"ab\"");
    EXPECT_EQ(reads(), 0u);
    EXPECT_EQ(n->getLocation().kind(), DebuggeeLocation::debuggerBuffer);
}

TEST_F(FormatByTypeTest, FunctionNamesAndSharedPointers)
{
    const TypeItem function = type(host.records().functionType(TYPE_INDEX{0, 130}, {}));
    // The node's buffer holds a null pointer, but formatAddress shows the location passed to it
    // instead.
    auto n = node(TypeItem(148u | 32u), {0, 0, 0, 0});
    // main is linked at 0x3000, and the word at 0x3108, eight bytes into the descriptor at 0x3100,
    // holds 0x3000, so representation 23 reaches main through it.
    host.setLinkNames(0x3000, "main", "", "");
    poke(0x3108, {0, 0, 0x30, 0});
    auto at = [](std::uint64_t a) { return DebuggeeLocation(DebuggeeAddress(a, 4)); };
    EXPECT_EQ(text(n->formatAddress(at(0x3000), 6, function, 80)), "main");
    EXPECT_EQ(text(n->formatAddress(at(0x3100), 23, function, 80)), "main"); // through the descriptor
    // With no link name at 0x3200 the result is a message text rather than a raise.
    EXPECT_EQ(text(n->formatAddress(at(0x3200), 6, function, 80)),
              "ZEMT0059I No function is known at address 0x00003200.");
    DebuggeeLocation shared;
    // A FatPtr location in representation 20 also gives a message text rather than a raise.
    shared = FatPtr();
    EXPECT_EQ(text(n->formatAddress(shared, 20, TypeItem(148u), 80)),
              "ZEMT0055E Pointers to shared data cannot be shown.");
    // A pointee that is no character.
    EXPECT_EQ(codeOf([&] { n->formatAddress(at(0x3000), 6, TypeItem(130u), 80); }), InvalidOp::RTRC_InvalidFormat);
}

TEST_F(FormatByTypeTest, WideCharacterLiterals)
{
    // The node's type is unused here: the wide-character methods take the bytes, width and count
    // directly.
    auto n = node(TypeItem(130u), {});
    // Widths 2, 4 and 8 each read big-endian characters, and width 3 is refused. At 13 the text is
    // L", eight characters and the ellipsis, 13 in all; at 2 nothing fits. A control character
    // closes the literal after its escape and starts a new one.
    struct Case {
        std::vector<std::uint8_t> bytes;
        unsigned size, count, maxLength;
        std::string text;
        int code;
    } cases[] = {
        {{0x00, 'A', 0x00, 'B'}, 2, 2, 30, "L\"AB\"", 0},
        {{0, 0, 0, 'A'}, 4, 1, 30, "L\"A\"", 0},
        {{0, 0, 0, 0, 0, 0, 0, 'A'}, 8, 1, 30, "L\"A\"", 0},
        {{0x00, 0x01, 0x00, '7'}, 2, 2, 30, "L\"\\x1\" L\"7\"", 0},
        {{0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0, 'G', 0, 'H', 0, 'I'}, 2, 9, 13, "L\"ABCDEFGH...", 0},
        {{0x00, 'A'}, 2, 1, 12, "...", 0},
        {{0x00, 'A'}, 2, 1, 2, "", 0},
        {{0, 0, 'A'}, 3, 1, 30, "", InvalidOp::RTRC_Other},
    };
    for (const Case& c : cases) {
        std::string got;
        int code = codeOf([&] { got = text(n->formatWcharOther(c.bytes.data(), c.size, c.count, c.maxLength, true)); });
        EXPECT_EQ(code, c.code) << c.text;
        if (c.code == 0) {
            EXPECT_EQ(got, c.text);
        }
    }
    // Each character by its wide code (0x41 is A, never an EBCDIC byte),
    // C's escapes where C writes one.
    const std::uint8_t wide[] = {0x00, 0x41, 0x00, 0x0A, 0x00, 0x27, 0x00, 0x01, 0x00, 0x42};
    EXPECT_EQ(text(n->formatWchar(wide, 2, 5, 40, true)), "L\"A\\n\\'\\x1\" L\"B\"");
}

TEST_F(FormatByTypeTest, LocationsHeldInTheBuffer)
{
    // Each pointer buffer gives the debuggee address it holds, in four or eight big-endian bytes;
    // two bytes for a four-byte pointer are refused.
    struct Case {
        TypeItem type;
        std::vector<std::uint8_t> bytes;
        std::uint64_t address;
        int code;
    } cases[] = {
        {TypeItem(148u | 32u), {0, 0, 0x20, 0}, 0x2000, 0},
        {type(host.records().pointerType(TYPE_INDEX{0, 130}, 8)), {0, 0, 0, 1, 0, 0, 0x20, 0}, 0x100002000ull, 0},
        {TypeItem(148u | 32u), {0, 0x20}, 0, InvalidOp::RTRC_InvalidFormat},
    };
    for (const Case& c : cases) {
        auto n = node(c.type, c.bytes);
        DebuggeeLocation location;
        EXPECT_EQ(codeOf([&] { location = n->getLocation(); }), c.code);
        if (c.code == 0) {
            EXPECT_EQ(location.kind(), DebuggeeLocation::debuggeeMemory);
            EXPECT_EQ(location.address().addr(), c.address);
        }
    }
}

class FortranFormatByTypeTest : public FormatByTypeTest {
protected:
    void SetUp() override
    {
        FormatByTypeTest::SetUp();
        // Fortran with four-byte addresses, set before any node is made.
        useRepresentation(EvaluationEnvironment::languageFortran, 4);
    }
};

TEST_F(FortranFormatByTypeTest, ArrayElementNames)
{
    HostRecordStore::FortranBlocks blocks;
    blocks.lowerBound = {0x32}; // DW_OP_lit2
    blocks.upperBound = {0x35};
    blocks.dimension = 1;
    const TypeItem array = type(host.records().fortranDescArrayType(TYPE_INDEX{0, 130}, blocks, 2));
    // The node holds no bytes: only the array type's bounds shape the names.
    auto a = node(array, {});
    // Index 3 on a gives a(:, 4), and index 1 on that name gives a(2, 4); with size 4 the name is
    // cut to a(:, with no terminator written.
    struct Case {
        const char* name;
        int index;
        int size;
        std::string text;
    } cases[] = {
        {"a", 3, 64, "a(:, 4)"},
        {"a(:, 4)", 1, 64, "a(2, 4)"},
        {"a", 3, 4, "a(:,"},
    };
    for (const Case& c : cases) {
        char out[64];
        // Filling with # shows whether a terminator was written: out[n] must be NUL when the name
        // fit, and still # when it took the whole size.
        std::memset(out, '#', sizeof out);
        int n = a->FortranArrayElementName(reinterpret_cast<UBYTE1*>(const_cast<char*>(c.name)), c.index, out, c.size);
        EXPECT_EQ(std::string(out, static_cast<std::size_t>(n)), c.text) << c.name;
        EXPECT_EQ(out[n], n < c.size ? '\0' : '#') << c.name;
    }
    // A scalar has no element names, and the call raises RTRC_FIXME.
    auto scalar = node(TypeItem(130u), {});
    char out[8];
    EXPECT_EQ(
        codeOf([&] { scalar->FortranArrayElementName(reinterpret_cast<UBYTE1*>(const_cast<char*>("a")), 1, out, 8); }),
        InvalidOp::RTRC_FIXME);
}

} // namespace
