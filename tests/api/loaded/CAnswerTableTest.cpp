// C and C++ statements, conditions and refusals against gcc and g++,
// through the entry points a host calls (build, validate, evaluate,
// DbgTestExpr), in programs of 32- and 64-bit addresses:
// data/c_answers.txt and data/cpp_answers.txt with their program files,
// made by gen/gen_c_answers.py (new rows go there). A negative signed bit
// field cast or converted to an unsigned, wider or narrower integer; an
// enumeration promoted by its underlying type (C) or by its enumerators'
// values (C++); a truth value's bytes (a 4-byte int in C, a 1-byte bool
// in C++) in representation 1; receivers without storage (an enumerator, a value computed
// from others, a string literal's characters) and string literals stored
// into a number or a pointer refused at validation, naming the receiver,
// with nothing written.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoadSuite.h"
#include "StatementTable.h"
#include "testhost/RoadEntries.h"

namespace {

constexpr int languageC = 1;
constexpr int languageCpp = 2;

using statementtable::dataFile;
using statementtable::Row;

class CAnswerTable : public statementtable::StatementTable {
protected:
    CAnswerTable(const char* table, const char* programFile, int language, const char* compiler)
        : StatementTable(programFile, language, compiler), table_(table)
    {}

    void runTable()
    {
        const std::vector<Row> rows = statementtable::readTable(table_);
        ASSERT_GT(rows.size(), 60u) << "no table at " << dataFile(table_);
        const std::array<unsigned, 3> checked = runRows(rows, [this](const Row& r) {
            if (r.kind == 'V')
                checkImage(r);
            else
                checkRefusal(r);
        });
        EXPECT_GT(checked[0], 40u);
        EXPECT_GT(checked[1], 15u);
        EXPECT_GT(checked[2], 15u);
    }

    // Refused at validation with the row's message (its id, then its
    // inserts), never evaluated; the host is asked for no write.
    void checkRefusal(const Row& r)
    {
        ASSERT_FALSE(r.more.empty()) << "a refusal row names its message";
        if (const std::optional<std::string> error = refusedAtValidation(r.text)) {
            EXPECT_EQ(*error, "  >> " + r.text + "\n\n" + statementtable::messageText(r.more));
        }
    }

    // Validated, evaluated and shown in representation 1 as the bytes of
    // the row's value in its own type.
    void checkImage(const Row& r)
    {
        ASSERT_EQ(r.more.size(), 1u) << "a value row gives the value's bytes";
        ExpressionRepresentation* rep = build(r.text);
        if (rep == nullptr)
            return;
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* node = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &type), 0);
        std::string shown;
        if (dbg.evaluate(rep, program.context(), &result, &name) == 0 && dbg.rootNode(result, &node) == 0) {
            UBYTE1* value = nullptr;
            EXPECT_EQ(dbg.format(node, 1, result, &value, 256), 0);
            shown = value != nullptr ? reinterpret_cast<const char*>(value) : "";
        }
        EXPECT_EQ(shown, "0x" + r.more[0]);
        dbg.release({node}, result, type, rep);
        EXPECT_EQ(differences(storage(), initial), "");
    }

    void expectDiscarded(const std::vector<std::pair<const char*, UBYTE2>>& texts)
    {
        for (const auto& [text, validation] : texts)
            checkDiscarded(text, validation);
    }

    const char* table_;
};

class CAnswers : public CAnswerTable {
protected:
    CAnswers() : CAnswerTable("c_answers.txt", "c_answers.prog", languageC, "gcc") {}
};

class CppAnswers : public CAnswerTable {
protected:
    CppAnswers() : CAnswerTable("cpp_answers.txt", "cpp_answers.prog", languageCpp, "g++") {}
};

TEST_P(CAnswers, StatementsConditionsAndRefusalsAnswerAsGcc)
{
    runTable();
}

