#ifndef NORVEXA_TESTHOST_TESTHOST_H
#define NORVEXA_TESTHOST_TESTHOST_H

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "HostRecords.h"
#include "HostServices.h"
#include "testhost/HostContext.h"
#include "testhost/HostRecordStore.h"
#include "testhost/MemoryImage.h"

// Slot numbers of the service table, for programming and reading the call
// log.
enum HostSlot : int {
    HS_debuggerVersion = 1,
    HS_ExprGetTypeEntry = 2,
    HS_ExprQueryRegisterId = 3,
    HS_ExprQueryRegisterInfo = 4,
    HS_ExprGetRegisterValue = 5,
    HS_ExprSetRegisterValue = 6,
    HS_Expr2MapSection = 7,
    HS_Expr2ReadMemory = 10,
    HS_Expr2WriteMemory = 11,
    HS_ExprGetContextLocationType = 12,
    HS_ExprGetContainingContextInfo = 14,
    HS_ExprGetNumCallStackItems = 16,
    HS_Expr2GetCallStackEntry = 17,
    HS_ExprSearchForSymbolEntry = 18,
    HS_ExprGetBlockSymbol = 20,
    HS_ExprSymbolEntryWithinContext = 21,
    HS_Expr2SearchForSymbolEntries = 29,
    HS_Expr2ComputeThreadStaticBase = 31,
    HS_Expr2TraceEnabled = 33,
    HS_Expr2Trace = 34,
    HS_Expr2TraceWithID = 35,
    HS_Expr2ComputeDWARFaddress = 36,
    HS_Expr2ComputeAbsDWARFaddress = 37,
    HS_Expr2GetTopStackEntry = 38,
    HS_ExprGetSymbolEntries = 39,
    HS_Expr2GetLinkAddress = 40,
    HS_ExprCallFunction = 41,
    HS_ExprGetContextType2 = 42,
    HS_Expr2GetKeyAddress = 43,
    HS_Expr2NativeStackIndex = 44,
    HS_ExprGetContainedContexts = 45,
    HS_ExprGetLinkName = 46,
    HS_Expr2GetTypeByName = 47,
    HS_ExprGetCompilationSettingValue = 48,
    HS_ExprGetPlaybackMode = 49,
    HS_ExprGetPathPoint = 50,
    HS_Expr2GetSessionId = 51,
    HS_ExprEbcdicConvert = 52,
    HS_ExprGetCodepage = 53,
    HS_ExprGetRawDbgData = 54,
    HS_ExprGetFileInfo = 55,
};

// What a callback throws in throwing mode.
class SimulatedHostError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The simulated host debug engine the tests drive the evaluator through. It
// owns a service table with every slot filled, hands it to the evaluator
// (install), and models what the slots answer: contexts, a call stack, a
// sparse big-endian memory image, sections, registers, type and symbol
// records, DWARF locations over its memory, code-page conversion, file
// information and a few host settings. Any slot can be left null or made to
// answer a programmed value or to throw, and every call is logged with its
// arguments. Trace lines are captured.
//
// What the host keeps is bounded, so that a long-running host or a long
// suite does not grow without end: while its trace switch is off (a library
// that an earlier host left tracing goes on writing) it keeps the first
// keptLinesWhileOff lines and counts the rest; with the switch on it keeps
// every line (tests read them). The call log keeps the latest calls, at
// most callLogLimit, and counts every call by slot: callCount stays exact
// after the oldest entries are dropped.
//
// Host slots are plain functions; they reach the host object that is
// installed (one at a time per process). With none installed they fail.
//
// This host depends only on the host side's records and service table
// (Engine/eval/include), never on the evaluator: a program that loads
// libnorvexa.so hands it table() through the library's initialisation. The
// in-process fixture (testhost/inprocess, library testhost_inprocess) adds
// install(), which hands the table to the evaluator linked into a unit test.
//
// Context handles: the host answers from its own record for a context it
// made (addContext) and from unknownContext() for a null handle or any
// handle it did not make; it never reads through a handle it did not make.
// Each outermost context (a program) has a call stack of its own; a handle
// the host did not make has the unknown context's stack.
//
// Symbol search (slots 18, 29): the search looks in the context and then its
// containers. Names match exactly, or regardless of case when the context
// (or one of its containers) is marked caseInsensitive, or, on slot 18, when
// the caller passes 0 as its first word (the evaluator's case switch). The
// last word, symbolsToSearch, selects the symbols searched: an entry
// declared with search classes is found only when a class bit is in the
// word; 0 searches every symbol.
//
// Threads: the slots take the model lock while they read or change the
// model; a test changes the model before it lets threads call.
//
// Conventions of this host (the evaluator relies only on the wrappers'
// rules): unknown things answer rc 1; a symbol search that finds nothing
// answers rc 8; a type name that is unknown answers rc 3; a read that stops
// at an unmapped or unreadable byte answers rc 6 with the bytes read before
// it; a write that stops at an unwritable byte answers rc 0 with the bytes
// written, or rc 6 when none could be written.
class TestHost {
public:
    struct TraceLine {
        std::string component;
        std::string text;
        unsigned id = 0;
        bool withId = false; // written through the trace-with-id slot
    };

