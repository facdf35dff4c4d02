// Lookups of C and C++ names in a declaration store: one scope, a class with
// its bases, and a scope outward to the file scope.

#include <cstring>

#include "compiler/BaseListIterator.h"
#include "compiler/CxxevalInterface.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "compiler/EE_OstrelServices.h"
#include "compiler/EE_OstrelTypeDescriptor.h"
#include "compiler/ServicesRefusal.h"
#include "frontend/EE_BaseMemberName.h"
#include "frontend/EE_Name.h"
#include "frontend/EE_ParseException.h"
#include "frontend/EE_String.h"
#include "types/TypeDepthGuard.h"

EE_OstrelDeclarationStore& EE_OstrelDeclarationStore::baseStore(const TypeItem* base)
{
    return present(services.findOrCreateDeclarationStore(&present(typeScope(base))));
}

EE_Declaration* EE_OstrelDeclarationStore::qualifiedLookup(const char* text, int typeOnly)
{
    trace("lookup: <%p> find '%s'\n", static_cast<const void*>(scope), text);
    if (typeOnly == 0) {
        if (const SymbolItem* symbol = symFindVar(text, scope)) {
            trace("lookup: <%p> found match (%d)\n", static_cast<const void*>(scope), 0);
            return services.findOrCreateDeclaration(symbol, text, this);
        }
    }
    if (const TypeItem* type = findNamedType(text, scope)) {
        trace("lookup: <%p> found match (%d)\n", static_cast<const void*>(scope), 1);
        EE_OstrelTypeDescriptor& descriptor = present(services.findOrCreateTypeDescriptor(type));
        // A class or an enumeration is its declaration; a pointer's or an
        // array's descriptor holds one that names no type ("*", "[]"): a
        // typedef naming such a type is declared under its own name.
        if (descriptor.declaration != nullptr && descriptor.declaration->typeDescriptor != nullptr)
            return descriptor.declaration;
        EE_OstrelDeclaration* declaration = services.findOrCreateDeclaration(type, text, this);
        declaration->typeDescriptor = &descriptor;
        return declaration;
    }
    if (typeOnly == 0 && isTemplateName(text, scope)) {
        trace("lookup: <%p> found match (%d)\n", static_cast<const void*>(scope), 2);
        TemplateItem* item = startTemplateResolution(text, scope);
        if (item == nullptr)
            servicesRefuse();
        return services.findOrCreateDeclaration(item, text, this);
    }
    trace("lookup: <%p> not found match\n", static_cast<const void*>(scope));
    return nullptr;
}

EE_Name* EE_OstrelDeclarationStore::qualifiedScopeLookup(const char* text, int typeOnly)
{
    if (text == nullptr)
        servicesRefuse();
    EE_Declaration* found = qualifiedLookup(text, typeOnly);
    if (!isClassStore())
        return found != nullptr ? services.createName(*found) : nullptr;
    // A class's own name is a name in its scope (and so in the scope of
    // every class derived from it): sq.shape::id names the member id of the
    // base shape of sq.
    if (found == nullptr && typeOnly != 0) {
        const TypeItem* self = scopeType(scope);
        const char* own = self != nullptr ? self->shortTypeName() : nullptr;
        if (own != nullptr && std::strcmp(own, text) == 0) {
            EE_OstrelTypeDescriptor& descriptor = present(services.findOrCreateTypeDescriptor(self));
            if (descriptor.declaration == nullptr) {
                EE_OstrelDeclaration* declaration = services.findOrCreateDeclaration(self, text, this);
                declaration->typeDescriptor = &descriptor;
                found = declaration;
            } else {
                found = descriptor.declaration;
            }
        }
    }
    if (found != nullptr)
        return services.createBaseMemberName(*found, typeOnly, *this);
    EE_BaseMemberName* inBase = searchBases(text, typeOnly);
    if (inBase != nullptr && typeOnly == 0)
        inBase->prependComponent(*services.createBaseNameLookupChainComponent(*this));
    return inBase;
}

