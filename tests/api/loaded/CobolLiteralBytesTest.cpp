// COBOL literals that hold zero bytes, and references a COBOL compiler
// refuses, through the entry points in programs of 32- and 64-bit addresses.
// The frozen table (data/cobol_hex_literals.txt, made by
// gen/gen_cobol_hex_literals.py from GnuCOBOL) moves X'...' and Z'...'
// literals with a zero byte in each position into every kind of text
// receiver and compares them: every byte is moved and compared, none ends
// the literal. Then what is refused at validation, saying why, with nothing
// written: a table element named with fewer subscripts than its OCCURS
// levels, a condition taken as a value, a hexadecimal literal with a digit
// left over, a statement the expressions do not have, a name outside its
// qualifier and reference modification of an item that holds no characters.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/ProgramFile.h"
#include "CobolRecordTable.h"

namespace {

using cobolrecord::hex;
using cobolrecord::storesAValue;

class CobolLiteralBytes : public cobolrecord::RecordTable {
protected:
    CobolLiteralBytes() : RecordTable("cobol_hex_literals.txt", 40) {}

    // A program of its own (tables, a condition name under a table, a
    // numeric-edited subscript, a record outside another) in place of the
    // table's record.
    void readProgram(const char* text)
    {
        ProgramFile::Options options;
        options.bits = GetParam();
        options.section = 2;
        program = ProgramFile::read(text, *host, options);
    }

    std::string bytesOf(const char* name)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v == nullptr ? std::string()
                            : hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
    }
};

const char* const references = "language cobol\n"
                               "01 TREC.\n"
                               "   05 ITEM OCCURS 3.\n"
                               "      10 IQTY PIC 99 VALUE 1.\n"
                               "      10 CODE3 PIC X(3) VALUE 'ABC'.\n"
                               "         88 IS-OK VALUE 'ABC'.\n"
                               "   05 T2.\n"
                               "      10 ROW OCCURS 2.\n"
                               "         15 CELL PIC 9 OCCURS 3 VALUE 4.\n"
                               "   05 TAB PIC 99 OCCURS 3 VALUE 5.\n"
                               "   05 Z2 PIC 9(4) VALUE 42.\n"
                               "   05 A4 PIC X(4) VALUE 'WXYZ'.\n"
                               "   05 N4 PIC N(3) VALUE N'abc'.\n"
                               "   05 P1 PIC S9(3) COMP-3 VALUE 5.\n"
                               "   05 B1 PIC S9(4) COMP VALUE 5.\n"
                               "   05 F2 COMP-2 VALUE 5.\n"
                               "   05 SNE PIC Z9 VALUE ' 2'.\n"
                               "   05 SUB PIC 9 VALUE 2.\n"
                               "   05 DT PIC X(2) OCCURS 4 VALUE 'DD'.\n"
                               "01 REC-A.\n"
                               "   05 FA PIC X VALUE 'A'.\n"
                               "01 REC-B.\n"
                               "   05 UNIQ PIC X VALUE 'U'.\n"
                               "01 FLAG PIC X VALUE 'Y'.\n"
                               "   88 ON-FLAG VALUE 'Y'.\n";

TEST_P(CobolLiteralBytes, ZeroBytesAreMovedAndComparedAsGnuCobolDoes)
{
    checkRows();
}

// A national receiver takes each byte of an alphanumeric literal as a
// character: the zero byte is the zero character, wherever it stands.
TEST_P(CobolLiteralBytes, ZeroBytesBecomeZeroCharactersOfANationalItem)
{
    readProgram(references);
    const struct {
        const char* text;
        const char* bytes;
    } cases[] = {
        {"MOVE X'C100C2' TO N4", "004100000042"},
        {"MOVE X'00C1C2' TO N4", "000000410042"},
        {"MOVE X'C1C200' TO N4", "004100420000"},
        {"MOVE X'00' TO N4", "000000200020"},
        {"MOVE Z'AB' TO N4", "004100420000"},
        {"MOVE Z'A' TO N4", "004100000020"},
        {"MOVE NX'004100000042' TO N4", "004100000042"},
        {"MOVE NX'0000' TO N4", "000000200020"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Outcome o = run(c.text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_EQ(bytesOf("N4"), c.bytes);
    }
    for (const char* holds : {"N4 = X'C100C2'", "N4 = NX'004100000042'", "NX'004100000042' = N4"}) {
        SCOPED_TRACE(holds);
        ASSERT_EQ(run("MOVE X'C100C2' TO N4").evaluated, 0);
        const Outcome o = run(holds, true);
        EXPECT_EQ(o.evaluated, 0) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested, 0) << o.error;
        }
    }
}

