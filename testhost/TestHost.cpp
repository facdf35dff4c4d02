/*
 * Implements the test host's table bookkeeping, trace capture, call log, programmed answers and
 * context model. One host at a time is installed through an atomic pointer. activate sets it, the
 * destructor clears it only when it still points at this host, and the static trace slots read it
 * on each call. lock_ guards the trace lines, the program and the call log, and memoryBytes takes
 * modelLock_. enter records a call, bumps that slot's counter, and then throws or hands back a
 * programmed answer.
 */
#include "testhost/TestHost.h"

#include <atomic>
#include <utility>

#if defined(_WIN32)
#include <pthread.h>
#endif

#include "testhost/HostLock.h"

namespace {
// The host the plain-function slots reach; null while none is activated.
std::atomic<TestHost*> installedHost{nullptr};

// The name of each slot, for the call log.
const char* const slotNames[56] = {
    "size",
    "debuggerVersion",
    "ExprGetTypeEntry",
    "ExprQueryRegisterId",
    "ExprQueryRegisterInfo",
    "ExprGetRegisterValue",
    "ExprSetRegisterValue",
    "Expr2MapSection",
    "slot8",
    "slot9",
    "Expr2ReadMemory",
    "Expr2WriteMemory",
    "ExprGetContextLocationType",
    "slot13",
    "ExprGetContainingContextInfo",
    "slot15",
    "ExprGetNumCallStackItems",
    "Expr2GetCallStackEntry",
    "ExprSearchForSymbolEntry",
    "slot19",
    "ExprGetBlockSymbol",
    "ExprSymbolEntryWithinContext",
    "slot22",
    "slot23",
    "slot24",
    "slot25",
    "slot26",
    "slot27",
    "slot28",
    "Expr2SearchForSymbolEntries",
    "slot30",
    "Expr2ComputeThreadStaticBase",
    "slot32",
    "Expr2TraceEnabled",
    "Expr2Trace",
    "Expr2TraceWithID",
    "Expr2ComputeDWARFaddress",
    "Expr2ComputeAbsDWARFaddress",
    "Expr2GetTopStackEntry",
    "ExprGetSymbolEntries",
    "Expr2GetLinkAddress",
    "ExprCallFunction",
    "ExprGetContextType2",
    "Expr2GetKeyAddress",
    "Expr2NativeStackIndex",
    "ExprGetContainedContexts",
    "ExprGetLinkName",
    "Expr2GetTypeByName",
    "ExprGetCompilationSettingValue",
    "ExprGetPlaybackMode",
    "ExprGetPathPoint",
    "Expr2GetSessionId",
    "ExprEbcdicConvert",
    "ExprGetCodepage",
    "ExprGetRawDbgData",
    "ExprGetFileInfo",
};

// Slot n of a table, as a raw pointer-sized cell.
void** slotCell(DBG2_SERVICE_FUNCTIONS& table, int n)
{
    // Treats the table as an array of pointer-sized cells with the size word as cell 0, so cell n
    // is slot n. This relies on every field being one pointer wide.
    return reinterpret_cast<void**>(&table) + n;
}
} // namespace

TestHost::TestHost(bool traceOn) : traceOn_(traceOn)
{
    unknownContext_.name = "unknown";
    unknownContext_.locationType = 0;
    fillTable();
}

TestHost::~TestHost()
{
    TestHost* self = this;
    // Clears the installed pointer only when it still holds this host. Dropping a host that was
    // never activated, or was replaced, leaves the installed one in place.
    installedHost.compare_exchange_strong(self, nullptr);
#if defined(_WIN32)
    // With the POSIX thread library of mingw-w64, a recursive mutex is made
    // on its first lock and freed only by pthread_mutex_destroy, which the
    // C++ library's std::recursive_mutex never calls: without this, every
    // host a program makes and drops keeps its lock for good.
    pthread_mutex_destroy(modelLock_.native_handle());
#endif
}

void TestHost::clearSlot(int n)
{
    // Numbers outside 1 to 55 are ignored, so the size word in cell 0 is never cleared here.
    if (n >= 1 && n <= 55)
        *slotCell(table_, n) = nullptr;
}

void TestHost::shortenTable(int n)
{
    for (int i = n + 1; i <= 55; ++i)
        clearSlot(i);
    // The size counts the size word plus n slots: shortenTable(20) nulls slots 21 to 55 and, with
    // 8-byte pointers, sets 21 * 8 = 168.
    table_.size = static_cast<std::uintptr_t>(n + 1) * sizeof(void*);
}

DBG2_SERVICE_FUNCTIONS* TestHost::activate()
{
    // The atomic store lets slots called from any thread see the new host.
    installedHost = this;
    return &table_;
}

