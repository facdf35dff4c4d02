/*
 * Builds declarations of the symbol model in three kinds (symbol, template, type) and answers
 * questions about them, computing most answers on first need. Each constructor records its item in
 * the union chosen by kind; a symbol whose info has flag bit 1 set is marked a static member (-1).
 * Declarations built from a LastingName or a named scope keep no name now, and deferredName makes
 * it when it is read. The descriptor, the class scope and the enclosing store are each kept in a
 * field once found, so setTypeDescriptor or analyze must give a type its descriptor before
 * declarationStore, which refuses without one, and before enclosingDeclarationStore can tell a
 * class type from others.
 */
#include "compiler/EE_OstrelDeclaration.h"

#include "HostRecordAccess.h"
#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelServices.h"
#include "compiler/ParseError.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_DeclarationStore.h"
#include "compiler/ServicesRefusal.h"

EE_OstrelDeclaration::EE_OstrelDeclaration(EE_OstrelServices& s, const SymbolItem* symbol, const char* name,
                                           EE_DeclarationStore* owner)
    : EE_Declaration(name, owner, s.storageArena()), services(s), kind(Symbol), staticMember(0)
{
    item.symbol = symbol;
    const SymbolInfoBlock* info = symInfo(symbol);
    if (info != nullptr && (info->flags & 1) != 0)
        staticMember = -1;
}

// No name goes to the base now: deferredName answers lastingName_ whenever the name is read.
EE_OstrelDeclaration::EE_OstrelDeclaration(EE_OstrelServices& s, const SymbolItem* symbol, LastingName name,
                                           EE_DeclarationStore* owner)
    : EE_Declaration(owner, s.storageArena()), services(s), kind(Symbol), staticMember(0), lastingName_(name.text)
{
    item.symbol = symbol;
    const SymbolInfoBlock* info = symInfo(symbol);
    if (info != nullptr && (info->flags & 1) != 0)
        staticMember = -1;
}

EE_OstrelDeclaration::EE_OstrelDeclaration(EE_OstrelServices& s, TemplateItem* templateItem, const char* name,
                                           EE_DeclarationStore* owner)
    : EE_Declaration(name, owner, s.storageArena()), services(s), kind(Template), staticMember(0)
{
    item.templateItem = templateItem;
}

EE_OstrelDeclaration::EE_OstrelDeclaration(EE_OstrelServices& s, const TypeItem* type, const char* name,
                                           EE_DeclarationStore* owner)
    : EE_Declaration(name, owner, s.storageArena()), services(s), kind(Type), staticMember(0)
{
    item.type = type;
}

// Neither a name nor lasting text is kept, so deferredName makes the name from namedScope_ or,
// when that is null, from the type itself.
EE_OstrelDeclaration::EE_OstrelDeclaration(EE_OstrelServices& s, const TypeItem* type, const ScopeItem* namedScope,
                                           EE_DeclarationStore* owner)
    : EE_Declaration(owner, s.storageArena()), services(s), kind(Type), staticMember(0), namedScope_(namedScope)
{
    item.type = type;
}

EE_OstrelDeclaration::EE_OstrelDeclaration(EE_OstrelServices& s, const TypeItem* type, LastingName name,
                                           EE_DeclarationStore* owner)
    : EE_Declaration(owner, s.storageArena()), services(s), kind(Type), staticMember(0), lastingName_(name.text)
{
    item.type = type;
}

// The order is lasting text first, then the named scope's class name, then the type's own name; a
// symbol built from a LastingName always takes the first branch.
const char* EE_OstrelDeclaration::deferredName() const
{
    if (lastingName_ != nullptr)
        return lastingName_;
    return namedScope_ != nullptr ? scopeClassName(namedScope_) : typeName(item.type);
}

bool EE_OstrelDeclaration::isBuiltinProcedure() const
{
    return kind == Symbol && symIsBuiltinProcedure(item.symbol);
}

bool EE_OstrelDeclaration::isProcedure() const
{
    return kind == Symbol && symIsProcedure(item.symbol);
}

bool EE_OstrelDeclaration::isConditionName() const
{
    return kind == Symbol && symIsConditionName(item.symbol);
}

bool EE_OstrelDeclaration::isConstant() const
{
    return kind == Symbol && symIsConstant(item.symbol);
}

EE_TypeDescriptor* EE_OstrelDeclaration::setTypeDescriptor()
{
    // The table answers a type with the descriptor it answered first: the
    // answer is kept and the type not asked again.
    if (described_ != nullptr) {
        typeDescriptor = described_;
        return typeDescriptor;
    }
    // A template declaration leaves t null, so its descriptor is null.
    const TypeItem* t = nullptr;
    if (kind == Type) {
        t = item.type;
    } else if (kind == Symbol) {
        // An SQL host variable is read and changed by its name alone (the
        // SQL road): its type takes part in no operation of an expression.
        if (item.symbol != nullptr && item.symbol->entry() != nullptr && isSqlHostVariableEntry(*item.symbol->entry()))
            throw new ParseError(ParseError::t_unexpectedType, item.symbol->name());
        t = symType(item.symbol);
    }
    // A null descriptor leaves described_ null too, so the next call asks again instead of
    // answering from the kept value.
    typeDescriptor = t != nullptr ? services.findOrCreateTypeDescriptor(t) : nullptr;
    described_ = typeDescriptor;
    return typeDescriptor;
}

// Keeps any descriptor already set; otherwise the declaration's name is looked up as a type in the
// owning store, which must be set, and the answer is kept, a null one included, so a failed search
// repeats on the next call.
EE_TypeDescriptor* EE_OstrelDeclaration::analyze()
{
    if (typeDescriptor == nullptr) {
        if (store == nullptr)
            servicesRefuse();
        typeDescriptor = store->findTypeInScope(*name());
    }
    return typeDescriptor;
}

const ScopeItem& EE_OstrelDeclaration::classScope()
{
    // Both callers reach this only for a Type declaration, because the union is read as a type
    // here.
    if (classScope_ == nullptr)
        classScope_ = &present(typeScope(item.type));
    return *classScope_;
}

EE_DeclarationStore* EE_OstrelDeclaration::declarationStore()
{
    if (kind != Type)
        return nullptr;
    // A type that was never described refuses instead of guessing whether it is a class.
    if (typeDescriptor == nullptr)
        servicesRefuse();
    if (typeDescriptor->kind != EE_TypeDescriptor::Class)
        return nullptr;
    return services.findOrCreateClassStore(classScope());
}

EE_DeclarationStore* EE_OstrelDeclaration::enclosingDeclarationStore()
{
    // An owner given at construction, or a store found earlier, answers at once; the switch writes
    // its answer into store, so later calls take this branch.
    if (store != nullptr)
        return store;
    switch (kind) {
    case Type:
        // A class type gets the store of the container of its class scope (a class nested in
        // another scope gets that scope's store); any other type, and one not yet described, gets
        // the global store.
        if (typeDescriptor != nullptr && typeDescriptor->kind == EE_TypeDescriptor::Class)
            store = services.findOrCreateDeclarationStore(&present(scopeContainer(&classScope())));
        else
            store = services.globalStore();
        break;
    case Symbol: store = services.findOrCreateDeclarationStore(&present(symScope(item.symbol))); break;
    // A template has no enclosing store and refuses.
    default: servicesRefuse();
    }
    return store;
}
