// COBOL items whose pictures hold P positions (left of their digits: VPP9,
// VPPP99, SPP99, SVPP99; right of them: 99PP, S9PPP) in DISPLAY, COMP-3 and
// COMP, moved, negated, divided and added into receivers of every usage
// (DISPLAY, COMP-3, COMP and national with and without places, P-scaled
// receivers, COMP-1 and COMP-2), through the entry points in programs of 32-
// and 64-bit addresses. The frozen table (data/cobol_pscaled.txt, made by
// gen/gen_cobol_pscaled.py) holds the exact values cut as a MOVE cuts them;
// a row GnuCOBOL answers alike is marked "cobc", one it answers wrongly
// "decimal". Then the zeros: a zero result is positive in every receiver,
// while a floating-point MOVE keeps a stored negative zero; and SPACE into
// any of these receivers is refused with nothing written.

#include <string>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

using cobolrecord::differences;
using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolPScaled : public cobolrecord::RecordTable {
protected:
    CobolPScaled() : RecordTable("cobol_pscaled.txt", 800) {}
};

TEST_P(CobolPScaled, MovesAndArithmeticIntoEveryReceiverKeepTheExactValue)
{
    checkRows();
}

TEST_P(CobolPScaled, ZeroResultsArePositiveAndAFloatingPointMoveKeepsANegativeZero)
{
    // Every digit cut away, a product with zero, a negated zero: +0 in the
    // receiver's own sign form.
    const Stored zeros[] = {
        {"MOVE -0.5 TO QZ", "QZ", "F0C0"},
        {"MOVE -0.5 TO QP", "QP", "0C"},
        {"MOVE -0.5 TO QS", "QS", "4EF0F0"},
        {"MOVE -0.5 TO QT", "QT", "F04E"},
        {"MOVE -0.5 TO QN", "QN", "00300030002B"},
        {"MOVE -0.5 TO QB", "QB", "0000"},
        {"MOVE -7 TO WP", "WP", "000C"},
        {"COMPUTE QZ = C1 * 0", "QZ", "F0C0"},
        {"COMPUTE RZ = - P7 * 0", "RZ", "F0F0F0F0F0F0F0F0F0F0C0"},
        {"COMPUTE F2 = C1 * 0", "F2", "0000000000000000"},
        {"COMPUTE F1 = C3 * 0", "F1", "00000000"},
        {"COMPUTE F2 = 0 / C1", "F2", "0000000000000000"},
        {"COMPUTE F2 = - (P7 - 7)", "F2", "0000000000000000"},
        {"MOVE -0.0 TO F1", "F1", "00000000"},
    };
    for (const Stored& c : zeros)
        checkStored(c);

    // A negative zero stored in F2 (bytes 120 to 127 of the record) moves
    // into F1 as it is; arithmetic on it gives +0.
    const struct {
        const char* text;
        const char* f1;
    } kept[] = {
        {"MOVE F2 TO F1", "80000000"},
        {"COMPUTE F1 = F2 * 1", "00000000"},
        {"COMPUTE F1 = F2 + 0", "00000000"},
        {"COMPUTE F1 = - F2", "00000000"},
    };
    for (const auto& c : kept) {
        SCOPED_TRACE(c.text);
        restore();
        const Outcome set = run("MOVE X'8000000000000000' TO REC(120:8)");
        ASSERT_EQ(set.evaluated, 0) << set.error;
        ASSERT_EQ(bytesOf("F2"), "8000000000000000");
        const Outcome o = run(c.text);
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_EQ(bytesOf("F1"), c.f1);
    }
}

TEST_P(CobolPScaled, SpaceIntoANumericReceiverIsRefusedAndComparisonsWithItStay)
{
    for (const char* receiver : {"RZ", "RP", "RB", "RN", "NN", "QZ", "QP", "QS", "QT", "QN", "WN", "F1", "F2"}) {
        for (const std::string& text :
             {"MOVE SPACES TO " + std::string(receiver), "COMPUTE " + std::string(receiver) + " = SPACE"}) {
            SCOPED_TRACE(text);
            restore();
            host->clearCalls();
            const Outcome o = run(text);
            EXPECT_GE(o.validated, 10000);
            EXPECT_TRUE(says(o, "The operation is not valid for these data items: SPACE")) << o.error;
            EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
            EXPECT_EQ(differences(storage(), initial), "");
        }
    }
    // An integer compared with SPACE compares as text of its digits.
    for (const char* condition : {"IZ = SPACES", "NN = SPACE", "SPACE = IZ"}) {
        SCOPED_TRACE(condition);
        restore();
        const Outcome o = run(condition, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolPScaled, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
