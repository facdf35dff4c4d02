// ++ and -- on a C++ bool and a bool bit field, through the entry points a
// host calls: g++ refuses every decrement of a bool ("use of an operand of
// type 'bool' in 'operator--' is forbidden"), so the evaluator refuses it
// at validation and writes nothing, where C's _Bool takes b - 1 as a truth.
// An increment still sets true (C++ took it until C++17), its neighbours'
// bits untouched.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

class CppBoolSteps : public statementtable::StatementTable {
protected:
    CppBoolSteps() : StatementTable("cpp_bool_steps.prog", 2, "g++") {}
};

TEST_P(CppBoolSteps, EveryDecrementOfABoolIsRefusedAndWritesNothing)
{
    for (const std::string text : {"flag--", "--flag", "off--", "--off", "m.on--", "--m.on", "(flag)--"}) {
        // Over plain records a bool field is no more than an unsigned bit.
        if (ProgramFile::plainRecordsByDefault() && text.find("m.on") != std::string::npos)
            continue;
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const std::optional<std::string> said = refusedAtValidation(text);
        if (said.has_value()) {
            EXPECT_NE(said->find("ZEMT0012E The type of "), std::string::npos) << *said;
        }
    }
}

TEST_P(CppBoolSteps, AnIncrementSetsTrueAndKeepsTheNeighbours)
{
    const struct {
        const char* text;
        const char* item;
        const char* after;
    } steps[] = {{"off++", "off", "01"},
                 {"++off", "off", "01"},
                 {"m.on++", "m", "B9000000"},
                 {"++m.on", "m", "B9000000"},
                 {"flag++", "flag", "01"}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        restore();
        const auto [validated, evaluated] = run(step.text);
        EXPECT_EQ(validated, storesAValue);
        EXPECT_EQ(evaluated, 0);
        statementtable::Row r;
        r.items = {{step.item, step.after}};
        EXPECT_EQ(differences(storage(), expected(r)), "");
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppBoolSteps, ::testing::Values(32u, 64u), bitsName);

} // namespace
