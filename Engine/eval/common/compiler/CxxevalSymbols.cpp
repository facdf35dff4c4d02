// The query interface: symbols and symbol lists.

#include <new>

#include "HostRecordAccess.h"
#include "compiler/CxxevalInterface.h"
#include "compiler/InterfaceGuards.h"
#include "compiler/OpcodeHandlerSupport.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/SymbolList.h"
#include "types/SymbolListEntry.h"
#include "types/TypeItem.h"

namespace {

const char* truth(bool on)
{
    return on ? "True" : "False";
}

const char* scopeText(const ScopeItem* scope)
{
    return scope != nullptr ? scope->name() : "<null>";
}

std::uint32_t storageCode(const SymbolItem& symbol)
{
    // A symbol without an entry gets 0xFFFFFFFFu instead of a null dereference, and callers
    // compare this code with the SE_ kinds.
    return symbol.entry() != nullptr ? symbolEntryKind(*symbol.entry()) : 0xFFFFFFFFu;
}

// A variable or type lookup in a scope (none without scope); an InvalidOp of
// the model is the answer none, but for a service the host left out.
// The finder is a template argument: each lookup calls its own directly.
template <SymbolItem* (ScopeItem::*find)(const char*, int) const>
const SymbolItem* lookup(const char* signature, unsigned line, const char* name, const ScopeItem* scope,
                         const char* what)
{
    // The name is checked even when the scope is null, so a bad name throws before the answer
    // none.
    validateStringName(name, signature, line);
    const SymbolItem* symbol = nullptr;
    try {
        // A null scope leaves the symbol null, and it is traced and returned as none without any
        // error.
        if (scope != nullptr)
            symbol = (scope->*find)(name, 1);
    } catch (const InvalidOp& error) {
        // A service the host left out is no name the program lacks.
        if (error.isMissingService())
            throw;
        // Any other InvalidOp means the name is absent, and the caller gets null.
        NORVEXA_HANDLER_TRACE(signature, "Cannot find %s %s in scope %s", what, name, scopeText(scope));
        return nullptr;
    }
    // The finder may also return null without throwing; that case is traced with a null handle and
    // returned the same way.
    NORVEXA_HANDLER_TRACE(signature, "handle = %p for %s %s in scope %s", static_cast<const void*>(symbol), what, name,
                          scopeText(scope));
    return symbol;
}

} // namespace

const SymbolInfoBlock* symInfo(const SymbolItem* symbol)
{
    // Gives the address of the symbol's layout block, or null for a null symbol.
    return symbol != nullptr ? &symbol->memberLayout() : nullptr;
}

bool hasOwnerSymbol(const SymbolItem* symbol)
{
    // A symbol counts as owned only when the model reports an owner symbol for it.
    return symbol != nullptr && symbol->ownerSymbol() != nullptr;
}

const char* symName(const SymbolItem* symbol)
{
    static const char signature[] = "const char* symName(const SymbolItem*)";
    // A null symbol gives an empty string, not null, so callers can print or compare the name
    // without a check.
    if (symbol == nullptr) {
        NORVEXA_HANDLER_TRACE(signature, "Name = \"\"");
        return "";
    }
    NORVEXA_HANDLER_TRACE(signature, "Name = %s", symbol->name());
    return symbol->name();
}

const TypeItem* symType(const SymbolItem* symbol)
{
    static const char signature[] = "const TypeItem* symType(const SymbolItem*)";
    if (symbol == nullptr) {
        NORVEXA_HANDLER_TRACE(signature, "Called with null symbol handle");
        return nullptr;
    }
    // Gives the symbol's data type by address; typeText formats it only for the trace.
    const TypeItem* type = &symbol->dataType();
    NORVEXA_HANDLER_TRACE(signature, "Type of symbol %s is %s", symbol->name(), opcodehandlers::typeText(type));
    return type;
}