    struct Register {
        std::string name;
        UBYTEP id = 0;   // the key it is kept under when added by addRegister
        UBYTE2 type = 1; // 1 integer, 2 floating point
        UBYTE2 bits = 64;
        UBYTE1 value[16] = {}; // as the host hands it over (the evaluator's byte order)
    };

    struct Call {
        int slot;
        std::string name;
        std::string arguments;
    };

    static constexpr int Always = -1;
    // Lines kept while the trace switch is off: enough to see that the
    // library traces.
    static constexpr std::size_t keptLinesWhileOff = 64;
    // Calls the log keeps (the latest).
    static constexpr std::size_t callLogLimit = 1u << 16;

    // traceOn is what the trace switch slot (33) answers.
    explicit TestHost(bool traceOn = true);
    ~TestHost();

    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    // ---- the table ----
    // The table handed to the evaluator; change slots here before install.
    DBG2_SERVICE_FUNCTIONS& table() { return table_; }

    template <class Slot>
    void setSlot(Slot DBG2_SERVICE_FUNCTIONS::*slot, Slot function)
    {
        table_.*slot = function;
    }
    // Leaves slot n null.
    void clearSlot(int n);
    // Makes the table hold slots 1 to n only: later slots null and the size
    // word counting the size word and n slots.
    void shortenTable(int n);

    void setTraceSwitch(bool on) { traceOn_ = on; }
    bool traceSwitch() const { return traceOn_; }

    // Makes this the host the slots reach; returns the table to hand to an
    // evaluator.
    DBG2_SERVICE_FUNCTIONS* activate();

    // Makes this the installed host and hands the table to the evaluator
    // linked into the program. Returns what the evaluator answers. Defined by
    // the in-process fixture library (testhost_inprocess) only.
    bool install();

    // The installed host, or null.
    static TestHost* current();

    // ---- trace capture ----
    std::vector<TraceLine> lines() const;
    // The texts of the captured lines, in order.
    std::vector<std::string> texts() const;
    void clearLines();
    // Records a line (used by the trace slots).
    void capture(TraceLine line);
    // True when a captured line contains the text.
    bool traced(const std::string& part) const;
    // Lines received and not kept (switch off, past keptLinesWhileOff).
    std::uint64_t droppedLines() const;

    // ---- programmed answers, throwing mode, call log ----
    // The next `times` calls of slot n (Always: every call) answer `result`
    // (the host's whole answer word, negative values included) without doing
    // their work.
    void failSlot(int n, int result, int times = 1);
    // The next `times` calls of slot n throw SimulatedHostError.
    void throwFromSlot(int n, int times = Always);
    void clearProgram();

