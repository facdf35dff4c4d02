// SVC: one wrapper per host service slot.

#include "services/SVC.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "HostRecordAccess.h"
#include "services/CurrentEnvironmentQueries.h"
#include "services/DescriptorValueMemo.h"
#include "services/InvalidOp.h"
#include "services/SVCState.h"

// ---------------------------------------------------------------------------
// Error raising and the host service wrappers
// ---------------------------------------------------------------------------

namespace {

// The host's return code: the low 16 bits of its answer, as a signed number
// so that a negative answer reads as such in the trace.
int returnCode(int word)
{
    // Only the low half of the answer counts: 0x0001FFFF gives 0xFFFF, read as -1, and 0x00010008
    // gives 8.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(word & 0xFFFF));
}

// The failure of a call through a slot the host left null: the error names
// the service, so that a host's developer sees which slot to fill.
[[noreturn, gnu::cold, gnu::noinline]] void missingSlot(const DBG2_SERVICE_FUNCTIONS& table, const void* slot,
                                                        const char* function, unsigned line)
{
    // The slot's byte offset in the table divided by the pointer size is its slot number, which
    // serviceName turns into text; with 8-byte pointers, offset 16 gives slot 2, "ExprGetTypeEntry
    // (2)".
    const auto offset =
        static_cast<std::size_t>(static_cast<const char*>(slot) - reinterpret_cast<const char*>(&table));
    throw InvalidOp::missingService(function, line, static_cast<unsigned>(offset / sizeof(void*)));
}

// A slot of the installed table, or InvalidOp RTRC_IntfRoutineFailed naming
// the service when the host left it null.
template <auto member>
auto requireSlot(const char* function, unsigned line)
{
    // The table is read on every call, so a wrapper always uses the slot installed at that moment.
    const DBG2_SERVICE_FUNCTIONS& table = SVCState::table();
    const auto slot = table.*member;
    // A null slot throws before anything is passed to the host; otherwise the slot is returned
    // with its own function-pointer type.
    if (slot == nullptr) [[unlikely]]
        missingSlot(table, &(table.*member), function, line);
    return slot;
}

// The full text of an address as the traces show it: "0x" and 8 or 16
// hexadecimal digits by its width, "Invalid" for any other width.
struct AddressText {
    char text[24];
    explicit AddressText(const EE_ADDR& address)
    {
        // 24 bytes hold "0x", 16 digits and the terminator. Example: width 64 with high 0x1 and
        // low 0x2000 gives "0x0000000100002000".
        if (address.width == 32)
            std::snprintf(text, sizeof text, "0x%8.8x", static_cast<unsigned>(address.addrLow));
        else if (address.width == 64)
            std::snprintf(text, sizeof text, "0x%16.16llx",
                          (static_cast<unsigned long long>(address.addrHigh) << 32) | address.addrLow);
        else
            std::snprintf(text, sizeof text, "Invalid");
    }
};

// The DWARF base-address argument: null, or a 64-bit EE_ADDR of the base.
struct DwarfBase {
    EE_ADDR record{};
    const EE_ADDR* pointer = nullptr;
    // The record lives inside the object, so pointer stays valid while the DwarfBase does; each
    // caller keeps it local across the host call. A null base passes a null pointer.
    explicit DwarfBase(const UBYTE8* base)
    {
        if (base != nullptr) {
            record.width = 64;
            // The 64-bit base is split into its low and high 32 bits.
            record.addrLow = static_cast<UBYTE4>(*base);
            record.addrHigh = static_cast<UBYTE4>(*base >> 32);
            pointer = &record;
        }
    }
};

// The contained contexts one request may list, and how often the list is
// regrown when the host reports more than there is room for.
constexpr UBYTE4 containedContextsLimit = 1u << 20;
// Together with the first request, at most five calls are made before the list is refused.
constexpr unsigned containedContextsRegrowths = 4;

// Pointers are written as integers, to match the PRIxPTR formats of the trace lines.
std::uintptr_t traced(const void* pointer)
{
    return reinterpret_cast<std::uintptr_t>(pointer);
}

// A null name is written as an empty text in error and trace lines.
const char* textOrEmpty(const void* text)
{
    return text != nullptr ? static_cast<const char*>(text) : "";
}

} // namespace

DBG_VERSION_RECORD* SVC::debuggerVersion()
{
    // One record per thread: two requests asking at once never see each
    // other's half-written answer.
    thread_local DBG_VERSION_RECORD record{};
    // Preset before every call. A host that throws gets the record zeroed and the same version set
    // again, so the caller never sees a half-filled answer.
    record.version = 5;
    EXPR_DEBUGGER_VERSION slot = SVCState::table().debuggerVersion;
    if (slot == nullptr)
        return &record;
    try {
        slot(&record);
    } catch (...) {
        std::memset(&record, 0, sizeof record);
        record.version = 5;
    }
    return &record;
}

