// What program files declare reaches the library as declared: items of
// JUSTIFIED RIGHT receive values on the right, and numeric-edited pictures
// with P edit the value at the picture's scale. Each row of the frozen table
// (data/cobol_program_files.txt, made by gen/gen_cobol_program_files.py from
// GnuCOBOL) is run through the entry points in programs of 32- and 64-bit
// addresses and every byte of the record compared with the compiler's; then
// the national items GnuCOBOL does not hold as the mainframe does, and the
// records themselves.

#include <string>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"
#include "HostRecordAccess.h"

namespace {

class CobolProgramFiles : public cobolrecord::RecordTable {
protected:
    CobolProgramFiles() : RecordTable("cobol_program_files.txt", 30) {}

    const _TYPE_ENTRY& record(const char* name)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        const _TYPE_ENTRY* e = v == nullptr ? nullptr : host->records().type(v->type);
        EXPECT_NE(e, nullptr) << name;
        static const _TYPE_ENTRY none{};
        return e != nullptr ? *e : none;
    }
};

TEST_P(CobolProgramFiles, JustifiedItemsAndScaledEditedPicturesAnswerAsGnuCobol)
{
    checkRows();
}

// National items of JUSTIFIED RIGHT: a shorter value takes national blanks
// (0x0020) on the left, a longer one is cut on the left; a VALUE fills from
// the left; an item without the clause keeps filling from the left.
TEST_P(CobolProgramFiles, NationalJustifiedItemsReceiveOnTheRight)
{
    EXPECT_EQ(bytesOf("NJ"), "0041004200200020");
    const Stored cases[] = {
        {"MOVE N'XY' TO NJ", "NJ", "0020002000580059"},
        {"MOVE N'ABCDEF' TO NJ", "NJ", "0043004400450046"},
        {"MOVE NK TO NJ", "NJ", "0041004200200020"},
        {"MOVE N'XY' TO NK", "NK", "0058005900200020"},
    };
    for (const Stored& c : cases)
        checkStored(c);
}

// The records carry the clauses: the string record's justified flag (0x40)
// on the justified items alone, and the edited record's scale: the count of
// trailing P's, or minus the count of leading P's and digit positions.
TEST_P(CobolProgramFiles, RecordsCarryTheJustifiedFlagAndThePicturesScale)
{
    for (const char* name : {"J5", "K5", "J3"})
        EXPECT_TRUE(stringIsJustified(record(name).charstring)) << name;
    EXPECT_FALSE(stringIsJustified(record("S9").charstring));
    EXPECT_TRUE(stringIsJustified(record("NJ").nationalString));
    EXPECT_FALSE(stringIsJustified(record("NK").nationalString));
    const struct {
        const char* name;
        int precision;
        int scale;
        unsigned length;
    } edited[] = {{"E1", 3, 2, 3},  {"E2", 3, 2, 3},  {"E3", 2, 2, 3}, {"E4", 3, 2, 4},
                  {"E5", 2, -4, 3}, {"E6", 2, -4, 3}, {"E7", 3, 2, 4}};
    for (const auto& e : edited) {
        SCOPED_TRACE(e.name);
        const TNnumeric_edited& r = record(e.name).numericEdited;
        EXPECT_EQ(int{r.precision}, e.precision);
        EXPECT_EQ(int{r.scale}, e.scale);
        EXPECT_EQ(r.length, e.length);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolProgramFiles, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
