// What a COBOL user is told when a form is refused, through the entry points
// in programs of 32- and 64-bit addresses: every refusal has its status and a
// message that says what failed, and leaves every byte of the program as it
// was. The literal forms up to the longest value their load carries, and one
// character more; the empty null-terminated literal (cobc refuses it too);
// text read as a number; the forms the expressions do not have. What is kept
// beside them: floating point moved into fixed point is cut toward zero, as
// cobc cuts it.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/ErrorTextEntryPoints.h"
#include "EvaluatedRootsFixture.h"

namespace {

const char* const program = R"(language cobol
       WORKING-STORAGE SECTION.
       01 REC.
          05 NAME    PIC X(8) VALUE 'NORVEXA'.
          05 WIDE    PIC N(4) VALUE N'Wide'.
          05 A       PIC 9(3) VALUE 6.
          05 X       PIC S9(5) COMP-3 VALUE 0.
          05 FLD     PIC S9(3)V99 VALUE 12.5.
          05 TAB     PIC 99 OCCURS 3 INDEXED BY TX VALUE 5.
          05 BIG     PIC X(2000) VALUE SPACES.
          05 BIGN    PIC N(1000) VALUE SPACES.
          05 AE      PIC XXBXX VALUE 'AB CD'.
       77 RATE       COMP-2 VALUE 1.5.
       77 RATIO      COMP-1 VALUE -0.5.
       SQL AMOUNT TYPE 484 LENGTH 5 2 VALUE X'12345D'
)";

constexpr UBYTE2 storesAValue = 1003;

class CobolMessages : public EvaluatedRootsFixture<::testing::TestWithParam<unsigned>> {
protected:
    void SetUp() override { loadProgram(program, GetParam()); }

    Outcome run(const std::string& text) { return outcome(text); }

    // Every byte of every item of the program.
    std::vector<std::uint8_t> storage() const
    {
        std::vector<std::uint8_t> all;
        for (const ProgramFile::Variable& v : program_.variables()) {
            const std::vector<std::uint8_t> bytes =
                host_->memory().bytes(v.address, static_cast<std::uint32_t>(v.size));
            all.insert(all.end(), bytes.begin(), bytes.end());
        }
        return all;
    }