const _TYPE_ENTRY* SVC::placeholderTypeEntry()
{
    // Built once on first use and shared: a zeroed entry made a typedef with an empty name and the
    // fixed aliased index shown.
    static const _TYPE_ENTRY placeholder = [] {
        _TYPE_ENTRY entry;
        std::memset(&entry, 0, sizeof entry);
        entry.typedef_.leaf = TE_TYPEDEF;
        entry.typedef_.aliasedType = TYPE_INDEX{0, 151};
        entry.typedef_.name = "";
        return entry;
    }();
    return &placeholder;
}

namespace {

// The host's entry for index, the placeholder when it gives none; kept in
// the environment's cache unless the request is COBOL's.
inline const _TYPE_ENTRY* hostTypeEntry(const LCC_Eval_Context_Info* ctx, TYPE_INDEX index, bool cobol,
                                        const char* function, bool trace)
{
    EXPR_GET_TYPE_ENTRY slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetTypeEntry>(function, __LINE__);
    TYPE_ENTRY* entry = nullptr;
    int rc = returnCode(slot(ctx, index.module, index.index, &entry));
    if (trace)
        SVC::fTrace(function, __LINE__, "after ExprGetTypeEntry: %08" PRIxPTR, traced(entry));
    // A nonzero return code or a null entry gives the placeholder rather than an error, so a type
    // walk goes on.
    const _TYPE_ENTRY* result = (rc != 0 || entry == nullptr) ? SVC::placeholderTypeEntry() : entry;
    // A decimal record whose scale and decimal places disagree would be read
    // one way for its value and the other for its arithmetic: it is taken
    // for no record at all, so every use of it is refused as a type that
    // cannot be resolved, naming the item.
    int scale = 0, places = 0;
    if (decimalRecordDisagrees(*result, scale, places)) [[unlikely]] {
        SVC::fTrace(function, __LINE__, "type %lx(%d): a decimal record of scale %d and %d decimal places",
                    static_cast<unsigned long>(index.module), static_cast<int>(index.index), scale, places);
        result = SVC::placeholderTypeEntry();
    }
    // COBOL results are never cached, so a COBOL request asks the host again each time the type is
    // not among the created types.
    if (!cobol)
        CurrentEnvironment::cacheTypeEntry(index, result);
    return result;
}

// ExprGetTypeEntry while tracing is on: the look-up with its trace lines,
// written as made by function. Kept apart, so that the look-up without
// them has few registers to save.
[[gnu::noinline]] const _TYPE_ENTRY* tracedTypeEntry(const LCC_Eval_Context_Info* ctx, TYPE_INDEX index,
                                                     const char* function)
{
    // The same order as the untraced look-up: the cached entry (skipped for COBOL), then the
    // created types, then the host. Tracing therefore never changes which entry is returned.
    const CurrentEnvironment::HeldTypeEntry held = CurrentEnvironment::heldTypeEntry(index);
    const bool cobol = held.cobol;
    if (!cobol) {
        SVC::fTrace(function, __LINE__, "cached type: %08" PRIxPTR, traced(held.cached));
        if (held.cached != nullptr)
            return held.cached;
    }
    const _TYPE_ENTRY* created = held.created;
    SVC::fTrace(function, __LINE__, "created type: %08" PRIxPTR, traced(created));
    if (created != nullptr) {
        SVC::fTrace(function, __LINE__, "found typenode for type %lx(%d) in created types: %08" PRIxPTR,
                    static_cast<unsigned long>(index.module), static_cast<int>(index.index), traced(created));
        return created;
    }
    return hostTypeEntry(ctx, index, cobol, function, true);
}

} // namespace

const _TYPE_ENTRY* SVC::ExprGetTypeEntry(const LCC_Eval_Context_Info* ctx, TYPE_INDEX index)
{
    // Module 0 gives null without asking the caches or the host.
    if (index.module == 0)
        return nullptr;
    // Every type walk asks here: the trace lines are made only when written.
    if (tracing()) [[unlikely]]
        return tracedTypeEntry(ctx, index, __PRETTY_FUNCTION__);
    // A COBOL request holds no cached entry.
    const CurrentEnvironment::HeldTypeEntry held = CurrentEnvironment::heldTypeEntry(index);
    if (held.cached != nullptr)
        return held.cached;
    if (held.created != nullptr)
        return held.created;
    return hostTypeEntry(ctx, index, held.cobol, __PRETTY_FUNCTION__, false);
}

UBYTEP SVC::ExprQueryRegisterId(const LCC_Eval_Context_Info* ctx, UBYTE1* name)
{
    EXPR_QUERY_REGISTER_ID slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprQueryRegisterId>(__PRETTY_FUNCTION__, __LINE__);
    UBYTEP id = 0;
    int rc = returnCode(slot(ctx, name, &id));
    // The return code goes to throwError with the register's name for its text; the id is returned
    // when throwError comes back.
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Register = %s", textOrEmpty(name));
    return id;
}

void SVC::ExprQueryRegisterInfo(const LCC_Eval_Context_Info* ctx, UBYTEP id, UBYTE2* type, UBYTE2* bits)
{
    EXPR_QUERY_REGISTER_INFO slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprQueryRegisterInfo>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, id, type, bits));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Register id = %d", static_cast<int>(id));
}

