// COBOL tables of every size through the entry points, in programs of 32-
// and 64-bit addresses: each row of the frozen table (data/cobol_tables.txt,
// made by gen/gen_cobol_tables.py from GnuCOBOL) reaches an element of a
// table just past 1,990 bytes (none of which could be subscripted), of more
// than 1 MB, of a table in a table of more than 1 MB, or of a table of
// OCCURS DEPENDING ON, and every byte is compared with the compiler's. Then
// what the rows cannot show: stores into such elements, subscripts outside
// them, a LENGTH OF that follows its count from one evaluation to the next,
// and counts outside their table's bounds, which hung the host or emptied
// the record and are now refused wherever the table's length is needed.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"
#include "CobolRecordTable.h"

namespace {

using cobolrecord::cobolLanguage;
using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolTables : public cobolrecord::RecordTable {
protected:
    CobolTables() : RecordTable("cobol_tables.txt", 20) {}

    std::uint64_t addressOf(const char* name) const
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v == nullptr ? 0 : v->address;
    }
    std::string bytesAt(std::uint64_t address, std::uint32_t n) const { return hex(host->memory().bytes(address, n)); }
    // Stores the zoned digits of value into the count item name.
    void setCount(const char* name, const std::string& digits)
    {
        std::vector<std::uint8_t> zoned;
        for (char c : digits)
            zoned.push_back(static_cast<std::uint8_t>(0xF0 | (c - '0')));
        host->memory().store(addressOf(name), zoned);
    }
};

TEST_P(CobolTables, ElementsAnswerAsGnuCobol)
{
    checkRows();
}

// A store into an element of a large table writes that element's bytes and
// no other.
TEST_P(CobolTables, StoresIntoElementsOfLargeTablesWriteTheElementOnly)
{
    const struct {
        const char* text;
        const char* table;
        std::uint64_t offset;
        const char* bytes;
    } cases[] = {
        {"MOVE 5 TO BG(1048577)", "BIGT", 1048576, "F5"},
        {"MOVE 8 TO B(1991)", "G1", 1990, "F8"},
        {"MOVE 12 TO C(996)", "G2", 1990, "F1F2"},
        {"MOVE 'XY' TO E1(200)", "G3", 2189, "E7E84040404040404040"},
        {"MOVE 12 TO NC(1100, 500)", "NEST", 1099998, "F1F2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        std::vector<std::uint8_t> want = storage();
        const std::uint64_t at = addressOf(c.table) + c.offset - from;
        const std::string bytes = c.bytes;
        for (std::size_t i = 0; 2 * i < bytes.size(); ++i)
            want[at + i] = static_cast<std::uint8_t>(std::stoi(bytes.substr(2 * i, 2), nullptr, 16));
        const Outcome o = run(c.text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_TRUE(storage() == want);
    }
}

// A subscript outside a large table, or outside the count of a table of
// OCCURS DEPENDING ON, is refused naming the table and its occurrences;
// nothing is written.
TEST_P(CobolTables, SubscriptsOutsideLargeTablesAreRefused)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"BG(1048578)", "BG (subscript 1048578; occurrences 1 to 1048577)"},
        {"MOVE 1 TO BG(0)", "BG (subscript 0; occurrences 1 to 1048577)"},
        {"NC(1101, 1)", "(subscript 1101; occurrences 1 to 1100)"},
        {"MOVE 1 TO NC(1, 501)", "NC (subscript 501; occurrences 1 to 500)"},
        {"B(1992)", "B (subscript 1992; occurrences 1 to 1991)"},
        {"OD-T(4)", "OD-T (subscript 4; occurrences 1 to 3)"},
        {"MOVE 1 TO OD2-C(3, 1)", "(subscript 3; occurrences 1 to 2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        expectRefusedUnchanged(c.text, 10010, c.says, std::string(c.text).rfind("MOVE ", 0) != 0);
    }
}

// LENGTH OF a table of OCCURS DEPENDING ON, and of its group, is the length
// its count gives when the expression runs: one built expression follows
// the count from one evaluation to the next.
TEST_P(CobolTables, LengthOfFollowsTheCountFromOneEvaluationToTheNext)
{
    std::string text = "COMPUTE NV = LENGTH OF OD";
    ExpressionRepresentation* rep = nullptr;
    ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(text.data()), program.context(), cobolLanguage, 0, &rep), 0);
    StackItem* typeResult = nullptr;
    ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), storesAValue);
    for (const char* count : {"0000003", "1200000", "0000001"}) {
        SCOPED_TRACE(count);
        setCount("CNT", count);
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        if (dbg.freeResult != nullptr && result != nullptr)
            dbg.freeResult(result);
        std::string want;
        const std::string length = std::to_string(std::stoul(count) + 2);
        for (char c : std::string(7 - length.size(), '0') + length)
            want += "F" + std::string(1, c);
        EXPECT_EQ(bytesAt(addressOf("NV"), 7), want);
    }
    if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
        dbg.freeTypeResult(typeResult);
    dbg.freeRep(rep);
}

