// Created types made from other types: arrays, pointers, references,
// classes found by name, class members and built-in procedures, with their
// reuse rules.

#include "TypesFixture.h"

#include <vector>

#include "types/CreatedClassTypeItem.h"

namespace {

using Member = HostRecordStore::Member;

// The fixture adds nothing to TypesTest; every test here uses its env, records() and host.
class CreatedTypesTest : public TypesTest {};

TEST_F(CreatedTypesTest, ArraysAreNamedByTheirElementAndReused)
{
    // The next check names this index short. Three elements give 6 bytes, because an array's size
    // is the count times the element size.
    TypeItem shortType(129u);
    const TypeItem* three = CreatedTypeItem::findArrayType(shortType, 3);
    EXPECT_EQ(nameOf(*three), "short[3]");
    EXPECT_EQ(three->typeSize(), 6u);
    EXPECT_EQ(UBYTE4(three->typeEntry()->leaf), UBYTE4(TE_ARRAY));
    // Arrays are reused by element and count, and a count of 4 makes another array.
    EXPECT_EQ(CreatedTypeItem::findArrayType(shortType, 3), three);
    EXPECT_NE(CreatedTypeItem::findArrayType(shortType, 4), three);
    // An array over void is named "void[]", with no count in the name.
    EXPECT_EQ(nameOf(*CreatedTypeItem::findArrayType(TypeItem(151u), 5)), "void[]");

    // Its element comes back through the element finder.
    EXPECT_EQ(CreatedTypeItem::findArrayElement(*three)->typeIndex(), 129u);
    // Dereferencing an array gives its element, the same answer findArrayElement gives.
    EXPECT_EQ(three->dereference().typeIndex(), 129u);

    // An empty TypeItem as the element is refused with RTRC_Other.
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findArrayType(TypeItem(), 3); }), InvalidOp::RTRC_Other);
    // A size the array record cannot hold is refused, not truncated.
    EXPECT_EQ(invalidOpCode([&] { CreatedTypeItem::findArrayType(shortType, 0x80000000ull); }), InvalidOp::RTRC_Other);
    // findArrayElement on a type that is not an array throws as well.
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findArrayElement(TypeItem(130u)); }), InvalidOp::RTRC_Other);
}

TEST_F(CreatedTypesTest, PointersByAddressSize)
{
    // On a 4-byte target a pointer to a primitive is the pointer-to-primitive
    // index, not a created pointer.
    const TypeItem* p = CreatedTypeItem::findPointerType(TypeItem(130u));
    EXPECT_EQ(p->typeIndex(), 162u);
    // With no record of its own its entry is null, and each request returns the same object.
    EXPECT_EQ(p->typeEntry(), nullptr);
    EXPECT_EQ(CreatedTypeItem::findPointerType(TypeItem(130u)), p);

    // A pointer to a class is a created pointer record, reused.
    TYPE_INDEX node = records().classType({.name = "node", .byteSize = 8});
    TypeItem nodeType(node);
    // The pointer record takes its size flag from the current address size, here 4 bytes.
    const TypeItem* toNode = CreatedTypeItem::findPointerType(nodeType);
    ASSERT_NE(toNode->typeEntry(), nullptr);
    EXPECT_EQ(UBYTE4(toNode->typeEntry()->leaf), UBYTE4(TE_POINTER));
    EXPECT_EQ(UBYTE4(toNode->typeEntry()->pointer.flags), UBYTE4(TNpointer_Bytes4));
    EXPECT_EQ(toNode->pointee().typeIndex(), node);
    EXPECT_EQ(CreatedTypeItem::findPointerType(nodeType), toNode);
    EXPECT_EQ(toNode->typeSize(), 4u);
    // findDereferencedType goes from the created pointer back to the class.
    EXPECT_EQ(CreatedTypeItem::findDereferencedType(*toNode)->typeIndex(), node);

    // From here on, new pointers are 8 bytes; the pointee index 136 is kept in the record.
    env.setAddressSize(8);
    const TypeItem* wide = CreatedTypeItem::findPointerType(TypeItem(136u));
    EXPECT_EQ(wide->typeSize(), 8u);
    EXPECT_EQ(wide->pointee().typeIndex(), 136u);
    EXPECT_EQ(CreatedTypeItem::findPointerType(TypeItem(136u)), wide);

    // An empty pointee, dereferencing a type that is not a pointer, and asking findF90PointeeType
    // about index 162 all throw RTRC_Other.
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findPointerType(TypeItem()); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findDereferencedType(TypeItem(130u)); }), InvalidOp::RTRC_Other);
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findF90PointeeType(TypeItem(162u)); }), InvalidOp::RTRC_Other);
}