    // The calls kept (the latest callLogLimit) since clearCalls.
    std::vector<Call> calls() const;
    std::vector<Call> callsTo(int n) const;
    // Every call of slot n since clearCalls, kept or not.
    unsigned callCount(int n) const;
    void clearCalls();

    // ---- model ----
    HostRecordStore& records() { return records_; }
    MemoryImage& memory() { return memory_; }
    // The bytes at an address (0 where nothing is mapped), read under the
    // model lock: for a test that looks while the evaluator's threads call.
    std::vector<UBYTE1> memoryBytes(UBYTE8 address, UBYTE4 count);

    // A new context inside container (null: outermost).
    LCC_Eval_Context_Info& addContext(const std::string& name, CONTEXT_SCOPE2 kind,
                                      LCC_Eval_Context_Info* container = nullptr);
    // Declares a symbol entry in a context; returns the entry. With search
    // classes the entry is found only by searches whose symbolsToSearch word
    // has one of those bits.
    _SYMBOL_ENTRY& declare(LCC_Eval_Context_Info& context, _SYMBOL_ENTRY& entry,
                           UBYTE4 searchClasses = allSearchClasses);
    static constexpr UBYTE4 allSearchClasses = 0xFFFFFFFFu;

    // What the host answers for a null context or a handle it did not make:
    // no container, no symbols, location type 0, kind CS2_UNKNOWN, no code
    // page, no block symbol, unless a test sets otherwise.
    LCC_Eval_Context_Info& unknownContext() { return unknownContext_; }
    // The host's record of a context handle: its own record, or
    // unknownContext() for null and for a handle it did not make.
    const LCC_Eval_Context_Info* record(const LCC_Eval_Context_Info* context) const;

    // The call stack of a program: entry 0 is the first added (the top of
    // the stack). A frame goes on the stack of the outermost context
    // containing its context (the unknown context's for a handle the host
    // did not make). callStack(context) is the stack the slots answer for a
    // context; callStack() the stack of the first outermost context made
    // (the unknown context's while none is made).
    void addFrame(const LCC_Eval_Context_Info* context, UBYTE8 stackBase, UBYTE4 width = 64);
    std::vector<CALLSTACK_ITEM2>& callStack(const LCC_Eval_Context_Info* context);
    std::vector<CALLSTACK_ITEM2>& callStack();

    // The model's answer of a DWARF computation (slots 30 and 31), under
    // the model lock: the expression's value at the object address base
    // (when given and valid). frameIndex null: an absolute address, no
    // frame base; else the base of that frame of the context's stack (the
    // context's own where the stack has no such frame).
    int dwarfAnswer(EXPR_CTX ctx, EE_ADDR* result, const UBYTE1* loc, UBYTE4 length, const int* frameIndex,
                    const EE_ADDR* base);

    void addSection(UBYTE4 section, UBYTE8 base, UBYTE4 width = 64);
    // The base of a section, or null where none was added.
    const EE_ADDR* section(UBYTE4 section) const
    {
        const auto it = sections_.find(section);
        return it != sections_.end() ? &it->second : nullptr;
    }
    // The search classes an entry was declared with.
    UBYTE4 searchClasses(const _SYMBOL_ENTRY* entry) const
    {
        const auto it = searchClasses_.find(entry);
        return it != searchClasses_.end() ? it->second : allSearchClasses;
    }
    Register& addRegister(const Register& r);
    Register* findRegister(UBYTEP id);
    // The registers by id; a test may add or change one here directly.
    std::map<UBYTEP, Register>& registers() { return registers_; }