int SVC::ExprGetRegisterValue(const LCC_Eval_Context_Info* ctx, UBYTEP id, UBYTE1* buffer)
{
    EXPR_GET_REGISTER_VALUE slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetRegisterValue>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, id, buffer));
    // Codes 0, 10 and 12 are handed back to the caller instead of being raised, so the caller can
    // tell them apart; every other code goes to throwError.
    if (rc == 0 || rc == 10 || rc == 12)
        return rc;
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Register id = %d", static_cast<int>(id));
    return rc;
}

void SVC::ExprSetRegisterValue(const LCC_Eval_Context_Info* ctx, UBYTEP id, const UBYTE1* buffer)
{
    // A written register or memory may hold an array descriptor.
    DescriptorValueMemo::forgetCurrent();
    EXPR_SET_REGISTER_VALUE slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprSetRegisterValue>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, id, buffer));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Register id = %d", static_cast<int>(id));
}

EE_ADDR SVC::Expr2MapSection(const LCC_Eval_Context_Info* ctx, UBYTE4 section)
{
    EXPR2_MAP_SECTION slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2MapSection>(__PRETTY_FUNCTION__, __LINE__);
    EE_ADDR address{};
    int rc = returnCode(slot(ctx, section, &address));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Section ID = %d", static_cast<int>(section));
    return address;
}

UBYTE4 SVC::Expr2ReadMemory(const LCC_Eval_Context_Info* ctx, const EE_ADDR& address, UBYTE4 count, void* buffer)
{
    EXPR2_READ_MEMORY slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ReadMemory>(__PRETTY_FUNCTION__, __LINE__);
    UBYTE4 bytesRead = 0;
    int rc = returnCode(slot(ctx, address, count, buffer, &bytesRead));
    // A host that claims more than was asked has read what was asked.
    if (bytesRead > count)
        bytesRead = count;
    // The trace line shows the count asked for, not the count read.
    if (SVCState::tracing())
        fTrace(__PRETTY_FUNCTION__, __LINE__, "Read %d bytes from location %s; rc = %d", static_cast<int>(count),
               AddressText(address).text, rc);
    // Every short read leaves defined bytes behind it: the rest is zeroed.
    auto zeroTail = [&] {
        if (buffer != nullptr && bytesRead < count)
            std::memset(static_cast<unsigned char*>(buffer) + bytesRead, 0, count - bytesRead);
    };
    // Code 6 with some bytes read counts as a short read. Example: count 8 with 3 bytes read
    // zeroes bytes 3 to 7 and returns 3. A short read with code 0 is zeroed the same way.
    if (rc == 0 || (rc == 6 && bytesRead != 0)) {
        zeroTail();
        return bytesRead;
    }
    // A read the host could not do is a memory failure (the host's own
    // failures, such as a bad context, keep their codes), so that the user
    // is told the storage could not be read.
    try {
        // Code 6 with nothing read reaches throwError with its own text; any other failing code
        // gets the plain address text.
        if (rc == 6)
            throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Failed ERROR_InvalidNumBytes.  Address = %s, Bytecount = %d",
                       AddressText(address).text, static_cast<int>(count));
        throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Address = %s, Bytecount = %d", AddressText(address).text,
                   static_cast<int>(count));
    } catch (const InvalidOp& error) {
        // Only errors that throwError makes RTRC_IntfRoutineFailed are turned into
        // RTRC_ReadMemoryFailed, which carries no text; every other code passes through unchanged.
        if (error.code() != InvalidOp::RTRC_IntfRoutineFailed)
            throw;
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    }
    return 0;
}

UBYTE4 SVC::Expr2WriteMemory(const LCC_Eval_Context_Info* ctx, const EE_ADDR& address, UBYTE4 count, const void* buffer)
{
    // Forgotten before the host is called, so the memo is dropped even when the write then fails.
    DescriptorValueMemo::forgetCurrent();
    EXPR2_WRITE_MEMORY slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2WriteMemory>(__PRETTY_FUNCTION__, __LINE__);
    UBYTE4 written = 0;
    int rc = returnCode(slot(ctx, address, count, buffer, &written));
    if (SVCState::tracing())
        fTrace(__PRETTY_FUNCTION__, __LINE__, "Write %d bytes to location %s; rc = %d", static_cast<int>(count),
               AddressText(address).text, rc);
    // On success, the host's written count is returned as it was given.
    if (rc == 0)
        return written;
    try {
        throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Address = %s, Bytecount = %d.  Written = %d",
                   AddressText(address).text, static_cast<int>(count), static_cast<int>(written));
    } catch (const InvalidOp& error) {
        // As with reads, only an RTRC_IntfRoutineFailed becomes RTRC_WriteMemoryFailed; other
        // codes keep their own errors.
        if (error.code() != InvalidOp::RTRC_IntfRoutineFailed)
            throw;
        throw InvalidOp(InvalidOp::RTRC_WriteMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    }
    return written;
}