// The finders look the created types up through an index beside the list;
// the answers stay those of the walk from the newest: a pointer to a typedef
// of a class is the pointer to the class, two types made for one index
// answer with the newer, types made while others are looked up are found,
// and a reset forgets them all.
TEST_F(CreatedTypesTest, LookupsAnswerAsTheWalkFromTheNewest)
{
    env.setAddressSize(8);
    TYPE_INDEX node = records().classType({.name = "node", .byteSize = 8});
    // A typedef of the class; pointers through it resolve to the pointer already made for the
    // class.
    TYPE_INDEX alias = records().typedefType("node_t", node);
    const TypeItem* toNode = CreatedTypeItem::findPointerType(TypeItem(node));
    EXPECT_EQ(CreatedTypeItem::findPointerType(TypeItem(alias)), toNode);

    // A chain of pointers: each level is found again, none made twice.
    std::vector<const TypeItem*> chain{toNode};
    // Fifty levels, each one a pointer to the level before it.
    for (int level = 0; level < 50; ++level)
        chain.push_back(CreatedTypeItem::findPointerType(*chain.back()));
    // Takes the count after the chain is built, so any extra creation during the lookups below
    // shows as growth.
    const unsigned made = env.createdTypes().count();
    for (std::size_t level = 0; level + 1 < chain.size(); ++level)
        EXPECT_EQ(CreatedTypeItem::findPointerType(*chain[level]), chain[level + 1]) << level;
    EXPECT_EQ(env.createdTypes().count(), made);

    const TYPE_INDEX i32 = records().integerType(32, false);
    // createType always makes a new entry, even for an index that already has one, so the same
    // index ends up with two created types.
    const TypeItem* older = CreatedTypeItem::createType(i32);
    EXPECT_EQ(CreatedTypeItem::findType(i32), older);
    const TypeItem* newer = CreatedTypeItem::createType(i32);
    ASSERT_NE(newer, older);
    // With two types for one index, the newer one answers.
    EXPECT_EQ(CreatedTypeItem::findType(i32), newer);
    // A created type is also found by its own created number.
    EXPECT_EQ(CreatedTypeItem::findSynthesizedType(toNode->unsimplifiedTypeIndex()), toNode);
    EXPECT_EQ(CreatedTypeItem::findType(chain[7]->unsimplifiedTypeIndex()), chain[7]);
    // A type made later for a created type's number answers for it.
    const TypeItem* standIn = CreatedTypeItem::createType(chain[7]->unsimplifiedTypeIndex());
    ASSERT_NE(standIn, chain[7]);
    EXPECT_EQ(CreatedTypeItem::findType(chain[7]->unsimplifiedTypeIndex()), standIn);
    EXPECT_EQ(CreatedTypeItem::findSynthesizedType(chain[6]->unsimplifiedTypeIndex()), chain[6]);

    env.reset();
    EXPECT_EQ(CreatedTypeItem::findType(i32), nullptr);
    // After the reset, number 0 under the created module is free again.
    EXPECT_EQ(CreatedTypeItem::findSynthesizedType(TYPE_INDEX{0xFFFFFFFFu, 0}), nullptr);
    // The rebuilt pointer is again shared through the typedef and found by its new number.
    const TypeItem* again = CreatedTypeItem::findPointerType(TypeItem(node));
    EXPECT_EQ(CreatedTypeItem::findPointerType(TypeItem(alias)), again);
    EXPECT_EQ(CreatedTypeItem::findSynthesizedType(again->unsimplifiedTypeIndex()), again);
}

