// COBOL statements and conditions a programmer tries, through the entry
// points, in programs of 32- and 64-bit addresses: each row of the frozen
// table (data/cobol_users.txt, made by gen/gen_cobol_users.py from GnuCOBOL)
// runs its setup statements, then the condition is tested or the statement
// evaluated, after which every byte of the record, of the items after it and
// of the gaps between them is compared with the compiler's. Then what the
// library refuses: a subscript outside its table, whatever form it takes,
// fails before anything is written; a move that would fail whatever the data
// holds is refused at validation, naming what is moved and where; a move
// whose failure depends on the data fails for that reason, writing nothing.

#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"
#include "CobolRecordTable.h"

namespace {

using cobolrecord::differences;
using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolUsers : public cobolrecord::RecordTable {
protected:
    CobolUsers() : RecordTable("cobol_users.txt", 30) {}
};

TEST_P(CobolUsers, StatementsAndConditionsAnswerAsGnuCobol)
{
    checkRows();
}

// A subscript outside its table reads or writes the items around it: every
// form (a literal, a variable, an expression, each dimension of a table in a
// table, in a condition, as an operand, as the receiver) fails with 10010
// naming the table and the subscript, and nothing is written.
TEST_P(CobolUsers, SubscriptsOutsideTheirTableAreRefusedBeforeAnyWrite)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"MOVE 99 TO TBL(4)", "TBL (subscript 4; occurrences 1 to 3)"},
        {"MOVE 1 TO TBL(0)", "TBL (subscript 0; occurrences 1 to 3)"},
        {"MOVE 1 TO TBL(SUB + 2)", "TBL (subscript 4; occurrences 1 to 3)"},
        {"MOVE 1 TO TBL(SUB - 2)", "TBL (subscript 0; occurrences 1 to 3)"},
        {"MOVE TBL(5) TO A", "TBL (subscript 5; occurrences 1 to 3)"},
        {"COMPUTE A = TBL(SUB * 2) + 1", "TBL (subscript 4; occurrences 1 to 3)"},
        {"TBL(4) = 5", "TBL (subscript 4; occurrences 1 to 3)"},
        {"TBL(4)", "TBL (subscript 4; occurrences 1 to 3)"},
        {"MOVE 9 TO CELL(3, 1)", "(subscript 3; occurrences 1 to 2)"},
        {"MOVE 9 TO CELL(1, 4)", "CELL (subscript 4; occurrences 1 to 3)"},
        {"MOVE 9 TO CELL(SUB, SUB + 2)", "CELL (subscript 4; occurrences 1 to 3)"},
        {"MOVE 9 TO CELL(0, 1)", "(subscript 0; occurrences 1 to 2)"},
        {"CELL(1, 0) = 4", "CELL (subscript 0; occurrences 1 to 3)"},
        // Beyond 64 bits: named as too large (or small), not by the value
        // taken modulo 2**64, which for 2**64 + 1 is the first occurrence.
        {"TBL(111111111111111111111111111111)", "TBL (subscript too large; occurrences 1 to 3)"},
        {"MOVE 1 TO TBL(18446744073709551617)", "TBL (subscript too large; occurrences 1 to 3)"},
        {"MOVE 1 TO TBL(-18446744073709551615)", "TBL (subscript too small; occurrences 1 to 3)"},
        {"MOVE 9 TO CELL(1, 9223372036854775808)", "CELL (subscript too large; occurrences 1 to 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_LT(o.validated, 10000) << o.error;
        EXPECT_EQ(o.evaluated, 10010) << o.error;
        EXPECT_TRUE(says(o, c.says)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
    // An index name set past its table (SET is allowed; the use is not).
    const struct {
        const char* set;
        const char* text;
        const char* says;
    } indexed[] = {
        {"SET IX TO 4", "MOVE 1 TO TBL(IX)", "TBL (subscript 4; occurrences 1 to 3)"},
        {"SET JX TO 5", "TBL(JX) = 5", "TBL (subscript 5; occurrences 1 to 3)"},
        {"SET RX TO 3", "MOVE 9 TO CELL(RX, 1)", "(subscript 3; occurrences 1 to 2)"},
        {"SET CX TO 4", "MOVE 9 TO CELL(1, CX)", "CELL (subscript 4; occurrences 1 to 3)"},
    };
    for (const auto& c : indexed) {
        SCOPED_TRACE(c.text);
        restore();
        const Outcome set = run(c.set);
        ASSERT_EQ(set.evaluated, 0) << set.error;
        const std::vector<std::uint8_t> before = storage();
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_LT(o.validated, 10000) << o.error;
        EXPECT_EQ(o.evaluated, 10010) << o.error;
        EXPECT_TRUE(says(o, c.says)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), before), "");
    }
}

