// Decimal numerals read and rounded to hexadecimal floating point: the
// spellings a numeral takes (a point on either side, an exponent letter of
// C, COBOL or Fortran), the texts that are no decimal numeral, and values
// far beyond the range on either side, decided without building their
// powers of ten. The 8-byte images are Python's fractions rounded to the
// nearest, a tie to the even fraction (tests/gen/cobol_oracle.py hfp).

#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "datatypes/HexFloatFromDecimal.h"

namespace {

TEST(HexFloatFromDecimal, NumeralsOfEverySpellingRoundToTheNearest)
{
    const struct {
        const char* text;
        std::uint64_t word;
    } cases[] = {
        {"1.", 0x4110000000000000},       {".5", 0x4080000000000000},
        {"1.5d3", 0x435DC00000000000},    {"-0.25Q1", 0xC128000000000000},
        {"+7E-2", 0x4011EB851EB851EC},    {"0.000123456789012345678901234567890123456789", 0x3D81742DF0C05BA2},
        {"-000.000", 0x8000000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HexFloatFromDecimal::Numeral numeral;
        ASSERT_TRUE(HexFloatFromDecimal::read(c.text, std::strlen(c.text), numeral));
        std::uint64_t word = 1;
        EXPECT_EQ(numeral.encode(8, word), HexFloatFromDecimal::Stored);
        EXPECT_EQ(word, c.word);
    }
}

TEST(HexFloatFromDecimal, TextsThatAreNoDecimalNumeral)
{
    for (const char* text : {"", "+", ".", "1e", "1e+", "1.5f", " 1", "1 ", "0x1p3", "1.2.3", "inf", "nan", "1e5x"}) {
        HexFloatFromDecimal::Numeral numeral;
        EXPECT_FALSE(HexFloatFromDecimal::read(text, std::strlen(text), numeral)) << "'" << text << "'";
    }
}

TEST(HexFloatFromDecimal, FarOutsideTheRangeWithoutItsPowersOfTen)
{
    const struct {
        const char* text;
        HexFloatFromDecimal::Outcome outcome;
    } cases[] = {
        {"1e999999999999", HexFloatFromDecimal::Overflow},
        {"-7.3e75", HexFloatFromDecimal::Overflow},
        {"7.2370055773322621e75", HexFloatFromDecimal::Stored},
        {"1e-999999999999", HexFloatFromDecimal::Underflow},
        {"2.7e-79", HexFloatFromDecimal::Underflow},
        {"5.4e-79", HexFloatFromDecimal::Stored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HexFloatFromDecimal::Numeral numeral;
        ASSERT_TRUE(HexFloatFromDecimal::read(c.text, std::strlen(c.text), numeral));
        std::uint64_t word = 0;
        EXPECT_EQ(numeral.encode(8, word), c.outcome);
    }
}

} // namespace
