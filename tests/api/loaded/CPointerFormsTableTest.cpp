// The forms users type over pointers and arrays, against gcc and g++,
// through the entry points a host calls, in programs of 32- and 64-bit
// addresses: data/c_pointer_forms.txt and data/cpp_pointer_forms.txt with their program
// files, made by gen/gen_c_pointer_forms.py (new rows go there). & of * and [] in
// every spelling over pointers, pointers to pointers, pointers to arrays,
// arrays of arrays and members answer the address gcc does (they ended with
// "the result type changed since validation"); -> takes an array, decayed
// to its first element; a void * steps by bytes and is followed only where
// C takes it; a C++ reinterpret_cast between a class and its base keeps the
// address that static_cast moves; a store through a cast to a type name
// validates as the same store without it (1003).

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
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

class CPointerFormsTable : public statementtable::StatementTable {
protected:
    CPointerFormsTable(const char* table, const char* programFile, int language, const char* compiler)
        : StatementTable(programFile, language, compiler), table_(table)
    {}

    void runTable()
    {
        const std::vector<Row> rows = statementtable::readTable(table_);
        ASSERT_GT(rows.size(), 100u) << "no table at " << dataFile(table_);
        readFields();
        unsigned addresses = 0;
        const std::array<unsigned, 3> checked = runRows(rows, [&](const Row& r) {
            if (r.kind == 'A') {
                checkAddress(r);
                ++addresses;
            } else if (r.kind == 'P') {
                checkPointerStore(r);
            } else {
                checkRefusal(r);
            }
        });
        EXPECT_GT(checked[0], 25u);
        EXPECT_GT(checked[1], 15u);
        EXPECT_GT(addresses, 60u);
    }

    // The fields of every line by its number (the A and P rows' own).
    void readFields()
    {
        std::ifstream in(dataFile(table_));
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::vector<std::string> fields;
            std::stringstream split(line);
            for (std::string field; std::getline(split, field, '\t');)
                fields.push_back(field);
            fields_[number] = fields;
        }
    }

    // The address of a variable of the program, plus offset bytes.
    std::uint64_t addressOf(const std::string& name, const std::string& offset)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v == nullptr ? 0 : v->address + static_cast<std::uint64_t>(std::stoll(offset));
    }

    // The value of a pointer variable, as the program stores it.
    std::uint64_t pointerValue(const std::string& name)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        std::uint64_t value = 0;
        if (v != nullptr)
            for (std::uint8_t b : host->memory().bytes(v->address, v->size))
                value = value << 8 | b;
        return value;
    }

    // Validates without a side effect and evaluates to an address, which
    // is the row's variable's plus its offset.
    void checkAddress(const Row& r)
    {
        const std::vector<std::string>& f = fields_.at(r.line);
        ASSERT_EQ(f.size(), 4u);
        ExpressionRepresentation* rep = build(r.text);
        if (rep == nullptr)
            return;
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        UpdateTreeNode* node = nullptr;
        if (result != nullptr && dbg.rootNode != nullptr && dbg.format != nullptr && dbg.rootNode(result, &node) == 0) {
            UBYTE1* text = nullptr;
            EXPECT_EQ(dbg.format(node, 0, result, &text, 4096), 0);
            const std::string shown = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            EXPECT_EQ(shown.rfind("0x", 0), 0u) << shown;
            if (shown.rfind("0x", 0) == 0) {
                EXPECT_EQ(std::stoull(shown.substr(2), nullptr, 16), addressOf(f[2], f[3])) << shown;
            }
        }
        dbg.release({node}, result, typeResult, rep);
        EXPECT_EQ(differences(storage(), initial), "");
    }

    // Stores as a statement does; the pointer then holds the row's
    // variable's address plus its offset, and every other item the row's
    // bytes.
    void checkPointerStore(const Row& r)
    {
        const std::vector<std::string>& f = fields_.at(r.line);
        ASSERT_EQ(f.size(), 6u);
        const auto [validated, evaluated] = run(r.text);
        EXPECT_EQ(validated, storesAValue);
        EXPECT_EQ(evaluated, 0);
        EXPECT_EQ(pointerValue(f[2]), addressOf(f[3], f[4]));
        Row items;
        std::stringstream words(f[5]);
        for (std::string word; words >> word;) {
            const std::size_t eq = word.find('=');
            items.items.emplace_back(word.substr(0, eq), word.substr(eq + 1));
        }
        std::vector<std::uint8_t> want = expected(items);
        const ProgramFile::Variable* pointer = program.find(f[2]);
        if (pointer != nullptr)
            for (std::uint32_t i = 0; i < pointer->size; ++i)
                want[pointer->address - from + i] = host->memory().bytes(pointer->address + i, 1).at(0);
        EXPECT_EQ(differences(storage(), want), "");
    }

    // Refused at validation, naming what was typed, with nothing written.
    void checkRefusal(const Row& r)
    {
        ASSERT_EQ(r.more.size(), 2u) << "a refusal row names its message and insert";
        if (const std::optional<std::string> error = refusedAtValidation(r.text)) {
            EXPECT_EQ(*error, "  >> " + r.text + "\n\n" + catalogueText(std::stoi(r.more[0]), r.more[1].c_str()));
        }
    }

    const char* table_;
    std::map<int, std::vector<std::string>> fields_;
};

class CPointerForms : public CPointerFormsTable {
protected:
    CPointerForms() : CPointerFormsTable("c_pointer_forms.txt", "c_pointer_forms.prog", languageC, "gcc") {}
};

class CppPointerForms : public CPointerFormsTable {
protected:
    CppPointerForms() : CPointerFormsTable("cpp_pointer_forms.txt", "cpp_pointer_forms.prog", languageCpp, "g++") {}
};

TEST_P(CPointerForms, AddressesStoresAndConditionsAnswerAsGcc)
{
    runTable();
}

TEST_P(CppPointerForms, AddressesStoresAndConditionsAnswerAsGxx)
{
    runTable();
}

// A value cast to void has none: it validates as what it reads or stores,
// then ends (10002) saying it is discarded, with no result and nothing
// written, the store inside included; as a condition too.
TEST_P(CPointerForms, ValueCastToVoidIsDiscarded)
{
    const std::pair<const char*, UBYTE2> cases[] = {{"(void)a", 0},
                                                    {"(void)*p", 0},
                                                    {"(void)(a = 5)", storesAValue},
                                                    {"(void)vp", 0},
                                                    {"(void)(p++)", storesAValue}};
    for (const auto& [text, validated] : cases)
        checkDiscarded(text, validated);
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CPointerForms, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppPointerForms, ::testing::Values(32u, 64u), bitsName);

} // namespace
