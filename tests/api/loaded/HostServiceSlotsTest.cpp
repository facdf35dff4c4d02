// What a host that fills only some of the service table meets: a host that
// fills the slots the README lists runs C and COBOL values and stores (an
// empty slot 49 answers that the program is not played back), and a request
// that needs a slot the host left empty fails with an error text that names
// the service and its slot, whichever step needed it.

#include <string>
#include <vector>

#include "RoadSuite.h"
#include "testhost/DecimalImages.h"

namespace {

using L = RoadLanguage;
constexpr int missingService = 242; // "The host's service %1 is needed, ..."

// The slots the README says a host fills for C and COBOL (the four without
// which initialisation refuses the table among them).
const int listedSlots[] = {HS_ExprGetTypeEntry,
                           HS_Expr2MapSection,
                           HS_Expr2ReadMemory,
                           HS_Expr2WriteMemory,
                           HS_ExprGetContextLocationType,
                           HS_ExprGetContainingContextInfo,
                           HS_ExprGetNumCallStackItems,
                           HS_Expr2GetCallStackEntry,
                           HS_ExprSearchForSymbolEntry,
                           HS_ExprGetBlockSymbol,
                           HS_ExprSymbolEntryWithinContext,
                           HS_Expr2SearchForSymbolEntries,
                           HS_ExprGetContextType2,
                           HS_ExprGetCompilationSettingValue};

void onlyListedSlots(TestHost& host)
{
    for (int slot = 1; slot <= 55; ++slot) {
        bool listed = false;
        for (int kept : listedSlots)
            listed = listed || kept == slot;
        if (!listed)
            host.clearSlot(slot);
    }
}

// int a = 3 and int b = 4; a struct s { int x; int y; } = {5, 6}.
void cProgram(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    const TYPE_INDEX i32{0, 130};
    p.variable("a", i32, 0x20);
    p.variable("b", i32, 0x24);
    HostRecordStore::StructSpec s;
    s.byteSize = 8;
    s.members = {{"x", i32}, {"y", i32}};
    s.offsets = {0, 4};
    p.variable("s", r.structType(s), 0x40);
    p.poke(0x20, {0, 0, 0, 3, 0, 0, 0, 4});
    p.poke(0x40, {0, 0, 0, 5, 0, 0, 0, 6});
}

// 01 A PIC S9(3) COMP-3 VALUE 12. 01 X PIC S9(5) COMP-3 VALUE 0.
void cobolProgram(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    p.variable("A", r.packedDecimalType(3, 0, true), 0x120, 1);
    p.variable("X", r.packedDecimalType(5, 0, true), 0x130, 1);
    p.poke(0x120, decimalimage::packed("12", 3, true));
    p.poke(0x130, decimalimage::packed("0", 5, true));
}

const RoadOracle xHolds24 = [](RoadRun& r) {
    EXPECT_EQ(r.program.peek(0x130, 3), decimalimage::packed("24", 5, true));
};
const RoadOracle xHolds7 = [](RoadRun& r) { EXPECT_EQ(r.program.peek(0x130, 3), decimalimage::packed("7", 5, true)); };
const RoadOracle aHolds9 = [](RoadRun& r) { EXPECT_EQ(r.program.peek(0x20, 4), (std::vector<UBYTE1>{0, 0, 0, 9})); };

} // namespace

TEST_P(RoadSuite, AHostOfTheListedSlotsRunsCAndCobolValuesAndStores)
{
    prepareHost = onlyListedSlots;
    const RoadCase cases[] = {
        {"a C value", L::c, cProgram, "a + b", 0, -1, nullptr, 0, "a + b", nullptr},
        {"a C store", L::c, cProgram, "a = 9", 1003, -1, nullptr, 0, "a = 9", aHolds9},
        {"a COBOL value", L::cobol, cobolProgram, "A + 1", 0, -1, nullptr, 0, "A + 1", nullptr},
        {"a COBOL MOVE", L::cobol, cobolProgram, "MOVE 7 TO X", 1003, -1, nullptr, 0, nullptr, xHolds7},
        {"a COBOL COMPUTE", L::cobol, cobolProgram, "COMPUTE X = A * 2", 1003, -1, nullptr, 0, nullptr, xHolds24},
    };
    runAll(cases);
    prepareHost = nullptr;
}