UBYTE2 SVC::ExprGetContextLocationType(const LCC_Eval_Context_Info* ctx)
{
    EXPR_GET_CONTEXT_LOCATION_TYPE slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetContextLocationType>(__PRETTY_FUNCTION__, __LINE__);
    // Preset: a host that fails without answering leaves a defined 0.
    UBYTE2 type = 0;
    // The host's return code is not looked at.
    slot(ctx, &type);
    return type;
}

UBYTE4 SVC::ExprGetContainingContextInfo(const LCC_Eval_Context_Info* ctx, const LCC_Eval_Context_Info*& containing)
{
    EXPR_GET_CONTAINING_CONTEXT_INFO slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetContainingContextInfo>(__PRETTY_FUNCTION__, __LINE__);
    // Preset to null, so a host that fails without answering leaves no old pointer in the caller's
    // variable.
    containing = nullptr;
    UBYTE4 result = 0;
    int rc = returnCode(slot(ctx, &containing, &result));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return result;
}

UBYTE2 SVC::ExprGetNumCallStackItems(const LCC_Eval_Context_Info* ctx)
{
    EXPR_GET_NUM_CALL_STACK_ITEMS slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetNumCallStackItems>(__PRETTY_FUNCTION__, __LINE__);
    UBYTE2 count = 0;
    int rc = returnCode(slot(ctx, &count));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return count;
}

// Never throws, even for a missing slot: false for a missing slot or a nonzero code, and count is
// written only on success.
bool SVC::ExprGetNumCallStackItems(const LCC_Eval_Context_Info* ctx, UBYTE2& count)
{
    EXPR_GET_NUM_CALL_STACK_ITEMS slot = SVCState::table().ExprGetNumCallStackItems;
    UBYTE2 answer = 0;
    if (slot == nullptr || returnCode(slot(ctx, &answer)) != 0)
        return false;
    count = answer;
    return true;
}

void SVC::Expr2GetCallStackEntry(const LCC_Eval_Context_Info* ctx, UBYTE2 item, CALLSTACK_ITEM2* entry)
{
    EXPR2_GET_CALL_STACK_ENTRY slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2GetCallStackEntry>(__PRETTY_FUNCTION__, __LINE__);
    // A null entry is swapped for a local record, so the host always has somewhere to write; the
    // caller then learns only whether the call succeeded.
    CALLSTACK_ITEM2 scratch{};
    if (entry == nullptr)
        entry = &scratch;
    int rc = returnCode(slot(ctx, item, entry));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Item = %d", static_cast<int>(item));
}

SYMBOL_ENTRY* SVC::ExprSearchForSymbolEntry(const LCC_Eval_Context_Info* ctx, UBYTE1* name, UBYTE4 kind,
                                            UBYTE4 symbolsToSearch)
{
    EXPR_SEARCH_FOR_SYMBOL_ENTRY slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprSearchForSymbolEntry>(__PRETTY_FUNCTION__, __LINE__);
    SYMBOL_ENTRY* entry = nullptr;
    int rc = returnCode(slot(ctx, name, kind, symbolsToSearch, &entry));
    fTrace(__PRETTY_FUNCTION__, __LINE__, "rc = %d", rc);
    // Code 8 means no entry and gives null; any other nonzero code goes to throwError with the
    // name and search flags.
    if (rc == 8)
        return nullptr;
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Symbol = \"%s\".  Symbols to Search = 0x%x", textOrEmpty(name),
               static_cast<unsigned>(symbolsToSearch));
    return entry;
}

SYMBOL_LIST* SVC::Expr2SearchForSymbolEntries(const LCC_Eval_Context_Info* ctx, UBYTE1* name, UBYTE4 kind,
                                              UBYTE4 symbolsToSearch)
{
    EXPR2_SEARCH_FOR_SYMBOL_ENTRIES slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2SearchForSymbolEntries>(__PRETTY_FUNCTION__, __LINE__);
    SYMBOL_LIST* list = nullptr;
    int rc = returnCode(slot(ctx, name, kind, symbolsToSearch, &list));
    fTrace(__PRETTY_FUNCTION__, __LINE__, "rc = %d", rc);
    // Code 8 gives a null list, as in the single-entry search.
    if (rc == 8)
        return nullptr;
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Symbol = \"%s\".  Symbols to Search = 0x%x", textOrEmpty(name),
               static_cast<unsigned>(symbolsToSearch));
    return list;
}

SYMBOL_ENTRY* SVC::ExprGetBlockSymbol(const LCC_Eval_Context_Info* ctx)
{
    EXPR_GET_BLOCK_SYMBOL slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetBlockSymbol>(__PRETTY_FUNCTION__, __LINE__);
    SYMBOL_ENTRY* entry = nullptr;
    int rc = returnCode(slot(ctx, &entry));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return entry;
}

