#include "types/ClassScopeItem.h"

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "HostRecordAccess.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ConstSymbolItem.h"
#include "types/CreatedTypeItem.h"
#include "types/ScopeTypeQueries.h"
#include "types/SqlTypeRegistry.h"
#include "types/SymbolItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItemSupport.h"

namespace {

// A member symbol just placed, dropped unless released: the one in the
// scope's own room is reset, one on the heap deleted.
struct DropPlacedSymbol {
    std::optional<SymbolItem>* first;
    void operator()(SymbolItem* symbol) const noexcept
    {
        if (first->has_value() && symbol == &**first)
            first->reset();
        else
            delete symbol;
    }
};
using PlacedSymbol = std::unique_ptr<SymbolItem, DropPlacedSymbol>;

// The first member symbol of a class scope lives in the scope's own room
// (most class scopes of a request are asked for one member); later ones go
// to the heap.
template <class... Args>
PlacedSymbol placeMemberSymbol(std::optional<SymbolItem>& first, Args&&... args)
{
    if (first.has_value())
        return PlacedSymbol(new SymbolItem(std::forward<Args>(args)...), DropPlacedSymbol{&first});
    return PlacedSymbol(&first.emplace(std::forward<Args>(args)...), DropPlacedSymbol{&first});
}

// The member record of member when a scope makes a symbol of it: a static
// member's, or any member's when the scope holds all members; else null.
const _TYPE_ENTRY* symbolRecord(const TypeItem& member, bool allMembers)
{
    const _TYPE_ENTRY* e = member.typeEntry();
    if (e == nullptr || e->leaf != TE_MEMBER || (!allMembers && !memberIsStatic(e->member)))
        return nullptr;
    return e;
}

bool untyped(const TypeItem& type)
{
    return type.typeIndex().module() == 0 && type.typeIndex().index() == 0;
}

const char* textOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Deletes the records of a list, all but the one held in the scope's room.
// The record lists are only appended to: one without records holds no room.
void deleteAll(List<TypeItem*>& list, const TypeItem* held)
{
    if (list.count() == 0)
        return;
    for (unsigned i = list.count(); i > 0; --i) {
        if (list[i - 1] != held)
            delete list[i - 1];
    }
    list.deleteItems();
}

// Whether a node of a class's type list is plainly no base class: its own
// record is one that simplifying a type stops at, and not a base-class
// record. Anything else (a record looked through, one not found, a made or
// primitive index) is left to the type's own answer. entry is the record
// read, if one was.
bool plainlyNoBaseClass(const TYPE_INDEX& index, const _TYPE_ENTRY*& entry)
{
    if (index.module == 0 || index.module == TypeItemSupport::staticModule ||
        index.module == TypeItemSupport::createdModule)
        return false;
    const _TYPE_ENTRY* e = TypeItemSupport::entryOf(index);
    entry = e;
    if (e == nullptr)
        return false;
    switch (e->leaf) {
    case TE_BASECLASS:
    case TE_NAMEDTAG:
    case TE_TYPEDEF:
    case TE_TYPEDEF2:
    case TE_DECORATION:
    case TE_UPC_SHARED:
    case TE_QUALIFIER:
    case TE_POINTER: return false;
    default: return true;
    }
}

// The host's record of a class's member list, or null. A list record found
// under the index is the answer as it is: the type made of the index would look
// through nothing and hold that same record. Any other index (a record
// looked through, a made, primitive or registry index, none found) is left
// to the type made of it.
const _TYPE_ENTRY* hostMemberList(const TYPE_INDEX& index)
{
    if (index.module != 0 && index.module != TypeItemSupport::staticModule &&
        index.module != TypeItemSupport::createdModule && index.module != SqlTypeRegistry::module) {
        const _TYPE_ENTRY* e = TypeItemSupport::entryOf(index);
        if (e != nullptr && e->leaf == TE_LIST)
            return e;
    }
    return nullptr;
}

std::uint64_t typeKey(const EvaluatorTypeIndex& index)
{
    return static_cast<std::uint64_t>(index.module()) << 32 | index.index();
}

} // namespace

