// Type names: display names built from the type, primitive names per
// language and address size, the template-argument rendering, the trace
// text and the small name helpers.

#include "TypesFixture.h"

#include <atomic>
#include <thread>

#include "testhost/DwarfExpression.h"
#include "types/TypeCache.h"

namespace {

using Member = HostRecordStore::Member;

class TypeNamesTest : public TypesTest {
protected:
    std::string rendered(const TypeItem& t)
    {
        ByteString out;
        t.primitiveName(out);
        return std::string(reinterpret_cast<const char*>(out.data()), out.length());
    }
    const DwarfBlock* constant(std::uint64_t v) { return records().dwarfBlock(dwarf::Builder().constU(v).bytes()); }
};

// Checks the trace text. A default item formats as "<invalid>", and an item made through
// CreatedTypeItem carries the ">created<" marker. An item built from a type code has an empty
// marker, which is why two spaces follow the "=" in its text.
TEST_F(TypeNamesTest, TraceText)
{
    EXPECT_STREQ(TypeItem().format(), "<invalid>");
    const TypeItem* created = CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, 130}, nullptr);
    EXPECT_STREQ(created->format(), "\"int\" = >created< type = 130");
    EXPECT_STREQ(TypeItem(162u).format(), "\"int*\" =  type = 162");
}

TEST_F(TypeNamesTest, TraceTextIsPerThread)
{
    // Each host thread formats into its own text: two threads naming
    // different types never see each other's.
    std::atomic<int> wrong{0};
    // Each worker makes its own ExpressionRepresentation current on its own thread before it
    // formats anything. The state being tested is therefore set up on that thread and never
    // borrowed from the main one.
    auto worker = [&](unsigned code, const char* expected) {
        ExpressionRepresentation own(EvaluationEnvironment::languageCPP, nullptr);
        own.makeCurrent(context);
        for (int i = 0; i < 2000; ++i) {
            // The item is built anew on each pass, so each format call writes the text again into
            // the thread's own buffer.
            TypeItem t(code);
            // Mismatches are counted in an atomic and checked once, after both joins. The 2000
            // rounds give the two loops time to overlap.
            if (std::string(t.format()) != expected)
                ++wrong;
        }
    };
    std::thread a(worker, 162u, "\"int*\" =  type = 162");
    std::thread b(worker, 137u, "\"double\" =  type = 137");
    a.join();
    b.join();
    // Zero shows that neither thread ever read the other's text. For example, thread a never saw
    // the "double" text of type 137 in place of its own "int*".
    EXPECT_EQ(wrong.load(), 0);
}

// Each case sets the language and the address size, then checks that primitiveTypeName and
// demangledTypeName agree on the expected spelling for that code.
TEST_F(TypeNamesTest, PrimitiveNamesByLanguageAndAddressSize)
{
    struct Case {
        int language;
        unsigned addressSize;
        unsigned code;
        const char* name;
    };
    const int c = EvaluationEnvironment::languageCPP;
    const int cobol = EvaluationEnvironment::languageCOBOL;
    const Case cases[] = {
        {c, 4, 162, "int*"},
        {c, 4, 130, "int"},
        {c, 4, 155, "long long"},
        {c, 8, 155, "long"},
        {c, 8, 156, "unsigned long"},
        // The spellings: long of 4 bytes, long long at either size.
        {c, 4, 131, "long"},
        {c, 4, 135, "unsigned long"},
        {c, 4, 152, "long long"},
        {c, 8, 152, "long long"},
        {c, 8, 153, "unsigned long long"},
        {c, 4, 163, "long*"},
        {c, 8, 185, "unsigned long long*"},
        {c, 4, 136, "float"},
        {c, 4, 183, "void*"},
        {c, 4, 194, "??"},
        {c, 4, 300, "??"},
        {cobol, 4, 168, "COMP-1"},
        {cobol, 4, 136, "COMP-1"},
        {cobol, 4, 169, "COMP-2"},
        {cobol, 4, 144, "CONDITION-NAME"},
        {cobol, 4, 176, "CONDITION-NAME"},
        {cobol, 4, 196, "COMP1"},
        {cobol, 4, 229, "COMP2"},
        {cobol, 8, 155, "long long"},
        {cobol, 4, 162, "int*"},
    };
    for (const Case& k : cases) {
        useLanguage(k.language);
        // The address size is set before the item is built, because the names for codes 155 and
        // 156 depend on it.
        other->setAddressSize(k.addressSize);
        TypeItem t(k.code);
        EXPECT_STREQ(t.primitiveTypeName(k.code), k.name) << k.code;
        // Only codes that fit in a byte are also checked through a fresh item's demangledTypeName.
        // Code 300 is checked through primitiveTypeName alone.
        if (k.code <= 255) {
            EXPECT_STREQ(TypeItem(k.code).demangledTypeName(), k.name) << k.code;
        }
    }
    // A name already held is kept.
    useLanguage(c);
    // A typedef named "size_t" over code 134 already holds a name. Asking primitiveTypeName for
    // code 134 returns that held name instead of the primitive spelling.
    TypeItem named(records().typedefType("size_t", TYPE_INDEX{0, 134}));
    EXPECT_STREQ(named.primitiveTypeName(134), "size_t");
    EXPECT_STREQ(named.demangledTypeName(), "size_t");
}