// Refused at validation, with the words that say why; nothing is written.
TEST_P(CobolLiteralBytes, ReferencesACompilerRefusesAreRefusedSayingWhy)
{
    readProgram(references);
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        // A table element needs one subscript for each OCCURS level, in an
        // operation, a condition and a store alike (cobc refuses each).
        {"MOVE 5 TO IQTY", "The table element IQTY needs 1 subscript."},
        {"COMPUTE Z2 = IQTY + 1", "The table element IQTY needs 1 subscript."},
        {"CELL + 1", "The table element CELL needs 2 subscripts."},
        {"CELL(2) + 1", "needs 2 subscripts."},
        {"MOVE CELL(2) TO Z2", "needs 2 subscripts."},
        {"MOVE 7 TO CELL(SUB)", "needs 2 subscripts."},
        {"TAB + 1", "The table element TAB needs 1 subscript."},
        {"TAB = 5", "The table element TAB needs 1 subscript."},
        {"5 = TAB", "The table element TAB needs 1 subscript."},
        {"MOVE TAB TO Z2", "The table element TAB needs 1 subscript."},
        {"MOVE 1 TO TAB", "The table element TAB needs 1 subscript."},
        {"TAB(IQTY) = 5", "The table element IQTY needs 1 subscript."},
        {"IS-OK", "The table element IS-OK needs 1 subscript."},
        {"IS-OK AND TAB(1) = 5", "The table element IS-OK needs 1 subscript."},
        {"SET IS-OK TO TRUE", "The table element IS-OK needs 1 subscript."},
        {"MOVE CODE3 TO A4", "The table element CODE3 needs 1 subscript."},
        {"- IQTY", "The table element IQTY needs 1 subscript."},
        {"IQTY(1:1) = '0'", "The table element IQTY needs 1 subscript."},
        // A condition is true or false, no number (cobc: a syntax error).
        {"COMPUTE Z2 = (Z2 = 42)", "The condition (Z2 = 42) cannot be used as a value"},
        {"Z2 + (A4 = A4)", "The condition (A4 = A4) cannot be used as a value"},
        {"(Z2 > 1 AND Z2 < 99) * 2", "cannot be used as a value"},
        {"- (Z2 = 42)", "The condition (Z2 = 42) cannot be used as a value"},
        {"MOVE (Z2 = 42) TO A4", "syntax error"},
        {"TAB((Z2 = 42)) = 5", "cannot be used as a value"},
        {"Z2 = (Z2 = 42)", "The condition (Z2 = 42) cannot be used as a value"},
        // A digit left over from a byte or a national character is refused,
        // not dropped.
        {"MOVE X'C1C' TO A4", "The hexadecimal literal X'C1C' is not valid"},
        {"A4 = X'C'", "The hexadecimal literal X'C' is not valid"},
        {"MOVE NX'004' TO N4", "The hexadecimal literal NX'004' is not valid"},
        {"MOVE NX'004100' TO N4", "The hexadecimal literal NX'004100' is not valid"},
        {"N4 = NX'00'", "The hexadecimal literal NX'00' is not valid"},
        // Statements the expressions do not have.
        {"ADD 1 TO Z2", "The statement ADD is not supported"},
        {"subtract 1 from Z2", "The statement SUBTRACT is not supported"},
        {"INITIALIZE A4", "The statement INITIALIZE is not supported"},
        {"DISPLAY Z2", "The statement DISPLAY is not supported"},
        // A name defined, but not in the qualifier it is given.
        {"UNIQ OF REC-A", "The data name UNIQ is not defined in REC-A."},
        {"MOVE 'X' TO UNIQ IN REC-A", "The data name UNIQ is not defined in REC-A."},
        {"FA OF REC-B = 'A'", "The data name FA is not defined in REC-B."},
        {"NOPE OF REC-A", "The data name NOPE is not defined in the program."},
        {"UNIQ OF NOPE", "The data name NOPE is not defined in the program."},
        // Reference modification takes items of characters.
        {"P1(1:1)", "P1 cannot be reference modified: it is a packed-decimal item"},
        {"MOVE B1(1:1) TO A4", "B1 cannot be reference modified: it is a binary item"},
        {"F2(1:2) = SPACES", "F2 cannot be reference modified: it is a floating-point item"},
        // A subscript that is no integer names the subscript.
        {"DT(SNE)", "SNE"},
        {"MOVE 'X' TO DT(SNE)", "SNE"},
    };
    const std::string before = bytesOf("TREC") + bytesOf("REC-A") + bytesOf("REC-B");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_GE(o.validated, 10000) << o.error;
        EXPECT_TRUE(says(o, c.says)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(bytesOf("TREC") + bytesOf("REC-A") + bytesOf("REC-B"), before);
    }
}

