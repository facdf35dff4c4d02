// Class and structure scopes: reuse, member and enumerator lookup, visibility
// of static members only, Fortran parent components, class descriptors and
// base order, nested-class containers, arrays of classes, wide enumerators.

#include <cstring>
#include <string>
#include <vector>

#include "HostRecordAccess.h"
#include "SymbolsFixture.h"
#include "types/ClassScopeItem.h"
#include "types/ConstSymbolItem.h"

namespace {

// Type indices in module 0 that the fixture's host answers for; the tests below expect members of
// intType to be 4 bytes wide and members of longLongType to be 8.
const TYPE_INDEX intType{0, 130};
const TYPE_INDEX longLongType{0, 155};

class ClassScopeTest : public SymbolsTest {
protected:
    // Every class built here has a byte size of 16, which the descriptor test reads back as
    // info->size; a default enclosing index leaves the class outside any other, so its scope lives
    // in the fixture's own scope.
    TYPE_INDEX simpleClass(const std::string& name, std::vector<HostRecordStore::Member> members,
                           std::vector<HostRecordStore::Base> bases = {}, std::vector<TYPE_INDEX> nested = {},
                           TYPE_INDEX enclosing = {})
    {
        HostRecordStore::ClassSpec layout;
        layout.name = name;
        layout.byteSize = 16;
        layout.members = std::move(members);
        layout.bases = std::move(bases);
        layout.nestedTypes = std::move(nested);
        layout.enclosingClass = enclosing;
        return records().classType(layout);
    }

    // With allMembers false the scope sees only static members, as the nested-class test shows;
    // getClassScope keeps the two visibilities apart, so a call with either flag does not return
    // the other's scope.
    ClassScopeItem* classScope(TYPE_INDEX type, bool allMembers = true)
    {
        return ClassScopeItem::getClassScope(TypeItem(type), scope, allMembers);
    }
};

// A class scope is looked up again by its type, so repeated requests and a reference to the class
// all reach one scope, while each request for a structure makes a fresh scope.
TEST_F(ClassScopeTest, ClassScopesAreReusedStructureScopesAreNot)
{
    const TYPE_INDEX k = simpleClass("K", {{"x", intType, 0}});
    ClassScopeItem* first = classScope(k);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->scopeType(), ScopeItem::classScope);
    EXPECT_EQ(classScope(k), first);
    EXPECT_EQ(ClassScopeItem::findScopeByType(k), first);
    // A reference to the class reaches the same scope.
    EXPECT_EQ(classScope(records().referenceType(k)), first);

    HostRecordStore::StructSpec st;
    st.byteSize = 8;
    st.members = {{"lo", intType}, {"hi", intType}};
    // The first offset is negative, so the lookup below shows that structure offsets are read as
    // signed values rather than as an unsigned field.
    st.offsets = {-4, 4};
    const TYPE_INDEX s = records().structType(st);
    ClassScopeItem* one = classScope(s);
    ClassScopeItem* two = classScope(s);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_NE(one, two);
    EXPECT_EQ(one->scopeType(), ScopeItem::structureScope);

