// The callbacks of the simulated host's service table. Each one logs its
// call with decoded arguments, honours what the test programmed for its slot
// (an answer or a throw), and otherwise answers from the host's model.

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>

#include "testhost/CodePageConverter.h"
#include "testhost/DwarfExpression.h"
#include "testhost/HostLock.h"
#include "testhost/TestHost.h"

namespace {

// The format attribute lets the compiler check each call's arguments against the format string f.
std::string format(const char* f, ...) __attribute__((format(NORVEXA_PRINTF_FORMAT, 1, 2)));
std::string format(const char* f, ...)
{
    // Output longer than 511 characters is cut off by vsnprintf, which still ends the buffer with
    // a terminating zero, so the string built at return is always terminated.
    char buffer[512];
    va_list args;
    va_start(args, f);
    std::vsnprintf(buffer, sizeof buffer, f, args);
    va_end(args);
    return buffer;
}

// The name a context handle is logged under: "null", the name of a context
// the host made, or "unknown" for a handle it did not make.
std::string ctxName(EXPR_CTX ctx)
{
    // A null handle is named before any host lookup, so it logs as "null" even when no host is
    // current.
    if (ctx == nullptr)
        return "null";
    const TestHost* h = TestHost::current();
    // A handle counts as the host's own only when its record lookup gives back that same handle;
    // with no current host every non-null handle logs as "unknown".
    return h != nullptr && h->record(ctx) == ctx ? ctx->name : "unknown";
}

UBYTE8 addressValue(const EE_ADDR& a)
{
    // A 32-bit address uses only addrLow; any other width joins both halves, e.g. addrHigh 0x1 and
    // addrLow 0x20 give 0x100000020. The width is not checked here, so callers that care test
    // validAddress first.
    return a.width == 32 ? a.addrLow : (UBYTE8(a.addrHigh) << 32) | a.addrLow;
}

bool validAddress(const EE_ADDR& a)
{
    // Only widths 32 and 64 are accepted; every other width is rejected by the memory and
    // file-information slots.
    return a.width == 32 || a.width == 64;
}

std::string addressText(const EE_ADDR& a)
{
    // An unusable width is logged with its number, e.g. width 16 gives "invalid(16)".
    if (!validAddress(a))
        return format("invalid(%u)", static_cast<unsigned>(a.width));
    // The text is the hex value, a slash and the width, e.g. "0x100000020/64".
    return format("0x%" PRIx64 "/%u", static_cast<std::uint64_t>(addressValue(a)), static_cast<unsigned>(a.width));
}

const char* text(const void* p)
{
    // Keeps a null pointer away from %s in the log formats by substituting "(null)".
    return p != nullptr ? static_cast<const char*>(p) : "(null)";
}

bool sameName(const char* a, const char* b, bool caseSensitive)
{
    // A missing name never matches, not even another missing name.
    if (a == nullptr || b == nullptr)
        return false;
    // strcasecmp compares without regard to ASCII letter case.
    return caseSensitive ? std::strcmp(a, b) == 0 : strcasecmp(a, b) == 0;
}

// True when ctx (a record of the host) is context or lies inside it.
bool within(EXPR_CTX ctx, EXPR_CTX context)
{
    // The walk starts at ctx itself, so a context counts as lying within itself.
    for (EXPR_CTX c = ctx; c != nullptr; c = c->container)
        if (c == context)
            return true;
    return false;
}

// True when a context record, or one of its containers, matches names
// regardless of case.
bool ignoresCase(EXPR_CTX ctx)
{
    // One case-insensitive context anywhere up the container chain makes the whole lookup
    // case-insensitive.
    for (EXPR_CTX c = ctx; c != nullptr; c = c->container)
        if (c->caseInsensitive)
            return true;
    return false;
}

} // namespace

// The slots are static members so their addresses fit the table's plain function pointers; each
// finds the host through TestHost::current, returns a fixed failure value when there is none, logs
// through enter, returns enter's value unchanged when it holds one, and only then consults the
// model under modelLock_.
struct HostSlots {
    static TestHost* host() { return TestHost::current(); }

