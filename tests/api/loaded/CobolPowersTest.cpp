// COMPUTEs raising literals and items to powers with fractional exponents,
// into zoned and packed receivers, in programs of 32- and 64-bit addresses,
// against exact arithmetic: data/cobol_powers.txt and its program file, made
// by gen/gen_cobol_powers.py. The receiver holds the exact power cut as a
// MOVE cuts (32.053 ** 10.71 into S9(18) is 13423123956944067, where a
// runtime's powl gave ...066; 48.5 ** 2.22 into S9(3)V9(15) is ...720, where
// the operands held as long doubles gave ...721; 1.69 ** 0.5 is 1.30, whose
// nearest long double lies below it), and no other byte of the program
// changes. The table holds every row its generator makes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;
using statementtable::hex;
using statementtable::tabRows;

class CobolPowers : public statementtable::StatementTable {
protected:
    CobolPowers() : StatementTable("cobol_powers.prog", 6, "the exact value") {}
};

TEST_P(CobolPowers, FractionalExponentsGiveTheExactPowerCutToTheReceiver)
{
    const auto rows = tabRows("cobol_powers.txt");
    ASSERT_GT(rows.size(), 500u) << "no table at " << dataFile("cobol_powers.txt");
    for (const auto& line : rows) {
        const std::vector<std::string>& row = line.fields;
        SCOPED_TRACE(row.at(0));
        restore();
        const ProgramFile::Variable* receiver = program.find(row.at(1).c_str());
        ASSERT_NE(receiver, nullptr);
        EXPECT_EQ(run(row[0]), std::make_pair(storesAValue, UBYTE2(0)));
        std::vector<std::uint8_t> expected = initial;
        const std::string& image = row.at(2);
        for (std::size_t k = 0; k + 1 < image.size(); k += 2)
            expected.at(receiver->address - from + k / 2) =
                static_cast<std::uint8_t>(std::stoul(image.substr(k, 2), nullptr, 16));
        EXPECT_EQ(differences(storage(), expected), "");
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolPowers, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