ClassScopeItem* ClassScopeItem::getClassScope(const TypeItem& type, ScopeItem* owner, bool allMembers)
{
    // A type whose index is the one a class scope was made for is that
    // class: the scope is found again before anything is read. (The newest
    // of that index, as the walk below would find it.)
    bool noneOfIndex = false;
    if (ClassScopeItem* known = findScopeByIndex(type, allMembers, noneOfIndex))
        return known;
    const std::uint64_t indexKey = typeKey(type.typeIndex());
    // The given type serves as it is (simplified in place, as a comparison
    // would); only a type it leads to (a reference's referent, an array's
    // element) is made apart.
    std::optional<TypeItem> reached;
    const TypeItem* aggregate = &type;
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr) {
        if (SVC::tracing())
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Cannot find type entry for type %s",
                        textOrEmpty(type.format()));
        return nullptr;
    }
    if (e->leaf == TE_REFERENCE) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Found reference type");
        aggregate = &reached.emplace(TYPE_INDEX(TYPE_INDEX(e->reference.referent)));
    } else if (type.hasFlag(TypeFlags::array)) {
        // The element by the rule of the array's own leaf (C arrays, COBOL
        // tables, Fortran descriptor arrays and the rest each keep it in
        // their own place).
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Found array type");
        try {
            aggregate = &reached.emplace(type.dereference());
        } catch (const InvalidOp&) {
            aggregate = &reached.emplace();
        }
    }
    e = aggregate->typeEntry();
    if (e == nullptr || !aggregate->isClassOrStruct()) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Found invalid type %d", e != nullptr ? int(e->leaf) : -1);
        return nullptr;
    }
    if (e->leaf == TE_REFERENCE) {
        // A reference to a reference to a class: the class.
        const TYPE_INDEX referent(e->reference.referent);
        aggregate = &reached.emplace(referent);
        e = aggregate->typeEntry();
        if (e == nullptr || !aggregate->isClassOrStruct() || e->leaf == TE_REFERENCE)
            return nullptr;
    }

    if (noneOfIndex && aggregate == &type) {
        // No scope was listed under the type's index a moment ago, and none
        // was made since: the full finder, which reads the same list unless
        // simplifying the type in place changes its index, has nothing to
        // find.
        const_cast<TypeItem&>(type).simplify();
        if (typeKey(type.typeIndex()) != indexKey)
            noneOfIndex = false;
    } else {
        noneOfIndex = false;
    }
    if (!noneOfIndex) {
        if (ClassScopeItem* known = findScopeByType(*aggregate, allMembers))
            return known;
    }

    ScopeItem* home = owner != nullptr ? owner : ScopeItem::fileScope();
    if (home == nullptr)
        return nullptr;
    const bool isClass = isClassLeaf(e->leaf);
    return new ClassScopeItem(home->context(), *aggregate, *home, isClass, allMembers);
}

// The class scopes of the environment are indexed by their type's index
// (simplified when the scope was made): a scope whose type equals the one
// looked for has that key, so reading the scopes of one key, newest first,
// answers as the walk of the whole scope list from the newest.
ClassScopeItem* ClassScopeItem::findScopeByType(const TYPE_INDEX& index)
{
    for (ScopeItem* scope : EvaluationEnvironment::currentRep()->classScopes(typeKey(EvaluatorTypeIndex(index)))) {
        if (scope->scopeType() != classScope)
            continue;
        auto* known = static_cast<ClassScopeItem*>(scope);
        if (known->classType_.typeIndex() == index)
            return known;
    }
    return nullptr;
}

ClassScopeItem* ClassScopeItem::findScopeByIndex(const TypeItem& type, bool allMembers)
{
    bool noneOfIndex = false;
    return findScopeByIndex(type, allMembers, noneOfIndex);
}

ClassScopeItem* ClassScopeItem::findScopeByIndex(const TypeItem& type, bool allMembers, bool& noneOfIndex)
{
    const EvaluatorTypeIndex& index = type.typeIndex();
    if (index.module() <= 255 || isCobolLanguage())
        return nullptr;
    const EvaluationEnvironment::ClassScopes scopes = EvaluationEnvironment::currentRep()->classScopes(typeKey(index));
    noneOfIndex = scopes.empty();
    for (ScopeItem* scope : scopes) {
        if (scope->scopeType() != classScope)
            continue;
        auto* known = static_cast<ClassScopeItem*>(scope);
        if (known->classType_.typeIndex() != index || known->allMembers() != allMembers ||
            type.hasFlag(TypeFlags::array))
            continue;
        // Simplified in place, as the full finder leaves it; a class's
        // index stays what it is.
        const_cast<TypeItem&>(type).simplify();
        return type.typeIndex() == known->classType_.typeIndex() ? known : nullptr;
    }
    return nullptr;
}

