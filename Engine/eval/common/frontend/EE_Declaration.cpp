/*
 * Gives every declaration its name in the arena and the text built on it. A declaration either
 * copies its name when made or builds it from deferredName() on the first request, so id and
 * fullyQualifiedName always read it through name().
 */
#include "frontend/EE_Declaration.h"

#include "frontend/EE_ArenaString.h"
#include "frontend/EE_DeclarationStore.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_StorageArena.h"

EE_Declaration::EE_Declaration(const char* declaredName, EE_DeclarationStore* owningStore, EE_StorageArena& arena)
    : store(owningStore), typeDescriptor(nullptr), name_(nullptr), arena_(arena)
{
    name_ = new (arena) EE_ArenaString(declaredName, &arena);
}

EE_Declaration::EE_Declaration(EE_DeclarationStore* owningStore, EE_StorageArena& arena)
    : store(owningStore), typeDescriptor(nullptr), name_(nullptr), arena_(arena)
{}

const char* EE_Declaration::deferredName() const
{
    return nullptr;
}

EE_ArenaString* EE_Declaration::name() const
{
    // The name is made on the first request and kept in the mutable field, so later calls, const
    // ones included, return the same arena string.
    if (name_ == nullptr)
        name_ = new (arena_) EE_ArenaString(deferredName(), &arena_);
    return name_;
}

void EE_Declaration::id(EE_String& out) const
{
    out << *name();
}

void EE_Declaration::fullyQualifiedName(EE_String& out)
{
    EE_DeclarationStore* enclosing = enclosingDeclarationStore();
    if (enclosing != nullptr)
        enclosing->qualifierString(out);
    id(out);
}

EE_Declaration* EE_Declaration::classOfEnclosingMemberDeclarationStore()
{
    EE_DeclarationStore* enclosing = enclosingDeclarationStore();
    // With no enclosing store, or an unnamed one, there is no class to answer.
    if (enclosing == nullptr || enclosing->name == nullptr)
        return nullptr;
    return enclosing->name->declaration;
}
