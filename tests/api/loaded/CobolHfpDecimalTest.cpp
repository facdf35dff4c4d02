// Decimal numbers moved into COMP-1 and COMP-2 items: literals of 1 to 31
// digits at every position of the point, both signs, values at and beside
// the ties of each format's last fraction bit, moved straight, by COMPUTE
// and through packed, zoned, national, binary and P-scaled senders, in
// programs of 32- and 64-bit addresses. The frozen table
// (data/cobol_hfp_decimal.txt, made by gen/gen_cobol_hfp_decimal.py) holds
// each exact value rounded to the nearest value of the format, a tie to the
// even fraction, and the COMP-2 item then compares equal to the literal
// moved into it: 12.345 into COMP-2 is 41C5851EB851EB85, not the
// 41C5851EB851EB88 a binary double between them gives.

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

class CobolHfpDecimal : public cobolrecord::RecordTable {
protected:
    CobolHfpDecimal() : RecordTable("cobol_hfp_decimal.txt", 900) {}
};

TEST_P(CobolHfpDecimal, DecimalNumbersRoundStraightToTheNearestHexadecimalFloat)
{
    checkRows();
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolHfpDecimal, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
