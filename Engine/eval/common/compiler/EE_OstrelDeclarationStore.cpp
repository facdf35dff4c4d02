/*
 * Resolves the scope a store searches and reaches neighbouring stores through the services' store
 * table. The enclosing store is found once and kept in the mutable field, and the deferred file
 * scope is looked up on the first conversion, after which pending is cleared and the scope is
 * kept.
 */
#include "compiler/EE_OstrelDeclarationStore.h"

#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelServices.h"
#include "compiler/ServicesRefusal.h"

const ScopeItem* EE_OstrelDeclarationStore::StoreScope::resolve() const
{
    item = scopeFilescope();
    pending = false;
    return item;
}

EE_DeclarationStore* EE_OstrelDeclarationStore::enclosingDeclarationStore() const
{
    if (enclosing != nullptr)
        return enclosing;
    const ScopeItem* container = scopeContainer(scope);
    // A scope without container refuses instead of keeping a null store.
    if (container == nullptr)
        servicesRefuse();
    enclosing = services.findOrCreateDeclarationStore(container);
    return enclosing;
}

EE_DeclarationStore* EE_OstrelDeclarationStore::owningClass()
{
    if (!scopeIsMemberFunc(scope))
        return nullptr;
    return services.findOrCreateDeclarationStore(memberFuncOwningClassScope(scope));
}
