// COBOL name lookup of the services: the candidates of a data name chosen by
// the qualifiers written after it (A OF B OF C), under the host's completion
// rule (compilation setting 6), and the name handed back for the choice.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "compiler/EE_OstrelDeclaration.h"
#include "compiler/EE_OstrelDeclarationStore.h"
#include "frontend/EE_ArenaString.h"
#include "frontend/EE_ImplicitMemberName.h"
#include "frontend/EE_MemberAccessList.h"
#include "frontend/EE_MemberExpression.h"
#include "frontend/EE_NameExpression.h"
#include "frontend/EE_ParseException.h"
#include "types/SymbolList.h"

namespace {

// What a lookup ended in: the chosen symbol, nothing, or a parse exception.
struct Outcome {
    const SymbolItem* chosen = nullptr;
    int parseCode = -1;
    std::string position;
};

class CobolLookupTest : public CobolServicesTest {
protected:
    // A data item of main (or of the file when inFile), optionally hidden
    // in enclosed scopes or not allocated.
    SymbolItem* item(const std::string& name, bool inFile = false, bool hidden = false, bool allocated = true)
    {
        // Each item takes its own 4-byte slot from 0x20 upward, counted by next for the whole
        // test: the first item gets 0x20, the second 0x24, the fifth 0x30. This keeps the two A
        // items, one in main and one in the file, at different places.
        _SYMBOL_ENTRY& e = records().staticVariable(name, TYPE_INDEX{0, 130}, 1, 0x20 + 4 * next++);
        // A set attributeA marks the item hidden; HiddenItemsAreSkippedOutsideTheCurrentStore
        // shows that such items are skipped only when matched from a store other than the current
        // one.
        e.statics.attributeA = hidden ? 1 : 0;
        // A clear attributeD makes the lookup refuse the item with NotAllocated, naming it in the
        // exception's position.
        e.statics.attributeD = allocated ? 1 : 0;
        host.declare(inFile ? *unit : *mainContext, e);
        // The symbol is looked up in the same scope it was declared in, so declaring A in main and
        // A in the file gives two different candidates. The const_cast is there because candidates
        // takes mutable symbols.
        return const_cast<SymbolItem*>(symFindVar(name.c_str(), inFile ? scopeFilescope() : scope));
    }

    // A list of candidates, each a symbol with its qualifiers from the
    // closest outward.
    SymbolList* candidates(const std::vector<std::pair<SymbolItem*, std::vector<SymbolItem*>>>& entries)
    {
        // The list is kept in lists, so the pointer handed to bestMatch stays valid for the whole
        // test and not just this call.
        auto list = std::make_unique<SymbolList>();
        for (const auto& [symbol, qualifiers] : entries) {
            // Each candidate gets a list of its own, so that addQualifierToAllEntries attaches
            // these qualifiers to this symbol only, in the order given (closest first), before the
            // list is appended.
            SymbolList one;
            one.addEntry(*symbol);
            for (SymbolItem* q : qualifiers)
                one.addQualifierToAllEntries(*q);
            list->append(one);
        }
        lists.push_back(std::move(list));
        return lists.back().get();
    }

    // The qualifiers in the order written after the name; {"C", "B"} stands for A OF C OF B. The
    // list lives in the services' storage arena and is never deleted here.
    EE_MemberAccessList& written(const std::vector<std::string>& qualifiers)
    {
        auto* list = new (services->storageArena()) EE_MemberAccessList(services->storageArena());
        for (const std::string& q : qualifiers)
            list->append(EE_String(q.c_str()));
        return *list;
    }