bool SVC::ExprSymbolEntryWithinContext(SYMBOL_ENTRY& entry, const LCC_Eval_Context_Info* ctx)
{
    EXPR_SYMBOL_ENTRY_WITHIN_CONTEXT slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprSymbolEntryWithinContext>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(&entry, ctx));
    // Code 8 answers false; any other nonzero code throws.
    if (rc == 8)
        return false;
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return true;
}

EE_ADDR SVC::Expr2ComputeThreadStaticBase(const LCC_Eval_Context_Info* ctx)
{
    EXPR2_COMPUTE_THREAD_STATIC_BASE slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ComputeThreadStaticBase>(__PRETTY_FUNCTION__, __LINE__);
    EE_ADDR base{};
    int rc = returnCode(slot(ctx, &base));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return base;
}

EE_ADDR SVC::Expr2ComputeDWARFaddress(const LCC_Eval_Context_Info* ctx, const UBYTE1* loc, UBYTE4 length,
                                      const UBYTE8* base)
{
    EXPR2_COMPUTE_DWARF_ADDRESS slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ComputeDWARFaddress>(__PRETTY_FUNCTION__, __LINE__);
    DwarfBase baseRecord(base);
    EE_ADDR result{};
    // The environment's current frame index is passed along with the location bytes.
    int rc = returnCode(slot(ctx, &result, loc, length, CurrentEnvironment::frameIndex(), baseRecord.pointer));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return result;
}

EE_ADDR SVC::Expr2ComputeAbsDWARFaddress(const LCC_Eval_Context_Info* ctx, const void* text, const UBYTE1* loc,
                                         UBYTE4 length, const UBYTE8* base)
{
    EXPR2_COMPUTE_ABS_DWARF_ADDRESS slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ComputeAbsDWARFaddress>(__PRETTY_FUNCTION__, __LINE__);
    DwarfBase baseRecord(base);
    EE_ADDR result{};
    int rc = returnCode(slot(ctx, &result, loc, length, baseRecord.pointer));
    // A failure with no text raises a plain error. With a text, code 26 in a COBOL request becomes
    // RTRC_BadODOObjectValue carrying that text, and other codes carry it in their error text.
    if (rc == 0)
        return result;
    if (text == nullptr)
        throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    if (rc == 26 && CurrentEnvironment::isCobol())
        throw InvalidOp(InvalidOp::RTRC_BadODOObjectValue, __PRETTY_FUNCTION__, __LINE__,
                        static_cast<const char*>(text));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "%s", static_cast<const char*>(text));
    return result;
}

EE_ADDR SVC::Expr2ComputeAbsDWARFaddress(const LCC_Eval_Context_Info* ctx, const UBYTE1* loc, UBYTE4 length,
                                         const UBYTE8* base)
{
    // The overloads below all pass a null text, so their failures never take the COBOL path.
    return Expr2ComputeAbsDWARFaddress(ctx, nullptr, loc, length, base);
}

EE_ADDR SVC::Expr2ComputeAbsDWARFaddress(const LCC_Eval_Context_Info* ctx, const DwarfLocString& loc,
                                         const UBYTE8* base)
{
    return Expr2ComputeAbsDWARFaddress(ctx, nullptr, dwarfBlockBytes(&loc), loc.length, base);
}

EE_ADDR SVC::Expr2ComputeAbsDWARFaddress(const LCC_Eval_Context_Info* ctx, const DwarfLocation& loc, const UBYTE8* base)
{
    return Expr2ComputeAbsDWARFaddress(ctx, nullptr, loc.bytes, loc.length, base);
}

std::int64_t SVC::GetDwarfValue(const LCC_Eval_Context_Info* ctx, const UBYTE1* loc, UBYTE4 length, const UBYTE8* base)
{
    DwarfBase baseRecord(base);
    EE_ADDR result{};
    int rc;
    // A negative frame index first tries an absolute computation. If that fails outside COBOL, it
    // retries in the top frame's context with the frame index set to -2, which this code does not
    // restore.
    if (CurrentEnvironment::frameIndex() < 0) {
        EXPR2_COMPUTE_ABS_DWARF_ADDRESS absolute =
            requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ComputeAbsDWARFaddress>(__PRETTY_FUNCTION__, __LINE__);
        rc = returnCode(absolute(ctx, &result, loc, length, baseRecord.pointer));
        if (rc != 0 && !CurrentEnvironment::isCobol()) {
            // One retry against the top frame, without a call-stack record.
            CALLSTACK_ITEM2 top{};
            // A failure to fetch the top entry throws here, before the retry is made.
            Expr2GetCallStackEntry(ctx, 0, &top);
            CurrentEnvironment::setFrameIndex(-2);
            EXPR2_COMPUTE_DWARF_ADDRESS inFrame =
                requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ComputeDWARFaddress>(__PRETTY_FUNCTION__, __LINE__);
            result = EE_ADDR{};
            rc = returnCode(
                inFrame(top.context, &result, loc, length, CurrentEnvironment::frameIndex(), baseRecord.pointer));
        }
    } else {
        EXPR2_COMPUTE_DWARF_ADDRESS inFrame =
            requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2ComputeDWARFaddress>(__PRETTY_FUNCTION__, __LINE__);
        rc = returnCode(inFrame(ctx, &result, loc, length, CurrentEnvironment::frameIndex(), baseRecord.pointer));
    }
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    // A 32-bit result is sign-extended, so a low word of 0xFFFFFFFC gives -4; any width other than
    // 32 or 64 gives 0.
    if (result.width == 32)
        return static_cast<std::int32_t>(result.addrLow);
    if (result.width == 64)
        return static_cast<std::int64_t>((static_cast<UBYTE8>(result.addrHigh) << 32) | result.addrLow);
    return 0;
}

