// Aggregates, function information and result trees.
#include "types/TypeItem.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <memory>

#include "HostRecordAccess.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/ObjectSize.h"
#include "services/SVC.h"
#include "types/BoundTypeData.h"
#include "types/BoundTypeItem.h"
#include "types/CreatedTypeItem.h"
#include "types/PrimitiveType.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItemSupport.h"

using namespace TypeItemSupport;

// ===========================================================================
// Classes, functions, result trees

namespace {

// The node list of a kind-3 list entry; null when the index leads elsewhere.
const TNtypeListNode* typeListOf(TYPE_INDEX listIndex)
{
    // Both the leaf and the list kind are checked, so an index that names a list of names, or has
    // no entry at all, gives null instead of nodes of the wrong kind.
    const _TYPE_ENTRY* list = entryOf(listIndex);
    if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_TYPES)
        return nullptr;
    return list->list.first.types;
}

// The name-list counterpart of typeListOf: null unless the index leads to a list entry whose kind
// is a list of names.
const TNnameListNode* nameListOf(TYPE_INDEX listIndex)
{
    const _TYPE_ENTRY* list = entryOf(listIndex);
    if (list == nullptr || list->leaf != TE_LIST || list->list.kind != TE_LIST_NAMES)
        return nullptr;
    return list->list.first.names;
}

} // namespace

bool TypeItem::isClassOrStruct() const
{
    // Module 0 marks a primitive index with no host entry, and such a type is never an aggregate.
    if (index.module() == 0)
        return false;
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr)
        return false;
    // Only one level is looked through: a reference counts when its direct referent is a class or
    // struct leaf, so a reference to a group, or to a typedef of a class, gives false.
    if (e->leaf == TE_REFERENCE) {
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Is Reference Type %i", int(e->leaf));
        const _TYPE_ENTRY* r = entryOf(e->reference.referent);
        if (r != nullptr && (r->leaf == TE_CLASS || r->leaf == TE_STRUCT)) {
            SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "Reference Type Is Structure");
            return true;
        }
        return false;
    }
    // Groups and the three namespace leaves count here as well, so callers treat them as
    // aggregates.
    switch (e->leaf) {
    case TE_CLASS:
    case TE_GROUP:
    case TE_STRUCT:
    case TE_NAMESPACE64:
    case TE_NAMESPACE65:
    case TE_NAMESPACE66: return true;
    default: return false;
    }
}

bool TypeItem::isEmptyClassOrStruct() const
{
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    // Anything that is not a class or struct counts as empty, which also ends the recursion below
    // on a base that is not an aggregate.
    if (!isClassOrStruct())
        return true;
    const _TYPE_ENTRY* e = typeEntry();
    SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "dt4yat:TE=%08" PRIxPTR, reinterpret_cast<std::uintptr_t>(e));
    // A class is empty when its field list holds no data member and every base class is empty in
    // turn; unresolved entries and entries of other leaves are skipped.
    if (isClassLeaf(e->leaf)) {
        unsigned steps = 0;
        for (const TNtypeListNode* node = typeListOf(e->klass.fieldList); node != nullptr; node = node->next) {
            // Each node is counted for the depth guard, which limits how long a list walk may run.
            TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
            const _TYPE_ENTRY* m = entryOf(node->type);
            if (m == nullptr)
                continue;
            if (m->leaf == TE_MEMBER)
                return false;
            if (m->leaf == TE_BASECLASS && !typeOf(m->baseclass.baseType).isEmptyClassOrStruct())
                return false;
        }
        return true;
    }
    // A struct entry is empty exactly when no list of member names can be found for it.
    if (e->leaf == TE_STRUCT)
        return nameListOf(e->structure.memberNames) == nullptr;
    // A reference only gets this far when its referent is a class or struct, so its emptiness is
    // the referent's.
    if (e->leaf == TE_REFERENCE)
        return referent().isEmptyClassOrStruct();
    // Any other aggregate leaf counts as empty.
    return true;
}