ClassScopeItem* ClassScopeItem::findScopeByType(const TypeItem& type, bool allMembers)
{
    if (isCobolLanguage())
        return findScopeByType(type.typeIndex().typeIndex());
    // Equality compares the simplified indices: the key is the type's own.
    const_cast<TypeItem&>(type).simplify();
    for (ScopeItem* scope : EvaluationEnvironment::currentRep()->classScopes(typeKey(type.typeIndex()))) {
        if (scope->scopeType() != classScope)
            continue;
        auto* known = static_cast<ClassScopeItem*>(scope);
        if (known->classType_ == type && known->allMembers() == allMembers)
            return known;
    }
    return nullptr;
}

ClassScopeItem::ClassScopeItem(const LCC_Eval_Context_Info* context, const TypeItem& type, ScopeItem& owner,
                               bool isClass, bool allMembers)
    : ScopeItem(context, isClass ? classScope : structureScope),
      owner_(owner),
      classType_(type),
      allMembers_(allMembers ? 1 : 0)
{
    // A class scope is made at every member step: the trace lines of its
    // life are only formatted when a trace is written.
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__,
                    "Here - scope container of scope %" PRIxPTR " is scope %" PRIxPTR " as Class?=%d and allMembers=%d",
                    reinterpret_cast<std::uintptr_t>(this), reinterpret_cast<std::uintptr_t>(&owner), isClass ? 1 : 0,
                    allMembers ? 1 : 0);
    // Entered last: nothing after it may fail, so the destructor, which
    // takes the scope out again, runs for every scope entered.
    classKey_ = typeKey(classType_.typeIndex());
    if (EvaluationEnvironment* env = environment())
        env->addClassScope(classKey_, *this);
}

ClassScopeItem::~ClassScopeItem()
{
    if (EvaluationEnvironment* env = environment())
        env->removeClassScope(classKey_, *this);
    const bool trace = SVC::tracing();
    if (trace)
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "deleting this = 0x%" PRIxPTR,
                    reinterpret_cast<std::uintptr_t>(this));
    dropRecords();
    if (firstSymbol_.has_value()) {
        // The variables are deleted here, newest first as the scope would,
        // all but the one that goes with the scope's own room.
        const SymbolItem* held = &*firstSymbol_;
        for (unsigned i = variables_.count(); i > 0; --i) {
            if (variables_[i - 1] != held)
                delete variables_[i - 1];
        }
        variables_.deleteItems();
    }
    if (trace)
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "this = 0x%" PRIxPTR " - done",
                    reinterpret_cast<std::uintptr_t>(this));
}

const char* ClassScopeItem::name() const
{
    if (name_.empty()) {
        // The scope's address in lower-case hex, as printf's x conversion
        // writes it: made by hand, each new class scope is named once.
        char digits[2 * sizeof(std::uintptr_t)];
        char* end = digits + sizeof digits;
        char* first = end;
        std::uintptr_t value = reinterpret_cast<std::uintptr_t>(this);
        do {
            *--first = "0123456789abcdef"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        const char* type = textOrEmpty(classType_.format());
        std::string text;
        text.reserve(32 + std::strlen(type));
        text += "-Class Scope (";
        text.append(first, end);
        text += ") = ";
        text += type;
        text += "-";
        name_ = ByteString(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned>(text.size()));
    }
    return reinterpret_cast<const char*>(name_.data());
}

ScopeItem* ClassScopeItem::container() const
{
    if (container_ != nullptr)
        return container_;
    const _TYPE_ENTRY* e = classType_.typeEntry();
    if (e == nullptr || e->leaf == TE_STRUCT) {
        container_ = &owner_;
        return container_;
    }
    if (!isClassLeaf(e->leaf))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if ((e->klass.flags & TNclass_Nested) == 0) {
        container_ = &owner_;
        return container_;
    }
    // A nested class lives in the scope of its enclosing class, where only
    // the enclosing class's static members are visible.
    TypeItem enclosing(TYPE_INDEX(e->klass.enclosingClass));
    if (SVC::tracing()) {
        // The type's trace text lives until the next one is made: keep copies.
        const std::string scopeName = name();
        const std::string enclosingName = textOrEmpty(enclosing.format());
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope %s is a member function of class %s", scopeName.c_str(),
                    enclosingName.c_str());
    }
    if (enclosing.typeEntry() != nullptr && !enclosing.isClassOrStruct())
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    ClassScopeItem* outer = getClassScope(enclosing, &owner_, false);
    if (outer == nullptr) {
        container_ = &owner_;
        return container_;
    }
    // The members are read first: reading them makes every member visible,
    // which would undo the restriction if it came later.
    outer->buildClassMembers();
    outer->allMembers_ = 0;
    container_ = outer;
    return container_;
}

