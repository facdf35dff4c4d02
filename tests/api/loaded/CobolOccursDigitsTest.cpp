// COBOL condition names under OCCURS items, arithmetic near 31 digits and
// floating-point values into fixed-point items, through the entry points, in
// programs of 32- and 64-bit addresses: each row of the frozen table
// (data/cobol_occurs_digits.txt, made by gen/gen_cobol_occurs_digits.py from
// GnuCOBOL) runs its setup statements, then the condition is tested or the
// statement evaluated, after which every byte of the record, of the items
// after it and of the gaps between them is compared with the compiler's.
// Then what the library refuses, writing nothing: a result too large for its
// intermediate (a size error) and a numeric literal of more than 31 digits,
// where the table's numbers once wrapped or lost their high digits; and a
// subscript of a condition name outside its table.

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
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
using cobolrecord::differences;
using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolOccursDigits : public cobolrecord::RecordTable {
protected:
    CobolOccursDigits() : RecordTable("cobol_occurs_digits.txt", 40) {}
};

TEST_P(CobolOccursDigits, StatementsAndConditionsAnswerAsGnuCobol)
{
    checkRows();
}

// A table holding condition names shows its elements, as the same table
// without them does (it showed an aggregate without elements).
TEST_P(CobolOccursDigits, TablesWithConditionNamesShowTheirElements)
{
    const Outcome o = run("FLAG-CH(2)");
    EXPECT_EQ(o.evaluated, 0) << o.error;
    UBYTE4 count = 0;
    if (dbg.arrayInfo == nullptr || dbg.rootNode == nullptr || dbg.freeNode == nullptr)
        GTEST_SKIP() << "the entry table holds no array entries";
    const std::pair<const char*, UBYTE4> tables[] = {{"FLAG-CH", 3}, {"LV", 4}, {"ROW", 2}};
    for (const auto& [table, occurrences] : tables) {
        SCOPED_TRACE(table);
        std::string buffer = table;
        ExpressionRepresentation* rep = nullptr;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), cobolLanguage, 0, &rep),
                  0);
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        UpdateTreeNode* node = nullptr;
        ASSERT_EQ(dbg.rootNode(result, &node), 0);
        BYTE4 lower = 0;
        EXPECT_EQ(dbg.arrayInfo(result, node, &count, &lower), 0);
        EXPECT_EQ(count, occurrences);
        dbg.freeNode(node);
        dbg.freeResult(result);
        dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
    }
}

// A result with more integer digits than its intermediate holds wrapped
// (9999999999999999999999999999999 + 1 was 0, BIG - 1 was +0, BIG * BIG
// +1); it is now a size error: the statement validates, then fails saying
// so, and writes nothing; a condition over it is not tested. A literal of
// more than 31 digits, which lost its high digit, is refused at validation.
TEST_P(CobolOccursDigits, ResultsTooLargeAreRefusedBeforeAnyWrite)
{
    const char* tooLarge = "ZEMT0096E The result is too large: an intermediate result holds at most 31 digits (a size "
                           "error).";
    for (const char* text : {"COMPUTE R31 = 9999999999999999999999999999999 + 1", "COMPUTE R31 = BIG - 1",
                             "COMPUTE R31 = BIG * BIG", "COMPUTE R31 = BIG2 + BIG2", "COMPUTE R31 = BIG ** 2",
                             "COMPUTE A = BIG * 10 / 10", "COMPUTE R31 = (BIG - 1) / 10"}) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const Outcome o = run(text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 10000) << o.error;
        EXPECT_TRUE(says(o, tooLarge)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
    for (const char* text : {"BIG - 1 < 0", "BIG * BIG > 0", "9999999999999999999999999999999 + 1 > 0", "BIG2 + 1"}) {
        SCOPED_TRACE(text);
        restore();
        const Outcome o = run(text, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 10000) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested, 10002);
        }
        EXPECT_TRUE(says(o, tooLarge)) << o.error;
        EXPECT_EQ(differences(storage(), initial), "");
    }
    // (The zeros that start a fraction without integer digits do not count:
    // 0.000...01 has one significant digit, its 32 digits after them do.)
    for (const char* literal : {"99999999999999999999999999999999", "12345678901234567890123456789012",
                                "0.00012345678901234567890123456789012", "-1234567890123456789012345678901.5"}) {
        for (const std::string& text : {"MOVE " + std::string(literal) + " TO R31", std::string(literal) + " = BIG"}) {
            SCOPED_TRACE(text);
            restore();
            host->clearCalls();
            const Outcome o = run(text, true);
            EXPECT_GE(o.validated, 10000);
            EXPECT_TRUE(
                says(o, "The literal " + std::string(literal) +
                            " (a literal in fixed-point arithmetic has at most 31 significant digits) is not valid."))
                << o.error;
            EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
            EXPECT_EQ(differences(storage(), initial), "");
        }
    }
    {
        restore();
        const Outcome moved = run("MOVE 0.00000000000000000000000000000001 TO R31");
        EXPECT_EQ(moved.evaluated, 0) << moved.error;
        const Outcome compared = run("0.00000000000000000000000000000001 = R31", true);
        EXPECT_EQ(compared.evaluated, 0) << compared.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(compared.tested, 10000); // false: R31 holds 0
        }
    }
}