    // Structure members: sign-extended offsets, a type per name.
    SymbolItem* lo = one->findVariable("lo", 1);
    ASSERT_NE(lo, nullptr);
    EXPECT_EQ(lo->getMemberOffset(), -4);
    EXPECT_EQ(lo->memberLayout().size, 4u);
    // offset takes a member position: position 1 is "hi" at 4, and position 2 lies past the two
    // members, so it raises an invalid operation instead of reading beyond the list.
    EXPECT_EQ(one->offset(1), 4u);
    EXPECT_EQ(symbolsInvalidOpCode([&] { one->offset(2); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(one->findVariable("none", 1), nullptr);
    // Class questions to a structure scope and the other way round.
    EXPECT_EQ(symbolsInvalidOpCode([&] { one->findClassMemberVar("lo"); }), InvalidOp::RTRC_Other);
    std::int64_t offset = 0;
    // Structure-only questions put to a class scope fail the same way, just as the class question
    // to the structure scope above does.
    EXPECT_EQ(symbolsInvalidOpCode([&] { first->findStructMember("x", offset); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(symbolsInvalidOpCode([&] { first->offset(0); }), InvalidOp::RTRC_Other);

    // No aggregate, no scope.
    EXPECT_EQ(classScope(intType), nullptr);
    // Unlike the reference above, a pointer to the class is not followed, so it yields no scope.
    EXPECT_EQ(classScope(records().pointerType(k)), nullptr);
}

TEST_F(ClassScopeTest, AClassScopeDeletedBeforeItsEnvironmentIsFoundNoMore)
{
    const TYPE_INDEX k = simpleClass("K", {{"x", intType, 0}});
    ClassScopeItem* older = classScope(k);
    ASSERT_NE(older, nullptr);
    // Built directly rather than through getClassScope, so the test owns this scope and must
    // delete it; once it exists, it is the scope the lookups find for the class.
    auto* newer = new ClassScopeItem(older->context(), TypeItem(k), *scope, true, true);
    // The newest scope of the class is the one found, by index or by type.
    EXPECT_EQ(classScope(k), newer);
    EXPECT_EQ(ClassScopeItem::findScopeByType(k), newer);
    EXPECT_EQ(classScope(records().referenceType(k)), newer);
    // One of either visibility: the other is made apart.
    ClassScopeItem* staticOnly = classScope(k, false);
    ASSERT_NE(staticOnly, nullptr);
    EXPECT_NE(staticOnly, newer);
    EXPECT_EQ(classScope(k, false), staticOnly);

    delete newer;
    EXPECT_EQ(classScope(k), older);
    // findScopeByType ignores visibility: with the newer scope gone it returns the static-only
    // scope, which was made after the older one, while getClassScope still matches visibility and
    // returns the older all-members scope.
    EXPECT_EQ(ClassScopeItem::findScopeByType(k), staticOnly);
    delete staticOnly;
    delete older;
    // Once every scope of the class is deleted nothing is found, and the next request makes a new
    // scope and caches it.
    EXPECT_EQ(ClassScopeItem::findScopeByType(k), nullptr);
    ClassScopeItem* again = classScope(k);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(classScope(k), again);
}

TEST_F(ClassScopeTest, MemberSymbolsLiveAsLongAsTheirScope)
{
    // The first member symbol is held in the scope, the later ones apart:
    // each is found again, keeps its own layout, and goes with the scope,
    // whether the scope dies first or with its environment.
    const TYPE_INDEX k = simpleClass("K", {{"x", intType, 0}, {"y", longLongType, 8}});
    // With early true the scope is deleted before its environment; with false it is left for the
    // fixture's environment to remove. "y" is asked for first, so it is the symbol the scope holds
    // itself.
    for (const bool early : {true, false}) {
        auto* own = new ClassScopeItem(scope->context(), TypeItem(k), *scope, true, true);
        SymbolItem* y = own->findVariable("y", 1);
        SymbolItem* x = own->findVariable("x", 1);
        ASSERT_NE(x, nullptr);
        ASSERT_NE(y, nullptr);
        EXPECT_NE(x, y);
        // A second lookup returns the symbol already made rather than making another, so the count
        // below stays at two.
        EXPECT_EQ(own->findVariable("y", 1), y);
        EXPECT_EQ(own->findVariable("x", 1), x);
        EXPECT_STREQ(x->name(), "x");
        EXPECT_STREQ(y->name(), "y");
        EXPECT_EQ(x->memberLayout().size, 4u);
        EXPECT_EQ(y->memberLayout().offset, 8u);
        EXPECT_EQ(own->variables().count(), 2u);
        if (early)
            delete own;
    }
}

TEST_F(ClassScopeTest, PointerMembersHoldTheirBoundFormAndUntypedMembersMakeNoSymbol)
{
    // A member of pointer type holds the pointer's bound form, its layout
    // read from the pointer itself; a member without a type makes no
    // symbol, and the scope's own room then goes to the member made next,
    // whether that is the pointer or a plain member.
    const TYPE_INDEX pointer = records().pointerType(simpleClass("B", {{"bx", intType, 0}}));
    // The untyped member comes first in the record, so the failed "none" symbol is tried before
    // any real member gets the scope's own room.
    const TYPE_INDEX k = simpleClass("K", {{"none", TYPE_INDEX{0, 0}, 0}, {"p", pointer, 8}, {"x", intType, 4}});
    for (const bool pointerFirst : {true, false}) {
        SCOPED_TRACE(pointerFirst);
        auto* own = new ClassScopeItem(scope->context(), TypeItem(k), *scope, true, true);
        EXPECT_EQ(own->makeVarSymbol("none"), nullptr);
        // When pointerFirst is true, x is made only after p, so each order of the two real members
        // is tried once.
        SymbolItem* x = pointerFirst ? nullptr : own->makeVarSymbol("x");
        SymbolItem* p = own->makeVarSymbol("p");
        if (x == nullptr)
            x = own->makeVarSymbol("x");
        ASSERT_NE(p, nullptr);
        ASSERT_NE(x, nullptr);
        EXPECT_TRUE(p->dataType().hasFlag(TypeFlags::pointer));
        EXPECT_NE(p->dataType().boundTypeData(), nullptr);
        // The pointer member's size comes from the pointer type itself, not from the class it
        // points to.
        EXPECT_EQ(p->memberLayout().size, TypeItem(pointer).typeSize());
        EXPECT_EQ(p->memberLayout().offset, 8u);
        EXPECT_EQ(x->memberLayout().size, 4u);
        EXPECT_EQ(x->memberLayout().offset, 4u);
        // The untyped member adds nothing to the variable list: only p and x are counted.
        EXPECT_EQ(own->variables().count(), 2u);
        delete own;
    }
}

TEST_F(ClassScopeTest, MembersShadowEnumeratorsAndEmptyNamesAreSkipped)
{
    const TYPE_INDEX e = records().enumType("E", intType, {{"", 5}, {"a", 1}, {"b", 2}});
    // The member "a" has the same name as an enumerator of the nested enumeration, and its spec
    // carries the class character 'Q' that is checked below.
    const TYPE_INDEX k = simpleClass("K", {{"a", intType, 4, false, "", {}, 'Q'}}, {}, {e});
    ClassScopeItem* ks = classScope(k);
    ASSERT_NE(ks, nullptr);

    // The lookup yields the data member, not the enumerator "a" with value 1, so members are
    // searched before enumerators.
    SymbolItem* a = ks->findVariable("a", 1);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isMember());
    EXPECT_FALSE(a->isConstant());
    EXPECT_EQ(a->classChar(), 'Q');
    EXPECT_EQ(a->getMemberOffset(), 4);

    // "b" is found only as an enumerator: a constant with its address already cached, laid out as
    // a static member as wide as the enumeration's underlying type, and backed by a constant entry
    // of its own name.
    SymbolItem* b = ks->findVariable("b", 1);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isConstant());
    EXPECT_EQ(b->addressState(), SymbolItem::addressCached);
    EXPECT_EQ(static_cast<ConstSymbolItem*>(b)->value(), 2u);
    EXPECT_EQ(b->memberLayout().size, 4u);
    EXPECT_EQ(b->memberLayout().flags, SymbolItem::MemberLayout::staticMember);
    ASSERT_NE(b->entry(), nullptr);
    EXPECT_EQ(b->entry()->kind, SE_CONSTANT);
    EXPECT_STREQ(b->entry()->header.name, "b");

    // The nameless enumerator is never matched.
    EXPECT_EQ(ks->makeEnumConstant(""), nullptr);
    // Nested types are type names of the scope.
    SymbolItem* type = ks->findType("E", 1);
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->isType());
}

TEST_F(ClassScopeTest, WideAndNegativeEnumerators)
{
    // The underlying type is 8 bytes wide: -5 must come back sign-extended as 0xFFFFFFFFFFFFFFFB,
    // and 0x123456789 needs more than 32 bits.
    const TYPE_INDEX e = records().enumType("W", longLongType, {{"neg", -5}, {"big", 0x123456789LL}, {"small", 7}});
    ClassScopeItem* ks = classScope(simpleClass("K", {}, {}, {e}));
    ASSERT_NE(ks, nullptr);
    struct Case {
        const char* name;
        std::uint64_t value;
    } cases[] = {{"neg", 0xFFFFFFFFFFFFFFFBull}, {"big", 0x123456789ull}, {"small", 7}};
    for (const Case& c : cases) {
        SymbolItem* s = ks->findVariable(c.name, 1);
        ASSERT_NE(s, nullptr) << c.name;
        EXPECT_EQ(static_cast<ConstSymbolItem*>(s)->value(), c.value) << c.name;
        std::uint64_t cell = 0;
        // Copies the entry's raw value cell as well, so the check covers the bytes stored in the
        // entry and not only what value() returns.
        std::memcpy(&cell, s->entry()->typed.u.value, sizeof cell);
        EXPECT_EQ(cell, c.value) << c.name;
        EXPECT_EQ(s->memberLayout().size, 8u);
    }
}

TEST_F(ClassScopeTest, NestedClassSeesOnlyStaticMembersOfItsContainer)
{
    const TYPE_INDEX e = records().enumType("E", intType, {{"e", 3}});
    const TYPE_INDEX outer = simpleClass("Outer", {{"s", intType, 0, true, "Outer::s"}, {"x", intType, 4}}, {}, {e});
    const TYPE_INDEX inner = simpleClass("Inner", {{"y", intType, 0}}, {}, {}, outer);

    ClassScopeItem* is = classScope(inner);
    ASSERT_NE(is, nullptr);
    // The inner class's container is a scope for the enclosing class, opened with static members
    // only.
    ScopeItem* container = is->container();
    ASSERT_NE(container, nullptr);
    ASSERT_EQ(container->scopeType(), ScopeItem::classScope);
    auto* os = static_cast<ClassScopeItem*>(container);
    EXPECT_EQ(os->classType(), TypeItem(outer));
    EXPECT_FALSE(os->allMembers());
    EXPECT_TRUE(traced("is a member function of class"));
    // A second request returns the same container rather than making a new one.
    EXPECT_EQ(is->container(), container);

    // Only the static member; a data member hides the enumerator search
    // only when found, and a non-static member gives nothing.
    SymbolItem* s = os->findVariable("s", 1);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->memberLayout().flags & SymbolItem::MemberLayout::staticMember);
    // The non-static member stays hidden from the container, and the miss lets the search go on to
    // the enumerators, where "e" is found.
    EXPECT_EQ(os->findVariable("x", 1), nullptr);
    SymbolItem* en = os->findVariable("e", 1);
    ASSERT_NE(en, nullptr);
    EXPECT_TRUE(en->isConstant());
    // Only the symbols that were found are counted: the static member and the enumerator.
    EXPECT_EQ(os->variables().count(), 2u); // s and the enumerator; x stays hidden

    // A class that is no member of another lives in its owner.
    ClassScopeItem* plain = classScope(simpleClass("Plain", {}));
    // Without an enclosing class the container is the scope the class was opened in.
    EXPECT_EQ(plain->container(), scope);
}

TEST_F(ClassScopeTest, ClassInfoListsBasesInReverseHostOrder)
{
    const TYPE_INDEX a = simpleClass("A", {{"ax", intType, 0}});
    const TYPE_INDEX b = simpleClass("B", {{"bx", intType, 0}});
    // The third base is a plain integer type, so it gives a base entry at offset 12 that has no
    // class type.
    const TYPE_INDEX d = simpleClass("D", {{"dx", intType, 16}}, {{a, 0}, {b, 8}, {intType, 12}});
    ClassScopeItem* ds = classScope(d);
    ASSERT_NE(ds, nullptr);
    const ClassDescriptor* info = ds->classInfo();
    ASSERT_NE(info, nullptr);
    // classInfo builds the descriptor once and returns the same pointer afterwards.
    EXPECT_EQ(ds->classInfo(), info);
    EXPECT_EQ(info->size, 16u);
    EXPECT_EQ(info->flags, std::uint32_t(ClassDescriptor::classForm));

    // Last base first; a base without a class has no type.
    std::vector<std::uint32_t> offsets;
    std::vector<const TypeItem*> types;
    for (const BaseClassDescriptor* base = info->firstBase; base != nullptr; base = base->next) {
        offsets.push_back(base->offset);
        types.push_back(base->baseType);
    }
    // The base chain runs in reverse of the order the bases were given: 12, then 8, then 0.
    ASSERT_EQ(offsets, (std::vector<std::uint32_t>{12, 8, 0}));
    EXPECT_EQ(types[0], nullptr);
    ASSERT_NE(types[1], nullptr);
    EXPECT_EQ(*types[1], TypeItem(b));
    // The descriptor points at the class type held by the base's own scope, so making the
    // descriptor also opens a scope for each class base.
    EXPECT_EQ(types[1], &ClassScopeItem::findScopeByType(b)->classType());
    ASSERT_NE(types[2], nullptr);
    EXPECT_EQ(*types[2], TypeItem(a));

    // Names: own members, then each base's (last base first).
    List<const char*> names = ds->namespaceNames();
    std::vector<std::string> seen;
    for (unsigned i = 0; i < names.count(); ++i)
        seen.emplace_back(names[i]);
    // The integer base contributes no names; each class base adds its members after the class's
    // own.
    EXPECT_EQ(seen, (std::vector<std::string>{"dx", "bx", "ax"}));

    HostRecordStore::StructSpec st;
    st.byteSize = 4;
    st.members = {{"m", intType}};
    // A structure's descriptor is marked with the structure form and has no bases.
    const ClassDescriptor* structure = classScope(records().structType(st))->classInfo();
    EXPECT_EQ(structure->flags, std::uint32_t(ClassDescriptor::structureForm));
    EXPECT_EQ(structure->firstBase, nullptr);
}

TEST_F(ClassScopeTest, RecordsOfKindsNotKeptAmongTheFieldsAreSkipped)
{
    // A field record of no kind the scope keeps (a pointer type) comes
    // first; members, a base and a nested enumeration follow it.
    const TYPE_INDEX base = simpleClass("B", {{"bx", intType, 0}});
    const TYPE_INDEX e = records().enumType("E", intType, {{"e1", 7}});
    const TYPE_INDEX k =
        records().classOfFields("K", 24,
                                {records().pointerType(intType), records().memberRecord("a", intType, 4),
                                 records().baseRecord(base, 16), records().memberRecord("b", longLongType, 8), e});
    ClassScopeItem* ks = classScope(k);
    ASSERT_NE(ks, nullptr);

    const struct {
        const char* name;
        std::int64_t offset;
        std::uint64_t size;
    } members[] = {{"a", 4, 4}, {"b", 8, 8}};
    for (const auto& member : members) {
        SCOPED_TRACE(member.name);
        SymbolItem* symbol = ks->findVariable(member.name, 1);
        ASSERT_NE(symbol, nullptr);
        EXPECT_TRUE(symbol->isMember());
        EXPECT_EQ(symbol->getMemberOffset(), member.offset);
        EXPECT_EQ(symbol->memberLayout().size, member.size);
    }
    SymbolItem* e1 = ks->findVariable("e1", 1);
    ASSERT_NE(e1, nullptr);
    EXPECT_TRUE(e1->isConstant());
    // The variables are the two members and the enumerator; the pointer record adds nothing.
    EXPECT_EQ(ks->variables().count(), 3u);

    List<const char*> names = ks->namespaceNames();
    std::vector<std::string> seen;
    for (unsigned i = 0; i < names.count(); ++i)
        seen.emplace_back(names[i]);
    // Own members come out last-recorded first, "b" before "a", followed by the base's "bx"; the
    // enumerator is not among these names.
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "a", "bx"}));
    const ClassDescriptor* info = ks->classInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->firstBase, nullptr);
    // The single base record gives the only base entry, at its recorded offset of 16.
    EXPECT_EQ(info->firstBase->offset, 16u);
    EXPECT_EQ(info->firstBase->next, nullptr);
}