// A created pointer's flags are those a type made from its index computes
// from the pointer's record: void, shared and class targets, a typedef, a
// pointer to a pointer, at both address sizes.
TEST_F(CreatedTypesTest, PointerFlagsAreThoseOfItsRecord)
{
    TYPE_INDEX q;
    // A shared qualifier over index 130 with block factor 4, used as one of the pointees.
    TNupcshared& u = records().newType(TE_UPC_SHARED, &q).upcshared;
    u.qualifiedType = TYPE_INDEX{0, 130};
    u.factor.blockFactor = 4;
    const TYPE_INDEX node = records().classType({.name = "node", .byteSize = 8});
    const TYPE_INDEX alias = records().typedefType("node_t", node);
    // Each address size makes its own pointers, so the flag comparison runs once for each size.
    for (unsigned addressSize : {4u, 8u}) {
        env.setAddressSize(addressSize);
        const TypeItem* toNode = CreatedTypeItem::findPointerType(TypeItem(node));
        // The pointees are void, a pointer to the class, the typedef, the shared type and index
        // 130.
        const TypeItem* pointees[] = {CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, 151}), toNode,
                                      CreatedTypeItem::findOrCreateType(alias), CreatedTypeItem::findOrCreateType(q),
                                      CreatedTypeItem::findOrCreateType(TYPE_INDEX{0, 130})};
        for (const TypeItem* pointee : pointees) {
            const TypeItem* pointer = CreatedTypeItem::findPointerType(*pointee);
            // Some pointers have no record to rebuild from, such as a predefined
            // pointer-to-primitive index, so they are skipped.
            if (pointer->typeEntry() == nullptr)
                continue;
            // A TypeItem made fresh from the pointer's index computes its flags from the record
            // alone; the whole flag set has to match the created pointer's.
            const TypeItem fresh(pointer->unsimplifiedTypeIndex());
            EXPECT_TRUE(pointer->typeFlags() == fresh.typeFlags()) << addressSize << " " << nameOf(*pointee);
        }
    }
    env.setAddressSize(8);
    // At 8 bytes, a pointer to void carries pointerToVoid.
    EXPECT_TRUE(CreatedTypeItem::findPointerType(TypeItem(151u))->hasFlag(TypeFlags::pointerToVoid));
    // A pointer to a pointer to the class carries neither the void flag nor the shared flag.
    const TypeItem* toToNode = CreatedTypeItem::findPointerType(*CreatedTypeItem::findPointerType(TypeItem(node)));
    EXPECT_FALSE(toToNode->hasFlag(TypeFlags::pointerToVoid));
    EXPECT_FALSE(toToNode->hasFlag(TypeFlags::pointerToShared));
}

TEST_F(CreatedTypesTest, PointerToSharedData)
{
    TYPE_INDEX q;
    // The same shared qualifier, block factor 4 over index 130, as in the other tests.
    TNupcshared& u = records().newType(TE_UPC_SHARED, &q).upcshared;
    u.qualifiedType = TYPE_INDEX{0, 130};
    u.factor.blockFactor = 4;
    TypeItem shared(q);
    ASSERT_TRUE(shared.hasFlag(TypeFlags::upcShared));
    // A pointer to shared data is flagged pointerToShared.
    const TypeItem* p = CreatedTypeItem::findPointerType(shared);
    EXPECT_TRUE(p->hasFlag(TypeFlags::pointerToShared));
    EXPECT_EQ(p->typeSize(), 0u) << "a pointer to shared has no plain size";
}