void ClassScopeItem::buildClassMembers()
{
    // A class reached again while its members are read (through a base or
    // a nested type) sees the list as it stands.
    if (built_ || building_)
        return;
    building_ = true;
    const std::uint8_t allMembersBefore = allMembers_;
    try {
        readClassMembers();
    } catch (...) {
        // A host failure half-way leaves no partial list behind: the next
        // request reads the members again.
        building_ = false;
        dropRecords();
        allMembers_ = allMembersBefore;
        throw;
    }
    building_ = false;
    built_ = true;
}

void ClassScopeItem::readClassMembers()
{
    // The class's trace text is made only for a trace that is written.
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Begin.    this = %" PRIxPTR ".  class name = %s",
                    reinterpret_cast<std::uintptr_t>(this), textOrEmpty(classType_.format()));
    const _TYPE_ENTRY* record = classType_.typeEntry();
    if (record != nullptr && record->leaf == TE_REFERENCE) {
        TypeItem referent(TYPE_INDEX(record->reference.referent));
        record = referent.typeEntry();
    }
    if (record == nullptr || !isClassLeaf(record->leaf) || record->klass.memberCount == 0)
        return;
    const _TYPE_ENTRY* list = nullptr;
    const bool cobol = isCobolLanguage();
    if (cobol && record->klass.cobolMembers != nullptr) {
        list = record->klass.cobolMembers;
    } else {
        if (typeIndexEmpty(record->klass.fieldList))
            return;
        list = fieldList(TYPE_INDEX(record->klass.fieldList));
    }
    if (list == nullptr || list->leaf != TE_LIST)
        return;
    allMembers_ = 1;
    unsigned guard = 0;
    for (const TNtypeListNode* n = list->list.first.types; n != nullptr && guard < 65536; n = n->next, ++guard) {
        const TYPE_INDEX nodeIndex(n->type);
        if (typeIndexEmpty(nodeIndex))
            continue;
        const _TYPE_ENTRY* known = nullptr;
        if (cobol)
            known = n->cobolEntry;
        else if (firstNodeEntry_ != nullptr && typeIndexEqual(firstNodeIndex_, nodeIndex))
            known = firstNodeEntry_;
        TypeItem* member = keepRecord(nodeIndex, known);
        if (member != nullptr && member->typeEntry()->leaf == TE_BASECLASS && isFortranLanguage())
            fortranAddBaseMember(*member);
    }
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__,
                    "Done.   this = %" PRIxPTR "  %d data members, %d types, %d bases, and _allMembers %d",
                    reinterpret_cast<std::uintptr_t>(this), int(dataMembers_.count()), int(nestedTypes_.count()),
                    int(bases_.count()), int(allMembers_));
}

TypeItem* ClassScopeItem::keepRecord(const TYPE_INDEX& index, const _TYPE_ENTRY* knownEntry)
{
    std::unique_ptr<TypeItem> heap;
    TypeItem* record = nullptr;
    if (firstRecord_.has_value()) {
        heap = std::make_unique<TypeItem>(index, knownEntry, false);
        record = heap.get();
    } else {
        record = &firstRecord_.emplace(index, knownEntry, false);
    }
    List<TypeItem*>* kept = nullptr;
    try {
        const _TYPE_ENTRY* e = record->typeEntry();
        switch (e != nullptr ? e->leaf : TE_NONE) {
        case TE_BASECLASS: kept = &bases_; break;
        case TE_CLASS:
        case TE_NAMEDTAG:
        case TE_ENUM:
        case TE_ENUM2:
        case TE_GROUP: kept = &nestedTypes_; break;
        case TE_MEMBER: kept = &dataMembers_; break;
        default: break;
        }
        if (kept != nullptr)
            kept->append(record);
    } catch (...) {
        if (heap == nullptr)
            firstRecord_.reset();
        throw;
    }
    if (kept == nullptr) {
        if (heap == nullptr)
            firstRecord_.reset();
        return nullptr;
    }
    heap.release();
    return record;
}

