// The tree of a result through the entry points: roots and their
// references, members and elements, formatting without an item and out of
// range, value updates, result types, contexts; and the error texts.

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "EntryRoadFixture.h"
#include "ThreadBarrier.h"
#include "api/ErrorTextEntryPoints.h"
#include "api/LiveRepresentations.h"
#include "api/TreeNodeEntryPoints.h"
#include "tree/RootTreeNode.h"

namespace {

// Fixture with three variables in the data area: a at 0x20 holding 3, an 8-byte structure s at
// 0x40 with x at offset 0 and c at offset 4, and a pointer p at 0x50 that holds the address of a.
class TreeNodeEntry : public EntryRoadTest {
protected:
    void SetUp() override
    {
        EntryRoadTest::SetUp();
        const TYPE_INDEX i32 = records().integerType(32, false);
        const TYPE_INDEX ch = records().integerType(8, false);
        variable("a", i32, 0x20);
        HostRecordStore::StructSpec s;
        s.byteSize = 8;
        s.members = {{"x", i32}, {"c", ch}};
        s.offsets = {0, 4};
        variable("s", records().structType(s), 0x40);
        variable("p", records().pointerType(i32, 8), 0x50);
        // Big-endian stores put the most significant byte first, so the word 0x82000000 at kData +
        // 0x44 leaves the one-byte member c holding 0x82 and zeroes the three bytes after it.
        host.memory().storeBigEndian(kData + 0x20, 3, 4);
        host.memory().storeBigEndian(kData + 0x40, 4, 4);
        host.memory().storeBigEndian(kData + 0x44, 0x82000000, 4);
        host.memory().storeBigEndian(kData + 0x50, kData + 0x20, 8);
    }

    void TearDown() override
    {
        // Resets the browse mode that AnUpdateWritesTheValueOfTheText switches to 1, so it does
        // not carry into the tests that follow.
        DbgSetBrowseMode(0);
        EntryRoadTest::TearDown();
    }

