/*
 * Tests how declaration stores build qualifier strings, how declarations keep their names and
 * report qualified names, how member names build signatures from base lookup chains, and how a
 * member access list keeps its append order. The fixture builds a three-level nest: a global
 * store, class B declared in it with store B named by B, and class C declared in store B with
 * store C named by C. Nodes are placed in the fixture's arena with placement new and are never
 * deleted by the tests. Thrown errors are checked through fixtures::exceptionCode, which turns
 * them into their code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrontendFixtures.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_BaseMemberName.h"
#include "frontend/EE_BaseNameLookupChain.h"
#include "frontend/EE_ImplicitMemberName.h"
#include "frontend/EE_MemberAccessList.h"
#include "frontend/EE_NameExpression.h"

using fixtures::exceptionCode;
using fixtures::text;

namespace {

// A global store, class B at global level with its store, and class C
// nested in B with its store.
class DeclarationTest : public ::testing::Test {
protected:
    // Places a fixture declaration in the arena under name n; `in` may be null for a declaration
    // that belongs to no store.
    fixtures::Declaration* declare(const char* n, EE_DeclarationStore* in)
    {
        return new (arena) fixtures::Declaration(n, in, arena);
    }
    EE_Name* nameOf(EE_Declaration* d) { return new (arena) EE_Name(&arena, d); }
    // Runs qualifierString into a fresh EE_String and copies the result out, so any exception it
    // throws reaches the caller and can be caught by exceptionCode.
    std::string qualifier(const EE_DeclarationStore& s)
    {
        EE_String out;
        s.qualifierString(out);
        return text(out);
    }
    // The member's declaration has no store. The chain is built by prepending stores from the back
    // of the vector, so it ends in the vector's order: {&storeB, &storeC} prepends storeC, then
    // storeB, leaving storeB at the head.
    EE_BaseMemberName* baseMember(const char* n, std::vector<EE_DeclarationStore*> chain)
    {
        auto* member = new (arena) EE_BaseMemberName(&arena, declare(n, nullptr));
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            member->prependComponent(*new (arena) EE_BaseNameLookupChain(*it));
        return member;
    }

    // Must stay the first data member: members are initialised in declaration order, and the
    // initialisers below already allocate in it.
    EE_StorageArena arena;
    // No name, global mark 1 and no enclosing store, so it qualifies as "::".
    fixtures::Store global{nullptr, 1, nullptr};
    // classB, storeB, classC and storeC must keep this order, because each store is named through
    // a declaration made just before it and each is enclosed by the store above.
    fixtures::Declaration* classB = declare("B", &global);
    fixtures::Store storeB{nameOf(classB), 0, &global};
    fixtures::Declaration* classC = declare("C", &storeB);
    fixtures::Store storeC{nameOf(classC), 0, &storeB};
};

TEST_F(DeclarationTest, QualifierStrings)
{
    EXPECT_EQ(qualifier(global), "::");
    EXPECT_EQ(qualifier(storeB), "::B::");
    // Each level appends its own name and "::" to the enclosing qualifier: "::" then "::B::" then
    // "::B::C::".
    EXPECT_EQ(qualifier(storeC), "::B::C::");
    // A named store with no store around it: its own qualification only.
    fixtures::Store loose(nameOf(declare("L", nullptr)), 0, nullptr);
    EXPECT_EQ(qualifier(loose), "L::");
    // A function scope (global mark, no name) qualifies as "::".
    fixtures::Store function(nullptr, 1, &storeB);
    EXPECT_EQ(qualifier(function), "::");
    // A non-global store must have a name.
    fixtures::Store unnamed(nullptr, 0, &global);
    EXPECT_EQ(exceptionCode([&] { qualifier(unnamed); }), 2);
    fixtures::Store insideUnnamed(nameOf(declare("D", nullptr)), 0, &unnamed);
    // The error also comes through when the unnamed store is only an enclosing one, two levels up
    // the walk.
    EXPECT_EQ(exceptionCode([&] { qualifier(insideUnnamed); }), 2);
}

TEST_F(DeclarationTest, DeclarationsKeepTheirNameInTheArena)
{
    // A 150-character name has to come back whole and be held in the fixture's arena.
    std::string longName(150, 'n');
    fixtures::Declaration* member = declare(longName.c_str(), &storeC);
    EXPECT_EQ(text(*member->name()), longName);
    EXPECT_EQ(member->name()->arena(), &arena);
    EXPECT_EQ(member->store, &storeC);
    EXPECT_EQ(member->typeDescriptor, nullptr);

    fixtures::Declaration* m = declare("m", &storeC);
    // id appends to what out already holds: "<" followed by "m" gives "<m".
    EE_String out("<");
    m->id(out);
    EXPECT_EQ(text(out), "<m");
    EE_String qualified;
    m->fullyQualifiedName(qualified);
    EXPECT_EQ(text(qualified), "::B::C::m");
    // The class is the declaration that names the enclosing store; a member of the global store
    // and a declaration with no store both give null.
    EXPECT_EQ(m->classOfEnclosingMemberDeclarationStore(), classC);
    EXPECT_EQ(declare("g", &global)->classOfEnclosingMemberDeclarationStore(), nullptr);
    EXPECT_EQ(declare("free", nullptr)->classOfEnclosingMemberDeclarationStore(), nullptr);
    EE_String bare;
    // Without a store there is no leading "::", only the bare name.
    declare("free", nullptr)->fullyQualifiedName(bare);
    EXPECT_EQ(text(bare), "free");
    // A null name yields an empty name rather than an error.
    EXPECT_EQ(text(*declare(nullptr, &global)->name()), "");
}

TEST_F(DeclarationTest, NameSignaturesFollowTheBaseChain)
{
    EE_Name* plain = nameOf(declare("x", &storeC));
    // A plain name signs with its bare name even though x is a member of store C.
    EXPECT_EQ(text(plain->signature()), "x");
    EXPECT_EQ(plain->baseLookupChain(), nullptr);
    EXPECT_EQ(plain->asBaseMemberName(), nullptr);
    EXPECT_EQ(plain->asImplicitMemberName(), nullptr);

    EE_BaseMemberName* empty = baseMember("m", {});
    EXPECT_EQ(text(empty->signature()), "m");
    EXPECT_EQ(empty->asBaseMemberName(), empty);

    EXPECT_EQ(text(baseMember("m", {&storeB})->signature()), "::B::m");
    // Each chain link adds its store's full qualifier in chain order, then the name: "::B::" +
    // "::B::C::" + "m".
    EXPECT_EQ(text(baseMember("m", {&storeB, &storeC})->signature()), "::B::::B::C::m");

    EE_NameExpression use(baseMember("m", {&storeB}));
    EXPECT_EQ(text(use.signature(1)), "::B::m");

    // An implicit member name keeps the object expression it was given but signs with the bare
    // declaration name.
    EE_ImplicitMemberName implicit(&arena, declare("item", &global), &use);
    EXPECT_EQ(implicit.asImplicitMemberName(), &implicit);
    EXPECT_EQ(implicit.asBaseMemberName(), nullptr);
    EXPECT_EQ(implicit.object, &use);
    EXPECT_EQ(text(implicit.signature()), "item");
}

TEST_F(DeclarationTest, PrependComponentBuildsTheChainFrontFirst)
{
    EE_BaseMemberName* member = baseMember("m", {});
    // These links live on the stack and are only used while the test runs.
    EE_BaseNameLookupChain first(&storeB);
    member->prependComponent(first);
    EXPECT_EQ(member->chainHead, &first);
    EXPECT_EQ(member->chainTail, &first);
    EE_BaseNameLookupChain second(&storeC);
    member->prependComponent(second);
    EXPECT_EQ(member->chainHead, &second);
    EXPECT_EQ(member->chainTail, &first);
    // Prepending sets the new link's next to the old head, while the tail stays on the first link
    // added.
    EXPECT_EQ(second.next, &first);
    // A link that already leads somewhere cannot be put in front.
    EXPECT_EQ(exceptionCode([&] { member->prependComponent(second); }), 2);
}

TEST_F(DeclarationTest, PrependChainOnChain)
{
    // Both names have chains: the other's chain goes in front.
    EE_BaseMemberName* inner = baseMember("m", {&storeC});
    EE_BaseMemberName* outer = baseMember("C", {&storeB});
    EE_BaseNameLookupChain* innerFirst = inner->chainHead;
    // Outer's tail is linked to inner's old head and inner's head becomes outer's head; inner's
    // tail is unchanged, so the chains now share links.
    inner->prependChainOnChain(*outer);
    EXPECT_EQ(inner->chainHead, outer->chainHead);
    EXPECT_EQ(outer->chainTail->next, innerFirst);
    EXPECT_EQ(inner->chainTail, innerFirst);
    EXPECT_EQ(text(inner->signature()), "::B::::B::C::m");

    // Cases that change nothing: a plain name, a name with an empty chain, an
    // empty chain of its own, and the name itself.
    EE_BaseMemberName* unchanged = baseMember("m", {&storeC});
    EE_BaseNameLookupChain* head = unchanged->chainHead;
    unchanged->prependChainOnChain(*nameOf(declare("p", &global)));
    unchanged->prependChainOnChain(*baseMember("e", {}));
    unchanged->prependChainOnChain(*unchanged);
    EXPECT_EQ(unchanged->chainHead, head);
    // A null next on the only link shows that none of the three calls attached anything.
    EXPECT_EQ(head->next, nullptr);
    EXPECT_EQ(text(unchanged->signature()), "::B::C::m");

    EE_BaseMemberName* emptyOwn = baseMember("m", {});
    emptyOwn->prependChainOnChain(*baseMember("C", {&storeB}));
    // With no chain of its own, the name gets none, even when the other name has one.
    EXPECT_EQ(emptyOwn->chainHead, nullptr);

    // A plain name ignores the request.
    EE_Name* plain = nameOf(declare("x", &global));
    plain->prependChainOnChain(*outer);
    EXPECT_EQ(text(plain->signature()), "x");
}

TEST_F(DeclarationTest, MemberAccessListKeepsTheAppendOrder)
{
    // A new list is empty: first and last are both null.
    EE_MemberAccessList list(arena);
    EXPECT_EQ(list.first, nullptr);
    EXPECT_EQ(list.last, nullptr);
    // A 200-character qualifier checks that long text is kept whole and held in the list's arena.
    std::string longQualifier(200, 'G');
    list.append(EE_String("ITEM-GROUP"));
    list.append(EE_String("RECORD-1"));
    list.append(EE_String(longQualifier.c_str()));
    std::vector<std::string> seen;
    // Walks from first through next until null, which gives the order in which the qualifiers were
    // appended.
    for (EE_MemberAccessList::Link* link = list.first; link != nullptr; link = link->next)
        seen.push_back(text(link->qualifier));
    EXPECT_EQ(seen, (std::vector<std::string>{"ITEM-GROUP", "RECORD-1", longQualifier}));
    EXPECT_EQ(text(list.last->qualifier), longQualifier);
    EXPECT_EQ(list.last->qualifier.arena(), &arena);
}

} // namespace