void ClassScopeItem::dropRecords() noexcept
{
    const TypeItem* held = firstRecord_.has_value() ? &*firstRecord_ : nullptr;
    deleteAll(dataMembers_, held);
    deleteAll(bases_, held);
    deleteAll(nestedTypes_, held);
    firstRecord_.reset();
}

const _TYPE_ENTRY* ClassScopeItem::fieldList(const TYPE_INDEX& index) const
{
    // The class's description and its member records read the same list,
    // mostly one right after the other. A COBOL request keeps no host
    // record: it asks again.
    if (fieldList_ != nullptr && typeIndexEqual(fieldListIndex_, index))
        return fieldList_;
    if (const _TYPE_ENTRY* list = hostMemberList(index)) {
        if (!isCobolLanguage()) {
            fieldList_ = list;
            fieldListIndex_ = index;
        }
        return list;
    }
    TypeItem list(index);
    return list.typeEntry();
}

void ClassScopeItem::fortranAddBaseMember(TypeItem& base)
{
    const _TYPE_ENTRY* b = base.typeEntry();
    if (b == nullptr || b->leaf != TE_BASECLASS)
        return;
    TypeItem parent(TYPE_INDEX(b->baseclass.baseType));
    const _TYPE_ENTRY* p = parent.typeEntry();
    if (p == nullptr || p->leaf != TE_CLASS || p->klass.name == nullptr || p->klass.name[0] == '\0')
        return;
    TNclassmember member{};
    member.leaf = TE_MEMBER;
    if (baseLocationIsExpression(b->baseclass))
        member.flags |= TNclassmember_LocationIsExpression;
    member.attributes = b->baseclass.attributes;
    member.memberType = TYPE_INDEX(b->baseclass.baseType);
    if (baseLocationIsExpression(b->baseclass))
        member.location.expression = b->baseclass.location.expression;
    else
        member.location.offset = b->baseclass.location.offset;
    member.expressionLength = b->baseclass.expressionLength;
    member.name = p->klass.name;
    member.name2 = "";
    const TypeItem* created = CreatedTypeItem::findOrCreateType(member);
    if (created != nullptr) {
        auto copy = std::make_unique<TypeItem>(*created);
        dataMembers_.append(copy.get());
        copy.release();
    }
}

TypeItem ClassScopeItem::findClassMemberVar(const char* name) const
{
    const TypeItem* member = classMemberVar(name);
    return member != nullptr ? *member : TypeItem();
}

const TypeItem* ClassScopeItem::classMemberVar(const char* name) const
{
    if (type_ != classScope)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const_cast<ClassScopeItem*>(this)->buildClassMembers();
    for (unsigned i = dataMembers_.count(); i > 0; --i) {
        const _TYPE_ENTRY* e = dataMembers_[i - 1]->typeEntry();
        if (e != nullptr && std::strcmp(textOrEmpty(e->member.name), name) == 0)
            return dataMembers_[i - 1];
    }
    return nullptr;
}

TypeItem ClassScopeItem::findClassMemberType(const char* name) const
{
    if (type_ != classScope)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const_cast<ClassScopeItem*>(this)->buildClassMembers();
    for (unsigned i = nestedTypes_.count(); i > 0; --i) {
        const _TYPE_ENTRY* e = nestedTypes_[i - 1]->typeEntry();
        if (e == nullptr)
            continue;
        const char* nested = nullptr;
        if (isClassLeaf(e->leaf))
            nested = e->klass.name;
        else if (isEnumLeaf(e->leaf) || isTypedefLeaf(e->leaf))
            nested = typeEntryName(*e);
        if (nested != nullptr && std::strcmp(nested, name) == 0)
            return *nestedTypes_[i - 1];
    }
    return TypeItem();
}

