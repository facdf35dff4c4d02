// The services object: declarations, declaration stores and names.

#include <cstring>

#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "compiler/EE_OstrelServices.h"
#include "compiler/ServicesRefusal.h"
#include "frontend/EE_BaseMemberName.h"
#include "frontend/EE_BaseNameLookupChain.h"
#include "frontend/EE_ImplicitMemberName.h"
#include "frontend/EE_Name.h"
#include "types/SymbolItem.h"

// Makes the arena objects the evaluator works with: declarations for symbols, templates and types,
// declarations for predefined kinds, declaration stores for scopes, and the names that wrap
// declarations. Every object is placed with new in the services' arena. The
// findOrCreateDeclaration overloads shown build a new declaration on each call rather than look
// one up. Stores go through `stores`: a file scope answers the global store, a scope already in
// `stores` answers its store, and only otherwise is a new one created, with a name only for class
// scopes.
EE_OstrelDeclaration* EE_OstrelServices::findOrCreateDeclaration(const SymbolItem* symbol, const char* name,
                                                                 EE_DeclarationStore* store)
{
    // A name that is the symbol's own (as it is unless the language ignores
    // case) is read from the symbol, which lives as long as the declaration
    // uses it.
    const char* own = symbol != nullptr ? symbol->name() : nullptr;
    // When the caller's name has the same text as the symbol's own, the declaration is given the
    // symbol's pointer marked LastingName. Any other name, and a null name or symbol, takes the
    // general constructor.
    if (name != nullptr && own != nullptr && std::strcmp(own, name) == 0)
        return new (arena) EE_OstrelDeclaration(*this, symbol, EE_OstrelDeclaration::LastingName{own}, store);
    return new (arena) EE_OstrelDeclaration(*this, symbol, name, store);
}

EE_OstrelDeclaration* EE_OstrelServices::findOrCreateDeclaration(TemplateItem* item, const char* name,
                                                                 EE_DeclarationStore* store)
{
    return new (arena) EE_OstrelDeclaration(*this, item, name, store);
}

EE_OstrelDeclaration* EE_OstrelServices::findOrCreateDeclaration(const TypeItem* type, const char* name,
                                                                 EE_DeclarationStore* store)
{
    return new (arena) EE_OstrelDeclaration(*this, type, name, store);
}

EE_OstrelDeclaration* EE_OstrelServices::findOrCreateOstrelDeclaration(const TypeItem* type, const char* name,
                                                                       EE_DeclarationStore* store)
{
    // Only forwards to the type overload, so both entries build the same declaration.
    return findOrCreateDeclaration(type, name, store);
}

// Maps a descriptor kind to its spelling by indexing from kind 11. For example, kind 11 answers
// "bool" and kind 29 reaches a null entry. A kind below 11 or past the table's end answers null.
const char* EE_OstrelServices::predefinedName(unsigned kind)
{
    // Kinds 11 to 45; the kinds after them have no name.
    static const char* const names[] = {
        "bool",
        "logical*2",
        "logical*4",
        "logical*8",
        "char",
        "signed char",
        "unsigned char",
        "signed short int",
        "unsigned short int",
        "signed int",
        "unsigned int",
        "signed long int",
        "unsigned long int",
        "signed long long int",
        "unsigned long long int",
        "float",
        "double",
        "long double",
        nullptr,
        nullptr,
        nullptr,
        "complex float",
        "complex double",
        "complex long double",
        nullptr,
        nullptr,
        nullptr,
        "void",
        "wchar_t",
        "_Decimal32",
        "_Decimal64",
        "_Decimal128",
        "decimal(m,n)",
        "fixed point binary",
        "array section(l:u:s)",
    };
    constexpr unsigned first = 11;
    // kind - first is unsigned, so the first test must come first to keep it from wrapping for
    // kinds under 11.
    if (kind < first || kind - first >= sizeof names / sizeof names[0])
        return nullptr;
    return names[kind - first];
}