TEST_P(CppAnswers, StatementsConditionsAndRefusalsAnswerAsGxx)
{
    runTable();
}

// Forms g++ takes as lvalues (an assignment, a conditional, a comma, a
// pre-increment) receive nothing here: the store through them failed after
// validating; now they are refused, naming the receiver, and nothing is
// written (the increment inside included).
TEST_P(CppAnswers, ComputedReceiversAreRefused)
{
    for (const char* text : {"(c = 'a') = 'b'", "(i ? u : u) = 1", "(i, u) = 1", "++i = 3", "(i += 1) -= 2"}) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        EXPECT_EQ(run(text).first, 11000);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

TEST_P(CAnswers, AValueCastToVoidIsDiscardedAndNothingIsStored)
{
    expectDiscarded({{"(void)(i = 5)", 1003},
                     {"(void)(u += 2)", 1003},
                     {"(void)i++", 1003},
                     {"(void)(ll = s = 9)", 1003},
                     {"(void)i", 0},
                     {"(void)(i < 9)", 0}});
}

TEST_P(CppAnswers, AValueCastToVoidIsDiscardedAndNothingIsStored)
{
    expectDiscarded({{"(void)(i = 5)", 1003}, {"static_cast<void>(u += 2)", 1003}, {"(void)--i", 1003}});
}

// C++ stores into an enumeration a value of it only (g++: "invalid
// conversion"): a number, another enumeration or a compound assignment's
// arithmetic is refused at validation naming the value, its type and the
// enumeration, and nothing is written; a cast, an enumerator and a
// conditional of two of its values are stored. C takes them all (gcc).
TEST_P(CppAnswers, AnEnumerationReceivesOnlyItsOwnValues)
{
    const struct {
        const char* text;
        const char* value;
    } refusals[] = {{"col = 1", "1 (int)"},
                    {"col = 0", "0 (int)"},
                    {"col = i", "i (int)"},
                    {"col = u", "u (unsigned int)"},
                    {"col = eb", "eb (big)"},
                    {"col = 1.5", "1.5 (double)"},
                    {"col = c", "c (char)"},
                    {"col = i ? red : b0", "i ? red : b0 (unsigned int)"},
                    {"col += 1", "1 (the arithmetic of col += 1, not an enumeration)"}};
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.text);
        restore();
        host->clearCalls();
        if (const std::optional<std::string> error = refusedAtValidation(r.text)) {
            EXPECT_EQ(*error,
                      std::string("  >> ") + r.text + "\n\n" + statementtable::messageText({"205", r.value, "colour"}));
        }
    }
    const struct {
        const char* text;
        const char* bytes;
    } stores[] = {{"col = (colour)1", "00000001"},
                  {"col = static_cast<colour>(2)", "00000002"},
                  {"col = red", "00000000"},
                  {"col = i ? red : blue", "00000000"},
                  {"col = col", "00000006"}};
    for (const auto& s : stores) {
        SCOPED_TRACE(s.text);
        restore();
        EXPECT_EQ(run(s.text), std::make_pair(UBYTE2(1003), UBYTE2(0)));
        Row row;
        row.items = {{"col", s.bytes}};
        EXPECT_EQ(differences(storage(), expected(row)), "");
    }
}

TEST_P(CAnswers, AnEnumerationReceivesANumberAsGccStoresIt)
{
    for (const auto& [text, bytes] : std::vector<std::pair<const char*, const char*>>{
             {"col = 1", "00000001"}, {"col = i", "00000007"}, {"col = eb", "80000000"}, {"col += 1", "00000007"}}) {
        SCOPED_TRACE(text);
        restore();
        EXPECT_EQ(run(text), std::make_pair(UBYTE2(1003), UBYTE2(0)));
        Row row;
        row.items = {{"col", bytes}};
        EXPECT_EQ(differences(storage(), expected(row)), "");
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CAnswers, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppAnswers, ::testing::Values(32u, 64u), bitsName);

} // namespace