const ScopeItem* symScope(const SymbolItem* symbol)
{
    static const char signature[] = "const ScopeItem* symScope(const SymbolItem*)";
    NORVEXA_HANDLER_TRACE(signature, "Symbol = %s", opcodehandlers::symbolText(symbol));
    return symbol != nullptr ? &symbol->scope() : nullptr;
}

const ScopeItem* scopeClass(const SymbolItem* symbol)
{
    static const char signature[] = "const ScopeItem* scopeClass(const SymbolItem*)";
    NORVEXA_HANDLER_TRACE(signature, "Symbol = %s", opcodehandlers::symbolText(symbol));
    // This is the same answer as symScope: the symbol's own scope, whatever its kind.
    return symbol != nullptr ? &symbol->scope() : nullptr;
}

bool symIsConditionName(const SymbolItem* symbol)
{
    const bool answer = symbol != nullptr && symbol->isCondition();
    NORVEXA_HANDLER_TRACE("bool symIsConditionName(const SymbolItem*)", "symIsConditionName = %s", truth(answer));
    return answer;
}

bool symIsConstant(const SymbolItem* symbol)
{
    const bool answer = symbol != nullptr && symbol->isConstant();
    NORVEXA_HANDLER_TRACE("bool symIsConstant(const SymbolItem*)", "symIsConstant = %s", truth(answer));
    return answer;
}

// The hidden flag is the symbol's attribute A: set by the host for items
// that enclosed programs do not see.
bool symIsHiddenInEnclosedScopes(const SymbolItem* symbol)
{
    const bool answer = symbol != nullptr && symbol->attributeA();
    NORVEXA_HANDLER_TRACE("bool symIsHiddenInEnclosedScopes(const SymbolItem*)", "symIsHiddenInEnclosedScopes = %s",
                          truth(answer));
    return answer;
}

bool symIsBuiltinProcedure(const SymbolItem* symbol)
{
    // Only symbols whose storage code is SE_BUILTIN_PROCEDURE count here; a symbol without an
    // entry never reaches the comparison with an entry.
    const bool answer = symbol != nullptr && storageCode(*symbol) == SE_BUILTIN_PROCEDURE;
    NORVEXA_HANDLER_TRACE("bool symIsBuiltinProcedure(const SymbolItem*)", "symIsBuiltinProcedure = %s", truth(answer));
    return answer;
}

bool symIsProcedure(const SymbolItem* symbol)
{
    // Built-in procedures and ordinary functions both count, so this is true wherever
    // symIsBuiltinProcedure is.
    const bool answer =
        symbol != nullptr && (storageCode(*symbol) == SE_BUILTIN_PROCEDURE || storageCode(*symbol) == SE_FUNCTION);
    NORVEXA_HANDLER_TRACE("bool symIsProcedure(const SymbolItem*)", "symIsProcedure = %s", truth(answer));
    return answer;
}

const TypeItem* returnType(const SymbolItem* symbol)
{
    // Unlike the other queries here, a null symbol throws RTRC_InvalidSymbol instead of answering
    // null.
    if (symbol == nullptr)
        throw InvalidOp(InvalidOp::RTRC_InvalidSymbol, "const TypeItem* returnType(const SymbolItem*)", __LINE__);
    return symbol->functionReturnType();
}

// A built-in procedure whose result code 14 means "the type of its first
// argument".
bool isReturnTypeSameAsArg1(const SymbolItem* symbol)
{
    // The builtin record is read only after the storage code names a built-in procedure, so other
    // kinds and symbols without an entry answer false.
    if (symbol == nullptr || storageCode(*symbol) != SE_BUILTIN_PROCEDURE)
        return false;
    return symbol->entry()->builtin.resultCode == 14;
}

const SymbolItem* symFindVar(const char* name, const ScopeItem* scope)
{
    // The variable finder is called with second argument 1; a null scope or a failed search
    // answers null, and a missing service throws.
    return lookup<&ScopeItem::findVariable>("const SymbolItem* symFindVar(const Char*, const ScopeItem*)", __LINE__,
                                            name, scope, "variable");
}

