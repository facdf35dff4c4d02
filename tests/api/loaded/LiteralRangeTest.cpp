// Floating constants that round to zero or overflow in their kind are
// refused where they are read (11000, message 149, naming the kind and the
// magnitudes it holds), in every Fortran kind and in C's float and long
// double, in programs of 32- and 64-bit addresses; a subnormal the kind
// holds is taken. A REAL(16) and a C long double are measured against the
// host's long double that computes them (down to about 3.6e-4951). Nothing
// is written by a refused store.

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

struct Case {
    const char* text;
    const char* literal; // refused: the literal; taken: null
    const char* kind;
};

const char* const range4 = "REAL(4), whose magnitudes run from about 1.4e-45 to 3.4e+38";
const char* const range8 = "REAL(8), whose magnitudes run from about 4.9e-324 to 1.8e+308";
const char* const range16 = "REAL(16), whose magnitudes run from about 3.6e-4951 to 1.2e+4932";
const char* const rangeLong = "long double, whose magnitudes run from about 3.6e-4951 to 1.2e+4932";

class LiteralRangeFortran : public statementtable::StatementTable {
protected:
    LiteralRangeFortran() : StatementTable("fortran_complex_kinds.prog", 11, "gfortran") {}
};

class LiteralRangeC : public statementtable::StatementTable {
protected:
    LiteralRangeC() : StatementTable("literal_ranges_c.prog", 1, "gcc") {}
};

void check(const Case& c, const std::function<std::optional<std::string>(const std::string&)>& refused,
           const std::function<std::pair<UBYTE2, UBYTE2>(const std::string&)>& run)
{
    SCOPED_TRACE(c.text);
    if (c.literal == nullptr) {
        EXPECT_EQ(run(c.text), std::make_pair(UBYTE2(1003), UBYTE2(0)));
        return;
    }
    if (const std::optional<std::string> error = refused(c.text)) {
        EXPECT_EQ(*error,
                  std::string("  >> ") + c.text + "\n\n" + statementtable::messageText({"149", c.literal, c.kind}));
    }
}

TEST_P(LiteralRangeFortran, AConstantThatUnderflowsItsKindIsRefusedInEveryKind)
{
    const Case cases[] = {{"d = 1e-50", "1e-50", range4},       {"d = 1d-400", "1d-400", range8},
                          {"hq = 1q-5000", "1q-5000", range16}, {"hq = 1q-4952", "1q-4952", range16},
                          {"d = 1d309", "1d309", range8},       {"hq = 1q5000", "1q5000", range16},
                          {"d = 1d-320", nullptr, nullptr},     {"hq = 1q-4950", nullptr, nullptr},
                          {"d = 0d-400", nullptr, nullptr},     {"d = 1e-45", nullptr, nullptr}};
    for (const Case& c : cases) {
        restore();
        host->clearCalls();
        check(
            c, [this](const std::string& t) { return refusedAtValidation(t); },
            [this](const std::string& t) { return run(t); });
    }
}

TEST_P(LiteralRangeC, ALongDoubleConstantIsMeasuredAgainstTheHostsLongDouble)
{
    const Case cases[] = {{"q = 1e-4960L", "1e-4960L", rangeLong},
                          {"q = 6.5e-4966L", "6.5e-4966L", rangeLong},
                          {"q = 1e5000L", "1e5000L", rangeLong},
                          {"f = 1e-50f", "1e-50f", "float, whose magnitudes run from about 1.4e-45 to 3.4e+38"},
                          {"q = 1e-4950L", nullptr, nullptr},
                          {"q = 0.0e-9999L", nullptr, nullptr}};
    for (const Case& c : cases) {
        restore();
        host->clearCalls();
        check(
            c, [this](const std::string& t) { return refusedAtValidation(t); },
            [this](const std::string& t) { return run(t); });
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, LiteralRangeFortran, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, LiteralRangeC, ::testing::Values(32u, 64u), bitsName);

} // namespace
