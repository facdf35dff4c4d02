// Fortran statements, conditions and refusals against gfortran, through the
// entry points a host calls (build, validate, evaluate, DbgTestExpr), in
// programs of 32- and 64-bit addresses: data/fortran_answers.txt and its
// program file data/fortran_answers.prog, both made by
// gen/gen_fortran_answers.py (new rows go there). Every INTEGER, REAL,
// LOGICAL, CHARACTER and COMPLEX kind, literals, mixed kinds, array elements
// with lower bounds other than 1, CHARACTER stores longer, shorter and
// equal, POINTERs and an ALLOCATABLE read and written through.
// Each row starts from the program's initial storage; after a statement
// every byte of every variable is compared, and the bytes between them (none
// may change); a condition answers as gfortran does and changes nothing; a
// text gfortran refuses is refused at validation, and the host is asked for
// no write. Then text comparisons in the debuggee's EBCDIC collating order.

#include <array>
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
#include "StatementTable.h"

namespace {

constexpr int languageFortran = 11;

using statementtable::dataFile;
using statementtable::hex;
using statementtable::Row;

std::vector<Row> readTable()
{
    return statementtable::readTable("fortran_answers.txt");
}

class FortranAnswerTable : public statementtable::StatementTable {
protected:
    FortranAnswerTable() : StatementTable("fortran_answers.prog", languageFortran, "gfortran") {}
};

TEST_P(FortranAnswerTable, StatementsConditionsAndRefusalsAnswerAsGfortran)
{
    const std::vector<Row> rows = readTable();
    ASSERT_GT(rows.size(), 100u) << "no table at " << dataFile("fortran_answers.txt");
    const std::array<unsigned, 3> checked = runRows(rows, [&](const Row& r) {
        // Refused when it is read or at validation: never evaluated.
        std::string t = r.text;
        ExpressionRepresentation* rep = nullptr;
        const UBYTE2 built =
            dbg.build(reinterpret_cast<unsigned char*>(t.data()), program.context(), languageFortran, 0, &rep);
        if (built == 0 && rep != nullptr) {
            StackItem* typeResult = nullptr;
            EXPECT_GE(dbg.validate(rep, program.context(), &typeResult), 10000);
            if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
                dbg.freeTypeResult(typeResult);
            dbg.freeRep(rep);
        }
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    });
    EXPECT_GT(checked[0], 50u);
    EXPECT_GT(checked[1], 40u);
    EXPECT_GT(checked[2], 15u);
}

// Character constants, constants stored near and past their receiver's
// range, whole arrays and the comma, beside gfortran: data/fortran_forms.txt
// (made by gen/gen_fortran_answers.py with the main table). Texts in either
// quotes (a quote doubled inside, a backslash itself), constants at the edges
// of an INTEGER kind and values computed from variables (which wrap) store
// and compare as gfortran's program does. A constant the receiver's kind
// cannot hold (gfortran refuses it), a whole array in an operation or sent
// to a scalar (to gfortran an array of results) and the comma of
// (1.5, -2.0) (a complex constant to gfortran, C's comma operator here)
// are refused at validation with the row's message, and nothing is
// written; gfortran's answer is shown beside a failing row.
TEST_P(FortranAnswerTable, FormsAndConstantsAnswerAsGfortranOrAreRefusedNamingTheForm)
{
    const std::vector<Row> rows = statementtable::readTable("fortran_forms.txt");
    // The refusals' messages and gfortran's answers, in the rows' order.
    std::vector<std::pair<std::string, std::string>> refusals;
    {
        std::ifstream in(dataFile("fortran_forms.txt"));
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, '\t');)
                fields.push_back(field);
            if (fields.size() == 4 && fields[0] == "R")
                refusals.emplace_back(fields[2], fields[3]);
        }
    }
    ASSERT_GT(rows.size(), 50u) << "no table at " << dataFile("fortran_forms.txt");
    std::size_t refused = 0;
    const std::array<unsigned, 3> checked = runRows(rows, [&](const Row& r) {
        ASSERT_LT(refused, refusals.size());
        const auto& [message, gfortran] = refusals[refused++];
        SCOPED_TRACE("gfortran " + gfortran);
        if (const std::optional<std::string> error = refusedAtValidation(r.text)) {
            EXPECT_NE(error->find(message), std::string::npos) << *error << "\n  expected " << message;
        }
    });
    EXPECT_EQ(refused, refusals.size());
    EXPECT_GT(checked[0], 20u);
    EXPECT_GT(checked[1], 5u);
    EXPECT_GT(checked[2], 40u);
}

