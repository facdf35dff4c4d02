// Addresses of symbols: where a symbol lives in the debuggee, by its storage
// code, and which call-stack frame an automatic symbol is taken from.

#include "types/SymbolItem.h"

#include <algorithm>
#include <cstring>

#include "HostRecordAccess.h"
#include "machine/TypeModelStackItems.h"
#include "services/EvaluationEnvironment.h"
#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "services/Register.h"
#include "services/SVC.h"
#include "types/ScopeItem.h"

namespace {

// Host search flags for a symbol made from a type: first inside functions,
// then (once a function context was passed) outside them, and for the
// storage of a static member.
constexpr UBYTE4 kSearchInFunction = 66142;
constexpr UBYTE4 kSearchOutside = 66070;
constexpr UBYTE4 kSearchStaticMember = 528;

// Context walks stop after this many steps: host contexts nest only a few
// levels, a longer chain is a cycle.
constexpr unsigned kContextWalkLimit = 4096;

DebuggeeAddress sectionAddress(const LCC_Eval_Context_Info* context, UBYTE4 section, UBYTE8 offset)
{
    DebuggeeAddress base(SVC::Expr2MapSection(context, section));
    base += offset;
    return base;
}

// Whether the entry is declared in the context or one of its containers
// below the file context. Host failures on the way answer false.
bool entryWithinChain(SYMBOL_ENTRY& entry, const LCC_Eval_Context_Info* context)
{
    try {
        for (unsigned depth = 0; context != nullptr && depth < kContextWalkLimit; ++depth) {
            if (SVC::ExprGetContextType2(context) == CS2_FILE)
                return false;
            if (SVC::ExprSymbolEntryWithinContext(entry, context))
                return true;
            SymbolItem::containingContext(context);
        }
    } catch (const InvalidOp&) {
    }
    return false;
}

// The call-stack entry of the activation a context stands for: the first
// entry, from the top of the stack, whose context is that very handle; 0
// (the top) when none is, or when the host cannot say. A host that gives
// each activation a handle of its own (as it answers in its call-stack
// entries) has expressions evaluated in an outer frame read that frame; one
// that does not has them read from the top of the stack outward.
int activationEntry(const LCC_Eval_Context_Info* context)
{
    UBYTE2 depth = 0;
    const int last = SVC::ExprGetNumCallStackItems(context, depth) ? depth - 1 : 0xFFFF;
    for (int n = 0; n <= last; ++n) {
        CALLSTACK_ITEM2 item{};
        try {
            SVC::Expr2GetCallStackEntry(context, static_cast<UBYTE2>(n), &item);
        } catch (const InvalidOp&) {
            return 0;
        }
        if (callStackContext(item) == context)
            return n;
        if (callStackContext(item) == nullptr)
            return 0;
    }
    return 0;
}

// Whether the entry is declared in a frame's context: the context, its
// blocks out to its own function, and that function. A host procedure's
// variable lies in the host's frame, not in the contained procedure's.
bool entryWithinFrame(SYMBOL_ENTRY& entry, const LCC_Eval_Context_Info* context)
{
    try {
        for (unsigned depth = 0; context != nullptr && depth < kContextWalkLimit; ++depth) {
            const CONTEXT_SCOPE2 kind = SVC::ExprGetContextType2(context);
            if (kind == CS2_FILE)
                return false;
            if (SVC::ExprSymbolEntryWithinContext(entry, context))
                return true;
            if (kind == CS2_FUNCTION || kind == CS2_MEMBER_FUNCTION)
                return false;
            SymbolItem::containingContext(context);
        }
    } catch (const InvalidOp&) {
    }
    return false;
}

bool isEmptyIndex(const TypeItem& type)
{
    return type.typeIndex().module() == 0 && type.typeIndex().index() == 0;
}

} // namespace

