// Type items: simplification (typedef and tag names, keywords, wide
// characters, pointer folding, failures), equality and byte sizes.

#include "TypesFixture.h"

#include "testhost/DwarfExpression.h"

namespace {

class TypeItemTest : public TypesTest {};

// Two typedefs stacked over primitive 134. Simplification runs down to the primitive, so the item
// keeps no entry, but its name comes from the inner typedef B. unsimplifiedTypeIndex still reports
// the outer record the item was built from.
TEST_F(TypeItemTest, TypedefChainIsNamedByTheInnermostName)
{
    TYPE_INDEX inner = records().typedefType("B", TYPE_INDEX{0, 134});
    TYPE_INDEX outer = records().typedefType("A", inner);
    TypeItem t(outer);
    EXPECT_EQ(t.typeIndex(), 134u);
    EXPECT_EQ(t.typeEntry(), nullptr);
    EXPECT_EQ(nameOf(t), "B");
    // The modifier flag survives simplification. The flags of the typedefs passed through are
    // merged into the item along with the primitive's own integral flag.
    EXPECT_TRUE(t.hasFlag(TypeFlags::modifier));
    EXPECT_TRUE(t.hasFlag(TypeFlags::integral));
    EXPECT_EQ(t.unsimplifiedTypeIndex().index, outer.index);

    // An unnamed typedef keeps the name met before it.
    TypeItem u(records().typedefType("N", records().typedefType("", TYPE_INDEX{0, 130})));
    EXPECT_EQ(nameOf(u), "N");
}

// Only the exact name wchar_t over an integer primitive swaps in a wide character. Over 129 (a
// short int in the kind table) the result is 149. Over 130 and 134 (the long ints) it is 150. Over
// 136 (a float), and under the name wint, the aliased primitive is kept as it is.
TEST_F(TypeItemTest, WcharTypedefBecomesTheWideCharacter)
{
    EXPECT_EQ(TypeItem(records().typedefType("wchar_t", TYPE_INDEX{0, 130})).typeIndex(), 150u);
    EXPECT_EQ(TypeItem(records().typedefType("wchar_t", TYPE_INDEX{0, 129})).typeIndex(), 149u);
    EXPECT_EQ(TypeItem(records().typedefType("wchar_t", TYPE_INDEX{0, 134})).typeIndex(), 150u);
    EXPECT_EQ(TypeItem(records().typedefType("wchar_t", TYPE_INDEX{0, 136})).typeIndex(), 136u);
    EXPECT_EQ(TypeItem(records().typedefType("wint", TYPE_INDEX{0, 130})).typeIndex(), 130u);
    // The folded index 150 itself answers isWChar, which ties the swap above to the wide-character
    // check.
    EXPECT_TRUE(TypeItem(150u).isWChar());
}

TEST_F(TypeItemTest, TagNamesGetTheirKeyword)
{
    using Member = HostRecordStore::Member;
    // node and cls differ only in isStruct, which picks the keyword struct or class when the entry
    // has no members to go by.
    TYPE_INDEX node = records().classType({.name = "", .byteSize = 8, .isStruct = true});
    TYPE_INDEX cls = records().classType({.name = "", .byteSize = 8, .isStruct = false});
    // uni and rec differ only in the offset of their second member. With both members at offset 0
    // the entry reads as a union; at offsets 0 and 4 it reads as a struct.
    TYPE_INDEX uni = records().classType({.name = "",
                                          .byteSize = 4,
                                          .members = {Member{.name = "i", .type = {0, 130}, .offset = 0},
                                                      Member{.name = "f", .type = {0, 136}, .offset = 0}}});
    TYPE_INDEX rec = records().classType({.name = "",
                                          .byteSize = 8,
                                          .members = {Member{.name = "i", .type = {0, 130}, .offset = 0},
                                                      Member{.name = "f", .type = {0, 136}, .offset = 4}}});
    // A tag over a tag over the struct entry. The expected name is the outer tag alone, with no
    // keyword.
    TYPE_INDEX two = records().namedTag("outer", records().namedTag("inner", node));

    EXPECT_EQ(nameOf(TypeItem(records().namedTag("node", node))), "struct node");
    EXPECT_EQ(nameOf(TypeItem(records().namedTag("", node))), "") << "an empty tag names nothing";
    EXPECT_EQ(nameOf(TypeItem(records().namedTag("c", cls))), "class c");
    EXPECT_EQ(nameOf(TypeItem(records().namedTag("u", uni))), "union u");
    EXPECT_EQ(nameOf(TypeItem(records().namedTag("r", rec))), "struct r");
    EXPECT_EQ(nameOf(TypeItem(two)), "outer") << "two tags in a row give no keyword";
    TypeItem tagged(records().namedTag("node", node));
    // The tag is simplified away, so the index is the class entry's own, while the name keeps the
    // tag and its keyword.
    EXPECT_EQ(tagged.typeIndex(), node);
    EXPECT_TRUE(TypeItem(uni).isUnion());
    EXPECT_FALSE(TypeItem(rec).isUnion());

    // A typedef name over a tag replaces it: no keyword.
    EXPECT_EQ(nameOf(TypeItem(records().typedefType("T", records().namedTag("node", node)))), "T");

    // Under COBOL, entries whose leaf is TE_GROUP take GROUP as their keyword, and the
    // national-group flag on the entry turns it into NATIONAL GROUP.
    useLanguage(EvaluationEnvironment::languageCOBOL);
    TYPE_INDEX group = records().classType({.name = "", .byteSize = 8, .leaf = TE_GROUP});
    TYPE_INDEX national =
        records().classType({.name = "", .byteSize = 8, .leaf = TE_GROUP, .flags = TNclass_NationalGroup});
    EXPECT_EQ(nameOf(TypeItem(records().namedTag("G", group))), "GROUP G");
    EXPECT_EQ(nameOf(TypeItem(records().namedTag("N", national))), "NATIONAL GROUP N");
}

// A pointer record to a primitive folds into a primitive pointer code only when its byte width
// matches the environment's address size. At 4-byte addresses, p4 over 130 becomes 162 and the
// pointer to void (151) becomes 183. Each of these is its target plus 32, which matches the
// pointer codes of the kind table.
TEST_F(TypeItemTest, PointerToPrimitiveFoldsByAddressSize)
{
    TYPE_INDEX p4 = records().pointerType(TYPE_INDEX{0, 130}, 4);
    TYPE_INDEX p8 = records().pointerType(TYPE_INDEX{0, 130}, 8);
    TYPE_INDEX toVoid = records().pointerType(TYPE_INDEX{0, 151}, 4);

    TypeItem folded(p4);
    EXPECT_EQ(folded.typeIndex(), 162u);
    // Once folded, the pointer is a bare primitive index, so it has no entry, yet it is still
    // flagged as a pointer.
    EXPECT_EQ(folded.typeEntry(), nullptr);
    EXPECT_TRUE(folded.hasFlag(TypeFlags::pointer));
    EXPECT_EQ(TypeItem(toVoid).typeIndex(), 183u);
    EXPECT_TRUE(TypeItem(toVoid).hasFlag(TypeFlags::pointerToVoid));
    EXPECT_EQ(TypeItem(p8).typeIndex(), p8) << "an 8-byte pointer stays a host pointer with 4-byte addresses";

    // The same records are checked again with 8-byte addresses. The roles swap: p8 folds and p4
    // stays as its record.
    env.setAddressSize(8);
    EXPECT_EQ(TypeItem(p4).typeIndex(), p4) << "a 4-byte pointer stays a host pointer with 8-byte addresses";
    EXPECT_EQ(TypeItem(p8).typeIndex(), 162u);
    // The folded 162 measures 8 bytes at this address size, in line with primitiveTypeSize(162) in
    // SizesByLeaf.
    EXPECT_EQ(TypeItem(p8).typeSize(), 8u);

    // A UPC pointer to shared is marked and not folded.
    TYPE_INDEX toShared = records().pointerType(TYPE_INDEX{0, 130}, 8);
    // This is the same shape as p8, which folds at 8-byte addresses. Only the to-shared flag set
    // here keeps it as its own record.
    records().type(toShared)->pointer.flags = TNpointer_ToShared;
    TypeItem shared(toShared);
    EXPECT_EQ(shared.typeIndex(), toShared);
    EXPECT_TRUE(shared.hasFlag(TypeFlags::pointerToShared));
    EXPECT_EQ(shared.typeSize(), 0u);
}

TEST_F(TypeItemTest, FailuresInsideSimplificationAreSwallowed)
{
    TYPE_INDEX target = records().classType({.name = "x", .byteSize = 4});
    TYPE_INDEX alias = records().typedefType("T", target);
    SVC::ExprGetTypeEntry(context, alias); // cached: only the target's lookup reaches the host
    // alias is already in the cache, so the failure armed here lands on the lookup of the target
    // while the item is being simplified.
    host.throwFromSlot(HS_ExprGetTypeEntry, 1);
    TypeItem* t = nullptr;
    // The item is built with new so that its construction can sit inside EXPECT_NO_THROW and still
    // be inspected afterwards.
    EXPECT_NO_THROW(t = new TypeItem(alias));
    EXPECT_EQ(t->typeIndex(), alias) << "the item stays where the failure stopped it";
    delete t;

    // A cycle in the host's records ends.
    TYPE_INDEX selfIndex{};
    // A typedef whose aliased type is its own index. Following it would never reach a non-typedef,
    // so simplification has to stop on its own.
    _TYPE_ENTRY& self = records().newType(TE_TYPEDEF, &selfIndex);
    self.typedef_.name = records().text("loop");
    self.typedef_.aliasedType = selfIndex;
    EXPECT_NO_THROW(TypeItem{selfIndex});
}

TEST_F(TypeItemTest, EqualitySimplifiesBothSides)
{
    TYPE_INDEX target = records().classType({.name = "x", .byteSize = 4});
    TYPE_INDEX alias = records().typedefType("T", target);
    // The third argument false leaves both items unsimplified, so a still holds the typedef's
    // index before the comparison.
    TypeItem a(alias, records().type(alias), false);
    TypeItem b(target, records().type(target), false);
    EXPECT_EQ(a.typeIndex(), alias);
    // operator== simplifies its operands in place. After this comparison a holds the target's
    // index, and the later checks rely on that.
    EXPECT_TRUE(a == b);
    EXPECT_EQ(a.typeIndex(), target) << "the operands were simplified in place";
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(TypeItem(130u) != TypeItem(134u));
    // A typedef over 130 compares equal to the bare primitive 130 once both sides are simplified.
    EXPECT_TRUE(TypeItem(records().typedefType("I", TYPE_INDEX{0, 130})) == TypeItem(130u));
}

TEST_F(TypeItemTest, SizesByLeaf)
{
    TYPE_INDEX klass = records().classType({.name = "x", .byteSize = 12});
    TYPE_INDEX enumeration = records().enumType("e", TYPE_INDEX{0, 129}, {{"a", 1}});
    struct Case {
        const char* what;
        TYPE_INDEX index;
        unsigned size;
    };
    // Bit fields take the bytes their bits span. Three bits at offset 6 occupy bits 6 to 8, across
    // two bytes, so the size is 2; a single bit takes 1. The enum takes the 2 bytes of its
    // underlying 129. The pointers take their own widths, and the reference takes the address
    // size, 4 here. Void and a function measure 0.
    const Case cases[] = {
        {"bit field 3 at 6", records().integerType(3, false, 6), 2},
        {"bit field 1", records().integerType(1, true), 1},
        {"int entry", records().integerType(32, false), 4},
        {"array", records().arrayType(TYPE_INDEX{0, 130}, 40), 40},
        {"class", klass, 12},
        {"struct", records().structType({.byteSize = 20}), 20},
        {"enum", enumeration, 2},
        {"packed", records().packedDecimalType(7, 0, true), 4},
        {"zoned", records().zonedDecimalType(5, 0, true, TN_SignLeadingSeparate), 6},
        {"binary", records().binaryType(4, 9, 0, true), 4},
        {"charstring", records().charstringType(17), 17},
        {"national string", records().charstringType(20, TE_NATIONAL_STRING), 20},
        {"pointer 4", records().pointerType(klass, 4), 4},
        {"pointer 8", records().pointerType(klass, 8), 8},
        {"reference", records().referenceType(klass), 4},
        {"primitive", TYPE_INDEX{0, 137}, 8},
        {"primitive pointer", TYPE_INDEX{0, 162}, 4},
        {"void", TYPE_INDEX{0, 151}, 0},
        {"function", records().functionType(TYPE_INDEX{0, 130}, {}), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeItem(c.index).typeSize(), c.size) << c.what;

    TYPE_INDEX edited{};
    // These leaves have no record helper, so they are made raw. Their sizes are read straight from
    // numericEdited.length and indexName.byteLength.
    records().newType(TE_NUMERIC_EDITED, &edited).numericEdited.length = 9;
    EXPECT_EQ(TypeItem(edited).typeSize(), 9u);
    TYPE_INDEX index{};
    records().newType(TE_INDEX_NAME, &index).indexName.byteLength = 4;
    EXPECT_EQ(TypeItem(index).typeSize(), 4u);

    EXPECT_EQ(TypeItem::primitiveTypeSize(183), 4u) << "a pointer to void is as wide as any pointer";
    // From here addresses are 8 bytes wide. References and primitive pointer codes widen to 8,
    // while 147, which has neither a kind nor a valid flag, measures 0.
    env.setAddressSize(8);
    EXPECT_EQ(TypeItem(records().referenceType(klass)).typeSize(), 8u);
    EXPECT_EQ(TypeItem::primitiveTypeSize(162), 8u);
    EXPECT_EQ(TypeItem::primitiveTypeSize(147), 0u);
    // The spellings of long and long long, and their pointer forms.
    EXPECT_EQ(TypeItem::primitiveTypeSize(131), 4u);
    EXPECT_EQ(TypeItem::primitiveTypeSize(153), 8u);
    // Each listed pointer code takes the address size, whichever long or long long spelling it
    // points to.
    for (const unsigned pointer : {163u, 167u, 184u, 185u})
        EXPECT_EQ(TypeItem::primitiveTypeSize(pointer), 8u) << pointer;
}

TEST_F(TypeItemTest, DynamicSizes)
{
    // Sizes that a DWARF expression computes: constants here.
    const UBYTE1* size96 = records().bytes({dwarf::DW_OP_const1u, 96});
    // The array is declared with size 0 but flagged dynamic, so its size comes from the expression
    // instead. DW_OP_const1u with operand 96 pushes 96.
    TYPE_INDEX array = records().arrayType(TYPE_INDEX{0, 130}, 0);
    records().type(array)->array.flags = TNarray_DynamicSize;
    records().type(array)->array.size.sizeExpression = size96;
    // A length of 2 covers the opcode and its single operand byte. Every record here shares the
    // same size96 bytes.
    records().type(array)->array.sizeExpressionLength = 2;
    EXPECT_EQ(TypeItem(array).typeSize(), 96u);

    // A class flagged dynamic reads its size the same way, through klass.size and
    // klass.sizeExpressionLength, rather than from byteSize.
    TYPE_INDEX klass = records().classType({.name = "x", .byteSize = 0, .flags = TNclass_DynamicSize});
    records().type(klass)->klass.size.sizeExpression = size96;
    records().type(klass)->klass.sizeExpressionLength = 2;
    EXPECT_EQ(TypeItem(klass).typeSize(), 96u);

    auto dynamicString = [&](std::vector<UBYTE1> expression) { return dynamicStringType(expression); };
    // The operands are read most significant byte first. 0x01 0x00 gives 256, and 0x08 0x00 0x00
    // 0x00 gives 0x8000000. The lone 0xFF is not an operation the evaluator computes.
    TYPE_INDEX small = dynamicString({dwarf::DW_OP_const2u, 0x01, 0x00});
    TYPE_INDEX huge = dynamicString({dwarf::DW_OP_const4u, 0x08, 0x00, 0x00, 0x00});
    TYPE_INDEX broken = dynamicString({0xFF});
    EXPECT_EQ(TypeItem(small).typeSize(), 256u);
    EXPECT_EQ(TypeItem(huge).typeSize(), 0x8000000u);
    EXPECT_EQ(TypeItem(broken).typeSize(), 0u) << "a size that cannot be computed is 0";

    // The same records are measured under COBOL. The 256-byte string keeps its size, while the
    // 0x8000000 one is refused and reads as 0.
    useLanguage(EvaluationEnvironment::languageCOBOL);
    EXPECT_EQ(TypeItem(small).typeSize(), 256u);
    EXPECT_EQ(TypeItem(huge).typeSize(), 0u) << "COBOL refuses lengths of 0x8000000 and more";
}

TEST_F(TypeItemTest, CopiesAndAssignment)
{
    TypeItem t(records().typedefType("B", TYPE_INDEX{0, 134}));
    // The array count is set on t before copying, to show which ways of copying carry it across.
    t.setArrayCount(5);
    TypeItem copy(t);
    EXPECT_EQ(copy.typeIndex(), 134u);
    EXPECT_EQ(nameOf(copy), "B");
    EXPECT_EQ(copy.getArrayCount(), 5u);

    // The item is default-constructed and then assigned. Name and index come across, but the count
    // of 5 set on t does not.
    TypeItem assigned;
    assigned = t;
    EXPECT_EQ(nameOf(assigned), "B");
    EXPECT_EQ(assigned.getArrayCount(), 0u) << "assignment does not take the array count";

    // Assigning a bare index replaces the item with that primitive and drops the name it had taken
    // from the typedef.
    assigned = TYPE_INDEX{0, 136};
    EXPECT_EQ(assigned.typeIndex(), 136u);
    EXPECT_FALSE(assigned.hasValidName());

    TypeItem cobol;
    // In COBOL, 144 (bool in the kind table) is the COBOL bool, while 145 (short bool) is not.
    useLanguage(EvaluationEnvironment::languageCOBOL);
    EXPECT_TRUE(TypeItem(144u).isCobolBool());
    EXPECT_FALSE(TypeItem(145u).isCobolBool());
}

} // namespace

namespace {

TEST_F(TypeItemTest, PointerCycleInHostRecordsEnds)
{
    // A pointer whose target is a typedef of the pointer itself.
    TYPE_INDEX pointer{}, alias{};
    // Two hand-made records that refer to each other: pointer to typedef P to the same pointer.
    // Only newType is used, so no helper fills in other fields.
    _TYPE_ENTRY& p = records().newType(TE_POINTER, &pointer);
    _TYPE_ENTRY& t = records().newType(TE_TYPEDEF, &alias);
    t.typedef_.name = records().text("P");
    t.typedef_.aliasedType = pointer;
    p.pointer.flags = TNpointer_Bytes4;
    p.pointer.target = alias;
    // Building the item has to end despite the loop, and the result is still classified and
    // flagged as a pointer.
    TypeItem item(pointer);
    EXPECT_EQ(item.kind(), t_pointer);
    EXPECT_TRUE(item.hasFlag(TypeFlags::pointer));
}

TEST_F(TypeItemTest, PointerChainsAreMarkedByTheirOwnTarget)
{
    // 200 pointers over a typedef of void: only the one over the typedef
    // points to void, however deep the chain under the others.
    TYPE_INDEX alias{};
    _TYPE_ENTRY& v = records().newType(TE_TYPEDEF, &alias);
    v.typedef_.name = records().text("V");
    v.typedef_.aliasedType = TYPE_INDEX{0, 151};
    // chain[0] points straight at the typedef, and each later pointer points at the one before it,
    // up to chain[199].
    std::vector<TYPE_INDEX> chain{records().pointerType(alias, 4)};
    while (chain.size() < 200)
        chain.push_back(records().pointerType(chain.back(), 4));
    // Depths on either side of 64 and the deepest one are sampled. Each must be a pointer, only
    // chain[0] may count as pointing to void, and each deeper pointee must equal the item one step
    // down.
    for (std::size_t depth : {std::size_t{0}, std::size_t{1}, std::size_t{63}, std::size_t{64}, std::size_t{199}}) {
        TypeItem item(chain[depth]);
        EXPECT_TRUE(item.hasFlag(TypeFlags::pointer)) << depth;
        EXPECT_EQ(item.hasFlag(TypeFlags::pointerToVoid), depth == 0) << depth;
        if (depth > 0) {
            // pointee() is compared through operator==, so both sides are simplified before they
            // are matched.
            EXPECT_TRUE(item.pointee() == TypeItem(chain[depth - 1])) << depth;
        }
    }

    // A pointer record that names itself as its target.
    TYPE_INDEX self{};
    _TYPE_ENTRY& p = records().newType(TE_POINTER, &self);
    p.pointer.flags = TNpointer_Bytes4;
    // This record names itself as its target. Following the target never reaches void, and
    // flagging has to stop without calling it a pointer to void.
    p.pointer.target = self;
    TypeItem item(self);
    EXPECT_TRUE(item.hasFlag(TypeFlags::pointer));
    EXPECT_FALSE(item.hasFlag(TypeFlags::pointerToVoid));
}

} // namespace