TypeItem ClassScopeItem::findStructMember(const char* name, std::int64_t& offset) const
{
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope.type=%d for this=%08" PRIxPTR " and name=%s", int(type_),
                reinterpret_cast<std::uintptr_t>(this), name);
    if (type_ != structureScope) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Scope.type.is.NOT.struct");
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    }
    const _TYPE_ENTRY* record = classType_.typeEntry();
    if (record == nullptr || record->leaf != TE_STRUCT)
        return TypeItem();
    TypeItem typesIndex(TYPE_INDEX(record->structure.memberTypes));
    TypeItem namesIndex(TYPE_INDEX(TYPE_INDEX(record->structure.memberNames)));
    const _TYPE_ENTRY* typesList = typesIndex.typeEntry();
    const _TYPE_ENTRY* namesList = namesIndex.typeEntry();
    if (typesList == nullptr || namesList == nullptr || typesList->leaf != TE_LIST || namesList->leaf != TE_LIST)
        return TypeItem();
    const TNtypeListNode* t = typesList->list.first.types;
    unsigned guard = 0;
    for (const TNnameListNode* n = namesList->list.first.names; n != nullptr && t != nullptr && guard < 65536;
         n = n->next, t = t->next, ++guard) {
        if (n->name != nullptr && std::strcmp(n->name, name) == 0) {
            offset = nameListOffset(*n);
            return TypeItem(TYPE_INDEX(t->type));
        }
    }
    return TypeItem();
}

SymbolItem* ClassScopeItem::makeVarSymbol(const char* name)
{
    if (type_ == classScope) {
        // The record is used where the scope holds it, not copied.
        const TypeItem* member = classMemberVar(name);
        if (member != nullptr)
            return makeClassVarSymbol(*member);
        return makeEnumConstant(name);
    }
    std::int64_t offset = 0;
    TypeItem memberType = findStructMember(name, offset);
    if (memberType.typeIndex().module() == 0 && memberType.typeIndex().index() == 0)
        return nullptr;
    auto symbol = std::make_unique<SymbolItem>(memberType, *this, name, false);
    symbol->memberLayout().size = memberType.typeSize();
    symbol->memberLayout().offset = static_cast<std::uint64_t>(offset);
    symbol->memberLayout().expressionLength = 0;
    symbol->memberLayout().flags = 0;
    addSymbol(*symbol);
    return symbol.release();
}

SymbolItem* ClassScopeItem::makeTypeSymbol(const char* name)
{
    if (type_ != classScope)
        return nullptr;
    TypeItem nested = findClassMemberType(name);
    if (nested.typeEntry() == nullptr)
        return nullptr;
    auto symbol = std::make_unique<SymbolItem>(nested, *this, name, true);
    addSymbol(*symbol);
    return symbol.release();
}

SymbolItem* ClassScopeItem::makeClassVarSymbol(const TypeItem& member)
{
    const _TYPE_ENTRY* e = symbolRecord(member, allMembers_ != 0);
    if (e == nullptr)
        return nullptr;
    // The member's type is made where the symbol holds it, not made beside
    // it and copied.
    const TYPE_INDEX typeIndex(e->member.memberType);
    bool rebound = false;
    PlacedSymbol symbol = placeMemberSymbol(firstSymbol_, typeIndex, *this, member, rebound);
    // A symbol holding the bound form reads the layout from the type
    // itself, as one made from the type does.
    std::optional<TypeItem> unbound;
    const TypeItem& memberType = rebound ? unbound.emplace(typeIndex) : symbol->dataType();
    if (untyped(memberType))
        return nullptr;
    finishMemberSymbol(*symbol, memberType, *e);
    return symbol.release();
}

SymbolItem* ClassScopeItem::makeClassVarSymbol(const TypeItem& member, const TypeItem& memberType)
{
    const _TYPE_ENTRY* e = symbolRecord(member, allMembers_ != 0);
    if (e == nullptr || untyped(memberType))
        return nullptr;
    PlacedSymbol symbol = placeMemberSymbol(firstSymbol_, memberType, *this, member);
    finishMemberSymbol(*symbol, memberType, *e);
    return symbol.release();
}