CONTEXT_SCOPE2 SymbolItem::containingContext(const LCC_Eval_Context_Info*& context)
{
    const LCC_Eval_Context_Info* outer = nullptr;
    CONTEXT_SCOPE2 kind = CS2_UNKNOWN;
    try {
        SVC::ExprGetContainingContextInfo(context, outer);
        if (outer != nullptr)
            kind = SVC::ExprGetContextType2(outer);
    } catch (const InvalidOp&) {
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    if (outer == nullptr || kind == CS2_UNKNOWN)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    context = outer;
    return kind;
}

const DebuggeeLocation& SymbolItem::debuggeeAddress(int frame) const
{
    if (noStorage_)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    if (addressState_ == addressCached && location_.kind() != DebuggeeLocation::none)
        return location_;
    if (entry_ != nullptr)
        return computeAddress(scope_->context(), frame);

    // A symbol made from a type. A member placed by a location expression
    // is where the expression says.
    if (member_.expressionLength > 0) {
        const UBYTE8 initial = 0;
        location_ = DebuggeeAddress(static_cast<std::uint64_t>(
            SVC::GetDwarfValue(scope_->context(), member_.expression(), member_.expressionLength, &initial)));
        return location_;
    }

    // Otherwise the host is asked for the entry by name, from the scope's
    // context outward; a static member is found under its storage's name.
    const char* name = this->name();
    UBYTE4 flags = kSearchInFunction;
    if (isMember_ && (member_.flags & MemberLayout::staticMember) != 0 && memberType_ && !isEmptyIndex(*memberType_)) {
        const _TYPE_ENTRY* record = memberType_->typeEntry();
        const char* storage = (record != nullptr && record->leaf == TE_MEMBER && memberIsStatic(record->member))
                                  ? record->member.location.storageName
                                  : nullptr;
        if (storage == nullptr || storage[0] == '\0')
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        name = storage;
        flags = kSearchStaticMember;
    }
    const LCC_Eval_Context_Info* context = scope_->context();
    if (context == nullptr)
        throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, __PRETTY_FUNCTION__, __LINE__);
    UBYTE1* searched = reinterpret_cast<UBYTE1*>(const_cast<char*>(name));
    SYMBOL_ENTRY* found = nullptr;
    CONTEXT_SCOPE2 kind = SVC::ExprGetContextType2(context);
    for (unsigned depth = 0; kind > CS2_FILE && depth < kContextWalkLimit; ++depth) {
        found = SVC::ExprSearchForSymbolEntry(context, searched, 1, flags);
        if (found != nullptr)
            break;
        if (kind == CS2_FUNCTION || kind == CS2_MEMBER_FUNCTION)
            flags = kSearchOutside;
        kind = containingContext(context);
    }
    if (found == nullptr) {
        if (kind != CS2_FILE)
            throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, __PRETTY_FUNCTION__, __LINE__);
        found = SVC::ExprSearchForSymbolEntry(context, searched, 1, kSearchOutside);
        if (found == nullptr)
            throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, __PRETTY_FUNCTION__, __LINE__);
    }
    entry_ = found;
    return computeAddress(context, frame);
}

const DebuggeeLocation& SymbolItem::computeAddress(const LCC_Eval_Context_Info* context, int frame) const
{
    if (noStorage_)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    if (addressState_ == addressCached && location_.kind() != DebuggeeLocation::none)
        return location_;
    if (entry_ == nullptr)
        throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, __PRETTY_FUNCTION__, __LINE__);
    if (symbolEntryIncomplete(*entry_))
        throw InvalidOp(InvalidOp::RTRC_IncompleteSymbol, __PRETTY_FUNCTION__, __LINE__);

    // Symbols whose type was not known when they were made take it from the
    // entry now.
    auto typeFromEntry = [this]() {
        if (isEmptyIndex(dataType_))
            dataType_ = TypeItem(symbolEntryType(*entry_));
    };

    DebuggeeAddress address;
    switch (entry_->kind) {
    case SE_FUNCTION:
    case SE_ENTRY_FUNCTION:
    case SE_SECTION_DATA:
    case SE_MEMBER_FUNCTION:
        address = sectionAddress(context, symbolEntrySection(*entry_), symbolEntryOffset(*entry_));
        typeFromEntry();
        addressState_ = addressCached;
        break;
    case SE_SECTION_DATA36:
        address = sectionAddress(context, symbolEntrySection(*entry_), symbolEntryOffset(*entry_));
        addressState_ = addressCached;
        break;
    case SE_COMMON_MEMBER: address = computeCommonBlockAddress(context, *entry_); break;
    case SE_THREAD_STATIC:
        address = DebuggeeAddress(SVC::Expr2ComputeThreadStaticBase(context));
        address += symbolEntryOffset(*entry_);
        typeFromEntry();
        addressState_ = addressRecomputed;
        break;
    case SE_AUTOMATIC: address = computeAutoAddress(context, *entry_, frame); break;
    case SE_STATIC: address = computeStaticAddress(context, *entry_); break;
    case SE_DWARF_LOCATION: address = computeDWExprAddress(context, *entry_, frame); break;
    case SE_REGISTER: return computeRegisterAddress(context, *entry_);
    case SE_BUILTIN_PROCEDURE:
        location_ = symbolEntryBuiltinBuffer(*entry_);
        addressState_ = addressCached;
        return location_;
    default: throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    }

    if (dataType_.hasFlag(TypeFlags::upcShared)) {
        // Data shared between the threads of a parallel program is reached
        // through a pointer to shared data: the host's address is that of
        // each thread's part, and the first element lives on thread 0.
        EvaluationEnvironment::currentRep()->upcDebugSession();
        location_ = FatPtr::firstElement(address.addr(), dataType_);
        addressState_ = addressCached;
        return location_;
    }
    location_ = address;
    dataType_.setSymbolLocation(location_);
    return location_;
}