// A slot the host left empty, and a case that needs it: the step that
// needs it fails with the error text naming the service.
struct EmptiedSlot {
    int slot;
    const char* service;
    RoadLanguage language;
    RoadFixture fixture;
    const char* text;
    int validation;
    int evaluation;
};

TEST_P(RoadSuite, ACallThroughAnEmptySlotNamesTheService)
{
    constexpr int failed = 10000;
    constexpr int skip = RoadCase::noEvaluation;
    const EmptiedSlot rows[] = {
        {HS_ExprGetTypeEntry, "ExprGetTypeEntry (2)", L::c, cProgram, "s", failed, skip},
        {HS_ExprGetTypeEntry, "ExprGetTypeEntry (2)", L::cobol, cobolProgram, "A + 1", failed, skip},
        {HS_Expr2MapSection, "Expr2MapSection (7)", L::c, cProgram, "a + b", 0, failed},
        {HS_Expr2MapSection, "Expr2MapSection (7)", L::cobol, cobolProgram, "MOVE 7 TO X", 1003, failed},
        {HS_Expr2WriteMemory, "Expr2WriteMemory (11)", L::c, cProgram, "a = 9", 1003, failed},
        {HS_Expr2WriteMemory, "Expr2WriteMemory (11)", L::cobol, cobolProgram, "COMPUTE X = A * 2", 1003, failed},
        {HS_ExprGetContainingContextInfo, "ExprGetContainingContextInfo (14)", L::c, cProgram, "s", failed, skip},
        {HS_Expr2SearchForSymbolEntries, "Expr2SearchForSymbolEntries (29)", L::cobol, cobolProgram, "A + 1", failed,
         skip},
        {HS_ExprGetCompilationSettingValue, "ExprGetCompilationSettingValue (48)", L::cobol, cobolProgram,
         "MOVE 7 TO X", failed, skip},
    };
    for (const EmptiedSlot& row : rows) {
        const int slot = row.slot;
        prepareHost = [slot](TestHost& h) { h.clearSlot(slot); };
        const std::string named = "  >> " + std::string(row.text) + "\n\n" + catalogueText(missingService, row.service);
        if (row.validation == failed) {
            run(RoadCase{row.service, row.language, row.fixture, row.text, failed, missingService, row.service, skip,
                         nullptr, nullptr});
            continue;
        }
        run(RoadCase{row.service, row.language, row.fixture, row.text, row.validation, -1, nullptr, row.evaluation,
                     nullptr, [named, cobol = row.language == L::cobol](RoadRun& r) {
                         EXPECT_EQ(r.result, nullptr);
                         if (cobol) {
                             EXPECT_EQ(r.program.peek(0x130, 3), decimalimage::packed("0", 5, true));
                         } else {
                             EXPECT_EQ(r.program.peek(0x20, 4), (std::vector<UBYTE1>{0, 0, 0, 3}));
                         }
                         if (r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo")) {
                             EXPECT_EQ(r.errorText(), named);
                         }
                     }});
    }
    // A value changed from text at a node: the update says which service it
    // lacked.
    prepareHost = [](TestHost& h) { h.clearSlot(HS_Expr2WriteMemory); };
    run(RoadCase{
        "an update", L::c, cProgram, "a", 0, -1, nullptr, 0, "a", [](RoadRun& r) {
            UpdateTreeNode* root = r.root();
            ASSERT_NE(root, nullptr);
            std::string nine = "9";
            EXPECT_NE(r.dbg.update(r.program.context, r.result, root, 0, reinterpret_cast<UBYTE1*>(nine.data())), 0);
            EXPECT_EQ(r.program.peek(0x20, 4), (std::vector<UBYTE1>{0, 0, 0, 3}));
            if (r.reaches(r.dbg.nodeErrorText, "DbgExtendedErrorInfo2")) {
                const UBYTE1* text = r.dbg.nodeErrorText(nullptr, root, reinterpret_cast<const UBYTE1*>("en_US"));
                ASSERT_NE(text, nullptr);
                EXPECT_NE(std::string(reinterpret_cast<const char*>(text))
                              .find(catalogueText(missingService, "Expr2WriteMemory (11)")),
                          std::string::npos)
                    << text;
            }
        }});
    prepareHost = nullptr;
}