// A table of OCCURS DEPENDING ON holds as many occurrences as its count
// says when it is used: a subscript is checked against that count, and the
// groups that end with the table are as long as the count makes them (a
// move into one writes that much, a move from one sends that much). The
// bytes are those GnuCOBOL gives the same declarations and statements. A
// count outside OCCURS min TO max leaves no occurrence to use.
TEST_P(CobolUsers, OccursDependingOnTablesFollowTheirCount)
{
    ProgramFile::Options options;
    options.bits = GetParam();
    options.section = 2;
    program = ProgramFile::read("language cobol\n"
                                "01 CNT PIC 9(4) COMP VALUE 2.\n"
                                "01 N PIC 99 VALUE 3.\n"
                                "01 OREC.\n"
                                "   05 HEAD PIC X(3) VALUE 'HDR'.\n"
                                "   05 ITEM PIC 99 OCCURS 1 TO 5 DEPENDING ON CNT INDEXED BY OX VALUE 77.\n"
                                "01 GREC.\n"
                                "   05 ROW OCCURS 0 TO 4 TIMES DEPENDING ON N.\n"
                                "      10 CELL PIC 9 OCCURS 3 VALUE 0.\n"
                                "      10 NM PIC X(2).\n"
                                "01 AFT PIC X(9) VALUE 'ABCDEFGHI'.\n",
                                *host, options);
    auto bytesOf = [&](const char* name) {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v == nullptr ? std::string()
                            : hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
    };
    const struct {
        const char* text;
        const char* item;
        const char* bytes; // after the statement; a condition: must hold
    } steps[] = {
        {"MOVE 9 TO ITEM(2)", "OREC", "C8C4D9F7F7F0F9F7F7F7F7F7F7"},
        {"LENGTH OF OREC = 7", nullptr, nullptr},
        {"MOVE OREC TO AFT", "AFT", "C8C4D9F7F7F0F94040"},
        {"MOVE 'XYZ12345678' TO OREC", "OREC", "E7E8E9F1F2F3F4F7F7F7F7F7F7"},
        {"MOVE 5 TO CNT", "CNT", "0005"},
        {"LENGTH OF OREC = 13", nullptr, nullptr},
        {"SET OX TO 4", nullptr, nullptr},
        {"MOVE 1 TO ITEM(OX)", "OREC", "E7E8E9F1F2F3F4F7F7F0F1F7F7"},
        {"ITEM(5) = 77", nullptr, nullptr},
        {"MOVE 8 TO CELL(3, 3)", "GREC", "F0F0F04040F0F0F04040F0F0F84040F0F0F04040"},
        {"LENGTH OF GREC = 15", nullptr, nullptr},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.text);
        const bool condition = step.item == nullptr && std::string(step.text).find(" = ") != std::string::npos;
        // Plain records do not tell whether OREC holds its count: the move
        // into it is refused with nothing written, and its bytes are put in
        // place for the steps after it.
        if (ProgramFile::plainRecordsByDefault() && std::string(step.text).rfind(" TO OREC") != std::string::npos &&
            std::string(step.text).rfind("MOVE '", 0) == 0) {
            expectRefusedUnchanged(step.text, 10000, "OREC is not moved into", false);
            std::vector<std::uint8_t> bytes;
            for (std::size_t i = 0; step.bytes[i] != '\0'; i += 2)
                bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(step.bytes + i, 2), nullptr, 16)));
            host->memory().store(program.find("OREC")->address, bytes);
            continue;
        }
        const Outcome o = run(step.text, condition);
        ASSERT_LT(o.validated, 10000) << o.error;
        ASSERT_EQ(o.evaluated, 0) << o.error;
        if (condition && dbg.test != nullptr) {
            EXPECT_EQ(o.tested, 0) << o.error;
        }
        if (step.item != nullptr) {
            EXPECT_EQ(bytesOf(step.item), step.bytes);
        }
    }
    // Subscripts past the count, or any subscript while the count is
    // outside the table's bounds (refused naming the count): refused,
    // nothing written.
    const struct {
        const char* count;
        const char* text;
        const char* says;
        UBYTE2 status = 10010;
    } refused[] = {
        {"MOVE 2 TO CNT", "MOVE 1 TO ITEM(3)", "ITEM (subscript 3; occurrences 1 to 2)"},
        {"MOVE 2 TO CNT", "ITEM(CNT + 1) = 77", "ITEM (subscript 3; occurrences 1 to 2)"},
        {"SET OX TO 3", "MOVE 1 TO ITEM(OX)", "ITEM (subscript 3; occurrences 1 to 2)"},
        {"MOVE 3 TO N", "MOVE 1 TO CELL(4, 1)", "ROW (subscript 4; occurrences 1 to 3)"},
        {"MOVE 0 TO N", "MOVE 1 TO CELL(1, 1)", "ROW (subscript 1; occurrences 1 to 0)"},
        {"MOVE 6 TO CNT", "MOVE 1 TO ITEM(1)",
         "The OCCURS DEPENDING ON count of ITEM (CNT holds 6; occurrences 1 to 5) is outside the table's bounds.",
         10000},
        {"MOVE 0 TO CNT", "MOVE 1 TO ITEM(1)", "ITEM (CNT holds 0; occurrences 1 to 5)", 10000},
        {"MOVE 0 TO CNT", "ITEM(1) = 77", "ITEM (CNT holds 0; occurrences 1 to 5)", 10000},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(std::string(c.count) + "; " + c.text);
        const Outcome set = run(c.count);
        ASSERT_EQ(set.evaluated, 0) << set.error;
        const std::string before = bytesOf("OREC") + bytesOf("GREC") + bytesOf("AFT");
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_LT(o.validated, 10000) << o.error;
        EXPECT_EQ(o.evaluated, c.status) << o.error;
        // A host whose records carry no bounds has the count refused
        // without them.
        const bool bounds = c.status == 10010 || !ProgramFile::plainRecordsByDefault();
        EXPECT_TRUE(
            says(o, bounds ? c.says : "The OCCURS DEPENDING ON object of ITEM holds a value outside its range."))
            << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(bytesOf("OREC") + bytesOf("GREC") + bytesOf("AFT"), before);
    }
}

