// Nodes the host gives back: an array element or a structure's member that
// nobody holds any more is let go, and made again the same when it is next
// asked for (name, value, expression, the representation it was shown in,
// its place among the children); a node the host still holds stays valid
// whatever happens to the nodes around it. A structure's members are counted
// without being made, and each is made when first asked for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/ExpressionEntryPoints.h"
#include "api/NameBuilderEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "api/TreeNodeEntryPoints.h"
#include "tree/UpdateTreeNode.h"

#include "EvaluatedRootsFixture.h"

namespace {

// An array of n ints (element k holds 3k), a struct of n int members (member
// k holds k + 1) and an array of 400 structs (the first three set).
std::string program(int n)
{
    std::string text = "language c\nint big[" + std::to_string(n) + "] = {";
    for (int k = 0; k < n; ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(3 * k);
    text += "};\nstruct wide {";
    for (int k = 0; k < n; ++k)
        text += " int m" + std::to_string(k) + ";";
    text += " } w = {";
    for (int k = 0; k < n; ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(k + 1);
    return text + "};\nstruct pair { int x; int y; } pairs[400] = {{1, 2}, {3, 4}, {5, 6}};\n";
}

constexpr int size = 1000;

class GivenBackNodesTest : public EvaluatedRootsFixture<::testing::Test> {
protected:
    void SetUp() override { loadProgram(program(size), 64); }

    // What the host sees of a node.
    struct Seen {
        std::string name, text, expression;
        UBYTE2 status = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen seen(UpdateTreeNode* node, const unsigned char* name, UBYTE2 rep = 0)
    {
        Seen s;
        s.name = name != nullptr ? reinterpret_cast<const char*>(name) : "";
        UBYTE1* text = nullptr;
        s.status = DbgFormatTreeValue2a(node, rep, item_, &text, 65535);
        s.text = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        const UBYTE1* expression = DbgBuildNodeExpression(node);
        s.expression = expression != nullptr ? reinterpret_cast<const char*>(expression) : "";
        return s;
    }
    // Element k asked for, seen and given back.
    Seen element(UpdateTreeNode* array, unsigned long long k, UBYTE2 rep = 0)
    {
        UpdateTreeNode* e = nullptr;
        if (Dbg2QueryArrayElementInfo(item_, array, k, &e) != 0 || e == nullptr)
            return Seen{};
        const Seen s = seen(e, e->memberName(), rep);
        DbgFreeTreeNodeInfo(e);
        return s;
    }
    // Member k asked for, seen and given back.
    Seen member(UpdateTreeNode* node, unsigned long long k, UBYTE2 rep = 0)
    {
        UpdateTreeNode* m = nullptr;
        UBYTE1* name = nullptr;
        if (Dbg2QueryStructElementInfo(item_, node, k, &m, &name) != 0 || m == nullptr)
            return Seen{};
        const Seen s = seen(m, name, rep);
        DbgFreeTreeNodeInfo(m);
        return s;
    }
    // The children a node holds made.
    static unsigned made(const UpdateTreeNode* node)
    {
        unsigned n = 0;
        for (const UpdateTreeNode* c = node->firstChild(); c != nullptr; c = c->nextSibling())
            ++n;
        return n;
    }
    // A representation the node's type offers besides its default.
    UBYTE2 otherRepresentation(UpdateTreeNode* node)
    {
        UBYTE2 count = 0, defaultIndex = 0;
        UBYTE2 *reps = nullptr, *results = nullptr;
        UBYTE1* typeName = nullptr;
        if (DbgQueryResultType(item_, node, &count, &reps, &results, &defaultIndex, &typeName) != 0)
            return 0;
        for (UBYTE2 i = 0; i < count; ++i)
            if (i != defaultIndex && reps[i] != 0)
                return reps[i];
        return 0;
    }
};

TEST_F(GivenBackNodesTest, ElementsGivenBackAreLetGoAndMadeAgainTheSame)
{
    UpdateTreeNode* array = root("big");
    ASSERT_NE(array, nullptr);
    // One element the host keeps all along.
    UpdateTreeNode* kept = nullptr;
    ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, array, 500, &kept), 0);
    nodes_.push_back(kept);

    std::vector<Seen> first;
    for (unsigned k = 1; k <= size; ++k) {
        first.push_back(element(array, k));
        EXPECT_EQ(first.back().name, "big[" + std::to_string(k - 1) + "]");
        EXPECT_EQ(first.back().text, std::to_string(3 * (k - 1)));
        EXPECT_EQ(first.back().expression, first.back().name);
    }
    // Only the elements given back last are still made (a view shown again
    // finds them), and the one the host holds.
    EXPECT_LE(made(array), 300u);
    // The children are counted and found in the order made, those let go
    // included.
    EXPECT_EQ(array->childCount(), static_cast<unsigned>(size));
    EXPECT_EQ(array->childAt(1), kept);
    // Asked again, in another order: the same answers.
    for (unsigned k = size; k >= 1; --k)
        EXPECT_EQ(element(array, k), first[k - 1]) << k;
    EXPECT_EQ(array->childCount(), static_cast<unsigned>(size));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(array->childAt(2)->memberName())), "big[0]");
    // The element the host holds is the one it was given, and answers.
    UpdateTreeNode* again = nullptr;
    ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, array, 500, &again), 0);
    EXPECT_EQ(again, kept);
    DbgFreeTreeNodeInfo(again);
    EXPECT_EQ(seen(kept, kept->memberName()).text, "1497");
}

