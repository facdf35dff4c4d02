// A Fortran operation that mixes a REAL(16) or COMPLEX(16) operand with
// another kind takes the 16-byte kind's type whichever side that operand is
// on, in a program of 32-bit addresses as of 64 (whose predefined C long
// double is 12 bytes). data/fortran_wide_kinds.txt (made by
// gen/gen_fortran_wide_kinds.py beside gfortran) holds every INTEGER, REAL
// and COMPLEX kind against REAL(16) and COMPLEX(16) in both orders: sizeof
// and the bytes a store of the result leaves.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "StatementTable.h"

namespace {

using loadedsession::textOf;

class FortranMixedKinds : public loadedsession::LoadedSession, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        ProgramFile::Options options;
        options.bits = GetParam();
        loadProgram("language fortran\ninteger :: n = 3\ninteger(kind=8) :: n8 = 2\nreal :: r = 1.0\n"
                    "real(8) :: d = 2.5\nreal(16) :: q = 1.5\ncomplex(16) :: cq = (1.0, 2.0)\n",
                    options);
    }

    std::string valueOf(const std::string& text)
    {
        freeExpression();
        std::string buffer = text;
        EXPECT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), 11, 0, &rep), 0);
        EXPECT_LT(dbg.validate(rep, program.context(), &typeResult), 10000) << text;
        EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0) << text;
        UBYTE1* shown = nullptr;
        EXPECT_EQ(dbg.format(root(), 0, result, &shown, 4096), 0) << text;
        return textOf(shown);
    }
};

TEST_P(FortranMixedKinds, TheSixteenByteKindDecidesOnEitherSide)
{
    const struct {
        const char* other;
        const char* wide;
        const char* size;
    } cases[] = {
        {"n", "q", "16"}, {"n8", "q", "16"}, {"r", "q", "16"}, {"d", "q", "16"}, {"n", "cq", "32"}, {"d", "cq", "32"},
    };
    for (const auto& c : cases) {
        for (const char* op : {" + ", " * ", " - "}) {
            const std::string left = std::string(c.other) + op + c.wide;
            const std::string right = std::string(c.wide) + op + c.other;
            EXPECT_EQ(valueOf("sizeof(" + left + ")"), c.size) << left;
            EXPECT_EQ(valueOf("sizeof(" + right + ")"), c.size) << right;
            if (std::string(op) != " - ") {
                EXPECT_EQ(valueOf(left), valueOf(right)) << left;
            }
        }
    }
}

class FortranWideKinds : public statementtable::StatementTable {
protected:
    FortranWideKinds() : StatementTable("fortran_wide_kinds.prog", 11, "gfortran") {}
};

TEST_P(FortranWideKinds, EveryKindWithRealAndComplexSixteenAnswersAsGfortran)
{
    const std::vector<statementtable::Row> rows = statementtable::readTable("fortran_wide_kinds.txt");
    ASSERT_GT(rows.size(), 200u) << "no table at " << statementtable::dataFile("fortran_wide_kinds.txt");
    const std::array<unsigned, 3> checked =
        runRows(rows, [](const statementtable::Row& r) { ADD_FAILURE() << "no refusal rows: " << r.text; });
    EXPECT_EQ(checked[0], 114u);
    EXPECT_EQ(checked[1], 114u);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranWideKinds, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranMixedKinds, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
