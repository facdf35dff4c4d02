// Type kinds of primitives and host leaves, the simple types, and the
// attribute flags with their merging and the UPC block factor.

#include <set>
#include <vector>

#include "TypesFixture.h"

#include "testhost/DwarfExpression.h"
#include "types/PrimitiveType.h"

namespace {

// The fixture adds helpers that build raw records of a chosen leaf and wrap them in unsimplified
// items.
class TypeKindTest : public TypesTest {
protected:
    // An entry of a leaf, with fields filled by fill.
    template <class Fill>
    TYPE_INDEX entry(UBYTE4 leaf, Fill fill)
    {
        // newType creates the record and writes its index out. fill edits the fields before the
        // index is returned, so any later lookup sees the filled record.
        TYPE_INDEX index{};
        _TYPE_ENTRY& e = records().newType(leaf, &index);
        fill(e);
        return index;
    }
    TYPE_INDEX entry(UBYTE4 leaf)
    {
        // This overload leaves every field as newType made it, which is all the leaf-only checks
        // need.
        return entry(leaf, [](_TYPE_ENTRY&) {});
    }
    // The item of an index over its own entry, not simplified (so that the
    // leaf itself is classified).
    TypeItem raw(TYPE_INDEX index) { return TypeItem(index, records().type(index), false); }
};

// Every primitive code from 128 to 237 is checked. Listed codes are matched against their kinds;
// all other codes are judged by bit 32 alone. With that bit set, as in 162 = 130 + 32 or 183 = 151
// + 32, the kind is t_pointer; without it, kind() fails with RTRC_Other.
TEST_F(TypeKindTest, KindOfEveryPrimitiveCode)
{
    // -1: kind() fails.
    const std::vector<std::pair<unsigned, int>> listed = {
        {128, t_signedChar},
        {129, t_signedShortInt},
        {130, t_signedLongInt},
        {131, t_signedLongInt}, // long of 4 bytes, computing as int
        {132, t_unsignedChar},
        {133, t_unsignedShortInt},
        {134, t_unsignedLongInt},
        {135, t_unsignedLongInt},
        {136, t_float},
        {137, t_double},
        {138, t_longDouble},
        {139, t_longDouble},
        {140, t_complexFloat},
        {141, t_complexDouble},
        {142, t_complexLongDouble},
        {143, t_complexLongDouble},
        {144, t_bool},
        {145, t_shortBool},
        {146, t_longBool},
        {148, t_unsignedChar}, // plain char, of the kind of the program's plain char: unsigned
        {149, t_wchar_t},
        {150, t_wchar_t},
        {151, t_void},
        {152, t_signedLongLongInt}, // long long, named so at either address size
        {153, t_unsignedLongLongInt},
        {155, t_signedLongLongInt},
        {156, t_unsignedLongLongInt},
        {157, t_longLongBool},
        {159, t_decimal32},
        {192, t_decimal64},
        {193, t_decimal128},
        {194, -1},
        {195, -1},
        {196, t_float_quvhex},
        {197, t_double_quvhex},
        {198, t_longDouble_quvhex},
        {199, t_anyIR},
        {200, t_anyIRZ},
        {201, t_anyIRZCL},
        {203, t_complexFloat_quvhex},
        {204, t_complexDouble_quvhex},
        {205, t_complexLongDouble_quvhex},
    };
    // seen collects the listed codes, so the sweep below checks only the rest.
    std::set<unsigned> seen;
    for (auto [code, kind] : listed) {
        seen.insert(code);
        TypeItem t(code);
        if (kind < 0)
            EXPECT_EQ(invalidOpCode([&] { t.kind(); }), InvalidOp::RTRC_Other) << code;
        else
            EXPECT_EQ(t.kind(), kind) << code;
    }
    // For example, 147, 154, 158 and 206 to 223 lack bit 32 and must fail. 160 to 191 and 224 to
    // 237 have it and must be pointers.
    for (unsigned code = 128; code <= 237; ++code) {
        if (seen.count(code))
            continue;
        TypeItem t(code);
        if (code & 32)
            EXPECT_EQ(t.kind(), t_pointer) << code;
        else
            EXPECT_EQ(invalidOpCode([&] { t.kind(); }), InvalidOp::RTRC_Other) << code;
    }
    // Primitive codes are classified without any call to the host for a type entry.
    EXPECT_EQ(typeEntryCalls(), 0u);
}

TEST_F(TypeKindTest, KindOfEveryLeaf)
{
    TYPE_INDEX klass = records().classType({.name = "point", .byteSize = 8});
    // Each leaf is made as an empty raw record. Wrapping it with raw keeps it unsimplified, so the
    // leaf itself is classified. Leaves that are marked -1 must make kind() fail with RTRC_Other.
    const std::vector<std::pair<UBYTE4, int>> leaves = {
        {TE_ARRAY, t_array},
        {TE_VUM_ARRAY, t_array},
        {TE_F90_DESC_ARRAY, t_array},
        {TE_ENUM, t_enum},
        {TE_ENUM2, t_enum},
        {TE_F90_ALLOCATABLE, t_reference},
        {TE_CLASS, t_namedType},
        {TE_STRUCT, t_namedType},
        {TE_GROUP, t_namedType},
        {TE_NAMESPACE64, t_namedType},
        {TE_NAMESPACE65, t_namedType},
        {TE_NAMESPACE66, t_namedType},
        {TE_FUNCTION, t_function},
        {TE_METHOD, t_function},
        {TE_PROCEDURE, t_function},
        {TE_BUILTIN_PROCEDURE, t_function},
        {TE_F90_POINTER, t_f90Pointer},
        {TE_PACKED_DECIMAL, t_packedDecimal},
        {TE_FIXED_POINT_BINARY, t_fixedPointBinary},
        {TE_CHARSTRING, t_characterString},
        {TE_COBOL_TABLE, t_characterString},
        {TE_ZONED_DECIMAL, t_zonedDecimal},
        {TE_NATIONAL_DECIMAL, t_nationalDecimal},
        {TE_NATIONAL_STRING, t_nationalString},
        {TE_INDEX_NAME, t_indexName},
        {TE_INDEX_DATA_ITEM, t_indexDataItem},
        {TE_EXTERNAL_FLOAT, t_externalFloat},
        {TE_ALPHA_NUMERIC_EDITED, t_alphaNumericEdited},
        {TE_NUMERIC_EDITED, t_numericEdited},
        {TE_NATIONAL_EXTERNAL_FLOAT, t_nationalExternalFloat},
        {TE_NATIONAL_EDITED, t_nationalEdited},
        {TE_NATIONAL_NUMERIC_EDITED, t_nationalNumericEdited},
        {TE_FILE_DESCRIPTOR, t_filedesc},
        {TE_DBCS_STRING, t_dbcsString},
        {TE_DBCS_EDITED, t_dbcsEdited},
        // Leaves the kinds do not classify.
        {TE_NONE, -1},
        {TE_BASECLASS, -1},
        {3, -1},
        {TE_MEMBER, -1},
        {TE_LIST, -1},
        {99, -1},
        {TE_BASED, -1},
        {TE_CONDITION, -1},
    };
    for (auto [leaf, kind] : leaves) {
        TypeItem t = raw(entry(leaf));
        if (kind < 0)
            EXPECT_EQ(invalidOpCode([&] { t.kind(); }), InvalidOp::RTRC_Other) << leaf;
        else
            EXPECT_EQ(t.kind(), kind) << leaf;
    }

    // These records come from helpers. With true as its second argument, referenceType gives the
    // address-of reference.
    EXPECT_EQ(raw(records().pointerType(klass, 4)).kind(), t_pointer);
    EXPECT_EQ(raw(records().referenceType(klass)).kind(), t_reference);
    EXPECT_EQ(raw(records().referenceType(klass, true)).kind(), t_addressOfReference);

    // Typedefs classify as what they name.
    EXPECT_EQ(raw(records().typedefType("I", TYPE_INDEX{0, 130})).kind(), t_signedLongInt);
    EXPECT_EQ(raw(records().typedefType("P", records().packedDecimalType(5, 0, true))).kind(), t_packedDecimal);
    EXPECT_EQ(raw(records().typedefType("C", klass)).kind(), t_namedType);
}

TEST_F(TypeKindTest, IntegerEntriesBySize)
{
    struct Case {
        UBYTE4 bits;
        bool isUnsigned;
        UBYTE1 bitOffset;
        int kind;
    };
    // A field takes the smallest integer whose storage unit holds all of its bits. Three bits at
    // offset 20 end at bit 22, in the third byte, so a 4-byte int. Six bits at 30 end at bit 35,
    // past the fourth byte, so a long long. Four bits at 62 end at bit 65, past 64, so no unit
    // holds them and kind() fails.
    const Case cases[] = {
        {8, false, 0, t_signedChar},
        {8, true, 0, t_unsignedChar},
        // A signed field of one bit holds 0 and -1.
        {1, false, 0, t_signedChar},
        {1, false, 3, t_signedChar},
        {1, true, 0, t_unsignedChar},
        {1, true, 5, t_unsignedChar},
        {3, false, 0, t_signedChar},
        {16, false, 0, t_signedShortInt},
        {16, true, 0, t_unsignedShortInt},
        {32, false, 0, t_signedLongInt},
        {32, true, 0, t_unsignedLongInt},
        {3, false, 6, t_signedShortInt},
        {64, true, 0, t_unsignedLongLongInt},
        {64, false, 0, t_signedLongLongInt},
        // A bit field ending in a third byte or past the fourth: the
        // integer of its 4- or 8-byte storage unit.
        {24, false, 0, t_signedLongInt},
        {3, true, 20, t_unsignedLongInt},
        {6, false, 30, t_signedLongLongInt},
        {32, true, 32, t_unsignedLongLongInt},
        {40, true, 0, t_unsignedLongLongInt},
        {33, false, 0, t_signedLongLongInt},
        {63, false, 1, t_signedLongLongInt},
        // Bits past the eighth byte: no unit holds them.
        {4, true, 62, -1},
        {40, true, 30, -1},
    };
    for (const Case& c : cases) {
        // integerType takes bits, the unsigned choice and the bit offset, and the offset defaults
        // when omitted. raw keeps the record itself under test.
        TypeItem t = raw(records().integerType(c.bits, c.isUnsigned, c.bitOffset));
        if (c.kind < 0)
            EXPECT_EQ(invalidOpCode([&] { t.kind(); }), InvalidOp::RTRC_Other) << c.bits;
        else
            EXPECT_EQ(t.kind(), c.kind) << c.bits << "/" << int(c.bitOffset);
    }
    // A bool field reads as unsigned.
    EXPECT_EQ(raw(records().integerType(1, true, 2, true)).kind(), t_unsignedChar);
    // A field of one bit is signed only where its record carries the signed
    // mark; wider fields are signed unless marked unsigned.
    struct Marked {
        unsigned bits;
        UBYTE4 flags;
        TypeKind kind;
    };
    // The record's flags are overwritten after creation, so only the marks listed here decide. A
    // 1-bit field carrying both marks still reads as unsigned.
    for (const Marked& m : {Marked{1, 0, t_unsignedChar}, Marked{1, TNinteger_Signed, t_signedChar},
                            Marked{1, TNinteger_Signed | TNinteger_Unsigned, t_unsignedChar},
                            Marked{3, 0, t_signedChar}, Marked{3, TNinteger_Unsigned, t_unsignedChar}}) {
        const TYPE_INDEX field = records().integerType(m.bits, false, 4);
        records().type(field)->integer.flags = m.flags;
        EXPECT_EQ(raw(field).kind(), m.kind) << m.bits << " bits, flags " << m.flags;
    }
}

// simpleType maps a kind to a shared item of a primitive code that depends on the address size. At
// 4 bytes, long int is 130 and unsigned long is 134. At 8 bytes they become 155 and 156, and long
// double and complex long double move from 139 and 143 to 138 and 142.
TEST_F(TypeKindTest, SimpleTypes)
{
    EXPECT_EQ(TypeItem::simpleType(t_char)->typeIndex(), 148u);
    EXPECT_EQ(TypeItem::simpleType(t_signedInt)->typeIndex(), 130u);
    EXPECT_EQ(TypeItem::simpleType(t_signedLongInt)->typeIndex(), 130u);
    EXPECT_EQ(TypeItem::simpleType(t_unsignedLongInt)->typeIndex(), 134u);
    // The long double of 4-byte addresses: the 12-byte slot.
    EXPECT_EQ(TypeItem::simpleType(t_longDouble)->typeIndex(), 139u);
    EXPECT_EQ(TypeItem::simpleType(t_complexLongDouble)->typeIndex(), 143u);
    EXPECT_EQ(TypeItem::simpleType(t_arraySection)->typeIndex(), 195u);
    EXPECT_EQ(TypeItem::simpleType(t_wchar_t)->typeIndex(), 150u);
    // The environment's wide-character type is the very object that simpleType returns, not just
    // an equal item.
    EXPECT_EQ(EvaluationEnvironment::wcharType(), TypeItem::simpleType(t_wchar_t));
    // One shared object per kind in an environment.
    EXPECT_EQ(TypeItem::simpleType(t_double), TypeItem::simpleType(t_double));

    // Zoned decimal still yields an item of its own kind, named Decimal(0,0), and national decimal
    // does the same for its kind.
    const TypeItem* zoned = TypeItem::simpleType(t_zonedDecimal);
    EXPECT_EQ(zoned->kind(), t_zonedDecimal);
    EXPECT_EQ(nameOf(*zoned), "Decimal(0,0)");
    EXPECT_EQ(TypeItem::simpleType(t_nationalDecimal)->kind(), t_nationalDecimal);

    // Kinds that need a record, such as pointer, array, enum, named type and function, are refused
    // with RTRC_Other, and so are the decimal kinds listed as unsupported.
    for (TypeKind refused :
         {t_pointer, t_f90Pointer, t_unused26, t_array, t_enum, t_reference, t_namedType, t_function,
          t_fixedPointBinary, t_characterString, t_nationalString, t_indexName, t_dbcsEdited, t_addressOfReference,
          // Unsupported by the debugger as it stands.
          t_decimal32, t_decimal64, t_decimal128, t_packedDecimal})
        EXPECT_EQ(invalidOpCode([&] { TypeItem::simpleType(refused); }), InvalidOp::RTRC_Other) << refused;

    env.setAddressSize(8);
    EXPECT_EQ(TypeItem::simpleType(t_signedLongInt)->typeIndex(), 155u);
    EXPECT_EQ(TypeItem::simpleType(t_unsignedLongInt)->typeIndex(), 156u);
    EXPECT_EQ(TypeItem::simpleType(t_longDouble)->typeIndex(), 138u);
    EXPECT_EQ(TypeItem::simpleType(t_complexLongDouble)->typeIndex(), 142u);
}

// Every flag but computed and valid.
std::set<TypeFlags::Flag> flagSet(const TypeFlags& f)
{
    // The set is built from bit array through fortranDescriptor. Because whole sets are compared,
    // any missing or extra flag shows up in the failure output.
    std::set<TypeFlags::Flag> s;
    for (unsigned i = TypeFlags::array; i <= TypeFlags::fortranDescriptor; ++i)
        if (f.has(TypeFlags::Flag(i)))
            s.insert(TypeFlags::Flag(i));
    return s;
}

TEST_F(TypeKindTest, FlagsOfPrimitives)
{
    using F = TypeFlags;
    // Plain char (148) carries both character and integral, while the signed (128) and unsigned
    // (132) chars are character only. 183 adds pointerToVoid to pointer.
    const std::vector<std::pair<unsigned, std::set<F::Flag>>> cases = {
        {128, {F::character}},    {132, {F::character}}, {148, {F::character, F::integral}},
        {129, {F::integral}},     {156, {F::integral}},  {136, {F::floating}},
        {193, {F::floating}},     {198, {F::floating}},  {144, {F::boolean}},
        {157, {F::boolean}},      {149, {F::wchar}},     {151, {F::voidType}},
        {140, {F::complex}},      {205, {F::complex}},   {194, {F::ellipsis}},
        {195, {F::arraySection}}, {199, {F::anyIR}},     {200, {F::anyIRZ}},
        {201, {F::anyIRZCL}},     {162, {F::pointer}},   {183, {F::pointer, F::pointerToVoid}},
        {131, {F::integral}},     {135, {F::integral}},  {152, {F::integral}},
        {153, {F::integral}},     {184, {F::pointer}},
    };
    for (const auto& [code, expected] : cases) {
        TypeItem t(code);
        EXPECT_TRUE(t.hasFlag(F::valid)) << code;
        EXPECT_EQ(flagSet(t.typeFlags()), expected) << code;
    }
    // 147 and 0 are codes that fail to earn even the valid flag.
    EXPECT_FALSE(TypeItem(147u).hasFlag(F::valid));
    EXPECT_FALSE(TypeItem(0u).hasFlag(F::valid));

    // Under Fortran, 128 loses its character flag and has none left, while 132 keeps it.
    useLanguage(EvaluationEnvironment::languageFortran);
    EXPECT_TRUE(flagSet(TypeItem(128u).typeFlags()).empty());
    EXPECT_EQ(flagSet(TypeItem(132u).typeFlags()), std::set<F::Flag>{F::character});
}

TEST_F(TypeKindTest, FlagsOfLeaves)
{
    using F = TypeFlags;
    const std::vector<std::pair<UBYTE4, std::set<F::Flag>>> cases = {
        {TE_ARRAY, {F::array}},
        {TE_VUM_ARRAY, {F::array}},
        {TE_F90_DESC_ARRAY, {F::array, F::fortranDescriptor}},
        {TE_COBOL_TABLE, {F::array, F::characterString}},
        {TE_CHARSTRING, {F::characterString}},
        {TE_PACKED_DECIMAL, {F::packedDecimal}},
        {TE_FIXED_POINT_BINARY, {F::binary}},
        {TE_ENUM, {F::enumeration}},
        {TE_ENUM2, {F::enumeration}},
        {TE_F90_POINTER, {F::pointer, F::fortranDescriptor}},
        {TE_REFERENCE, {F::reference}},
        {TE_BASED, {F::based}},
        {TE_NAMEDTAG, {F::modifier}},
        {TE_TYPEDEF, {F::modifier}},
        {TE_TYPEDEF2, {F::modifier}},
        {TE_DECORATION, {F::modifier}},
        {TE_QUALIFIER, {F::modifier}},
        {TE_FUNCTION, {F::function}},
        {TE_MEMBERFUNCTION, {F::function}},
        {TE_PROCEDURE, {F::function}},
        {TE_BUILTIN_PROCEDURE, {F::function}},
        {TE_F90_ALLOCATABLE, {F::descriptorObject, F::fortranDescriptor}},
        {TE_ZONED_DECIMAL, {F::zonedDecimal}},
        {TE_NATIONAL_DECIMAL, {F::nationalDecimal}},
        {TE_NATIONAL_STRING, {F::nationalString}},
        {TE_INDEX_NAME, {F::indexName}},
        {TE_INDEX_DATA_ITEM, {F::indexDataItem}},
        {TE_EXTERNAL_FLOAT, {F::externalFloat}},
        {TE_ALPHA_NUMERIC_EDITED, {F::alphaNumericEdited}},
        {TE_NUMERIC_EDITED, {F::numericEdited}},
        {TE_NATIONAL_EXTERNAL_FLOAT, {F::nationalExternalFloat}},
        {TE_NATIONAL_EDITED, {F::nationalEdited}},
        {TE_NATIONAL_NUMERIC_EDITED, {F::nationalNumericEdited}},
        {TE_FILE_DESCRIPTOR, {F::fileDescriptor}},
        {TE_DBCS_STRING, {F::dbcsString}},
        {TE_DBCS_EDITED, {F::dbcsEdited}},
    };
    for (const auto& [leaf, expected] : cases) {
        TypeItem t = raw(entry(leaf));
        EXPECT_TRUE(t.hasFlag(F::valid)) << leaf;
        EXPECT_EQ(flagSet(t.typeFlags()), expected) << leaf;
    }
    // These leaves, including the three namespace leaves 64 to 66, are valid but carry no flag
    // from the range.
    for (UBYTE4 leaf : {0u, 2u, 4u, 6u, 8u, 15u, 18u, 22u, 24u, 31u, 53u, 64u, 65u, 66u, 16385u}) {
        TypeItem t = raw(entry(leaf));
        EXPECT_TRUE(t.hasFlag(F::valid)) << leaf;
        EXPECT_TRUE(flagSet(t.typeFlags()).empty()) << leaf;
    }
    // These leaves get no valid flag at all, so their items report invalid.
    for (UBYTE4 leaf : {3u, 9u, 84u, 89u, 1000u})
        EXPECT_FALSE(raw(entry(leaf)).hasFlag(F::valid)) << leaf;

    // Pointers learn from their target; address-of references are marked.
    TypeItem toVoid = raw(entry(TE_POINTER, [](_TYPE_ENTRY& e) {
        // An 8-byte pointer record aimed straight at primitive 151 is flagged as both pointer and
        // pointerToVoid.
        e.pointer.flags = TNpointer_Bytes8;
        e.pointer.target = TYPE_INDEX{0, 151};
    }));
    EXPECT_EQ(flagSet(toVoid.typeFlags()), (std::set<F::Flag>{F::pointer, F::pointerToVoid}));
    // A shared record over 130 whose block factor is the constant 3. An 8-byte pointer to it gets
    // pointerToShared.
    TYPE_INDEX shared = entry(TE_UPC_SHARED, [](_TYPE_ENTRY& e) {
        e.upcshared.qualifiedType = TYPE_INDEX{0, 130};
        e.upcshared.factor.blockFactor = 3;
    });
    TypeItem toShared = raw(records().pointerType(shared, 8));
    EXPECT_EQ(flagSet(toShared.typeFlags()), (std::set<F::Flag>{F::pointer, F::pointerToShared}));
    // The target as its first record or the records under it make it: a
    // structure or array adds nothing, sharing or void under a typedef, a
    // tag or a qualifier still count.
    const TYPE_INDEX structure = records().classType({.name = "s", .byteSize = 4});
    const TYPE_INDEX voidAlias = records().typedefType("V", TYPE_INDEX{0, 151});
    // In each row, the 8-byte pointer to the target must carry exactly these flags. The last row
    // shows that a further pointer stops the search, so a pointer to a pointer to shared is only a
    // pointer.
    const struct {
        TYPE_INDEX target;
        std::set<F::Flag> expected;
    } targets[] = {
        {structure, {F::pointer}},
        {records().arrayType(TYPE_INDEX{0, 130}, 16), {F::pointer}},
        {records().namedTag("s", structure), {F::pointer}},
        {TYPE_INDEX{0, 130}, {F::pointer}},
        {voidAlias, {F::pointer, F::pointerToVoid}},
        {entry(TE_QUALIFIER, [&](_TYPE_ENTRY& e) { e.modifier.type = voidAlias; }), {F::pointer, F::pointerToVoid}},
        {records().typedefType("S", shared), {F::pointer, F::pointerToShared}},
        {records().pointerType(shared, 8), {F::pointer}},
    };
    for (const auto& t : targets)
        EXPECT_EQ(flagSet(raw(records().pointerType(t.target, 8)).typeFlags()), t.expected)
            << t.target.module << ":" << t.target.index;
    // An address-of reference over 130 adds addressOfReference to reference.
    EXPECT_EQ(flagSet(raw(records().referenceType(TYPE_INDEX{0, 130}, true)).typeFlags()),
              (std::set<F::Flag>{F::reference, F::addressOfReference}));

    // A based variable carries its pointer variable's name.
    TypeItem based = raw(entry(TE_BASED, [&](_TYPE_ENTRY& e) { e.based.pointerName = records().text("P"); }));
    // The name is stored as text in the record, and basedPointerName gives it back through the
    // flags.
    EXPECT_STREQ(based.typeFlags().basedPointerName(), "P");
}

// An item whose flags are set before they are computed (as a typedef the
// evaluator looked through would hold them).
class PresetFlags : public TypeItem {
public:
    // The constructor starts unsimplified, then sets every bit from array up to 47 except the two
    // sharing bits. It stores a nonzero factor, so a merge that copied the factor would show it.
    PresetFlags(TYPE_INDEX index, const _TYPE_ENTRY* e) : TypeItem(index, e, false)
    {
        for (unsigned i = TypeFlags::array; i < 48; ++i)
            flags.add(TypeFlags::Flag(i));
        flags.remove(TypeFlags::upcShared);
        flags.remove(TypeFlags::pointerToShared);
        flags.setFactor(0x1234567800000009ull);
    }
};

TEST_F(TypeKindTest, MergeTakesEveryBitButTheReservedOnes)
{
    TYPE_INDEX alias = records().typedefType("T", TYPE_INDEX{0, 130});
    PresetFlags all(alias, records().type(alias));
    TypeFlags mine;
    mine.merge(all);
    // Bits 46 and 47 and widthCarrier must not come across, and the sharing bits were never set on
    // the source. Every other bit must be taken.
    for (unsigned i = 0; i < 48; ++i) {
        bool expected =
            i != TypeFlags::widthCarrier && i < 46 && i != TypeFlags::upcShared && i != TypeFlags::pointerToShared;
        EXPECT_EQ(mine.has(TypeFlags::Flag(i)), expected) << "bit " << i;
    }
    EXPECT_EQ(mine.factor(), 0u) << "an unshared type passes no factor";

    // A shared other passes its block factor.
    TYPE_INDEX shared = entry(TE_UPC_SHARED, [](_TYPE_ENTRY& e) {
        e.upcshared.qualifiedType = TYPE_INDEX{0, 130};
        e.upcshared.factor.blockFactor = 6;
    });
    // Merging an item of a shared record sets upcShared and takes its block factor of 6.
    TypeFlags f;
    f.merge(raw(shared));
    EXPECT_TRUE(f.has(TypeFlags::upcShared));
    EXPECT_EQ(f.factor(), 6u);
    // By index: the created-or-found type of the index.
    TypeFlags g;
    // Merging by index gives the same factor, taken from the type that the index yields.
    g.merge(shared);
    EXPECT_EQ(g.factor(), 6u);
}

TEST_F(TypeKindTest, UpcBlockFactorSources)
{
    // Held at an address that a DWARF expression computes: a big-endian
    // number of the program's address size.
    host.memory().store(0x1000, {0, 0, 0, 7, 0, 0, 0, 0});
    host.memory().store(0x2000, {0, 0, 0, 0, 0, 0, 0, 9});
    // Each record's address expression is DW_OP_const2u with the bytes address and 0x00, read as
    // in DynamicSizes: 0x10 gives 0x1000 and 0x20 gives 0x2000. The length of 3 covers the opcode
    // and its two operand bytes.
    auto computedAt = [&](UBYTE1 address) {
        const UBYTE1* expression = records().bytes({dwarf::DW_OP_const2u, address, 0x00});
        return entry(TE_UPC_SHARED, [&](_TYPE_ENTRY& e) {
            e.upcshared.blockFactorSource = TNupcshared_FromAddress;
            e.upcshared.qualifiedType = TYPE_INDEX{0, 130};
            e.upcshared.source.addressExpression = expression;
            e.upcshared.factor.expressionLength = 3;
        });
    };
    EXPECT_EQ(raw(computedAt(0x10)).typeFlags().factor(), 7u);
    env.setAddressSize(8);
    EXPECT_EQ(raw(computedAt(0x20)).typeFlags().factor(), 9u);

    // Fewer than 8 bytes readable.
    host.memory().store(0x3000, {0, 0, 0, 1});
    // Only 4 bytes are stored at 0x3000 while addresses are 8 bytes, so the read comes up short
    // and typeFlags fails with RTRC_AssertFail.
    TypeItem shortRead = raw(computedAt(0x30));
    EXPECT_EQ(invalidOpCode([&] { shortRead.typeFlags(); }), InvalidOp::RTRC_AssertFail);

    // Held by a variable: the file scope must exist.
    TYPE_INDEX byVariable = entry(TE_UPC_SHARED, [&](_TYPE_ENTRY& e) {
        e.upcshared.blockFactorSource = TNupcshared_FromVariable;
        e.upcshared.qualifiedType = TYPE_INDEX{0, 130};
        e.upcshared.source.variableName = records().text("BF");
    });
    // This test sets up no file scope, so computing the flags fails. The second call fails the
    // same way, which shows the failure is not kept as a result.
    TypeItem variable = raw(byVariable);
    EXPECT_EQ(invalidOpCode([&] { variable.typeFlags(); }), InvalidOp::RTRC_AssertFail);
    EXPECT_EQ(invalidOpCode([&] { variable.typeFlags(); }), InvalidOp::RTRC_AssertFail)
        << "a failure is reported again";
}

TEST_F(TypeKindTest, TypedefToSharedTypeMergesTheSharing)
{
    TYPE_INDEX shared = entry(TE_UPC_SHARED, [](_TYPE_ENTRY& e) {
        e.upcshared.qualifiedType = TYPE_INDEX{0, 130};
        e.upcshared.factor.blockFactor = 4;
    });
    // A typedef over the shared record over 130. Simplification ends at 130 but keeps upcShared
    // and the factor 4, and the name gains the sharing after the typedef name.
    TypeItem t(records().typedefType("T", shared));
    EXPECT_EQ(t.typeIndex(), 130u);
    EXPECT_TRUE(t.hasFlag(TypeFlags::upcShared));
    EXPECT_TRUE(t.hasFlag(TypeFlags::integral));
    EXPECT_EQ(t.sharedBlockElements(), 4u);
    EXPECT_EQ(nameOf(t), "T shared [4]");
    // On an unshared primitive, sharedBlockElements fails with RTRC_IncompatTypes.
    EXPECT_EQ(invalidOpCode([] { TypeItem(130u).sharedBlockElements(); }), InvalidOp::RTRC_IncompatTypes);
}

TEST_F(TypeKindTest, EquivalentPrimitiveAndEnumerations)
{
    TYPE_INDEX klass = records().classType({.name = "point", .byteSize = 8});
    TYPE_INDEX colour = records().enumType("colour", TYPE_INDEX{0, 133}, {{"red", 0}});
    // A primitive is its own equivalent. An array of 130 gives 223, and a 4-byte pointer record to
    // a class gives 183. The enum gives its underlying 133, as do enumType and reduce, while a
    // class has no enum type and fails.
    EXPECT_EQ(TypeItem(136u).equivalentPrimitiveType(), 136u);
    EXPECT_EQ(TypeItem(records().arrayType(TYPE_INDEX{0, 130}, 40)).equivalentPrimitiveType(), 223u);
    EXPECT_EQ(raw(records().pointerType(klass, 4)).equivalentPrimitiveType(), 183u);
    EXPECT_EQ(TypeItem(colour).equivalentPrimitiveType(), 133u);
    EXPECT_EQ(TypeItem(colour).enumType()->typeIndex(), 133u);
    EXPECT_EQ(TypeItem(colour).reduce().typeIndex(), 133u);
    EXPECT_EQ(invalidOpCode([&] { TypeItem(klass).enumType(); }), InvalidOp::RTRC_Other);
}

} // namespace

