// C's usual arithmetic conversions against gcc, through the entry points a
// host calls, in programs of 32- and 64-bit addresses: every pair of integer
// operand forms (variables of every integer type, bit fields, an
// enumeration variable, literals of every suffix and base, casts of
// constants, enumerators) in the arithmetic operators, the comparisons and
// a conditional. data/c_usual_conversions.txt and its program file, made by
// gen/gen_c_usual_conversions.py (new rows go there). A long long meets an
// unsigned long of its size as unsigned long long; at 4-byte addresses the
// long long holds every unsigned long and stays signed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;

struct Answer {
    unsigned size = 0;
    std::string value; // decimal, as the result's type reads it
};

struct Row {
    std::string text;
    Answer at64, at32;
    int line = 0;
};

Answer answerOf(const std::string& field)
{
    const std::size_t colon = field.find(':');
    return {static_cast<unsigned>(std::stoul(field.substr(0, colon))), field.substr(colon + 1)};
}

std::vector<Row> readRows()
{
    std::vector<Row> rows;
    for (const statementtable::TabLine& t : statementtable::tabRows("c_usual_conversions.txt")) {
        const std::vector<std::string>& fields = t.fields;
        if (fields.size() != 3) {
            ADD_FAILURE() << "line " << t.line << " has " << fields.size() << " fields";
            continue;
        }
        rows.push_back({fields[0], answerOf(fields[1]), answerOf(fields[2]), t.line});
    }
    return rows;
}

// The bytes of a value of the given size, two's complement, as
// representation 1 shows them.
std::string image(const std::string& decimal, unsigned size)
{
    const bool negative = decimal[0] == '-';
    unsigned long long magnitude = std::stoull(negative ? decimal.substr(1) : decimal);
    unsigned long long bits = negative ? 0 - magnitude : magnitude;
    std::string out;
    for (unsigned i = size; i-- > 0;) {
        static const char digits[] = "0123456789ABCDEF";
        const unsigned byte = static_cast<unsigned>(bits >> (8 * i)) & 0xFFu;
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return "0x" + out;
}

class CUsualConversions : public statementtable::StatementTable {
protected:
    CUsualConversions() : StatementTable("c_usual_conversions.prog", 1, "gcc") {}

    // The value of text in representations 0 and 1, or a failure's statuses.
    std::pair<std::string, std::string> shown(const std::string& text)
    {
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr)
            return {"not built", ""};
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* node = nullptr;
        UBYTE1* name = nullptr;
        std::pair<std::string, std::string> out;
        const UBYTE2 validated = dbg.validate(rep, program.context(), &type);
        const UBYTE2 evaluated = validated == 0 ? dbg.evaluate(rep, program.context(), &result, &name) : 0xFFFF;
        if (evaluated == 0 && dbg.rootNode(result, &node) == 0) {
            for (UBYTE2 representation : {0, 1}) {
                UBYTE1* value = nullptr;
                const UBYTE2 formatted = dbg.format(node, representation, result, &value, 256);
                std::string& into = representation == 0 ? out.first : out.second;
                into = formatted == 0 && value != nullptr ? reinterpret_cast<const char*>(value)
                                                          : "format " + std::to_string(formatted);
            }
        } else {
            out.first = "validated " + std::to_string(validated) + ", evaluated " + std::to_string(evaluated);
        }
        dbg.release({node}, result, type, rep);
        return out;
    }
};

TEST_P(CUsualConversions, EveryPairOfIntegerFormsMeetsAsGccConvertsThem)
{
    const std::vector<Row> rows = readRows();
    ASSERT_GT(rows.size(), 20000u) << "no table at " << dataFile("c_usual_conversions.txt");
    unsigned wrong = 0;
    for (const Row& r : rows) {
        const Answer& want = GetParam() == 64 ? r.at64 : r.at32;
        const auto [decimal, bytes] = shown(r.text);
        if (decimal != want.value || bytes != image(want.value, want.size)) {
            ADD_FAILURE() << "line " << r.line << ": " << r.text << " shows " << decimal << " (" << bytes << "), gcc "
                          << want.value << " (" << image(want.value, want.size) << ")";
            if (++wrong == 40)
                break;
        }
    }
    EXPECT_EQ(differences(storage(), initial), "");
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CUsualConversions, ::testing::Values(32u, 64u), bitsName);

} // namespace