TEST_F(ClassScopeTest, ArrayOfClassesOfEveryArrayLeaf)
{
    const TYPE_INDEX k = simpleClass("K", {{"x", intType, 0}});
    ClassScopeItem* ks = classScope(k);
    ASSERT_NE(ks, nullptr);

    std::vector<std::pair<const char*, TYPE_INDEX>> arrays;
    arrays.emplace_back("C array", records().arrayType(k, 64));
    TYPE_INDEX vum;
    // newType hands back the new record so its element field can be set in place; the same is done
    // for the other two leaves below.
    records().newType(TE_VUM_ARRAY, &vum).modifier.type = k;
    arrays.emplace_back("vector array", vum);
    TYPE_INDEX descriptor;
    records().newType(TE_F90_DESC_ARRAY, &descriptor).f90descarray.elementType = k;
    arrays.emplace_back("descriptor array", descriptor);
    TYPE_INDEX table;
    records().newType(TE_COBOL_TABLE, &table).cobolTable.elementType = k;
    arrays.emplace_back("table", table);

    for (const auto& [what, array] : arrays) {
        // Clearing the trace lines first makes each traced check see only lines written during
        // that iteration.
        host.clearLines();
        // Each array leaf leads to the scope of its element class, the same one made above.
        EXPECT_EQ(classScope(array), ks) << what;
        EXPECT_TRUE(traced("Found array type")) << what;
    }
}