namespace {

class TracedKindTest : public TypesTest {
protected:
    // The language is C++ and the second argument is true, which is all this fixture adds over
    // TypesTest. The tests then match the host's captured lines.
    TracedKindTest() : TypesTest(EvaluationEnvironment::languageCPP, true) {}

    // The message part of the captured lines (after "<function>(<line>): ").
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const std::string& line : host.texts()) {
            // Everything up to the first "): " is dropped, and a line without that marker is kept
            // whole.
            std::string::size_type at = line.find("): ");
            out.push_back(at == std::string::npos ? line : line.substr(at + 3));
        }
        return out;
    }
    bool saw(const std::string& message) const
    {
        // A match must be exact, so a message with extra text before or after it does not count.
        for (const std::string& m : messages())
            if (m == message)
                return true;
        return false;
    }
};

TEST_F(TracedKindTest, KindsAreTracedWithTheirNames)
{
    // The lines are cleared first, so output left by the fixture's setup cannot satisfy a match.
    host.clearLines();
    TypeItem(130u).kind();
    EXPECT_TRUE(saw("Returns t_signedLongInt for type t_0(130)"));
    TypeItem(148u).kind();
    EXPECT_TRUE(saw("Returns t_unsignedChar for type t_0(148)"));
    // kind() on 195 fails, as in the kind table. The traced line names the code twice.
    invalidOpCode([] { TypeItem(195u).kind(); });
    EXPECT_TRUE(saw("Unknown type 195 for type t_0(195)   0(195)"));

    // Forty bits at offset 30 end at bit 69, which lies in the ninth byte; that is the size of 9
    // in the expected message.
    TYPE_INDEX wide = records().integerType(40, false, 30); // bits past 8 bytes
    invalidOpCode([&] { TypeItem(wide).kind(); });
    // The message embeds the record's module and index in hex and decimal, so it is formatted at
    // run time into a 96-byte buffer.
    char expected[96];
    std::snprintf(expected, sizeof expected, "Incorrect size (9) for type t_%x(%u)   %x(%u)", wide.module, wide.index,
                  wide.module, wide.index);
    EXPECT_TRUE(saw(expected));

    TYPE_INDEX vum{};
    records().newType(TE_VUM_ARRAY, &vum);
    EXPECT_EQ(TypeItem(vum).kind(), t_array);
    EXPECT_TRUE(saw("Returns t_array for TE_VUM_ARRAY"));

    // The lines are cleared again, so the simpleType traces are checked on their own.
    host.clearLines();
    TypeItem::simpleType(t_zonedDecimal);
    EXPECT_TRUE(saw("DT:ZonedDecimal?"));
    EXPECT_TRUE(saw("DT:ZonedDecimal.Supported."));
    invalidOpCode([] { TypeItem::simpleType(t_packedDecimal); });
    EXPECT_TRUE(saw("DT:PackedDecimal.NOT.Supported!"));

    TYPE_INDEX decorated{};
    records().newType(TE_DECORATION, &decorated).modifier.type = TYPE_INDEX{0, 130};
    // The decoration over 130 stays unsimplified, so findDecoratedType is handed the decoration
    // record itself. The traced line must be exactly the given text with its trailing space.
    TypeItem d(decorated, records().type(decorated), false);
    CreatedTypeItem::findDecoratedType(d);
    EXPECT_TRUE(saw("Find decorated type for "));
}

} // namespace