const SymbolItem* symFindType(const char* name, const ScopeItem* scope)
{
    // Types are looked up the same way as symFindVar, but through findType.
    return lookup<&ScopeItem::findType>("const SymbolItem* symFindType(const Char*, const ScopeItem*)", __LINE__, name,
                                        scope, "type");
}

const TypeItem* findNamedType(const char* name, const ScopeItem* scope)
{
    static const char signature[] = "const TypeItem* findNamedType(const Char*, const ScopeItem*)";
    // Unlike symFindType, a null scope is rejected here, and an InvalidOp from findType reaches
    // the caller instead of becoming null.
    validateStringName(name, signature, __LINE__);
    validateScope(scope, signature, __LINE__);
    const SymbolItem* symbol = scope->findType(name, 1);
    if (symbol == nullptr) {
        NORVEXA_HANDLER_TRACE(signature, "Cannot find type %s in scope %s.", name, scopeText(scope));
        return nullptr;
    }
    // The answer is the found symbol's data type, not the symbol.
    const TypeItem* type = &symbol->dataType();
    NORVEXA_HANDLER_TRACE(signature, "Found type %s in scope %s.  Type handle = %p ", name, scopeText(scope),
                          static_cast<const void*>(type));
    return type;
}

int symbolValue(const SymbolItem* symbol, long long* value)
{
    // The return value 0 means no value; *value is left as it was.
    if (symbol == nullptr || value == nullptr)
        return 0;
    try {
        *value = static_cast<long long>(symbol->constantValue());
    } catch (const std::bad_alloc&) {
        // Out-of-memory propagates; any other exception, InvalidOp included, means the symbol has
        // no constant value and answers 0.
        throw;
    } catch (...) {
        return 0;
    }
    // The return value 1 is given only after *value has been written.
    return 1;
}

// ---------------------------------------------------------------------------
// Symbol lists

SymbolList* listFindVars(const char* name, const ScopeItem* scope)
{
    // An empty name is treated like a null name or null scope, and the answer is no list.
    if (name == nullptr || name[0] == '\0' || scope == nullptr)
        return nullptr;
    return scope->getFlattenedSymbolList(name);
}

unsigned listSize(const SymbolList* list)
{
    return list != nullptr ? list->count() : 0;
}

SymbolListEntry* listFirstVar(SymbolList* list)
{
    // A list has one iterator: listFirstVar resets it and listNextVar advances it, so two walks
    // over the same list disturb each other.
    return list != nullptr ? list->setIteratorToFront() : nullptr;
}

SymbolListEntry* listNextVar(SymbolList* list)
{
    return list != nullptr ? list->advanceIterator() : nullptr;
}

const SymbolItem* listEntrySymbol(const SymbolListEntry* entry)
{
    return entry != nullptr ? entry->getSymbol() : nullptr;
}

unsigned listEntryNumberOfQualifiers(const SymbolListEntry* entry)
{
    return entry != nullptr ? entry->numberOfQualifiers() : 0;
}

const SymbolItem* listEntryNextQualifier(SymbolListEntry* entry)
{
    // Each entry keeps its own qualifier iterator: listEntryClosestQualifier sets it and
    // listEntryNextQualifier moves it on.
    return entry != nullptr ? entry->advanceIteratorToNextQualifier() : nullptr;
}

const SymbolItem* listEntryClosestQualifier(SymbolListEntry* entry)
{
    return entry != nullptr ? entry->setIteratorToClosestQualifier() : nullptr;
}

const SymbolItem* listEntryOutermostQualifier(const SymbolListEntry* entry)
{
    // Reading the outermost qualifier takes a const entry and leaves the iterator where it is.
    return entry != nullptr ? entry->outermostQualifier() : nullptr;
}

void freeList(SymbolList*)
{
    // Lists belong to their scope.
}