    // The root of text's result (the test frees it).
    UpdateTreeNode* root(Expression& e, const std::string& text)
    {
        // A failed evaluation or build is only recorded with EXPECT, so the returned node can be
        // null and callers that go on to use it check it first.
        evaluate(e, text);
        EXPECT_EQ(e.evaluated, 0) << text;
        UpdateTreeNode* node = nullptr;
        EXPECT_EQ(DbgBuildRootNodeInfo(e.result, &node), 0) << text;
        return node;
    }
};

TEST_F(TreeNodeEntry, AStructureShowsItsMembersAndRefusesFormatting)
{
    Expression e;
    UpdateTreeNode* node = root(e, "s");
    ASSERT_NE(node, nullptr);
    UBYTE4 count = 0;
    // The count is the number of members of s, x and c, so 2.
    EXPECT_EQ(DbgQueryStructInfo(nullptr, node, &count), 0);
    EXPECT_EQ(count, 2u);
    UpdateTreeNode* child = nullptr;
    UBYTE1* name = nullptr;
    // Members count from 1.
    ASSERT_EQ(Dbg2QueryStructElementInfo(nullptr, node, 1, &child, &name), 0);
    ASSERT_NE(child, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(name), "x");
    // Preset to a non-null value so the check below proves that a refused index writes null into
    // the output instead of leaving it untouched.
    UpdateTreeNode* none = reinterpret_cast<UpdateTreeNode*>(1);
    EXPECT_NE(Dbg2QueryStructElementInfo(nullptr, node, 0, &none, &name), 0);
    EXPECT_EQ(none, nullptr);
    UpdateTreeNode* past = reinterpret_cast<UpdateTreeNode*>(1);
    // Index 5 lies past the two members, so it is refused just as index 0 is.
    EXPECT_NE(Dbg2QueryStructElementInfo(nullptr, node, 5, &past, &name), 0);
    EXPECT_EQ(past, nullptr);

    UBYTE1* text = nullptr;
    // Formats 2 and 24 are both refused on a structure node with 10000, and so is format 2 without
    // any node.
    EXPECT_EQ(DbgFormatTreeValue2a(node, 2, e.result, &text, 100), 10000) << "only SQL host variables format";
    EXPECT_EQ(DbgFormatTreeValue2a(node, 24, e.result, &text, 100), 10000);
    EXPECT_EQ(DbgFormatTreeValue2a(nullptr, 2, e.result, &text, 100), 10000);

    const LCC_Eval_Context_Info* context = nullptr;
    // The node reports the context that its expression was evaluated in.
    EXPECT_EQ(DbgGetTreeNodeContext(node, &context), 0);
    EXPECT_EQ(context, mainContext);

    DbgFreeTreeNodeInfo(child);
    DbgFreeTreeNodeInfo(node);
    // Freeing a null node is accepted and has no effect.
    DbgFreeTreeNodeInfo(nullptr);
}

// The root handed out twice needs two releases; nodes outlive or precede
// their result and representation alike (the sanitizer build checks).
TEST_F(TreeNodeEntry, EveryNodeHandedOutIsReleasedOnce)
{
    // Order 0 frees the nodes before the result and the representation; order 1 frees the
    // representation first; order 2 frees the result on its own between the two releases of the
    // root.
    for (int order = 0; order < 3; ++order) {
        Expression e;
        UpdateTreeNode* first = root(e, "s");
        UpdateTreeNode* second = nullptr;
        ASSERT_EQ(DbgBuildRootNodeInfo(e.result, &second), 0);
        // Building the root a second time hands back the same node, and each hand-out must be
        // freed.
        EXPECT_EQ(first, second);
        UpdateTreeNode* child = nullptr;
        UBYTE1* name = nullptr;
        UBYTE4 count = 0;
        EXPECT_EQ(DbgQueryStructInfo(nullptr, first, &count), 0);
        // Member 2 is c, the second member of s.
        ASSERT_EQ(Dbg2QueryStructElementInfo(nullptr, first, 2, &child, &name), 0);
        if (order == 0) {
            DbgFreeTreeNodeInfo(child);
            DbgFreeTreeNodeInfo(first);
            DbgFreeTreeNodeInfo(second);
            e.release();
        } else if (order == 1) {
            e.release();
            DbgFreeTreeNodeInfo(first);
            DbgFreeTreeNodeInfo(child);
            DbgFreeTreeNodeInfo(second);
        } else {
            DbgFreeTreeNodeInfo(first);
            DbgFreeEvalResultInfo(e.result);
            // Cleared so that e.release() does not free the result a second time.
            e.result = nullptr;
            DbgFreeTreeNodeInfo(second);
            e.release();
            DbgFreeTreeNodeInfo(child);
        }
    }
}

// A host that reaches no release of results, type results or nodes (the
// Windows plug-in's table holds none) gives them back with their
// representation: after it frees one, the library holds nothing the host was
// handed there (the leak check of the sanitizer build sees them destroyed),
// whatever the host asked for (two validations, two evaluations, the root
// twice, a member), and what it holds of another representation stays
// usable.
TEST_F(TreeNodeEntry, ARepresentationFreedTakesWhatAHostWithoutReleasesHolds)
{
    // The guard switches the mode on for this test only, and its destructor switches it off again
    // even when an ASSERT leaves the test early.
    struct ReleasedWithRepresentation {
        ReleasedWithRepresentation() { LiveRepresentations::setReleasedWithRepresentation(true); }
        ~ReleasedWithRepresentation() { LiveRepresentations::setReleasedWithRepresentation(false); }
    } hostWithoutReleases;

    // The root of a separate representation, kept across the loop to show that freeing the other
    // representations leaves it usable.
    Expression kept;
    UpdateTreeNode* keptRoot = root(kept, "s");
    // The last one's evaluations fail: the host holds its type results only.
    for (const char* text : {"s", "a + 1", "a / (s.x - 4)"}) {
        Expression e;
        validate(e, text);
        ASSERT_EQ(e.validated, 0) << text;
        StackItem* firstType = e.typeResult;
        StackItem* secondType = nullptr;
        // A second validation hands out a second type result, which the representation must also
        // take back.
        ASSERT_EQ(DbgValidateExpr(e.rep, mainContext, &secondType), 0) << text;
        std::vector<StackItem*> results;
        std::vector<UpdateTreeNode*> nodes;
        for (int run = 0; run < 2; ++run) {
            StackItem* result = nullptr;
            UBYTE1* name = nullptr;
            DbgEvaluateExpr(e.rep, mainContext, &result, &name);
            if (result == nullptr)
                continue;
            results.push_back(result);
            for (int asked = 0; asked < 2; ++asked) {
                UpdateTreeNode* node = nullptr;
                ASSERT_EQ(DbgBuildRootNodeInfo(result, &node), 0) << text;
                nodes.push_back(node);
            }
            UBYTE4 count = 0;
            // A member is fetched only when the root reports at least one; s reports 2, and the
            // other texts keep roots only.
            if (DbgQueryStructInfo(nullptr, nodes.back(), &count) == 0 && count > 0) {
                UpdateTreeNode* member = nullptr;
                UBYTE1* memberName = nullptr;
                ASSERT_EQ(Dbg2QueryStructElementInfo(nullptr, nodes.back(), 1, &member, &memberName), 0) << text;
                nodes.push_back(member);
            }
        }
        // The fields are cleared because the representation's release already took the type result
        // with it.
        DbgFreeExprIntRep(e.rep);
        e.rep = nullptr;
        e.typeResult = nullptr;
        for (StackItem* item : {firstType, secondType})
            EXPECT_FALSE(LiveRepresentations::takeBackResult(item)) << text;
        for (StackItem* result : results)
            EXPECT_FALSE(LiveRepresentations::takeBackResult(result)) << text;
        for (UpdateTreeNode* node : nodes)
            EXPECT_FALSE(LiveRepresentations::takeBackNode(node)) << text;
    }
    UBYTE1* shown = nullptr;
    UBYTE4 count = 0;
    EXPECT_EQ(DbgQueryStructInfo(nullptr, keptRoot, &count), 0);
    EXPECT_EQ(count, 2u);
    UpdateTreeNode* member = nullptr;
    ASSERT_EQ(Dbg2QueryStructElementInfo(nullptr, keptRoot, 1, &member, &shown), 0);
    // Member 1 is x, which holds 4, so format 2 shows "4" through the kept representation.
    EXPECT_EQ(DbgFormatTreeValue2a(member, 2, kept.result, &shown, 100), 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(shown)), "4");
    // Freeing the kept representation also takes back its root and the member fetched from it.
    DbgFreeExprIntRep(kept.rep);
    kept.rep = nullptr;
    kept.result = kept.typeResult = nullptr;
    EXPECT_FALSE(LiveRepresentations::takeBackNode(keptRoot));
    EXPECT_FALSE(LiveRepresentations::takeBackNode(member));
}

