/*
 * Checks the SVC wrappers over the host's table of service functions, using a fake host from
 * TestHostFixture that records calls, trace lines and per-slot return codes, and can clear, fail
 * or throw from any slot. The fixture adds a file context and a function context inside it, and
 * resets the shared CurrentEnvironment state in both SetUp and TearDown so the COBOL flag,
 * selected frame and code page set by one test never reach the next. The tests cover how
 * InitializeServiceFunctions copies a table of any size and reuses copies, how a null slot or a
 * host return code becomes an InvalidOp, the wrappers with answers of their own, memory reads,
 * DWARF evaluation and code-page conversion. codeOf turns a thrown InvalidOp into its code so
 * expected failures read as plain comparisons.
 */
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testseam/EnvironmentTestSeam.h"
#include "HostRecordAccess.h"
#include "services/CurrentEnvironmentQueries.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "testhost/DwarfExpression.h"
#include "testhost/TestHostFixture.h"

namespace {

// The InvalidOp code a call throws (0 when it returns).
int codeOf(const std::function<void()>& call)
{
    // Only InvalidOp is caught; any other exception, such as SimulatedHostError, leaves codeOf and
    // reaches the test.
    try {
        call();
    } catch (const InvalidOp& e) {
        return e.code();
    }
    return 0;
}

std::string textOf(const InvalidOp& e)
{
    // The text is copied by its UTF-8 length, so the resulting string holds exactly the bytes of
    // the message.
    ByteString utf8 = e.text().asUTF8();
    return std::string(reinterpret_cast<const char*>(utf8.data()), utf8.length());
}

EE_ADDR address64(UBYTE8 value)
{
    // The first field is the address width in bits, then the low and high 32-bit words; e.g.
    // 0x100004000 gives low 0x4000 and high 1.
    return EE_ADDR{64, static_cast<UBYTE4>(value), static_cast<UBYTE4>(value >> 32)};
}

class HostServiceTable : public TestHostFixture {
protected:
    void SetUp() override
    {
        TestHostFixture::SetUp();
        file = &host.addContext("prog", CS2_FILE);
        // The function context is made inside the file context, so asking for the function's
        // containing context answers the file.
        function = &host.addContext("main", CS2_FUNCTION, file);
        // The environment state is shared and static; it is reset before the context is set so
        // nothing from an earlier test remains.
        env() = CurrentEnvironment::State{};
        env().context = function;
    }
    void TearDown() override
    {
        // Reset again before the base tear-down so the next test, in this file or another, starts
        // from a default state.
        env() = CurrentEnvironment::State{};
        TestHostFixture::TearDown();
    }
    // Hands out the shared state by reference, so assignments through env() change what the
    // wrappers read.
    static CurrentEnvironment::State& env() { return CurrentEnvironment::currentEnvironmentState(); }