std::uint64_t TypeItem::classDataEnd() const
{
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    // Only a class entry has its data end computed; primitives, missing entries and every other
    // leaf fall back to the full type size.
    const _TYPE_ENTRY* e = index.module() == 0 ? nullptr : typeEntry();
    if (e == nullptr || e->leaf != TE_CLASS)
        return typeSize();
    // end is the highest byte just past any non-static member or base data. For example, members
    // at offset 0 of size 4 and at offset 8 of size 2 give 10, and with a type size of 16 the
    // result is 10, so trailing padding is excluded.
    std::uint64_t end = 0;
    unsigned steps = 0;
    for (const TNtypeListNode* node = typeListOf(e->klass.fieldList); node != nullptr; node = node->next) {
        TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
        const _TYPE_ENTRY* m = entryOf(node->type);
        if (m == nullptr)
            continue;
        if (m->leaf == TE_MEMBER) {
            if (memberIsStatic(m->member))
                continue;
            // A member placed by an expression has no fixed offset, so no bound short of the full
            // size can be given.
            if (memberLocationIsExpression(m->member))
                return typeSize();
            end = std::max<std::uint64_t>(end, memberOffset(m->member) + typeOf(m->member.memberType).typeSize());
        } else if (m->leaf == TE_BASECLASS) {
            if (baseLocationIsExpression(m->baseclass))
                return typeSize();
            const std::uint64_t baseEnd = typeOf(m->baseclass.baseType).classDataEnd();
            // A base that reports 0 adds nothing, so an empty base at any offset does not raise
            // the end.
            if (baseEnd != 0)
                end = std::max<std::uint64_t>(end, baseOffset(m->baseclass) + baseEnd);
        }
    }
    // Capped at the type size, so the result never lies past the object even if the records
    // disagree.
    return std::min<std::uint64_t>(end, typeSize());
}

List<TypeItem::StructMember> TypeItem::visibleMembers(int named) const
{
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    List<StructMember> members;
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr)
        return members;
    // With named nonzero, only members that have a non-empty name are kept; with 0, anonymous
    // members are kept too.
    auto wanted = [named](const char* text) { return named == 0 || (text != nullptr && *text != '\0'); };
    if (isClassLeaf(e->leaf)) {
        const TNtypeListNode* node = typeListOf(e->klass.fieldList);
        for (unsigned steps = 0; node != nullptr; node = node->next) {
            TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
            const _TYPE_ENTRY* m = entryOf(node->type);
            if (m == nullptr)
                continue;
            if (m->leaf == TE_MEMBER) {
                if (wanted(m->member.name))
                    members.append(
                        StructMember{m->member.name, memberOffset(m->member), &typeOf(m->member.memberType)});
            } else if (m->leaf == TE_BASECLASS) {
                SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "dt4yat:TE=%08" PRIxPTR,
                            reinterpret_cast<std::uintptr_t>(m));
                // The members a base class brings, where the object holds
                // them: a base placed by an expression (a virtual base) has
                // no fixed offset, so its members are not listed.
                if (baseLocationIsExpression(m->baseclass))
                    continue;
                const std::uint32_t at = baseOffset(m->baseclass);
                // Base members are gathered with named set to 1, so the anonymous members of a
                // base are dropped; each is then shifted by the base offset, so a base at 8 with a
                // member at 4 yields offset 12.
                List<StructMember> inherited = typeOf(m->baseclass.baseType).visibleMembers(1);
                for (unsigned i = 0; i < inherited.count(); ++i) {
                    StructMember member = inherited[i];
                    member.offset += at;
                    members.append(member);
                }
            }
        }
    } else if (e->leaf == TE_STRUCT) {
        const TNnameListNode* n = nameListOf(e->structure.memberNames);
        const TNtypeListNode* t = typeListOf(e->structure.memberTypes);
        // The name and type lists are walked in step, and the shorter list ends the walk, so any
        // extra names or types are ignored.
        for (unsigned steps = 0; n != nullptr && t != nullptr; n = n->next, t = t->next) {
            TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
            if (wanted(n->name))
                members.append(StructMember{n->name, static_cast<std::uint32_t>(nameListOffset(*n)), &typeOf(t->type)});
        }
    }
    return members;
}