EE_OstrelDeclaration* EE_OstrelServices::findOrCreatePredefinedDeclaration(const TypeItem* type,
                                                                           EE_TypeDescriptor& descriptor)
{
    // Kinds outside 11..LastKind are refused before the table is read. A kind in range whose entry
    // is null still gets a declaration, with a null name.
    if (descriptor.kind < 11 || descriptor.kind > EE_TypeDescriptor::LastKind)
        servicesRefuse();
    // The kinds' names are constant texts: one is copied only when read.
    const char* name = predefinedName(descriptor.kind);
    // A named kind keeps the constant text as LastingName. A kind without a name goes through
    // findOrCreateDeclaration with null, which takes the general constructor because the strcmp
    // test there needs a name.
    EE_OstrelDeclaration* declaration =
        name != nullptr ? new (arena) EE_OstrelDeclaration(*this, type, EE_OstrelDeclaration::LastingName{name}, global)
                        : findOrCreateDeclaration(type, name, global);
    declaration->typeDescriptor = &descriptor;
    return declaration;
}

EE_OstrelDeclarationStore* EE_OstrelServices::createGlobalDeclarationStore(const ScopeItem* fileScope)
{
    return stores.createGlobal(fileScope, *this, arena);
}

EE_OstrelDeclarationStore* EE_OstrelServices::findOrCreateDeclarationStore(const ScopeItem* s)
{
    // File scopes always answer the existing global store, so no second global store is made here.
    if (scopeIsFile(s))
        return global;
    if (EE_OstrelDeclarationStore* found = stores.find(s))
        return found;
    EE_Name* name = nullptr;
    // Only a class scope gets a name, whose declaration carries the scope's type. Every other
    // scope gets a store with a null name.
    if (scopeIsClass(s))
        // The scope's name is made only if it is read (a qualified name).
        name = createName(*new (arena) EE_OstrelDeclaration(*this, scopeType(s), s, nullptr));
    return stores.create(name, s, *this, arena);
}

EE_OstrelDeclarationStore* EE_OstrelServices::findOrCreateClassStore(const ScopeItem& classScope)
{
    // Unlike findOrCreateDeclarationStore, there is no file-scope test. The type comes from
    // classScopeType, and the descriptor is preset from the type table.
    if (EE_OstrelDeclarationStore* found = stores.find(&classScope))
        return found;
    const TypeItem& type = classScopeType(classScope);
    auto* declaration = new (arena) EE_OstrelDeclaration(*this, &type, &classScope, nullptr);
    // A store is asked of a class already described: when the table holds
    // the descriptor of the scope's own type, the name's declaration takes
    // it, and describing the declaration does not look it up again.
    declaration->setDescribed(descriptors.typeTable().find(&type));
    return stores.create(createName(*declaration), &classScope, *this, arena);
}

EE_Name* EE_OstrelServices::createName(EE_Declaration& declaration)
{
    return new (arena) EE_Name(&arena, &declaration);
}

EE_BaseMemberName* EE_OstrelServices::createBaseMemberName(EE_Declaration& declaration, int typeOnly,
                                                           EE_DeclarationStore& store)
{
    EE_BaseMemberName* name = new (arena) EE_BaseMemberName(&arena, &declaration);
    // Only a name that is not type-only (typeOnly zero) gets a base-name lookup chain component
    // for store prepended. A nonzero typeOnly leaves the name without one.
    if (typeOnly == 0)
        name->prependComponent(*createBaseNameLookupChainComponent(store));
    return name;
}

EE_BaseNameLookupChain* EE_OstrelServices::createBaseNameLookupChainComponent(EE_DeclarationStore& store)
{
    return new (arena) EE_BaseNameLookupChain(&store);
}

EE_ImplicitMemberName* EE_OstrelServices::createImplicitMemberName(EE_Expression* object, EE_Declaration& declaration)
{
    return new (arena) EE_ImplicitMemberName(&arena, &declaration, object);
}
