// Negations, moves into binary items and alphanumeric text moved into
// numeric items, through the entry points in programs of 32- and 64-bit
// addresses: each row of the frozen table (data/cobol_receivers.txt, made by
// gen/gen_cobol_receivers.py from GnuCOBOL) is evaluated or tested, after
// which every byte of the record, of the items after it and of the gaps
// between them is compared with the compiler's. Then what has no oracle
// there: text that is no number is refused as bad data naming the sender,
// national text reads as alphanumeric text does, and a hexadecimal
// floating-point value beyond the format's range is refused (an overflow
// stores nothing, an expression that makes one fails), while one below its
// smallest magnitude becomes zero.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

using cobolrecord::differences;
using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolReceivers : public cobolrecord::RecordTable {
protected:
    CobolReceivers() : RecordTable("cobol_receivers.txt", 300) {}

    // A statement that validates as a store and then fails: the outcome's
    // status and message, no write asked of the host, every byte as it was.
    void refusedAtEvaluation(const std::string& text, UBYTE2 status, const std::string& message)
    {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const Outcome o = run(text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, status) << o.error;
        EXPECT_TRUE(says(o, message)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
};

TEST_P(CobolReceivers, NegationsBinaryReceiversAndTextAnswerAsGnuCobol)
{
    checkRows();
}

// Text holding a character that is no digit, blank, leading sign or single
// decimal point is no number: every numeric receiver refuses it with the
// bad-data failure, naming the sender, and nothing is written; such a
// literal is refused at validation.
TEST_P(CobolReceivers, TextThatIsNoNumberIsRefusedAsBadData)
{
    for (const char* sender : {"BADL", "BADS", "BADP", "BADZ", "NBAD"}) {
        for (const char* receiver : {"N9", "RZ", "RP", "RB", "B8F", "R1", "R2"}) {
            const std::string text = std::string("MOVE ") + sender + " TO " + receiver;
            refusedAtEvaluation(text, 10000, std::string("ZEMT0137E The text in ") + sender + " is not a number");
        }
    }
    // A literal that is no number can never be moved: refused at validation.
    for (const char* text : {"MOVE '1-2' TO N9", "MOVE '1.2.3' TO RP", "MOVE 'A1' TO RB", "MOVE '+-1' TO R2"}) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const Outcome o = run(text);
        EXPECT_EQ(o.validated, 11000) << o.error;
        EXPECT_TRUE(says(o, "ZEMT0016E The operation is not valid for these data items: '")) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

// National text is read as alphanumeric text is: blanks left out, the sign
// and point kept ("N' 1 2.5'" is 12.5), into every numeric receiver usage.
TEST_P(CobolReceivers, NationalTextReadsAsAlphanumericText)
{
    const Stored cases[] = {
        {"MOVE NSP TO N9", "N9", "F0F0F0F0F0F0F0F1F2"}, {"MOVE NSP TO RZ", "RZ", "F0F0F0F1F2F5C0"},
        {"MOVE NSP TO RP", "RP", "0001250C"},           {"MOVE NSP TO B4F", "B4F", "001312D0"},
        {"MOVE NSP TO R2", "R2", "41C8000000000000"},   {"MOVE NSP TO RB", "RB", "0000000C"},
    };
    for (const Stored& c : cases)
        checkStored(c);
}

// Hexadecimal floating point has no infinity: a value beyond its largest
// magnitude (about 7.2E+75) is refused where it is made, by a store, an
// arithmetic step or a conversion, and nothing is written; a value below the
// smallest (about 5.4E-79) becomes zero.
TEST_P(CobolReceivers, HexadecimalFloatingPointOutOfRange)
{
    // The refusal names the value and the type.
    const std::string tooLarge = " is too large for the hexadecimal floating-point type ";
    refusedAtEvaluation("MOVE 1.0E76 TO R1", 10000,
                        "ZEMT0230E The value 1e+76 is too large for the hexadecimal floating-point type COMP-1: its "
                        "magnitudes reach about 7.2E+75.");
    refusedAtEvaluation("COMPUTE R2 = 7.0E75 * 2", 10000, "ZEMT0230E The value 1.4e+76 is too large");
    for (const char* text :
         {"COMPUTE R2 = 1.5E300", "COMPUTE R1 = 1.5E300", "MOVE 1.0E76 TO R2", "MOVE 1.0E76 TO R1",
          "COMPUTE R2 = 7.0E75 * 2", "COMPUTE R2 = F2 * 3.0E75", "COMPUTE R2 = 1.0E70 * 1.0E10 / 1.0E20",
          "COMPUTE RZ = 1.0E70 * 1.0E10", "COMPUTE R1 = - 1.0E76", "COMPUTE R2 = 1.0E-40 / 1.0E-40 * 1.0E76"})
        refusedAtEvaluation(text, 10000, tooLarge);

    // A condition or a value whose arithmetic leaves the range fails too.
    for (const char* text : {"1.5E300 + 1", "1.5E300 + 1 > 0", "F2 * 3.0E75 = 0"}) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const Outcome o = run(text, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 10000) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_NE(o.tested, 0);
            EXPECT_NE(o.tested, 10000);
        }
        EXPECT_TRUE(says(o, tooLarge)) << o.error;
        EXPECT_EQ(differences(storage(), initial), "");
    }

    // Within the range, up to its largest magnitudes; below it, zero.
    const Stored held[] = {
        {"COMPUTE R2 = 7.0E75", "R2", "7FF79DC0E8C518F3"},
        {"COMPUTE R2 = - 7.0E75", "R2", "FFF79DC0E8C518F3"},
        // An operand of a floating COMPUTE goes to the long hexadecimal
        // type, a literal rounded from its digits; the product is stored
        // through a double (the nearest is 7FB0DE65388CC8AE).
        {"COMPUTE R2 = F2 * 2.0E75", "R2", "7FB0DE65388CC8B0"},
        {"COMPUTE R2 = 1.0E-80", "R2", "0000000000000000"},
        {"COMPUTE R2 = 1.0E-40 * 1.0E-40", "R2", "0000000000000000"},
        {"COMPUTE R1 = 1.0E-79", "R1", "00000000"},
    };
    for (const Stored& c : held)
        checkStored(c);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolReceivers, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
