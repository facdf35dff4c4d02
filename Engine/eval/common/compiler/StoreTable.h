#ifndef NORVEXA_COMPILER_STORETABLE_H
#define NORVEXA_COMPILER_STORETABLE_H

#include "compiler/EE_ArenaKeyedTable.h"
#include "compiler/EE_OstrelDeclarationStore.h"

class EE_Name;
class EE_OstrelServices;
class EE_StorageArena;
class ScopeItem;

// The one declaration store of each scope, keyed by the scope. A member
// chain adds a class store a level: past its room in place the table grows
// fourfold, not twice over.
class StoreTable : public EE_ArenaKeyedTable<EE_OstrelDeclarationStore, const ScopeItem*, 3, 2> {
public:
    explicit StoreTable(EE_StorageArena& arena) : EE_ArenaKeyedTable(arena) {}

    // A new global store for the file scope, entered in the table.
    EE_OstrelDeclarationStore* createGlobal(const ScopeItem* fileScope, EE_OstrelServices& services,
                                            EE_StorageArena& arena);
    // A new global store whose scope is the current environment's file
    // scope, found on first use; not entered in the table (a file scope's
    // store is never looked up there), so that nothing reads its key early.
    static EE_OstrelDeclarationStore* createDeferredGlobal(EE_OstrelServices& services, EE_StorageArena& arena);
    // A new store of a scope the table holds none of, with that name, entered.
    EE_OstrelDeclarationStore* create(EE_Name* name, const ScopeItem* scope, EE_OstrelServices& services,
                                      EE_StorageArena& arena);
};

#endif
