// Groups that hold a table of OCCURS DEPENDING ON, through the entry points
// in programs of 32- and 64-bit addresses. Each row of the frozen table
// (data/cobol_odo.txt, made by gen/gen_cobol_odo.py from GnuCOBOL) moves
// into, out of, measures or compares such a group, and every byte of every
// record at its largest length is compared with the compiler's: a group that
// holds the table's count too is moved into at its largest length (before,
// the move wrote the length the count gave and the table kept its old
// bytes), any other at the length its count gives. Then counts outside their
// table's bounds, refused naming the count, its value and the bounds, and
// records of a host that tells neither.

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

using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolOdoMoves : public cobolrecord::RecordTable {
protected:
    CobolOdoMoves() : RecordTable("cobol_odo.txt", 30) {}

    const ProgramFile::Variable& variable(const char* name) const
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        static const ProgramFile::Variable none{};
        return v != nullptr ? *v : none;
    }
    // Stores zoned digits into a count item.
    void setCount(const char* name, const std::string& digits)
    {
        std::vector<std::uint8_t> zoned;
        for (char c : digits)
            zoned.push_back(static_cast<std::uint8_t>(0xF0 | (c - '0')));
        host->memory().store(variable(name).address, zoned);
    }
    // The answers hold every record at its largest length, in this order.
    void SetUp() override
    {
        RecordTable::SetUp();
        if (HasFatalFailure())
            return;
        answerAreas.clear();
        for (const char* name : {"REC", "G", "R2", "XG", "W"})
            answerAreas.push_back(Area{variable(name).address - from, variable(name).size});
    }
};

TEST_P(CobolOdoMoves, GroupsAnswerAsGnuCobol)
{
    checkRows();
}

// A count outside its table's bounds (above the most, below the least, in a
// group that holds it or not): whatever needs the length the count gives
// (LENGTH OF, a group sent, compared, or moved into when the count lies
// outside it, a figurative constant compared or filled) is refused naming
// the table, the count, its value and the bounds, and writes nothing.
TEST_P(CobolOdoMoves, CountsOutsideTheirBoundsAreRefusedNamingTheCount)
{
    const struct {
        const char* count;
        const char* digits;
        std::vector<std::string> texts;
        const char* names;
    } cases[] = {
        {"CNT",
         "9",
         {"LENGTH OF G", "DT", "MOVE G TO TX", "MOVE G TO XG", "G = TX", "TX = G", "G = SPACES",
          "COMPUTE NV = LENGTH OF G"},
         "DT (CNT holds 9; occurrences 1 to 5)"},
        {"CNT", "0", {"LENGTH OF G", "MOVE G TO R2", "G = ZEROS"}, "DT (CNT holds 0; occurrences 1 to 5)"},
        {"RC",
         "05",
         {"LENGTH OF R2", "LENGTH OF S", "MOVE 'A' TO S", "MOVE SPACES TO S", "MOVE R2 TO TX", "S = SPACES",
          "MOVE S TO G"},
         "SDT (RC holds 5; occurrences 1 to 4)"},
        {"CNTX",
         "7",
         {"MOVE SPACES TO XG", "MOVE 'A' TO XG", "XG = 'X'", "MOVE XG TO G"},
         "XDT (CNTX holds 7; occurrences 1 to 6)"},
        {"WC", "9", {"MOVE WG TO TX", "LENGTH OF W", "WG = SPACES"}, "WDT (WC holds 9; occurrences 1 to 4)"},
    };
    for (const auto& c : cases)
        for (const std::string& text : c.texts) {
            SCOPED_TRACE(std::string(c.count) + " " + c.digits + ": " + text);
            restore();
            setCount(c.count, c.digits);
            // A relation is tested too.
            const bool condition = text.find(" = ") != std::string::npos && text.rfind("COMPUTE ", 0) != 0;
            // Records without the count's bounds (plain records) cannot name
            // them: the refusal names the table's object only.
            expectRefusedUnchanged(text, 10000,
                                   ProgramFile::plainRecordsByDefault()
                                       ? std::string("The OCCURS DEPENDING ON object of ")
                                       : std::string("The OCCURS DEPENDING ON count of ") + c.names +
                                             " is outside the table's bounds.",
                                   condition);
        }
}

// A host whose records tell neither the table's bounds and count nor that
// the group holds its count: the group is moved into at the length its
// count gives, and a count outside the bounds is refused naming the group.
TEST_P(CobolOdoMoves, RecordsWithoutTheCountBehaveAsBefore)
{
    host->records().type(variable("DT").type)->array.dependingOn.record = nullptr;
    _TYPE_ENTRY* group = host->records().type(variable("G").type);
    ASSERT_NE(group, nullptr);
    group->klass.flags &= ~static_cast<UBYTE4>(TNclass_HoldsDependingOnItem);
    group->klass.maximumSize = 0;

    restore();
    const Outcome moved = run("MOVE 'xyz' TO G");
    EXPECT_EQ(moved.evaluated, 0) << moved.error;
    EXPECT_EQ(hex(host->memory().bytes(variable("G").address, 12)), "A7A8A9404040C1C2C1C2C1C2");

    restore();
    setCount("CNT", "9");
    expectRefusedUnchanged("MOVE G TO TX", 10000,
                           "The OCCURS DEPENDING ON object of G holds a value outside its range.", false);
    expectRefusedUnchanged("MOVE 'xyz' TO G", 10000,
                           "The OCCURS DEPENDING ON object of G holds a value outside its range.", false);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolOdoMoves, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