    Outcome match(SymbolList* list, const std::vector<std::string>& qualifiers,
                  EE_OstrelDeclarationStore* store = nullptr)
    {
        if (store == nullptr)
            store = services->currentOstrelStore();
        Outcome out;
        try {
            // bestMatch gets the store's own scope and the written qualifiers. It answers null
            // when no candidate fits and throws EE_ParseException on ambiguity or on an item that
            // is not allocated.
            EE_Name* name = store->bestMatch(list, store->scope, written(qualifiers));
            if (name != nullptr)
                out.chosen = static_cast<const EE_OstrelDeclaration*>(name->declaration)->symbol();
            // last is only updated when no exception is thrown. After a throw it still holds the
            // previous lookup's name.
            last = name;
        } catch (const EE_ParseException& e) {
            out.parseCode = static_cast<int>(e.code);
            out.position = e.position != nullptr ? e.position : "";
        }
        return out;
    }

    unsigned next = 0;
    std::vector<std::unique_ptr<SymbolList>> lists;
    EE_Name* last = nullptr;
};

TEST_F(CobolLookupTest, QualifiersChooseTheCandidateUnderEachCompletionRule)
{
    // A is declared twice, in main and in the file, so that a1 and a2 are distinct symbols with
    // the same name.
    SymbolItem* a1 = item("A");
    SymbolItem* a2 = item("A", true);
    SymbolItem* b = item("B");
    SymbolItem* c = item("C");
    SymbolItem* d = item("D");
    using Entries = std::vector<std::pair<SymbolItem*, std::vector<SymbolItem*>>>;
    struct Case {
        const char* what;
        Entries entries;
        std::vector<std::string> qualifiers;
        const SymbolItem* ruleOn;  // null: ambiguous, unless noneOn
        const SymbolItem* ruleOff; // null: ambiguous, unless noneOff
        bool none = false;
    };
    // With the rule on, a candidate whose qualifiers match the written ones exactly (A OF B with
    // qualifiers {b}) beats one that needs more (b then c). With the rule off, both fit and the
    // lookup is ambiguous. A single inexact candidate is chosen under either rule.
    const Case cases[] = {
        {"A OF B: exactly B, and B then C", Entries{{a1, {b}}, {a2, {b, c}}}, {"B"}, a1, nullptr},
        {"the same, the exact one last", Entries{{a2, {b, c}}, {a1, {b}}}, {"B"}, a1, nullptr},
        {"two exact candidates", Entries{{a1, {b}}, {a2, {b}}}, {"B"}, nullptr, nullptr},
        {"no qualifier written: the unqualified one", Entries{{a1, {}}, {a2, {b}}}, {}, a1, nullptr},
        {"a qualifier skipped is inexact but single", Entries{{a1, {b, c}}}, {"C"}, a1, a1},
        {"two inexact candidates", Entries{{a1, {b, c}}, {a2, {b, d}}}, {"B"}, nullptr, nullptr},
        {"written qualifiers in order only", Entries{{a1, {b, c}}}, {"C", "B"}, nullptr, nullptr, true},
        {"qualifiers run out", Entries{{a1, {b}}}, {"D"}, nullptr, nullptr, true},
        {"an inexact one dropped after an exact one", Entries{{a1, {b}}, {a2, {c, b}}}, {"B"}, a1, nullptr},
    };
    for (bool ruleOn : {true, false}) {
        // The setting is rewritten before each pass, so the second pass runs every case again with
        // the rule off.
        host.setCompilationSetting(6, ruleOn ? 1 : 0);
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.what) + (ruleOn ? " (rule on)" : " (rule off)"));
            const Outcome o = match(candidates(k.entries), k.qualifiers);
            const SymbolItem* expected = ruleOn ? k.ruleOn : k.ruleOff;
            // In none cases no candidate fits: there is neither a choice nor an exception, since
            // bestMatch answers null.
            if (k.none) {
                EXPECT_EQ(o.chosen, nullptr);
                EXPECT_EQ(o.parseCode, -1);
            } else if (expected == nullptr) {
                EXPECT_EQ(o.parseCode, EE_ParseException::AmbiguousSymbol);
                // On ambiguity the exception's position carries the name of the first candidate,
                // and both candidates here are named A.
                EXPECT_EQ(o.position, "A") << "the first candidate's name";
            } else {
                EXPECT_EQ(o.parseCode, -1);
                EXPECT_EQ(o.chosen, expected);
            }
        }
    }
}