// A group holding a table of OCCURS DEPENDING ON (its count outside it) is
// moved into at the length its count gives: the occurrences past the count
// keep their bytes. A figurative constant fills that length (it was made at
// a length read from the wrong field of the group's record). Plain records
// do not tell whether the group holds the count: the move is refused there,
// with nothing written.
TEST_P(CobolTables, GroupsHoldingSuchATableAreMovedIntoAtTheLengthTheirCountGives)
{
    const struct {
        const char* count;
        const char* text;
        const char* bytes; // OD2's 16 bytes after the move
    } cases[] = {
        {"2", "MOVE 'ABCDEFGHIJKLMNOPQ' TO OD2", "C1C2C3C4C5C6C7F0F0F0F0F0F0F0F0F0"},
        {"3", "MOVE SPACES TO OD2", "40404040404040404040F0F0F0F0F0F0"},
        {"1", "MOVE HIGH-VALUES TO OD2", "FFFFFFFFF0F0F0F0F0F0F0F0F0F0F0F0"},
        {"5", "MOVE 'XY' TO OD2", "E7E84040404040404040404040404040"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        setCount("CNT2", c.count);
        if (ProgramFile::plainRecordsByDefault()) {
            expectRefusedUnchanged(c.text, 10000, "OD2 is not moved into: the host's records do not tell", false);
            continue;
        }
        const Outcome o = run(c.text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_EQ(bytesAt(addressOf("OD2"), 16), c.bytes);
    }
}

// A count outside its table's bounds (below the least, above the most, or
// not digits at all, read as the host reads them), in a table of 1.2 MB and
// in a table of tables: every operation that needs the table's length
// (LENGTH OF, a group comparison, a group MOVE either way, a figurative
// constant filled or compared) is refused naming the table, its count, the
// count's value and the table's bounds, and writes nothing; the items before
// the table are read and written as ever. None of them hangs or reads the
// record as empty.
TEST_P(CobolTables, CountsOutsideTheirBoundsRefuseWhatNeedsTheTablesLength)
{
    const struct {
        const char* count;
        const char* digits; // zoned digits in hexadecimal
        const char* names;  // what the refusal names
    } counts[] = {
        {"CNT", "F0F0F0F0F0F0F0", "OD-T (CNT holds 0; occurrences 1 to 1200000)"},
        {"CNT", "F1F2F0F0F0F0F1", "OD-T (CNT holds 1200001; occurrences 1 to 1200000)"},
        {"CNT", "40404040404040", "OD-T (CNT holds 0; occurrences 1 to 1200000)"},
        {"CNT2", "F0", "OD2-R (CNT2 holds 0; occurrences 1 to 5)"},
        {"CNT2", "F6", "OD2-R (CNT2 holds 6; occurrences 1 to 5)"},
    };
    for (const auto& c : counts) {
        const bool big = std::string(c.count) == "CNT";
        const std::string group = big ? "OD" : "OD2";
        std::vector<std::uint8_t> digits;
        for (std::size_t i = 0; 2 * i < std::string(c.digits).size() && i < (big ? 7u : 1u); ++i)
            digits.push_back(static_cast<std::uint8_t>(std::stoi(std::string(c.digits).substr(2 * i, 2), nullptr, 16)));
        const std::vector<std::string> refused = {"LENGTH OF " + group,
                                                  group + " = SPACES",
                                                  group + " = QUOTES",
                                                  group + " = ZEROS",
                                                  group + " = TX",
                                                  "TX = " + group,
                                                  "MOVE TX TO " + group,
                                                  "MOVE " + group + " TO TX",
                                                  "MOVE SPACES TO " + group,
                                                  "MOVE HIGH-VALUES TO " + group,
                                                  "COMPUTE NV = LENGTH OF " + group};
        for (const std::string& text : refused) {
            SCOPED_TRACE(std::string(c.count) + " " + c.digits + ": " + text);
            restore();
            host->memory().store(addressOf(c.count), digits);
            const bool condition = text.rfind("MOVE ", 0) != 0 && text.rfind("COMPUTE ", 0) != 0;
            // Records without the count's bounds (plain records) cannot name
            // them: the refusal names the table's object only.
            expectRefusedUnchanged(text, 10000,
                                   ProgramFile::plainRecordsByDefault()
                                       ? std::string("The OCCURS DEPENDING ON object of ")
                                       : std::string("The OCCURS DEPENDING ON count of ") + c.names +
                                             " is outside the table's bounds.",
                                   condition);
        }
        // The items before the table stay.
        const std::string head = big ? "OD-HD" : "OD2-HD";
        restore();
        host->memory().store(addressOf(c.count), digits);
        const Outcome same = run(head + (big ? " = 'HD'" : " = 'H'"), true);
        EXPECT_EQ(same.evaluated, 0) << same.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(same.tested, 0);
        }
        const Outcome moved = run("MOVE 'X' TO " + head);
        EXPECT_EQ(moved.evaluated, 0) << moved.error;
        EXPECT_EQ(bytesAt(addressOf(head.c_str()), 1), "E7");
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolTables, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
