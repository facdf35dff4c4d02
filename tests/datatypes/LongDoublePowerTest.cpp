// Powers against exact arithmetic (data/long_double_powers.txt and
// data/packed_powers.txt, made by gen/gen_powers.py from Python's decimal).
// The evaluator computes both itself, through the decimal library: a long
// double power is the exact power rounded once to the nearest long double,
// bit for bit, and a packed power with a fractional exponent is the exact
// power truncated to the places asked for, the same on every platform (the
// C library's powl differs between them by up to thousands of units).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "DataItemValues.h"

#include "datatypes/LongDoublePower.h"
#include "datatypes/PackedDecimal.h"

using namespace dataitemtest;

namespace {

std::vector<std::vector<std::string>> readRows(const char* file)
{
    std::vector<std::vector<std::string>> rows;
    const char* dir = std::getenv("NORVEXA_TEST_DATA");
    std::ifstream in(std::string(dir != nullptr ? dir : "tests/datatypes/data") + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; fields >> f;)
            row.push_back(f);
        rows.push_back(row);
    }
    return rows;
}

// <sign><16 hex digits>p<exponent of the last bit>, or [-]inf.
long double valueOf(const std::string& text)
{
    const bool negative = text[0] == '-';
    const std::string magnitude = text.substr(negative ? 1 : 0);
    long double v = std::numeric_limits<long double>::infinity();
    if (magnitude != "inf") {
        const std::size_t p = magnitude.find('p');
        const std::uint64_t significand = std::stoull(magnitude.substr(0, p), nullptr, 16);
        v = std::ldexp(static_cast<long double>(significand), std::stoi(magnitude.substr(p + 1)));
    }
    return negative ? -v : v;
}

bool sameBits(long double got, long double expected)
{
    if (std::isnan(expected))
        return std::isnan(got);
    return got == expected && std::signbit(got) == std::signbit(expected);
}

// T's digits with its sign as the 31-digit packed result's bytes.
std::string packedHex(const std::string& signedDigits)
{
    const std::string digits = signedDigits.substr(1);
    return std::string(31 - digits.size(), '0') + digits + (signedDigits[0] == '-' ? "D" : "C");
}

} // namespace

TEST(LongDoublePower, ExactPowerRoundedOnceToTheNearestLongDouble)
{
    const auto rows = readRows("long_double_powers.txt");
    ASSERT_GT(rows.size(), 400u) << "long_double_powers.txt was not found or is cut short";
    for (const auto& row : rows) {
        const long double got = longDoublePower(valueOf(row[0]), valueOf(row[1]));
        EXPECT_TRUE(sameBits(got, valueOf(row[2])))
            << row[0] << " ** " << row[1] << " gives " << std::hexfloat << got << ", not " << valueOf(row[2]);
    }
}

TEST(LongDoublePower, ZerosInfinitiesAndNaNsAnswerAsCDoes)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const struct {
        long double base;
        long double exponent;
        long double power;
    } cases[] = {
        {nan, 0.0L, 1.0L},    {nan, -0.0L, 1.0L},   {1.0L, nan, 1.0L},     {1.0L, inf, 1.0L},    {nan, 2.0L, nan},
        {2.0L, nan, nan},     {0.0L, 3.0L, 0.0L},   {-0.0L, 3.0L, -0.0L},  {-0.0L, 2.0L, 0.0L},  {-0.0L, 2.5L, 0.0L},
        {0.0L, -3.0L, inf},   {-0.0L, -3.0L, -inf}, {-0.0L, -2.5L, inf},   {-1.0L, inf, 1.0L},   {-1.0L, -inf, 1.0L},
        {0.5L, inf, 0.0L},    {0.5L, -inf, inf},    {2.0L, inf, inf},      {-2.0L, -inf, 0.0L},  {inf, 2.5L, inf},
        {inf, -2.5L, 0.0L},   {-inf, 3.0L, -inf},   {-inf, 2.0L, inf},     {-inf, -3.0L, -0.0L}, {-inf, -2.0L, 0.0L},
        {-2.0L, 0.5L, nan},   {-2.0L, 3.0L, -8.0L}, {-2.0L, -1.0L, -0.5L}, {1.0L, -7.25L, 1.0L}, {-1.0L, 1e30L, 1.0L},
        {-1.0L, 3.0L, -1.0L}, {4.0L, 0.5L, 2.0L},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(sameBits(longDoublePower(c.base, c.exponent), c.power))
            << c.base << " ** " << c.exponent << " gives " << longDoublePower(c.base, c.exponent);
}

TEST(LongDoublePower, PackedPowerWithAFractionalExponentIsTheExactPowerCut)
{
    const auto rows = readRows("packed_powers.txt");
    ASSERT_GT(rows.size(), 150u) << "packed_powers.txt was not found or is cut short";
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + " ** " + row[1] + " to " + row[2] + " places");
        PackedDecimal p(row[0].c_str());
        const PackedDecimal exponent(row[1].c_str());
        const auto places = static_cast<unsigned>(std::stoi(row[2]));
        if (row[3] == "size" || row[3] == "nopower") {
            EXPECT_EQ(codeOf([&] { p.power(exponent, places); }),
                      row[3] == "size" ? InvalidOp::RTRC_SizeError : InvalidOp::RTRC_NoPower);
            continue;
        }
        p.power(exponent, places);
        EXPECT_EQ(hex(p.bytes()), packedHex(row[3]));
    }
}