TestHost* TestHost::current()
{
    return installedHost;
}

std::vector<UBYTE1> TestHost::memoryBytes(UBYTE8 address, UBYTE4 count)
{
    HostLock<std::recursive_mutex> model(modelLock_);
    return memory_.bytes(address, count);
}

std::vector<TestHost::TraceLine> TestHost::lines() const
{
    HostLock<std::mutex> guard(lock_);
    return lines_;
}

std::vector<std::string> TestHost::texts() const
{
    HostLock<std::mutex> guard(lock_);
    std::vector<std::string> texts;
    texts.reserve(lines_.size());
    for (const TraceLine& line : lines_)
        texts.push_back(line.text);
    return texts;
}

void TestHost::clearLines()
{
    HostLock<std::mutex> guard(lock_);
    lines_.clear();
}

void TestHost::capture(TraceLine line)
{
    HostLock<std::mutex> guard(lock_);
    // With the switch off, the first keptLinesWhileOff (64) lines are kept and each later one is
    // only counted; with it on, every line is kept.
    if (!traceOn_ && lines_.size() >= keptLinesWhileOff) {
        ++droppedLines_;
        return;
    }
    lines_.push_back(std::move(line));
}

std::uint64_t TestHost::droppedLines() const
{
    HostLock<std::mutex> guard(lock_);
    return droppedLines_;
}

bool TestHost::traced(const std::string& part) const
{
    HostLock<std::mutex> guard(lock_);
    for (const TraceLine& line : lines_)
        if (line.text.find(part) != std::string::npos)
            return true;
    return false;
}

void TestHost::failSlot(int n, int result, int times)
{
    HostLock<std::mutex> guard(lock_);
    program_[n] = Program{result, times, false};
}

void TestHost::throwFromSlot(int n, int times)
{
    HostLock<std::mutex> guard(lock_);
    program_[n] = Program{0, times, true};
}

void TestHost::clearProgram()
{
    HostLock<std::mutex> guard(lock_);
    program_.clear();
}

std::vector<TestHost::Call> TestHost::calls() const
{
    HostLock<std::mutex> guard(lock_);
    return std::vector<Call>(calls_.begin(), calls_.end());
}

std::vector<TestHost::Call> TestHost::callsTo(int n) const
{
    HostLock<std::mutex> guard(lock_);
    std::vector<Call> out;
    for (const Call& c : calls_)
        if (c.slot == n)
            out.push_back(c);
    return out;
}

namespace {

std::size_t counterOf(int slot)
{
    // Slots 0 to 55 have their own counter; every other number, negatives included, shares counter
    // 56.
    return slot >= 0 && slot <= 55 ? static_cast<std::size_t>(slot) : 56;
}

} // namespace

unsigned TestHost::callCount(int n) const
{
    HostLock<std::mutex> guard(lock_);
    if (n >= 0 && n <= 55)
        return callCounts_[counterOf(n)];
    unsigned count = 0;
    for (const Call& c : calls_)
        if (c.slot == n)
            ++count;
    return count;
}

void TestHost::clearCalls()
{
    HostLock<std::mutex> guard(lock_);
    calls_.clear();
    callCounts_.fill(0);
}

std::optional<int> TestHost::enter(int slot, const std::string& arguments)
{
    HostLock<std::mutex> guard(lock_);
    // Dropping the oldest entry before the push keeps the log at no more than callLogLimit (65536)
    // entries.
    if (calls_.size() >= callLogLimit)
        calls_.pop_front();
    calls_.push_back(Call{slot, slot >= 0 && slot <= 55 ? slotNames[slot] : "?", arguments});
    ++callCounts_[counterOf(slot)];
    auto it = program_.find(slot);
    // With no program, or one already used up, the slot does its own work.
    if (it == program_.end() || it->second.remaining == 0)
        return std::nullopt;
    Program& p = it->second;
    // Always (-1) is never decremented, so it never reaches 0 and answers every call. With times
    // 2, two calls are answered and the third finds 0.
    if (p.remaining > 0)
        --p.remaining;
    // The count is spent before throwing, so a throwing program runs out just as an answering one
    // does.
    if (p.throws)
        throw SimulatedHostError(std::string("simulated host failure in ") + slotNames[slot]);
    return p.result;
}

LCC_Eval_Context_Info& TestHost::addContext(const std::string& name, CONTEXT_SCOPE2 kind,
                                            LCC_Eval_Context_Info* container)
{
    // contexts_ is a deque, so adding at its end keeps earlier records at their addresses, which
    // known_, containers and callers' handles all hold.
    LCC_Eval_Context_Info& c = contexts_.emplace_back();
    known_.insert(&c);
    c.name = name;
    c.kind = kind;
    c.container = container;
    // A context's containing result is its container's kind, or 0 for an outermost context.
    c.containingResult = container != nullptr ? container->kind : 0;
    if (container != nullptr)
        container->contained.push_back(&c);
    return c;
}

