// Members of every integer and floating type reached through chains of
// pointers, subscripts and member access, against gcc and g++, through the
// entry points a host calls, in programs of 32- and 64-bit addresses:
// data/c_member_chains.txt and data/cpp_member_chains.txt with their program
// files, made by gen/gen_c_member_chains.py. Each member of a structure read
// and stored as p->m, (*pp)->m, pp[0]->m, (*p).m, p[-1].m, (&s)->m and s.m,
// from literals of other types, by compound assignment and increments, and
// read into receivers of other types; array members as s.arr[k],
// *(p->arr + k) and differences of their elements' addresses. After a store
// every byte of every variable is compared: the member named changes and
// nothing else, the padding of the structure included.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageC = 1;
constexpr int languageCpp = 2;

using statementtable::dataFile;
using statementtable::Row;

struct Table {
    const char* table;
    const char* programFile;
    int language;
    const char* compiler;
};

const Table tables[] = {
    {"c_member_chains.txt", "c_member_chains.prog", languageC, "gcc"},
    {"cpp_member_chains.txt", "cpp_member_chains.prog", languageCpp, "g++"},
};

class CMemberChains : public statementtable::StatementTable {
protected:
    explicit CMemberChains(const Table& t) : StatementTable(t.programFile, t.language, t.compiler), table_(t.table) {}

    void runTable()
    {
        const std::vector<Row> rows = statementtable::readTable(table_);
        ASSERT_GT(rows.size(), 200u) << "no table at " << dataFile(table_);
        const std::array<unsigned, 3> checked =
            runRows(rows, [](const Row& r) { ADD_FAILURE() << "a row of an unknown kind: " << r.kind; });
        EXPECT_GT(checked[0], 200u);
        EXPECT_GT(checked[1], 40u);
    }

private:
    const char* table_;
};

class CMemberChainsC : public CMemberChains {
protected:
    CMemberChainsC() : CMemberChains(tables[0]) {}
};

class CMemberChainsCpp : public CMemberChains {
protected:
    CMemberChainsCpp() : CMemberChains(tables[1]) {}
};

TEST_P(CMemberChainsC, EveryMemberTypeThroughEveryChainAnswersAsGcc)
{
    runTable();
}

TEST_P(CMemberChainsCpp, EveryMemberTypeThroughEveryChainAnswersAsGpp)
{
    runTable();
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CMemberChainsC, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CMemberChainsCpp, ::testing::Values(32u, 64u), bitsName);

} // namespace
