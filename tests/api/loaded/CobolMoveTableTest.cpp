// COBOL moves and group conditions against GnuCOBOL, through the entry
// points a host calls (build, validate, evaluate, DbgTestExpr), in programs
// of 32- and 64-bit addresses: data/cobol_moves.txt and its program file
// data/cobol_moves.prog, both made by gen/gen_cobol_moves.py (new rows go
// there). Each row starts from the program's initial storage; after a
// statement every byte of every item is compared, and the bytes between
// the items (none may change); a condition answers as the compiler does and
// changes nothing. Then the stores the library refuses: each writes nothing.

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
#include "StatementTable.h"

namespace {

constexpr int languageCobol = 6;

using statementtable::dataFile;
using statementtable::hex;
using statementtable::Row;

std::vector<Row> readTable()
{
    return statementtable::readTable("cobol_moves.txt");
}

class CobolMoveTable : public statementtable::StatementTable {
protected:
    CobolMoveTable() : StatementTable("cobol_moves.prog", languageCobol, "GnuCOBOL") {}
};

TEST_P(CobolMoveTable, StatementsAndConditionsAnswerAsGnuCobol)
{
    const std::vector<Row> rows = readTable();
    ASSERT_GT(rows.size(), 1u) << "no table at " << dataFile("cobol_moves.txt");
    runRows(rows, [](const Row& r) { ADD_FAILURE() << "line " << r.line << ": the table has no refusals"; });
}

// Stores the library refuses write nothing: the host is asked for no write,
// and no byte changes.
TEST_P(CobolMoveTable, RefusedStoresWriteNothing)
{
    const char* refused[] = {
        "MOVE 'QR' TO U(8:2)", // one byte past the member
        "MOVE 'ABC' TO S(7:)", // starts after the item
        "MOVE 'ABC' TO S(0:2)",
        "MOVE 'ABC' TO S(2:6)", // one byte past the item
        "MOVE 'ABC' TO NAME(3:0)", "MOVE 'ABC' TO NAME(9:1)",
        "MOVE 'AB' TO GS(4:2)", // past a subgroup, into the item after it
        "MOVE 1.5 TO GRP3",     // a number with fraction digits into a group
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const auto [validated, evaluated] = run(text);
        EXPECT_TRUE(validated >= 10000 || evaluated >= 10000) << validated << " " << evaluated;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolMoveTable, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
