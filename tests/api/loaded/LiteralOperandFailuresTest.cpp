// Operands that validated and then failed at every evaluation ("The
// expression could not be evaluated."): a C string literal the evaluator
// holds, tested or compared where only its being no null pointer decides
// (answered as gcc answers: !"str" is 0, "str" == 0 is 0), refused at
// validation where its address would be needed (two literals compared or
// ordered, a literal cast to a number or subtracted); the negation of an
// address; COBOL's negated figurative constants (-ZERO is 0, - SPACE is
// refused as SPACE is in any arithmetic), in programs of 32- and 64-bit
// addresses.

#include <string>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

class LiteralOperandsC : public statementtable::StatementTable {
protected:
    LiteralOperandsC() : StatementTable("c_answers.prog", 1, "gcc") {}
};

class LiteralOperandsCobol : public statementtable::StatementTable {
protected:
    LiteralOperandsCobol() : StatementTable("cobol_float_operands.prog", 6, "GnuCOBOL") {}
};

TEST_P(LiteralOperandsC, AStringLiteralIsNeverNullAndHasNoAddressOfTheProgram)
{
    const struct {
        const char* text;
        const char* value;
    } answered[] = {
        {"!\"str\"", "0"},           {"\"str\" == 0", "0"},         {"\"str\" != 0", "1"}, {"0 == \"str\"", "0"},
        {"!!\"abc\"", "1"},          {"\"str\" && 1", "1"},         {"\"str\" || 0", "1"}, {"\"str\" ? 7 : 9", "7"},
        {"(char *)\"s\" == 0", "0"}, {"(\"s\") != (void *)0", "1"}, {"\"s\" == cp", "0"},  {"cp != \"s\"", "1"},
        {"i = !\"s\"", "0"}};
    for (const auto& a : answered) {
        SCOPED_TRACE(a.text);
        restore();
        ExpressionRepresentation* rep = build(a.text);
        ASSERT_NE(rep, nullptr);
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* node = nullptr;
        UBYTE1* name = nullptr;
        const UBYTE2 validated = dbg.validate(rep, program.context(), &type);
        EXPECT_TRUE(validated == 0 || validated == storesAValue) << validated;
        std::string shown;
        if (dbg.evaluate(rep, program.context(), &result, &name) == 0 && dbg.rootNode(result, &node) == 0) {
            UBYTE1* value = nullptr;
            EXPECT_EQ(dbg.format(node, 0, result, &value, 256), 0);
            shown = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        }
        EXPECT_EQ(shown, a.value);
        dbg.release({node}, result, type, rep);
    }
    const struct {
        const char* text;
        int message;
        const char* insert;
    } refusals[] = {{"\"s\" == \"s\"", 280, "\"s\""}, {"\"s\" < \"t\"", 280, "\"s\""}, {"cp >= \"t\"", 280, "\"t\""},
                    {"\"s\" == 1", 280, "\"s\""},     {"(long)\"s\"", 280, "\"s\""},   {"\"s\" - \"t\"", 280, "\"s\""},
                    {"cp - \"t\"", 280, "\"t\""},     {"- \"str\"", 15, "- \"str\""},  {"-cp", 15, "-cp"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        restore();
        host->clearCalls();
        if (const std::optional<std::string> error = refusedAtValidation(r.text)) {
            EXPECT_EQ(*error, std::string("  >> ") + r.text + "\n\n" +
                                  statementtable::messageText({std::to_string(r.message), r.insert}));
        }
    }
}

TEST_P(LiteralOperandsCobol, ZeroNegatedIsZeroAndOtherFigurativeConstantsAreRefused)
{
    for (const char* text : {"COMPUTE F2 = -ZERO", "COMPUTE F2 = ZV * - ZEROS", "COMPUTE F2 = 1 - -ZEROES"}) {
        SCOPED_TRACE(text);
        restore();
        EXPECT_EQ(run(text), std::make_pair(storesAValue, UBYTE2(0)));
        const ProgramFile::Variable* f2 = program.find("F2");
        ASSERT_NE(f2, nullptr);
        const std::string want =
            std::string(text).find("1 -") != std::string::npos ? "4110000000000000" : "0000000000000000";
        EXPECT_EQ(statementtable::hex(host->memory().bytes(f2->address, f2->size)), want);
    }
    for (const char* figurative : {"SPACE", "HIGH-VALUE", "LOW-VALUES", "QUOTE", "NULL"}) {
        const std::string text = std::string("COMPUTE F2 = - ") + figurative;
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        if (const std::optional<std::string> error = refusedAtValidation(text)) {
            EXPECT_EQ(*error, "  >> " + text + "\n\n" + statementtable::messageText({"13", figurative}));
        }
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, LiteralOperandsC, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, LiteralOperandsCobol, ::testing::Values(32u, 64u), bitsName);

} // namespace