TEST_F(CobolLookupTest, AnUnansweredCompletionSettingCountsAsOff)
{
    SymbolItem* a1 = item("A");
    SymbolItem* a2 = item("A", true);
    SymbolItem* b = item("B");
    SymbolItem* c = item("C");
    // The rule on first gives a1 for A OF B, the baseline that the two failing answers below must
    // undo.
    host.setCompilationSetting(6, 1);
    EXPECT_EQ(match(candidates({{a1, {b}}, {a2, {b, c}}}), {"B"}).chosen, a1);
    // Answering without a value and not answering at all both fall back to the rule off, so the
    // same case turns ambiguous again.
    host.failSlot(HS_ExprGetCompilationSettingValue, 1); // answers without a value
    EXPECT_EQ(match(candidates({{a1, {b}}, {a2, {b, c}}}), {"B"}).parseCode, EE_ParseException::AmbiguousSymbol);
    host.failSlot(HS_ExprGetCompilationSettingValue, 0); // does not answer
    EXPECT_EQ(match(candidates({{a1, {b}}, {a2, {b, c}}}), {"B"}).parseCode, EE_ParseException::AmbiguousSymbol);
    EXPECT_TRUE(traced("Multiple matches"));
}

TEST_F(CobolLookupTest, HiddenItemsAreSkippedOutsideTheCurrentStore)
{
    SymbolItem* hiddenGroup = item("G", false, true);
    SymbolItem* hiddenItem = item("H", false, true);
    SymbolItem* a = item("A");
    // The global store is not the current one, so the hidden symbols are skipped when seen from
    // it.
    EE_OstrelDeclarationStore* outer = static_cast<EE_OstrelDeclarationStore*>(services->globalStore());
    // A visible item under a hidden qualifier is dropped just like a hidden item itself, leaving
    // no match.
    EXPECT_EQ(match(candidates({{a, {hiddenGroup}}}), {}, outer).chosen, nullptr);
    EXPECT_EQ(match(candidates({{hiddenItem, {}}}), {}, outer).chosen, nullptr);
    EXPECT_EQ(match(candidates({{a, {hiddenGroup}}}), {}).chosen, a) << "seen from its own store";
    EXPECT_EQ(match(candidates({{hiddenItem, {}}}), {}).chosen, hiddenItem);
}

TEST_F(CobolLookupTest, AnItemNotAllocatedIsRefusedWithItsName)
{
    SymbolItem* gone = item("GONE", false, false, false);
    const Outcome o = match(candidates({{gone, {}}}), {});
    EXPECT_EQ(o.parseCode, EE_ParseException::NotAllocated);
    EXPECT_EQ(o.position, "GONE");
    EXPECT_TRUE(traced("Not allocated"));
}