// An index data item (USAGE INDEX) takes its value from an index name or
// another index data item, and gives it to an index name: the occurrence
// survives the round trip. A number is no index value for it: refused at
// validation.
TEST_P(CobolUsers, IndexDataItemsCarryAnIndexNamesValue)
{
    for (const char* statement : {"SET IX TO 3", "SET IDX TO IX", "SET JX TO IDX"}) {
        const Outcome o = run(statement);
        ASSERT_EQ(o.validated, storesAValue) << statement << ": " << o.error;
        ASSERT_EQ(o.evaluated, 0) << statement << ": " << o.error;
    }
    for (const char* holds : {"JX = 3", "JX = IX", "TBL(JX) = 5"}) {
        const Outcome o = run(holds, true);
        EXPECT_EQ(o.evaluated, 0) << holds << ": " << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested, 0) << holds << ": " << o.error;
        }
    }
    restore();
    host->clearCalls();
    const Outcome number = run("SET IDX TO 3");
    EXPECT_GE(number.validated, 10000);
    EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
}

// A move that fails whatever the data holds is refused when the statement is
// validated, with a message that names what is moved and where, and their
// categories; nothing is written.
TEST_P(CobolUsers, MovesThatCannotSucceedAreRefusedAtValidation)
{
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        // A figurative constant whose character is no digit stored zero.
        {"MOVE HIGH-VALUES TO AMT", "HIGH-VALUES (figurative constant) into AMT (numeric with decimal places)"},
        {"MOVE HIGH-VALUE TO A", "HIGH-VALUE (figurative constant) into A (numeric)"},
        {"MOVE LOW-VALUES TO A", "LOW-VALUES (figurative constant) into A (numeric)"},
        {"MOVE QUOTES TO BS", "QUOTES (figurative constant) into BS (numeric)"},
        {"MOVE QUOTE TO ZS", "QUOTE (figurative constant) into ZS (numeric with decimal places)"},
        {"MOVE LOW-VALUE TO RATE", "LOW-VALUE (figurative constant) into RATE (floating-point)"},
        {"MOVE HIGH-VALUES TO EDITED", "HIGH-VALUES (figurative constant) into EDITED (numeric-edited)"},
        {"MOVE HIGH-VALUES TO TBL(2)", "HIGH-VALUES (figurative constant) into TBL (numeric)"},
        {"COMPUTE AMT = HIGH-VALUES", "HIGH-VALUES (figurative constant) into AMT (numeric with decimal places)"},
        // SPACE has no digit either, in every usage.
        {"MOVE SPACES TO A", "SPACES (figurative constant) into A (numeric)"},
        {"MOVE SPACE TO AMT", "SPACE (figurative constant) into AMT (numeric with decimal places)"},
        {"MOVE SPACES TO BS", "SPACES (figurative constant) into BS (numeric)"},
        {"MOVE SPACE TO RATE", "SPACE (figurative constant) into RATE (floating-point)"},
        {"MOVE SPACES TO RATE1", "SPACES (figurative constant) into RATE1 (floating-point)"},
        {"MOVE SPACE TO EF", "SPACE (figurative constant) into EF (external floating-point)"},
        {"MOVE SPACES TO TBL(2)", "SPACES (figurative constant) into TBL (numeric)"},
        {"COMPUTE ZS = SPACES", "SPACES (figurative constant) into ZS (numeric with decimal places)"},
        {"COMPUTE F1 = SPACE", "SPACE (figurative constant) into F1 (floating-point)"},
        // Literals that are no number.
        {"MOVE 'ABC' TO RATE", "'ABC' (alphanumeric literal) into RATE (floating-point)"},
        {"MOVE 'abc' TO A", "'abc' (alphanumeric literal) into A (numeric)"},
        {"MOVE N'abc' TO A", "N'abc' (national literal) into A (numeric)"},
        // Numbers with decimal places, and floating values, into national text.
        {"MOVE ZS TO NX", "ZS (numeric with decimal places) into NX (national)"},
        {"MOVE AMT TO NX", "AMT (numeric with decimal places) into NX (national)"},
        {"MOVE 1.5 TO NX", "1.5 (numeric with decimal places) into NX (national)"},
        {"MOVE F2 TO NX", "F2 (floating-point) into NX (national)"},
        // A numeric-edited value is not read back as a number; text and
        // SPACE reach an edited picture only as digits; a machine integer
        // has no text for a group or national item.
        {"MOVE EDITED TO A", "EDITED (numeric-edited) into A (numeric)"},
        {"MOVE E3 TO RATE", "E3 (numeric-edited) into RATE (floating-point)"},
        {"MOVE EDITED TO E3", "EDITED (numeric-edited) into E3 (numeric-edited)"},
        {"MOVE AL TO E3", "AL (alphanumeric) into E3 (numeric-edited)"},
        {"MOVE '12' TO EDITED", "'12' (alphanumeric literal) into EDITED (numeric-edited)"},
        {"MOVE N3 TO EDITED", "N3 (national) into EDITED (numeric-edited)"},
        {"MOVE SPACES TO E3", "SPACES (figurative constant) into E3 (numeric-edited)"},
        {"MOVE LENGTH OF AL TO T2", "LENGTH OF AL (integer) into T2 (group)"},
        {"MOVE LENGTH OF AL TO NX", "LENGTH OF AL (integer) into NX (national)"},
        // An index data item's value names no occurrence of a table it
        // knows: it goes to an index only. An index name goes to a number
        // or an index, not to text.
        {"MOVE IDX TO A", "IDX (index data item) into A (numeric)"},
        {"COMPUTE AMT = IDX", "IDX (index data item) into AMT (numeric with decimal places)"},
        {"SET RATE TO IDX", "IDX (index data item) into RATE (floating-point)"},
        {"MOVE IDX TO EDITED", "IDX (index data item) into EDITED (numeric-edited)"},
        {"MOVE IX TO NX", "IX (index name) into NX (national)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        const Outcome o = run(c.text);
        EXPECT_GE(o.validated, 10000);
        EXPECT_TRUE(says(o, "The operation is not valid for these data items: " + std::string(c.says))) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
    // ZERO, digits in a literal and a number without decimal places into
    // national text keep working, and so do SPACE into text and a
    // comparison of a number with SPACE.
    for (const char* kept : {"MOVE ZERO TO AMT", "MOVE ZEROS TO RATE", "MOVE SPACES TO AL", "MOVE '12' TO A",
                             "MOVE N'12' TO A", "MOVE A TO NX", "MOVE 12 TO NX", "MOVE ZERO TO E3", "MOVE EDITED TO AL",
                             "MOVE GNUM TO E3", "MOVE LENGTH OF AL TO EF"}) {
        SCOPED_TRACE(kept);
        restore();
        const Outcome o = run(kept);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
    }
}

// Conditions and operations that would fail whatever the data are refused
// when validated: NULL met by anything but a pointer, LENGTH OF met by text,
// a group or a figurative constant, and arithmetic on a figurative constant
// and another one or LENGTH OF. A refused relation names both operands, each
// with its category. Their neighbours that can succeed keep working.
TEST_P(CobolUsers, OperandsWithoutACommonFormAreRefusedAtValidation)
{
    const std::string relation = "ZEMT0016E The operation is not valid for these data items: ";
    const struct {
        const char* text;
        std::string says;
    } refused[] = {
        {"A = NULL", relation + "A (numeric) = NULL (figurative constant)"},
        {"NULL < AMT", relation + "NULL (figurative constant) < AMT (numeric with decimal places)"},
        {"RATE = NULL", relation + "RATE (floating-point) = NULL (figurative constant)"},
        {"LENGTH OF AL = AL", relation + "LENGTH OF AL (integer) = AL (alphanumeric)"},
        {"LENGTH OF AL = 'AB'", relation + "LENGTH OF AL (integer) = 'AB' (alphanumeric literal)"},
        {"LENGTH OF AL > T2", relation + "LENGTH OF AL (integer) > T2 (group)"},
        {"ZERO = LENGTH OF AL", relation + "ZERO (figurative constant) = LENGTH OF AL (integer)"},
        {"LENGTH OF AL = EDITED", relation + "LENGTH OF AL (integer) = EDITED (numeric-edited)"},
        {"LENGTH OF AL = NX", relation + "LENGTH OF AL (integer) = NX (national)"},
        {"COMPUTE A = ZERO * ZERO", "ZEMT0013E"},
        {"ZERO + ZERO", "ZEMT0013E"},
        {"COMPUTE RATE = ZERO - ZEROS", "ZEMT0013E"},
        {"ZERO - LENGTH OF AL", "ZEMT0013E"},
        {"COMPUTE A = LENGTH OF T2 * ZERO", "ZEMT0013E"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_GE(o.validated, 10000) << o.evaluated << " " << o.error;
        EXPECT_TRUE(says(o, c.says)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
    }
    for (const char* text : {"LENGTH OF AL = 5", "LENGTH OF AL < A", "LENGTH OF AL = RATE", "COMPUTE A = ZERO * 2",
                             "A = ZERO", "COMPUTE A = LENGTH OF AL + LENGTH OF T2"}) {
        SCOPED_TRACE(text);
        restore();
        const Outcome o = run(text, true);
        EXPECT_LT(o.validated, 10000) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
    }
}

// National text is read as a number only when it holds digits: N'abc' was
// read as 123. The failure depends on the data, so the statement validates;
// it then fails saying why and writes nothing.
TEST_P(CobolUsers, NationalTextThatIsNoNumberIsNotReadAsDigits)
{
    for (const char* text : {"MOVE NX TO A", "MOVE NX TO AMT", "MOVE NX TO BS", "COMPUTE A = NX"}) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        const Outcome o = run(text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 10000);
        EXPECT_TRUE(says(
            o, "ZEMT0137E The text in NX is not a number: it is not a numeric data item and cannot be read as one."))
            << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
    restore();
    const Outcome digits = run("MOVE N3 TO A");
    EXPECT_EQ(digits.evaluated, 0) << digits.error;
    const ProgramFile::Variable* a = program.find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(hex(host->memory().bytes(a->address, a->size)), "F1F2F3");
}

// Every move between the items of the program (and from literals, figurative
// constants and LENGTH OF) that validates as a store either succeeds or fails
// for what the data holds (text that is no number); a failure writes
// nothing. No statement validates and then fails whatever the data.
TEST_P(CobolUsers, EveryMoveThatValidatesCanSucceed)
{
    const std::vector<std::string> items = {"F2",     "F1",     "BS", "B9",     "AMT",        "A",    "ZS",
                                            "EDITED", "E3",     "BU", "AL",     "P1",         "RATE", "RATE1",
                                            "SUB",    "TBL(1)", "T2", "ROW(1)", "CELL(1, 2)", "TAIL", "NX",
                                            "N3",     "GNUM",   "AX", "EF",     "IX",         "IDX"};
    std::vector<std::string> senders = items;
    for (const char* other : {"12", "1.5", "-7", "'12'", "'AB'", "N'12'", "ZERO", "SPACE", "HIGH-VALUES", "LOW-VALUE",
                              "QUOTES", "LENGTH OF AL"})
        senders.push_back(other);
    int stored = 0;
    for (const std::string& sender : senders) {
        for (const std::string& receiver : items) {
            for (const std::string& text :
                 {"MOVE " + sender + " TO " + receiver, "COMPUTE " + receiver + " = " + sender}) {
                SCOPED_TRACE(text);
                restore();
                host->clearCalls();
                const Outcome o = run(text);
                if (o.validated != storesAValue)
                    continue;
                if (o.evaluated == 0) {
                    ++stored;
                    continue;
                }
                // Text that holds letters ('HELLO', 'AB12', N'abc') is no
                // number: bad data, naming the sender.
                EXPECT_TRUE(sender == "NX" || sender == "AX" || sender == "AL" || sender == "TAIL")
                    << o.evaluated << " " << o.error;
                EXPECT_TRUE(says(o, "ZEMT0137E The text in " + sender + " is not a number")) << o.error;
                EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
                EXPECT_EQ(differences(storage(), initial), "");
            }
        }
    }
    EXPECT_GT(stored, 500);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolUsers, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
