// C++ statements and conditions against g++, through the entry points a host
// calls, in programs of 32- and 64-bit addresses:
// - data/cpp_enumerators.txt (gen/gen_cpp_enumerators.py): enumerators and
//   variables of enumerations whose values cross every promotion boundary,
//   each of its enumeration's type and promoted by its values (-wmax of an
//   enumerator of 5000000000 is -5000000000, not a wrapped unsigned value);
// - data/cpp_base_stores.txt (gen/gen_cpp_base_stores.py): every form of a
//   store into a base-class part, over hierarchies whose derived classes
//   keep members in a base's tail padding, every byte of every object
//   checked; and names qualified by :: alone, looked up in the file's scope;
// - data/cpp_static_members.txt (gen/gen_cpp_static_members.py): static data
//   members read and stored through their class, a derived class, an object,
//   an object's base part and a pointer (one storage, no object's byte
//   changed), and refused through a base the object holds twice or not at
//   all, with g++'s reason;
// - data/cpp_base_bitfields.txt (gen/gen_cpp_base_bitfields.py): stores into
//   bit fields of a base-class part (of every integer type, at several
//   widths and positions, an 8-byte unit two levels down) through the
//   object, a base qualifier, a pointer, compound operators, ++ and --, and
//   by the name alone in a member function of the derived class: only the
//   field's bits change;
// - data/cpp_conditional_classes.txt (gen/gen_cpp_conditional_classes.py):
//   ?: over every pair of pointers of a hierarchy (the pointer to the base,
//   the other branch moved to its base part; void *), the pairs g++ refuses
//   and two class objects of different types refused saying why, and a
//   non-static member's size through an object, refused by its class alone;
// - data/cpp_empty_bases.txt (gen/gen_cpp_empty_bases.py): classes with
//   empty bases and members of empty classes laid out as g++ lays them out
//   (no two objects of one class at one address: an empty base beside a base
//   or member of its class moves on), every size, member and base offset
//   asked and every scalar member stored into.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageCpp = 2;

class CppTable : public statementtable::StatementTable {
protected:
    CppTable(const char* table, const char* programFile)
        : StatementTable(programFile, languageCpp, "g++"), table_(table)
    {}

    // Every row of the table, none a refusal; at least so many statements
    // and conditions.
    void runTable(unsigned statements, unsigned conditions)
    {
        const std::vector<statementtable::Row> rows = statementtable::readTable(table_);
        ASSERT_GT(rows.size(), statements + conditions) << "no table at " << statementtable::dataFile(table_);
        const std::array<unsigned, 3> checked =
            runRows(rows, [](const statementtable::Row& r) { ADD_FAILURE() << "no refusal row here: " << r.text; });
        EXPECT_GE(checked[0], statements);
        EXPECT_GE(checked[1], conditions);
    }

    const char* table_;
};

class CppEnumerators : public CppTable {
protected:
    CppEnumerators() : CppTable("cpp_enumerators.txt", "cpp_enumerators.prog") {}
};

class CppBaseStores : public CppTable {
protected:
    CppBaseStores() : CppTable("cpp_base_stores.txt", "cpp_base_stores.prog") {}
};

class CppBaseBitFields : public CppTable {
protected:
    CppBaseBitFields() : CppTable("cpp_base_bitfields.txt", "cpp_base_bitfields.prog") {}
};

class CppConditionalClasses : public CppTable {
protected:
    CppConditionalClasses() : CppTable("cpp_conditional_classes.txt", "cpp_conditional_classes.prog") {}
};

class CppStaticMembersTable : public CppTable {
protected:
    CppStaticMembersTable() : CppTable("cpp_static_members.txt", "cpp_static_members.prog") {}
};

class CppEmptyBases : public CppTable {
protected:
    CppEmptyBases() : CppTable("cpp_empty_bases.txt", "cpp_empty_bases.prog") {}
};

TEST_P(CppEmptyBases, EmptyBasesNeverShareAnAddressWithTheirClassAsGxx)
{
    runTable(60, 300);
}

TEST_P(CppEnumerators, EnumeratorsPromoteAsTheirEnumerationAsGxx)
{
    runTable(400, 300);
}

TEST_P(CppBaseStores, BasePartStoresKeepTheDerivedMembersAsGxx)
{
    runTable(65, 10);
}

TEST_P(CppBaseBitFields, BitFieldsOfBasePartsStoreTheirBitsAloneAsGxx)
{
    runTable(400, 10);
}

TEST_P(CppConditionalClasses, ConditionalsMeetAtTheBasePointerAsGxx)
{
    const std::vector<statementtable::Row> rows = statementtable::readTable(table_);
    ASSERT_GT(rows.size(), 90u) << "no table at " << statementtable::dataFile(table_);
    const std::array<unsigned, 3> checked = runRows(rows, [this](const statementtable::Row& r) {
        if (const std::optional<std::string> error = refusedAtValidation(r.text, 11000)) {
            EXPECT_EQ(*error, "  >> " + r.text + "\n\n" + statementtable::messageText(r.more));
        }
    });
    EXPECT_GE(checked[1], 70u);
    EXPECT_GE(checked[2], 20u);
}

TEST_P(CppStaticMembersTable, StaticMembersAreOneStorageByEveryNameAsGxx)
{
    const std::vector<statementtable::Row> rows = statementtable::readTable(table_);
    ASSERT_GT(rows.size(), 100u) << "no table at " << statementtable::dataFile(table_);
    // A name g++ refuses is not known where the evaluator looks it up: the
    // status of an unknown name, with g++'s reason.
    const std::array<unsigned, 3> checked = runRows(rows, [this](const statementtable::Row& r) {
        if (const std::optional<std::string> error = refusedAtValidation(r.text, 11002)) {
            EXPECT_EQ(*error, "  >> " + r.text + "\n\n" + statementtable::messageText(r.more));
        }
    });
    EXPECT_GE(checked[0], 30u);
    EXPECT_GE(checked[1], 110u);
    EXPECT_GE(checked[2], 10u);
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppEnumerators, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppBaseStores, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppBaseBitFields, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppConditionalClasses, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppEmptyBases, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppStaticMembersTable, ::testing::Values(32u, 64u), bitsName);

} // namespace