    LCC_Eval_Context_Info* file = nullptr;
    LCC_Eval_Context_Info* function = nullptr;
};

// ---------------------------------------------------------------------------
// The table copy

TEST_F(HostServiceTable, ShortTableFillsOnlyItsSlotsAndTheCopyKeepsItsOwnSize)
{
    host.shortenTable(9);
    // Nine slots plus the size word make ten pointer widths.
    ASSERT_EQ(host.table().size, 10 * sizeof(void*));
    ASSERT_TRUE(host.install());
    // The library's copy reports the full table size even though the host's table is shorter;
    // slots past the ninth are left null in it.
    EXPECT_EQ(SVC::callBacks()->size, sizeof(DBG2_SERVICE_FUNCTIONS));
    EXPECT_NE(SVC::callBacks()->Expr2MapSection, nullptr);   // slot 7
    EXPECT_EQ(SVC::callBacks()->Expr2ReadMemory, nullptr);   // slot 10
    EXPECT_EQ(SVC::callBacks()->Expr2TraceEnabled, nullptr); // slot 33

    host.addSection(3, 0x4000);
    // Slot 7 lies in the copied part and answers through the host.
    EXPECT_EQ(SVC::Expr2MapSection(function, 3).addrLow, 0x4000u);
    unsigned char buffer[4];
    // Slot 10 was not copied, so the wrapper fails with RTRC_IntfRoutineFailed instead of calling
    // through a null pointer.
    EXPECT_EQ(codeOf([&] { SVC::Expr2ReadMemory(function, address64(0x4000), 4, buffer); }),
              InvalidOp::RTRC_IntfRoutineFailed);
}

TEST_F(HostServiceTable, LongerTableIsCutAfterTheLastSlot)
{
    // A table followed by eight extra non-null words, with its size word covering them.
    struct Longer {
        DBG2_SERVICE_FUNCTIONS table;
        void* extra[8];
    } longer{};
    longer.table = host.table();
    longer.table.size = sizeof longer;
    for (void*& p : longer.extra)
        p = reinterpret_cast<void*>(0x1);
    ASSERT_TRUE(SVC::InitializeServiceFunctions(&longer.table));
    // Only the known slots are taken: the copy reports sizeof(DBG2_SERVICE_FUNCTIONS) and the
    // extra words are dropped.
    EXPECT_EQ(SVC::callBacks()->size, sizeof(DBG2_SERVICE_FUNCTIONS));
    EXPECT_EQ(SVC::callBacks()->ExprGetFileInfo, host.table().ExprGetFileInfo);
}

TEST_F(HostServiceTable, SizeWordEndingInsideASlotCopiesNoHalfPointer)
{
    DBG2_SERVICE_FUNCTIONS table = host.table();
    // With 8-byte pointers the size is 84: bytes 0-79 hold the size word and slots 1-9, slot 10
    // would end at byte 88, so it is not copied.
    table.size = 10 * sizeof(void*) + sizeof(void*) / 2; // slots 1-9 and half of slot 10
    ASSERT_TRUE(SVC::InitializeServiceFunctions(&table));
    EXPECT_NE(SVC::callBacks()->Expr2MapSection, nullptr);
    EXPECT_EQ(SVC::callBacks()->Expr2ReadMemory, nullptr);
}

// A host that initialises and terminates the library again and again hands
// over the same services each time: the library keeps one copy of them, not
// one a cycle, and a table that differs in any slot is a copy of its own.
TEST_F(HostServiceTable, TheSameSlotsAgainAreTheCopyPublishedBefore)
{
    DBG2_SERVICE_FUNCTIONS first = host.table();
    ASSERT_TRUE(SVC::InitializeServiceFunctions(&first));
    // The copy published for the first table; later installs of equal slots must hand back this
    // same pointer.
    const DBG2_SERVICE_FUNCTIONS* kept = SVC::callBacks();

    DBG2_SERVICE_FUNCTIONS other = host.table();
    // A table differing in one slot gets a copy of its own, in which that slot is null.
    other.ExprGetFileInfo = nullptr;
    ASSERT_TRUE(SVC::InitializeServiceFunctions(&other));
    const DBG2_SERVICE_FUNCTIONS* otherKept = SVC::callBacks();
    EXPECT_NE(otherKept, kept);
    EXPECT_EQ(otherKept->ExprGetFileInfo, nullptr);

    // Alternating the two tables over a thousand cycles must always publish one of the two earlier
    // copies, so the number of copies does not grow with the cycles.
    for (int cycle = 0; cycle < 1000; ++cycle) {
        DBG2_SERVICE_FUNCTIONS again = cycle % 2 == 0 ? host.table() : other;
        ASSERT_TRUE(SVC::InitializeServiceFunctions(&again));
        ASSERT_EQ(SVC::callBacks(), cycle % 2 == 0 ? kept : otherKept) << "cycle " << cycle;
    }
    // Cycle 999 is odd, so the last table installed is other and its null slot is what is
    // published.
    EXPECT_EQ(SVC::callBacks()->ExprGetFileInfo, nullptr);
    // The first copy is still readable after all the cycles and keeps the host's slot and the full
    // size.
    EXPECT_EQ(kept->ExprGetFileInfo, host.table().ExprGetFileInfo);
    EXPECT_EQ(kept->size, sizeof(DBG2_SERVICE_FUNCTIONS));
}

TEST_F(HostServiceTable, NullSlotFailsBeforeAnythingElse)
{
    unsigned char buffer[8] = {};
    UBYTE2 type = 0, bits = 0;
    UBYTE4 word = 0;
    CALLSTACK_ITEM2 item{};
    // The arguments are built once and shared by every case; symbol comes from the fixture host's
    // records.
    _SYMBOL_ENTRY& symbol = host.records().staticVariable("x", TYPE_INDEX{0, 130}, 1, 0);
    UBYTE1 name[] = "x";
    const UBYTE1 loc[] = {dwarf::DW_OP_lit0};
    const LCC_Eval_Context_Info* out = nullptr;
    EE_ADDR addr = address64(0x10);
    List<ExprCallFunctionParm> parms;
    COMPILATION_SETTING_VALUE setting{};
    // Each case pairs a slot number with a call to the wrapper that uses that slot.
    const struct {
        int slot;
        std::function<void()> call;
    } cases[] = {
        {HS_ExprGetTypeEntry,
         [&] {
             SVC::ExprGetTypeEntry(function, TYPE_INDEX{7, 1});
         }},
        {HS_ExprQueryRegisterId, [&] { SVC::ExprQueryRegisterId(function, name); }},
        {HS_ExprQueryRegisterInfo, [&] { SVC::ExprQueryRegisterInfo(function, 1, &type, &bits); }},
        {HS_ExprGetRegisterValue, [&] { SVC::ExprGetRegisterValue(function, 1, buffer); }},
        {HS_ExprSetRegisterValue, [&] { SVC::ExprSetRegisterValue(function, 1, buffer); }},
        {HS_Expr2MapSection, [&] { SVC::Expr2MapSection(function, 1); }},
        {HS_Expr2ReadMemory, [&] { SVC::Expr2ReadMemory(function, addr, 8, buffer); }},
        {HS_Expr2WriteMemory, [&] { SVC::Expr2WriteMemory(function, addr, 8, buffer); }},
        {HS_ExprGetContextLocationType, [&] { SVC::ExprGetContextLocationType(function); }},
        {HS_ExprGetContainingContextInfo, [&] { SVC::ExprGetContainingContextInfo(function, out); }},
        {HS_ExprGetNumCallStackItems, [&] { SVC::ExprGetNumCallStackItems(function); }},
        {HS_Expr2GetCallStackEntry, [&] { SVC::Expr2GetCallStackEntry(function, 0, &item); }},
        {HS_ExprSearchForSymbolEntry, [&] { SVC::ExprSearchForSymbolEntry(function, name, 1, 0); }},
        {HS_ExprGetBlockSymbol, [&] { SVC::ExprGetBlockSymbol(function); }},
        {HS_ExprSymbolEntryWithinContext, [&] { SVC::ExprSymbolEntryWithinContext(symbol, function); }},
        {HS_Expr2SearchForSymbolEntries, [&] { SVC::Expr2SearchForSymbolEntries(function, name, 1, 0); }},
        {HS_Expr2ComputeThreadStaticBase, [&] { SVC::Expr2ComputeThreadStaticBase(function); }},
        {HS_Expr2ComputeDWARFaddress, [&] { SVC::Expr2ComputeDWARFaddress(function, loc, 1); }},
        {HS_Expr2ComputeAbsDWARFaddress, [&] { SVC::Expr2ComputeAbsDWARFaddress(function, loc, 1); }},
        {HS_ExprGetSymbolEntries, [&] { SVC::ExprGetSymbolEntries(function, nullptr, 0); }},
        {HS_Expr2GetLinkAddress, [&] { SVC::Expr2GetLinkAddress(function, name, 1); }},
        {HS_ExprCallFunction, [&] { SVC::ExprCallFunction(function, "f", 0, 0, nullptr, parms); }},
        {HS_ExprGetContextType2, [&] { SVC::ExprGetContextType2(function); }},
        {HS_Expr2GetKeyAddress, [&] { SVC::Expr2GetKeyAddress(function, buffer, &addr); }},
        {HS_Expr2NativeStackIndex, [&] { SVC::Expr2NativeStackIndex(function, 0, &word); }},
        {HS_ExprGetContainedContexts, [&] { SVC::ExprGetContainedContexts(function, 0); }},
        {HS_ExprGetLinkName, [&] { SVC::ExprGetLinkName(function, addr, nullptr, nullptr, nullptr); }},
        {HS_Expr2GetTypeByName, [&] { SVC::Expr2GetTypeByName(function, "T", 0); }},
        {HS_ExprGetCompilationSettingValue, [&] { SVC::ExprGetCompilationSettingValue(function, 1, &setting); }},
        {HS_ExprGetPathPoint, [&] { SVC::ExprGetPathPoint(&word); }},
        {HS_Expr2GetSessionId, [&] { SVC::Expr2GetSessionId(function, &word); }},
        {HS_ExprEbcdicConvert, [&] { SVC::ExprEbcdicConvert("A", 1, buffer, 8, nullptr, Conv_ToCodePage); }},
        {HS_ExprGetFileInfo, [&] { SVC::ExprGetFileInfo(function, addr, buffer, 8); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // A fresh host per case, with only that slot cleared, so every other slot would answer
        // normally.
        TestHost fresh;
        fresh.clearSlot(c.slot);
        ASSERT_TRUE(fresh.install());
        // The buffer is filled with 0xAA before the call, so a changed first byte would show the
        // wrapper wrote into it.
        std::memset(buffer, 0xAA, sizeof buffer);
        EXPECT_EQ(codeOf(c.call), InvalidOp::RTRC_IntfRoutineFailed);
        // The error names the service and its slot.
        try {
            // The call is made a second time to inspect the exception itself; codeOf only gives
            // back its code.
            c.call();
        } catch (const InvalidOp& e) {
            // A missing service is marked apart from a host's failing return code, which maps to
            // the same code.
            EXPECT_TRUE(e.isMissingService());
            EXPECT_EQ(textOf(e), SVC::serviceName(static_cast<unsigned>(c.slot)));
            // The text carries the slot number in parentheses, e.g. "(7)" for slot 7.
            EXPECT_NE(textOf(e).find("(" + std::to_string(c.slot) + ")"), std::string::npos) << textOf(e);
        }
        // No recorded call means the wrapper stopped before reaching the host; the streamed
        // front() is evaluated only when the expectation fails, so it never reads an empty list.
        EXPECT_TRUE(fresh.calls().empty()) << fresh.calls().front().name;
        EXPECT_EQ(buffer[0], 0xAA);
    }
    // Publishes the fixture's table again, so code after this test's loop sees the fixture's host
    // and not the last fresh one.
    host.install();
}

TEST_F(HostServiceTable, SlotsThatAnswerWithoutTheHost)
{
    // These five slots are cleared, yet each wrapper still gives an answer without calling the
    // host.
    for (int slot : {HS_debuggerVersion, HS_Expr2GetTopStackEntry, HS_ExprGetPlaybackMode, HS_ExprGetCodepage,
                     HS_ExprGetRawDbgData})
        host.clearSlot(slot);
    ASSERT_TRUE(host.install());
    // A cleared version slot still yields a record, with version 5.
    EXPECT_EQ(SVC::debuggerVersion()->version, 5);
    // Trace lines are cleared so the check below sees only the line written by the top-of-stack
    // call.
    host.clearLines();
    EXPECT_TRUE(SVC::Expr2GetTopStackEntry(function));
    EXPECT_TRUE(host.traced("No test function - assuming isTOS = 1"));
    EXPECT_STREQ(SVC::ExprGetCodepage(function), "");
    // size starts at 99 so that reading 0 afterwards shows the wrapper wrote it.
    UBYTE4 size = 99;
    EXPECT_EQ(SVC::ExprGetRawDbgData(function, &size), nullptr);
    EXPECT_EQ(size, 0u);
    // Not played back: a COBOL store is made.
    EXPECT_FALSE(SVC::ExprGetPlaybackMode());
    // None of the five answers reached the host.
    EXPECT_TRUE(host.calls().empty());
}

// ---------------------------------------------------------------------------
// Return codes

TEST_F(HostServiceTable, ReturnCodeMapping)
{
    // Return codes 2 and 16-26 have codes of their own (16 and 17 share one, as do 22 and 23);
    // every other nonzero code, negative and large ones included, falls back to
    // RTRC_IntfRoutineFailed.
    const struct {
        int rc;
        int code;
    } rows[] = {
        {2, InvalidOp::RTRC_BadContext},
        {16, InvalidOp::RTRC_CallFunctionInvalid},
        {17, InvalidOp::RTRC_CallFunctionInvalid},
        {18, InvalidOp::RTRC_CallBadParm},
        {20, InvalidOp::RTRC_CallFunctionTrap},
        {21, InvalidOp::RTRC_CallFunctionTimeout},
        {22, InvalidOp::RTRC_CallCatastrophe},
        {23, InvalidOp::RTRC_CallCatastrophe},
        {25, InvalidOp::RTRC_CallFunctionUserAbort},
        {26, InvalidOp::RTRC_SubscriptOutOfBounds},
        {1, InvalidOp::RTRC_IntfRoutineFailed},
        {3, InvalidOp::RTRC_IntfRoutineFailed},
        {19, InvalidOp::RTRC_IntfRoutineFailed},
        {24, InvalidOp::RTRC_IntfRoutineFailed},
        {27, InvalidOp::RTRC_IntfRoutineFailed},
        {-1, InvalidOp::RTRC_IntfRoutineFailed},
        {-2, InvalidOp::RTRC_IntfRoutineFailed},
        {-26, InvalidOp::RTRC_IntfRoutineFailed},
        {1000, InvalidOp::RTRC_IntfRoutineFailed},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.rc);
        // throwError maps the code directly; a wrapper whose host answers the same code goes
        // through the same mapping.
        EXPECT_EQ(codeOf([&] { SVC::throwError(row.rc); }), row.code);
        // The same through a wrapper whose host answers the code.
        host.failSlot(HS_Expr2MapSection, row.rc);
        EXPECT_EQ(codeOf([&] { SVC::Expr2MapSection(function, 1); }), row.code);
    }
    // Zero is success: throwError returns without throwing and writes no trace, even when given a
    // format and arguments.
    EXPECT_EQ(codeOf([] { SVC::throwError(0); }), 0);
    EXPECT_EQ(codeOf([] { SVC::throwError(0, "f()", 1, "never %s", "traced"); }), 0);
    // Only the low 16 bits of the host's word are its return code.
    host.failSlot(HS_Expr2MapSection, 0x10000);
    // 0x10000 has zero in its low 16 bits, so the wrapper takes it as success and returns
    // normally.
    EXPECT_EQ(codeOf([&] { SVC::Expr2MapSection(function, 1); }), 0);
}

TEST_F(HostServiceTable, ThrowErrorTraceLines)
{
    host.clearLines();
    try {
        // The name is cut at its first parenthesis and the line number put there: "int
        // Scope::find(int)" with 77 traces as "int Scope::find(77)", then the rc and the formatted
        // message.
        SVC::throwError(18, "int Scope::find(int)", 77, "Symbol = \"%s\"", "abc");
        FAIL();
    } catch (const InvalidOp& e) {
        EXPECT_EQ(e.code(), InvalidOp::RTRC_CallBadParm);
        // The exception names throwError itself, not the function passed in for the trace.
        EXPECT_STREQ(e.function(), "static void SVC::throwError(int)");
    }
    EXPECT_EQ(host.texts().front(), " int Scope::find(77): rc = 18; Symbol = \"abc\"");
    host.clearLines();
    // A name with no parentheses gets "(5)" appended, and with no message the line ends after the
    // rc.
    EXPECT_THROW(SVC::throwError(-3, "g", 5), InvalidOp);
    EXPECT_EQ(host.texts().front(), " g(5): rc = -3");
}

TEST_F(HostServiceTable, Rc26IsSubscriptOutOfBoundsFromAnyWrapperButBadOdoFromAbsDwarfWithTextInCobol)
{
    const UBYTE1 loc[] = {dwarf::DW_OP_lit0 + 1};
    unsigned char buffer[4];
    UBYTE1 name[] = "r1";
    const struct {
        int slot;
        std::function<void()> call;
    } wrappers[] = {
        {HS_Expr2MapSection, [&] { SVC::Expr2MapSection(function, 1); }},
        {HS_Expr2ReadMemory, [&] { SVC::Expr2ReadMemory(function, address64(0), 4, buffer); }},
        {HS_ExprQueryRegisterId, [&] { SVC::ExprQueryRegisterId(function, name); }},
        {HS_ExprGetRegisterValue, [&] { SVC::ExprGetRegisterValue(function, 1, buffer); }},
        {HS_Expr2GetCallStackEntry, [&] { SVC::Expr2GetCallStackEntry(function, 0, nullptr); }},
        {HS_Expr2ComputeDWARFaddress, [&] { SVC::Expr2ComputeDWARFaddress(function, loc, 1); }},
        {HS_Expr2ComputeAbsDWARFaddress, [&] { SVC::Expr2ComputeAbsDWARFaddress(function, loc, 1); }},
        {HS_Expr2GetTypeByName, [&] { SVC::Expr2GetTypeByName(function, "T", 0); }},
    };
    // Under both settings of the COBOL flag, rc 26 from any of these wrappers is a subscript out
    // of bounds.
    for (bool cobol : {false, true}) {
        env().cobol = cobol;
        for (const auto& w : wrappers) {
            SCOPED_TRACE(w.slot);
            // The slot is failed again before each call so the pass with the other flag sees the
            // same answer.
            host.failSlot(w.slot, 26);
            EXPECT_EQ(codeOf(w.call), InvalidOp::RTRC_SubscriptOutOfBounds);
        }
    }

    env().cobol = false;
    host.failSlot(HS_Expr2ComputeAbsDWARFaddress, 26);
    // The overload taking a text keeps the same mapping outside COBOL.
    EXPECT_EQ(codeOf([&] { SVC::Expr2ComputeAbsDWARFaddress(function, "ODO of X", loc, 1, nullptr); }),
              InvalidOp::RTRC_SubscriptOutOfBounds);

    env().cobol = true;
    host.failSlot(HS_Expr2ComputeAbsDWARFaddress, 26);
    try {
        // In COBOL the same rc 26 from this overload becomes RTRC_BadODOObjectValue, and the text
        // passed in becomes the exception's text.
        SVC::Expr2ComputeAbsDWARFaddress(function, "ODO of X", loc, 1, nullptr);
        FAIL();
    } catch (const InvalidOp& e) {
        EXPECT_EQ(e.code(), InvalidOp::RTRC_BadODOObjectValue);
        EXPECT_EQ(textOf(e), "ODO of X");
    }
    // Other codes with a text: the text is the trace message, written as it
    // stands (a percent sign in it is not a format).
    host.clearLines();
    // rc 9 has no code of its own, so it fails with RTRC_IntfRoutineFailed and the text follows
    // the rc in the trace line.
    host.failSlot(HS_Expr2ComputeAbsDWARFaddress, 9);
    EXPECT_EQ(codeOf([&] { SVC::Expr2ComputeAbsDWARFaddress(function, "100%s sure", loc, 1, nullptr); }),
              InvalidOp::RTRC_IntfRoutineFailed);
    EXPECT_TRUE(host.traced("rc = 9; 100%s sure"));
}

TEST_F(HostServiceTable, CallbackExceptionsPassThroughUnchanged)
{
    unsigned char buffer[4];
    host.throwFromSlot(HS_Expr2ReadMemory);
    // The host's own exception goes past the wrapper unchanged; codeOf is not used since it would
    // not catch it.
    EXPECT_THROW(SVC::Expr2ReadMemory(function, address64(0), 4, buffer), SimulatedHostError);
    host.throwFromSlot(HS_ExprGetTypeEntry);
    EXPECT_THROW(SVC::ExprGetTypeEntry(function, TYPE_INDEX{7, 1}), SimulatedHostError);
    host.throwFromSlot(HS_ExprGetCodepage);
    EXPECT_THROW(SVC::ExprGetCodepage(function), SimulatedHostError);
    // The version record is the one wrapper that never lets anything out.
    host.setVersion(DBG_VERSION_RECORD{9, 0, 1, 0, 0, 0});
    // While the slot works, the host's record is returned as it stands, with addressForms 1.
    EXPECT_EQ(SVC::debuggerVersion()->addressForms, 1);
    host.throwFromSlot(HS_debuggerVersion);
    DBG_VERSION_RECORD* v = SVC::debuggerVersion();
    // Once the slot throws, the wrapper answers with version 5 and addressForms 0, as it does for
    // a cleared slot.
    EXPECT_EQ(v->version, 5);
    EXPECT_EQ(v->addressForms, 0);
}

// ---------------------------------------------------------------------------
// Wrappers with their own rules

TEST_F(HostServiceTable, RegisterValueReturnsRc10And12)
{
    // The host keeps register 1's four bytes as listed; a read copies them in that order, so
    // buffer[3] ends up 0x12.
    host.addRegister({"r1", 1, 1, 32, {0x78, 0x56, 0x34, 0x12}});
    UBYTE1 buffer[4] = {};
    EXPECT_EQ(SVC::ExprGetRegisterValue(function, 1, buffer), 0);
    EXPECT_EQ(buffer[3], 0x12);
    // rc 10 and 12 come back as the return value instead of throwing; another code such as 11
    // throws and traces the register id.
    for (int rc : {10, 12}) {
        host.failSlot(HS_ExprGetRegisterValue, rc);
        EXPECT_EQ(SVC::ExprGetRegisterValue(function, 1, buffer), rc);
    }
    host.clearLines();
    host.failSlot(HS_ExprGetRegisterValue, 11);
    EXPECT_EQ(codeOf([&] { SVC::ExprGetRegisterValue(function, 1, buffer); }), InvalidOp::RTRC_IntfRoutineFailed);
    EXPECT_TRUE(host.traced("rc = 11; Register id = 1"));
}

TEST_F(HostServiceTable, TypeByNameAndTypeEntry)
{
    TYPE_INDEX t = host.records().typedefType("T", TYPE_INDEX{0, 130});
    ASSERT_NE(SVC::Expr2GetTypeByName(function, "T", 0), nullptr);
    // The host answers an unknown name with rc 3, which the wrapper turns into null; rc 8 throws.
    EXPECT_EQ(SVC::Expr2GetTypeByName(function, "Missing", 0), nullptr); // host rc 3
    host.failSlot(HS_Expr2GetTypeByName, 8);
    EXPECT_EQ(codeOf([&] { SVC::Expr2GetTypeByName(function, "T", 0); }), InvalidOp::RTRC_IntfRoutineFailed);

    // For index {0, 130} the wrapper answers null without any host call, as the zero call count
    // shows.
    EXPECT_EQ(SVC::ExprGetTypeEntry(function, TYPE_INDEX{0, 130}), nullptr);
    EXPECT_EQ(host.callCount(HS_ExprGetTypeEntry), 0u);
    const _TYPE_ENTRY* e = SVC::ExprGetTypeEntry(function, t);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(typeEntryName(*e), "T");

    // A host that cannot resolve an index, or fails, yields the placeholder.
    const _TYPE_ENTRY* placeholder = SVC::placeholderTypeEntry();
    // An index the host cannot resolve, or a failing host, gives the shared placeholder: a typedef
    // with an empty name aliasing {0, 151}, plus a trace line naming the call.
    EXPECT_EQ(SVC::ExprGetTypeEntry(function, TYPE_INDEX{HostRecordStore::kModule, 9999}), placeholder);
    host.failSlot(HS_ExprGetTypeEntry, 2);
    EXPECT_EQ(SVC::ExprGetTypeEntry(function, t), placeholder);
    EXPECT_EQ(placeholder->leaf, TE_TYPEDEF);
    EXPECT_TRUE(typeIndexEqual(placeholder->typedef_.aliasedType, TYPE_INDEX{0, 151}));
    EXPECT_STREQ(placeholder->typedef_.name, "");
    EXPECT_TRUE(host.traced("after ExprGetTypeEntry: "));
}

TEST_F(HostServiceTable, TopOfStackAnswers)
{
    // One frame for the function context, so only that context is at the top of the stack.
    host.addFrame(function, 0x8000);
    CALLSTACK_ITEM2 top{};
    host.clearLines();
    // A true answer also fills the item with the frame's context, and the trace shows rc 0 and
    // isTOS 1.
    EXPECT_TRUE(SVC::Expr2GetTopStackEntry(function, &top));
    EXPECT_EQ(top.context, function);
    EXPECT_TRUE(host.traced("rc = 0; isTOS = 1"));
    EXPECT_FALSE(SVC::Expr2GetTopStackEntry(file));
    host.failSlot(HS_Expr2GetTopStackEntry, 5);
    // A failing host (rc 5) gives false, not an exception, and the trace shows rc 5 with isTOS 0.
    EXPECT_FALSE(SVC::Expr2GetTopStackEntry(function));
    EXPECT_TRUE(host.traced("rc = 5; isTOS = 0"));
}

TEST_F(HostServiceTable, CodepageAnswers)
{
    // A context with no code page set answers an empty string.
    EXPECT_STREQ(SVC::ExprGetCodepage(function), "");
    function->codePage = "QUV-0037";
    EXPECT_STREQ(SVC::ExprGetCodepage(function), "QUV-0037");
    // The host's null becomes an empty string, so the result can still be compared as a string.
    EXPECT_STREQ(SVC::ExprGetCodepage(nullptr), ""); // the host answers null
}

TEST_F(HostServiceTable, FileInformationResults)
{
    FILE_INFORMATION info{};
    // The host keeps this record at 0x500, and a successful call copies it into out, openState
    // included.
    std::memcpy(info.marker, kFileInformationMarker, sizeof info.marker);
    info.openState = 1;
    host.setFileInformation(0x500, info);
    FILE_INFORMATION out{};
    SVC::ExprGetFileInfo(function, address64(0x500), &out, sizeof out);
    EXPECT_EQ(out.openState, 1);

    // Each negative result throws RTRC_IntfRoutineFailed and traces its own message; -2 names the
    // address and -3 the buffer size passed in.
    const struct {
        int result;
        const char* message;
    } rows[] = {
        {-1, "rc = -1; Invalid FIB"},
        {-2, "rc = -2; Invalid FCB at address = 0x0000000000000500"},
        {-3, "rc = -3; Buffer size 64 is too small"},
        {-9, "rc = -9; Error getting file info"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.result);
        host.clearLines();
        host.failSlot(HS_ExprGetFileInfo, row.result);
        EXPECT_EQ(codeOf([&] { SVC::ExprGetFileInfo(function, address64(0x500), &out, sizeof out); }),
                  InvalidOp::RTRC_IntfRoutineFailed);
        EXPECT_TRUE(host.traced(row.message));
    }
    host.failSlot(HS_ExprGetFileInfo, 12); // a positive answer is a success
    EXPECT_NO_THROW(SVC::ExprGetFileInfo(function, address64(0x500), &out, sizeof out));
}

TEST_F(HostServiceTable, WriteMemoryTraceAndFailureText)
{
    const unsigned char data[4] = {1, 2, 3, 4};
    host.clearLines();
    // The wrapper returns the bytes written; a 64-bit address is traced with 16 hex digits.
    EXPECT_EQ(SVC::Expr2WriteMemory(function, address64(0x1000), 4, data), 4u);
    EXPECT_TRUE(host.traced("Write 4 bytes to location 0x0000000000001000; rc = 0"));
    // The four bytes land in order, so a big-endian read gives back 0x01020304.
    EXPECT_EQ(host.memory().bigEndian(0x1000, 4), 0x01020304u);

    host.memory().markUnwritable(0x2000, 16);
    host.clearLines();
    EXPECT_EQ(codeOf([&] {
                  // A 32-bit address is traced with 8 hex digits; unwritable memory gives host rc
                  // 6, mapped here to RTRC_WriteMemoryFailed, and a second trace line reports 0
                  // bytes written.
                  SVC::Expr2WriteMemory(function, EE_ADDR{32, 0x2000, 0}, 4, data);
              }),
              InvalidOp::RTRC_WriteMemoryFailed);
    EXPECT_TRUE(host.traced("Write 4 bytes to location 0x00002000; rc = 6"));
    EXPECT_TRUE(host.traced("rc = 6; Address = 0x00002000, Bytecount = 4.  Written = 0"));
}

TEST_F(HostServiceTable, SearchForSymbolEntry)
{
    // x is declared in the file context, so a search starting from the function context finds it.
    _SYMBOL_ENTRY& x = host.declare(*file, host.records().staticVariable("x", TYPE_INDEX{0, 130}, 1, 0));
    UBYTE1 name[] = "x";
    UBYTE1 missing[] = "nothere";
    host.clearLines();
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(function, name, 1, 0x10), &x);
    // A name that is not found gives null; the host's rc 8 is traced, not thrown.
    EXPECT_EQ(SVC::ExprSearchForSymbolEntry(function, missing, 1, 0x10), nullptr);
    EXPECT_TRUE(host.traced("rc = 8"));
    // The plural search returns a list with x as its only entry, and null when nothing matches.
    SYMBOL_LIST* list = SVC::Expr2SearchForSymbolEntries(function, name, 1, 0);
    ASSERT_EQ(symbolListLength(list), 1u);
    EXPECT_EQ(symbolListEntry(list, 0), &x);
    EXPECT_EQ(SVC::Expr2SearchForSymbolEntries(function, missing, 1, 0), nullptr);
    host.clearLines();
    host.failSlot(HS_ExprSearchForSymbolEntry, 4);
    // Any other failing rc, such as 4, throws, and the trace names the symbol and the search flags
    // in hex.
    EXPECT_EQ(codeOf([&] { SVC::ExprSearchForSymbolEntry(function, name, 1, 0x10); }),
              InvalidOp::RTRC_IntfRoutineFailed);
    EXPECT_TRUE(host.traced("rc = 4; Symbol = \"x\".  Symbols to Search = 0x10"));

    // x belongs to the file context: the function context answers false (host rc 8), the file
    // true, and a host rc 2 maps to RTRC_BadContext.
    EXPECT_FALSE(SVC::ExprSymbolEntryWithinContext(x, function)); // rc 8
    EXPECT_TRUE(SVC::ExprSymbolEntryWithinContext(x, file));
    host.failSlot(HS_ExprSymbolEntryWithinContext, 2);
    EXPECT_EQ(codeOf([&] { SVC::ExprSymbolEntryWithinContext(x, file); }), InvalidOp::RTRC_BadContext);
}

TEST_F(HostServiceTable, ContextQueries)
{
    // out starts non-null so the test can see it overwritten with null.
    const LCC_Eval_Context_Info* out = function;
    EXPECT_EQ(SVC::ExprGetContainingContextInfo(file, out), 0u);
    EXPECT_EQ(out, nullptr); // no containing context: null with rc 0
    // The return value is the type of the containing context, and out is set to that context.
    EXPECT_EQ(SVC::ExprGetContainingContextInfo(function, out), UBYTE4(CS2_FILE));
    EXPECT_EQ(out, file);
    EXPECT_EQ(SVC::ExprGetContextType2(function), CS2_FUNCTION);

    function->locationType = 4;
    EXPECT_EQ(SVC::ExprGetContextLocationType(function), 4);
    // A failing host leaves a defined answer of 0; its code is ignored.
    host.failSlot(HS_ExprGetContextLocationType, 1);
    // Whatever the failing code, the answer is 0.
    EXPECT_EQ(SVC::ExprGetContextLocationType(function), 0);
}

TEST_F(HostServiceTable, ContainedContextsRegrowPastFifty)
{
    // Sixty-three blocks and one function under the same context; asking for CS2_BLOCK returns
    // only the blocks, in the order they were added.
    for (int i = 0; i < 63; ++i)
        host.addContext("block" + std::to_string(i), CS2_BLOCK, function);
    host.addContext("other", CS2_FUNCTION, function);
    List<const LCC_Eval_Context_Info*> blocks = SVC::ExprGetContainedContexts(function, CS2_BLOCK);
    ASSERT_EQ(blocks.count(), 63u);
    EXPECT_EQ(blocks[0]->name, "block0");
    EXPECT_EQ(blocks[62]->name, "block62");
    std::vector<TestHost::Call> calls = host.callsTo(HS_ExprGetContainedContexts);
    // The first host call offers room for 50; since 63 match, a second call asks again with room
    // for exactly 63.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].arguments.find("capacity=50"), std::string::npos);
    EXPECT_NE(calls[1].arguments.find("capacity=63"), std::string::npos);
    // The file context has no blocks under it, so the answer is an empty list.
    EXPECT_EQ(SVC::ExprGetContainedContexts(file, CS2_BLOCK).count(), 0u);
}

TEST_F(HostServiceTable, CallFunctionInCobolRc17NamesTheFunction)
{
    List<ExprCallFunctionParm> parms;
    host.failSlot(HS_ExprCallFunction, 17);
    // Outside COBOL rc 17 maps to RTRC_CallFunctionInvalid with no name in the text.
    EXPECT_EQ(codeOf([&] { SVC::ExprCallFunction(function, "PROG1", 0, 0, nullptr, parms); }),
              InvalidOp::RTRC_CallFunctionInvalid);
    env().cobol = true;
    host.failSlot(HS_ExprCallFunction, 17);
    try {
        SVC::ExprCallFunction(function, "PROG1", 0, 0, nullptr, parms);
        FAIL();
    } catch (const InvalidOp& e) {
        EXPECT_EQ(e.code(), InvalidOp::RTRC_CallFunctionInvalid);
        // In COBOL the same rc 17 carries the function's name as its text.
        EXPECT_EQ(textOf(e), "PROG1");
    }
    host.failSlot(HS_ExprCallFunction, 21);
    // rc 21 is a timeout in COBOL too; the name rule holds for rc 17.
    EXPECT_EQ(codeOf([&] { SVC::ExprCallFunction(function, "PROG1", 0, 0, nullptr, parms); }),
              InvalidOp::RTRC_CallFunctionTimeout);
    // A null pointer as the runtime's "%p" writes it.
#if defined(_WIN32)
    const char* const nullText = "parms=0 at 00000000";
#else
    const char* const nullText = "parms=0 at (nil)";
#endif
    // The last recorded call's arguments show the parameter count 0 and the null pointer as the
    // platform prints it.
    EXPECT_NE(host.callsTo(HS_ExprCallFunction).back().arguments.find(nullText), std::string::npos);
}

// ---------------------------------------------------------------------------
// Memory reads

TEST_F(HostServiceTable, ShortReadsAreZeroFilled)
{
    // Eight bytes at 0x100-0x107, of which 0x103-0x107 are then made unreadable.
    host.memory().store(0x100, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    host.memory().markUnreadable(0x103, 5);
    unsigned char buffer[8];
    std::memset(buffer, 0xAA, sizeof buffer);
    host.clearLines();
    // Only the first three bytes can be read: the wrapper returns 3 and zeroes the other five
    // instead of leaving 0xAA, while the trace shows host rc 6.
    EXPECT_EQ(SVC::Expr2ReadMemory(function, address64(0x100), 8, buffer), 3u);
    const unsigned char expected[8] = {0x11, 0x22, 0x33, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buffer, expected, 8), 0);
    EXPECT_TRUE(host.traced("Read 8 bytes from location 0x0000000000000100; rc = 6"));

    host.clearLines();
    // Starting at an unreadable byte nothing is read, so the wrapper throws RTRC_ReadMemoryFailed
    // and traces ERROR_InvalidNumBytes.
    EXPECT_EQ(codeOf([&] { SVC::Expr2ReadMemory(function, address64(0x103), 8, buffer); }),
              InvalidOp::RTRC_ReadMemoryFailed);
    EXPECT_TRUE(host.traced("Failed ERROR_InvalidNumBytes.  Address = 0x0000000000000103, Bytecount = 8"));

    // Another failing rc such as 5 is a read failure too, traced with the 32-bit address and
    // count.
    host.failSlot(HS_Expr2ReadMemory, 5);
    host.clearLines();
    EXPECT_EQ(codeOf([&] {
                  SVC::Expr2ReadMemory(function, EE_ADDR{32, 0x100, 0}, 2, buffer);
              }),
              InvalidOp::RTRC_ReadMemoryFailed);
    EXPECT_TRUE(host.traced("rc = 5; Address = 0x00000100, Bytecount = 2"));
}

// A host that reports success after reading only part (and one that claims
// more than was asked).
UBYTE4 claimedBytes = 0;
// Fills at most two bytes with 0x5A, reports claimedBytes as read and returns success, leaving the
// rest of the buffer as it was.
int partialSuccess(EXPR_CTX, EE_ADDR, UBYTE4 count, void* buffer, UBYTE4* bytesRead)
{
    std::memset(buffer, 0x5A, count < 2 ? count : 2);
    *bytesRead = claimedBytes;
    return 0;
}

TEST_F(HostServiceTable, SuccessfulShortReadLeavesNoUndefinedTail)
{
    host.setSlot(&DBG2_SERVICE_FUNCTIONS::Expr2ReadMemory, &partialSuccess);
    ASSERT_TRUE(host.install());
    unsigned char buffer[6];
    std::memset(buffer, 0xAA, sizeof buffer);
    claimedBytes = 2;
    // A claim of 2 out of 6 returns 2 and zeroes bytes 2-5, so none of the 0xAA fill is left.
    EXPECT_EQ(SVC::Expr2ReadMemory(function, address64(0), 6, buffer), 2u);
    const unsigned char expected[6] = {0x5A, 0x5A, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(buffer, expected, 6), 0);
    claimedBytes = 100;
    // A claim of 100 for a 6-byte read is cut to the 6 asked for.
    EXPECT_EQ(SVC::Expr2ReadMemory(function, address64(0), 6, buffer), 6u);
}

// ---------------------------------------------------------------------------
// DWARF values

TEST_F(HostServiceTable, DwarfValueWidths)
{
    // Frame 0 is selected and a frame for the function context lies at 0x7000.
    env().frame = 0;
    host.addFrame(function, 0x7000);
    std::vector<UBYTE1> minus16 = dwarf::Builder().const4u(0xFFFFFFF0u).bytes();
    function->locationType = 0; // a 32-bit program: 32-bit results, sign-extended
    // The 32-bit result 0xFFFFFFF0 is sign-extended to -16.
    EXPECT_EQ(SVC::GetDwarfValue(function, minus16.data(), UBYTE4(minus16.size())), -16);

    // With locationType 4 results keep 64 bits: a value above 32 bits survives and 0xFFFFFFF0 is
    // not sign-extended.
    function->locationType = 4;
    std::vector<UBYTE1> big = dwarf::Builder().const8u(0x123456789ull).bytes();
    EXPECT_EQ(SVC::GetDwarfValue(function, big.data(), UBYTE4(big.size())), 0x123456789ll);
    EXPECT_EQ(SVC::GetDwarfValue(function, minus16.data(), UBYTE4(minus16.size())), 0xFFFFFFF0ll);

    // When the host reports a 16-bit result width, the answer for this value is 0.
    host.setDwarfResultWidth(16);
    EXPECT_EQ(SVC::GetDwarfValue(function, big.data(), UBYTE4(big.size())), 0);
    host.setDwarfResultWidth(0);

    // A selected frame goes to slot 36 with that frame; the base argument is
    // the object address.
    std::vector<UBYTE1> frameRelative = dwarf::Builder().fbreg(-8).bytes();
    // fbreg(-8) against the frame at 0x7000 gives 0x7000 - 8 = 0x6FF8.
    EXPECT_EQ(SVC::GetDwarfValue(function, frameRelative.data(), UBYTE4(frameRelative.size())), 0x6FF8);
    std::vector<UBYTE1> member = dwarf::Builder().pushObjectAddress().plusUconst(12).bytes();
    UBYTE8 object = 0x9000;
    // The object address 0x9000 plus 12 gives 0x900C; both evaluations go to the in-frame slot,
    // never to the absolute one, and the base is recorded as 0x9000 with width 64.
    EXPECT_EQ(SVC::GetDwarfValue(function, member.data(), UBYTE4(member.size()), &object), 0x900C);
    EXPECT_EQ(host.callCount(HS_Expr2ComputeAbsDWARFaddress), 0u);
    EXPECT_NE(host.callsTo(HS_Expr2ComputeDWARFaddress).back().arguments.find("frame=0 base=0x9000/64"),
              std::string::npos);

    // A failing rc 3 from the in-frame slot throws RTRC_IntfRoutineFailed.
    host.failSlot(HS_Expr2ComputeDWARFaddress, 3);
    EXPECT_EQ(codeOf([&] { SVC::GetDwarfValue(function, big.data(), UBYTE4(big.size())); }),
              InvalidOp::RTRC_IntfRoutineFailed);
}

TEST_F(HostServiceTable, DwarfValueRetriesOnceAgainstTheTopFrameOutsideCobol)
{
    // A second function whose frame, at base 0x5000, is the only frame on the stack.
    LCC_Eval_Context_Info& callee = host.addContext("callee", CS2_FUNCTION, file);
    callee.frameBase = 0x5000;
    host.addFrame(&callee, 0x5000);
    std::vector<UBYTE1> frameRelative = dwarf::Builder().fbreg(16).bytes();

    env().frame = -1;
    // With frame -1 the absolute evaluation is tried first, once; it fails, and the retry against
    // the top frame evaluates in the callee with frame -2, giving 0x5000 + 16 = 0x5010 and leaving
    // the frame at -2.
    EXPECT_EQ(SVC::GetDwarfValue(function, frameRelative.data(), UBYTE4(frameRelative.size())), 0x5010);
    EXPECT_EQ(env().frame, -2);
    ASSERT_EQ(host.callCount(HS_Expr2ComputeAbsDWARFaddress), 1u);
    std::vector<TestHost::Call> inFrame = host.callsTo(HS_Expr2ComputeDWARFaddress);
    ASSERT_EQ(inFrame.size(), 1u);
    EXPECT_NE(inFrame[0].arguments.find("ctx=callee"), std::string::npos);
    EXPECT_NE(inFrame[0].arguments.find("frame=-2"), std::string::npos);

    // No retry in COBOL: the absolute evaluation's failure is the answer.
    host.clearCalls();
    env().frame = -1;
    env().cobol = true;
    EXPECT_EQ(codeOf([&] { SVC::GetDwarfValue(function, frameRelative.data(), UBYTE4(frameRelative.size())); }),
              InvalidOp::RTRC_IntfRoutineFailed);
    // In COBOL the absolute failure is final: no in-frame call is made and the frame stays at -1.
    EXPECT_EQ(host.callCount(HS_Expr2ComputeDWARFaddress), 0u);
    EXPECT_EQ(env().frame, -1);

    // An absolute expression needs no retry.
    env().cobol = false;
    host.clearCalls();
    std::vector<UBYTE1> absolute = dwarf::Builder().addr(0x4444).bytes();
    // An absolute expression succeeds on the first try, so the in-frame slot is never called.
    EXPECT_EQ(SVC::GetDwarfValue(function, absolute.data(), UBYTE4(absolute.size())), 0x4444);
    EXPECT_EQ(host.callCount(HS_Expr2ComputeDWARFaddress), 0u);
}

TEST_F(HostServiceTable, AbsoluteDwarfAddressForms)
{
    std::vector<UBYTE1> bytes = dwarf::Builder().addr(0x1234).bytes();
    // The same bytes as a block from the host's records and as a bare location both give low word
    // 0x1234.
    const DwarfBlock* block = host.records().dwarfBlock(bytes);
    EXPECT_EQ(SVC::Expr2ComputeAbsDWARFaddress(function, *block).addrLow, 0x1234u);
    DwarfLocation location{bytes.data(), UBYTE4(bytes.size())};
    EXPECT_EQ(SVC::Expr2ComputeAbsDWARFaddress(function, location).addrLow, 0x1234u);
    host.clearLines();
    host.failSlot(HS_Expr2ComputeAbsDWARFaddress, 7);
    // A failing rc 7 throws and is traced.
    EXPECT_EQ(codeOf([&] { SVC::Expr2ComputeAbsDWARFaddress(function, location); }), InvalidOp::RTRC_IntfRoutineFailed);
    EXPECT_TRUE(host.traced("rc = 7"));
}

// ---------------------------------------------------------------------------
// Code-page conversion through the wrapper

TEST_F(HostServiceTable, EbcdicConvertUsesTheRequestsCodePage)
{
    unsigned char ebcdic[4] = {};
    // A null code page passes the environment's page, recorded as QUV-1047 after the reset in
    // SetUp, and the context is the environment's, main.
    EXPECT_EQ(SVC::ExprEbcdicConvert("AB", 2, ebcdic, sizeof ebcdic, nullptr, Conv_ToCodePage), 2);
    EXPECT_EQ(ebcdic[0], 0xC1);
    EXPECT_EQ(ebcdic[1], 0xC2);
    std::string args = host.callsTo(HS_ExprEbcdicConvert).back().arguments;
    EXPECT_NE(args.find("ctx=main"), std::string::npos);
    EXPECT_NE(args.find("codePage=QUV-1047"), std::string::npos);

    char back[4] = {};
    // Converting back with the page named returns the two characters; back is zeroed beforehand so
    // it stays terminated for the string comparison.
    EXPECT_EQ(SVC::ExprEbcdicConvert(ebcdic, 2, back, sizeof back, "QUV-1047", Conv_ToUtf8), 2);
    EXPECT_STREQ(back, "AB");

    // Page 37 puts '[' elsewhere than page 1047.
    env().codePage = "QUV-0037";
    unsigned char bracket = 0;
    // With the environment's page now QUV-0037, a null page uses it and '[' becomes 0xBA.
    SVC::ExprEbcdicConvert("[", 1, &bracket, 1, nullptr, Conv_ToCodePage);
    EXPECT_EQ(bracket, 0xBA);
    // A page named in the call overrides the environment's, so QUV-1047 gives 0xAD.
    SVC::ExprEbcdicConvert("[", 1, &bracket, 1, "QUV-1047", Conv_ToCodePage);
    EXPECT_EQ(bracket, 0xAD);
}

} // namespace
