// Decimal numerals read and rounded to hexadecimal floating point: the
// spellings a numeral takes (a point on either side, an exponent letter of
// C, COBOL or Fortran), the texts that are no decimal numeral, and values
// far beyond the range on either side, decided without building their
// powers of ten. The images are Python's fractions rounded to the nearest,
// a tie to the even fraction (tests/gen/cobol_oracle.py hfp).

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

// The 16-byte form: a fraction of 28 hexadecimal digits over two halves,
// the low half with the sign and a characteristic 14 below the high one's
// (modulo 128).
TEST(HexFloatFromDecimal, SixteenBytesRoundToTheNearestOfTwentyEightDigits)
{
    const struct {
        const char* text;
        HexFloatFromDecimal::Outcome outcome;
        const char* image;
    } cases[] = {
        {"0.1", HexFloatFromDecimal::Stored, "4019999999999999329999999999999A"},
        {"-2.5E-10", HexFloatFromDecimal::Stored, "B9112E0BE826D694ABB2E62D01511F13"},
        {"0.99999999999999999999999999999999999999", HexFloatFromDecimal::Stored, "41100000000000003300000000000000"},
        {"7.23700557733226221397318656304299285E+75", HexFloatFromDecimal::Stored, "7FFFFFFFFFFFFFFF71FFFFFFFFFFFFFF"},
        {"7.237005577332262213973186563042994E75", HexFloatFromDecimal::Overflow, nullptr},
        {"5.39760534693402789086646991425024973194750022777267586563981E-79", HexFloatFromDecimal::Stored,
         "00100000000000007200000000000000"},
        {"5.397605346934027351105935220847E-79", HexFloatFromDecimal::Underflow, nullptr},
        {"-0.0", HexFloatFromDecimal::Stored, "80000000000000008000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        HexFloatFromDecimal::Numeral numeral;
        ASSERT_TRUE(HexFloatFromDecimal::read(c.text, std::strlen(c.text), numeral));
        unsigned char image[16];
        std::memset(image, 0xEE, sizeof image);
        EXPECT_EQ(numeral.encode(16, image), c.outcome);
        std::string shown;
        for (const unsigned char b : image) {
            static const char digits[] = "0123456789ABCDEF";
            shown += digits[b >> 4];
            shown += digits[b & 0xF];
        }
        // A refusal leaves the image as it was.
        EXPECT_EQ(shown, c.image != nullptr ? c.image : std::string(32, 'E'));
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
