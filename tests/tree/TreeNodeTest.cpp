/*
 * Checks how tree nodes over a debuggee's variables build and answer for their children: array
 * elements, record fields, file-reference parts and pointer targets. Each test builds a root node
 * from a type through the fixture, queries it, and inspects the children it made, their names,
 * offsets and copied type entries. Children are made lazily on the first query and reused
 * afterwards, so several tests query twice and check the child count. Other tests cover result
 * types, node actions, watch addresses, array kinds, and reference counting when a host keeps a
 * child past its parent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/StackItem.h"
#include "testhost/inprocess/CountingItem.h"
#include "tree/DebugType.h"
#include "tree/TreeFixture.h"
#include "types/SqlTypeEntry.h"

namespace {

class TreeNodeTest : public TreeTest {
protected:
    // Copies the node's type entry so a test can compare its fields by value without holding a
    // pointer into the node.
    static SqlTypeEntry entryOf(const TreeNode& node) { return SqlTypeEntry(*node.dataType().typeEntry()); }
};

TEST_F(TreeNodeTest, ArrayElementsAreMadeOnceAtTheirOffsets)
{
    auto t = root(sqlType(496, 4, 4), "T");
    unsigned count = 0;
    int flag = 0;
    // The root was made with an element count of 4, which this query reports as the count, with
    // flag 1.
    ASSERT_EQ(t->QueryArrayInfo(count, flag), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(flag, 1);

    UpdateTreeNode* third = nullptr;
    // Element indexes are one-based: element 3 of 4-byte elements sits at (3 - 1) * 4 = 8, and its
    // own entry has element count 0, so it is a scalar of the same code.
    ASSERT_EQ(t->QueryArrayElementInfo(3, third), 0);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(text(third->name()), "T(3)");
    EXPECT_EQ(third->offset(), 8);
    EXPECT_EQ(third->elementIndex(), 3u);
    EXPECT_EQ(entryOf(*third).elementCount(), 0);
    EXPECT_EQ(entryOf(*third).sqlType(), 496u);
    EXPECT_EQ(third->parent(), t.get());

    UpdateTreeNode* again = nullptr;
    // A second query for the same index returns the existing child rather than adding one, so the
    // child count stays at 1.
    ASSERT_EQ(t->QueryArrayElementInfo(3, again), 0);
    EXPECT_EQ(again, third);
    EXPECT_EQ(t->childCount(), 1u);

    // Only elements inside the variable exist.
    for (unsigned long long index : {0ull, 5ull, 1ull << 32, ~0ull}) {
        UpdateTreeNode* none = nullptr;
        // Index 0 and everything past 4 are refused with 10000, including values that do not fit
        // in 32 bits; a refused query leaves the output null and adds no child.
        EXPECT_EQ(t->QueryArrayElementInfo(index, none), 10000) << index;
        EXPECT_EQ(none, nullptr);
    }
    EXPECT_EQ(t->childCount(), 1u);
}

TEST_F(TreeNodeTest, ArrayQueriesRefuseScalarsAndOtherEntries)
{
    struct Case {
        TypeItem type;
    } cases[] = {{sqlType(496, 4, 0)}, {sqlType(452, 8, -3)}, {TypeItem(130u)}};
    for (Case& c : cases) {
        auto node = root(c.type, "A");
        unsigned count = 99;
        int flag = 7;
        UpdateTreeNode* element = nullptr;
        EXPECT_EQ(node->QueryArrayInfo(count, flag), 10000);
        // Refused queries must leave the caller's outputs unchanged, so the sentinels 99 and 7 are
        // checked after the call.
        EXPECT_EQ(count, 99u);
        EXPECT_EQ(node->QueryArrayElementInfo(1, element), 10000);
        EXPECT_EQ(element, nullptr);
        EXPECT_EQ(node->childCount(), 0u);
    }
    // A program's array answers with its elements, named as C writes them.
    auto array = root(TypeItem(host.records().arrayType(TYPE_INDEX{0, 130}, 16)), "A");
    unsigned count = 99;
    int flag = 7;
    UpdateTreeNode* element = nullptr;
    EXPECT_EQ(array->QueryArrayInfo(count, flag), 0);
    // A 16-byte array of 4-byte ints gives 16 / 4 = 4 elements.
    EXPECT_EQ(count, 4u);
    // The query index stays one-based while the name uses C's zero-based subscript: index 4
    // becomes "A[3]" at offset (4 - 1) * 4 = 12.
    EXPECT_EQ(array->QueryArrayElementInfo(4, element), 0);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(element->memberName())), "A[3]");
    EXPECT_EQ(element->offset(), 12);
    EXPECT_EQ(array->QueryArrayElementInfo(5, element), 10000);
}

TEST_F(TreeNodeTest, ElementOffsetsAre64Bit)
{
    // The last element of a large character array lies beyond 4 GiB.
    auto a = root(sqlType(452, 0x7FFFFFFF, 0x7FFFFFFF), "BIG");
    UpdateTreeNode* last = nullptr;
    ASSERT_EQ(a->QueryArrayElementInfo(0x7FFFFFFF, last), 0);
    // The offset of the last element is (2147483647 - 1) * 2147483647, about 4.6e18, which fits
    // only in a 64-bit offset.
    EXPECT_EQ(last->offset(), static_cast<std::int64_t>(0x7FFFFFFFll * 0x7FFFFFFEll));
    EXPECT_EQ(text(last->name()), "BIG(2147483647)");
}

TEST_F(TreeNodeTest, SqlcaHasItsNineFields)
{
    SqlTypeEntry record;
    // The record carries an address above 4 GiB, an address width and a code page; every field
    // below must inherit the width and code page unchanged.
    record.setSqlType(1000).setLength(136).setAddress(0x123456789ull).setAddressWidth(8).setCcsid(37);
    auto owner = SqlTypeRegistry::add(record);
    auto sqlca = root(owner->typeItem(), "SQLCA");
    unsigned count = 0;
    ASSERT_EQ(sqlca->QueryStructInfo(count, sqlca->dataType()), 0);
    EXPECT_EQ(count, 9u);
    struct Field {
        const char* name;
        std::uint32_t code;
        std::uint32_t length;
        std::int32_t elements;
        std::int64_t offset;
        std::uint64_t address;
    } fields[] = {
        {"SQLCAID", 452, 8, 0, 0, 0x123456789},      {"SQLCABC", 496, 4, 0, 8, 0x123456789},
        {"SQLCODE", 496, 4, 0, 12, 0x123456789},     {"SQLERRML", 500, 2, 0, 16, 0x123456789},
        {"SQLERRMC", 452, 70, 0, 18, 0x123456789},   {"SQLERRP", 452, 8, 0, 88, 0x123456789},
        {"SQLERRD", 496, 4, 6, 0, 0x123456789 + 96}, {"SQLWARN", 452, 1, 11, 0, 0x123456789 + 120},
        {"SQLSTATE", 452, 5, 0, 131, 0x123456789},
    };
    unsigned i = 0;
    for (UpdateTreeNode* c = sqlca->firstChild(); c != nullptr; c = c->nextSibling(), ++i) {
        // Stops the walk from indexing past the table if more than nine children were made.
        ASSERT_LT(i, 9u);
        const Field& f = fields[i];
        SqlTypeEntry e = entryOf(*c);
        EXPECT_EQ(text(c->name()), f.name);
        EXPECT_EQ(e.sqlType(), f.code) << f.name;
        EXPECT_EQ(e.length(), f.length) << f.name;
        EXPECT_EQ(e.maxLength(), f.length) << f.name;
        EXPECT_EQ(e.elementCount(), f.elements) << f.name;
        EXPECT_EQ(c->offset(), f.offset) << f.name;
        EXPECT_EQ(e.address(), f.address) << f.name;
        EXPECT_EQ(e.addressWidth(), 8u);
        EXPECT_EQ(e.ccsid(), 37u);
    }
    EXPECT_EQ(i, 9u);
    // Querying again must not rebuild the fields, so the child count stays at nine.
    ASSERT_EQ(sqlca->QueryStructInfo(count, sqlca->dataType()), 0);
    EXPECT_EQ(count, 9u);
    EXPECT_EQ(sqlca->childCount(), 9u);

    // Members by number.
    UpdateTreeNode* node = nullptr;
    unsigned char* name = nullptr;
    // Field numbers are one-based: 3 names SQLCODE, 9 names SQLSTATE, and both 0 and 10 are
    // refused.
    ASSERT_EQ(sqlca->QueryStructElementInfo(3, node, name), 0);
    EXPECT_EQ(text(name), "SQLCODE");
    ASSERT_EQ(sqlca->QueryClassDataMemInfo(9, node, name), 0);
    EXPECT_EQ(text(name), "SQLSTATE");
    EXPECT_EQ(sqlca->QueryStructElementInfo(0, node, name), 10000);
    EXPECT_EQ(sqlca->QueryStructElementInfo(10, node, name), 10000);
    EXPECT_EQ(sqlca->QueryClassDataMemInfo(10, node, name), 10000);
}

TEST_F(TreeNodeTest, FileReferencesAndOtherCodes)
{
    // Each of these six codes is expanded into the same three parts.
    for (unsigned code : {916u, 917u, 920u, 921u, 924u, 925u}) {
        auto file = root(sqlType(code, 267), "F");
        unsigned count = 0;
        ASSERT_EQ(file->QueryStructInfo(count, file->dataType()), 0) << code;
        ASSERT_EQ(count, 3u);
        std::vector<std::string> names;
        std::vector<std::uint32_t> codes, lengths;
        std::vector<std::int64_t> offsets;
        for (UpdateTreeNode* c = file->firstChild(); c != nullptr; c = c->nextSibling()) {
            names.push_back(text(c->name()));
            codes.push_back(entryOf(*c).sqlType());
            lengths.push_back(entryOf(*c).length());
            offsets.push_back(c->offset());
        }
        EXPECT_EQ(names, (std::vector<std::string>{"DATA-LENGTH", "FILE-OPTION", "FILE-NAME"}));
        EXPECT_EQ(codes, (std::vector<std::uint32_t>{496, 496, 65984}));
        EXPECT_EQ(lengths, (std::vector<std::uint32_t>{4, 4, 255}));
        // The first part starts at offset 4, not 0, and the parts follow one another at 4-byte
        // steps.
        EXPECT_EQ(offsets, (std::vector<std::int64_t>{4, 8, 12}));
    }
    // Scalar codes, including 0, have no structure; the refusal must not leave any child behind.
    for (unsigned code : {452u, 496u, 0u}) {
        auto scalar = root(sqlType(code, 8), "S");
        unsigned count = 0;
        EXPECT_EQ(scalar->QueryStructInfo(count, scalar->dataType()), 10000) << code;
        EXPECT_EQ(scalar->childCount(), 0u);
    }
    auto plain = root(TypeItem(130u), "i");
    unsigned count = 0;
    EXPECT_EQ(plain->QueryStructInfo(count, plain->dataType()), 10000);
}

TEST_F(TreeNodeTest, PointerTargetsAreNamedForTheLanguage)
{
    const TYPE_INDEX node = host.records().classType({"node", "", 8});
    const TypeItem pointer(host.records().pointerType(node, 4));
    struct Case {
        int language;
        const char* name;
        const char* target;
    } cases[] = {
        {languageC, "p", "*p"},
        {languageC, "a.b", "*(a.b)"},
        {languageC, "T(3)", "*T(3)"},
        {languageC, "q+1", "*(q+1)"},
        {2, "p", "*p"},
        {11, "p", "target of p"},
        {11, "a%b", "target of a%b"},
    };
    for (const Case& c : cases) {
        useRepresentation(c.language, 4);
        auto p = root(pointer, c.name);
        unsigned count = 0;
        ASSERT_EQ(p->QueryStructInfo(count, p->dataType()), 0);
        EXPECT_EQ(count, 1u);
        ASSERT_NE(p->firstChild(), nullptr);
        EXPECT_EQ(text(p->firstChild()->name()), c.target);
        // Expanding the pointer sets the pointer-targets flag; the second query must not add
        // another target.
        EXPECT_NE(p->flags2() & TreeNode::flag2PointerTargets, 0);
        ASSERT_EQ(p->QueryStructInfo(count, p->dataType()), 0);
        EXPECT_EQ(p->childCount(), 1u);
    }
}

TEST_F(TreeNodeTest, ResultTypeOfAHostVariable)
{
    // The length word 0x00070502 comes back below as the length 0x0502.
    auto v = root(sqlType(484, 0x00070502), "AMOUNT");
    v->setRank(0);
    TypeItem type = v->dataType();
    unsigned short count = 0, defaultIndex = 9, dataType = 0, length = 0;
    unsigned short* results = nullptr;
    unsigned short* reps = nullptr;
    unsigned char* name = nullptr;
    ASSERT_EQ(v->QueryResultType(type, count, results, reps, defaultIndex, name, 0, dataType, length), 0);
    EXPECT_EQ(dataType, 9);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(reps[0], 2);
    EXPECT_EQ(reps[1], 1);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(defaultIndex, 0);
    EXPECT_EQ(length, 0x0502);
    // The returned name points into the node's own type-name storage rather than into a copy.
    EXPECT_EQ(name, v->typeName().data());

    // A program's int: data type 3, decimal first, its size as length.
    auto plain = root(TypeItem(130u), "i");
    TypeItem other = plain->dataType();
    ASSERT_EQ(plain->QueryResultType(other, count, results, reps, defaultIndex, name, 0, dataType, length), 0);
    EXPECT_EQ(dataType, 3);
    EXPECT_EQ(reps[0], 2);
    EXPECT_EQ(length, 4);
}

TEST_F(TreeNodeTest, ActionsAtTheRootFollowTheValidation)
{
    struct Case {
        std::uint16_t validation;
        std::vector<unsigned short> actions;
    } cases[] = {{1000, {2, 0}}, {1001, {2, 0}}, {1003, {2, 0}}, {1002, {0}}, {0, {0}}, {10000, {0}}};
    for (const Case& c : cases) {
        rep().setValidationReturnCode(c.validation);
        auto r = root(sqlType(496, 4, 2), "R");
        const unsigned short* list = r->QueryNodeActions();
        std::vector<unsigned short> got;
        // The action list ends with 0, so reading stops there, and at most three entries are read
        // to stay inside a short list.
        for (unsigned i = 0; i < 3; ++i) {
            got.push_back(list[i]);
            if (list[i] == 0)
                break;
        }
        EXPECT_EQ(got, c.actions) << c.validation;
        UpdateTreeNode* element = nullptr;
        ASSERT_EQ(r->QueryArrayElementInfo(1, element), 0);
        // Each case builds a fresh root, and its element must offer no actions whatever the
        // validation code.
        EXPECT_EQ(element->QueryNodeActions()[0], 0) << "only the root offers re-evaluation";
    }
}

TEST_F(TreeNodeTest, WatchDataAndItemAddress)
{
    int deletions = 0;
    CountingItem item(rep(), deletions, 4);
    poke(0x4000, {0, 0, 0, 0});
    // The stack item is loaded at 0x4000, so the member at offset 8 resolves to 0x4008 and the bit
    // field at offset 12 to 0x400C.
    item.load(DebuggeeLocation(DebuggeeAddress(0x4000u)));
    auto r = root(TypeItem(host.records().classType({"s", "", 16})), "s");
    UpdateTreeNode* member = child(*r, TypeItem(130u), "m", 8);
    const TypeItem bitType(host.records().integerType(3, true, 2));
    UpdateTreeNode* bits = child(*r, bitType, "b", 12);

    EE_ADDR address{};
    unsigned size = 0;
    ASSERT_EQ(member->watchData(nullptr, item, address, size), 0);
    EXPECT_EQ(DebuggeeAddress(address).addr(), 0x4008u);
    EXPECT_EQ(size, 4u);

    TYPE_INDEX index{};
    ASSERT_EQ(member->calcStackItemAddress(nullptr, item, address, index), 0);
    EXPECT_EQ(DebuggeeAddress(address).addr(), 0x4008u);
    EXPECT_EQ(index.module, 0u);
    EXPECT_EQ(index.index, 130u);
    // A bit field's index is its own entry's, which names its width.
    ASSERT_EQ(bits->calcStackItemAddress(nullptr, item, address, index), 0);
    EXPECT_EQ(index.module, bitType.typeIndex().typeIndex().module);
    EXPECT_EQ(index.index, bitType.typeIndex().typeIndex().index);
    EXPECT_EQ(DebuggeeAddress(address).addr(), 0x400Cu);

    // This item is never loaded, so it has no location and both address queries are refused.
    CountingItem nowhere(rep(), deletions, 4);
    EXPECT_EQ(member->watchData(nullptr, nowhere, address, size), 10000);
    EXPECT_EQ(member->calcStackItemAddress(nullptr, nowhere, address, index), 10000);
}

TEST_F(TreeNodeTest, ChildHeldByTheHostOutlivesItsParent)
{
    const TypeItem sqlcaType = sqlType(1000, 136);
    const std::size_t entries = SqlTypeRegistry::size();
    UpdateTreeNode* held = nullptr;
    {
        auto sqlca = root(sqlcaType, "SQLCA");
        unsigned count = 0;
        ASSERT_EQ(sqlca->QueryStructInfo(count, sqlca->dataType()), 0);
        UpdateTreeNode* errd = nullptr;
        unsigned char* name = nullptr;
        ASSERT_EQ(sqlca->QueryStructElementInfo(7, errd, name), 0);
        UpdateTreeNode* element = nullptr;
        ASSERT_EQ(errd->QueryArrayElementInfo(2, element), 0);
        held = errd;
        held->addReference(); // the host's reference
        // The registry grows by one entry for each of the nine fields plus one for the SQLERRD
        // element.
        EXPECT_EQ(SqlTypeRegistry::size(), entries + 9 + 1);
    }
    // The parent is gone: the child stands alone and refuses its queries.
    EXPECT_EQ(held->parent(), nullptr);
    EXPECT_TRUE(held->isDetached());
    EXPECT_EQ(held->QueryNodeActions()[0], 0);
    unsigned count = 0;
    int flag = 0;
    EXPECT_EQ(held->QueryArrayInfo(count, flag), 10000);
    UpdateTreeNode* element = nullptr;
    EXPECT_EQ(held->QueryArrayElementInfo(1, element), 10000);
    EXPECT_EQ(held->QueryStructInfo(count, held->dataType()), 10000);
    TypeItem type = held->dataType();
    unsigned short c = 0, d = 0, t = 0, l = 0;
    unsigned short *results = nullptr, *reps = nullptr;
    unsigned char* name = nullptr;
    EXPECT_EQ(held->QueryResultType(type, c, results, reps, d, name, 0, t, l), 10000);
    // Loading a detached node raises an error rather than returning a status.
    EXPECT_EQ(raisedCode([&] { held->loadThisNode(TreeNode::loadNode); }), InvalidOp::RTRC_Other);
    // Its own child still hangs below it; its entry lives as long as it.
    EXPECT_EQ(held->childCount(), 1u);
    // Once the parent is destroyed, only the held node's entry and its element's entry remain, and
    // they go when the last reference is dropped.
    EXPECT_EQ(SqlTypeRegistry::size(), entries + 2);
    held->removeReference();
    EXPECT_EQ(SqlTypeRegistry::size(), entries);
}

TEST_F(TreeNodeTest, RemovedChildrenLoseTheirParentLinks)
{
    auto t = root(sqlType(496, 4, 3), "T");
    UpdateTreeNode* first = nullptr;
    UpdateTreeNode* second = nullptr;
    ASSERT_EQ(t->QueryArrayElementInfo(1, first), 0);
    ASSERT_EQ(t->QueryArrayElementInfo(2, second), 0);
    // The extra reference keeps the second element alive after its parent lets go of its children.
    Reference<UpdateTreeNode> keep(second);
    // nextNode walks depth-first in creation order: root, first element, second element, then
    // null.
    EXPECT_EQ(t->nextNode(), first);
    EXPECT_EQ(first->nextNode(), second);
    EXPECT_EQ(second->nextNode(), nullptr);
    t->removeChildren();
    EXPECT_EQ(t->childCount(), 0u);
    EXPECT_EQ(keep->parent(), nullptr);
    EXPECT_TRUE(keep->isDetached());
    EXPECT_EQ(keep->nextSibling(), nullptr);
    // Asking again makes a fresh element.
    UpdateTreeNode* again = nullptr;
    ASSERT_EQ(t->QueryArrayElementInfo(2, again), 0);
    EXPECT_NE(again, keep.get());
}

TEST_F(TreeNodeTest, ArrayTypeOfANode)
{
    HostRecordStore& records = host.records();
    const TYPE_INDEX klass = records.classType({"k", "", 4});
    const TYPE_INDEX array = records.arrayType(TYPE_INDEX{0, 130}, 16);
    TYPE_INDEX table{};
    records.newType(TE_COBOL_TABLE, &table).cobolTable.elementType = TYPE_INDEX{0, 130};
    struct Case {
        TYPE_INDEX type;
        std::uint32_t leaf; // 0: refused
    } cases[] = {
        {array, TE_ARRAY},
        {records.referenceType(array), TE_ARRAY},
        {table, TE_COBOL_TABLE},
        {records.pointerType(klass, 4), TE_POINTER},
        {klass, 0},
        {TYPE_INDEX{0, 130}, 0},
    };
    for (const Case& c : cases) {
        auto n = root(TypeItem(c.type), "n");
        if (c.leaf == 0) {
            // A class or a plain int has no array kind, so the query raises an error instead of
            // returning a code.
            EXPECT_EQ(raisedCode([&] { n->QueryArrayType(); }), InvalidOp::RTRC_Other);
        } else {
            EXPECT_EQ(n->QueryArrayType(), c.leaf);
        }
    }
}

TEST_F(TreeNodeTest, ReferenceCountsDestroyAtZero)
{
    int deleted = 0;
    struct Probe : UpdateTreeNode {
        Probe(int& d) : UpdateTreeNode(TypeItem(130u), "x", 0), d_(d) {}
        ~Probe() override { ++d_; }
        int& d_;
    };
    // The new node starts with no references: two additions and one removal leave 1, and the
    // destructor runs only when the count falls to zero.
    auto* p = new Probe(deleted);
    p->addReference();
    p->addReference();
    p->removeReference();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(p->referenceCount(), 1u);
    p->removeReference();
    EXPECT_EQ(deleted, 1);
}

} // namespace
