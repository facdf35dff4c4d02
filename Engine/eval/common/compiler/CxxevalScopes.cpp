// The query interface: scopes.

#include "compiler/CxxevalInterface.h"
#include "compiler/InterfaceGuards.h"
#include "compiler/OpcodeHandlerSupport.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ClassScopeItem.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

namespace {

// A null scope has no kind, so every predicate built on this helper answers false for null instead
// of dereferencing it.
bool scopeOfKind(const ScopeItem* scope, ScopeItem::ScopeType kind)
{
    return scope != nullptr && scope->scopeType() == kind;
}

} // namespace

bool scopeIsFile(const ScopeItem* scope)
{
    const bool answer = scopeOfKind(scope, ScopeItem::file);
    NORVEXA_HANDLER_TRACE("bool scopeIsFile(const ScopeItem*)", "Scope=%p.File?=%d", static_cast<const void*>(scope),
                          int(answer));
    return answer;
}

bool scopeIsBlock(const ScopeItem* scope)
{
    const bool answer = scopeOfKind(scope, ScopeItem::block);
    NORVEXA_HANDLER_TRACE("bool scopeIsBlock(const ScopeItem*)", "Scope=%p", static_cast<const void*>(scope));
    return answer;
}

bool scopeIsClass(const ScopeItem* scope)
{
    // The scope answers for itself here, not through a single ScopeType compare, so class and
    // structure scopes both count.
    const bool answer = scope != nullptr && scope->isClassOrStructureScope();
    NORVEXA_HANDLER_TRACE("bool scopeIsClass(const ScopeItem*)", "Scope=%p.Class?=%d", static_cast<const void*>(scope),
                          int(answer));
    return answer;
}

bool scopeIsMemberFunc(const ScopeItem* scope)
{
    const bool answer = scopeOfKind(scope, ScopeItem::memberFunction);
    NORVEXA_HANDLER_TRACE("bool scopeIsMemberFunc(const ScopeItem*)", "Scope=%p.MemFunc?=%d",
                          static_cast<const void*>(scope), int(answer));
    return answer;
}

const ScopeItem* scopeContainer(const ScopeItem* scope)
{
    NORVEXA_HANDLER_TRACE("const ScopeItem* scopeContainer(const ScopeItem*)", "Scope=%p",
                          static_cast<const void*>(scope));
    return scope != nullptr ? scope->container() : nullptr;
}

const char* scopeClassName(const ScopeItem* scope)
{
    const char* name = scope != nullptr ? scope->name() : nullptr;
    // The name may be null, so the trace prints "<NULL>" in its place because passing null to %s
    // is undefined; the caller still receives the null.
    NORVEXA_HANDLER_TRACE("const char* scopeClassName(const ScopeItem*)", "name = \"%s\" for scope %p",
                          name != nullptr ? name : "<NULL>", static_cast<const void*>(scope));
    return name;
}

const TypeItem* scopeType(const ScopeItem* scope)
{
    // Only a scope that ClassScopeItem::of yields as a class scope has a type; any other scope,
    // null included, answers null.
    const ClassScopeItem* classScope = ClassScopeItem::of(scope);
    return classScope != nullptr ? &classScope->classType() : nullptr;
}

const ScopeItem* scopeFilescope()
{
    const ScopeItem* scope = fileScope();
    NORVEXA_HANDLER_TRACE("const ScopeItem* scopeFilescope()", "Scope=%p", static_cast<const void*>(scope));
    return scope;
}

const ScopeItem* scopeDefiningType(const TypeItem* type)
{
    static const char signature[] = "const ScopeItem* scopeDefiningType(const TypeItem*)";
    NORVEXA_HANDLER_TRACE(signature, "Entry");
    // The type must pass validation before its index is read below.
    validateType(type, signature, __LINE__);
    // Primitives (module 0), the evaluator's own types (-1) and the static
    // types (-2) have no host entry.
    const std::uint32_t module = type->typeIndex().module();
    // Any other module throws RTRC_FIXME; all three accepted modules answer the one file scope.
    if (module != 0 && module != 0xFFFFFFFFu && module != 0xFFFFFFFEu)
        throw InvalidOp(InvalidOp::RTRC_FIXME, signature, __LINE__);
    return fileScope();
}

const ScopeItem* memberFuncOwningClassScope(const ScopeItem* scope)
{
    static const char signature[] = "const ScopeItem* memberFuncOwningClassScope(const ScopeItem*)";
    NORVEXA_HANDLER_TRACE(signature, "Entry");
    // The scope is validated before its kind is read.
    validateScope(scope, signature, __LINE__);
    // Only a member function scope itself is accepted; a block inside one throws here, although
    // enclosingMemberFunction would walk out of it.
    if (scope->scopeType() != ScopeItem::memberFunction) {
        traceInterfaceError("invalid scope", signature, __LINE__);
        throw InvalidOp(InvalidOp::RTRC_Other, signature, __LINE__);
    }
    // The container is returned as the model gives it, with no check of its kind.
    return scope->container();
}

namespace {

// Blocks nest a few levels; a longer chain of containers is a cycle.
constexpr unsigned blockLimit = 4096;

// The member function a scope is, or lies in as one of its blocks; null
// for any other scope.
const ScopeItem* enclosingMemberFunction(const ScopeItem* scope)
{
    // For example, a chain block, block, member function returns the member function at depth 2,
    // and a chain block, file returns null at depth 1.
    for (unsigned depth = 0; scope != nullptr && depth < blockLimit; ++depth) {
        if (scope->scopeType() == ScopeItem::memberFunction)
            return scope;
        if (scope->scopeType() != ScopeItem::block)
            return nullptr;
        scope = scope->container();
    }
    return nullptr;
}

} // namespace

// True only if the walk from the scope outward reaches a member function scope without finding the
// symbol declared on the way; no entry, a null scope, or a chain through any other kind of scope
// answers false.
bool symLiesOutsideMemberFunction(const SymbolItem* symbol, const ScopeItem* scope)
{
    SYMBOL_ENTRY* entry = symbol != nullptr ? symbol->entry() : nullptr;
    if (entry == nullptr)
        return false;
    // The innermost scope is asked first: most names are its own, and a
    // block of a plain function needs no walk then.
    const ScopeItem* s = scope;
    for (unsigned depth = 0; s != nullptr && depth < blockLimit; ++depth) {
        const ScopeItem::ScopeType type = s->scopeType();
        // A start or step outside blocks and member functions ends the walk, for example a file
        // scope.
        if (type != ScopeItem::block && type != ScopeItem::memberFunction)
            return false;
        bool declaredHere = false;
        try {
            declaredHere = SVC::ExprSymbolEntryWithinContext(*entry, s->context());
        } catch (const InvalidOp&) {
            // Outside member functions the answer changes nothing.
            if (enclosingMemberFunction(s) == nullptr)
                return false;
            // Within a member function the failure reaches the caller unchanged.
            throw;
        }
        if (declaredHere)
            return false;
        // The member function itself did not declare the name either, so it comes from outside
        // that function.
        if (type == ScopeItem::memberFunction)
            return true;
        s = s->container();
    }
    // Running out of containers or hitting blockLimit answers false.
    return false;
}