bool SVC::Expr2GetTopStackEntry(const LCC_Eval_Context_Info* ctx, CALLSTACK_ITEM2* entry)
{
    EXPR2_GET_TOP_STACK_ENTRY slot = SVCState::table().Expr2GetTopStackEntry;
    if (slot == nullptr) {
        // With no slot, entry is not filled and the top of the stack is assumed.
        fTrace(__PRETTY_FUNCTION__, __LINE__, "No test function - assuming isTOS = 1");
        return true;
    }
    // The entry is filled from item 0 before asking, and a failure there throws. A failing test
    // afterwards only answers false.
    Expr2GetCallStackEntry(ctx, 0, entry);
    UBYTE1 isTopOfStack = 0;
    int rc = returnCode(slot(ctx, &isTopOfStack));
    if (rc != 0) {
        fTrace(__PRETTY_FUNCTION__, __LINE__, "rc = %d; isTOS = 0", rc);
        return false;
    }
    fTrace(__PRETTY_FUNCTION__, __LINE__, "rc = 0; isTOS = %d", static_cast<int>(isTopOfStack));
    return isTopOfStack != 0;
}

UBYTE4 SVC::ExprGetSymbolEntries(const LCC_Eval_Context_Info* ctx, SYMBOL_ENTRY** buffer, UBYTE4 capacity,
                                 UBYTE4* total)
{
    EXPR_GET_SYMBOL_ENTRIES slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetSymbolEntries>(__PRETTY_FUNCTION__, __LINE__);
    // The slot returns a count, not a code. Example: capacity 10 with 25 reported sets total to 25
    // and returns 10.
    UBYTE4 count = slot(ctx, buffer, capacity);
    if (total != nullptr)
        *total = count;
    // The host fills at most capacity entries, whatever total it reports.
    return count < capacity ? count : capacity;
}

EE_ADDR SVC::Expr2GetLinkAddress(const LCC_Eval_Context_Info* ctx, UBYTE1* symbol, UBYTE4 section)
{
    EXPR2_GET_LINK_ADDRESS slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2GetLinkAddress>(__PRETTY_FUNCTION__, __LINE__);
    EE_ADDR address{};
    int rc = returnCode(slot(ctx, symbol, section, &address));
    // The leading "%s" always receives "Failed".
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "%s, Symbol = \"%s\".  Section = 0x%x", "Failed", textOrEmpty(symbol),
               static_cast<unsigned>(section));
    return address;
}

void SVC::ExprCallFunction(const LCC_Eval_Context_Info* ctx, const void* function, UBYTE4 first, UBYTE4 second,
                           void* result, const List<ExprCallFunctionParm>& parms)
{
    // The function may change any descriptor.
    DescriptorValueMemo::forgetCurrent();
    EXPR_CALL_FUNCTION slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprCallFunction>(__PRETTY_FUNCTION__, __LINE__);
    // An empty list passes a null items pointer with the count 0.
    int rc = returnCode(
        slot(ctx, function, first, second, result, parms.count(), parms.count() != 0 ? parms.items() : nullptr));
    if (rc == 0)
        return;
    // Code 17 in a COBOL request becomes RTRC_CallFunctionInvalid, whose text is read from
    // function; every other code goes to throwError.
    if (rc == 17 && CurrentEnvironment::isCobol())
        throw InvalidOp(InvalidOp::RTRC_CallFunctionInvalid, __PRETTY_FUNCTION__, __LINE__,
                        static_cast<const char*>(function));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
}

CONTEXT_SCOPE2 SVC::ExprGetContextType2(const LCC_Eval_Context_Info* ctx)
{
    EXPR_GET_CONTEXT_TYPE2 slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetContextType2>(__PRETTY_FUNCTION__, __LINE__);
    // Only the low 16 bits of the answer are taken as the scope.
    return static_cast<CONTEXT_SCOPE2>(slot(ctx) & 0xFFFF);
}

void SVC::Expr2GetKeyAddress(const LCC_Eval_Context_Info* ctx, void* key, EE_ADDR* out)
{
    EXPR2_GET_KEY_ADDRESS slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2GetKeyAddress>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, key, out));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "Key = %p", key);
}