void ClassScopeItem::finishMemberSymbol(SymbolItem& symbol, const TypeItem& memberType, const _TYPE_ENTRY& record)
{
    symbol.setAttributeB(true);
    SymbolItem::MemberLayout& layout = symbol.memberLayout();
    const bool descriptor = memberType.hasFlag(TypeFlags::fortranDescriptor);
    layout.size = descriptor ? 0 : memberType.typeSize();
    if (memberLocationIsExpression(record.member)) {
        layout.offset = reinterpret_cast<std::uintptr_t>(record.member.location.expression);
        layout.expressionLength = record.member.expressionLength;
    } else {
        layout.offset = record.member.location.offset;
        layout.expressionLength = 0;
    }
    layout.flags =
        static_cast<std::uint16_t>((memberIsStatic(record.member) ? SymbolItem::MemberLayout::staticMember : 0) |
                                   (descriptor ? SymbolItem::MemberLayout::fortranDescriptor : 0));
    addSymbol(symbol);
}

SymbolItem* ClassScopeItem::makeEnumConstant(const char* name)
{
    if (name == nullptr)
        return nullptr;
    buildClassMembers();
    for (unsigned i = nestedTypes_.count(); i > 0; --i) {
        const TypeItem& enumeration = *nestedTypes_[i - 1];
        const _TYPE_ENTRY* e = enumeration.typeEntry();
        if (e == nullptr || !isEnumLeaf(e->leaf) || typeIndexEmpty(TYPE_INDEX(e->enumeration.underlyingType)))
            continue;
        TypeItem listType(TYPE_INDEX(e->enumeration.enumeratorList));
        const _TYPE_ENTRY* list = listType.typeEntry();
        if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_ENUMERATORS)
            continue;
        unsigned steps = 0;
        for (const TNenumeratorNode* n = list->list.first.enumerators; n != nullptr; n = n->next) {
            TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
            if (n->name == nullptr || n->name[0] == '\0' || std::strcmp(n->name, name) != 0)
                continue;
            TypeItem underlying(TYPE_INDEX(e->enumeration.underlyingType));
            auto symbol = std::make_unique<ConstSymbolItem>(n->name, enumeration, *this, enumeratorValue(*n),
                                                            underlying.typeSize());
            addSymbol(*symbol);
            return symbol.release();
        }
    }
    return nullptr;
}

std::uint64_t ClassScopeItem::offset(unsigned index) const
{
    if (type_ != structureScope)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    const _TYPE_ENTRY* record = classType_.typeEntry();
    if (record == nullptr || record->leaf != TE_STRUCT)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    TypeItem namesIndex(TYPE_INDEX(record->structure.memberNames));
    const _TYPE_ENTRY* names = namesIndex.typeEntry();
    const TNnameListNode* n = (names != nullptr && names->leaf == TE_LIST) ? names->list.first.names : nullptr;
    for (unsigned i = 0; n != nullptr; ++i, n = n->next) {
        TypeDepthGuard::checkListStep(i, __PRETTY_FUNCTION__, __LINE__);
        if (i == index)
            return n->offset;
    }
    throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
}

const List<SymbolItem*>& ClassScopeItem::variables()
{
    buildClassMembers();
    for (unsigned i = dataMembers_.count(); i > 0; --i) {
        const TypeItem& member = *dataMembers_[i - 1];
        const _TYPE_ENTRY* e = member.typeEntry();
        if (e == nullptr || e->leaf != TE_MEMBER)
            continue;
        const char* memberName = textOrEmpty(e->member.name);
        bool known = false;
        for (unsigned j = 0; j < variables_.count() && !known; ++j)
            known = std::strcmp(variables_[j]->name(), memberName) == 0;
        if (!known)
            makeClassVarSymbol(member);
    }
    return variables_;
}

namespace {

// The class block shared by every aggregate that has none of its own.
const ClassDescriptor& emptyClassDescriptor()
{
    static const ClassDescriptor empty;
    return empty;
}

} // namespace

const ClassDescriptor* ClassScopeItem::classInfo() const
{
    if (infoKept_)
        return &info_;
    const _TYPE_ENTRY* e = classType_.typeEntry();
    if (e == nullptr || !(isClassLeaf(e->leaf) || e->leaf == TE_STRUCT))
        return &emptyClassDescriptor();
    // Kept only once complete: a failure half-way is raised again by the
    // next request instead of leaving a partial description served later.
    ClassDescriptor filled;
    fillClassInfo(*e, filled);
    info_.firstBase = filled.firstBase;
    filled.firstBase = nullptr;
    info_.size = filled.size;
    info_.reserved = filled.reserved;
    info_.flags = filled.flags;
    infoKept_ = true;
    return &info_;
}