TEST_F(TreeNodeEntry, FormattingWithoutAnItemShowsThatThereIsNoValue)
{
    Expression e;
    UpdateTreeNode* node = root(e, "a");
    UBYTE1* text = nullptr;
    // Without an item the call returns 1012 and hands out catalogue message 50 in place of a
    // value; with no place for the text it returns 10000.
    EXPECT_EQ(DbgFormatTreeValue2a(node, 2, nullptr, &text, 100), 1012);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), catalogue(50));
    EXPECT_EQ(DbgFormatTreeValue2a(node, 2, nullptr, nullptr, 100), 10000);
    // The older entry point without a length gives the same 1012.
    EXPECT_EQ(DbgFormatTreeValue(node, 2, nullptr, &text), 1012);
    DbgFreeTreeNodeInfo(node);
}

TEST_F(TreeNodeEntry, AnUpdateWritesTheValueOfTheText)
{
    Expression e;
    UpdateTreeNode* node = root(e, "a");
    unsigned char nine[] = "9";
    unsigned char empty[] = "";
    // The text "9" is converted and written into a at 0x20, which then reads 9.
    EXPECT_EQ(DbgUpdateTreeValue(mainContext, e.result, node, 2, nine), 0);
    EXPECT_EQ(word(0x20), 9u);
    // An empty text, a missing context and a missing node are each refused with 10000.
    EXPECT_EQ(DbgUpdateTreeValue(mainContext, e.result, node, 2, empty), 10000);
    EXPECT_EQ(DbgUpdateTreeValue(nullptr, e.result, node, 2, nine), 10000);
    EXPECT_EQ(DbgUpdateTreeValue(mainContext, e.result, nullptr, 2, nine), 10000);
    DbgSetBrowseMode(1);
    // In browse mode every update is refused with 10013, even one whose arguments are all null, so
    // the mode is checked before the arguments.
    EXPECT_EQ(DbgUpdateTreeValue(nullptr, nullptr, nullptr, 2, nullptr), 10013);
    DbgFreeTreeNodeInfo(node);
}

