/*
 * Wraps one host local symbol as a listed variable. The constructor settles the shown name and
 * creates the value item the variable owns. A constant is read once on a private runtime stack;
 * any other symbol, or a constant whose read failed, gets an empty value that later refreshes
 * fill. evaluate is the refresh: it reloads the value from the symbol's location in the given
 * frame, refreshes the value root, marks register-held values and compares the shown bytes with
 * the previous refresh to set the change state. For Fortran, a change of the value's type or root
 * requests a rebuild instead.
 */
#include "api/LocalVariableStdSym.h"

#include <cctype>
#include <cstring>
#include <memory>

#include "HostRecordAccess.h"
#include "api/LocalValueRoot.h"
#include "api/LocalsRepresentation.h"
#include "machine/RuntimeStack.h"
#include "machine/StackItem.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/LocalSymbolItem.h"
#include "types/ScopeItem.h"
#include "types/TypeItemSupport.h"

namespace {

const unsigned char* bytesOf(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// An unnamed aggregate, or one the compiler named "__<digit>...".
bool isAnonymous(const char* name, const TypeItem& type)
{
    const std::size_t length = std::strlen(name);
    // For "__7" the length is 3 and name[2] is a digit, so the name counts as generated. "__"
    // alone fails length > 2. A matching name is not enough: the type must also be a class or
    // struct.
    const bool generated =
        length > 2 && name[0] == '_' && name[1] == '_' && std::isdigit(static_cast<unsigned char>(name[2]));
    return (length == 0 || generated) && type.isClassOrStruct();
}

} // namespace

LocalVariableStdSym::LocalVariableStdSym(LocalSymbolItem& symbol) : LocalVariable(&symbol, symbol.entry())
{
    // A null display name becomes the empty string, so strlen and the byte string are never given
    // null.
    const char* shown = LocalsRepresentation::localSymbolDisplayName(symbol.entry());
    if (shown == nullptr)
        shown = "";
    name_ = ByteString(bytesOf(shown), static_cast<unsigned>(std::strlen(shown)));
    constant_ = symbol.entry()->kind == SE_CONSTANT;
    if (constant_) {
        // Read once; the private stack deletes what a failed load leaves.
        try {
            std::unique_ptr<RuntimeStack> stack(RuntimeStack::allocate());
            stack->genLoadConstant(symbol);
            value_ = stack->pop();
        } catch (const InvalidOp&) {
            // After a failed read value_ stays null, and the constant falls through to the
            // empty-value path below like any other symbol.
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Constant %s cannot be read", shown);
        }
    }
    if (value_ == nullptr) {
        value_ = RuntimeStack::makeStackItem(symbol.dataType(), symbol.scope().context());
        // Nothing is read before the first refresh: until then the value
        // is not known and is not shown (it would read as 0).
        value_->setHasValue(false);
        // The "<anonymous>" rename happens only on this path. A constant that was read keeps its
        // own name.
        if (isAnonymous(shown, symbol.dataType()))
            name_ = ByteString(bytesOf("<anonymous>"), 11);
    }
    // The scope is set on whichever value was made, the read constant or the empty item.
    value_->setScope(&symbol.scope());
}

LocalVariableStdSym::~LocalVariableStdSym()
{
    delete value_;
}

SymbolItem* LocalVariableStdSym::symbolItem() const
{
    return symbol_;
}

LocalSymbolItem& LocalVariableStdSym::local() const
{
    return static_cast<LocalSymbolItem&>(*symbol_);
}

// Returns true only when a Fortran pointer's type differs after its states are read; every other
// path returns false. associated is written only for Fortran pointers.
bool LocalVariableStdSym::load(int frame, bool& associated)
{
    LocalSymbolItem& symbol = local();
    const DebuggeeLocation& location = symbol.debuggeeAddress(frame);
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "%s - symbol = %s from location %s",
                reinterpret_cast<const char*>(name_.data()), symbol.name(), location.format());
    // A symbol with a stack base selector but no location in this frame is not read, and its value
    // keeps what the last refresh left.
    if (symbol.stackBaseSelector() != 0 && location.isNull())
        return false;
    // Only a location in debuggee memory is recorded on the value's type; other location kinds are
    // loaded without it.
    if (location.kind() == DebuggeeLocation::debuggeeMemory)
        value_->type().setSymbolLocation(location);
    const TypeItem& declared = symbol.dataType();
    if (!TypeItemSupport::isFortranPointer(declared)) {
        value_->load(location);
        return false;
    }
    // The pointer's states are read from its descriptor, which the type
    // finds only once it knows where the symbol lives.
    declared.setSymbolLocation(location);
    // A copy is taken before the states are asked for, because reading them can change the value's
    // type; the comparison on return reports that change.
    const TypeItem before(value_->type());
    const bool allocated = declared.isAllocated();
    associated = declared.isAssociated();
    // Contents are loaded only when the pointer is both allocated and associated. Otherwise only
    // the two flags describe it.
    if (allocated && associated)
        value_->load(location);
    else
        value_->setHasValue(true); // shown by its states, not by a value
    value_->setIsAllocated(allocated);
    value_->setIsAssociated(associated);
    return before != value_->type();
}

StackItem* LocalVariableStdSym::evaluate(int frame)
{
    failed_ = false;
    changeState_ = unchanged;
    try {
        bool associated = true;
        // Constants are never reloaded. For them and for non-pointers, associated keeps its true
        // default when the root is refreshed.
        const bool typeChanged = constant_ ? false : load(frame, associated);
        const bool changedRoot = refreshValueRoot(*value_, local().stackBaseSelector(), associated);
        value_->setFromRegisterVariable(symbol_->entry()->kind == SE_REGISTER || symbol_->isRegister());
        // For Fortran, a new root or type makes the old tree unusable. The root is released and
        // the previous bytes are dropped, so the next comparison starts fresh.
        if (value_->environment().language() == EvaluationEnvironment::languageFortran &&
            (changedRoot || typeChanged)) {
            changeState_ = rebuild;
            value_->releaseTreeRoot();
            previous_.clear();
            return value_;
        }
        // Every other successful refresh sets the change state by comparing the shown bytes with
        // the previous refresh.
        compareWithPrevious(shownValueBytes(*value_));
    } catch (const InvalidOp& e) {
        previous_.clear();
        // RTRC_ForceRebuildExpr asks for a rebuild, and any other code marks the value changed. An
        // invalid reference changes the state but is not counted as a failure.
        changeState_ = e.code() == InvalidOp::RTRC_ForceRebuildExpr ? rebuild : changed;
        if (e.code() != InvalidOp::RTRC_InvalidReference)
            failed_ = true;
    } catch (...) {
        // A non-InvalidOp exception is a failure, and it clears the previous bytes just as an
        // InvalidOp does.
        failed_ = true;
        previous_.clear();
        changeState_ = changed;
    }
    return value_;
}