class FortranClassScopeTest : public FortranSymbolsTest {};

TEST_F(FortranClassScopeTest, ExtendedTypeHasItsParentAsMember)
{
    HostRecordStore::ClassSpec parent;
    parent.name = "shape";
    parent.byteSize = 8;
    parent.members = {{"area", intType, 0}};
    const TYPE_INDEX p = records().classType(parent);
    HostRecordStore::ClassSpec child;
    child.name = "circle";
    child.byteSize = 12;
    // The third value of the base spec is read back below as the attributes of the parent
    // component's member record.
    child.bases = {{p, 0, 0x55}};
    child.members = {{"radius", intType, 8}};
    ClassScopeItem* cs = ClassScopeItem::getClassScope(TypeItem(records().classType(child)), scope, true);
    ASSERT_NE(cs, nullptr);

    // The parent component is found under the parent type's name, as a member at the base's offset
    // with the parent's type.
    SymbolItem* base = cs->findVariable("shape", 1);
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->isMember());
    EXPECT_EQ(base->getMemberOffset(), 0);
    EXPECT_EQ(base->dataType(), TypeItem(p));
    ASSERT_NE(base->memberType(), nullptr);
    const _TYPE_ENTRY* record = base->memberType()->typeEntry();
    ASSERT_NE(record, nullptr);
    const UBYTE4 attributes = record->member.attributes;
    EXPECT_EQ(attributes, 0x55u);
    EXPECT_NE(cs->findVariable("radius", 1), nullptr);
}

} // namespace