    static int debuggerVersion(void* record)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_debuggerVersion, format("record=%p", record)))
            return *r;
        // The model lock is held until the slot returns, so the version record is read and written
        // under it.
        HostLock<std::recursive_mutex> model(h->modelLock_);
        auto* v = static_cast<DBG_VERSION_RECORD*>(record);
        // The caller's version is saved before the whole record is overwritten, because a host
        // version of 0 means the caller's value is kept: caller 3, host 0 gives 3.
        UBYTE2 version = v->version;
        *v = h->version_;
        if (v->version == 0)
            v->version = version;
        return 0;
    }

    static int getTypeEntry(EXPR_CTX ctx, UBYTE4 module, UBYTE4 index, TYPE_ENTRY** entry)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r =
                h->enter(HS_ExprGetTypeEntry, format("ctx=%s type={0x%x,%u}", ctxName(ctx).c_str(), module, index)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *entry = h->records_.type(TYPE_INDEX{module, index});
        return *entry != nullptr ? 0 : 1;
    }

    static int queryRegisterId(EXPR_CTX ctx, UBYTE1* name, UBYTEP* id)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprQueryRegisterId, format("ctx=%s name=%s", ctxName(ctx).c_str(), text(name))))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // The scan follows the map's order and stops at the first register whose name matches
        // ignoring case; the id returned is that register's map key. A null name never matches, so
        // the slot returns 1.
        for (const auto& [key, reg] : h->registers_)
            if (name != nullptr && strcasecmp(reg.name.c_str(), reinterpret_cast<const char*>(name)) == 0) {
                *id = key;
                return 0;
            }
        return 1;
    }

    static int queryRegisterInfo(EXPR_CTX ctx, UBYTEP id, UBYTE2* type, UBYTE2* bits)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprQueryRegisterInfo, format("ctx=%s id=%" PRIuPTR, ctxName(ctx).c_str(), id)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // An id with no register fails with 1 and leaves type and bits untouched.
        TestHost::Register* reg = h->findRegister(id);
        if (reg == nullptr)
            return 1;
        *type = reg->type;
        *bits = reg->bits;
        return 0;
    }

    static int getRegisterValue(EXPR_CTX ctx, UBYTEP id, UBYTE1* buffer)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprGetRegisterValue, format("ctx=%s id=%" PRIuPTR, ctxName(ctx).c_str(), id)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        TestHost::Register* reg = h->findRegister(id);
        if (reg == nullptr)
            return 1;
        // The byte count rounds bits up to whole bytes: 12 bits give 2 bytes, 64 bits give 8. The
        // caller's buffer must hold that many bytes.
        size_t n = (reg->bits + 7u) / 8u;
        for (size_t i = 0; i < n; ++i)
            buffer[i] = i < sizeof reg->value ? reg->value[i] : 0;
        return 0;
    }

    static int setRegisterValue(EXPR_CTX ctx, UBYTEP id, const UBYTE1* buffer)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprSetRegisterValue, format("ctx=%s id=%" PRIuPTR, ctxName(ctx).c_str(), id)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        TestHost::Register* reg = h->findRegister(id);
        if (reg == nullptr)
            return 1;
        size_t n = (reg->bits + 7u) / 8u;
        // At most the stored value's size is copied; any further bytes the bit count implies are
        // ignored.
        std::memcpy(reg->value, buffer, n < sizeof reg->value ? n : sizeof reg->value);
        return 0;
    }

    static int mapSection(EXPR_CTX ctx, UBYTE4 section, EE_ADDR* address)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2MapSection, format("ctx=%s section=%u", ctxName(ctx).c_str(), section)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // An unknown section number fails with 1 and leaves the address untouched.
        auto it = h->sections_.find(section);
        if (it == h->sections_.end())
            return 1;
        *address = it->second;
        return 0;
    }

    static int readMemory(EXPR_CTX ctx, EE_ADDR address, UBYTE4 count, void* buffer, UBYTE4* bytesRead)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2ReadMemory, format("ctx=%s address=%s count=%u", ctxName(ctx).c_str(),
                                                         addressText(address).c_str(), count)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // An address of unusable width fails with 1 before bytesRead is written.
        if (!validAddress(address))
            return 1;
        *bytesRead = h->memory_.read(addressValue(address), count, buffer);
        // A short read still reports how many bytes arrived but returns 6: asking for 16 bytes and
        // getting 10 sets bytesRead to 10 and returns 6.
        return *bytesRead == count ? 0 : 6;
    }

    static int writeMemory(EXPR_CTX ctx, EE_ADDR address, UBYTE4 count, const void* buffer, UBYTE4* written)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2WriteMemory, format("ctx=%s address=%s count=%u", ctxName(ctx).c_str(),
                                                          addressText(address).c_str(), count)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        if (!validAddress(address))
            return 1;
        *written = h->memory_.write(addressValue(address), count, buffer);
        // Only a write that stored nothing for a non-zero count returns 6; a partial write returns
        // 0 with the smaller count in written, and a count of 0 always returns 0.
        return (*written == 0 && count != 0) ? 6 : 0;
    }

    static int contextLocationType(EXPR_CTX ctx, UBYTE2* type)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprGetContextLocationType, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *type = ctx->locationType;
        return 0;
    }

    static int containingContext(EXPR_CTX ctx, EXPR_CTX* containing, UBYTE4* result)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprGetContainingContextInfo, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *containing = ctx->container;
        *result = ctx->containingResult;
        return 0;
    }

    static int numCallStackItems(EXPR_CTX ctx, UBYTE2* count)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprGetNumCallStackItems, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *count = static_cast<UBYTE2>(h->callStack(ctx).size());
        return 0;
    }

    static int callStackEntry(EXPR_CTX ctx, UBYTE2 item, CALLSTACK_ITEM2* entry)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2GetCallStackEntry, format("ctx=%s item=%u", ctxName(ctx).c_str(), item)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        const std::vector<CALLSTACK_ITEM2>& stack = h->callStack(ctx);
        // An item at or past the stack's end fails with 1 and leaves the entry untouched.
        if (item >= stack.size())
            return 1;
        *entry = stack[item];
        return 0;
    }

    // The entries named `name` visible from ctx (a record of the host): its
    // own, then its containers' (innermost first), among the symbols that
    // symbolsToSearch selects (0: every symbol).
    static std::vector<_SYMBOL_ENTRY*> search(TestHost* h, EXPR_CTX ctx, const UBYTE1* name, bool caseSensitive,
                                              UBYTE4 symbolsToSearch)
    {
        std::vector<_SYMBOL_ENTRY*> found;
        // Candidates come from symbolsByName under foldedName's form of the name; sameName below
        // then applies the requested case rule, so one key serves both case-sensitive and
        // case-insensitive searches.
        const std::string key = foldedName(reinterpret_cast<const char*>(name));
        // Contexts are visited innermost first, so the results list inner matches before outer
        // ones, in each context's stored order.
        for (EXPR_CTX c = ctx; c != nullptr; c = c->container) {
            const auto named = c->symbolsByName.find(key);
            if (named == c->symbolsByName.end())
                continue;
            for (_SYMBOL_ENTRY* e : named->second) {
                auto classes = h->searchClasses_.find(e);
                // An entry with no recorded class always passes; one with a class passes only when
                // it shares a bit with the mask. Class 0x4 is skipped under mask 0x3 and kept
                // under mask 0x6.
                if (symbolsToSearch != 0 && classes != h->searchClasses_.end() &&
                    (classes->second & symbolsToSearch) == 0)
                    continue;
                if (sameName(e->header.name, reinterpret_cast<const char*>(name), caseSensitive))
                    found.push_back(e);
            }
        }
        return found;
    }

    // The trace text of a symbol search's arguments.
    static std::string searchArguments(EXPR_CTX ctx, const UBYTE1* name, UBYTE4 kind, UBYTE4 symbolsToSearch)
    {
        // The kind argument is logged under the label caseSensitive.
        return format("ctx=%s name=%s caseSensitive=%u symbolsToSearch=0x%x", ctxName(ctx).c_str(), text(name), kind,
                      symbolsToSearch);
    }

    static int searchSymbol(EXPR_CTX ctx, UBYTE1* name, UBYTE4 kind, UBYTE4 symbolsToSearch, SYMBOL_ENTRY** entry)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprSearchForSymbolEntry, searchArguments(ctx, name, kind, symbolsToSearch)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // Slot 18's first word is the evaluator's case switch (0: ignore case).
        std::vector<_SYMBOL_ENTRY*> found = search(h, ctx, name, kind != 0 && !ignoresCase(ctx), symbolsToSearch);
        // No match returns 8; otherwise the innermost match wins, because search lists inner
        // contexts first.
        if (found.empty())
            return 8;
        *entry = found.front();
        return 0;
    }

    static int blockSymbol(EXPR_CTX ctx, SYMBOL_ENTRY** entry)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprGetBlockSymbol, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *entry = ctx->blockSymbol;
        return 0;
    }

    static int symbolWithinContext(SYMBOL_ENTRY* entry, EXPR_CTX ctx)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r =
                h->enter(HS_ExprSymbolEntryWithinContext,
                         format("entry=%s ctx=%s", entry ? text(entry->header.name) : "null", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        // declaredIn gets the handle mapped through record; a true answer returns 0, anything else
        // returns 8.
        return declaredIn(h->record(ctx), entry) ? 0 : 8;
    }

    static int searchSymbols(EXPR_CTX ctx, UBYTE1* name, UBYTE4 kind, UBYTE4 symbolsToSearch, SYMBOL_LIST** list)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2SearchForSymbolEntries, searchArguments(ctx, name, kind, symbolsToSearch)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // Slot 29's first word is no case switch: the context decides.
        (void)kind;
        // Here case sensitivity depends only on the context chain, so a sensitive search happens
        // exactly when no context up the chain ignores case.
        std::vector<_SYMBOL_ENTRY*> found = search(h, ctx, name, !ignoresCase(ctx), symbolsToSearch);
        if (found.empty())
            return 8;
        *list = h->records_.symbolList(found);
        return 0;
    }

    static int threadStaticBase(EXPR_CTX ctx, EE_ADDR* base)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2ComputeThreadStaticBase, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *base = ctx->threadStaticBase;
        return 0;
    }

    static int computeDwarfAddress(EXPR_CTX ctx, EE_ADDR* result, const UBYTE1* loc, UBYTE4 length, int frameIndex,
                                   const EE_ADDR* base)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2ComputeDWARFaddress,
                              format("ctx=%s length=%u frame=%d base=%s", ctxName(ctx).c_str(), length, frameIndex,
                                     base ? addressText(*base).c_str() : "null")))
            return *r;
        // The frame index is passed by address so dwarfAnswer can tell a frame-relative request
        // from an absolute one; dwarfAnswer takes the model lock itself, so none is held here.
        return h->dwarfAnswer(ctx, result, loc, length, &frameIndex, base);
    }

    static int computeAbsDwarfAddress(EXPR_CTX ctx, EE_ADDR* result, const UBYTE1* loc, UBYTE4 length,
                                      const EE_ADDR* base)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r =
                h->enter(HS_Expr2ComputeAbsDWARFaddress, format("ctx=%s length=%u base=%s", ctxName(ctx).c_str(),
                                                                length, base ? addressText(*base).c_str() : "null")))
            return *r;
        // A null frame index tells dwarfAnswer not to set a frame base.
        return h->dwarfAnswer(ctx, result, loc, length, nullptr, base);
    }

    static int topStackEntry(EXPR_CTX ctx, UBYTE1* isTopOfStack)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2GetTopStackEntry, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        const std::vector<CALLSTACK_ITEM2>& stack = h->callStack(ctx);
        *isTopOfStack = !stack.empty() && within(ctx, h->record(stack.front().context)) ? 1 : 0;
        return 0;
    }

    static UBYTE4 symbolEntries(EXPR_CTX ctx, SYMBOL_ENTRY** buffer, UBYTE4 capacity)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 0;
        if (auto r = h->enter(HS_ExprGetSymbolEntries, format("ctx=%s capacity=%u", ctxName(ctx).c_str(), capacity)))
            return static_cast<UBYTE4>(*r);
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // At most capacity entries are copied, but the full count is returned, so a caller can see
        // truncation and retry: 5 symbols with capacity 3 copy 3 and return 5.
        for (UBYTE4 i = 0; i < capacity && i < ctx->symbols.size(); ++i)
            buffer[i] = ctx->symbols[i];
        return static_cast<UBYTE4>(ctx->symbols.size());
    }

    static int linkAddress(EXPR_CTX ctx, UBYTE1* symbol, UBYTE4 section, EE_ADDR* address)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2GetLinkAddress,
                              format("ctx=%s symbol=%s section=%u", ctxName(ctx).c_str(), text(symbol), section)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // The key pairs the symbol text with the section; a null symbol is looked up as "(null)".
        auto it = h->linkAddresses_.find({text(symbol), section});
        if (it == h->linkAddresses_.end())
            return 1;
        *address = it->second;
        return 0;
    }

    static int callFunction(EXPR_CTX ctx, const void* function, UBYTE4 first, UBYTE4 second, void* result,
                            UBYTE4 parmCount, void* parms)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        (void)result;
        if (auto r =
                h->enter(HS_ExprCallFunction, format("ctx=%s function=%p words=%u,%u parms=%u at %p",
                                                     ctxName(ctx).c_str(), function, first, second, parmCount, parms)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // No function is run and result is never written; the slot only logs its arguments and
        // reports success.
        return 0;
    }

    static int contextType2(EXPR_CTX ctx)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 0;
        if (auto r = h->enter(HS_ExprGetContextType2, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // Without a host this slot returns 0, not 1, since the answer is the context's kind
        // itself.
        return ctx->kind;
    }

    static int keyAddress(EXPR_CTX ctx, void* key, EE_ADDR* address)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2GetKeyAddress, format("ctx=%s key=%p", ctxName(ctx).c_str(), key)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // Keys are matched by pointer identity, not by what they point at.
        auto it = h->keys_.find(key);
        if (it == h->keys_.end())
            return 1;
        *address = it->second;
        return 0;
    }

    static int nativeStackIndex(EXPR_CTX ctx, UBYTE4 index, UBYTE4* native)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2NativeStackIndex, format("ctx=%s index=%u", ctxName(ctx).c_str(), index)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        auto it = h->nativeIndex_.find(index);
        *native = it != h->nativeIndex_.end() ? it->second : index;
        return 0;
    }

    static UBYTE4 containedContexts(EXPR_CTX ctx, EXPR_CTX* contexts, UBYTE4 kind, UBYTE4 capacity)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 0;
        if (auto r = h->enter(HS_ExprGetContainedContexts,
                              format("ctx=%s kind=%u capacity=%u", ctxName(ctx).c_str(), kind, capacity)))
            return static_cast<UBYTE4>(*r);
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        UBYTE4 total = 0;
        // Kind 0 selects every contained context; otherwise only those of that kind count.
        for (EXPR_CTX c : ctx->contained)
            if (kind == 0 || c->kind == kind) {
                // Every match is counted but only the first capacity ones are stored, so the
                // return value can exceed capacity, just as in symbolEntries.
                if (total < capacity)
                    contexts[total] = c;
                ++total;
            }
        return total;
    }

    static int linkName(EXPR_CTX ctx, const EE_ADDR* address, const UBYTE1** first, const UBYTE1** second,
                        const UBYTE1** third)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_ExprGetLinkName, format("ctx=%s address=%s", ctxName(ctx).c_str(),
                                                         address ? addressText(*address).c_str() : "null")))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // A null address is still logged, then fails with 1; an address with no link names returns
        // 8.
        if (address == nullptr)
            return 1;
        // The key is addressValue with no width check, so any width other than 32 joins both
        // halves.
        auto it = h->linkNames_.find(addressValue(*address));
        if (it == h->linkNames_.end())
            return 8;
        // The returned pointers point into the host's own strings, and each output is filled only
        // when the caller passed a place for it.
        auto out = [](const std::string& s) { return reinterpret_cast<const UBYTE1*>(s.c_str()); };
        if (first)
            *first = out(it->second.first);
        if (second)
            *second = out(it->second.second);
        if (third)
            *third = out(it->second.third);
        return 0;
    }

    static int typeByName(EXPR_CTX ctx, const char* name, UBYTE1 flag, TYPE_ENTRY** entry)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2GetTypeByName,
                              format("ctx=%s name=%s flag=%u", ctxName(ctx).c_str(), text(name), flag)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *entry = name != nullptr ? h->records_.typeByName(name) : nullptr;
        // A null name or an unknown type returns 3, not the 1 most other lookups use.
        return *entry != nullptr ? 0 : 3;
    }

    static int compilationSetting(EXPR_CTX ctx, UBYTE4 setting, COMPILATION_SETTING_VALUE* value)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 0;
        if (auto r =
                h->enter(HS_ExprGetCompilationSettingValue, format("ctx=%s setting=%u", ctxName(ctx).c_str(), setting)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        auto it = h->settings_.find(setting);
        // Here 1 means found and 0 means not found, no host or no value record; a programmed
        // answer is returned as it stands.
        if (it == h->settings_.end() || value == nullptr)
            return 0;
        value->value = it->second;
        return 1;
    }

    static int playbackMode()
    {
        TestHost* h = host();
        if (h == nullptr)
            return 0;
        if (auto r = h->enter(HS_ExprGetPlaybackMode, ""))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        // Only playback_ decides the mode: 1 when set, 0 otherwise.
        return h->playback_ ? 1 : 0;
    }

    static UBYTE4 pathPoint(UBYTE4* point)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 0;
        if (auto r = h->enter(HS_ExprGetPathPoint, format("point=%p", static_cast<void*>(point))))
            return static_cast<UBYTE4>(*r);
        HostLock<std::recursive_mutex> model(h->modelLock_);
        // The point is written only when the caller gives a place for it, and the return value
        // comes separately from pathAnswer_.
        if (point != nullptr)
            *point = h->pathPoint_;
        return h->pathAnswer_;
    }

    static int sessionId(EXPR_CTX ctx, UBYTE4* id)
    {
        TestHost* h = host();
        if (h == nullptr)
            return 1;
        if (auto r = h->enter(HS_Expr2GetSessionId, format("ctx=%s", ctxName(ctx).c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        *id = h->sessionId_;
        return 0;
    }

    static int ebcdicConvert(EXPR_CTX ctx, const void* source, UBYTE2 sourceLength, void* target, UBYTE2 targetLength,
                             const char* codePage, int conversion)
    {
        TestHost* h = host();
        if (h == nullptr)
            return -1;
        // The call log shows the source bytes in hex (at most 64).
        std::string bytes;
        const auto* sourceBytes = static_cast<const unsigned char*>(source);
        // Each byte becomes two hex digits, so 64 bytes make 128 characters; the whole log line is
        // still limited by format's 512-byte buffer.
        for (unsigned i = 0; sourceBytes != nullptr && i < sourceLength && i < 64; ++i)
            bytes += format("%02X", sourceBytes[i]);
        if (auto r = h->enter(HS_ExprEbcdicConvert,
                              format("ctx=%s sourceLength=%u targetLength=%u codePage=%s conversion=%d source=%s",
                                     ctxName(ctx).c_str(), sourceLength, targetLength, text(codePage), conversion,
                                     bytes.c_str())))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // A null or empty code page falls back to the host's default when one is set; otherwise it
        // goes to the converter as given.
        if ((codePage == nullptr || *codePage == 0) && !h->defaultCodePage_.empty())
            codePage = h->defaultCodePage_.c_str();
        // The converter's result is returned directly, so its status codes reach the caller
        // unchanged.
        return codepage::convert(codePage, conversion, source, sourceLength, target, targetLength);
    }

    static const char* codepageName(EXPR_CTX ctx)
    {
        TestHost* h = host();
        if (h == nullptr)
            return nullptr;
        // Any programmed answer yields null whatever its value, since this slot returns a name
        // rather than a status.
        if (h->enter(HS_ExprGetCodepage, format("ctx=%s", ctxName(ctx).c_str())))
            return nullptr; // a programmed answer means "none"
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // The context's own code page wins; without one the host default is used, and null is
        // returned when that is empty too.
        if (ctx->codePage.empty())
            return h->defaultCodePage_.empty() ? nullptr : h->defaultCodePage_.c_str();
        return ctx->codePage.c_str();
    }

    static void* rawDebugData(EXPR_CTX ctx, UBYTE4* size)
    {
        TestHost* h = host();
        if (h == nullptr)
            return nullptr;
        // As with codepageName, a programmed answer yields null whatever its value.
        if (h->enter(HS_ExprGetRawDbgData, format("ctx=%s", ctxName(ctx).c_str())))
            return nullptr;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        // The size is written only when the caller gives a place for it; the data pointer is
        // returned as stored, null included.
        if (size != nullptr)
            *size = h->rawSize_;
        return h->rawData_;
    }

    static int fileInfo(EXPR_CTX ctx, EE_ADDR address, void* buffer, UBYTE4 size)
    {
        TestHost* h = host();
        // This slot reports failures as negative numbers: -4 with no host, -2 for an unusable
        // address or one with no entry, -3 for a buffer too small for the record.
        if (h == nullptr)
            return -4;
        if (auto r = h->enter(HS_ExprGetFileInfo, format("ctx=%s address=%s size=%u", ctxName(ctx).c_str(),
                                                         addressText(address).c_str(), size)))
            return *r;
        HostLock<std::recursive_mutex> model(h->modelLock_);
        ctx = h->record(ctx);
        auto it = h->fileInfo_.find(addressValue(address));
        if (!validAddress(address) || it == h->fileInfo_.end())
            return -2;
        if (size < sizeof(FILE_INFORMATION))
            return -3;
        // Exactly one record's bytes are copied, even when the buffer is larger.
        std::memcpy(buffer, &it->second, sizeof(FILE_INFORMATION));
        return 0;
    }
};

int TestHost::dwarfAnswer(EXPR_CTX ctx, EE_ADDR* result, const UBYTE1* loc, UBYTE4 length, const int* frameIndex,
                          const EE_ADDR* base)
{
    // The DWARF slots call this without holding the lock, so it takes the lock here and maps ctx
    // through record itself.
    HostLock<std::recursive_mutex> model(modelLock_);
    ctx = record(ctx);
    dwarf::Inputs in;
    in.memory = &memory_;
    // A location type of 4 selects 8-byte addresses for the evaluation and a 64-bit result.
    const bool wide = ctx->locationType == 4;
    in.addressSize = wide ? 8 : 4;
    // An absolute address needs no frame: a frame-relative expression
    // fails there.
    if (frameIndex != nullptr) {
        const std::vector<CALLSTACK_ITEM2>& stack = callStack(ctx);
        // A frame index inside the stack takes that entry's stack base; a negative or too-large
        // index falls back to the context's own frame base, e.g. index 5 on a 3-entry stack uses
        // ctx->frameBase.
        if (*frameIndex >= 0 && static_cast<size_t>(*frameIndex) < stack.size())
            in.frameBase = addressValue(stack[*frameIndex].stackBase);
        else
            in.frameBase = ctx->frameBase;
    }
    // An object address is supplied only for a non-null base of usable width.
    if (base != nullptr && validAddress(*base))
        in.objectAddress = addressValue(*base);
    dwarf::Result r = dwarf::evaluate(loc, length, in);
    // Any evaluation failure returns 1 and leaves the result untouched.
    if (!r.ok)
        return 1;
    // A non-zero dwarfWidth_ overrides the width the location type implies.
    UBYTE4 width = dwarfWidth_ != 0 ? dwarfWidth_ : (wide ? 64 : 32);
    *result = EE_ADDR{width, static_cast<UBYTE4>(r.value), static_cast<UBYTE4>(r.value >> 32)};
    return 0;
}

void TestHost::fillTable()
{
    // Zeroing the table first leaves every slot not assigned below null.
    table_ = DBG2_SERVICE_FUNCTIONS{};
    // The table records its own size.
    table_.size = sizeof table_;
    table_.debuggerVersion = &HostSlots::debuggerVersion;
    table_.ExprGetTypeEntry = &HostSlots::getTypeEntry;
    table_.ExprQueryRegisterId = &HostSlots::queryRegisterId;
    table_.ExprQueryRegisterInfo = &HostSlots::queryRegisterInfo;
    table_.ExprGetRegisterValue = &HostSlots::getRegisterValue;
    table_.ExprSetRegisterValue = &HostSlots::setRegisterValue;
    table_.Expr2MapSection = &HostSlots::mapSection;
    table_.Expr2ReadMemory = &HostSlots::readMemory;
    table_.Expr2WriteMemory = &HostSlots::writeMemory;
    table_.ExprGetContextLocationType = &HostSlots::contextLocationType;
    table_.ExprGetContainingContextInfo = &HostSlots::containingContext;
    table_.ExprGetNumCallStackItems = &HostSlots::numCallStackItems;
    table_.Expr2GetCallStackEntry = &HostSlots::callStackEntry;
    table_.ExprSearchForSymbolEntry = &HostSlots::searchSymbol;
    table_.ExprGetBlockSymbol = &HostSlots::blockSymbol;
    table_.ExprSymbolEntryWithinContext = &HostSlots::symbolWithinContext;
    table_.Expr2SearchForSymbolEntries = &HostSlots::searchSymbols;
    table_.Expr2ComputeThreadStaticBase = &HostSlots::threadStaticBase;
    // The three trace slots come from TestHost itself rather than HostSlots.
    table_.Expr2TraceEnabled = &TestHost::traceEnabledSlot;
    table_.Expr2Trace = &TestHost::traceSlot;
    table_.Expr2TraceWithID = &TestHost::traceWithIdSlot;
    table_.Expr2ComputeDWARFaddress = &HostSlots::computeDwarfAddress;
    table_.Expr2ComputeAbsDWARFaddress = &HostSlots::computeAbsDwarfAddress;
    table_.Expr2GetTopStackEntry = &HostSlots::topStackEntry;
    table_.ExprGetSymbolEntries = &HostSlots::symbolEntries;
    table_.Expr2GetLinkAddress = &HostSlots::linkAddress;
    table_.ExprCallFunction = &HostSlots::callFunction;
    table_.ExprGetContextType2 = &HostSlots::contextType2;
    table_.Expr2GetKeyAddress = &HostSlots::keyAddress;
    table_.Expr2NativeStackIndex = &HostSlots::nativeStackIndex;
    table_.ExprGetContainedContexts = &HostSlots::containedContexts;
    table_.ExprGetLinkName = &HostSlots::linkName;
    table_.Expr2GetTypeByName = &HostSlots::typeByName;
    table_.ExprGetCompilationSettingValue = &HostSlots::compilationSetting;
    table_.ExprGetPlaybackMode = &HostSlots::playbackMode;
    table_.ExprGetPathPoint = &HostSlots::pathPoint;
    table_.Expr2GetSessionId = &HostSlots::sessionId;
    table_.ExprEbcdicConvert = &HostSlots::ebcdicConvert;
    table_.ExprGetCodepage = &HostSlots::codepageName;
    table_.ExprGetRawDbgData = &HostSlots::rawDebugData;
    table_.ExprGetFileInfo = &HostSlots::fileInfo;
}
