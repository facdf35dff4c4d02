// The three character types of C++ against g++ (data/cpp_char_types.txt,
// gen/gen_cpp_char_types.py), in programs of 32- and 64-bit addresses:
// plain char, signed char and unsigned char are named as declared (the
// result's type name a host shows, the name of each variable's type index
// and what DbgWhatIs says of it), and meet in arithmetic and in ?: as g++
// has them meet (c ? c : uc is an int; two plain chars, or a plain char and
// a character literal, a char), with g++'s values. The other arithmetic
// types with an index of their own, an enumeration and a typedef are named
// and meet as g++ has them too; and long, unsigned long, long long and
// unsigned long long, each named as declared at either address size, in
// what they compute and in what a compound assignment gives. Over plain
// records (a host that describes a 64-bit program's long long as long, a
// 32-bit program's long as int) the names are g++'s for declarations so
// rewritten, and the values the same.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageCpp = 2;

class CppCharTypes : public statementtable::StatementTable {
protected:
    CppCharTypes() : StatementTable("cpp_char_types.prog", languageCpp, "g++") {}

    // The type name the host is shown for the value of text (DbgQueryResultType,
    // word 11 of main's table), or the failure.
    std::string resultTypeName(const std::string& text)
    {
        using QueryResultType = UBYTE2 (*)(StackItem*, UpdateTreeNode*, UBYTE2*, UBYTE2**, UBYTE2**, UBYTE2*, UBYTE1**);
        const auto query = reinterpret_cast<QueryResultType>(evaluator.word(11));
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr || query == nullptr)
            return "<not built>";
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        UpdateTreeNode* root = nullptr;
        std::string answer = "<not evaluated>";
        if (dbg.validate(rep, program.context(), &typeResult) < 10000 &&
            dbg.evaluate(rep, program.context(), &result, &name) == 0 && dbg.rootNode(result, &root) == 0) {
            UBYTE2 count = 0, defaultRep = 0;
            UBYTE2* reps = nullptr;
            UBYTE2* kinds = nullptr;
            UBYTE1* typeName = nullptr;
            answer = query(result, root, &count, &reps, &kinds, &defaultRep, &typeName) == 0 && typeName != nullptr
                         ? std::string(reinterpret_cast<const char*>(typeName))
                         : "<no type name>";
        }
        dbg.release(root != nullptr ? std::vector<UpdateTreeNode*>{root} : std::vector<UpdateTreeNode*>{}, result,
                    typeResult, rep);
        return answer;
    }
};

TEST_P(CppCharTypes, CharacterTypesAreNamedAsDeclaredAndMeetAsGxx)
{
    const std::vector<statementtable::TabLine> rows = statementtable::tabRows("cpp_char_types.txt");
    ASSERT_GT(rows.size(), 100u) << "no table at " << statementtable::dataFile("cpp_char_types.txt");
    // The fields: the text; g++'s name and value at 64 bits, then at 32;
    // the names over plain records at 64 and at 32 bits.
    const bool wide = GetParam() == 64;
    const std::size_t nameField = ProgramFile::plainRecordsByDefault() ? (wide ? 5 : 6) : (wide ? 1 : 3);
    const std::size_t valueField = wide ? 2 : 4;
    unsigned values = 0;
    for (const statementtable::TabLine& row : rows) {
        ASSERT_EQ(row.fields.size(), 7u) << "line " << row.line;
        const std::string& text = row.fields[0];
        SCOPED_TRACE("line " + std::to_string(row.line) + ": " + text);
        EXPECT_EQ(resultTypeName(text), row.fields[nameField]);
        // A compound assignment stored: each row starts from the program's
        // initial storage.
        restore();
        if (row.fields[valueField] != "-") {
            statementtable::Row condition;
            condition.text = "(" + text + ") == " + row.fields[valueField];
            condition.truth = true;
            EXPECT_TRUE(checkCondition(condition));
            ++values;
        }
    }
    EXPECT_GE(values, 100u);
}

TEST_P(CppCharTypes, EachVariablesTypeIndexNamesItsDeclaredType)
{
    if (evaluator.symbol("DbgBuildTypeFullName") == nullptr || evaluator.symbol("DbgWhatIs") == nullptr)
        GTEST_SKIP() << "DbgBuildTypeFullName and DbgWhatIs are reached by name only";
    auto typeName = evaluator.entry<UBYTE1* (*)(const LCC_Eval_Context_Info*, TYPE_INDEX)>("DbgBuildTypeFullName");
    // The language is a plain int in DbgWhatIs's prototype.
    auto whatIs = evaluator.entry<UBYTE2 (*)(const UBYTE1*, const LCC_Eval_Context_Info*, int, UBYTE1**)>("DbgWhatIs");
    const struct {
        const char* variable;
        const char* name;
        const char* plain64; // over plain records, where the name differs
        const char* plain32;
    } cases[] = {{"c", "char", nullptr, nullptr},
                 {"sc", "signed char", nullptr, nullptr},
                 {"uc", "unsigned char", nullptr, nullptr},
                 {"pc", "char*", nullptr, nullptr},
                 {"puc", "unsigned char*", nullptr, nullptr},
                 {"l", "long", nullptr, "int"},
                 {"ul", "unsigned long", nullptr, "unsigned int"},
                 {"ll", "long long", "long", nullptr},
                 {"ull", "unsigned long long", "unsigned long", nullptr},
                 {"pl", "long*", nullptr, "int*"},
                 {"pll", "long long*", "long*", nullptr},
                 {"al", "long[2]", nullptr, "int[2]"},
                 {"aull", "unsigned long long[2]", "unsigned long[2]", nullptr},
                 // A typedef's variable is named by the type it names.
                 {"t64", "long long", "long", nullptr},
                 {"w", "unsigned long", nullptr, "unsigned int"}};
    const bool plain = ProgramFile::plainRecordsByDefault();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variable);
        const char* plainName = GetParam() == 64 ? c.plain64 : c.plain32;
        const std::string name = plain && plainName != nullptr ? plainName : c.name;
        const ProgramFile::Variable* v = program.find(c.variable);
        ASSERT_NE(v, nullptr);
        const UBYTE1* full = typeName(program.context(), v->type);
        EXPECT_EQ(std::string(full != nullptr ? reinterpret_cast<const char*>(full) : "<null>"), name);
        UBYTE1* text = nullptr;
        ASSERT_EQ(whatIs(reinterpret_cast<const UBYTE1*>(c.variable), program.context(), languageCpp, &text), 0);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), name + " " + c.variable + ";");
        std::free(text);
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppCharTypes, ::testing::Values(32u, 64u), bitsName);

} // namespace