namespace {

// Whether two declarations a lookup found through two bases are one type,
// one static member or one enumerator of one class (each lookup makes a
// declaration of its own).
bool oneSharedEntity(const EE_Declaration* a, const EE_Declaration* b)
{
    const auto* x = dynamic_cast<const EE_OstrelDeclaration*>(a);
    const auto* y = dynamic_cast<const EE_OstrelDeclaration*>(b);
    if (x == nullptr || y == nullptr)
        return false;
    if (x->type() != nullptr)
        return x->type() == y->type();
    return x->symbol() != nullptr && x->symbol() == y->symbol() && (x->isStaticMember() || x->isConstant());
}

} // namespace

EE_BaseMemberName* EE_OstrelDeclarationStore::searchBases(const char* text, int typeOnly)
{
    if (!isClassStore())
        servicesRefuse();
    // A class whose base-class record names the class itself (or one
    // below it) would be searched without end.
    const TypeDepthGuard depth(__PRETTY_FUNCTION__, __LINE__);
    // Every base is searched: a member that two bases give (two members of
    // one name, or one member of a base class reached twice) names no one
    // member, and the user qualifies it (hv.Q::b). One type, one static
    // member or one enumerator reached twice is that one entity.
    EE_BaseMemberName* first = nullptr;
    for (BaseListIterator bases(typeClassInfo(scopeType(scope)), services.storageArena()); !bases.atEnd();
         bases.advance()) {
        EE_Name* found = baseStore(bases.base()).qualifiedScopeLookup(text, typeOnly);
        if (found == nullptr)
            continue;
        EE_BaseMemberName& member = present(found->asBaseMemberName());
        if (first == nullptr) {
            first = &member;
            continue;
        }
        if (typeOnly == 0 && !oneSharedEntity(first->declaration, member.declaration))
            throw EE_ParseException(EE_ParseException::AmbiguousSymbol, services.arenaText(EE_String(text)));
    }
    return first;
}

namespace {

// searchOutward's walk, its lookups called directly: inScope(store) of each
// store from `from` outward up to the global store, inOwner(class store) of
// a member function's class store on the way when hasOwner.
template <bool hasOwner, class InScope, class InOwner>
EE_Name* walkOutward(EE_OstrelDeclarationStore& from, const char* text, InScope inScope, InOwner inOwner)
{
    trace("lookup: <%p> unqualified look up '%s'\n", static_cast<const void*>(from.scope), text != nullptr ? text : "");
    EE_OstrelDeclarationStore* s = &from;
    for (;;) {
        if (EE_Name* found = inScope(*s))
            return found;
        if (s->isGlobal != 0) {
            trace("lookup: <%p> at global scope\n", static_cast<const void*>(s->scope));
            return nullptr;
        }
        if (hasOwner) {
            if (EE_DeclarationStore* owner = s->owningClass()) {
                if (EE_Name* found = inOwner(static_cast<EE_OstrelDeclarationStore&>(*owner)))
                    return found;
            }
        }
        auto* next = static_cast<EE_OstrelDeclarationStore*>(&present(s->enclosingDeclarationStore()));
        trace("lookup: <%p> go to next scope <%p>\n", static_cast<const void*>(s->scope),
              static_cast<const void*>(next->scope));
        s = next;
    }
}

} // namespace

EE_Name* EE_OstrelDeclarationStore::searchOutward(const char* text, StoreLookup inScope, StoreLookup inOwner,
                                                  const void* query)
{
    const auto scopeLookup = [&](EE_OstrelDeclarationStore& s) { return inScope(s, query); };
    if (inOwner == nullptr)
        return walkOutward<false>(*this, text, scopeLookup, scopeLookup);
    return walkOutward<true>(*this, text, scopeLookup,
                             [&](EE_OstrelDeclarationStore& owner) { return inOwner(owner, query); });
}