void ClassScopeItem::fillClassInfo(const _TYPE_ENTRY& entry, ClassDescriptor& info) const
{
    const _TYPE_ENTRY* e = &entry;
    info.size = classType_.typeSize();
    if (isCobolLanguage()) {
        info.flags |= ClassDescriptor::classForm;
        return;
    }
    TYPE_INDEX listIndex;
    if (isClassLeaf(e->leaf)) {
        info.flags |= ClassDescriptor::classForm;
        listIndex = TYPE_INDEX(e->klass.fieldList);
    } else {
        info.flags |= ClassDescriptor::structureForm;
        listIndex = TYPE_INDEX(e->structure.memberTypes);
    }
    if (typeIndexEmpty(listIndex))
        return;
    const _TYPE_ENTRY* list = fieldList(listIndex);
    if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_TYPES)
        return;
    unsigned steps = 0;
    for (const TNtypeListNode* n = list->list.first.types; n != nullptr; n = n->next) {
        TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
        const TYPE_INDEX nodeIndex(n->type);
        if (typeIndexEmpty(nodeIndex))
            continue;
        const _TYPE_ENTRY* nodeEntry = nullptr;
        const bool noBase = plainlyNoBaseClass(nodeIndex, nodeEntry);
        if (n == list->list.first.types && nodeEntry != nullptr && nodeIndex.module != SqlTypeRegistry::module) {
            // The member records are read next, starting with this one.
            firstNodeEntry_ = nodeEntry;
            firstNodeIndex_ = nodeIndex;
        }
        if (noBase)
            continue;
        TypeItem node(TYPE_INDEX(n->type));
        if (!node.isBaseClass())
            continue;
        const _TYPE_ENTRY* b = node.typeEntry();
        auto* base = new BaseClassDescriptor(info.firstBase);
        info.firstBase = base;
        base->offset = b->baseclass.location.offset;
        // A base whose type has no scope (no entry, no aggregate) is kept
        // with a null type; the chain stays in the host's order otherwise.
        TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
        ClassScopeItem* scope = getClassScope(TypeItem(TYPE_INDEX(b->baseclass.baseType)), &owner_, false);
        base->baseType = scope != nullptr ? &scope->classType_ : nullptr;
    }
}

List<const char*> ClassScopeItem::namespaceNames() const
{
    List<const char*> names;
    if (type_ != classScope)
        return names;
    // A copy: the type's trace text lives only until the next one is made.
    // Only the trace reads it.
    const std::string classText = SVC::tracing() ? textOrEmpty(classType_.format()) : std::string();
    const char* className = classText.c_str();
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Begin.    this = %" PRIxPTR ".  class name = %s",
                reinterpret_cast<std::uintptr_t>(this), className);
    const_cast<ClassScopeItem*>(this)->buildClassMembers();
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Adding %d data members.    this = %" PRIxPTR ".  class name = %s",
                int(dataMembers_.count()), reinterpret_cast<std::uintptr_t>(this), className);
    for (unsigned i = dataMembers_.count(); i > 0; --i) {
        const _TYPE_ENTRY* e = dataMembers_[i - 1]->typeEntry();
        if (e != nullptr && e->leaf == TE_MEMBER)
            names.append(textOrEmpty(e->member.name));
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Adding %d bases.    this = %" PRIxPTR ".  class name = %s",
                int(bases_.count()), reinterpret_cast<std::uintptr_t>(this), className);
    for (unsigned i = bases_.count(); i > 0; --i) {
        const _TYPE_ENTRY* b = bases_[i - 1]->typeEntry();
        if (b == nullptr)
            continue;
        TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
        ClassScopeItem* scope = getClassScope(TypeItem(TYPE_INDEX(b->baseclass.baseType)), &owner_, false);
        if (scope == nullptr)
            continue;
        List<const char*> inherited = scope->namespaceNames();
        for (unsigned j = 0; j < inherited.count(); ++j)
            names.append(inherited[j]);
    }
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Done.    this = %" PRIxPTR ".  class name = %s, There are %d names",
                reinterpret_cast<std::uintptr_t>(this), className, int(names.count()));
    return names;
}
