// Casts and sizeof through typedefs of pointer and array types (and
// typedefs of those), the conditional of two structures, unions or classes
// of one type, and receivers refused naming what the user typed, against gcc
// and g++, through the entry points a host calls, in C, C++ and UPC programs
// of 32- and 64-bit addresses: data/c_forms.txt, cpp_forms.txt and
// upc_forms.txt with their program files, made by gen/gen_c_forms.py (new
// rows go there). A value is a condition "value == gcc's answer"; a store
// through a cast is compared byte for byte, neighbours included; a
// refusal's text is the catalogue message with the text as typed, and
// nothing is written.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

constexpr int languageC = 1;
constexpr int languageCpp = 2;
constexpr int languageUpc = 15;

using statementtable::Row;

class CFormsTable : public statementtable::StatementTable {
protected:
    CFormsTable(const char* table, const char* programFile, int language, const char* compiler)
        : StatementTable(programFile, language, compiler), table_(table)
    {}

    void runTable()
    {
        const std::vector<Row> rows = statementtable::readTable(table_);
        ASSERT_GT(rows.size(), 100u) << "no table at " << statementtable::dataFile(table_);
        const std::array<unsigned, 3> checked = runRows(rows, [this](const Row& r) {
            ASSERT_EQ(r.more.size(), 2u) << "a refusal row names its message and the text it shows";
            if (const std::optional<std::string> error = refusedAtValidation(r.text)) {
                EXPECT_EQ(*error, "  >> " + r.text + "\n\n" + statementtable::messageText(r.more));
            }
        });
        EXPECT_GT(checked[0], 15u);
        EXPECT_GT(checked[1], 80u);
        EXPECT_GT(checked[2], 15u);
    }

    const char* table_;
};

class CForms : public CFormsTable {
protected:
    CForms() : CFormsTable("c_forms.txt", "c_forms.prog", languageC, "gcc") {}
};

class CppForms : public CFormsTable {
protected:
    CppForms() : CFormsTable("cpp_forms.txt", "cpp_forms.prog", languageCpp, "g++") {}
};

// UPC reads private data as C does: gcc's answers hold.
class UpcForms : public CFormsTable {
protected:
    UpcForms() : CFormsTable("upc_forms.txt", "upc_forms.prog", languageUpc, "gcc") {}
};

TEST_P(CForms, TypedefCastsConditionalsAndRefusalsAnswerAsGcc)
{
    runTable();
}

TEST_P(CppForms, TypedefCastsConditionalsAndRefusalsAnswerAsGxx)
{
    runTable();
}

TEST_P(UpcForms, TypedefCastsConditionalsAndRefusalsAnswerAsGcc)
{
    runTable();
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CForms, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppForms, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, UpcForms, ::testing::Values(32u, 64u), bitsName);

} // namespace
