/*
 * Works out where a local symbol lives in the debuggee. The constructor keeps the host entry and
 * the symbol's bound type. debuggeeAddress classifies the entry once, on its first call, as a
 * frame offset (an automatic declared in an enclosing non-file context), a register, or general.
 * It then builds the location from that kind: stack base plus offset, a register, or
 * computeAddress. Each result is also handed to the bound type, so that a type whose shape is
 * fixed at run time reads from the symbol's storage.
 */
#include "types/LocalSymbolItem.h"

#include "HostRecordAccess.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/Register.h"
#include "services/SVC.h"
#include "types/BoundTypeItem.h"

// The selector picks the stack base that frame-offset addresses are measured from on every later
// call.
LocalSymbolItem::LocalSymbolItem(SYMBOL_ENTRY& entry, ScopeItem& scope, std::uint32_t stackBaseSelector)
    : SymbolItem(symbolEntryDisplayName(entry), scope), selector_(stackBaseSelector)
{
    // The entry is kept by pointer and read again on every address request, so it must outlive
    // this item.
    entry_ = &entry;
    // The bound form, as for every symbol: a type whose shape the program
    // fixes at run time reads it from where the symbol lives.
    dataType_ = *BoundTypeItem::getType(TypeItem(typeOfSymbol(entry)));
}

const DebuggeeLocation& LocalSymbolItem::debuggeeAddress(int frame) const
{
    // A symbol marked as having no storage has no address of any kind.
    if (noStorage_)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    // Cached path: it skips classification and the host calls, but still refreshes the bound type
    // with the location.
    if (addressState_ == addressCached && !location_.isNull()) {
        dataType_.setSymbolLocation(location_);
        return location_;
    }
    if (symbolEntryIncomplete(*entry_))
        throw InvalidOp(InvalidOp::RTRC_IncompleteSymbol, __PRETTY_FUNCTION__, __LINE__);
    EvaluationEnvironment* env = EvaluationEnvironment::currentRep();
    if (env->asLocalsRepresentation() == nullptr)
        throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);

    // Classification happens once. If an automatic's declaring context is never found, kind_ stays
    // beingClassified, and this call and every later one throw NotSupported from the switch's
    // default.
    if (kind_ == notClassified) {
        kind_ = beingClassified;
        if (entry_->kind == SE_AUTOMATIC) {
            // The frame offset counts in the context that declares the entry.
            const LCC_Eval_Context_Info* context = env->context();
            // The walk goes outward through the containing contexts, at most 4096 levels, and
            // stops at file scope without a match.
            for (unsigned depth = 0; context != nullptr && depth < 4096; ++depth) {
                if (SVC::ExprGetContextType2(context) == CS2_FILE)
                    break;
                if (SVC::ExprSymbolEntryWithinContext(*entry_, context)) {
                    kind_ = frameOffset;
                    // Only the offset is stored here. The stack base is fetched fresh on every
                    // call, so the same symbol resolves correctly in whatever frame is current.
                    registerOrOffset_ = static_cast<std::uint64_t>(automaticFrameOffset(*entry_));
                    break;
                }
                const LCC_Eval_Context_Info* outer = nullptr;
                SVC::ExprGetContainingContextInfo(context, outer);
                context = outer;
            }
        } else if (entry_->kind == SE_REGISTER) {
            kind_ = inRegister;
            // For register symbols, registerOrOffset_ holds the register id rather than an offset.
            registerOrOffset_ = Register::id(symbolEntryRegisterName(*entry_));
        } else {
            kind_ = general;
        }
    }

    switch (kind_) {
    case frameOffset: {
        // For example, a stack base of 0x1000 with a stored offset of 16 gives the location
        // 0x1010.
        DebuggeeAddress base = env->currentStackBase(selector_);
        base += registerOrOffset_;
        location_ = base;
        break;
    }
    // General entries leave the address to computeAddress, given the current context and the
    // requested frame.
    case general: computeAddress(env->context(), frame); break;
    case inRegister:
        // A register's value is taken only for the innermost frame (index 0). Any outer frame
        // throws NotSupported.
        if (env->frameIndex() != 0)
            throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
        location_ = Register(static_cast<unsigned long>(registerOrOffset_));
        break;
    default: throw InvalidOp(InvalidOp::RTRC_NotSupported, __PRETTY_FUNCTION__, __LINE__);
    }
    // The bound type learns the new location before it is returned.
    dataType_.setSymbolLocation(location_);
    return location_;
}
