/*
 * Fills sixteen slots of a TestHost's service table with plain functions that answer straight from
 * the installed host's model: memory, compilation settings, playback mode, contexts, call stacks,
 * symbol search, type entries, sections and DWARF locations. Each function looks up
 * TestHost::current() on every call rather than keeping the host passed to makeQuiet, so the
 * answers come from whichever host is installed when the evaluator calls. None of them goes
 * through the host's call log or its programmed answers. With no host installed, the
 * compilation-setting, playback-mode and context-type slots answer 0 and the others answer 1.
 */
#include "testhost/QuietSlots.h"

#include <strings.h>

#include <cstring>

#include "testhost/TestHost.h"

namespace {

// The address an EE_ADDR of width 32 or 64 holds.
UBYTE8 addressOf(const EE_ADDR& address)
{
    // A width of 32 uses the low word alone. Any other width (the callers admit only 64) joins the
    // two words, so addrHigh 0x1 and addrLow 0x10 give 0x100000010.
    return address.width == 32 ? address.addrLow : (UBYTE8(address.addrHigh) << 32) | address.addrLow;
}

int quietRead(EXPR_CTX, EE_ADDR address, UBYTE4 count, void* buffer, UBYTE4* bytesRead)
{
    TestHost* h = TestHost::current();
    if (h == nullptr || (address.width != 32 && address.width != 64))
        return 1;
    const UBYTE8 at = addressOf(address);
    *bytesRead = h->memory().read(at, count, buffer);
    // A short read answers 6, and bytesRead holds what was read: asking for 8 bytes and getting 5
    // gives rc 6 with 5.
    return *bytesRead == count ? 0 : 6;
}

int quietWrite(EXPR_CTX, EE_ADDR address, UBYTE4 count, const void* buffer, UBYTE4* written)
{
    TestHost* h = TestHost::current();
    if (h == nullptr || (address.width != 32 && address.width != 64))
        return 1;
    const UBYTE8 at = addressOf(address);
    *written = h->memory().write(at, count, buffer);
    // Unlike a read, a partial write answers 0. Only a non-empty request that stored nothing
    // answers 6, and a zero-byte write answers 0.
    return (*written == 0 && count != 0) ? 6 : 0;
}

int quietCompilationSetting(EXPR_CTX, UBYTE4 setting, COMPILATION_SETTING_VALUE* value)
{
    TestHost* h = TestHost::current();
    const UBYTE1* set = h != nullptr ? h->compilationSetting(setting) : nullptr;
    // Here 1 means found and 0 means no setting, no host or nowhere to put it, the reverse of the
    // rc convention the other slots use.
    if (set == nullptr || value == nullptr)
        return 0;
    value->value = *set;
    return 1;
}

int quietPlaybackMode()
{
    TestHost* h = TestHost::current();
    return h != nullptr && h->playbackMode() ? 1 : 0;
}

int quietContextType(EXPR_CTX ctx)
{
    TestHost* h = TestHost::current();
    // record() maps null and unknown handles to the unknown context, so there is always a record
    // to read the kind from.
    return h != nullptr ? h->record(ctx)->kind : 0;
}

int quietCallStackCount(EXPR_CTX ctx, UBYTE2* count)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    *count = static_cast<UBYTE2>(h->callStack(h->record(ctx)).size());
    return 0;
}

int quietCallStackEntry(EXPR_CTX ctx, UBYTE2 item, CALLSTACK_ITEM2* entry)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    const std::vector<CALLSTACK_ITEM2>& stack = h->callStack(h->record(ctx));
    // An index past the end answers 1 and leaves entry unchanged.
    if (item >= stack.size())
        return 1;
    *entry = stack[item];
    return 0;
}

int quietWithinContext(SYMBOL_ENTRY* entry, EXPR_CTX ctx)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    // declaredIn decides; 8 is the same rc that a search finding nothing answers.
    return declaredIn(h->record(ctx), entry) ? 0 : 8;
}

bool ignoresCase(const LCC_Eval_Context_Info* ctx)
{
    // The context counts as case-blind when it or any of its containers is marked caseInsensitive;
    // the walk ends at the first null container.
    for (const LCC_Eval_Context_Info* c = ctx; c != nullptr; c = c->container)
        if (c->caseInsensitive)
            return true;
    return false;
}

