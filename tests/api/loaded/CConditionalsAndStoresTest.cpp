// C's conditional operator, compound assignments, increments and decrements
// against gcc, and C++'s conditional against g++, through the entry points a
// host calls, in programs of 32- and 64-bit addresses: every pair of integer
// operand forms in a conditional (its value, its size, a condition of every
// kind), every integer receiver
// (char, _Bool, enumeration variables, bit fields, those wider than int
// too) with every operand form
// in each compound assignment, and ++ and -- on every receiver and at each
// end of every type's range. data/c_conditionals_and_stores.txt,
// data/cpp_conditionals.txt and their program files, made by
// gen/gen_c_conditionals_and_stores.py (new rows go there).

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;

// A value as the table gives it: its size in bytes (or, a bit field's, its
// width in bits, as 5b) and its decimal value; a store's also the value the
// receiver holds after it.
struct Answer {
    std::string size;
    std::string value;
    std::string stored;
};

struct Row {
    char kind = 0; // V a conditional, S a store
    std::string text;
    std::string receiver;
    Answer at64, at32;
    int line = 0;
};

Answer answerOf(const std::string& field)
{
    const std::size_t colon = field.find(':');
    const std::size_t slash = field.find('/', colon);
    Answer a{field.substr(0, colon), field.substr(colon + 1, slash - colon - 1), ""};
    if (slash != std::string::npos)
        a.stored = field.substr(slash + 1);
    return a;
}

std::vector<Row> readRows(const std::string& file)
{
    std::vector<Row> rows;
    for (const statementtable::TabLine& t : statementtable::tabRows(file)) {
        const std::vector<std::string>& f = t.fields;
        const bool store = !f.empty() && f[0] == "S";
        if (f.size() != (store ? 5u : 4u)) {
            ADD_FAILURE() << "line " << t.line << " has " << f.size() << " fields";
            continue;
        }
        if (store)
            rows.push_back({'S', f[1], f[2], answerOf(f[3]), answerOf(f[4]), t.line});
        else
            rows.push_back({'V', f[1], "", answerOf(f[2]), answerOf(f[3]), t.line});
    }
    return rows;
}

// The image representation 1 shows of a value: two's complement in the
// bytes of its size, or a bit field's bits in as many hex digits as they
// take.
std::string image(const std::string& decimal, const std::string& size)
{
    const bool negative = decimal[0] == '-';
    const unsigned long long magnitude = std::stoull(negative ? decimal.substr(1) : decimal);
    unsigned long long bits = negative ? 0 - magnitude : magnitude;
    const bool field = size.back() == 'b';
    const unsigned width = static_cast<unsigned>(std::stoul(size)) * (field ? 1 : 8);
    if (width < 64)
        bits &= (1ull << width) - 1;
    std::string out;
    for (unsigned i = (width + 3) / 4; i-- > 0;)
        out += "0123456789ABCDEF"[(bits >> (4 * i)) & 0xF];
    return "0x" + out;
}

class ConditionalsAndStores : public statementtable::StatementTable {
protected:
    ConditionalsAndStores(const char* stem, int language, const char* compiler)
        : StatementTable((std::string(stem) + ".prog").c_str(), language, compiler),
          table_(std::string(stem) + ".txt"),
          compiler_(compiler)
    {}

    const Answer& wanted(const Row& r) const { return GetParam() == 64 ? r.at64 : r.at32; }