TEST_F(GivenBackNodesTest, ARepresentationAnElementWasShownInOutlivesItsNode)
{
    UpdateTreeNode* array = root("big");
    ASSERT_NE(array, nullptr);
    UpdateTreeNode* second = nullptr;
    ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, array, 2, &second), 0);
    const UBYTE2 rep = otherRepresentation(second);
    DbgFreeTreeNodeInfo(second);
    ASSERT_NE(rep, 0);
    const Seen shown = element(array, 2, rep);
    EXPECT_EQ(shown.status, 0);
    UBYTE1* text = nullptr;
    ASSERT_EQ(DbgFormatTreeValue2a(array, 0, item_, &text, 65535), 1012);
    const std::string summary = reinterpret_cast<const char*>(text);
    // Every other element shown and given back: element 2 is let go.
    for (unsigned k = 3; k <= size; ++k)
        element(array, k);
    EXPECT_LE(made(array), 300u);
    // The array's summary still shows element 2 as the host chose.
    ASSERT_EQ(DbgFormatTreeValue2a(array, 0, item_, &text, 65535), 1012);
    EXPECT_EQ(reinterpret_cast<const char*>(text), summary);
    EXPECT_EQ(element(array, 2, rep), shown);
}

TEST_F(GivenBackNodesTest, MembersAreMadeAsTheyAreAskedFor)
{
    UpdateTreeNode* wide = root("w");
    ASSERT_NE(wide, nullptr);
    // Shown first, as a host shows a value before its members (a member's
    // expression follows how its structure was shown).
    UBYTE1* shown = nullptr;
    ASSERT_EQ(DbgFormatTreeValue2a(wide, 0, item_, &shown, 40), 1012);
    UBYTE4 count = 0;
    ASSERT_EQ(DbgQueryStructInfo(item_, wide, &count), 0);
    EXPECT_EQ(count, static_cast<UBYTE4>(size));
    // The summary made the members it shows, and no other.
    EXPECT_LT(made(wide), 20u);
    const unsigned summarised = made(wide);
    const Seen middle = member(wide, 600);
    EXPECT_EQ(middle.name, "m599");
    EXPECT_EQ(middle.text, "600");
    EXPECT_EQ(middle.expression, "w.m599");
    EXPECT_EQ(made(wide), summarised + 1);
    // Every member in order, by number and as a data member; then again.
    std::vector<Seen> first;
    for (unsigned k = 1; k <= size; ++k) {
        first.push_back(member(wide, k));
        EXPECT_EQ(first.back().text, std::to_string(k)) << k;
        UpdateTreeNode* data = nullptr;
        UBYTE1* name = nullptr;
        ASSERT_EQ(wide->QueryClassDataMemInfo(k, data, name), 0);
        EXPECT_EQ(reinterpret_cast<const char*>(name), first.back().name);
    }
    EXPECT_EQ(first[599], middle);
    EXPECT_LE(made(wide), 300u);
    ASSERT_EQ(DbgQueryStructInfo(item_, wide, &count), 0);
    EXPECT_EQ(count, static_cast<UBYTE4>(size));
    for (unsigned k = size; k >= 1; --k)
        EXPECT_EQ(member(wide, k), first[k - 1]) << k;
    UpdateTreeNode* beyond = nullptr;
    UBYTE1* name = nullptr;
    EXPECT_EQ(Dbg2QueryStructElementInfo(item_, wide, size + 1, &beyond, &name), 10000);
    // The summary is made of the members as before.
    UBYTE1* text = nullptr;
    ASSERT_EQ(DbgFormatTreeValue2a(wide, 0, item_, &text, 40), 1012);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)).substr(0, 12), "{ 1, 2, 3, 4");
}

TEST_F(GivenBackNodesTest, AMemberTheHostHoldsKeepsItsElementAndBoth)
{
    UpdateTreeNode* pairs = root("pairs");
    ASSERT_NE(pairs, nullptr);
    UpdateTreeNode* second = nullptr;
    ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, pairs, 2, &second), 0);
    EXPECT_EQ(seen(second, second->memberName()).text, "{ 3, 4 }");
    UBYTE4 count = 0;
    ASSERT_EQ(DbgQueryStructInfo(item_, second, &count), 0);
    ASSERT_EQ(count, 2u);
    UpdateTreeNode* y = nullptr;
    UBYTE1* name = nullptr;
    ASSERT_EQ(Dbg2QueryStructElementInfo(item_, second, 2, &y, &name), 0);
    // The element given back while its member is held: the member still
    // answers, named through it.
    DbgFreeTreeNodeInfo(second);
    const Seen held = seen(y, name);
    EXPECT_EQ(held.text, "4");
    EXPECT_EQ(held.expression, "pairs[1].y");
    DbgFreeTreeNodeInfo(y);
    // The other elements shown, their members counted: the element and
    // its member are let go with the others.
    for (unsigned k = 3; k <= 400; ++k) {
        UpdateTreeNode* e = nullptr;
        ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, pairs, k, &e), 0);
        seen(e, e->memberName());
        EXPECT_EQ(DbgQueryStructInfo(item_, e, &count), 0);
        EXPECT_EQ(member(e, 1).text, k == 3 ? "5" : "0");
        DbgFreeTreeNodeInfo(e);
    }
    for (const UpdateTreeNode* c = pairs->firstChild(); c != nullptr; c = c->nextSibling())
        EXPECT_NE(std::string(reinterpret_cast<const char*>(c->memberName())), "pairs[1]");
    EXPECT_LE(made(pairs), 300u);
    // Asked again, the element and its member answer as before, its
    // members counted.
    ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, pairs, 2, &second), 0);
    nodes_.push_back(second);
    EXPECT_EQ(member(second, 2), held);
    EXPECT_EQ(seen(second, second->memberName()).text, "{ 3, 4 }");
    ASSERT_EQ(DbgQueryStructInfo(item_, second, &count), 0);
    EXPECT_EQ(count, 2u);
}

} // namespace