DebuggeeAddress SymbolItem::computeAutoAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry,
                                               int frame) const
{
    const std::int64_t offset = automaticFrameOffset(entry);
    if (isCobolLanguage())
        return DebuggeeAddress(static_cast<std::uint64_t>(offset));
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    if (setFrame(frame) == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotAllocated, __PRETTY_FUNCTION__, __LINE__);
    if (isEmptyIndex(dataType_))
        dataType_ = TypeItem(symbolEntryType(entry));

    if (const char* pointerName = dataType_.typeFlags().basedPointerName()) {
        // A based variable lives where its pointer variable points.
        SymbolItem* pointer = makeVarSymbol(pointerName, *scope_);
        if (pointer == nullptr)
            throw InvalidOp(InvalidOp::RTRC_NotAllocated, __PRETTY_FUNCTION__, __LINE__);
        DebuggeeLocation where(pointer->computeAddress(context, frame));
        where.dereference(&pointer->dataType());
        return where.address();
    }

    DebuggeeAddress base = env->currentStackBase(scope_->nestingLevel());
    base += static_cast<std::uint64_t>(offset);
    return base;
}

DebuggeeAddress SymbolItem::computeStaticAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry) const
{
    DebuggeeAddress address = sectionAddress(context, symbolEntrySection(entry), symbolEntryOffset(entry));
    if (isEmptyIndex(dataType_))
        dataType_ = TypeItem(symbolEntryType(entry));
    if (isCobolLanguage() && ownerSymbol_ != nullptr && ownerSymbol_->dataType().hasFlag(TypeFlags::fileDescriptor)) {
        // The record area of a file: readable only while the file's
        // information says so, and never reused across evaluations.
        EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
        StackItemFileDesc file(*env, ownerSymbol_->dataType());
        file.load(ownerSymbol_->debuggeeAddress(-1));
        const auto* info = static_cast<const unsigned char*>(file.resultBuffer());
        if (info != nullptr && std::memcmp(info, kFileInformationMarker, sizeof kFileInformationMarker) == 0 &&
            info[24] != 1)
            throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
        if (addressState_ == addressFileRecord)
            throw InvalidOp(InvalidOp::RTRC_ForceRebuildExpr, __PRETTY_FUNCTION__, __LINE__);
        addressState_ = addressFileRecord;
        return address;
    }
    addressState_ = addressCached;
    return address;
}

DebuggeeAddress SymbolItem::computeCommonBlockAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry) const
{
    DebuggeeAddress address = sectionAddress(context, symbolEntrySection(entry), symbolEntryOffset(entry));
    if (isEmptyIndex(dataType_))
        dataType_ = TypeItem(symbolEntryType(entry));
    addressState_ = addressCached;
    return address;
}

