// A warm replay allocates nothing: once an expression has been validated and
// evaluated, evaluating it again (the byte code replayed, the result handed
// out and released) makes no heap allocation in the evaluator, in C and in
// COBOL (conditions, arithmetic on packed, zoned and binary items, COMPUTE
// and MOVE). Formatting a scalar result's root node allocates at most once.
// The host's memory reads and searches answer quietly (testhost/QuietSlots),
// so that every operator new counted here is the evaluator's.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

#include "api/ExpressionEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "api/TreeNodeEntryPoints.h"
#include "machine/StackItem.h"
#include "testhost/ProgramFile.h"
#include "testhost/QuietSlots.h"
#include "testhost/TestHost.h"
#include "testhost/inprocess/TestHostFixture.h"
#include "ReplacedOperatorNew.h"

namespace {

// Counted only while a test asks, on the thread that asked.
thread_local bool counting = false;
std::atomic<unsigned long> allocations{0};

} // namespace

// Every form of operator new of this test program counts here
// (ReplacedOperatorNew.h).
void* replacedAllocate(std::size_t size)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size != 0 ? size : 1))
        return p;
    throw std::bad_alloc();
}

namespace {

const char* const cProgram = R"(language c
int a = 3;
int b = 4;
int i = 2;
struct holder { int arr[4]; int x; } s = {{1, 2, 3, 4}, 5};
struct holder *p = &s;
)";

// Packed (COMP-3), zoned (DISPLAY, signed and not) and binary (COMP) items.
const char* const cobolProgram = R"(language cobol
       01 GRP.
          05 FLD       PIC S9(3)V99 VALUE 12.5.
          05 CNT       PIC 9(4) COMP VALUE 7.
       77 PRICE        PIC S9(5)V99 COMP-3 VALUE 19.99.
       77 QTY          PIC S9(3) COMP-3 VALUE 3.
       77 TAX          PIC S9(3)V99 COMP-3 VALUE 1.25.
       77 TOTAL        PIC S9(7)V99 COMP-3 VALUE 0.
       77 ZQ           PIC 9(3) VALUE 5.
       77 ZT           PIC S9(5)V9 VALUE 0.
       77 BIN          PIC S9(3)V99 COMP VALUE -1.25.
       77 BT           PIC S9(7) COMP VALUE 0.
)";

// The calls of a store that the quiet slots leave to the host's logging
// slots, answered quietly from its model: memory writes, and the settings
// and playback mode this host never sets.
int quietWrite(EXPR_CTX, EE_ADDR address, UBYTE4 count, const void* buffer, UBYTE4* written)
{
    TestHost* h = TestHost::current();
    if (h == nullptr || (address.width != 32 && address.width != 64))
        return 1;
    const UBYTE8 at = address.width == 32 ? address.addrLow : (UBYTE8(address.addrHigh) << 32) | address.addrLow;
    *written = h->memory().write(at, count, buffer);
    return (*written == 0 && count != 0) ? 6 : 0;
}

int noSetting(EXPR_CTX, UBYTE4, COMPILATION_SETTING_VALUE*)
{
    return 0;
}

int noPlayback()
{
    return 0;
}

bool sanitized()
{
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVEXA_REPLAY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NORVEXA_REPLAY_SANITIZED)
    return true;
#else
    return false;
#endif
}

class WarmReplay : public TestHostFixture {
protected:
    explicit WarmReplay(const char* text = cProgram) : TestHostFixture(false), programText(text) {}

    void SetUp() override
    {
        makeQuiet(host);
        host.table().Expr2WriteMemory = &quietWrite;
        host.table().ExprGetCompilationSettingValue = &noSetting;
        host.table().ExprGetPlaybackMode = &noPlayback;
        TestHostFixture::SetUp();
        programFile = std::make_unique<ProgramFile>(ProgramFile::read(programText, host, ProgramFile::Options{}));
        ASSERT_EQ(DbgInitialize(&host.table()), 1);
    }

    void TearDown() override
    {
        DbgTerminateRunTime();
        TestHostFixture::TearDown();
    }

    // What one evaluation gave: its value as a signed integer and its root
    // node's text in the default representation.
    struct Outcome {
        std::int64_t value = -1;
        std::string shown;
    };