// A condition name's subscript outside its table fails with 10010 naming
// the table and the subscript, as the table's own subscripts do; SET of it
// writes nothing.
TEST_P(CobolOccursDigits, ConditionNameSubscriptsOutsideTheirTableAreRefused)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"FLAG-ON(4)", "FLAG-CH (subscript 4; occurrences 1 to 3)"},
        {"FLAG-OFF(0)", "FLAG-CH (subscript 0; occurrences 1 to 3)"},
        {"FLAG-ON(SUB + 2)", "FLAG-CH (subscript 4; occurrences 1 to 3)"},
        {"LV-LOW(5)", "LV (subscript 5; occurrences 1 to 4)"},
        {"CELL-HI(3, 1)", "(subscript 3; occurrences 1 to 2)"},
        {"CELL-HI(1, 4)", "CELL (subscript 4; occurrences 1 to 3)"},
        {"SET FLAG-ON(4) TO TRUE", "FLAG-CH (subscript 4; occurrences 1 to 3)"},
        {"SET CELL-HI(2, 0) TO TRUE", "CELL (subscript 0; occurrences 1 to 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_LT(o.validated, 10000) << o.error;
        EXPECT_EQ(o.evaluated, 10010) << o.error;
        EXPECT_TRUE(says(o, c.says)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

// National receivers and external floating-point sources, which GnuCOBOL
// does not hold as the mainframe does: the digits are those the table's rows
// give the zoned items (MOVE RATE TO A is 2, MOVE Q TO D2 is -0.12), cut
// toward zero where a rounding gave 3 and -0.13.
TEST_P(CobolOccursDigits, FloatingValuesIntoNationalItemsAndFromExternalFloatAreCut)
{
    const Stored cases[] = {
        {"MOVE RATE TO NAT", "NAT", "003000300032"},
        {"MOVE R1 TO NAT", "NAT", "003000300032"},
        {"COMPUTE NAT = RATE * 2", "NAT", "003000300035"},
        {"MOVE Q TO NAT2", "NAT2", "003000310032"},
        {"MOVE EF TO A", "A", "F0F0F2"},
        {"MOVE EF TO PU", "PU", "002F"},
        {"MOVE EFN TO D2", "D2", "F1F1D2"},
        {"MOVE EFN TO P2", "P2", "00112D"},
        {"MOVE EFN TO E2", "E2", "4040F14BF1F260"},
        {"COMPUTE SA = EFN * 2", "SA", "F0F0D2"},
    };
    for (const Stored& c : cases)
        checkStored(c);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolOccursDigits, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