TEST_F(CreatedTypesTest, ReferencesAreReusedByTheAddressOfBit)
{
    TypeItem intType(130u);
    // The plain reference and the address-of reference to int are separate objects.
    const TypeItem* ref = CreatedTypeItem::findReferenceType(intType);
    const TypeItem* addressOf = CreatedTypeItem::findAddressOfReferenceType(intType);
    EXPECT_NE(ref, addressOf);
    EXPECT_EQ(CreatedTypeItem::findReferenceType(intType), ref);
    EXPECT_EQ(CreatedTypeItem::findAddressOfReferenceType(intType), addressOf);
    EXPECT_EQ(ref->kind(), t_reference);
    EXPECT_EQ(addressOf->kind(), t_addressOfReference);
    EXPECT_EQ(nameOf(*ref), "int&");
    EXPECT_EQ(ref->referent().typeIndex(), 130u);
    // Their records differ in flags, 1 against 5, so neither request finds the other's type.
    EXPECT_EQ(UBYTE4(ref->typeEntry()->reference.flags), 1u);
    EXPECT_EQ(UBYTE4(addressOf->typeEntry()->reference.flags), 5u);

    // Under COBOL, the reference to index 137 is named COMP-2, without the & that the C name
    // carries.
    useLanguage(EvaluationEnvironment::languageCOBOL);
    EXPECT_EQ(nameOf(*CreatedTypeItem::findReferenceType(TypeItem(137u))), "COMP-2");
    // An empty referent throws RTRC_Other.
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findReferenceType(TypeItem()); }), InvalidOp::RTRC_Other);
}

TEST_F(CreatedTypesTest, ClassesByName)
{
    // Shape has one int member at offset 0; Hollow has no members.
    records().classType(
        {.name = "Shape", .byteSize = 8, .members = {Member{.name = "x", .type = {0, 130}, .offset = 0}}});
    records().classType({.name = "Hollow", .byteSize = 1});
    // A lookup by name asks the host and wraps the class as a created type under module
    // 0xFFFFFFFF.
    const TypeItem* shape = CreatedTypeItem::findType("Shape");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->typeIndex().module(), 0xFFFFFFFFu);
    EXPECT_STREQ(shape->typeEntry()->klass.name, "Shape");
    EXPECT_TRUE(shape->isClassOrStruct());
    EXPECT_EQ(CreatedTypeItem::findType("Shape"), shape);
    // Counts host calls before a repeat lookup, to show the repeat is answered without asking the
    // host.
    unsigned asked = host.callCount(HS_Expr2GetTypeByName);
    EXPECT_EQ(CreatedTypeItem::findType("Shape"), shape);
    EXPECT_EQ(host.callCount(HS_Expr2GetTypeByName), asked) << "found among the created types";

    EXPECT_EQ(CreatedTypeItem::findType("Hollow"), nullptr) << "a class without members";
    EXPECT_EQ(CreatedTypeItem::findType("Nowhere"), nullptr);
    // A null name answers null.
    EXPECT_EQ(CreatedTypeItem::findType(static_cast<const char*>(nullptr)), nullptr);
    // Makes the host's name lookup throw; findType turns that into a null result.
    host.throwFromSlot(HS_Expr2GetTypeByName);
    EXPECT_EQ(CreatedTypeItem::findType("Other"), nullptr) << "a failing host means not found";
}

