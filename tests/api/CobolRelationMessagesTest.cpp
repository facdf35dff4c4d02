// A COBOL relation refused at validation names both of its operands, each
// with its category, and the relation between them, through the entry
// points in programs of 32- and 64-bit addresses. Every pair of operands of
// the categories below is tried in both orders: each pair the evaluator
// refuses says exactly which two operands met, never one of them alone nor
// a conversion of one (an edited item used to be named as a cast to text).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EvaluatedRootsFixture.h"

namespace {

const char* const program = R"(language cobol
       WORKING-STORAGE SECTION.
       01 REC.
          05 AN      PIC X(4) VALUE 'ABCD'.
          05 ANE     PIC XXBX VALUE 'AB C'.
          05 NUM     PIC 9(4) VALUE 12.
          05 FRAC    PIC S9(3)V99 VALUE 1.5.
          05 PK      PIC S9(3) COMP-3 VALUE 5.
          05 SNE     PIC -ZZ9 VALUE ' -12'.
          05 NAT     PIC N(2) VALUE N'AB'.
          05 NN      PIC 9(3) USAGE NATIONAL VALUE 1.
          05 IX      INDEX.
       77 FL         COMP-1 VALUE 1.5.
       77 DBL        COMP-2 VALUE 2.5.
)";

class CobolRelationMessages : public EvaluatedRootsFixture<::testing::TestWithParam<unsigned>> {
protected:
    void SetUp() override { loadProgram(program, GetParam()); }
};

TEST_P(CobolRelationMessages, ARefusedRelationNamesBothOperandsWithTheirCategories)
{
    const struct {
        const char* text;
        const char* category;
    } operands[] = {
        {"AN", "alphanumeric"},
        {"ANE", "alphanumeric-edited"},
        {"NUM", "numeric"},
        {"FRAC", "numeric with decimal places"},
        {"PK", "numeric"},
        {"SNE", "numeric-edited"},
        {"NAT", "national"},
        {"NN", "numeric"},
        {"IX", "index data item"},
        {"FL", "floating-point"},
        {"DBL", "floating-point"},
        {"REC", "group"},
        {"'AB'", "alphanumeric literal"},
        {"X'C1'", "alphanumeric literal"},
        {"N'AB'", "national literal"},
        {"12", "numeric"},
        {"SPACES", "figurative constant"},
        {"ZERO", "figurative constant"},
        {"HIGH-VALUE", "figurative constant"},
        {"NULL", "figurative constant"},
        {"LENGTH OF AN", "integer"},
    };
    const std::string prefix = "The operation is not valid for these data items: ";
    std::vector<std::string> refused;
    for (const auto& l : operands)
        for (const auto& r : operands)
            for (const char* relation : {" = ", " < ", " NOT = "}) {
                const std::string text = std::string(l.text) + relation + r.text;
                SCOPED_TRACE(text);
                const Outcome o = outcome(text);
                if (o.validated < 10000)
                    continue;
                refused.push_back(text);
                const std::string says =
                    prefix + l.text + " (" + l.category + ")" + relation + r.text + " (" + r.category + ")";
                EXPECT_NE(o.error.find(says), std::string::npos) << o.error;
            }
    // The pairs the message was wrong for are among those refused.
    for (const char* expected : {"AN = FL", "SNE = FL", "FL = SNE", "ANE < DBL", "IX = AN", "NAT = FL", "REC = FL",
                                 "SPACES = ZERO", "NUM = NULL", "LENGTH OF AN = AN", "IX NOT = 'AB'"}) {
        bool found = false;
        for (const std::string& text : refused)
            found = found || text == expected;
        EXPECT_TRUE(found) << expected;
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolRelationMessages, ::testing::Values(32u, 64u));

} // namespace
