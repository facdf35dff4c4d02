// Condition names (level 88) of elementary items of every kind. Each row of
// the frozen table (data/cobol_item_conditions.txt, made by
// gen/gen_cobol_item_conditions.py from GnuCOBOL) is run through the entry
// points in programs of 32- and 64-bit addresses and every byte of the
// record compared with the compiler's: zoned, packed and binary items with
// signs and decimal places, text items, table elements, separate and
// trailing signs; several values, ranges and figurative constants; SET TO
// TRUE. Then national items, which GnuCOBOL does not hold as the mainframe
// does.

#include <string>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

class CobolItemConditions : public cobolrecord::RecordTable {
protected:
    CobolItemConditions() : RecordTable("cobol_item_conditions.txt", 100) {}
};

TEST_P(CobolItemConditions, ConditionNamesOfItemsAnswerAsGnuCobol)
{
    checkRows();
}

// National text and national decimal items, with values shorter than the
// item, ranges and a figurative constant; SET TO TRUE pads the text and
// writes the number in the item's picture.
TEST_P(CobolItemConditions, NationalItemsTestAndSetTheirConditions)
{
    const struct {
        const char* setup;
        const char* text;
        bool answer;
    } conditions[] = {
        {"", "NA-ABC", true},
        {"", "NA-R", true},
        {"", "NA-SP", false},
        {"", "NA-SHORT", false},
        {"MOVE N'ab' TO NA", "NA-SHORT", true},
        {"MOVE N'bz' TO NA", "NA-R", false},
        {"MOVE SPACES TO NA", "NA-SP", true},
        {"", "ND-NEG", true},
        {"MOVE -0.1 TO ND", "ND-NEG", true},
        {"MOVE 0 TO ND", "ND-NEG", false},
        {"MOVE 7.5 TO ND", "ND-SET", true},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(std::string(c.setup) + " / " + c.text);
        restore();
        if (c.setup[0] != '\0') {
            ASSERT_EQ(run(c.setup).evaluated, 0);
        }
        expectCondition(c.text, c.answer);
    }
    const Stored stored[] = {
        {"SET NA-SHORT TO TRUE", "NA", "006100620020"},       {"SET NA-R TO TRUE", "NA", "006100200020"},
        {"SET NA-SP TO TRUE", "NA", "002000200020"},          {"SET ND-SET TO TRUE", "ND", "002B0030003000370035"},
        {"SET ND-NEG TO TRUE", "ND", "002D0039003900390039"},
    };
    for (const Stored& c : stored)
        checkStored(c);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolItemConditions, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
