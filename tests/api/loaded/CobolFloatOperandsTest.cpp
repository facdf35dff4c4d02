// COMPUTEs into a COMP-2 item with a COMP-1 or COMP-2 operand and a decimal
// operand of every sender kind (packed, zoned, national, binary, a
// literal), every operator, either order, in programs of 32- and 64-bit
// addresses, against exact arithmetic: data/cobol_float_operands.txt and
// its program file, made by gen/gen_cobol_float_operands.py. The statement
// computes in binary floating point and stores through a double: the last
// hexadecimal digit may be a double's spacing from the nearest value (up to
// eight units, by the bits of the leading hexadecimal digit). No decimal
// operand is cut to the COMP-1 item's precision (ZV + H0 stored 123456784).

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;

class CobolFloatOperands : public statementtable::StatementTable {
protected:
    CobolFloatOperands() : StatementTable("cobol_float_operands.prog", 6, "the exact value") {}

    std::uint64_t itemBits(const char* name)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        if (v == nullptr)
            return 0;
        std::uint64_t bits = 0;
        for (std::uint8_t b : host->memory().bytes(v->address, v->size))
            bits = bits << 8 | b;
        return bits;
    }
};

TEST_P(CobolFloatOperands, DecimalOperandsKeepTheirDigitsBesideAFloatingItem)
{
    std::ifstream in(dataFile("cobol_float_operands.txt"));
    std::string line;
    unsigned rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t tab = line.find('\t');
        const std::string text = line.substr(0, tab);
        const std::uint64_t nearest = std::stoull(line.substr(tab + 1), nullptr, 16);
        SCOPED_TRACE(text);
        restore();
        EXPECT_EQ(run(text), std::make_pair(storesAValue, UBYTE2(0)));
        const std::uint64_t got = itemBits("F2");
        // A double holds 52 bits after the leading one; the hexadecimal
        // fraction 52 more after its leading digit's bits.
        unsigned leading = static_cast<unsigned>(nearest >> 52) & 0xFu;
        std::uint64_t spacing = 1;
        for (; leading > 1; leading >>= 1)
            spacing <<= 1;
        EXPECT_LE(got > nearest ? got - nearest : nearest - got, spacing)
            << std::hex << std::uppercase << "F2 holds " << got << ", the nearest is " << nearest;
        ++rows;
    }
    EXPECT_GT(rows, 500u) << "no table at " << dataFile("cobol_float_operands.txt");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolFloatOperands, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
