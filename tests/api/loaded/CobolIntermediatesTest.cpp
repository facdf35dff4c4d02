// COBOL arithmetic whose intermediate results drop fraction digits or whose
// receivers cut high-order digits, and numeric literals of more than 31
// digits, through the entry points in programs of 32- and 64-bit addresses.
// The frozen table (data/cobol_intermediates.txt, made by
// gen/gen_cobol_intermediates.py from GnuCOBOL and checked against Python's
// decimal module) holds what is plain truncation: a quotient whose integer
// digits fit, a literal whose leading zeros or zeros at the end of the
// fraction make it long, a long literal met with a floating-point item.
// Then what is refused: a result whose integer digits its intermediate
// cannot hold (a size error), a literal of more than 31 significant digits
// in fixed-point arithmetic and a power without a value, each saying what
// failed and writing nothing.

#include <string>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

using cobolrecord::differences;
using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolIntermediates : public cobolrecord::RecordTable {
protected:
    CobolIntermediates() : RecordTable("cobol_intermediates.txt", 20) {}

    // Runs text (a statement when store) and checks the failure: the
    // statuses, the words of the message, and that nothing was written.
    void expectRefused(const std::string& text, bool store, bool atValidation, const std::string& words)
    {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const Outcome o = run(text, !store);
        if (atValidation) {
            EXPECT_GE(o.validated, 10000) << o.error;
        } else {
            EXPECT_EQ(o.validated, store ? storesAValue : 0) << o.error;
            EXPECT_EQ(o.evaluated, 10000) << o.error;
            if (!store && dbg.test != nullptr) {
                EXPECT_EQ(o.tested, 10002);
            }
        }
        EXPECT_TRUE(says(o, words)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
};

TEST_P(CobolIntermediates, TruncationAndLongLiteralsAnswerAsGnuCobol)
{
    checkRows();
}

TEST_P(CobolIntermediates, LostIntegerDigitsLongLiteralsAndPowersWithoutValueAreRefused)
{
    // The intermediate of BIG2 + 0.5 keeps one place and 30 integer digits:
    // the sum's 31st is lost.
    const std::string sizeError =
        "ZEMT0096E The result is too large: an intermediate result holds at most 31 digits (a "
        "size error).";
    for (const char* text : {"BIG2 + 0.5", "BIG2 + 0.5 > 0", "BIG2 * 10 / 10 > 0"})
        expectRefused(text, false, false, sizeError);
    for (const char* text : {"COMPUTE R30 = BIG2 + 1 - 1", "COMPUTE P5 = BIG2 + 0.5"})
        expectRefused(text, true, false, sizeError);
    // A quotient of 32 integer digits is a size error as a product of 32
    // is, whatever the receiver, never its low digits stored.
    for (const char* text : {"COMPUTE R31 = BIG2 / 0.5", "COMPUTE R31 = BIG2 / -0.5", "COMPUTE R31 = BIG2 * 2",
                             "COMPUTE R30 = BIG2 / 0.5 / 4"})
        expectRefused(text, true, false, sizeError);
    expectRefused("BIG2 / 0.5 > 0", false, false, sizeError);
    // Into R31 the intermediate keeps no place (the receiver has none): all
    // 31 integer digits are kept, and the half is cut.
    restore();
    const Outcome kept = run("COMPUTE R31 = BIG2 + 0.5");
    EXPECT_EQ(kept.evaluated, 0) << kept.error;
    const std::string nines = std::string(31, '9');
    EXPECT_NE(hex(storage()).find(nines + "F" + nines + "C"), std::string::npos) << hex(storage());

    // More than 31 significant digits where no floating-point item is met.
    const std::string tooLong =
        " (a literal in fixed-point arithmetic has at most 31 significant digits) is not valid.";
    const std::string pi = "3.14159265358979323846264338327950288";
    const std::string digits32 = "12345678901234567890123456789012";
    const struct {
        std::string text, literal;
        bool store;
    } literals[] = {
        {"MOVE " + pi + " TO P5", pi, true},
        {"COMPUTE R31 = " + digits32 + " + 1", digits32, true},
        {pi + " = PK", pi, false},
        {"PK < " + pi, pi, false},
        {"COMPUTE R30 = PK / " + pi, pi, true},
        {"MOVE -0" + digits32 + ".0 TO R31", "-0" + digits32 + ".0", true},
    };
    for (const auto& c : literals)
        expectRefused(c.text, c.store, true, "The literal " + c.literal + tooLong);

    // Zero to the power zero is a size error, said as what it is; zero to
    // a negative power divides by zero.
    const std::string noPower = "ZEMT0097E The power has no value: zero to the power zero, or a negative number to a "
                                "power with a fraction (a size error).";
    expectRefused("COMPUTE R31 = 0 ** 0", true, false, noPower);
    expectRefused("COMPUTE R31 = R31 ** 0", true, false, noPower);
    expectRefused("0 ** 0 = 1", false, false, noPower);
    expectRefused("COMPUTE R30 = (PK - 1234.567) ** 0", true, false, noPower);
    {
        restore();
        const Outcome o = run("COMPUTE R31 = 0 ** -1");
        EXPECT_EQ(o.evaluated, 10007) << o.error;
        EXPECT_TRUE(says(o, "Division by zero.")) << o.error;
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolIntermediates, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