// What keeps working: a table element subscripted at every level, an OCCURS
// item named alone as the whole expression (the table), an item under one
// named alone (its first occurrence), LENGTH OF an element, and a condition
// name with its subscripts.
TEST_P(CobolLiteralBytes, FullySubscriptedAndWholeReferencesKeepWorking)
{
    readProgram(references);
    for (const char* statement : {"MOVE 7 TO IQTY(2)", "MOVE 9 TO CELL(2, 3)", "COMPUTE Z2 = TAB(1) + IQTY(2)",
                                  "MOVE 'XYZ' TO CODE3(3)", "SET IS-OK(1) TO TRUE", "MOVE CELL(2, SUB) TO Z2"}) {
        SCOPED_TRACE(statement);
        const Outcome o = run(statement);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
    }
    EXPECT_EQ(bytesOf("Z2"), "F0F0F0F4");
    for (const char* holds : {"IQTY(2) = 7", "CELL(2, 3) = 9", "IS-OK(1)", "NOT IS-OK(3)", "LENGTH OF TAB = 2",
                              "LENGTH OF IQTY = 2", "LENGTH OF CELL = 1", "TAB(SUB) = 5"}) {
        SCOPED_TRACE(holds);
        const Outcome o = run(holds, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested, 0) << o.error;
        }
    }
    for (const char* whole : {"TAB", "CELL", "CELL(2)", "IQTY", "CODE3", "ITEM"}) {
        SCOPED_TRACE(whole);
        const Outcome o = run(whole);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
    }
}

