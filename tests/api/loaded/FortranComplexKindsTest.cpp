// COMPLEX results of every kind against gfortran, in programs of 32- and
// 64-bit addresses: data/fortran_complex_kinds.txt and its program file,
// made by gen/gen_fortran_complex_kinds.py. A COMPLEX(4) or COMPLEX(8)
// result is a value of its kind (w8 = z4 / 7 stores 3FDB6DB6E0000000, not
// the long double's 3FDB6DB6DB6DB6DB; a COMPLEX(4) part past the kind's
// range is an infinity), and a division whose divisor's squares leave the
// range gives the quotient the kind holds (z16 / 1.0q3000 is 3e-3000, not 0;
// z16 / 3.4q-4932 no division by zero). Each part may be one unit of its
// kind from gfortran's, which rounds inside the operation; a COMPLEX(16)
// part agrees to the host's long double's 64 significand bits, within
// four units of the last.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;

class FortranComplexKinds : public statementtable::StatementTable {
protected:
    FortranComplexKinds() : StatementTable("fortran_complex_kinds.prog", 11, "gfortran") {}
};

// A count of units of up to 128 bits, kept as two 64-bit halves so that
// every target's compiler has it (32-bit ones have no 128-bit integer).
struct Units {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    // count << shift, for a shift below 128.
    static Units shifted(std::uint64_t count, int shift)
    {
        Units u;
        if (shift == 0) {
            u.low = count;
        } else if (shift < 64) {
            u.high = count >> (64 - shift);
            u.low = count << shift;
        } else {
            u.high = count << (shift - 64);
        }
        return u;
    }
    static Units all() { return {~std::uint64_t{0}, ~std::uint64_t{0}}; }

    friend bool operator==(const Units& a, const Units& b) { return a.high == b.high && a.low == b.low; }
    friend bool operator<(const Units& a, const Units& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; }
    friend bool operator<=(const Units& a, const Units& b) { return !(b < a); }
    friend Units operator-(const Units& a, const Units& b)
    {
        return {a.high - b.high - (a.low < b.low ? 1 : 0), a.low - b.low};
    }
    friend std::ostream& operator<<(std::ostream& out, const Units& u)
    {
        const std::ios::fmtflags flags = out.flags();
        out << "0x" << std::hex << u.high << ':' << u.low;
        out.flags(flags);
        return out;
    }
};

// The distance of two IEEE images of one part (big-endian hexadecimal, up to
// 32 digits), in units of the image's last bit; a sign that differs is far.
Units distance(const std::string& got, const std::string& want)
{
    auto value = [](const std::string& hex) {
        Units v;
        for (char c : hex) {
            v.high = v.high << 4 | v.low >> 60;
            v.low = v.low << 4 | static_cast<unsigned>(std::stoi(std::string(1, c), nullptr, 16));
        }
        return v;
    };
    const Units g = value(got);
    const Units w = value(want);
    const int signBit = static_cast<int>(4 * got.size() - 1);
    const bool gNegative = signBit < 64 ? (g.low >> signBit & 1) != 0 : (g.high >> (signBit - 64) & 1) != 0;
    const bool wNegative = signBit < 64 ? (w.low >> signBit & 1) != 0 : (w.high >> (signBit - 64) & 1) != 0;
    if (gNegative != wNegative)
        return g == w ? Units{} : Units::all();
    return w < g ? g - w : w - g;
}

TEST_P(FortranComplexKinds, EachResultIsAValueOfItsKind)
{
    unsigned rows = 0;
    for (const statementtable::TabLine& t : statementtable::tabRows("fortran_complex_kinds.txt")) {
        const std::vector<std::string>& f = t.fields;
        ASSERT_EQ(f.size(), 3u) << f.at(0);
        SCOPED_TRACE(f[0]);
        restore();
        EXPECT_EQ(run(f[0]), std::make_pair(storesAValue, UBYTE2(0)));
        const ProgramFile::Variable* receiver = program.find(f[0].substr(0, f[0].find(' ')));
        ASSERT_NE(receiver, nullptr);
        const std::string got = statementtable::hex(host->memory().bytes(receiver->address, receiver->size));
        ASSERT_EQ(got.size(), f[1].size());
        // One unit of the kind: of a float's last bit in a double's image,
        // of a double's, four of the long double's 64th bit in binary128's (an operand already
        // rounded to 64 bits, the quotient rounded again).
        const int kind = std::stoi(f[2]);
        const Units unit = Units::shifted(1, kind == 4 ? 29 : kind == 8 ? 0 : 51);
        const std::size_t half = got.size() / 2;
        for (std::size_t part : {std::size_t{0}, half}) {
            const std::string g = got.substr(part, half);
            const std::string w = f[1].substr(part, half);
            EXPECT_LE(distance(g, w), unit)
                << (part == 0 ? "real part " : "imaginary part ") << g << ", gfortran " << w;
        }
        ++rows;
    }
    EXPECT_GT(rows, 20u) << "no table at " << dataFile("fortran_complex_kinds.txt");
}

