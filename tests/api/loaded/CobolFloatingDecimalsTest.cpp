// COBOL floating results meeting decimal receivers and decimal sides of a
// comparison, against GnuCOBOL, in programs of 32- and 64-bit addresses:
// data/cobol_floating_decimals.txt and its program file, made by
// gen/gen_cobol_floating_decimals.py. A floating literal, a power with a
// fractional exponent and arithmetic over these and decimal items give the
// decimal a COBOL program computes, cut to the receiver as a MOVE cuts
// (0.7E0 * 3 into S9(3)V999 is 2.100, 1.69 ** 0.5 into S9V99 is 1.30), into
// zoned, packed, binary, national and edited receivers; a COMP-1 or COMP-2
// item keeps its stored value (MOVE F2 TO R3V3 with F2 holding 0.7 is
// 0.699); and a condition compares its two sides at one precision
// (1.69 ** 0.5 = 1.3 holds).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageCobol = 6;

using statementtable::dataFile;
using statementtable::Row;

class CobolFloatingDecimals : public statementtable::StatementTable {
protected:
    CobolFloatingDecimals() : StatementTable("cobol_floating_decimals.prog", languageCobol, "GnuCOBOL") {}
};

TEST_P(CobolFloatingDecimals, StatementsAndConditionsAnswerAsGnuCobol)
{
    const std::vector<Row> rows = statementtable::readTable("cobol_floating_decimals.txt");
    ASSERT_GT(rows.size(), 1000u) << "no table at " << dataFile("cobol_floating_decimals.txt");
    const auto checked =
        runRows(rows, [](const Row& r) { ADD_FAILURE() << "line " << r.line << ": the table has no refusals"; });
    EXPECT_GT(checked[0], 3000u);
    EXPECT_GT(checked[1], 300u);
}

// Receivers GnuCOBOL has no picture for, against the exact decimal: an
// external floating-point item, its national twin and a national numeric-
// edited item show the decimal a floating literal or power makes, and a
// COMP-2 item's value just below 0.7 as it is held.
TEST_P(CobolFloatingDecimals, ExternalFloatingAndNationalEditedReceiversTakeTheDecimal)
{
    struct Case {
        const char* statement;
        const char* item;
        const char* bytes;
    } cases[] = {
        {"COMPUTE XF = 0.7E0 * 3", "XF", "40F24BF1F0F0C540F0F0"},
        {"COMPUTE XF = 1.69 ** 0.5", "XF", "40F14BF3F0F0C540F0F0"},
        {"MOVE -1.3E0 TO XF", "XF", "60F14BF3F0F0C540F0F0"},
        {"COMPUTE XF = F2 * 3", "XF", "40F24BF0F9F9C540F0F0"},
        {"COMPUTE XN = 0.7E0 * 3", "XN", "00200032002E0031003000300045002000300030"},
        {"COMPUTE NE = 0.7E0 * 3", "NE", "0020002000200032002E003100300030"},
        {"COMPUTE NE = F2 * 3", "NE", "0020002000200032002E003000390039"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        restore();
        EXPECT_EQ(run(c.statement), std::make_pair(storesAValue, UBYTE2(0)));
        const ProgramFile::Variable* v = program.find(c.item);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(statementtable::hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size))), c.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolFloatingDecimals, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
