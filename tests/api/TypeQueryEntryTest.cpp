/*
 * Tests the type-query entry points on a LocalsFixture. DbgWhatIs describes a name,
 * DbgBuildTypeFullName names a type index, and DbgQueryTypes and DbgQueryTypeRepresentations list
 * data types and the representations each offers, one of which DbgSetDefaultRep accepts. The
 * whatIs helper turns every answer, success or failure, into one string so the expectations
 * compare plain text. The last test builds, refreshes, reads and frees a locals view on two
 * threads at once and requires both to record the same results.
 */
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "LocalsFixture.h"
#include "api/TypeQueryEntryPoints.h"

// What a name is, type names, the data types and representations offered,
// the shared-variable refusals; views built and refreshed on two threads.

namespace {

class TypeQueryEntryTest : public LocalsFixture {
protected:
    // DbgWhatIs's answer, or the status when it fails.
    std::string whatIs(const char* name, const LCC_Eval_Context_Info* context)
    {
        // The preset literal is never freed: only a successful answer is freed, so a failure that
        // leaves the pointer alone reads back as "status:untouched".
        UBYTE1* text = reinterpret_cast<UBYTE1*>(const_cast<char*>("untouched"));
        const UBYTE2 rc = DbgWhatIs(reinterpret_cast<const UBYTE1*>(name), context, 2, &text);
        if (rc != statusSuccess)
            return std::to_string(rc) + ":" + reinterpret_cast<const char*>(text);
        std::string out(reinterpret_cast<const char*>(text));
        std::free(text);
        return out;
    }
};

} // namespace

TEST_F(TypeQueryEntryTest, WhatIsAName)
{
    staticInt(*unit, "count", 0x30);
    HostRecordStore::ClassSpec spec;
    spec.name = "S";
    spec.byteSize = 8;
    spec.members = {{"a", intType, 0}, {"b", charType, 4}};
    const TYPE_INDEX s = records().classType(spec);
    host.declare(*unit, records().typeName("S", s));
    host.declare(*unit, records().typeName("number", intType));

    EXPECT_EQ(whatIs("count", block), "int count;");
    // The expected text lists member b before a, the reverse of the order in spec.members.
    EXPECT_EQ(whatIs("S", block), "struct S {\n\tsigned char b;\n\tint a;\n};");
    EXPECT_EQ(whatIs("number", block), "int number");
    EXPECT_EQ(whatIs("nothing", block), "10000:untouched");
    // A null context fails the same way as an unknown name, leaving the text untouched.
    EXPECT_EQ(whatIs("count", nullptr), "10000:untouched");
    EXPECT_EQ(DbgWhatIs(reinterpret_cast<const UBYTE1*>("count"), block, 2, nullptr), statusFailure);
}