// COMPLEX quotients with zero parts of every kind, against gfortran's
// compiled division: data/fortran_complex_zero_signs.txt, made by
// gen/gen_fortran_complex_zero_signs.py. Every quotient there is exact, so
// each image is gfortran's to the bit, the sign of each zero part too:
// (-1, 0) / (-1, 0) is (1, -0), (0, 0) / (-1, 0) is (-0, -0), and a REAL
// divisor r divides as (r, +0) does.
class FortranComplexZeroSigns : public statementtable::StatementTable {
protected:
    FortranComplexZeroSigns() : StatementTable("fortran_complex_zero_signs.prog", 11, "gfortran") {}
};

TEST_P(FortranComplexZeroSigns, QuotientsKeepGfortransZeroSigns)
{
    unsigned rows = 0;
    for (const statementtable::TabLine& t : statementtable::tabRows("fortran_complex_zero_signs.txt")) {
        const std::vector<std::string>& f = t.fields;
        ASSERT_EQ(f.size(), 2u) << f.at(0);
        SCOPED_TRACE(f[0]);
        restore();
        EXPECT_EQ(run(f[0]), std::make_pair(storesAValue, UBYTE2(0)));
        const ProgramFile::Variable* receiver = program.find(f[0].substr(0, f[0].find(' ')));
        ASSERT_NE(receiver, nullptr);
        EXPECT_EQ(statementtable::hex(host->memory().bytes(receiver->address, receiver->size)), f[1]);
        ++rows;
    }
    EXPECT_GT(rows, 500u) << "no table at " << dataFile("fortran_complex_zero_signs.txt");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranComplexZeroSigns, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

// REAL and COMPLEX expressions of one to three operands over every kind,
// stored into receivers of every kind, against gfortran:
// data/fortran_expressions.txt, made by gen/gen_fortran_expressions.py.
class FortranExpressions : public statementtable::StatementTable {
protected:
    FortranExpressions() : StatementTable("fortran_expressions.prog", 11, "gfortran") {}
};

TEST_P(FortranExpressions, StoreWhatGfortranStores)
{
    unsigned rows = 0;
    for (const statementtable::TabLine& t : statementtable::tabRows("fortran_expressions.txt")) {
        const std::vector<std::string>& f = t.fields;
        ASSERT_EQ(f.size(), 4u) << f.at(0);
        SCOPED_TRACE(f[0]);
        restore();
        ++rows;
        // A division by a divisor its kind holds as zero is refused, and
        // nothing is stored.
        if (f[3] == "zero") {
            EXPECT_EQ(run(f[0]), std::make_pair(storesAValue, UBYTE2(10007)));
            EXPECT_EQ(storage(), initial);
            continue;
        }
        EXPECT_EQ(run(f[0]), std::make_pair(storesAValue, UBYTE2(0)));
        const ProgramFile::Variable* receiver = program.find(f[0].substr(0, f[0].find(' ')));
        ASSERT_NE(receiver, nullptr);
        const std::string got = statementtable::hex(host->memory().bytes(receiver->address, receiver->size));
        ASSERT_EQ(got.size(), f[1].size());
        // The bits of the receiver's part and of the computation (REAL(16)
        // in the host's long double: 64); operations each rounded once to
        // their kind give gfortran's bytes (a long double result rounded
        // again to a smaller receiver may take one unit), a COMPLEX product
        // or quotient up to four units of the bits it was computed to.
        const bool complexReceiver = f[0][0] == 'w';
        const std::size_t half = complexReceiver ? got.size() / 2 : got.size();
        const int receiverBits = half == 8 ? 24 : half == 16 ? 53 : 113;
        const int kind = std::stoi(f[2]);
        const int computedBits = kind == 4 ? 24 : kind == 8 ? 53 : 64;
        const int bits = std::min(receiverBits, computedBits);
        Units allowed;
        if (f[3] == "complex")
            allowed = Units::shifted(4, receiverBits - bits);
        else if (kind == 16)
            allowed = Units::shifted(receiverBits == 113 ? 4 : 1, receiverBits == 113 ? 113 - 64 : 0);
        // A zero there may be of the exact value's sign, where gfortran adds
        // underflowed steps into +0.
        const auto zero = [](const std::string& part) {
            return (part[0] == '0' || part[0] == '8') && part.find_first_not_of('0', 1) == std::string::npos;
        };
        for (std::size_t part = 0; part < got.size(); part += half) {
            const std::string g = got.substr(part, half);
            const std::string w = f[1].substr(part, half);
            if (f[3] == "complex" && zero(g) && zero(w))
                continue;
            EXPECT_LE(distance(g, w), allowed)
                << (part == 0 ? "real part " : "imaginary part ") << g << ", gfortran " << w;
        }
    }
    EXPECT_GT(rows, 500u) << "no table at " << dataFile("fortran_expressions.txt");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranExpressions, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranComplexKinds, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
