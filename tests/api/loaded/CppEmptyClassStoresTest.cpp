// A store into an empty C++ class (a variable, or the empty base part of a
// derived object, whose bytes the derived class's own members may share)
// is made of none of its bytes, as g++ makes it: the expression stores, its
// value is a class of no members, and no byte of the program changes. Reading an empty class alone stays refused: it has no
// members to show.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"

namespace {

class CppEmptyClassStores : public loadedsession::LoadedSession, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        ProgramFile::Options options;
        options.bits = GetParam();
        loadProgram("language c++\nclass Em {};\nclass D : public Em { public: int x; };\n"
                    "class C : public Em { public: char c; short s; };\nEm e1;\nEm e2;\nD d1;\nD d2;\nC c1;\n"
                    "char after = 7;\n",
                    options);
        // Every byte of the program's data differs from its neighbours.
        const ProgramFile::Variable& first = program.variables().front();
        const ProgramFile::Variable& last = *program.find("after");
        from = first.address;
        std::vector<std::uint8_t> pattern(last.address + last.size - from);
        for (std::size_t i = 0; i < pattern.size(); ++i)
            pattern[i] = static_cast<std::uint8_t>(0x11 + i);
        host->memory().store(from, pattern);
        before = pattern;
    }

    std::vector<std::uint8_t> storage() const
    {
        return host->memory().bytes(from, static_cast<std::uint32_t>(before.size()));
    }

    std::uint64_t from = 0;
    std::vector<std::uint8_t> before;
};

TEST_P(CppEmptyClassStores, AStoreIntoAnEmptyClassWritesNothing)
{
    for (const char* text : {"e1 = e2", "e2 = e1", "(Em&)d1 = e2", "static_cast<Em&>(d1) = e2", "*(Em*)&d1 = e2",
                             "(Em&)c1 = (Em&)d2", "e1 = (Em&)d1", "static_cast<Em&>(c1) = e1"}) {
        SCOPED_TRACE(text);
        freeExpression();
        host->clearCalls();
        std::string buffer = text;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), 2, 0, &rep), 0);
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 1003);
        EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        // A class's root is shown through its members: there are none.
        UBYTE4 members = 99;
        EXPECT_EQ(dbg.structInfo(result, root(), &members), 0);
        EXPECT_EQ(members, 0u);
        EXPECT_EQ(storage(), before);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
    }
}

TEST_P(CppEmptyClassStores, AnEmptyClassAloneHasNoMembersToShow)
{
    std::string buffer = "e1";
    ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), 2, 0, &rep), 0);
    EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 10000);
    EXPECT_EQ(storage(), before);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CppEmptyClassStores, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