TEST_F(CobolLookupTest, AQualifiedItemIsAnImplicitMemberOfItsQualifiersExpression)
{
#if defined(_WIN32)
    GTEST_SKIP() << "the trace writes addresses as the runtime's %p does, without 0x here";
#endif
    SymbolItem* a = item("A");
    SymbolItem* b = item("B");
    SymbolItem* c = item("C");
    // With candidate qualifiers B then C and only B written, the inexact single candidate is still
    // chosen. The name built for it is then inspected through last.
    ASSERT_EQ(match(candidates({{a, {b, c}}}), {"B"}).chosen, a);
    ASSERT_NE(last, nullptr);
    EE_ImplicitMemberName* implicit = last->asImplicitMemberName();
    ASSERT_NE(implicit, nullptr);
    // B is a member of C: the outermost usable qualifier is the innermost node.
    ASSERT_NE(implicit->object, nullptr);
    EE_MemberExpression* member = implicit->object->asMemberExpression();
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->kind, EE_MemberExpression::Dot);
    EXPECT_EQ(static_cast<const EE_OstrelDeclaration*>(member->member->declaration)->symbol(), b);
    ASSERT_NE(member->object, nullptr);
    EE_NameExpression* outermost = member->object->asNameExpression();
    ASSERT_NE(outermost, nullptr);
    EXPECT_EQ(static_cast<const EE_OstrelDeclaration*>(outermost->name->declaration)->symbol(), c);
    EXPECT_EQ(outermost->name->declaration->store, services->currentStore());

    // One qualifier: a name expression of it alone.
    ASSERT_EQ(match(candidates({{a, {b}}}), {"B"}).chosen, a);
    EE_ImplicitMemberName* single = last->asImplicitMemberName();
    ASSERT_NE(single, nullptr);
    ASSERT_NE(single->object->asNameExpression(), nullptr);

    // No qualifier: a plain name in the store of the scope.
    ASSERT_EQ(match(candidates({{a, {}}}), {}).chosen, a);
    EXPECT_EQ(last->asImplicitMemberName(), nullptr);
    EXPECT_EQ(last->declaration->store, services->currentStore());
    EXPECT_TRUE(traced("Have a single best match"));
    EXPECT_TRUE(traced("start matching: size=1"));
    // The candidate's handle shows in the trace as 0x followed by its full hexadecimal address.
    EXPECT_TRUE(traced("candidate(0x" + hex(a) + "):")) << "handles traced whole";
}

TEST_F(CobolLookupTest, QualifiedNamesThroughTheHostsGroups)
{
    // REC holds GRP, which holds ITEM: ITEM OF GRP and ITEM OF REC both find
    // it; ITEM OF NONE finds nothing.
    const TYPE_INDEX item = records().packedDecimalType(5, 0, true);
    HostRecordStore::ClassSpec g;
    g.name = "GRP";
    g.leaf = TE_GROUP;
    g.byteSize = 3;
    g.members = {{"ITEM", item, 0}};
    const TYPE_INDEX group = records().classType(g);
    HostRecordStore::ClassSpec r;
    r.name = "REC";
    r.leaf = TE_GROUP;
    r.byteSize = 3;
    r.members = {{"GRP", group, 0}};
    // REC is declared in the file unit at 0x100. GRP is only a qualified-name link with REC as its
    // parent and is never declared itself; only ITEM is declared, with the chain ITEM to GRP to
    // REC.
    _SYMBOL_ENTRY& recEntry = records().staticVariable("REC", records().classType(r), 1, 0x100);
    recEntry.statics.attributeD = 1; // allocated
    _SYMBOL_ENTRY& rec = host.declare(*unit, recEntry);
    _SYMBOL_ENTRY& grp = records().newSymbol(SE_QUALIFIED_NAME, "GRP");
    grp.qualified.parent = &rec;
    _SYMBOL_ENTRY& itemEntry = records().newSymbol(SE_QUALIFIED_NAME, "ITEM");
    itemEntry.qualified.parent = &grp;
    host.declare(*unit, itemEntry);

    for (const char* qualifier : {"GRP", "REC"}) {
        SCOPED_TRACE(qualifier);
        EE_String name("ITEM");
        // services->lookup follows the qualified-name parents from ITEM, so naming either GRP or
        // REC finds the same ITEM declaration.
        EE_Name* found = services->lookup(name, written({qualifier}), nullptr);
        ASSERT_NE(found, nullptr);
        EXPECT_STREQ(found->declaration->name()->data(), "ITEM");
    }
    EE_String name("ITEM");
    EXPECT_EQ(services->lookup(name, written({"NONE"}), nullptr), nullptr);
    EE_String missing("NOTHING");
    // A name declared nowhere gives null rather than an exception, even without qualifiers.
    EXPECT_EQ(services->lookup(missing, written({}), nullptr), nullptr);
}

} // namespace