void SVC::Expr2NativeStackIndex(const LCC_Eval_Context_Info* ctx, UBYTE4 index, UBYTE4* native)
{
    EXPR2_NATIVE_STACK_INDEX slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2NativeStackIndex>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, index, native));
    // The native index is written only when the pointer is not null.
    throwError(rc, __PRETTY_FUNCTION__, __LINE__, "StackIndex = %d, native %d", static_cast<int>(index),
               native != nullptr ? static_cast<int>(*native) : 0);
}

List<const LCC_Eval_Context_Info*> SVC::ExprGetContainedContexts(const LCC_Eval_Context_Info* ctx, UBYTE4 kind)
{
    EXPR_GET_CONTAINED_CONTEXTS slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetContainedContexts>(__PRETTY_FUNCTION__, __LINE__);
    UBYTE4 capacity = 50;
    std::vector<const LCC_Eval_Context_Info*> contexts(capacity, nullptr);
    UBYTE4 total = slot(ctx, contexts.data(), kind, capacity);
    // The host reports its total; while that does not fit, ask again with
    // room for exactly that many. A host whose total keeps growing, or
    // passes what one request may hold, is refused rather than followed.
    for (unsigned regrowths = 0; total > capacity; ++regrowths) {
        if (total > containedContextsLimit || regrowths == containedContextsRegrowths) {
            char message[96];
            std::snprintf(message, sizeof message, "Contained contexts: %u reported, room for %u",
                          static_cast<unsigned>(total), static_cast<unsigned>(capacity));
            fTrace(__PRETTY_FUNCTION__, __LINE__, "%s", message);
            throw InvalidOp(InvalidOp::RTRC_IntfRoutineFailed, __PRETTY_FUNCTION__, __LINE__, message);
        }
        capacity = total;
        contexts.assign(capacity, nullptr);
        total = slot(ctx, contexts.data(), kind, capacity);
    }
    List<const LCC_Eval_Context_Info*> list;
    // total is now at most capacity, so every slot read was either written by the host or left
    // null by assign.
    for (UBYTE4 i = 0; i < total; ++i)
        list.append(contexts[i]);
    return list;
}

bool SVC::ExprGetLinkName(const LCC_Eval_Context_Info* ctx, const EE_ADDR& address, const UBYTE1** first,
                          const UBYTE1** second, const UBYTE1** third)
{
    EXPR_GET_LINK_NAME slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetLinkName>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, &address, first, second, third));
    if (rc == 8)
        return false;
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return true;
}

TYPE_ENTRY* SVC::Expr2GetTypeByName(const LCC_Eval_Context_Info* ctx, const char* name, UBYTE1 flag)
{
    EXPR2_GET_TYPE_BY_NAME slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2GetTypeByName>(__PRETTY_FUNCTION__, __LINE__);
    TYPE_ENTRY* entry = nullptr;
    int rc = returnCode(slot(ctx, name, flag, &entry));
    // Code 3 gives null; any other nonzero code throws.
    if (rc == 3)
        return nullptr;
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
    return entry;
}

const char* SVC::serviceName(unsigned slot)
{
    // Indexed by slot number, with entry 0 left empty. The static_assert makes the count match the
    // table's slot count, so a slot added to the table needs a name here.
    static const char* const names[] = {
        "",
        "debuggerVersion (1)",
        "ExprGetTypeEntry (2)",
        "ExprQueryRegisterId (3)",
        "ExprQueryRegisterInfo (4)",
        "ExprGetRegisterValue (5)",
        "ExprSetRegisterValue (6)",
        "Expr2MapSection (7)",
        "unused (8)",
        "unused (9)",
        "Expr2ReadMemory (10)",
        "Expr2WriteMemory (11)",
        "ExprGetContextLocationType (12)",
        "unused (13)",
        "ExprGetContainingContextInfo (14)",
        "unused (15)",
        "ExprGetNumCallStackItems (16)",
        "Expr2GetCallStackEntry (17)",
        "ExprSearchForSymbolEntry (18)",
        "unused (19)",
        "ExprGetBlockSymbol (20)",
        "ExprSymbolEntryWithinContext (21)",
        "unused (22)",
        "unused (23)",
        "unused (24)",
        "unused (25)",
        "unused (26)",
        "unused (27)",
        "unused (28)",
        "Expr2SearchForSymbolEntries (29)",
        "unused (30)",
        "Expr2ComputeThreadStaticBase (31)",
        "unused (32)",
        "Expr2TraceEnabled (33)",
        "Expr2Trace (34)",
        "Expr2TraceWithID (35)",
        "Expr2ComputeDWARFaddress (36)",
        "Expr2ComputeAbsDWARFaddress (37)",
        "Expr2GetTopStackEntry (38)",
        "ExprGetSymbolEntries (39)",
        "Expr2GetLinkAddress (40)",
        "ExprCallFunction (41)",
        "ExprGetContextType2 (42)",
        "Expr2GetKeyAddress (43)",
        "Expr2NativeStackIndex (44)",
        "ExprGetContainedContexts (45)",
        "ExprGetLinkName (46)",
        "Expr2GetTypeByName (47)",
        "ExprGetCompilationSettingValue (48)",
        "ExprGetPlaybackMode (49)",
        "ExprGetPathPoint (50)",
        "Expr2GetSessionId (51)",
        "ExprEbcdicConvert (52)",
        "ExprGetCodepage (53)",
        "ExprGetRawDbgData (54)",
        "ExprGetFileInfo (55)",
    };
    static_assert(std::size(names) == sizeof(DBG2_SERVICE_FUNCTIONS) / sizeof(void*));
    // A number past the table gives an empty text.
    return slot < std::size(names) ? names[slot] : "";
}