// Class records get a "struct", "class" or "union" prefix from demangledTypeName, and
// shortTypeName drops it. An unnamed record whose two members both sit at offset 0 is named
// "union".
TEST_F(TypeNamesTest, DisplayNamesOfCompositeTypes)
{
    TYPE_INDEX node = records().classType({.name = "node", .byteSize = 8});
    TYPE_INDEX shape = records().classType({.name = "Shape", .byteSize = 8, .isStruct = false});
    TYPE_INDEX both = records().classType({.name = "",
                                           .byteSize = 4,
                                           .members = {Member{.name = "i", .type = {0, 130}, .offset = 0},
                                                       Member{.name = "f", .type = {0, 136}, .offset = 0}}});
    EXPECT_STREQ(TypeItem(node).demangledTypeName(), "struct node");
    EXPECT_STREQ(TypeItem(node).shortTypeName(), "node");
    EXPECT_STREQ(TypeItem(records().pointerType(shape, 8)).demangledTypeName(), "class Shape*");
    EXPECT_STREQ(TypeItem(records().pointerType(shape, 8)).shortTypeName(), "Shape*");
    EXPECT_STREQ(TypeItem(both).demangledTypeName(), "union");
    EXPECT_STREQ(TypeItem(records().referenceType(node)).demangledTypeName(), "struct node&");

    // Array bounds come from the total size divided by the element size. 16 bytes of 4-byte int
    // give int[4], and 48 bytes of that 16-byte row give int[3][4]. A zero-size array of code 151
    // shows as "void[]".
    TYPE_INDEX row = records().arrayType(TYPE_INDEX{0, 130}, 16);
    EXPECT_STREQ(TypeItem(row).demangledTypeName(), "int[4]");
    EXPECT_STREQ(TypeItem(records().arrayType(row, 48)).demangledTypeName(), "int[3][4]");
    EXPECT_STREQ(TypeItem(records().arrayType(TYPE_INDEX{0, 151}, 0)).demangledTypeName(), "void[]");
    // The element is a pointer to node, so the pointer mark comes before the bound. 8 bytes of
    // 4-byte pointers give "struct node*[2]".
    EXPECT_STREQ(TypeItem(records().arrayType(records().pointerType(node, 4), 8)).demangledTypeName(),
                 "struct node*[2]");

    // The forced form rebuilds; the cached one stays until reset.
    TypeItem t(node);
    // A second call returns the very same pointer as the first, showing the name is held. Passing
    // true as the second argument builds the name again.
    const char* first = t.demangledTypeName();
    EXPECT_EQ(t.demangledTypeName(), first);
    EXPECT_STREQ(t.demangledTypeName(0, true), "struct node");
    // demangledTypeNameReset returns the held name and clears it. After that, hasValidName is
    // false and a second reset yields nullptr.
    EXPECT_STREQ(t.demangledTypeNameReset(), "struct node");
    EXPECT_FALSE(t.hasValidName());
    EXPECT_EQ(t.demangledTypeNameReset(), nullptr);

    // C, COBOL and Fortran spell them their own way.
    useLanguage(2 + 1); // any language other than C++: plain C naming
    EXPECT_STREQ(TypeItem(shape).demangledTypeName(), "struct Shape");
    useLanguage(EvaluationEnvironment::languageCOBOL);
    // A COBOL group record is named "GROUP" plus its own name. An array of code 136 is spelled
    // with its element's COBOL name, then OCCURS and the count; 12 bytes over 4 give 3.
    TYPE_INDEX group = records().classType({.name = "REC", .byteSize = 8, .leaf = TE_GROUP});
    EXPECT_STREQ(TypeItem(group).demangledTypeName(), "GROUP REC");
    EXPECT_STREQ(TypeItem(records().arrayType(TYPE_INDEX{0, 136}, 12)).demangledTypeName(), "COMP-1 OCCURS 3");
    TYPE_INDEX table;
    // With countWidth 0, the table takes its count from the block's own value, here 7, instead of
    // reading memory. Its 4-digit binary element is shown as "binary(4,0)".
    TNcobolTable& tr = records().newType(TE_COBOL_TABLE, &table).cobolTable;
    tr.elementType = records().binaryType(2, 4, 0, true);
    tr.countWidth = 0;
    tr.countBlock = constant(7);
    EXPECT_STREQ(TypeItem(table).demangledTypeName(), "binary(4,0) OCCURS 7");
}