    // The value of text in a representation, or what failed; validated is
    // what validation answered.
    std::string shown(const std::string& text, UBYTE2 representation, UBYTE2* validated = nullptr)
    {
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr)
            return "not built";
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* node = nullptr;
        UBYTE1* name = nullptr;
        std::string out;
        const UBYTE2 valid = dbg.validate(rep, program.context(), &type);
        if (validated != nullptr)
            *validated = valid;
        const UBYTE2 evaluated = valid < 10000 ? dbg.evaluate(rep, program.context(), &result, &name) : 0xFFFF;
        if (evaluated == 0 && dbg.rootNode(result, &node) == 0) {
            UBYTE1* value = nullptr;
            const UBYTE2 formatted = dbg.format(node, representation, result, &value, 256);
            out = formatted == 0 && value != nullptr ? reinterpret_cast<const char*>(value)
                                                     : "format " + std::to_string(formatted);
            // An enumeration's value names its enumerator after the number.
            const std::size_t comment = out.find(" /* ");
            if (comment != std::string::npos)
                out.erase(comment);
        } else {
            out = "validated " + std::to_string(valid) + ", evaluated " + std::to_string(evaluated);
        }
        dbg.release({node}, result, type, rep);
        return out;
    }

    // Each row of a kind, the store rows of ++ and -- (steps) or of the
    // compound assignments, as check answers it (empty: as gcc); stops after
    // 40 that differ.
    template <class Check>
    void eachRow(char kind, bool steps, Check check)
    {
        const std::vector<Row> rows = readRows(table_);
        ASSERT_GT(rows.size(), 4000u) << "no table at " << dataFile(table_);
        unsigned wrong = 0;
        unsigned checked = 0;
        for (const Row& r : rows) {
            if (r.kind != kind || (kind == 'S' && (r.text.find("++") != std::string::npos ||
                                                   r.text.find("--") != std::string::npos) != steps))
                continue;
            ++checked;
            restore();
            const std::string said = check(r);
            if (!said.empty()) {
                ADD_FAILURE() << "line " << r.line << ": " << r.text << said;
                if (++wrong == 40)
                    break;
            }
        }
        EXPECT_GT(checked, 200u);
    }

    // The bit fields beside a bit field receiver (the table's receivers
    // that share its structure) with what they show before any store.
    std::vector<std::pair<std::string, std::string>> neighbours(const std::string& receiver)
    {
        std::vector<std::pair<std::string, std::string>> out;
        const std::size_t dot = receiver.find('.');
        if (dot == std::string::npos)
            return out;
        for (const Row& r : readRowsOnce())
            if (r.kind == 'S' && r.receiver != receiver && r.receiver.compare(0, dot + 1, receiver, 0, dot + 1) == 0) {
                bool seen = false;
                for (const auto& n : out)
                    seen = seen || n.first == r.receiver;
                if (!seen)
                    out.emplace_back(r.receiver, shown(r.receiver, 1));
            }
        return out;
    }

    const std::vector<Row>& readRowsOnce()
    {
        if (rows_.empty())
            rows_ = readRows(table_);
        return rows_;
    }

    // A store: it validates as one, its result and the receiver show gcc's
    // values, its neighbours in a structure keep theirs, and no byte outside
    // the receiver's item changes.
    std::string checkStore(const Row& r)
    {
        const Answer& want = wanted(r);
        const std::string holder = r.receiver.substr(0, r.receiver.find('.'));
        auto& around = neighbourCache_[r.receiver];
        if (around.empty())
            around = neighbours(r.receiver);
        restore();
        UBYTE2 validated = 0;
        const std::string result = shown(r.text, 1, &validated);
        const std::string stored = shown(r.receiver, 1);
        std::string said;
        if (validated != storesAValue)
            said += ", validated " + std::to_string(validated);
        if (result != image(want.value, want.size))
            said += ", gives " + result + " (gcc " + want.value + ", " + image(want.value, want.size) + ")";
        if (stored != image(want.stored, want.size))
            said += ", leaves " + r.receiver + " " + stored + " (gcc " + want.stored + ", " +
                    image(want.stored, want.size) + ")";
        for (const auto& [name, before] : around)
            if (shown(name, 1) != before)
                said += ", changes " + name;
        const ProgramFile::Variable* item = program.find(holder);
        if (item == nullptr)
            return said + ", no item " + holder;
        std::vector<std::uint8_t> got = storage();
        const std::size_t at = item->address - from;
        std::copy(initial.begin() + at, initial.begin() + at + item->size, got.begin() + at);
        if (got != initial)
            said += ", changes bytes outside " + holder;
        return said;
    }

    // Each V row: the conditional shows the compiler's value in the bytes
    // of its type, and in decimal where its type is no char or bool (which
    // show a character or a truth).
    void checkConditionals()
    {
        eachRow('V', false, [&](const Row& r) {
            const Answer& want = wanted(r);
            const std::string bytes = shown(r.text, 1);
            const std::string decimal = want.size == "1" ? want.value : shown(r.text, 0);
            if (decimal == want.value && bytes == image(want.value, want.size))
                return std::string();
            return " shows " + decimal + " (" + bytes + "), " + compiler_ + " " + want.value + " (" +
                   image(want.value, want.size) + ")";
        });
        EXPECT_EQ(differences(storage(), initial), "");
    }

