// Elements of Fortran arrays of every element kind against gfortran, through
// the entry points a host calls, in programs of 32- and 64-bit addresses:
// data/fortran_array_elements.txt and its program file, both made by
// gen/gen_fortran_array_elements.py. INTEGER of kinds 1 to 8, REAL of kinds 4
// to 16, LOGICAL of kinds 1 to 8, COMPLEX of kinds 4 to 16 and CHARACTER
// arrays of ranks 1 to 3 and lower bounds 1, 0, positive and negative: the
// first, the last and a middle element read into a scalar and compared, and
// given literals of other kinds, the ends of an INTEGER kind and other
// elements' values. After a store every byte of every variable is compared:
// the element named changes and nothing else. A constant the element cannot
// hold, a number into a LOGICAL and a subscript that is no INTEGER (a
// LOGICAL, a relation) are refused at validation; a subscript one below or
// above its dimension's bounds, read or stored, fails when it is evaluated:
// in either case the host is asked for no write.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageFortran = 11;
constexpr UBYTE2 subscriptOutOfRange = 10010;

using statementtable::dataFile;
using statementtable::Row;

class FortranArrayElements : public statementtable::StatementTable {
protected:
    FortranArrayElements() : StatementTable("fortran_array_elements.prog", languageFortran, "gfortran") {}
};

TEST_P(FortranArrayElements, ReadStoredAndRefusedAsGfortranAnswers)
{
    const std::vector<Row> rows = statementtable::readTable("fortran_array_elements.txt");
    ASSERT_GT(rows.size(), 500u) << "no table at " << dataFile("fortran_array_elements.txt");
    unsigned refused = 0;
    unsigned outside = 0;
    const std::array<unsigned, 3> checked = runRows(rows, [&](const Row& r) {
        if (r.kind == 'R') {
            ++refused;
            EXPECT_GE(run(r.text).first, 10000);
        } else {
            ASSERT_EQ(r.kind, 'B');
            ++outside;
            const bool store = r.text.find(" = ") != std::string::npos;
            const auto [validated, evaluated] = run(r.text);
            EXPECT_EQ(validated, store ? storesAValue : 0);
            EXPECT_EQ(evaluated, subscriptOutOfRange);
        }
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    });
    EXPECT_GT(checked[0], 300u);
    EXPECT_GT(checked[1], 80u);
    EXPECT_GT(refused, 40u);
    EXPECT_GT(outside, 100u);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranArrayElements, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