TEST_F(TypeNamesTest, AStructureIsNamedOnceUntilItsEntriesAreForgotten)
{
    useLanguage(2 + 1); // plain C: structures are named from their record
    TYPE_INDEX node = records().classType({.name = "node", .byteSize = 8});
    TYPE_INDEX both = records().classType({.name = "both",
                                           .byteSize = 4,
                                           .members = {Member{.name = "i", .type = {0, 130}, .offset = 0},
                                                       Member{.name = "f", .type = {0, 136}, .offset = 0}}});
    EXPECT_STREQ(TypeItem(node).demangledTypeName(), "struct node");
    EXPECT_STREQ(TypeItem(both).demangledTypeName(), "union both");
    EXPECT_STREQ(TypeItem(both).shortTypeName(), "both");

    // The environment names a record it has resolved once: a record the host
    // changes in place is named afresh only once the environment forgets
    // its entries, as it does after every validation.
    records().type(node)->klass.name2 = records().text("renamed");
    EXPECT_STREQ(TypeItem(node).demangledTypeName(), "struct node");
    EvaluationEnvironment::currentRep()->typeCache().clearCache();
    EXPECT_STREQ(TypeItem(node).demangledTypeName(), "struct renamed");
    // "both" is unaffected, since its record was not changed. It is named afresh after the clear
    // with the same result.
    EXPECT_STREQ(TypeItem(both).demangledTypeName(), "union both");

    // COBOL keeps no names: its entries are not cached either.
    useLanguage(EvaluationEnvironment::languageCOBOL);
    TYPE_INDEX group = records().classType({.name = "REC", .byteSize = 8, .leaf = TE_GROUP});
    EXPECT_STREQ(TypeItem(group).demangledTypeName(), "GROUP REC");
    // In COBOL the same in-place rename shows at once, with no cache clear in between.
    records().type(group)->klass.name2 = records().text("NEW");
    EXPECT_STREQ(TypeItem(group).demangledTypeName(), "GROUP NEW");
}