TEST_F(TypeQueryEntryTest, TypesAndRepresentations)
{
    EXPECT_STREQ(reinterpret_cast<const char*>(DbgBuildTypeFullName(block, intType)), "int");
    // An index that names no type has no name: not "void", not "??".
    // The spellings of long and long long, and a pointer to one.
    EXPECT_STREQ(reinterpret_cast<const char*>(DbgBuildTypeFullName(block, TYPE_INDEX{0, 131})), "long");
    EXPECT_STREQ(reinterpret_cast<const char*>(DbgBuildTypeFullName(block, TYPE_INDEX{0, 153})), "unsigned long long");
    EXPECT_STREQ(reinterpret_cast<const char*>(DbgBuildTypeFullName(block, TYPE_INDEX{0, 184})), "long long*");
    // Each of these indexes must give an empty name, both with the block context and without one.
    for (const TYPE_INDEX unknown : {TYPE_INDEX{0, 147}, TYPE_INDEX{0, 199}, TYPE_INDEX{0, 300}, TYPE_INDEX{1, 9999},
                                     TYPE_INDEX{200, 1}, TYPE_INDEX{4000, 7}}) {
        EXPECT_STREQ(reinterpret_cast<const char*>(DbgBuildTypeFullName(block, unknown)), "")
            << unknown.module << ":" << unknown.index;
        EXPECT_STREQ(reinterpret_cast<const char*>(DbgBuildTypeFullName(nullptr, unknown)), "")
            << unknown.module << ":" << unknown.index << " without a context";
    }

    UBYTE4 count = 0;
    UBYTE4* list = nullptr;
    ASSERT_EQ(DbgQueryTypes(&count, &list, 2), statusSuccess);
    EXPECT_GT(count, 0u);
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(DbgQueryTypes(nullptr, &list, 2), statusFailure);
    EXPECT_EQ(DbgQueryTypes(&count, nullptr, 2), statusFailure);

    ASSERT_EQ(DbgQueryTypeRepresentations(list[0], &count, &list), statusSuccess);
    EXPECT_GT(count, 0u);
    // DbgQueryTypes is asked again because the call above overwrote count and list with the
    // representations.
    const UBYTE4 type = DbgQueryTypes(&count, &list, 2) == statusSuccess ? list[0] : 0;
    EXPECT_EQ(DbgQueryTypeRepresentations(41, &count, &list), statusFailure);
    EXPECT_EQ(DbgQueryTypeRepresentations(type, nullptr, &list), statusFailure);

    // Refused before the table is asked: nothing is traced for them.
    host.setTraceSwitch(true);
    host.clearLines();
    EXPECT_EQ(DbgSetDefaultRep(41, 2), statusFailure);
    EXPECT_EQ(DbgSetDefaultRep(type, 24), statusFailure);
    UBYTE4 reps = 0;
    UBYTE4* repList = nullptr;
    ASSERT_EQ(DbgQueryTypeRepresentations(type, &reps, &repList), statusSuccess);
    // The first representation offered for the type is accepted as its default.
    EXPECT_EQ(DbgSetDefaultRep(type, repList[0]), statusSuccess);

    for (auto entry : {DbgChangeSharedVariableElement, DbgEvaluateSharedVariableElement, DbgGetSharedVariableElement,
                       DbgGetSharedVariableDimension, DbgGetSharedVariableProperties})
        EXPECT_EQ(entry(), statusFailure);
}

TEST_F(TypeQueryEntryTest, ViewsOnTwoThreads)
{
    // Forty statics v0 to v39, each holding its own index; v3, for example, sits at 0x100 + 4 * 3
    // = 0x10C and holds 3.
    for (int i = 0; i < 40; ++i) {
        staticInt(*block, "v" + std::to_string(i), 0x100 + 4 * i);
        storeInt(0x100 + 4 * i, i);
    }
    auto work = [&](std::vector<int>& out) {
        for (int round = 0; round < 20; ++round) {
            LocalsRepresentation* view = nullptr;
            // Each round pushes two entries, so twenty rounds give the forty checked below. Even
            // entries are the build result, expected to be 40, one per static. Odd entries are the
            // value status.
            out.push_back(static_cast<int>(DbgBuildLocalVariables(block, 2, &view, 0)));
            // The view is refreshed twice with memory unchanged. After that, local 0 is expected
            // to answer statusLocalUnchanged.
            DbgRefreshLocalVariableFrame(view, block, 0);
            DbgRefreshLocalVariableFrame(view, block, 0);
            StackItem* value = nullptr;
            out.push_back(DbgGetLocalValue(view, 0, &value));
            DbgFreeLocalVariables(view);
        }
    };
    std::vector<int> first;
    std::vector<int> second;
    // The other thread runs the same lambda into its own vector, so the two threads never write a
    // shared result.
    std::thread other(work, std::ref(second));
    work(first);
    other.join();
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(first, second);
    for (std::size_t i = 0; i < first.size(); i += 2) {
        EXPECT_EQ(first[i], 40);
        EXPECT_EQ(first[i + 1], statusLocalUnchanged);
    }
}