TEST_F(TreeNodeEntry, TheResultTypeQueryNeedsEveryPlace)
{
    Expression e;
    UpdateTreeNode* node = root(e, "a");
    UBYTE2 count = 0;
    UBYTE2* reps = nullptr;
    UBYTE2* results = nullptr;
    UBYTE2 defaultRep = 0;
    UBYTE1* typeName = nullptr;
    UBYTE2 dataType = 0;
    // Only the last output place is null here, and that alone makes both queries return 10000,
    // which the host trace also records.
    EXPECT_EQ(DbgQueryResultsRepsAndDataType(e.result, node, &count, &reps, &results, &defaultRep, &typeName, &dataType,
                                             nullptr),
              10000);
    EXPECT_EQ(DbgQueryResultType(e.result, node, &count, &reps, &results, nullptr, &typeName), 10000);
    EXPECT_TRUE(host.traced("returned 10000 (DBG2_CALL_FAIL)"));
    DbgFreeTreeNodeInfo(node);
}

TEST_F(TreeNodeEntry, TheErrorTextNamesTheExpressionAndItsMessage)
{
    const UBYTE1* locale = reinterpret_cast<const UBYTE1*>("en_US");
    Expression e;
    validate(e, "nosuch");
    // 11002 is the status for an unknown name; the text is the echo of the expression followed by
    // catalogue message 3 naming it.
    ASSERT_EQ(e.validated, 11002);
    const UBYTE1* text = DbgExtendedErrorInfo(e.rep, locale);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "  >> nosuch\n\n" + catalogue(3, "nosuch"));
    EXPECT_EQ(DbgExtendedErrorInfo(nullptr, locale), nullptr);
    EXPECT_EQ(DbgExtendedErrorInfo2(nullptr, nullptr, locale), nullptr);

    // Through a node of the representation's tree.
    Expression a;
    UpdateTreeNode* node = root(a, "a");
    // With no representation given, the node leads back to the representation whose tree it
    // belongs to.
    const UBYTE1* byNode = DbgExtendedErrorInfo2(nullptr, node, locale);
    ASSERT_NE(byNode, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(byNode)).rfind("  >> a\n\n", 0), 0u);
    DbgFreeTreeNodeInfo(node);

    // The first locale named stays.
    EXPECT_EQ(setMessageLocale("en_US"), 1);
    EXPECT_EQ(setMessageLocale("de_DE"), 0);
    EXPECT_EQ(setMessageLocale("en_US"), 1);
    EXPECT_EQ(setMessageLocale(nullptr), 0);
}

// Each thread keeps its own error text: one thread's request does not
// overwrite the text another thread was handed.
TEST_F(TreeNodeEntry, EachThreadKeepsItsOwnErrorText)
{
    const UBYTE1* locale = reinterpret_cast<const UBYTE1*>("en_US");
    // The first wait makes sure both threads have fetched their text before either copies it; the
    // second keeps each thread's expression alive until both copies are made.
    ThreadBarrier fetched(2);
    std::string seen[2];
    auto request = [&](int n) {
        const std::string name = n == 0 ? "first" : "second";
        Expression e;
        e.built = DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(const_cast<char*>(name.c_str())), mainContext, 1,
                                     0, &e.rep);
        e.validated = DbgValidateExpr(e.rep, mainContext, &e.typeResult);
        const UBYTE1* text = DbgExtendedErrorInfo(e.rep, locale);
        fetched.arrive_and_wait();
        // The other thread has fetched its own text meanwhile.
        seen[n] = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        fetched.arrive_and_wait();
    };
    std::thread first(request, 0);
    std::thread second(request, 1);
    first.join();
    second.join();
    // rfind with position 0 equal to 0 means the text begins with that thread's own echo.
    EXPECT_EQ(seen[0].rfind("  >> first\n\n", 0), 0u) << seen[0];
    EXPECT_EQ(seen[1].rfind("  >> second\n\n", 0), 0u) << seen[1];
}

} // namespace