TypeItem::FunctionInfoBlock_t* TypeItem::functionInfoBlock() const
{
    // Only a block that was built is cached; a null result is not kept, so it is looked for again
    // on each call.
    if (functionInfo != nullptr)
        return functionInfo;
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    const _TYPE_ENTRY* e = typeEntry();
    if (e == nullptr)
        return nullptr;
    if (e->leaf == TE_PROCEDURE || e->leaf == TE_BUILTIN_PROCEDURE) {
        // Owned here until complete: a failure part way frees it.
        auto owned = std::make_unique<FunctionInfoBlock_t>();
        FunctionInfoBlock_t* block = owned.get();
        block->returnType = &typeOf(e->function.returnType);
        if (e->leaf == TE_BUILTIN_PROCEDURE)
            block->flags = std::uint8_t(block->flags | FunctionInfoBlock_t::builtinProcedure);
        unsigned steps = 0;
        for (const TNtypeListNode* node = typeListOf(e->function.parameterList); node != nullptr; node = node->next) {
            TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
            const TypeItem& parameter = typeOf(node->type);
            // An ellipsis parameter ends the list: it is recorded as a flag rather than added as a
            // type, and any nodes after it are ignored.
            if (parameter.hasFlag(TypeFlags::ellipsis)) {
                block->flags = std::uint8_t(block->flags | FunctionInfoBlock_t::endsInEllipsis);
                break;
            }
            block->addType(&parameter);
        }
        functionInfo = owned.release();
        return functionInfo;
    }
    if (e->leaf == TE_MEMBERFUNCTION) {
        // A member function takes the block of its underlying function type and keeps a separate
        // block of its own, assigned from that one and cached on this item.
        const FunctionInfoBlock_t* of = typeOf(e->memberfunction.functionType).functionInfoBlock();
        if (of == nullptr)
            return nullptr;
        auto block = std::make_unique<FunctionInfoBlock_t>();
        *block = *of;
        functionInfo = block.release();
        return functionInfo;
    }
    // Other leaves have no function information; null is returned and nothing is cached.
    return nullptr;
}

bool TypeItem::assumeTreeNodeChanges() const
{
    // Once an answer is known it is returned without looking at the flags or the entry again.
    if (treeChangesKnown)
        return treeChanges;
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    // Any of these flags gives false outright, and they are tested before the pointer test, so a
    // pointer to void gives false even when it also carries the pointer flag.
    static const TypeFlags::Flag fixed[] = {
        TypeFlags::boolean,       TypeFlags::character, TypeFlags::wchar,        TypeFlags::floating,
        TypeFlags::packedDecimal, TypeFlags::binary,    TypeFlags::enumeration,  TypeFlags::pointerToVoid,
        TypeFlags::voidType,      TypeFlags::complex,   TypeFlags::zonedDecimal, TypeFlags::nationalDecimal,
    };
    bool answer = true;
    bool decided = false;
    for (TypeFlags::Flag f : fixed) {
        if (hasFlag(f)) {
            answer = false;
            decided = true;
            break;
        }
    }
    // Pointers, arrays and references are always taken to change.
    if (!decided && (hasFlag(TypeFlags::pointer) || hasFlag(TypeFlags::array) || hasFlag(TypeFlags::reference))) {
        answer = true;
        decided = true;
    }
    const _TYPE_ENTRY* e = decided ? nullptr : typeEntry();
    // A type without an entry that carries none of the flags above, such as a primitive, gives
    // false.
    if (!decided && e == nullptr) {
        answer = false;
        decided = true;
    }
    if (!decided) {
        // A class field counts through the type of its member or base class; fields of any other
        // leaf never count.
        auto memberChanges = [](TYPE_INDEX memberIndex) {
            const _TYPE_ENTRY* m = entryOf(memberIndex);
            if (m == nullptr)
                return false;
            if (m->leaf == TE_MEMBER)
                return typeOf(m->member.memberType).assumeTreeNodeChanges();
            if (m->leaf == TE_BASECLASS)
                return typeOf(m->baseclass.baseType).assumeTreeNodeChanges();
            return false;
        };
        const TNtypeListNode* node = nullptr;
        if (e->leaf == TE_STRUCT)
            node = typeListOf(e->structure.memberTypes);
        else if (isClassLeaf(e->leaf))
            node = typeListOf(e->klass.fieldList);
        // An aggregate gives true as soon as any member type does; with no member list, or an
        // empty one, the answer stays false.
        if (e->leaf == TE_STRUCT || isClassLeaf(e->leaf)) {
            answer = false;
            for (unsigned steps = 0; node != nullptr; node = node->next) {
                TypeDepthGuard::checkListStep(steps++, __PRETTY_FUNCTION__, __LINE__);
                if (e->leaf == TE_STRUCT ? typeOf(node->type).assumeTreeNodeChanges() : memberChanges(node->type)) {
                    answer = true;
                    break;
                }
            }
        } else {
            // Any other leaf that has an entry is assumed to change.
            answer = true;
        }
    }
    treeChanges = answer;
    treeChangesKnown = true;
    return answer;
}
