// Parts of items and receivers that place text on the right. Each row of
// the frozen table (data/cobol_text_parts.txt, made by
// gen/gen_cobol_text_parts.py from GnuCOBOL) is run through the entry points
// in programs of 32- and 64-bit addresses and every byte of the record
// compared with the compiler's: a reference-modified sender padded to its
// receiver (an item or a table element of any size), LENGTH OF a part,
// figurative constants compared with a part, JUSTIFIED RIGHT receivers fed
// by every category of sender. Then the national forms GnuCOBOL does not
// hold as the mainframe does, and the parts refused.

#include <cstdint>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "CobolRecordTable.h"

namespace {

class CobolTextParts : public cobolrecord::RecordTable {
protected:
    CobolTextParts() : RecordTable("cobol_text_parts.txt", 60) {}
};

TEST_P(CobolTextParts, PartsAndJustifiedReceiversAnswerAsGnuCobol)
{
    checkRows();
}

// A national item and its parts, in the unit LENGTH OF gives the whole
// item (bytes: a character is two): a part is as long as it says, a
// figurative constant takes its length, a part moved into a JUSTIFIED RIGHT
// national item lands on the right.
TEST_P(CobolTextParts, NationalPartsAndJustifiedReceivers)
{
    const struct {
        const char* text;
        bool answer;
    } conditions[] = {
        {"LENGTH OF N1 = 10", true},       {"LENGTH OF N1(2:1) = 2", true}, {"LENGTH OF N1(2:) = 8", true},
        {"LENGTH OF N1(NM:NM) = 4", true}, {"N1(2:2) = ZEROS", false},      {"N1(1:1) = N'a'", true},
        {"N1(1:2) = N'ab'", true},         {"N1(1:2) < HIGH-VALUE", true},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.text);
        restore();
        const Outcome o = run(c.text, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested, c.answer ? 0 : 10000) << o.error;
        }
    }
    const Stored stored[] = {
        {"MOVE ZEROS TO N1(2:2)", "N1", "00610030003000640065"},
        {"MOVE N1(1:1) TO N1(3:3)", "N1", "00610062006100200020"},
        {"MOVE N1(4:) TO NJ", "NJ", "0020002000640065"},
        {"MOVE N1 TO NJ", "NJ", "0062006300640065"},
        {"MOVE N1(5:) TO NT(1)", "NT", "0065002000640065"},
    };
    for (const Stored& c : stored)
        checkStored(c);
    // After the move of zeros, the part compares equal to ZEROS.
    restore();
    ASSERT_EQ(run("MOVE ZEROS TO N1(2:2)").evaluated, 0);
    const Outcome zeros = run("N1(2:2) = ZEROS", true);
    EXPECT_EQ(zeros.evaluated, 0) << zeros.error;
    if (dbg.test != nullptr) {
        EXPECT_EQ(zeros.tested, 0);
    }
}

// A part out of range has no length nor address: LENGTH OF and ADDRESS OF
// it are refused as its read is (ADDRESS OF answered the address past the
// item), and nothing is written.
TEST_P(CobolTextParts, LengthOrAddressOfAPartOutOfRangeIsRefused)
{
    for (const char* text : {"LENGTH OF T(2)(9:1)", "LENGTH OF X1(6:)", "LENGTH OF X1(2:5)", "LENGTH OF X1(0:1)",
                             "COMPUTE D3 = LENGTH OF W(NM:9)", "ADDRESS OF T(2)(9:1)", "ADDRESS OF X1(6:)",
                             "ADDRESS OF X1(0:)", "ADDRESS OF X1(2:5)", "ADDRESS OF W(NM:9)", "ADDRESS OF N1(6:1)"}) {
        SCOPED_TRACE(text);
        restore();
        expectRefusedUnchanged(text, 10000, "The reference modification is out of range.", false);
    }
}

// ADDRESS OF a table element, an element of a table within a table, an
// occurrence of a group and an item of the record answers the place each
// lies at, and answers it on every evaluation after one validation.
TEST_P(CobolTextParts, AddressOfSubscriptedItemsAnswersEveryEvaluation)
{
    const ProgramFile::Variable* table = program.find("OREC");
    ASSERT_NE(table, nullptr);
    const struct {
        const char* text;
        std::uint64_t address;
    } cases[] = {
        {"ADDRESS OF T(2)", program.find("T")->address + 3},
        {"ADDRESS OF T(1)", program.find("T")->address},
        {"ADDRESS OF U(NM)", program.find("U")->address + 4},
        {"ADDRESS OF G3(2)", table->address + 5},
        {"ADDRESS OF G3(TA)", table->address + 5},
        {"ADDRESS OF G3A(2, 2)", table->address + 7},
        {"ADDRESS OF G3B(1)", table->address + 4},
        {"ADDRESS OF NT(2)", program.find("NT")->address + 4},
        {"ADDRESS OF X1", program.find("X1")->address},
        {"ADDRESS OF G1", program.find("G1")->address},
        // A part: the item's address plus the start's offset, as cobc
        // answers it (it could not be evaluated).
        {"ADDRESS OF X1(2:1)", program.find("X1")->address + 1},
        {"ADDRESS OF T(2)(2:1)", program.find("T")->address + 4},
        {"ADDRESS OF U(NM)(NM:)", program.find("U")->address + 5},
        {"ADDRESS OF W(3:7)", program.find("W")->address + 2},
        {"ADDRESS OF X1(1:5)", program.find("X1")->address},
        {"ADDRESS OF N1(2:1)", program.find("N1")->address + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        ExpressionRepresentation* rep = nullptr;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(text.data()), program.context(),
                            cobolrecord::cobolLanguage, 0, &rep),
                  0);
        StackItem* typeResult = nullptr;
        ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        const unsigned width = GetParam() / 4;
        char expected[32];
        std::snprintf(expected, sizeof expected, "H'%0*llX'", static_cast<int>(width),
                      static_cast<unsigned long long>(c.address));
        for (int round = 0; round < 3; ++round) {
            StackItem* result = nullptr;
            UBYTE1* name = nullptr;
            ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0) << "evaluation " << round + 1;
            UpdateTreeNode* node = nullptr;
            ASSERT_EQ(dbg.rootNode(result, &node), 0);
            UBYTE1* shown = nullptr;
            EXPECT_EQ(dbg.format(node, 0, result, &shown, 256), 0);
            EXPECT_EQ(shown != nullptr ? reinterpret_cast<const char*>(shown) : "", std::string(expected));
            if (dbg.freeNode != nullptr)
                dbg.freeNode(node);
            if (dbg.freeResult != nullptr)
                dbg.freeResult(result);
        }
        if (dbg.freeTypeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolTextParts, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