    void setLinkAddress(const std::string& symbol, UBYTE4 section, EE_ADDR address);
    void setLinkNames(UBYTE8 address, const std::string& first, const std::string& second, const std::string& third);
    void setKeyAddress(const void* key, EE_ADDR address);
    void setNativeStackIndex(UBYTE4 index, UBYTE4 native);
    void setFileInformation(UBYTE8 address, const FILE_INFORMATION& info);
    void setCompilationSetting(COMPILATION_SETTING_TYPE setting, UBYTE1 value);
    // The value of a setting, or null where none was set.
    const UBYTE1* compilationSetting(COMPILATION_SETTING_TYPE setting) const
    {
        const auto it = settings_.find(setting);
        return it != settings_.end() ? &it->second : nullptr;
    }
    void setPlaybackMode(bool on) { playback_ = on; }
    bool playbackMode() const { return playback_; }
    void setPathPoint(UBYTE4 value, UBYTE4 answer)
    {
        pathPoint_ = value;
        pathAnswer_ = answer;
    }
    void setSessionId(UBYTE4 id) { sessionId_ = id; }
    // The code page of conversions that name none and of contexts that
    // have none ("" keeps page 1047), such as a mixed DBCS page "939".
    void setDefaultCodePage(const std::string& page) { defaultCodePage_ = page; }
    const std::string& defaultCodePage() const { return defaultCodePage_; }
    void setRawDebugData(void* data, UBYTE4 size)
    {
        rawData_ = data;
        rawSize_ = size;
    }
    void setVersion(const DBG_VERSION_RECORD& v) { version_ = v; }
    const DBG_VERSION_RECORD& version() const { return version_; }
    // The width of DWARF results (0: 64 for a context of location type 4 or
    // no context, else 32).
    void setDwarfResultWidth(UBYTE4 width) { dwarfWidth_ = width; }

private:
    friend struct HostSlots;

    // Logs a call; throws in throwing mode; returns a programmed answer.
    std::optional<int> enter(int slot, const std::string& arguments);
    void fillTable();

    static int traceEnabledSlot();
    static int traceSlot(const char* component, const char* text);
    static int traceWithIdSlot(unsigned id, const char* component, const char* text);

    DBG2_SERVICE_FUNCTIONS table_{};
    bool traceOn_;
    mutable std::mutex lock_;
    // Taken by every slot while it reads or changes the model, so that the
    // evaluator may call from several threads at once. Recursive: a slot's
    // helpers take it again.
    std::recursive_mutex modelLock_;
    std::vector<TraceLine> lines_;
    std::uint64_t droppedLines_ = 0;

    struct Program {
        int result = 0;
        int remaining = 0;
        bool throws = false;
    };
    std::map<int, Program> program_;
    // The call log (the latest calls, oldest first), and every call counted
    // by slot (slots 0 to 55; the last counter for any other number).
    std::deque<Call> calls_;
    std::array<unsigned, 57> callCounts_{};

    HostRecordStore records_;
    MemoryImage memory_;
    std::deque<LCC_Eval_Context_Info> contexts_;
    std::set<const LCC_Eval_Context_Info*> known_;
    LCC_Eval_Context_Info unknownContext_;
    std::map<const _SYMBOL_ENTRY*, UBYTE4> searchClasses_;
    // Call stacks by outermost context.
    std::map<const LCC_Eval_Context_Info*, std::vector<CALLSTACK_ITEM2>> callStacks_;
    std::map<UBYTE4, EE_ADDR> sections_;
    std::map<UBYTEP, Register> registers_;
    std::map<std::pair<std::string, UBYTE4>, EE_ADDR> linkAddresses_;
    struct LinkNames {
        std::string first, second, third;
    };
    std::map<UBYTE8, LinkNames> linkNames_;
    std::map<const void*, EE_ADDR> keys_;
    std::map<UBYTE4, UBYTE4> nativeIndex_;
    std::map<UBYTE8, FILE_INFORMATION> fileInfo_;
    std::map<COMPILATION_SETTING_TYPE, UBYTE1> settings_;
    bool playback_ = false;
    UBYTE4 pathPoint_ = 0;
    UBYTE4 pathAnswer_ = 0;
    UBYTE4 sessionId_ = 0;
    std::string defaultCodePage_;
    void* rawData_ = nullptr;
    UBYTE4 rawSize_ = 0;
    DBG_VERSION_RECORD version_{};
    UBYTE4 dwarfWidth_ = 0;
};

#endif
