/*
 * Checks ZfloatingPoint's conversions between a host long double and stored images of 4, 8 and 16
 * bytes, in hexadecimal floating point and in IEEE binary form, along with the word accessors of
 * ZhexFP32, ZhexFP128 and ZieeeFP128. One test replays a table file of expected writes and reads,
 * and the others use hand-picked images and seeded random values. Writes go through writeForm,
 * which prefills the buffer, turns an InvalidOp RTRC_NotSupported into the text "refused", and
 * otherwise returns the image as uppercase hex, so expectations compare as strings. The
 * FloatFormatRefusals fixture adds a test host whose collected texts show how a refusal is
 * reported.
 */
#include <gtest/gtest.h>

#include "datatypes/ZfloatingPoint.h"
#include "datatypes/ZhexFP128.h"
#include "datatypes/ZhexFP32.h"
#include "datatypes/ZieeeFP128.h"
#include "services/InvalidOp.h"
#include "testhost/TestHostFixture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Takes two characters per byte, so "C110" gives {0xC1, 0x10}. An odd trailing character is
// dropped, and a pair with no hex digit to parse makes std::stoul throw std::invalid_argument.
Bytes fromHex(std::string const& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string toHex(unsigned char const* bytes, std::size_t size)
{
    static char const digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

std::string toHex(Bytes const& bytes)
{
    return toHex(bytes.data(), bytes.size());
}

// The end pointer is not checked, so text strtold cannot parse reads as 0. strtold also accepts
// spellings such as "inf", "nan" and "0x1p-3".
long double parseValue(std::string const& text)
{
    return std::strtold(text.c_str(), nullptr);
}

// Same value, zeros with the same sign, NaN matching NaN of the same sign.
bool sameValue(long double a, long double b)
{
    // Needed because == holds for -0 against +0 and never for NaN. Here -0.0 against 0.0 is false,
    // and a NaN against a NaN of the same sign is true, whatever the payload.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

std::string show(long double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%La", v);
    return text;
}

// Writes value in the given form; "refused" when the conversion throws
// RTRC_NotSupported.
std::string writeForm(unsigned int size, bool hex, long double value, bool& result)
{
    // 0xEE marks bytes the conversion did not write, so any byte left unwritten shows as EE in the
    // returned text. On a refusal, result is left as the caller set it, and an InvalidOp of
    // another code also returns "refused" after the failed expectation.
    Bytes out(size, 0xEE);
    try {
        result = ZfloatingPoint::ldToZfp(out.data(), size, hex, value);
    } catch (InvalidOp const& error) {
        EXPECT_EQ(error.code(), InvalidOp::RTRC_NotSupported);
        return "refused";
    }
    return toHex(out);
}

// Cases computed by an exact rational model (tests/datatypes/gen), frozen
// into a table: every write and read of the hexadecimal forms and of the
// 16-byte IEEE form.
TEST(FloatFormats, AgreeWithTheExactModel)
{
    // The table's directory comes from the environment. ASSERT ends the test at once when the
    // variable is unset or the file cannot be opened.
    char const* dir = std::getenv("NORVEXA_TEST_DATA");
    ASSERT_NE(dir, nullptr);
    std::ifstream in(std::string(dir) + "/float_formats.txt");
    ASSERT_TRUE(in) << "float_formats.txt missing";

    // Counts the data lines handled; the final check for more than 1000 keeps an empty or cut-down
    // table from passing.
    int checked = 0;
    std::string line;
    while (std::getline(in, line)) {
        // Each data line holds a kind and three fields. For a write they are the value, the
        // expected image, and "1", "0" or "refused" for the result; for a read they are the image,
        // then the expected value or "refused".
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string kind, a, b, c;
        fields >> kind >> a >> b >> c;
        // The kind is 'w' for a write (any other first letter reads), followed by the form and its
        // size. For example, "whex8" gives hex with size 8, read from the text after the three
        // letters; a form not starting with "hex" takes its size after four letters.
        bool const write = kind[0] == 'w';
        std::string const form = kind.substr(1);
        bool const hex = form.rfind("hex", 0) == 0;
        unsigned int const size = static_cast<unsigned int>(std::stoul(form.substr(hex ? 3 : 4)));
        if (write) {
            bool result = false;
            std::string const got = writeForm(size, hex, parseValue(a), result);
            if (c == "refused") {
                EXPECT_EQ(got, "refused") << line;
            } else {
                EXPECT_EQ(got, b) << line;
                EXPECT_EQ(result, c == "1") << line;
            }
        } else {
            Bytes const bytes = fromHex(a);
            // ASSERT stops the whole table at the first image whose length disagrees with its
            // size, because the reader would otherwise run past the bytes.
            ASSERT_EQ(bytes.size(), size) << line;
            if (b == "refused") {
                try {
                    // A refused read must carry RTRC_NotSupported with isInexactValue set. A
                    // returned value counts as a failure and is shown exactly.
                    long double const got = ZfloatingPoint::ldFromZfp(bytes.data(), size, hex);
                    ADD_FAILURE() << line << " not refused: " << show(got);
                } catch (InvalidOp const& error) {
                    EXPECT_EQ(error.code(), InvalidOp::RTRC_NotSupported) << line;
                    EXPECT_TRUE(error.isInexactValue()) << line;
                }
            } else {
                long double const got = ZfloatingPoint::ldFromZfp(bytes.data(), size, hex);
                EXPECT_TRUE(sameValue(got, parseValue(b))) << line << " got " << show(got);
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}

TEST(FloatFormats, HexadecimalShortAndLongExamples)
{
    // Worked example: 41100000 has sign 0, characteristic 0x41 (16^(0x41-64) = 16) and a fraction
    // of 0x100000 over 16^6, which is 1/16, so the value is 16 * 1/16 = 1. Likewise 40400000 is
    // 16^0 * 4/16 = 0.25. result is false where the value could not be held, being clamped to the
    // largest magnitude or flushed to zero.
    struct Case {
        unsigned int size;
        long double value;
        char const* bytes;
        bool result;
    } const cases[] = {
        {4, 1.0L, "41100000", true},
        {4, -1.0L, "C1100000", true},
        {4, 0.25L, "40400000", true},
        {4, 0.0L, "00000000", true},
        {4, -0.0L, "80000000", true},
        {8, 1e300L, "7FFFFFFFFFFFFFFF", false},
        {8, -1e300L, "FFFFFFFFFFFFFFFF", false},
        {8, 1e-300L, "0000000000000000", false}, // below 16^-65: flushed
        {4, 4.9e-324L, "00000000", false},       // subnormal double: flushed
        {4, 1e-4000L, "00000000", false},        // underflows the double: flushed
        {8, -1e-4000L, "8000000000000000", false},
        {8, 0.1L, "4019999999999999", true}, // the long double 0.1 cut, not rounded to double first
    };
    // result starts opposite to the expectation, so a conversion that never assigns it fails the
    // second check.
    for (auto const& c : cases) {
        bool result = !c.result;
        EXPECT_EQ(writeForm(c.size, true, c.value, result), c.bytes) << show(c.value);
        EXPECT_EQ(result, c.result) << show(c.value);
    }
}

TEST(FloatFormats, HexadecimalZeroFractionIsZeroWhateverTheCharacteristic)
{
    // Each image has a zero fraction with a different characteristic and sign, and each must read
    // as zero carrying the sign of byte 0's top bit.
    for (char const* hex : {"45000000", "7F000000", "00000000", "C5000000", "80000000"}) {
        Bytes const bytes = fromHex(hex);
        long double const v = ZfloatingPoint::ldFromZfp(bytes.data(), 4, true);
        EXPECT_EQ(v, 0.0L) << hex;
        EXPECT_EQ(std::signbit(v), (bytes[0] & 0x80) != 0) << hex;
    }
    // In the 16-byte form, a zero high-order fraction does not make the value zero while the
    // low-order part's fraction is nonzero.
    Bytes const extended = fromHex("C500000000000000"
                                   "3312345600000000");
    long double const v = ZfloatingPoint::ldFromZfp(extended.data(), 16, true);
    EXPECT_NE(v, 0.0L); // the low-order fraction still counts
}

// The short form truncates: its magnitude never exceeds that of the double,
// and the long form holds every double in range exactly.
TEST(FloatFormats, HexadecimalTruncatesAndLongFormIsExactForDoubles)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::uint64_t bits = random();
        // Replaces the 11-bit exponent field with a biased exponent from 773 to 1272, giving
        // normal doubles of binary exponent -250 to 249. These lie inside the hexadecimal range,
        // so both writes must report true; the sign and significand bits stay random.
        bits = (bits & ~(std::uint64_t{0x7FF} << 52)) |
               (static_cast<std::uint64_t>(1023 - 250 + static_cast<int>(random() % 500)) << 52);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        unsigned char shortForm[4], longForm[8];
        ASSERT_TRUE(ZfloatingPoint::ldToZfp(shortForm, 4, true, d));
        ASSERT_TRUE(ZfloatingPoint::ldToZfp(longForm, 8, true, d));
        long double const truncated = ZfloatingPoint::ldFromZfp(shortForm, 4, true);
        // Truncation can only remove magnitude, never add it, for either sign.
        EXPECT_LE(std::fabs(truncated), std::fabs(static_cast<long double>(d)));
        // 24 fraction bits with a nonzero leading digit keep at least 21 bits.
        EXPECT_LT(std::fabs(d - truncated), std::ldexp(std::fabs(d), -20));
        // The 8-byte form's 56 fraction bits hold a 53-bit significand at any of its four
        // alignments within the leading hex digit, so the read must match exactly.
        EXPECT_EQ(ZfloatingPoint::ldFromZfp(longForm, 8, true), static_cast<long double>(d));
        EXPECT_NE(shortForm[1] & 0xF0, 0); // normalised: leading digit nonzero
    }
}

TEST(FloatFormats, ExtendedHexadecimalReadsTheSecondPartWithTheFirstCharacteristic)
{
    struct Case {
        char const* bytes;
        long double value;
    } const cases[] = {
        // 1 + 2^55 units of 16^-28: 1 + 2^-53, whatever the low part's own
        // sign and characteristic say.
        {"4110000000000000"
         "3380000000000000",
         1.0L + std::ldexp(1.0L, -53)},
        {"4110000000000000"
         "C080000000000000",
         1.0L + std::ldexp(1.0L, -53)},
        {"C110000000000000"
         "3380000000000000",
         -1.0L - std::ldexp(1.0L, -53)},
        {"4110000000000000"
         "0000000000000000",
         1.0L},
        {"0000000000000000"
         "0000000000000000",
         0.0L},
        {"8000000000000000"
         "8000000000000000",
         -0.0L},
    };
    // Besides the value, ZhexFP128 splits each image into two 64-bit words, and the first stored
    // byte of each half must be the top byte of its word.
    for (auto const& c : cases) {
        Bytes const bytes = fromHex(c.bytes);
        long double const v = ZfloatingPoint::ldFromZfp(bytes.data(), 16, true);
        EXPECT_TRUE(sameValue(v, c.value)) << c.bytes << " got " << show(v);
        ZhexFP128 const parts(bytes.data());
        EXPECT_EQ(toHex(bytes), c.bytes);
        EXPECT_EQ(parts.highWord() >> 56, bytes[0]);
        EXPECT_EQ(parts.lowWord() >> 56, bytes[8]);
    }
}

TEST(FloatFormats, ExtendedHexadecimalHoldsEveryLongDoubleExactly)
{
    // The 112 bits of the two fractions hold a 64-bit significand whatever
    // its alignment to a hexadecimal digit: a long double that rounds up to
    // its double, or one past a double's 53 bits, loses nothing.
    std::mt19937_64 random(11);
    // Each value has a full 64-bit significand with its top bit set, scaled into [2^k, 2^(k+1))
    // for k from -200 to 199 and given a random sign. For example, k = 0 gives a value in [1, 2).
    for (int i = 0; i < 20000; ++i) {
        long double const v = std::ldexp(static_cast<long double>(random() | (std::uint64_t{1} << 63)),
                                         -63 + static_cast<int>(random() % 400) - 200) *
                              ((random() & 1) ? -1 : 1);
        unsigned char bytes[16];
        ASSERT_TRUE(ZfloatingPoint::ldToZfp(bytes, 16, true, v));
        EXPECT_EQ(ZfloatingPoint::ldFromZfp(bytes, 16, true), v) << toHex(bytes, sizeof bytes);
        // The high-order part alone is the value cut to 14 hexadecimal
        // digits: of its sign, no larger, less than a unit of its last digit
        // below.
        long double const high = ZfloatingPoint::ldFromZfp(bytes, 8, true);
        // This is one unit of the high part's 14th fraction digit: 16^(characteristic-64) * 16^-14
        // = 2^(4*(characteristic-64) - 56). Characteristic 0x41 gives 2^-52.
        long double const unit = std::ldexp(1.0L, 4 * ((bytes[0] & 0x7F) - 64) - 56);
        EXPECT_EQ(std::signbit(high), std::signbit(v));
        EXPECT_LE(std::fabs(high), std::fabs(v));
        EXPECT_LT(std::fabs(v) - std::fabs(high), unit);
    }
}

TEST(FloatFormats, IeeeExtendedExamples)
{
    // 1.0 stores the exponent bias 16383 as 0x3FFF with every fraction bit zero, and 1.5 sets only
    // the top fraction bit. max() fills 63 fraction bits below the implicit one and leaves the
    // rest of the 112 zero.
    struct Case {
        long double value;
        char const* bytes;
    } const cases[] = {
        {1.0L, "3FFF0000000000000000000000000000"},
        {1.5L, "3FFF8000000000000000000000000000"},
        {0.75L, "3FFE8000000000000000000000000000"},
        {-2.0L, "C0000000000000000000000000000000"},
        {-0.0L, "80000000000000000000000000000000"},
        {-INFINITY, "FFFF0000000000000000000000000000"},
        {std::numeric_limits<long double>::quiet_NaN(), "7FFFFF00000000000000000000000000"},
        {std::numeric_limits<long double>::signaling_NaN(), "7FFF0100000000000000000000000000"},
        {-std::numeric_limits<long double>::quiet_NaN(), "FFFFFF00000000000000000000000000"},
        {std::numeric_limits<long double>::max(), "7FFEFFFFFFFFFFFFFFFE000000000000"},
        {std::numeric_limits<long double>::min(), "00010000000000000000000000000000"},
    };
    // Every write, infinity and NaN included, must return true and read back through sameValue,
    // which matches zeros by sign and NaNs only by sign.
    for (auto const& c : cases) {
        bool result = false;
        EXPECT_EQ(writeForm(16, false, c.value, result), c.bytes) << show(c.value);
        EXPECT_TRUE(result);
        Bytes const bytes = fromHex(c.bytes);
        EXPECT_TRUE(sameValue(ZfloatingPoint::ldFromZfp(bytes.data(), 16, false), c.value)) << c.bytes;
    }
}

TEST(FloatFormats, ShortAndLongIeeeRoundToNearestAndReadBack)
{
    struct Case {
        unsigned int size;
        long double value;
        char const* bytes;
    } const cases[] = {
        {4, 1.0L, "3F800000"},         {4, -0.1L, "BDCCCCCD"},        {4, 1e39L, "7F800000"},
        {8, 1.0L, "3FF0000000000000"}, {8, 0.1L, "3FB999999999999A"}, {8, -0.0L, "8000000000000000"},
    };
    // Unlike the hexadecimal forms, these round to nearest. -0.1 ends in CD where truncation would
    // give CC, and 1e39, beyond the 4-byte range, becomes infinity yet still returns true.
    for (auto const& c : cases) {
        bool result = false;
        EXPECT_EQ(writeForm(c.size, false, c.value, result), c.bytes) << show(c.value);
        EXPECT_TRUE(result);
    }
    // Reads are exact: the 8-byte image gives the double nearest 1/3, and the 4-byte image gives
    // the float nearest 0.1, each widened without change.
    Bytes const third = fromHex("3FD5555555555555");
    EXPECT_EQ(ZfloatingPoint::ldFromZfp(third.data(), 8, false), static_cast<long double>(1.0 / 3.0));
    Bytes const tenth = fromHex("3DCCCCCD");
    EXPECT_EQ(ZfloatingPoint::ldFromZfp(tenth.data(), 4, false), static_cast<long double>(0.1f));
}

class FloatFormatRefusals : public TestHostFixture {};

TEST_F(FloatFormatRefusals, SixteenByteFormsRefuseWhatTheyCannotHold)
{
    // The 16-byte hexadecimal write refuses infinity, NaN, and magnitudes outside its range on
    // either side. For the same values, the 8-byte examples above clamp or flush and return false.
    struct Case {
        bool hex;
        long double value;
        char const* function;
    } const cases[] = {
        {true, INFINITY, "static bool ZhexFP128::ldToZfp(void*, ldouble_t)"},
        {true, -INFINITY, "static bool ZhexFP128::ldToZfp(void*, ldouble_t)"},
        {true, NAN, "static bool ZhexFP128::ldToZfp(void*, ldouble_t)"},
        {true, 1e300L, "static bool ZhexFP128::ldToZfp(void*, ldouble_t)"},
        {true, -1e-300L, "static bool ZhexFP128::ldToZfp(void*, ldouble_t)"},
        {true, 1e-4000L, "static bool ZhexFP128::ldToZfp(void*, ldouble_t)"},
    };
    for (auto const& c : cases) {
        unsigned char bytes[16] = {};
        try {
            ZfloatingPoint::ldToZfp(bytes, 16, c.hex, c.value);
            ADD_FAILURE() << "not refused: " << show(c.value);
        } catch (InvalidOp const& error) {
            EXPECT_EQ(error.code(), InvalidOp::RTRC_NotSupported);
            // function() gives the full signature of the refusing converter, ZhexFP128::ldToZfp,
            // rather than the ZfloatingPoint entry point.
            EXPECT_STREQ(error.function(), c.function);
        }
    }
    EXPECT_NE(
        host.texts().at(0).find("InvalidOp RTRC_NotSupported(1) at static bool ZhexFP128::ldToZfp(void*, ldouble_t)("),
        std::string::npos);
}

TEST_F(FloatFormatRefusals, SizesOtherThanFourEightOrSixteen)
{
    // Unsupported sizes, zero included, are handled unevenly: a write returns false and touches
    // none of the 32 prefilled bytes, while a read throws RTRC_NotSupported.
    for (unsigned int size : {0u, 1u, 2u, 10u, 12u, 32u}) {
        for (bool hex : {false, true}) {
            unsigned char bytes[32];
            std::memset(bytes, 0xEE, sizeof bytes);
            EXPECT_FALSE(ZfloatingPoint::ldToZfp(bytes, size, hex, 1.0L)) << size;
            for (unsigned char b : bytes)
                ASSERT_EQ(b, 0xEE) << size; // nothing written
            try {
                ZfloatingPoint::ldFromZfp(bytes, size, hex);
                ADD_FAILURE() << "read of size " << size << " not refused";
            } catch (InvalidOp const& error) {
                EXPECT_EQ(error.code(), InvalidOp::RTRC_NotSupported);
            }
        }
    }
}

TEST_F(FloatFormatRefusals, NullBuffersAreRefusedNotTouched)
{
    EXPECT_THROW(ZfloatingPoint::ldToZfp(nullptr, 8, true, 1.0L), InvalidOp);
    EXPECT_THROW(ZfloatingPoint::ldFromZfp(nullptr, 4, false), InvalidOp);
    // With size 3 the write returns false despite the null buffer, so the size is judged before
    // the buffer.
    EXPECT_FALSE(ZfloatingPoint::ldToZfp(nullptr, 3, true, 1.0L));
}

TEST(FloatFormats, FormatObjectsHoldTheStoredWordInHostOrder)
{
    Bytes const shortHex = fromHex("C1100000");
    // The word is assembled with byte 0 as its most significant byte, and ZieeeFP128 splits its
    // halves the same way, so the final 01 byte becomes lowWord 1.
    EXPECT_EQ(ZhexFP32(shortHex.data()).word(), 0xC1100000u);
    Bytes const ieee = fromHex("3FFF8000000000000000000000000001");
    ZieeeFP128 const wide(ieee.data());
    EXPECT_EQ(wide.highWord(), 0x3FFF800000000000u);
    EXPECT_EQ(wide.lowWord(), 1u);
    EXPECT_EQ(wide.value(), 1.5L); // fraction bits beyond 63 dropped
}

} // namespace

// A 16-byte IEEE subnormal exact in the host's units (2^-16445) is read as
// it is; one from 2^-16383 up, where the host keeps 63 of its bits, rounded
// to them as a normal value is to 64 (to nearest, ties to even; the largest
// round up to 2^-16382, the least normal); any other would read as a number
// of fewer true digits and is refused.
TEST_F(FloatFormatRefusals, SixteenByteSubnormalsReadWhereTheHostKeepsTheirDigits)
{
    // least is 2^-16445, the spacing of host long doubles below 2^-16382, and so one unit in the
    // last of the 63 kept bits.
    const long double least = std::ldexp(1.0L, -16445);
    struct Case {
        char const* bytes;
        long double value; // 0: refused
    } const cases[] = {
        {"0000FFFFFFFFFFFFFFFFFFFFFFFFFFFF", std::ldexp(1.0L, -16382)},
        {"8000FFFFFFFFFFFFFFFFFFFFFFFFFFFF", -std::ldexp(1.0L, -16382)},
        {"0000FFFFFFFFFFFFFFFE7FFFFFFFFFFF", std::ldexp(1.0L, -16382) - least},
        {"0000FFFFFFFFFFFFFFFF000000000000", std::ldexp(1.0L, -16382)},
        {"00008000000000000001000000000000", std::ldexp(1.0L, -16383)},
        {"00008000000000000003000000000000", std::ldexp(1.0L, -16383) + 2 * least},
        {"00000000000000000002000000000000", least},
        {"00000000000000000006000000000000", least * 3},
        {"00007FFFFFFFFFFFFFFFFFFFFFFFFFFF", 0},
        {"00000000000000000002FFFFFFFFFFFF", 0},
        {"00000000000000000000000000000001", 0},
    };
    // A value of 0 marks rows that must throw. In the tie rows, the fraction's top bit gives
    // 2^-16383 and bit 63 is the last kept bit. With 01 in the tenth byte, only bit 64 is set,
    // exactly half a unit, so ties-to-even leaves 2^-16383. With 03, bit 63 is also set, making
    // the kept value odd, so it rounds up to 2^-16383 + 2 * least.
    for (auto const& c : cases) {
        Bytes const image = fromHex(c.bytes);
        const ZieeeFP128 wide(image.data());
        if (c.value == 0) {
            try {
                (void)wide.value();
                ADD_FAILURE() << "not refused: " << c.bytes;
            } catch (InvalidOp const&) {
            }
            continue;
        }
        try {
            EXPECT_EQ(wide.value(), c.value) << c.bytes;
        } catch (InvalidOp const&) {
            ADD_FAILURE() << "refused: " << c.bytes;
        }
    }
}
