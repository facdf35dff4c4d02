// Index names and index data items against GnuCOBOL's answers (its
// statements run by cobc, pinned here), in programs of 32- and 64-bit
// addresses: an index data item holding an index name's bytes compares
// equal to it, also one occurrence before the table (FFFFFFFD); a negative
// number of any usage and sign form keeps its sign when an index is set
// from it or compared with it; an index whose offset names no element of
// the table it subscripts is refused saying so; and an occurrence whose
// offset the index's 4 bytes cannot hold is refused, writing nothing.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageCobol = 6;

class CobolIndexSigns : public statementtable::StatementTable {
protected:
    CobolIndexSigns() : StatementTable("cobol_index_signs.prog", languageCobol, "GnuCOBOL") {}

    void SetUp() override
    {
        StatementTable::SetUp();
        // The conditions are asked through DbgTestExpr, which a host reaches
        // by name only (not in the Windows table).
        if (dbg.test == nullptr)
            GTEST_SKIP() << "DbgTestExpr is reached by name only";
    }

    // DbgTestExpr's answer for a condition: 0 true, 10000 false.
    UBYTE2 test(const std::string& text)
    {
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr)
            return 0xFFFF;
        StackItem* typeResult = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 0) << text;
        const UBYTE2 answer = dbg.test != nullptr ? dbg.test(rep, program.context()) : 0xFFFF;
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        return answer;
    }

    std::string bytesOf(const char* name)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        if (v == nullptr)
            return "";
        return statementtable::hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
    }

    // Evaluates text, which is refused: the status, and its error text.
    std::pair<UBYTE2, std::string> refused(const std::string& text)
    {
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr)
            return {0xFFFF, ""};
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_LT(dbg.validate(rep, program.context(), &typeResult), 10000) << text;
        const UBYTE2 evaluated = dbg.evaluate(rep, program.context(), &result, &name);
        std::string said;
        if (dbg.errorText != nullptr) {
            const UBYTE1* t = dbg.errorText(rep, reinterpret_cast<const UBYTE1*>("en_US"));
            said = t != nullptr ? reinterpret_cast<const char*>(t) : "";
        }
        dbg.release({}, result, typeResult, rep);
        return {evaluated, said};
    }
};

constexpr UBYTE2 isTrue = 0;
constexpr UBYTE2 isFalse = 10000;

TEST_P(CobolIndexSigns, AnIndexDataItemHoldingAnIndexNamesBytesComparesEqualToIt)
{
    ASSERT_EQ(run("SET I5 TO 0"), std::make_pair(storesAValue, UBYTE2(0)));
    ASSERT_EQ(run("SET IX1 TO I5"), std::make_pair(storesAValue, UBYTE2(0)));
    EXPECT_EQ(bytesOf("I5"), "FFFFFFFD");
    EXPECT_EQ(bytesOf("IX1"), "FFFFFFFD");
    // GnuCOBOL: T F F T.
    EXPECT_EQ(test("IX1 = I5"), isTrue);
    EXPECT_EQ(test("IX1 < I5"), isFalse);
    EXPECT_EQ(test("IX1 > I5"), isFalse);
    EXPECT_EQ(test("I5 = IX1"), isTrue);
    // Within the table the two still agree.
    ASSERT_EQ(run("SET I5 TO 4"), std::make_pair(storesAValue, UBYTE2(0)));
    EXPECT_EQ(test("IX1 < I5"), isTrue);
    EXPECT_EQ(test("IX1 NOT = I5"), isTrue);
}

TEST_P(CobolIndexSigns, ANegativeNumberOfEveryUsageKeepsItsSign)
{
    // SET I4 TO -3 from every form: GnuCOBOL's index shows -3, the offset
    // of occurrence -3 in 2-byte elements is -8.
    for (const char* source : {"SZ", "SL", "SS", "ST", "SP", "SB", "SN"}) {
        SCOPED_TRACE(source);
        restore();
        ASSERT_EQ(run(std::string("SET I4 TO ") + source), std::make_pair(storesAValue, UBYTE2(0)));
        EXPECT_EQ(bytesOf("I4"), "FFFFFFF8");
        ASSERT_EQ(run("SET I4 TO 2"), std::make_pair(storesAValue, UBYTE2(0)));
        EXPECT_EQ(test(std::string("I4 > ") + source), isTrue);
        EXPECT_EQ(test(std::string(source) + " < I4"), isTrue);
        EXPECT_EQ(test(std::string("I4 = ") + source), isFalse);
    }
    restore();
    ASSERT_EQ(run("SET I4 TO SU"), std::make_pair(storesAValue, UBYTE2(0)));
    EXPECT_EQ(bytesOf("I4"), "00000004");
    EXPECT_EQ(test("I4 = SU"), isTrue);
}

TEST_P(CobolIndexSigns, AnIndexOfOtherElementsIsRefusedAsNotFittingTheTable)
{
    ASSERT_EQ(run("SET I1 TO 2"), std::make_pair(storesAValue, UBYTE2(0)));
    const auto [status, said] = refused("T4(I1)");
    EXPECT_EQ(status, 10010);
    EXPECT_NE(said.find("T4 (the index's offset 7 is no multiple of the table's 2-byte elements: the index does not "
                        "fit this table) is out of range"),
              std::string::npos)
        << said;
    // An offset on an element boundary of the other table names its element.
    ASSERT_EQ(run("SET I1 TO 1"), std::make_pair(storesAValue, UBYTE2(0)));
    EXPECT_EQ(test("T4(I1) = T4(1)"), isTrue);
}

TEST_P(CobolIndexSigns, AnOccurrenceTheIndexCannotHoldIsRefused)
{
    host->clearCalls();
    for (const char* text : {"SET I4 TO 9999999999999", "SET I5 TO 1073741824", "SET I4 TO -1073741825"}) {
        SCOPED_TRACE(text);
        const auto [status, said] = refused(text);
        EXPECT_EQ(status, 10010);
        EXPECT_NE(said.find("does not fit the index's 4 bytes"), std::string::npos) << said;
    }
    EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
    EXPECT_EQ(bytesOf("I4"), "00000000");
    // The largest occurrences that fit are stored.
    ASSERT_EQ(run("SET I4 TO 1073741824"), std::make_pair(storesAValue, UBYTE2(0)));
    EXPECT_EQ(bytesOf("I4"), "7FFFFFFE");
    ASSERT_EQ(run("SET I4 TO -1073741823"), std::make_pair(storesAValue, UBYTE2(0)));
    EXPECT_EQ(bytesOf("I4"), "80000000");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolIndexSigns, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