// The first symbol named name visible from ctx among those symbolsToSearch
// selects (0: every symbol), searched as slot 18 does.
int quietSearch(EXPR_CTX ctx, UBYTE1* name, UBYTE4 kind, UBYTE4 symbolsToSearch, SYMBOL_ENTRY** entry)
{
    TestHost* h = TestHost::current();
    if (h == nullptr || name == nullptr)
        return 1;
    const LCC_Eval_Context_Info* record = h->record(ctx);
    const char* wanted = reinterpret_cast<const char*>(name);
    // Case matters only when the caller's kind word is nonzero and no context up the chain ignores
    // case; with kind 0 every compare uses strcasecmp.
    const bool caseSensitive = kind != 0 && !ignoresCase(record);
    // The index is keyed by foldedName, the same function declare uses, so one lookup per context
    // finds every candidate, and the exact or case-blind compare below picks among them.
    const std::string key = foldedName(wanted);
    // Contexts are searched innermost first, so a name declared in an inner context hides the same
    // name in its container.
    for (const LCC_Eval_Context_Info* c = record; c != nullptr; c = c->container) {
        const auto named = c->symbolsByName.find(key);
        if (named == c->symbolsByName.end())
            continue;
        for (_SYMBOL_ENTRY* e : named->second) {
            // An entry declared with search classes is skipped unless one of its bits is in
            // symbolsToSearch; an entry declared without them carries all bits.
            if (symbolsToSearch != 0 && (h->searchClasses(e) & symbolsToSearch) == 0)
                continue;
            const char* text = e->header.name;
            if (text != nullptr && (caseSensitive ? std::strcmp(text, wanted) : strcasecmp(text, wanted)) == 0) {
                *entry = e;
                return 0;
            }
        }
    }
    return 8;
}

int quietTypeEntry(EXPR_CTX, UBYTE4 module, UBYTE4 index, TYPE_ENTRY** entry)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    *entry = h->records().type(TYPE_INDEX{module, index});
    // A type the store does not hold answers 1, with entry set to null.
    return *entry != nullptr ? 0 : 1;
}

int quietMapSection(EXPR_CTX, UBYTE4 section, EE_ADDR* address)
{
    TestHost* h = TestHost::current();
    const EE_ADDR* base = h != nullptr ? h->section(section) : nullptr;
    if (base == nullptr)
        return 1;
    *address = *base;
    return 0;
}

int quietLocationType(EXPR_CTX ctx, UBYTE2* type)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    *type = h->record(ctx)->locationType;
    return 0;
}

int quietContaining(EXPR_CTX ctx, EXPR_CTX* containing, UBYTE4* result)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    const LCC_Eval_Context_Info* record = h->record(ctx);
    *containing = record->container;
    *result = record->containingResult;
    return 0;
}

int quietBlockSymbol(EXPR_CTX ctx, SYMBOL_ENTRY** entry)
{
    TestHost* h = TestHost::current();
    if (h == nullptr)
        return 1;
    *entry = h->record(ctx)->blockSymbol;
    return 0;
}

int quietDwarfAddress(EXPR_CTX ctx, EE_ADDR* result, const UBYTE1* loc, UBYTE4 length, int frameIndex,
                      const EE_ADDR* base)
{
    TestHost* h = TestHost::current();
    return h != nullptr ? h->dwarfAnswer(ctx, result, loc, length, &frameIndex, base) : 1;
}

int quietAbsDwarfAddress(EXPR_CTX ctx, EE_ADDR* result, const UBYTE1* loc, UBYTE4 length, const EE_ADDR* base)
{
    TestHost* h = TestHost::current();
    return h != nullptr ? h->dwarfAnswer(ctx, result, loc, length, nullptr, base) : 1;
}

} // namespace

// Only these sixteen fields are replaced; every other slot keeps whatever the table already held.
void makeQuiet(TestHost& host)
{
    host.table().Expr2ReadMemory = &quietRead;
    host.table().Expr2WriteMemory = &quietWrite;
    host.table().ExprGetCompilationSettingValue = &quietCompilationSetting;
    host.table().ExprGetPlaybackMode = &quietPlaybackMode;
    host.table().ExprGetContextType2 = &quietContextType;
    host.table().ExprGetNumCallStackItems = &quietCallStackCount;
    host.table().Expr2GetCallStackEntry = &quietCallStackEntry;
    host.table().ExprSymbolEntryWithinContext = &quietWithinContext;
    host.table().ExprSearchForSymbolEntry = &quietSearch;
    host.table().ExprGetTypeEntry = &quietTypeEntry;
    host.table().Expr2MapSection = &quietMapSection;
    host.table().ExprGetContextLocationType = &quietLocationType;
    host.table().ExprGetContainingContextInfo = &quietContaining;
    host.table().ExprGetBlockSymbol = &quietBlockSymbol;
    host.table().Expr2ComputeDWARFaddress = &quietDwarfAddress;
    host.table().Expr2ComputeAbsDWARFaddress = &quietAbsDwarfAddress;
}