// A member function's scope, then its class with the class's bases and
// enclosing scopes, then the function's enclosing scopes.
EE_Name* EE_OstrelDeclarationStore::unqualifiedLookup(const char* text, int typeOnly)
{
    return walkOutward<true>(
        *this, text,
        [text, typeOnly](EE_OstrelDeclarationStore& s) -> EE_Name* {
            EE_Name* found = s.qualifiedScopeLookup(text, typeOnly);
            // The host finds a name from a scope outward to the file: in a
            // member function a global would come before the class's member
            // of that name. It is taken only once the class had its turn.
            if (found != nullptr && s.isGlobal == 0 && !s.isClassStore()) {
                const auto* declaration = static_cast<const EE_OstrelDeclaration*>(found->declaration);
                if (declaration != nullptr && symLiesOutsideMemberFunction(declaration->symbol(), s.scope)) {
                    trace("lookup: <%p> '%s' lies outside the member function\n", static_cast<const void*>(s.scope),
                          text);
                    return nullptr;
                }
            }
            return found;
        },
        [text, typeOnly](EE_OstrelDeclarationStore& owner) { return owner.unqualifiedLookup(text, typeOnly); });
}

EE_Name* EE_OstrelDeclarationStore::unqualifiedScopeLookup(const char* text, int typeOnly)
{
    if (text == nullptr)
        servicesRefuse();
    return unqualifiedLookup(text, typeOnly);
}

EE_TypeDescriptor* EE_OstrelDeclarationStore::findTypeInScope(const EE_String& text)
{
    EE_Declaration* found = qualifiedLookup(text.data(), 1);
    if (found == nullptr || !found->isType())
        servicesRefuse();
    return found->typeDescriptor != nullptr ? found->typeDescriptor : found->setTypeDescriptor();
}

EE_BaseMemberName* EE_OstrelDeclarationStore::lookupBase(const EE_TypeDescriptor& base)
{
    bool ambiguous = false;
    EE_BaseMemberName* path = basePath(base, ambiguous);
    return ambiguous ? nullptr : path;
}

EE_BaseMemberName* EE_OstrelDeclarationStore::basePath(const EE_TypeDescriptor& base, bool& ambiguous)
{
    if (!isClassStore())
        servicesRefuse();
    const TypeDepthGuard depth(__PRETTY_FUNCTION__, __LINE__);
    const TypeItem* self = scopeType(scope);
    if (isSameType(EE_OstrelTypeDescriptor::typeOf(base), self))
        return services.createBaseMemberName(present(present(name).declaration), 0, *this);
    // Every base is searched: a second way to the base class (or one below
    // that is ambiguous already) leaves no single path.
    EE_BaseMemberName* found = nullptr;
    for (BaseListIterator bases(typeClassInfo(self), services.storageArena()); !bases.atEnd(); bases.advance()) {
        EE_BaseMemberName* path = baseStore(bases.base()).basePath(base, ambiguous);
        if (ambiguous || (path != nullptr && found != nullptr)) {
            ambiguous = true;
            return nullptr;
        }
        if (path != nullptr)
            found = path;
    }
    if (found != nullptr)
        found->prependComponent(*services.createBaseNameLookupChainComponent(*this));
    return found;
}

bool EE_OstrelDeclarationStore::prependBaseLookupChain(EE_BaseMemberName& member, EE_DeclarationStore& target,
                                                       int& flag)
{
    if (!isClassStore())
        return false;
    // The qualifier names the object's own class (sq.square::side): the
    // member is looked up from here, with no base on the way.
    if (this == &target)
        return true;
    const ClassInfoBlock* info = typeClassInfo(scopeType(scope));
    if (info == nullptr)
        return false;
    const TypeDepthGuard depth(__PRETTY_FUNCTION__, __LINE__);
    bool hit = false;
    for (BaseListIterator bases(info, services.storageArena()); !bases.atEnd(); bases.advance()) {
        EE_OstrelDeclarationStore& store = baseStore(bases.base());
        if (!store.prependBaseLookupChain(member, target, flag) && &store != &target)
            continue;
        if (hit || flag != 0) {
            flag = 1;
            return true;
        }
        hit = true;
    }
    if (!hit)
        return false;
    member.prependComponent(*services.createBaseNameLookupChainComponent(*this));
    return true;
}