// A condition name is a condition wherever it stands: as a sender, a
// source, an operand of arithmetic or of a relation, a subscript, a
// reference modification's position or length, and under LENGTH OF or
// ADDRESS OF it is refused at validation as a condition that is no value
// (GnuCOBOL refuses each), and nothing is written. Alone, under NOT, AND and
// OR, and set to TRUE it stays a condition.
TEST_P(CobolLiteralBytes, ConditionNamesAreConditionsWhereverTheyStand)
{
    readProgram(references);
    const struct {
        const char* text;
        const char* condition;
    } refused[] = {
        // Senders and sources.
        {"MOVE ON-FLAG TO Z2", "ON-FLAG"},
        {"MOVE ON-FLAG TO A4", "ON-FLAG"},
        {"MOVE ON-FLAG TO F2", "ON-FLAG"},
        {"MOVE IS-OK(2) TO A4", "IS-OK"},
        {"COMPUTE Z2 = ON-FLAG", "ON-FLAG"},
        {"COMPUTE F2 = ON-FLAG", "ON-FLAG"},
        {"COMPUTE P1 = IS-OK(1)", "IS-OK"},
        // Operands of arithmetic.
        {"COMPUTE Z2 = ON-FLAG + 1", "ON-FLAG"},
        {"COMPUTE Z2 = 2 * (ON-FLAG)", "(ON-FLAG)"},
        {"COMPUTE Z2 = - ON-FLAG", "ON-FLAG"},
        {"COMPUTE Z2 = + IS-OK(3)", "IS-OK"},
        {"Z2 ** ON-FLAG", "ON-FLAG"},
        // Subscripts.
        {"TAB(ON-FLAG)", "ON-FLAG"},
        {"MOVE 7 TO TAB(ON-FLAG)", "ON-FLAG"},
        {"CELL(1, ON-FLAG)", "ON-FLAG"},
        {"TAB(IS-OK(1)) = 5", "IS-OK"},
        // Reference modifications.
        {"A4(ON-FLAG:2)", "ON-FLAG"},
        {"A4(1:ON-FLAG)", "ON-FLAG"},
        {"MOVE 'Q' TO A4(ON-FLAG:1)", "ON-FLAG"},
        // Operands of relations.
        {"Z2 = ON-FLAG", "ON-FLAG"},
        {"ON-FLAG = 1", "ON-FLAG"},
        {"ON-FLAG = 'Y'", "ON-FLAG"},
        {"ON-FLAG NOT = ON-FLAG", "ON-FLAG"},
        {"IS-OK(1) = 'ABC'", "IS-OK"},
        {"NOT ON-FLAG = 1", "ON-FLAG"},
        {"Z2 = 42 AND ON-FLAG < 2", "ON-FLAG"},
        // Measured or addressed.
        {"LENGTH OF ON-FLAG", "ON-FLAG"},
        {"ADDRESS OF ON-FLAG", "ON-FLAG"},
        // A program called or an argument passed (GnuCOBOL: not a valid data name).
        {"CALL ON-FLAG", "ON-FLAG"},
        {"CALL 'PROG' USING ON-FLAG", "ON-FLAG"},
        {"CALL 'PROG' USING BY CONTENT IS-OK(2)", "IS-OK"},
        {"CALL 'PROG' USING Z2 BY REFERENCE ON-FLAG", "ON-FLAG"},
    };
    const std::string before = bytesOf("TREC") + bytesOf("FLAG");
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        host->clearCalls();
        const Outcome o = run(c.text, true);
        EXPECT_GE(o.validated, 10000) << o.error;
        EXPECT_TRUE(says(o, std::string("The condition ") + c.condition +
                                " cannot be used as a value: it is only true or false."))
            << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(bytesOf("TREC") + bytesOf("FLAG"), before);
    }

    const struct {
        const char* text;
        bool holds;
    } conditions[] = {
        {"ON-FLAG", true},
        {"NOT ON-FLAG", false},
        {"NOT NOT ON-FLAG", true},
        {"(ON-FLAG)", true},
        {"ON-FLAG AND Z2 = 42", true},
        {"Z2 = 1 OR NOT ON-FLAG", false},
        {"IS-OK(2) AND (ON-FLAG OR Z2 = 1)", true},
        {"NOT IS-OK(1)", false},
        // Each NOT of a run negates the relation or what the next NOT left.
        {"NOT NOT Z2 = 42", true},
        {"NOT NOT NOT Z2 = 42", false},
        {"Z2 = 42 AND NOT NOT TAB(1) = 5", true},
        {"NOT NOT NOT NOT ON-FLAG", true},
    };
    for (const auto& c : conditions) {
        SCOPED_TRACE(c.text);
        const Outcome o = run(c.text, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested == 0, c.holds) << o.error;
        }
    }

    // Set to TRUE, it stores its first value into its conditional variable.
    ASSERT_EQ(run("MOVE 'N' TO FLAG").evaluated, 0);
    ASSERT_EQ(run("MOVE 'XYZ' TO CODE3(2)").evaluated, 0);
    for (const char* statement : {"SET ON-FLAG TO TRUE", "SET IS-OK(2) TO TRUE"}) {
        SCOPED_TRACE(statement);
        const Outcome o = run(statement);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
    }
    EXPECT_EQ(bytesOf("FLAG"), "E8");
    const Outcome second = run("CODE3(2) = 'ABC'", true);
    EXPECT_EQ(second.evaluated, 0) << second.error;
    if (dbg.test != nullptr) {
        EXPECT_EQ(second.tested, 0) << second.error;
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolLiteralBytes, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
