// Condition names (level 88) of COBOL groups. Each row of the frozen table
// (data/cobol_group_conditions.txt, made by gen/gen_cobol_group_conditions.py
// from GnuCOBOL) is run through the entry points in programs of 32- and
// 64-bit addresses and every byte of the record compared with the
// compiler's: a group compared as text with values padded with spaces,
// several values, ranges, figurative constants, groups within groups and
// groups that are table elements, qualified and subscripted, and SET TO
// TRUE. Then the names the qualifiers must tell apart, the forms refused,
// and a record of OCCURS DEPENDING ON that carries condition names.

#include <string>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

class CobolGroupConditions : public cobolrecord::RecordTable {
protected:
    CobolGroupConditions() : RecordTable("cobol_group_conditions.txt", 80) {}
};

TEST_P(CobolGroupConditions, ConditionNamesOfGroupsAnswerAsGnuCobol)
{
    checkRows();
}

// Groups of one name in two records carry condition names of one name: the
// name alone, or qualified by the group alone, is ambiguous, as is a name
// of both a member and a condition name of one group; a qualifier that
// holds no such condition name says so. A condition name is no value.
TEST_P(CobolGroupConditions, QualifiersTellGroupConditionsApart)
{
    expectCondition("O-ZZ OF OTHER", true);
    expectCondition("O-ZZ OF OG OF OTHER", true);
    expectCondition("O-ZZ OF OG OF THIRD", false);
    const struct {
        const char* text;
        UBYTE2 status;
        const char* words;
    } refused[] = {
        {"O-ZZ", 11002, "ambiguous"},
        {"O-ZZ OF OG", 11002, "ambiguous"},
        {"O-ZZ OF OX", 11002, "not defined in OX"},
        {"O-ZZ OF GRP", 11002, "not defined in GRP"},
        {"G-AB OF G1", 11002, "not defined in G1"},
        {"DUP OF DG", 11002, "ambiguous"},
        {"MOVE G-AB TO G1", 11000, "cannot be used as a value"},
        {"G-AB = 'AB'", 11000, "cannot be used as a value"},
        {"T-AB", 11000, "needs 1 subscript"},
        {"G-AB(1)", 11000, "cannot be subscripted"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        const std::string before = bytesOf("REC");
        const Outcome o = run(c.text, true);
        EXPECT_EQ(o.validated, c.status) << o.error;
        EXPECT_TRUE(says(o, c.words)) << o.error;
        EXPECT_EQ(bytesOf("REC"), before);
    }
    expectRefusedUnchanged("T-AB(4)", 10010, "out of range", true);
}

// A record of OCCURS DEPENDING ON that carries condition names: compared at
// the length its count gives; SET TO TRUE moves the first value into it as
// a MOVE does (the largest length, the count within; over plain records,
// which do not tell that length, refused with nothing written).
TEST_P(CobolGroupConditions, ARecordOfOccursDependingOnTestsAndSetsItsConditions)
{
    expectCondition("V-ONE", true);
    expectCondition("V-TWO", false);
    if (ProgramFile::plainRecordsByDefault()) {
        expectRefusedUnchanged("SET V-TWO TO TRUE", 10000, "VREC is not moved into", false);
        return;
    }
    const Outcome o = run("SET V-TWO TO TRUE");
    EXPECT_EQ(o.validated, cobolrecord::storesAValue) << o.error;
    EXPECT_EQ(o.evaluated, 0) << o.error;
    EXPECT_EQ(bytesOf("CNT"), "F2");
    EXPECT_EQ(bytesOf("DT"), "C1C24040404040404040");
    expectCondition("V-TWO", true);
    expectCondition("V-ONE", false);
    expectCondition("LENGTH OF VREC = 6", true);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolGroupConditions, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