    // The text of a result's root node in representation rep; with
    // `allocated`, the most allocations of its first and its second
    // formatting.
    static std::string shownText(StackItem* result, UBYTE2 rep = 0, unsigned long* allocated = nullptr)
    {
        UpdateTreeNode* node = nullptr;
        if (result == nullptr || DbgBuildRootNodeInfo(result, &node) != 0 || node == nullptr)
            return "<no node>";
        UBYTE1* text = nullptr;
        UBYTE2 status = 0;
        unsigned long most = 0;
        for (int time = 0; time < 2; ++time) {
            allocations = 0;
            counting = allocated != nullptr;
            status = DbgFormatTreeValue2a(node, rep, result, &text, 65535);
            counting = false;
            most = std::max<unsigned long>(most, allocations);
        }
        if (allocated != nullptr)
            *allocated = most;
        std::string shown = status == 0 && text != nullptr ? reinterpret_cast<const char*>(text) : "<status>";
        DbgFreeTreeNodeInfo(node);
        return shown;
    }

    // The allocations of one evaluation of a validated representation,
    // after `warm` evaluations; what it gave in outcome.
    unsigned long allocationsOfReplay(const std::string& text, Outcome& outcome, int warm = 2)
    {
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        StackItem* type = nullptr;
        EXPECT_EQ(DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(buffer.data()), programFile->context(),
                                     static_cast<UBYTE4>(programFile->languageCode()), 0, &rep),
                  0)
            << text;
        EXPECT_LT(DbgValidateExpr(rep, programFile->context(), &type), 10000) << text;
        unsigned long counted = 0;
        for (int run = 0; run <= warm; ++run) {
            StackItem* result = nullptr;
            UBYTE1* name = nullptr;
            allocations = 0;
            counting = run == warm;
            const UBYTE2 status = DbgEvaluateExpr(rep, programFile->context(), &result, &name);
            counting = false;
            counted = allocations;
            outcome.value = result != nullptr ? result->asSigned() : -1;
            if (run == warm)
                outcome.shown = shownText(result);
            DbgFreeEvalResultInfo(result);
            EXPECT_EQ(status, 0) << text;
        }
        DbgFreeTypeResultInfo(type);
        DbgFreeExprIntRep(rep);
        return counted;
    }

    // The result of a text evaluated once, for the caller to release.
    StackItem* evaluated(const std::string& text, ExpressionRepresentation*& rep, StackItem*& type)
    {
        std::string buffer = text;
        EXPECT_EQ(DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(buffer.data()), programFile->context(),
                                     static_cast<UBYTE4>(programFile->languageCode()), 0, &rep),
                  0)
            << text;
        EXPECT_LT(DbgValidateExpr(rep, programFile->context(), &type), 10000) << text;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(DbgEvaluateExpr(rep, programFile->context(), &result, &name), 0) << text;
        return result;
    }

    // Evaluates text and formats its root once, uncounted.
    void formatOnce(const std::string& text)
    {
        ExpressionRepresentation* rep = nullptr;
        StackItem* type = nullptr;
        StackItem* result = evaluated(text, rep, type);
        shownText(result);
        DbgFreeEvalResultInfo(result);
        DbgFreeTypeResultInfo(type);
        DbgFreeExprIntRep(rep);
    }

    struct FormatCase {
        const char* text;
        UBYTE2 rep;
        const char* shown;
    };
    // Formats each case's result root once, after `first` made what a
    // process makes once: its text as the case shows it, with at most one
    // allocation.
    void expectScalarFormatsAllocateAtMostOnce(const std::string& first, std::initializer_list<FormatCase> cases)
    {
        formatOnce(first);
        for (const FormatCase& c : cases) {
            ExpressionRepresentation* rep = nullptr;
            StackItem* type = nullptr;
            StackItem* result = evaluated(c.text, rep, type);
            unsigned long allocated = 0;
            EXPECT_EQ(shownText(result, c.rep, &allocated), c.shown) << c.text;
            EXPECT_LE(allocated, 1u) << c.text;
            DbgFreeEvalResultInfo(result);
            DbgFreeTypeResultInfo(type);
            DbgFreeExprIntRep(rep);
        }
    }

    const char* programText;
    std::unique_ptr<ProgramFile> programFile;
};

class WarmCobolReplay : public WarmReplay {
protected:
    WarmCobolReplay() : WarmReplay(cobolProgram) {}
};

TEST_F(WarmReplay, AllocatesNothing)
{
    struct Case {
        const char* text;
        std::int64_t value;
    };
    const Case cases[] = {
        {"1 + 2", 3},
        {"a + b", 7},
        {"s.arr[i] * 2 + p->x", 11},
        {"b * i + a", 11},
    };
    if (sanitized())
        GTEST_SKIP() << "under AddressSanitizer released stack items are not kept for reuse";
    for (const Case& c : cases) {
        Outcome outcome;
        EXPECT_EQ(allocationsOfReplay(c.text, outcome), 0u) << c.text;
        EXPECT_EQ(outcome.value, c.value) << c.text;
    }
}