// Fortran descriptor arrays are named from the element type, followed by one lower:upper pair per
// dimension entry, all within one pair of parentheses.
TEST_F(TypeNamesTest, FortranNames)
{
    useLanguage(EvaluationEnvironment::languageFortran);
    TYPE_INDEX inner;
    TNf90descarray& i = records().newType(TE_F90_DESC_ARRAY, &inner).f90descarray;
    i.elementType = TYPE_INDEX{0, 130};
    i.dimension = 2;
    i.rank = 2;
    i.lowerBound = constant(1);
    i.upperBound = constant(3);
    TYPE_INDEX outer;
    TNf90descarray& o = records().newType(TE_F90_DESC_ARRAY, &outer).f90descarray;
    o.elementType = inner;
    o.dimension = 1;
    o.rank = 2;
    o.lowerBound = constant(2);
    o.upperBound = constant(5);
    // outer is dimension 1 with bounds 2..5, and its element inner is dimension 2 with bounds
    // 1..3. Together they give "int(2:5,1:3)".
    EXPECT_STREQ(TypeItem(outer).demangledTypeName(), "int(2:5,1:3)");
    // An allocation block whose value is 0 turns that dimension's bounds into a bare ":".
    o.allocation = constant(0);
    EXPECT_STREQ(TypeItem(outer).demangledTypeName(), "int(:,1:3)") << "an unallocated dimension";
    // Records that run from the last dimension to the first (the outer one
    // holding the array of the dimensions before it) still name the bounds
    // in the declared order: integer :: m(1:3, 2:5) is int(1:3,2:5).
    o.allocation = nullptr;
    o.dimension = 2;
    i.dimension = 1;
    // After the dimension numbers are swapped, the bounds of outer, 2:5, move to second place. The
    // order follows the dimension numbers, not the nesting. The name is asked for in the forced,
    // rebuilt form.
    EXPECT_STREQ(TypeItem(outer).demangledTypeName(0, true), "int(1:3,2:5)");

    TYPE_INDEX p;
    records().newType(TE_F90_POINTER, &p).f90pointer.targetType = TYPE_INDEX{0, 136};
    // A Fortran pointer adds ", pointer" after its target's name. An allocatable adds ",
    // allocatable" after its object's name, and inner on its own shows only its bound, "int(1:3)".
    EXPECT_STREQ(TypeItem(p).demangledTypeName(), "float, pointer");
    TYPE_INDEX a;
    records().newType(TE_F90_ALLOCATABLE, &a).f90allocatable.objectType = inner;
    EXPECT_STREQ(TypeItem(a).demangledTypeName(), "int(1:3), allocatable");
}

