/*
 * Builds declaration stores in the arena's storage and enters each in the table keyed by its
 * scope. The deferred global store is the exception: it stays out of the table.
 */
#include "compiler/StoreTable.h"

#include "frontend/EE_StorageArena.h"

EE_OstrelDeclarationStore* StoreTable::createGlobal(const ScopeItem* fileScope, EE_OstrelServices& services,
                                                    EE_StorageArena& arena)
{
    // The global store has no name and passes 1 where create passes 0.
    EE_OstrelDeclarationStore* store = new (arena) EE_OstrelDeclarationStore(nullptr, 1, fileScope, services);
    add(*store);
    return store;
}

EE_OstrelDeclarationStore* StoreTable::createDeferredGlobal(EE_OstrelServices& services, EE_StorageArena& arena)
{
    return new (arena)
        EE_OstrelDeclarationStore(nullptr, 1, EE_OstrelDeclarationStore::StoreScope::environmentFileScope(), services);
}

EE_OstrelDeclarationStore* StoreTable::create(EE_Name* name, const ScopeItem* scope, EE_OstrelServices& services,
                                              EE_StorageArena& arena)
{
    EE_OstrelDeclarationStore* store = new (arena) EE_OstrelDeclarationStore(name, 0, scope, services);
    add(*store);
    return store;
}