const DebuggeeLocation& SymbolItem::computeRegisterAddress(const LCC_Eval_Context_Info* context,
                                                           SYMBOL_ENTRY& entry) const
{
    // A register holds the variable only in the innermost frame, and only
    // an expression may ask for it.
    if (EvaluationEnvironment::currentRep()->asExprRepresentation() == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    if (!SVC::Expr2GetTopStackEntry(context))
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    location_ = DebuggeeLocation(static_cast<unsigned long>(Register::id(symbolEntryRegisterName(entry))));
    return location_;
}

DebuggeeAddress SymbolItem::computeDWExprAddress(const LCC_Eval_Context_Info* context, SYMBOL_ENTRY& entry,
                                                 int frame) const
{
    const DwarfLocation location = symbolEntryLocation(entry);
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();

    // Evaluated against the frame of the context's own activation (the top
    // of the stack for a context no entry names).
    auto topFrameAddress = [&]() {
        CALLSTACK_ITEM2 item{};
        SVC::Expr2GetCallStackEntry(context, static_cast<UBYTE2>(activationEntry(context)), &item);
        env->setEvaluationStackFrame(-2, nullptr);
        return DebuggeeAddress(SVC::Expr2ComputeDWARFaddress(callStackContext(item), location.bytes, location.length));
    };

    switch (addressState_) {
    case addressRecomputed: return topFrameAddress();
    case addressCached: return DebuggeeAddress(SVC::Expr2ComputeAbsDWARFaddress(context, location));
    case addressNotComputed:
        addressState_ = addressFileRecord;
        if (!dataType_.hasFlag(TypeFlags::fortranDescriptor)) {
            try {
                DebuggeeAddress address(SVC::Expr2ComputeAbsDWARFaddress(context, location));
                addressState_ = addressCached;
                return address;
            } catch (const InvalidOp&) {
                if (!isCobolLanguage()) {
                    try {
                        DebuggeeAddress address = topFrameAddress();
                        addressState_ = addressRecomputed;
                        return address;
                    } catch (const InvalidOp&) {
                    }
                }
            }
        }
        break;
    default: break;
    }

    const LCC_Eval_Context_Info* frameContext = setFrame(frame);
    if (frameContext == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotAllocated, __PRETTY_FUNCTION__, __LINE__);
    if (isCobolLanguage() && location.length == 0) {
        TypeItem type(symbolEntryType(entry));
        const _TYPE_ENTRY* record = type.typeEntry();
        if (record != nullptr && record->leaf == TE_FILE_DESCRIPTOR && record->fileDescriptor.name != nullptr &&
            std::strcmp(record->fileDescriptor.name, "SD") == 0)
            return DebuggeeAddress(std::uint64_t(0));
    }
    return DebuggeeAddress(SVC::Expr2ComputeDWARFaddress(frameContext, location.bytes, location.length));
}

const LCC_Eval_Context_Info* SymbolItem::setFrame(int frame) const
{
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    if (entry_ == nullptr)
        return nullptr;
    if (frame >= 0) {
        CALLSTACK_ITEM2 item{};
        SVC::Expr2GetCallStackEntry(env->context(), static_cast<UBYTE2>(frame), &item);
        const LCC_Eval_Context_Info* context = callStackContext(item);
        if (context == nullptr || !entryWithinChain(*entry_, context))
            return nullptr;
        env->setEvaluationStackFrame(frame, &item);
        return context;
    }
    // No frame given: the first frame, from the evaluation context's own
    // activation (a locals view: from its own frame) outward, whose own
    // function declares the symbol; each
    // symbol chooses its own (a host procedure's variable lies in the
    // host's frame, not in the contained procedure's). No
    // frame's context holds storage outside the frames, and a search never
    // asks for an entry past the stack's depth where the host tells it.
    if (!frameRelative())
        return nullptr;
    UBYTE2 depth = 0;
    const int last = SVC::ExprGetNumCallStackItems(env->context(), depth) ? depth - 1 : 0xFFFF;
    const int first =
        env->asLocalsRepresentation() != nullptr ? std::max(env->frameIndex(), 0) : activationEntry(env->context());
    for (int n = first; n <= last; ++n) {
        CALLSTACK_ITEM2 item{};
        try {
            SVC::Expr2GetCallStackEntry(env->context(), static_cast<UBYTE2>(n), &item);
        } catch (const InvalidOp&) {
            return nullptr;
        }
        const LCC_Eval_Context_Info* context = callStackContext(item);
        if (context == nullptr)
            return nullptr;
        if (entryWithinFrame(*entry_, context)) {
            env->setEvaluationStackFrame(n, nullptr);
            return context;
        }
    }
    return nullptr;
}

bool SymbolItem::frameRelative() const
{
    if (entry_ == nullptr)
        return false;
    switch (entry_->kind) {
    case SE_STATIC:
    case SE_SECTION_DATA:
    case SE_SECTION_DATA36:
    case SE_COMMON_MEMBER:
    case SE_THREAD_STATIC:
    case SE_FUNCTION:
    case SE_ENTRY_FUNCTION:
    case SE_MEMBER_FUNCTION:
    case SE_CONSTANT: return false;
    case SE_DWARF_LOCATION: return addressState_ != addressCached;
    default: return true;
    }
}

std::int64_t SymbolItem::getMemberOffset() const
{
    if (member_.expressionLength != 0) {
        const UBYTE8 initial = 0;
        return SVC::GetDwarfValue(scope_->context(), member_.expression(), member_.expressionLength, &initial);
    }
    return static_cast<std::int64_t>(member_.offset);
}
