/*
 * Checks the singleton table of debug data types: which type codes each language lists, which
 * representations and results each type row offers, how a default representation is set, and which
 * row an SQL or program type maps to. Every test reaches the same table through
 * DebugType::instance(), so a default changed in one test stays for the tests run after it.
 * DefaultRepresentationChangesOnlyWhenOffered ends with type 1 on representation 22 at index 0,
 * which EveryProgramTypeHasTheRowOfItsDataType expects for char. Refusals come back as the code
 * 10000 or, from resultTypes, as a raised InvalidOp whose code raisedCode reads.
 */
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tree/DebugType.h"
#include "tree/TreeFixture.h"

namespace {

// Copies the codes QueryTypes reports for a language into a vector so whole lists compare by
// value; a count of 0 with a null list gives an empty vector.
std::vector<unsigned> typesOf(unsigned language)
{
    unsigned count = 0;
    unsigned* list = nullptr;
    DebugType::instance().QueryTypes(count, list, language);
    return std::vector<unsigned>(list, list + count);
}

TEST(DebugTypeTest, LanguageListsInRegistrationOrder)
{
    // Codes every tested language lists first; 1 appears twice, at positions 0 and 3, so a list is
    // an ordered sequence and not a set.
    const std::vector<unsigned> head{1, 19, 3, 1, 2, 4, 22, 5, 20, 6, 7, 21, 18};
    // Appends a language's own codes to the shared head; for example, with({26, 9}) gives 13 + 2 =
    // 15 codes.
    auto with = [&](std::vector<unsigned> tail) {
        std::vector<unsigned> all = head;
        all.insert(all.end(), tail.begin(), tail.end());
        return all;
    };
    // Language 99 has no list of its own and gets the same codes as language 1, while language 6
    // adds eighteen codes of its own.
    struct Case {
        unsigned language;
        std::vector<unsigned> codes;
    } cases[] = {
        {1, with({26, 9})},       {99, with({26, 9})},
        {2, with({26, 15})},      {11, with({26, 25})},
        {15, with({26, 23, 24})}, {6, with({15, 9, 11, 10, 27, 40, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(typesOf(c.language), c.codes) << "language " << c.language;
    // Sizes checked apart from the lists: 13 shared codes plus 2, 3 and 18 own codes give 15, 16
    // and 31.
    EXPECT_EQ(typesOf(1).size(), 15u);
    EXPECT_EQ(typesOf(15).size(), 16u);
    EXPECT_EQ(typesOf(6).size(), 31u);
}

TEST(DebugTypeTest, RepresentationsOfTypesWithAndWithoutRows)
{
    DebugType& table = DebugType::instance();
    // Each type's representations in the order its row keeps them; type 1 offers six, while type
    // 15 offers only 12.
    struct Case {
        int type;
        std::vector<unsigned> reps;
    } rows[] = {
        {1, {22, 2, 1, 4, 3, 5}}, {2, {8, 1}}, {4, {19, 9, 10, 11}}, {5, {23, 9, 10, 11, 19, 6}}, {15, {12}},
        {25, {19, 9, 10}},        {37, {22}},  {40, {22, 1}},
    };
    for (const Case& c : rows) {
        unsigned count = 0;
        unsigned* list = nullptr;
        ASSERT_EQ(table.QueryTypeRepresentations(c.type, count, list), 0) << c.type;
        EXPECT_EQ(std::vector<unsigned>(list, list + count), c.reps) << c.type;
    }
    // Results sit beside the representations by index: type 4's fourth representation, 11, has
    // result 3, and index 4 lies past its four representations, so it reads as unusedResult.
    EXPECT_EQ(table.byType(15)->result(0), 4);
    EXPECT_EQ(table.byType(4)->result(3), 3);
    EXPECT_EQ(table.byType(4)->result(4), DebugType::unusedResult);
    // Types with no row: the call returns 10000 and must clear both outputs, so count starts at 7
    // and list at a non-null address to show that both are overwritten.
    for (int type : {0, 8, 12, 13, 14, 16, 17, 41, -1, 1000}) {
        unsigned count = 7;
        unsigned* list = reinterpret_cast<unsigned*>(&count);
        EXPECT_EQ(table.QueryTypeRepresentations(type, count, list), 10000) << type;
        EXPECT_EQ(count, 0u);
        EXPECT_EQ(list, nullptr);
    }
    // The 16-bit form fills the results only when asked to.
    unsigned short count = 0;
    unsigned short* reps = nullptr;
    unsigned short* results = nullptr;
    // With results null on entry, only count and reps are filled: type 6 has three
    // representations, the first being 11.
    ASSERT_EQ(table.QueryTypeRepresentations(6, count, reps, results), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(reps[0], 11);
    EXPECT_EQ(results, nullptr);
    unsigned short marker = 0;
    // A non-null results pointer asks for the results, and the call repoints it at the row's
    // results, since results[1] is read even though marker holds one value.
    results = &marker;
    ASSERT_EQ(table.QueryTypeRepresentations(6, count, reps, results), 0);
    EXPECT_EQ(results[0], 3);
    EXPECT_EQ(results[1], 1);
}

TEST(DebugTypeTest, DefaultRepresentationChangesOnlyWhenOffered)
{
    DebugType& table = DebugType::instance();
    // Representation 4 is the fourth entry of type 1's list {22, 2, 1, 4, 3, 5}, so the default
    // index becomes 3.
    ASSERT_EQ(table.SetDefaultRep(1, 4), 0);
    EXPECT_EQ(table.byType(1)->defaultIndex(), 3u);
    EXPECT_EQ(table.byListIndex(0)->defaultIndex(), 3u) << "both indexes keep the second row of type 1";
    // 8 is not among type 1's representations, so it is refused with 10000 and the index stays at
    // 3.
    EXPECT_EQ(table.SetDefaultRep(1, 8), 10000);
    EXPECT_EQ(table.byType(1)->defaultIndex(), 3u);
    // Types 8, 41 and 0 have no row, so any representation is refused for them.
    EXPECT_EQ(table.SetDefaultRep(8, 2), 10000);
    EXPECT_EQ(table.SetDefaultRep(41, 2), 10000);
    EXPECT_EQ(table.SetDefaultRep(0, 2), 10000);

    // Type 15's by-type row is not the row that SQL structures report.
    ASSERT_EQ(table.SetDefaultRep(15, 12), 0);
    // Type 15 has two rows: the by-type row, whose first result is 4, and list row 13, whose first
    // result is 2.
    EXPECT_NE(table.byType(15), table.byListIndex(13));
    EXPECT_EQ(table.byListIndex(13)->result(0), 2);
    EXPECT_EQ(table.byType(15)->result(0), 4);

    // Leaves type 1's default on its first representation, 22, which the program-type test below
    // expects for char.
    EXPECT_EQ(table.SetDefaultRep(1, 22), 0);
    EXPECT_EQ(table.byType(1)->defaultIndex(), 0u);
}

TEST(DebugTypeTest, FirstUseOnSeveralThreadsMakesOneTable)
{
    // Eight threads race to the first call of instance(); a single distinct address among them
    // shows that they all got one table.
    std::vector<DebugType*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = &DebugType::instance(); });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(std::set<DebugType*>(seen.begin(), seen.end()).size(), 1u);
}

class ResultTypesTest : public TreeTest {};

TEST_F(ResultTypesTest, EverySqlCodeOfTheTableGivesItsRow)
{
    // Each family gives the SQL codes that share a row, that row's data type, and its index in the
    // table's list; most codes come in even and odd pairs.
    struct Family {
        std::vector<unsigned> codes;
        int dataType;
        unsigned listIndex;
    } families[] = {
        {{480, 481}, 2, 1},
        {{484, 485}, 9, 14},
        {{492, 493, 496, 497, 500, 501}, 11, 15},
        {{504, 505}, 10, 21},
        {{916, 917, 920, 921, 924, 925, 1000}, 15, 13},
        {{404, 405, 408, 409, 412, 413, 448, 449, 452, 453, 456, 457, 464, 465, 468, 469, 472,  473,
          904, 905, 908, 909, 912, 913, 960, 961, 964, 965, 968, 969, 972, 973, 976, 977, 65984},
         40,
         16},
    };
    DebugType& table = DebugType::instance();
    for (const Family& f : families) {
        for (unsigned code : f.codes) {
            // The row must be the very list row, compared by address, not merely a row with equal
            // contents.
            const DebugType::FormatInfo* row = table.resultTypes(sqlType(code, 4), 0);
            EXPECT_EQ(row, table.byListIndex(f.listIndex)) << code;
            EXPECT_EQ(row->type(), f.dataType) << code;
        }
    }
    // Code 1000 with 136 gives list row 13, whose result 2 differs from the result 4 of type 15's
    // by-type row.
    EXPECT_EQ(table.resultTypes(sqlType(1000, 136), 0)->result(0), 2) << "SQL structures report result 2";
    // Decimal floating point is data type 2 offered in representation 8
    // alone: its formatter has no hexadecimal form.
    for (unsigned code : {996u, 997u}) {
        const DebugType::FormatInfo* row = table.resultTypes(sqlType(code, 8), 0);
        EXPECT_EQ(row->type(), 2) << code;
        ASSERT_EQ(row->count(), 1u) << code;
        EXPECT_EQ(row->representation(0), 8) << code;
    }
    // An array of any code reports data type 6.
    for (unsigned code : {452u, 494u, 0u})
        EXPECT_EQ(table.resultTypes(sqlType(code, 4, 3), 0)->type(), 6) << code;
}

TEST_F(ResultTypesTest, CodesOutsideTheTableAreRefused)
{
    DebugType& table = DebugType::instance();
    // Codes with no family above, 494 and 0 among them, raise RTRC_Other, although an array built
    // on those same codes still maps to data type 6.
    for (unsigned code : {494u, 495u, 460u, 461u, 462u, 463u, 0u, 498u, 1001u})
        EXPECT_EQ(raisedCode([&] { table.resultTypes(sqlType(code, 4), 0); }), InvalidOp::RTRC_Other) << code;
    // A type that shows no value: void.
    EXPECT_EQ(raisedCode([&] { table.resultTypes(TypeItem(151u), 0); }), InvalidOp::RTRC_Other);
}

TEST_F(ResultTypesTest, EveryProgramTypeHasTheRowOfItsDataType)
{
    DebugType& table = DebugType::instance();
    HostRecordStore& r = host.records();
    const TYPE_INDEX intType{0, 130};
    // Each program type with its expected data type and default representation; each expected
    // default is the first representation listed for that data type's row above, for example 19
    // for type 4 and 23 for type 5.
    struct Case {
        const char* what;
        TypeItem type;
        DBG_TYPE dataType;
        DBG_REPS first;
    } cases[] = {
        {"char", TypeItem(148u), 1, 22},
        {"signed char", TypeItem(128u), 1, 22},
        {"wchar_t", TypeItem(149u), 19, 22},
        {"int", TypeItem(130u), 3, 2},
        {"unsigned long long", TypeItem(156u), 3, 2},
        {"double", TypeItem(137u), 2, 8},
        {"hexadecimal float", TypeItem(196u), 2, 8},
        {"complex", TypeItem(141u), 2, 8},
        {"_Decimal64", TypeItem(192u), 2, 8},
        {"bool", TypeItem(144u), 18, 17},
        {"int *", TypeItem(130u | 32u), 4, 19},
        {"char *", TypeItem(148u | 32u), 5, 23},
        {"void *", TypeItem(183u), 22, 9},
        {"pointer to a struct", TypeItem(r.pointerType(r.classType({.name = "S", .byteSize = 4, .members = {}}))), 4,
         19},
        {"int[4]", TypeItem(r.arrayType(intType, 16)), 6, 11},
        {"char[8]", TypeItem(r.arrayType(TYPE_INDEX{0, 148}, 8)), 7, 23},
        {"struct", TypeItem(r.classType({.name = "T", .byteSize = 4, .members = {}})), 15, 12},
        {"packed decimal", TypeItem(r.packedDecimalType(5, -2, true, nullptr)), 9, 2},
        {"zoned decimal", TypeItem(r.zonedDecimalType(3, 0, true, TN_SignTrailingEmbedded, nullptr)), 10, 2},
        {"binary", TypeItem(r.binaryType(4, 9, 0, true)), 11, 2},
        {"alphanumeric", TypeItem(r.charstringType(8)), 40, 22},
        {"index data item", TypeItem(r.indexDataItemType(4)), 30, 2},
    };
    for (const Case& c : cases) {
        const DebugType::FormatInfo* row = nullptr;
        // resultTypes must not raise for any of these types; raisedCode gives 0 when nothing is
        // raised.
        EXPECT_EQ(raisedCode([&] { row = table.resultTypes(c.type, 0); }), 0) << c.what;
        // A case that raised leaves row null, and skipping it keeps the loop from dereferencing
        // null.
        if (row == nullptr)
            continue;
        EXPECT_EQ(row->type(), c.dataType) << c.what;
        // For char this expects 22 only because the default-representation test ends with type 1
        // back on index 0.
        EXPECT_EQ(DebugType::defaultRepresentation(*row), c.first) << c.what;
    }
}

} // namespace