bool SVC::hexadecimalCFloating()
{
    // Asks the host again each time through debuggerVersion, so it follows the current table.
    return versionSaysHexadecimalCFloating(*debuggerVersion());
}

bool SVC::integerSpellings()
{
    return versionSaysIntegerSpellings(*debuggerVersion());
}

bool SVC::ExprGetCompilationSettingValue(const LCC_Eval_Context_Info* ctx, COMPILATION_SETTING_TYPE setting,
                                         COMPILATION_SETTING_VALUE* value)
{
    EXPR_GET_COMPILATION_SETTING_VALUE slot =
        requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetCompilationSettingValue>(__PRETTY_FUNCTION__, __LINE__);
    // Any nonzero answer means the setting was given; no return-code mask is applied.
    return slot(ctx, setting, value) != 0;
}

bool SVC::ExprGetPlaybackMode()
{
    // A host without the slot does not play back: a COBOL store is made.
    EXPR_GET_PLAYBACK_MODE slot = SVCState::table().ExprGetPlaybackMode;
    if (slot == nullptr)
        return false;
    // Only the low 16 bits of the answer decide.
    return (slot() & 0xFFFF) != 0;
}

UBYTE4 SVC::ExprGetPathPoint(UBYTE4* pathPoint)
{
    EXPR_GET_PATH_POINT slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetPathPoint>(__PRETTY_FUNCTION__, __LINE__);
    return slot(pathPoint);
}

void SVC::Expr2GetSessionId(const LCC_Eval_Context_Info* ctx, UBYTE4* sessionId)
{
    EXPR2_GET_SESSION_ID slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::Expr2GetSessionId>(__PRETTY_FUNCTION__, __LINE__);
    int rc = returnCode(slot(ctx, sessionId));
    throwError(rc, __PRETTY_FUNCTION__, __LINE__);
}

BYTE4 SVC::ExprEbcdicConvert(const void* source, UBYTE2 sourceLength, void* target, UBYTE2 targetLength,
                             const char* codePage, Conversion conversion)
{
    EXPR_EBCDIC_CONVERT slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprEbcdicConvert>(__PRETTY_FUNCTION__, __LINE__);
    // A null code page takes the environment's EBCDIC one. The context is always the environment's
    // current one, and the host's answer is returned unchanged.
    if (codePage == nullptr)
        codePage = CurrentEnvironment::ebcdicCodePageName();
    return slot(CurrentEnvironment::currentContext(), source, sourceLength, target, targetLength, codePage, conversion);
}

const char* SVC::ExprGetCodepage(const LCC_Eval_Context_Info* ctx)
{
    EXPR_GET_CODEPAGE slot = SVCState::table().ExprGetCodepage;
    // A missing slot or a null name both give an empty text.
    if (slot == nullptr)
        return "";
    const char* name = slot(ctx);
    return name != nullptr ? name : "";
}

void* SVC::ExprGetRawDbgData(const LCC_Eval_Context_Info* ctx, UBYTE4* size)
{
    // size is zeroed first, so a missing slot leaves 0 in it along with the null result.
    if (size != nullptr)
        *size = 0;
    EXPR_GET_RAW_DBG_DATA slot = SVCState::table().ExprGetRawDbgData;
    if (slot == nullptr)
        return nullptr;
    return slot(ctx, size);
}

void SVC::ExprGetFileInfo(const LCC_Eval_Context_Info* ctx, const EE_ADDR& address, void* buffer, UBYTE4 size)
{
    EXPR_GET_FILE_INFO slot = requireSlot<&DBG2_SERVICE_FUNCTIONS::ExprGetFileInfo>(__PRETTY_FUNCTION__, __LINE__);
    BYTE4 result = slot(ctx, address, buffer, size);
    // Any non-negative answer is success. Negative codes -1 to -3 get their own texts, and any
    // other negative code gets a general one; the code itself goes to throwError.
    if (result >= 0)
        return;
    switch (result) {
    case -2:
        throwError(result, __PRETTY_FUNCTION__, __LINE__, "Invalid FCB at address = %s", AddressText(address).text);
        break;
    case -1: throwError(result, __PRETTY_FUNCTION__, __LINE__, "Invalid FIB"); break;
    case -3:
        throwError(result, __PRETTY_FUNCTION__, __LINE__, "Buffer size %d is too small", static_cast<int>(size));
        break;
    default: throwError(result, __PRETTY_FUNCTION__, __LINE__, "Error getting file info"); break;
    }
}