private:
    std::string table_;
    std::string compiler_;
    std::vector<Row> rows_;
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> neighbourCache_;
};

class CConditionalsAndStores : public ConditionalsAndStores {
protected:
    CConditionalsAndStores() : ConditionalsAndStores("c_conditionals_and_stores", 1, "gcc") {}
};

class CppConditionals : public ConditionalsAndStores {
protected:
    CppConditionals() : ConditionalsAndStores("cpp_conditionals", 2, "g++") {}
};

TEST_P(CConditionalsAndStores, ConditionalsTakeTheTypeGccGivesTheirOperands)
{
    checkConditionals();
}

// C++ keeps the one type of two branches (a short, a bool) where C promotes
// them.
TEST_P(CppConditionals, ConditionalsTakeTheTypeGxxGivesTheirOperands)
{
    checkConditionals();
}

// A C++ conditional whose branches are lvalues of one type, one of them a
// bit field, is a bit field: g++ takes neither its size nor its address.
// The host's records give a bit field only its width and sign, so any
// lvalue of the field's sign counts as of its type. A branch that is no
// lvalue, or of the other sign, leaves a value of the promoted type.
TEST_P(CppConditionals, ABitFieldConditionalHasNoSizeNorAddress)
{
    struct Case {
        const char* text;
        const char* shows; // null: refused at validation
    };
    const Case cases[] = {
        {"sizeof (i ? bits.u3 : bits.u3)", nullptr},
        {"sizeof ((1 ? hi.u3 : lo.u3))", nullptr},
        {"sizeof (0 ? bits.u3 : u)", nullptr},
        {"&(1 ? bits.u3 : u)", nullptr},
        {"sizeof (1 ? bits.s20 : i)", nullptr},
        {"sizeof (1 ? sm.uc4 : uc)", nullptr},
        {"sizeof (1 ? sm.b1 : b)", nullptr},
        {"sizeof (1 ? bits.u3 : 1u)", "4"},
        {"sizeof (1 ? bits.u3 : (unsigned)u)", "4"},
        {"sizeof (1 ? bits.u3 : bits.s5)", "4"},
        {"(1 ? bits.u3 : u) + 1", "6"},
        {"0 ? bits.u3 : u", "4000000000"},
    };
    for (const Case& c : cases) {
        UBYTE2 validated = 0;
        const std::string got = shown(c.text, 0, &validated);
        if (c.shows == nullptr)
            EXPECT_GE(validated, 10000u) << c.text << " shows " << got;
        else
            EXPECT_EQ(got, c.shows) << c.text;
    }
}

TEST_P(CConditionalsAndStores, CompoundAssignmentsStoreWhatGccStores)
{
    eachRow('S', false, [&](const Row& r) { return checkStore(r); });
}

TEST_P(CConditionalsAndStores, IncrementsAndDecrementsWrapAsGccDoes)
{
    eachRow('S', true, [&](const Row& r) { return checkStore(r); });
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CConditionalsAndStores, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppConditionals, ::testing::Values(32u, 64u), bitsName);

} // namespace