_SYMBOL_ENTRY& TestHost::declare(LCC_Eval_Context_Info& context, _SYMBOL_ENTRY& entry, UBYTE4 searchClasses)
{
    context.symbols.push_back(&entry);
    // The index key is folded as the search folds its lookup key. Declaring the same entry twice
    // lists it twice and keeps the later search classes.
    context.symbolsByName[foldedName(entry.header.name)].push_back(&entry);
    searchClasses_[&entry] = searchClasses;
    return entry;
}

const LCC_Eval_Context_Info* TestHost::record(const LCC_Eval_Context_Info* context) const
{
    // Only set membership is tested, so a handle the host did not make is never dereferenced.
    return context != nullptr && known_.count(context) != 0 ? context : &unknownContext_;
}

namespace {
// The outermost context containing a context of the host (itself when it has
// no container).
const LCC_Eval_Context_Info* outermost(const LCC_Eval_Context_Info* context)
{
    while (context->container != nullptr)
        context = context->container;
    return context;
}
} // namespace

std::vector<CALLSTACK_ITEM2>& TestHost::callStack(const LCC_Eval_Context_Info* context)
{
    // operator[] makes an empty stack the first time an outermost context is asked for, so each
    // program starts with no frames.
    return callStacks_[outermost(record(context))];
}

std::vector<CALLSTACK_ITEM2>& TestHost::callStack()
{
    // With no context made, this is the unknown context's stack; otherwise it is the stack of the
    // outermost context above the first record made.
    return contexts_.empty() ? callStack(nullptr) : callStack(&contexts_.front());
}

void TestHost::addFrame(const LCC_Eval_Context_Info* context, UBYTE8 stackBase, UBYTE4 width)
{
    CALLSTACK_ITEM2 item{};
    item.context = context;
    // The 64-bit base is split into low and high words, so 0x100002000 becomes low 0x2000 and high
    // 0x1; the width is stored as given.
    item.stackBase = EE_ADDR{width, static_cast<UBYTE4>(stackBase), static_cast<UBYTE4>(stackBase >> 32)};
    callStack(context).push_back(item);
}

void TestHost::addSection(UBYTE4 section, UBYTE8 base, UBYTE4 width)
{
    sections_[section] = EE_ADDR{width, static_cast<UBYTE4>(base), static_cast<UBYTE4>(base >> 32)};
}

TestHost::Register& TestHost::addRegister(const Register& r)
{
    // An existing register with the same id is replaced, and the returned reference is to the
    // map's copy.
    return registers_[r.id] = r;
}

TestHost::Register* TestHost::findRegister(UBYTEP id)
{
    auto it = registers_.find(id);
    return it != registers_.end() ? &it->second : nullptr;
}

void TestHost::setLinkAddress(const std::string& symbol, UBYTE4 section, EE_ADDR address)
{
    linkAddresses_[{symbol, section}] = address;
}

void TestHost::setLinkNames(UBYTE8 address, const std::string& first, const std::string& second,
                            const std::string& third)
{
    linkNames_[address] = LinkNames{first, second, third};
}

void TestHost::setKeyAddress(const void* key, EE_ADDR address)
{
    keys_[key] = address;
}

void TestHost::setNativeStackIndex(UBYTE4 index, UBYTE4 native)
{
    nativeIndex_[index] = native;
}

void TestHost::setFileInformation(UBYTE8 address, const FILE_INFORMATION& info)
{
    fileInfo_[address] = info;
}

void TestHost::setCompilationSetting(COMPILATION_SETTING_TYPE setting, UBYTE1 value)
{
    settings_[setting] = value;
}

int TestHost::traceEnabledSlot()
{
    TestHost* host = installedHost;
    // Reads the installed host rather than any particular object, since the slot is a plain
    // function.
    return host != nullptr && host->traceOn_ ? 1 : 0;
}

int TestHost::traceSlot(const char* component, const char* text)
{
    // A null component or text is captured as an empty string; with no host installed the line is
    // lost, and the slot still answers 0.
    if (TestHost* host = installedHost)
        host->capture({component ? component : "", text ? text : "", 0, false});
    return 0;
}

int TestHost::traceWithIdSlot(unsigned id, const char* component, const char* text)
{
    if (TestHost* host = installedHost)
        host->capture({component ? component : "", text ? text : "", id, true});
    return 0;
}
