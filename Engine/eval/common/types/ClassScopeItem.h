#ifndef NORVEXA_TYPES_CLASSSCOPEITEM_H
#define NORVEXA_TYPES_CLASSSCOPEITEM_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <typeinfo>

#include <plomkit/List.h>

#include "types/ClassDescriptor.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

class SymbolList;

// The scope of an aggregate type: a class scope (leaf 6 class, struct or
// union, leaf 53 COBOL group) whose members are member records, or a
// structure scope (leaf 31) whose members come as a list of names with
// offsets beside a list of types. Names looked up in it are the aggregate's
// members; the member records are read from the host once, when first
// needed.
class ClassScopeItem final : public ScopeItem {
public:
    // The scope as a class scope, or null (no scope, or a scope of another
    // class, even one of class or structure type): the exact class is
    // compared, which no class derives from.
    static const ClassScopeItem* of(const ScopeItem* scope)
    {
        if (scope == nullptr || !scope->isClassOrStructureScope() || typeid(*scope) != typeid(ClassScopeItem))
            return nullptr;
        return static_cast<const ClassScopeItem*>(scope);
    }

    // The scope of an aggregate type (through references and arrays), found
    // again for a class seen before in this request; null for a type that is
    // no aggregate or has no entry. A null owner means the file scope.
    static ClassScopeItem* getClassScope(const TypeItem& type, ScopeItem* owner, bool allMembers);

    ClassScopeItem(const LCC_Eval_Context_Info* context, const TypeItem& type, ScopeItem& owner, bool isClass,
                   bool allMembers);
    ~ClassScopeItem() override;

    // Blocks of released class scopes are kept per thread for the next ones
    // (ClassScopeItemStorage.cpp).
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    const char* name() const override;
    ScopeItem* container() const override;

    // The scope of a class seen before in this request under that index, or
    // null.
    static ClassScopeItem* findScopeByType(const TYPE_INDEX& index);
    // The class scope getClassScope would reuse for the type, or null.
    static ClassScopeItem* findScopeByType(const TypeItem& type, bool allMembers);
    // The newest class scope made for the type's index as it stands (not
    // COBOL, not an array), or null: found without reading the type.
    static ClassScopeItem* findScopeByIndex(const TypeItem& type, bool allMembers);

    // The member variable (or, in a class scope, the enumerator) called name
    // as a symbol of this scope, or null.
    SymbolItem* makeVarSymbol(const char* name);
    // The enumerator called name of a nested enumeration, as a constant
    // symbol of this scope; null when none.
    SymbolItem* makeEnumConstant(const char* name);
    // The nested type called name as a type symbol of this scope, or null.
    SymbolItem* makeTypeSymbol(const char* name);

    // Reads the member records once.
    void buildClassMembers();
    // The data member record called name (class scopes only); empty when none.
    TypeItem findClassMemberVar(const char* name) const;
    // The same record as the scope holds it; null when none.
    const TypeItem* classMemberVar(const char* name) const;
    // The nested type called name (class scopes only); empty when none.
    TypeItem findClassMemberType(const char* name) const;
    // The member type and offset of a structure member; empty when none.
    TypeItem findStructMember(const char* name, std::int64_t& offset) const;
    // The byte offset of the index-th member of a structure scope;
    // InvalidOp RTRC_Other past the end or in a class scope.
    std::uint64_t offset(unsigned index) const;
    // The member symbol of a data member record (its type from the record,
    // or memberType); null for an empty member or type, and for a member
    // that is not static while only static members are visible.
    SymbolItem* makeClassVarSymbol(const TypeItem& member);
    SymbolItem* makeClassVarSymbol(const TypeItem& member, const TypeItem& memberType);

    // The symbols of every data member (made on first use).
    const List<SymbolItem*>& variables();
    // The size, form and base classes of the aggregate, made once.
    const ClassDescriptor* classInfo() const;
    // The data member names of a class and of its bases (last to first).
    List<const char*> namespaceNames() const;
    // Adds the parent component of a Fortran extended type as a member
    // named after the parent type.
    void fortranAddBaseMember(TypeItem& base);

    const TypeItem& classType() const { return classType_; }
    ScopeItem& owner() const { return owner_; }
    bool allMembers() const { return allMembers_ != 0; }

private:
    // findScopeByIndex, also telling whether no class scope at all was
    // listed under the type's index (set only when that list was read).
    static ClassScopeItem* findScopeByIndex(const TypeItem& type, bool allMembers, bool& noneOfIndex);
    // buildClassMembers' reading of the host's member list.
    void readClassMembers();
    // Fills a class description; classInfo keeps it once complete.
    void fillClassInfo(const _TYPE_ENTRY& entry, ClassDescriptor& info) const;
    // The record of the class's member list under index, as memberListEntry
    // finds it; a host list record found once is answered again.
    const _TYPE_ENTRY* fieldList(const TYPE_INDEX& index) const;
    // The member record read from the host list under index (its entry
    // knownEntry when not null), in the scope's own room when that is free;
    // null when its kind is not kept.
    TypeItem* keepRecord(const TYPE_INDEX& index, const _TYPE_ENTRY* knownEntry);
    // Sets the layout of a member symbol just made from the member record
    // and the member's type, and lists it among the variables.
    void finishMemberSymbol(SymbolItem& symbol, const TypeItem& memberType, const _TYPE_ENTRY& record);
    // Forgets every member record read.
    void dropRecords() noexcept;

    ScopeItem& owner_;
    TypeItem classType_;
    List<TypeItem*> dataMembers_;
    List<TypeItem*> bases_;
    List<TypeItem*> nestedTypes_;
    // The first member record read lives here rather than on the heap: most
    // aggregates reached in a request are read for one member.
    std::optional<TypeItem> firstRecord_;
    // The first member symbol made, likewise; listed among the variables
    // like the others, and taken out of the list when the scope goes.
    std::optional<SymbolItem> firstSymbol_;
    // The description classInfo answers, once infoKept_.
    mutable ClassDescriptor info_;
    // The host list record fieldList found, and its index.
    mutable const _TYPE_ENTRY* fieldList_ = nullptr;
    mutable TYPE_INDEX fieldListIndex_{0, 0};
    // The host record of the list's first node as the description read it,
    // and its index: the member records are mostly read right after.
    mutable const _TYPE_ENTRY* firstNodeEntry_ = nullptr;
    mutable TYPE_INDEX firstNodeIndex_{0, 0};
    // The key the environment's class scopes hold this scope under.
    std::uint64_t classKey_ = 0;
    mutable bool infoKept_ = false;
    bool built_ = false;
    bool building_ = false;
    std::uint8_t allMembers_;
};

#endif