// A CHARACTER store asks the host to write the receiver's bytes and no
// other, whatever the length of the text sent: every write the host is
// asked for lies inside the receiver (an element: inside the element).
TEST_P(FortranAnswerTable, ACharacterStoreWritesOnlyItsReceiver)
{
    const struct {
        const char* text;
        const char* receiver;
        std::uint64_t offset, size;
    } cases[] = {
        {"a = \"123456\"", "a", 0, 4},
        {"abc = name", "abc", 0, 3},
        {"c1 = \"zz\"", "c1", 0, 1},
        {"ca[2] = \"xyz\"", "ca", 2, 2},
        {"ca[3] = name", "ca", 4, 2},
        {"abc = \"wxyz12\"", "abc", 0, 3},
        {"name = \"abcdefghijk\"", "name", 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        const auto [validated, evaluated] = run(c.text);
        EXPECT_EQ(validated, storesAValue);
        EXPECT_EQ(evaluated, 0);
        const ProgramFile::Variable* v = program.find(c.receiver);
        ASSERT_NE(v, nullptr);
        const std::uint64_t from = v->address + c.offset;
        const auto writes = host->callsTo(HS_Expr2WriteMemory);
        EXPECT_FALSE(writes.empty());
        std::uint64_t written = 0;
        for (const TestHost::Call& call : writes) {
            const std::size_t at = call.arguments.find("address=0x");
            const std::size_t count = call.arguments.find("count=");
            ASSERT_NE(at, std::string::npos) << call.arguments;
            ASSERT_NE(count, std::string::npos) << call.arguments;
            const std::uint64_t address = std::stoull(call.arguments.substr(at + 10), nullptr, 16);
            const std::uint64_t n = std::stoull(call.arguments.substr(count + 6));
            EXPECT_GE(address, from) << call.arguments;
            EXPECT_LE(address + n, from + c.size) << call.arguments;
            written += n;
        }
        EXPECT_EQ(written, c.size);
    }
}

// A whole array, a part of one or an array component receives no value
// (gfortran would store into every element; the evaluator has no array
// assignment): refused at validation, where the store wrote an address over
// the first elements (and, at 8-byte addresses, over the next ones).
TEST_P(FortranAnswerTable, AWholeArrayIsRefusedAsAReceiver)
{
    for (const char* text : {"arr = 5", "z = arr[1]", "pt.y = 1.0", "ra = x", "arr += 1", "m[2] = 1", "la = ok"}) {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        EXPECT_GE(run(text).first, 10000);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

// A POINTER that is not associated and an ALLOCATABLE that is not allocated
// hold no value: an operation, a conversion, a subscript or a store that
// reads one fails, saying which, and writes nothing.
TEST_P(FortranAnswerTable, NoValueThroughAPointerNotAssociatedOrAnArrayNotAllocated)
{
    const struct {
        const char* text;
        UBYTE2 validated, evaluated;
    } cases[] = {
        {"np + 1", 0, 10011},
        {"-np", 0, 10011},
        {"np == 7", 0, 10011},
        {"n = np", storesAValue, 10011},
        {"x = np", storesAValue, 10011},
        {"np = 1", storesAValue, 10011},
        {"upp.x", 0, 10011},
        {"upp.y[2] + 1", 0, 10011},
        {"upp.x = 1", storesAValue, 10011},
        {"n = upp.x", storesAValue, 10011},
        {"upp.tag = name", storesAValue, 10011},
        {"al[1]", 0, 10006},
        {"al[1] + 1", 0, 10006},
        {"al[1] = 2", storesAValue, 10006},
        {"n = al[1]", storesAValue, 10006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        const auto [validated, evaluated] = run(c.text);
        EXPECT_EQ(validated, c.validated);
        EXPECT_EQ(evaluated, c.evaluated);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

// Named alone, a POINTER that is not associated or an ALLOCATABLE that is
// not allocated is no answer of 0 or of nothing: the evaluation, and a test
// of it as a condition (never false), fail with the status its operations
// answer and an error text that says why. An associated pointer and an
// allocated array still show their values.
TEST_P(FortranAnswerTable, APointerNotAssociatedOrAnArrayNotAllocatedNamedAloneFails)
{
    const struct {
        const char* text;
        UBYTE2 evaluated;
        const char* error; // in the error text, or null
        UBYTE2 condition;  // as a condition; an array has no truth value
    } cases[] = {
        {"np", 10011, "ZEMT0090E The pointer is not associated", 10011},
        {"al", 10006, "ZEMT0091E The ALLOCATABLE array or POINTER is not allocated", 10002},
        {"np + 1", 10011, "ZEMT0090E", 10011},
        {"ip", 0, nullptr, 0},
        {"rp", 0, nullptr, 0},
        {"aa", 0, nullptr, 10002},
    };
    const UBYTE1* locale = reinterpret_cast<const UBYTE1*>("en_US");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        restore();
        host->clearCalls();
        ExpressionRepresentation* rep = build(c.text);
        if (rep == nullptr)
            continue;
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), c.evaluated);
        if (c.error != nullptr && dbg.errorText != nullptr) {
            const UBYTE1* text = dbg.errorText(rep, locale);
            ASSERT_NE(text, nullptr);
            EXPECT_NE(std::string(reinterpret_cast<const char*>(text)).find(c.error), std::string::npos)
                << reinterpret_cast<const char*>(text);
        }
        if (c.error == nullptr) {
            EXPECT_NE(result, nullptr);
        }
        if (dbg.test != nullptr) {
            EXPECT_EQ(dbg.test(rep, program.context()), c.condition) << "as a condition";
        }
        if (dbg.freeResult != nullptr && result != nullptr)
            dbg.freeResult(result);
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }
}

// The debuggee collates text in EBCDIC: lower case before upper case, both
// before digits (ASCII has the opposite order). A shorter text is padded
// with blanks, which come before every letter and digit.
TEST_P(FortranAnswerTable, TextComparesInEbcdicOrder)
{
    const struct {
        const char* text;
        bool truth;
    } cases[] = {
        {"\"1\" > \"a\"", true},  {"\"a\" < \"A\"", true},  {"name < \"NORVEXA\"", true}, {"name > \"NORVEXA\"", false},
        {"abc < \"abc1\"", true}, {"abc > \"ABC\"", false}, {"c1 > \"Q\"", false},        {"c1 < \"9\"", true},
        {"a > \"abc\"", true},    {"ca[1] < \"AB\"", true}, {"\"Z\" > \"z\"", true},      {"abc == \"abc\"", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ExpressionRepresentation* rep = build(c.text);
        if (rep == nullptr)
            continue;
        StackItem* typeResult = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        if (dbg.test != nullptr) {
            EXPECT_EQ(dbg.test(rep, program.context()), c.truth ? 0 : 10000);
        }
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranAnswerTable, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