// A store replayed stores again: its third run stores 8 + 19.
TEST_F(WarmReplay, AStoreAllocatesNothing)
{
    if (sanitized())
        GTEST_SKIP() << "under AddressSanitizer released stack items are not kept for reuse";
    Outcome outcome;
    EXPECT_EQ(allocationsOfReplay("a = b * i + a", outcome), 0u);
    EXPECT_EQ(outcome.value, 27);
}

// Each case is a fresh representation over the program as the cases before
// it left it; a store's case shows the value its third run stores (BT: 3
// moved, then 7 added three times).
TEST_F(WarmCobolReplay, AllocatesNothing)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        // Conditions over packed, zoned and binary items and literals.
        {"QTY > 2", "TRUE"},
        {"PRICE = TAX", "FALSE"},
        {"FLD OF GRP < PRICE", "TRUE"},
        {"CNT OF GRP = 7", "TRUE"},
        {"BIN < 0 AND ZQ >= 5", "TRUE"},
        // Arithmetic on packed items.
        {"QTY + QTY", "+0006"},
        {"PRICE * QTY + TAX", "+000000061.22"},
        {"PRICE - TAX / 5", "+000019.74"},
        {"- PRICE", "-00019.99"},
        // On zoned and binary items, and mixed.
        {"FLD OF GRP * 3 + 1", "+000000038.50"},
        {"ZQ + ZQ", "0010"},
        {"CNT OF GRP * 2 - 1", "+000000000000000000013"},
        {"BIN * 4 + FLD OF GRP", "+000000000000000007.50"},
        {"PRICE + ZQ * BIN", "+000000000013.74"},
        // COMPUTE and MOVE stores into packed, zoned and binary items.
        {"COMPUTE TOTAL = PRICE * QTY + TAX", "+0000061.22"},
        {"MOVE PRICE TO TOTAL", "+0000019.99"},
        {"COMPUTE ZT = FLD OF GRP * 2", "+00025.0"},
        {"MOVE QTY TO BT", "+0000003"},
        {"COMPUTE BT = BT + CNT OF GRP", "+0000024"},
    };
    if (sanitized())
        GTEST_SKIP() << "under AddressSanitizer released stack items are not kept for reuse";
    for (const Case& c : cases) {
        Outcome outcome;
        EXPECT_EQ(allocationsOfReplay(c.text, outcome), 0u) << c.text;
        EXPECT_EQ(outcome.shown, c.shown) << c.text;
    }
}

// Formatting a scalar result's root node (the first time and again) makes at
// most one allocation, the node's text, in each representation the cases
// ask for. One root formatted first makes what a process makes once.
TEST_F(WarmReplay, FormattingAScalarNodeAllocatesAtMostOnce)
{
    if (sanitized())
        GTEST_SKIP() << "under AddressSanitizer released stack items are not kept for reuse";
    expectScalarFormatsAllocateAtMostOnce("b", {{"a", 0, "3"}, {"a + b", 1, "0x00000007"}, {"s.arr[i] * 2", 0, "6"}});
}

TEST_F(WarmCobolReplay, FormattingAScalarNodeAllocatesAtMostOnce)
{
    if (sanitized())
        GTEST_SKIP() << "under AddressSanitizer released stack items are not kept for reuse";
    expectScalarFormatsAllocateAtMostOnce("TAX", {{"PRICE", 0, "+00019.99"},
                                                  {"FLD OF GRP", 0, "+012.50"},
                                                  {"CNT OF GRP", 0, "0007"},
                                                  {"QTY + QTY", 0, "+0006"}});
}

// The count sees an allocation made while it counts, and a validation (which
// makes its types and byte code) allocates.
TEST_F(WarmReplay, TheCountSeesAllocations)
{
    counting = true;
    allocations = 0;
    void* volatile made = ::operator new(64);
    counting = false;
    ::operator delete(made);
    EXPECT_EQ(allocations.load(), 1u);

    std::string text = "a + b";
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    allocations = 0;
    counting = true;
    ASSERT_EQ(DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(text.data()), programFile->context(),
                                 static_cast<UBYTE4>(programFile->languageCode()), 0, &rep),
              0);
    EXPECT_LT(DbgValidateExpr(rep, programFile->context(), &type), 10000);
    counting = false;
    EXPECT_GT(allocations.load(), 0u);
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
}

} // namespace