// primitiveName renders types in template-argument form. Bit-field integers read "unsigned:3" or
// "int:5", classes drop their prefix, functions get an empty argument list, and decimal, binary
// and string types use their own spellings.
TEST_F(TypeNamesTest, TemplateArgumentRendering)
{
    TYPE_INDEX color = records().enumType("color", TYPE_INDEX{0, 130}, {});
    TYPE_INDEX anonymous = records().enumType("", TYPE_INDEX{0, 130}, {});
    TYPE_INDEX method;
    records().newType(TE_MEMBERFUNCTION, &method).memberfunction.name = records().text("draw");
    TYPE_INDEX unnamedMethod;
    records().newType(TE_MEMBERFUNCTION, &unnamedMethod);
    TYPE_INDEX node = records().classType({.name = "node", .byteSize = 8});
    TYPE_INDEX hidden = records().classType({.name = "__anon", .byteSize = 8, .isStruct = false});

    struct Case {
        TYPE_INDEX type;
        const char* text;
    };
    // Packed decimal (7, -2) shows as decimal(7,2), and binary (4, 9, -2) as binary(9,2); the
    // scale is shown without its sign. A method with no name reads "memberFunction()", a class
    // named "__anon" reads just "class", and an enum with an empty name reads "enum".
    const Case cases[] = {
        {TYPE_INDEX{0, 130}, "int"},
        {records().integerType(3, true), "unsigned:3"},
        {records().integerType(5, false), "int:5"},
        {records().pointerType(node, 8), "node*"},
        {records().referenceType(TYPE_INDEX{0, 136}), "float&"},
        {records().arrayType(records().arrayType(TYPE_INDEX{0, 129}, 8), 24), "short[3][4]"},
        {records().functionType(TYPE_INDEX{0, 137}, {}), "double()"},
        {method, "draw()"},
        {unnamedMethod, "memberFunction()"},
        {hidden, "class"},
        {color, "color"},
        {anonymous, "enum"},
        {records().packedDecimalType(7, -2, true), "decimal(7,2)"},
        {records().zonedDecimalType(5, 0, false, TN_SignNone), "zoned decimal(5,0)"},
        {records().binaryType(4, 9, -2, true), "binary(9,2)"},
        {records().charstringType(8), "string()"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(rendered(TypeItem(k.type)), k.text) << k.text;

    // An external float type made through CreatedTypeItem renders as "external float()".
    const TypeItem* edited = CreatedTypeItem::findOrCreateExternalFloatType(8, nullptr);
    EXPECT_EQ(rendered(*edited), "external float()");
    useLanguage(EvaluationEnvironment::languageCOBOL);
    // In COBOL, an array renders as the element's name with the count in parentheses. 8 bytes of
    // 4-byte COMP-1 give "COMP-1(2)".
    EXPECT_EQ(rendered(TypeItem(records().arrayType(TYPE_INDEX{0, 136}, 8))), "COMP-1(2)");
}

TEST_F(TypeNamesTest, SmallHelpers)
{
    TypeItem t;
    // makeName returns the fallback for a null, empty or "__vptr" name. A name with a single
    // leading underscore, such as "_one", is kept.
    EXPECT_STREQ(t.makeName("name", "fallback"), "name");
    EXPECT_STREQ(t.makeName("__vptr", "fallback"), "fallback");
    EXPECT_STREQ(t.makeName("_one", "fallback"), "_one");
    EXPECT_STREQ(t.makeName("", "fallback"), "fallback");
    EXPECT_STREQ(t.makeName(nullptr, "fallback"), "fallback");

    // strcmp_i compares without regard to case. When one string is a prefix of the other, it
    // returns exactly -1 or 1, according to which one is shorter.
    EXPECT_LT(TypeItem::strcmp_i("ABC", "abd"), 0);
    EXPECT_EQ(TypeItem::strcmp_i("ab", "abc"), -1);
    EXPECT_EQ(TypeItem::strcmp_i("abc", "ab"), 1);
    EXPECT_EQ(TypeItem::strcmp_i("MiXeD", "mixed"), 0);
    EXPECT_GT(TypeItem::strcmp_i("b", "A"), 0);

    // The shared suffix a UPC shared type adds to its name.
    struct Case {
        UBYTE8 factor;
        const char* name;
    };
    // The block factor sets the suffix. 0 gives "shared []", 1 gives a bare "shared", and 4
    // appears in brackets as "shared [4]".
    for (const Case& k : {Case{0, "cell shared []"}, Case{1, "cell shared"}, Case{4, "cell shared [4]"}}) {
        TYPE_INDEX q;
        TNupcshared& u = records().newType(TE_UPC_SHARED, &q).upcshared;
        u.qualifiedType = TYPE_INDEX{0, 130};
        u.factor.blockFactor = k.factor;
        // The shared qualifier sits under the typedef, yet the suffix still follows the typedef's
        // name "cell".
        EXPECT_EQ(nameOf(TypeItem(records().typedefType("cell", q))), k.name);
    }
}

TEST_F(TypeNamesTest, ASharedTypeNamedBeforeItIsSimplifiedIsNamedOnce)
{
    // The trace names types while they are made; a name had before the
    // shared qualifier is looked through already ends in the shared suffix,
    // and the look-through must not add it again.
    TYPE_INDEX q;
    TNupcshared& u = records().newType(TE_UPC_SHARED, &q).upcshared;
    u.qualifiedType = TYPE_INDEX{0, 130};
    u.factor.blockFactor = 2;
    // element is made from the same shared index as shared, with shared passed as its second
    // argument. The chain therefore reaches the qualifier twice.
    const TypeItem* plain = CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, 130}, nullptr);
    const TypeItem* shared = CreatedTypeItem::findOrCreateType(q, plain);
    const TypeItem* element = CreatedTypeItem::findOrCreateType(q, shared);
    // Each name is asked for before and after copying the item. Neither the copy nor a repeated
    // call adds the "shared [2]" suffix a second time.
    for (const TypeItem* t : {shared, element}) {
        EXPECT_STREQ(t->demangledTypeName(), "int shared [2]");
        TypeItem copy(*t);
        EXPECT_STREQ(copy.demangledTypeName(), "int shared [2]");
        EXPECT_STREQ(t->demangledTypeName(), "int shared [2]");
    }
}

} // namespace