    // Text is a store that is made and leaves the item's bytes.
    void expectStored(const std::string& text, const std::string& item, const std::vector<std::uint8_t>& bytes)
    {
        SCOPED_TRACE(text);
        const Outcome o = run(text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_EQ(bytesOf(item), bytes);
    }

    std::vector<std::uint8_t> bytesOf(const std::string& name) const
    {
        const ProgramFile::Variable* v = program_.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v != nullptr ? host_->memory().bytes(v->address, static_cast<std::uint32_t>(v->size))
                            : std::vector<std::uint8_t>{};
    }

    // Text is refused with the status (at validation when it is 10000 or
    // more and the text does not validate as a store), saying the words, and
    // nothing is written.
    void expectRefused(const std::string& text, UBYTE2 validated, UBYTE2 evaluated, const std::string& words)
    {
        SCOPED_TRACE(text.size() > 80 ? text.substr(0, 80) + "..." : text);
        const std::vector<std::uint8_t> before = storage();
        host_->clearCalls();
        const Outcome o = run(text);
        EXPECT_EQ(o.validated, validated) << o.error;
        EXPECT_EQ(o.evaluated, evaluated) << o.error;
        EXPECT_NE(o.error.find(words), std::string::npos) << o.error;
        EXPECT_EQ(host_->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_TRUE(storage() == before);
    }
};

const UBYTE2 none = 0xFFFF;

std::string repeated(const std::string& unit, std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += unit;
    return s;
}

// Each literal form at the longest value its load carries is moved whole
// into a receiver that holds it; one character (or byte) more is refused at
// validation, naming the limit in the form's own characters, as is a
// literal of 10,000 characters. An alphanumeric literal counts the
// characters of the code page, not the bytes the text was written in.
TEST_P(CobolMessages, LiteralsUpToTheLongestTheirLoadCarriesAndNoLonger)
{
    const struct {
        const char* open;
        const char* unit;   // one character (or byte) of the literal as written
        std::size_t most;   // the most units taken
        const char* into;   // the receiver the longest is moved into
        const char* stored; // its first bytes (hexadecimal) after the move
        const char* limit;  // the limit as the refusal names it
    } forms[] = {
        {"'", "A", 1990, "BIG", "C1C1", "at most 1,990 characters."},
        {"\"", "A", 1990, "BIG", "C1C1", "at most 1,990 characters."},
        {"'", "\xC3\xA9", 1990, "BIG", "5151", "at most 1,990 characters."},
        {"X'", "C2", 1990, "BIG", "C2C2", "at most 1,990 bytes (3,980 hexadecimal digits)."},
        {"Z'", "A", 1989, "BIG", "C1C1", "at most 1,989 characters before its null terminator."},
        {"N'", "A", 995, "BIGN", "00410041", "at most 995 national characters."},
        {"NX'", "0042", 995, "BIGN", "00420042", "at most 995 national characters (3,980 hexadecimal digits)."},
    };
    for (const auto& f : forms) {
        const char close = f.open[std::string(f.open).size() - 1];
        const std::string longest = f.open + repeated(f.unit, f.most) + close;
        {
            SCOPED_TRACE(std::string(f.open) + " x " + std::to_string(f.most));
            const Outcome o = run("MOVE " + longest + " TO " + f.into);
            EXPECT_EQ(o.validated, storesAValue) << o.error;
            EXPECT_EQ(o.evaluated, 0) << o.error;
            const std::vector<std::uint8_t> bytes = bytesOf(f.into);
            static const char digits[] = "0123456789ABCDEF";
            std::string start;
            for (std::size_t i = 0; i < std::string(f.stored).size() / 2; ++i)
                start += std::string{digits[bytes[i] >> 4], digits[bytes[i] & 15]};
            EXPECT_EQ(start, f.stored);
            const Outcome same = run(std::string(f.into) + " = " + longest);
            EXPECT_EQ(same.validated, 0) << same.error;
            EXPECT_EQ(same.tested, 0) << same.error;
        }
        const std::string over = f.open + repeated(f.unit, f.most + 1) + close;
        const std::string words = "ZEMT0135E The literal " + std::string(f.open);
        for (const std::string& text : {"MOVE " + over + " TO " + f.into, std::string(f.into) + " = " + over})
            expectRefused(text, 11000, none, f.limit);
        expectRefused("NAME = " + std::string(f.open) + repeated(f.unit, 10000) + close, 11000, none, words);
    }
    // The refusal names the literal by its start, cut on a whole character.
    expectRefused("NAME = '" + repeated("\xC3\xA9", 3000) + "'", 11000, none,
                  "The literal '" + repeated("\xC3\xA9", 15) +
                      "... is too long: it may hold at most 1,990 characters.");
}

// cobc refuses a Z literal without characters; so does the evaluator, in
// every place a literal stands, whichever delimiter and case it is written
// with. One character is a literal of two bytes.
TEST_P(CobolMessages, AnEmptyNullTerminatedLiteralIsRefused)
{
    for (const char* text : {"NAME = Z''", "MOVE Z'' TO NAME", "NAME = Z\"\"", "Z'' = NAME", "MOVE z'' TO NAME"}) {
        const std::string literal = std::string(text).find("Z\"") != std::string::npos  ? "Z\"\""
                                    : std::string(text).find("z'") != std::string::npos ? "z''"
                                                                                        : "Z''";
        expectRefused(text, 11000, none,
                      "ZEMT0136E The null-terminated literal " + literal +
                          " is empty: Z'...' holds at least one character.");
    }
    const Outcome o = run("MOVE Z'A' TO NAME");
    EXPECT_EQ(o.evaluated, 0) << o.error;
    EXPECT_EQ(bytesOf("NAME"), (std::vector<std::uint8_t>{0xC1, 0x00, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}));
}

// Alphanumeric and national text that holds no number, moved or computed
// into a number, is named as text: it is no numeric data item. The failure
// depends on the data, so the statement validates; a condition over it
// answers the status of bad numeric data.
TEST_P(CobolMessages, TextThatHoldsNoNumberIsNamedAsText)
{
    for (const char* text : {"MOVE NAME TO A", "COMPUTE X = NAME", "MOVE WIDE TO X", "COMPUTE FLD = WIDE"}) {
        const std::string item = std::string(text).find("NAME") != std::string::npos ? "NAME" : "WIDE";
        expectRefused(text, storesAValue, 10000,
                      "ZEMT0137E The text in " + item +
                          " is not a number: it is not a numeric data item and cannot be read as one.");
    }
    // A part of an item (its start's value, and its length) and a
    // hexadecimal literal are named as the sender, not the statement.
    const struct {
        const char* text;
        const char* sender;
    } parts[] = {
        {"MOVE NAME(1:2) TO A", "NAME(1:2)"},   {"MOVE NAME(A:) TO X", "NAME(6:)"},
        {"MOVE WIDE(2:1) TO FLD", "WIDE(2:1)"}, {"MOVE NAME(2:3) TO RATE", "NAME(2:3)"},
        {"MOVE X'C1C2' TO A", "X'C1C2'"},       {"MOVE x'c1f1' TO X", "X'C1F1'"},
    };
    for (const auto& c : parts)
        expectRefused(c.text, storesAValue, 10000,
                      std::string("ZEMT0137E The text in ") + c.sender +
                          " is not a number: it is not a numeric data item and cannot be read as one.");
}

// The forms a COBOL program has that the expressions do not: each is refused
// with its status and the words that name the form, and nothing is written.
TEST_P(CobolMessages, FormsTheExpressionsDoNotHaveAreRefusedSayingWhich)
{
    const struct {
        const char* text;
        UBYTE2 validated;
        UBYTE2 evaluated;
        const char* words;
    } cases[] = {
        {"A NUMERIC", 11000, none, "syntax error at: NUMERIC (class conditions are not supported)"},
        {"NAME IS NOT ALPHABETIC", 11000, none, "(class conditions are not supported)"},
        {"NAME ALPHABETIC-UPPER", 11000, none, "(class conditions are not supported)"},
        {"X POSITIVE", 11000, none, "syntax error at: POSITIVE (sign conditions are not supported)"},
        {"X IS NEGATIVE", 11000, none, "(sign conditions are not supported)"},
        {"A NOT ZERO", 11000, none, "(sign conditions are not supported)"},
        {"A GREATER THAN 5", 11000, none, "(relations written in words (IS, EQUAL TO, GREATER THAN, LESS THAN)"},
        {"A IS EQUAL TO 6", 11000, none, "(relations written in words"},
        {"A NOT LESS 6", 11000, none, "(relations written in words"},
        {"A = 6 OR 7", 11000, none, "abbreviated combined relations are not supported, write each relation in full"},
        {"A > 5 AND < 10", 11000, none, "syntax error at: < 10 (abbreviated combined relations are not supported)"},
        {"COMPUTE X ROUNDED = A / 4", 11000, none, "syntax error at: ROUNDED = A / 4 (ROUNDED is not supported)"},
        {"MOVE ALL 'AB' TO NAME", 11000, none, "(ALL with a literal is not supported)"},
        {"NAME = ALL 'A'", 11000, none, "(ALL with a literal is not supported)"},
        {"MOVE 5 TO A X", 11000, none, "syntax error at: X (several receivers are not supported)"},
        {"MOVE 5 TO A, X", 11000, none, "syntax error at: , X (several receivers are not supported)"},
        {"COMPUTE A X = 5", 11000, none, "syntax error at: X = 5 (several receivers are not supported)"},
        {"MOVE 5 TO TAB(1) TAB(2)", 11000, none, "syntax error at: TAB(2) (several receivers are not supported)"},
        {"ADD 1 TO A", 11000, none, "The statement ADD is not supported: MOVE, COMPUTE, SET and CALL are."},
        {"SUBTRACT 1 FROM A", 11000, none, "The statement SUBTRACT is not supported"},
        {"MULTIPLY 2 BY A", 11000, none, "The statement MULTIPLY is not supported"},
        {"DIVIDE 2 INTO A", 11000, none, "The statement DIVIDE is not supported"},
        {"INITIALIZE A", 11000, none, "The statement INITIALIZE is not supported"},
        {"FUNCTION LENGTH(NAME)", 11000, none,
         "syntax error at: FUNCTION LENGTH(NAME) (intrinsic functions are not supported)"},
        {"COMPUTE A = FUNCTION MAX(A FLD)", 11000, none, "(intrinsic functions are not supported)"},
        {"A + function abs(X)", 11000, none, "syntax error at: function abs(X) (intrinsic"},
        {"COMPUTE X = 12345678901234567890123456789012", 11000, none,
         "The literal 12345678901234567890123456789012 (a literal in fixed-point arithmetic has at most 31 "
         "significant digits) is not valid."},
        {"COMPUTE X = 1234567890123456789012345678901 * 100", storesAValue, 10000,
         "ZEMT0096E The result is too large: an intermediate result holds at most 31 digits (a size error)."},
        {"COMPUTE X = 0 ** 0", storesAValue, 10000, "ZEMT0097E The power has no value"},
        // A negative base to a power with a fraction, in floating point too.
        {"COMPUTE X = (-8) ** 0.5", storesAValue, 10000, "ZEMT0097E The power has no value"},
        {"COMPUTE RATE = RATIO ** 0.5", storesAValue, 10000, "ZEMT0097E The power has no value"},
        {"COMPUTE X = RATIO ** 1.5", storesAValue, 10000, "ZEMT0097E The power has no value"},
        // A DBCS literal without its shift codes says what the form needs.
        {"G'AB'", 11000, none,
         "syntax error at: G'AB' (a DBCS literal holds its characters, two bytes each, between a shift-out byte "
         "X'0E' after the opening delimiter and a shift-in byte X'0F' before the closing one, or, in a code page "
         "that has them, DBCS characters alone)"},
        {"MOVE g\"ABCD\" TO NAME", 11000, none, "syntax error at: g\"ABCD\" (a DBCS literal holds"},
        {"TAB + 1", 11000, none, "The table element TAB needs 1 subscript."},
        {"MOVE 1 TO TAB", 11000, none, "The table element TAB needs 1 subscript."},
        // Relative indexing, and any other arithmetic on an index name.
        {"TAB(TX + 1)", 11000, none,
         "ZEMT0282E The index name TX takes no arithmetic: relative indexing is not supported."},
        {"MOVE TAB(TX - 1) TO A", 11000, none, "ZEMT0282E The index name TX takes no arithmetic"},
        {"COMPUTE A = 1 + TX", 11000, none, "ZEMT0282E The index name TX takes no arithmetic"},
        // A floating literal without a point in its mantissa.
        {"MOVE 1E75 TO X", 11002, none,
         "ZEMT0283E 1E75 is not defined, and is no floating-point literal either: a floating-point literal needs "
         "a decimal point in its mantissa (1.5E3)."},
        {"COMPUTE RATE = 2e+5", 11002, none, "ZEMT0283E 2e+5 is not defined, and is no floating-point literal"},
        {"A = 2E-3", 11002, none, "ZEMT0283E 2E-3 is not defined, and is no floating-point literal"},
        {"COMPUTE RATE = +1E5", 11002, none, "ZEMT0283E +1E5 is not defined, and is no floating-point literal"},
        {"MOVE -2E-3 TO X", 11002, none, "ZEMT0283E -2E-3 is not defined, and is no floating-point literal"},
        // An SQL host variable is shown by its name alone.
        {"MOVE 5 TO AMOUNT", 11000, none,
         "ZEMT0013E The class or category of the data item AMOUNT cannot be used here."},
        {"AMOUNT + 1", 11000, none, "ZEMT0013E The class or category of the data item AMOUNT"},
        {"LENGTH OF AMOUNT", 11000, none, "ZEMT0013E The class or category of the data item AMOUNT"},
        {"ADDRESS OF AMOUNT", 11000, none, "ZEMT0013E The class or category of the data item AMOUNT"},
        {"MOVE AMOUNT TO NAME", 11000, none, "ZEMT0013E The class or category of the data item AMOUNT"},
        {"AMOUNT = 1", 11000, none, "ZEMT0013E The class or category of the data item AMOUNT"},
    };
    for (const auto& c : cases)
        expectRefused(c.text, c.validated, c.evaluated, c.words);
}

// Floating point moved or computed into fixed point keeps the digits the
// receiver's picture holds, the rest cut toward zero (cobc's answers).
TEST_P(CobolMessages, FloatingPointIntoFixedPointIsCutTowardZero)
{
    const struct {
        const char* text;
        const char* item;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"COMPUTE X = RATE * 3.7", "X", {0x00, 0x00, 0x5C}},
        {"COMPUTE X = RATIO * 3", "X", {0x00, 0x00, 0x1D}},
        {"MOVE RATIO TO X", "X", {0x00, 0x00, 0x0C}},
        {"COMPUTE FLD = RATIO / 3", "FLD", {0xF0, 0xF0, 0xF0, 0xF1, 0xD6}},
        {"COMPUTE FLD = RATE * 0.999", "FLD", {0xF0, 0xF0, 0xF1, 0xF4, 0xC9}},
        {"COMPUTE A = RATE", "A", {0xF0, 0xF0, 0xF1}},
    };
    for (const auto& c : cases)
        expectStored(c.text, c.item, c.bytes);
}

// An integer literal moves into text as every digit it was written with,
// leading zeros included, as an item of that many digits does: a literal of
// more than 31 digits too, though its value is typed by the digits after
// its zeros (GnuCOBOL stores the same into alphanumeric items; it refuses a
// number into national text, which takes the digits as national
// characters here). Written with a decimal point it is refused, as any
// literal with places is, and nothing is written.
TEST_P(CobolMessages, IntegerLiteralsMoveIntoTextAsWritten)
{
    const std::string zeros32(32, '0');
    const struct {
        std::string text;
        const char* item;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"MOVE " + zeros32 + "12 TO NAME", "NAME", std::vector<std::uint8_t>(8, 0xF0)},
        {"MOVE -" + zeros32 + "12 TO AE", "AE", {0xF0, 0xF0, 0x40, 0xF0, 0xF0}},
        {"MOVE " + zeros32 + "12 TO WIDE", "WIDE", {0, 0x30, 0, 0x30, 0, 0x30, 0, 0x30}},
        {"MOVE +0012 TO WIDE", "WIDE", {0, 0x30, 0, 0x30, 0, 0x31, 0, 0x32}},
        {"MOVE 012 TO NAME", "NAME", {0xF0, 0xF1, 0xF2, 0x40, 0x40, 0x40, 0x40, 0x40}},
    };
    for (const auto& c : cases)
        expectStored(c.text, c.item, c.bytes);
    for (const std::string& refused :
         {"MOVE " + zeros32 + "12.0 TO NAME", "MOVE " + zeros32 + "12.5 TO WIDE", "MOVE " + zeros32 + "1.20 TO AE"})
        expectRefused(refused, 11000, none, "cannot be used here");
    expectRefused("NAME = " + zeros32 + "12.0", 11000, none,
                  "The operation is not valid for these data items: NAME (alphanumeric) = " + zeros32 + "12.0");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolMessages, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