TEST_F(CreatedTypesTest, MembersAreReusedByTheirRecord)
{
    std::string name = "count";
    std::string storage = "COUNTER";
    // A member of type int at offset 8, with every other field zero.
    TNclassmember m{};
    m.leaf = TE_MEMBER;
    m.memberType = TYPE_INDEX{0, 130};
    m.location.offset = 8;
    m.name = name.c_str();
    const TypeItem* first = CreatedTypeItem::findOrCreateType(m);
    name = "other"; // the created member keeps its own copy of the name
    EXPECT_STREQ(first->typeEntry()->member.name, "count");
    // The name now points at a different buffer with the same text, and the member is found again,
    // so names are compared by content.
    m.name = "count";
    EXPECT_EQ(CreatedTypeItem::findOrCreateType(m), first);
    // A new offset makes another member.
    m.location.offset = 12;
    EXPECT_NE(CreatedTypeItem::findOrCreateType(m), first);

    // A copy of m at offset 12, made static and given a storage name whose buffer is changed after
    // creation.
    TNclassmember s = m;
    s.flags = TNclassmember_Static;
    s.location.storageName = storage.c_str();
    const TypeItem* staticMember = CreatedTypeItem::findOrCreateType(s);
    storage = "XXXXXXX";
    EXPECT_STREQ(staticMember->typeEntry()->member.location.storageName, "COUNTER");
    // Found again by the text of the storage name.
    s.location.storageName = "COUNTER";
    EXPECT_EQ(CreatedTypeItem::findOrCreateType(s), staticMember);

    // A two-byte location expression that the created member must copy.
    const UBYTE1 expression[] = {0x23, 0x04};
    TNclassmember x = m;
    x.flags = TNclassmember_LocationIsExpression;
    x.location.expression = expression;
    x.expressionLength = 2;
    const TypeItem* located = CreatedTypeItem::findOrCreateType(x);
    // The created member holds its own copy of the expression; a request with the caller's buffer
    // still finds it by bytes and length.
    EXPECT_NE(static_cast<const UBYTE1*>(located->typeEntry()->member.location.expression), expression);
    EXPECT_EQ(CreatedTypeItem::findOrCreateType(x), located);
}

TEST_F(CreatedTypesTest, BuiltinProcedures)
{
    // The argument list holds indexes 130 and 136.
    List<TYPE_INDEX> arguments;
    arguments.append(TYPE_INDEX{0, 130});
    arguments.append(TYPE_INDEX{0, 136});
    TypeItem result(137u);
    // The result type, name, the two counts and the argument list all go into the builtin record.
    const TypeItem* f = CreatedTypeItem::findBuiltinProcedureType(result, "LENGTH", 1, 2, arguments);
    EXPECT_EQ(UBYTE4(f->typeEntry()->leaf), UBYTE4(TE_BUILTIN_PROCEDURE));
    EXPECT_EQ(UBYTE4(f->typeEntry()->function.flags), 48u);
    EXPECT_EQ(CreatedTypeItem::findBuiltinProcedureType(result, "length", 1, 2, arguments), f)
        << "the name is compared without case";
    // Changing the second count from 2 to 3 makes another type.
    EXPECT_NE(CreatedTypeItem::findBuiltinProcedureType(result, "LENGTH", 1, 3, arguments), f);

    // The function info block is built from the result type and the argument list.
    TypeItem::FunctionInfoBlock_t* info = f->functionInfoBlock();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->returnType->typeIndex(), 137u);
    ASSERT_EQ(info->parameterCount, 2u);
    EXPECT_EQ(info->parameters[1]->typeIndex(), 136u);
    EXPECT_EQ(info->flags, TypeItem::FunctionInfoBlock_t::builtinProcedure);

    // With no arguments, the record's flags are 32 instead of 48, and the block lists no
    // parameters.
    const TypeItem* none = CreatedTypeItem::findBuiltinProcedureType(result, "PI", 0, 0, List<TYPE_INDEX>());
    EXPECT_EQ(UBYTE4(none->typeEntry()->function.flags), 32u);
    EXPECT_EQ(none->functionInfoBlock()->parameterCount, 0u);
    // An empty result type throws RTRC_Other.
    EXPECT_EQ(invalidOpCode([] { CreatedTypeItem::findBuiltinProcedureType(TypeItem(), "X", 0, 0, {}); }),
              InvalidOp::RTRC_Other);
}

} // namespace
