// Bit fields of every integer type, width and position beside gcc, and bool
// bit fields beside gcc and g++, through the entry points a host calls, in
// programs of 32- and 64-bit addresses: data/c_bitfields<bits>.txt and
// data/cpp_bitfields<bits>.txt with their program files, made by
// gen/gen_c_bitfields.py. A signed field of one bit holds 0 and -1 wherever
// it lies in its unit; a signed field's value is negative in arithmetic, in
// conditions and when shown in decimal (the default representation,
// representation 2 and the member's node of its structure's tree), while
// representations 1, 3 and 4 show its bits. A bool field receives 0 or 1
// from every store (=, compound, ++, --, from a floating value) and from a
// change through its node; its neighbours' bits never change.

#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"
#include "testhost/RoadEntries.h"

namespace {

constexpr int languageC = 1;
constexpr int languageCpp = 2;

using statementtable::Row;

class BitFieldTable : public statementtable::StatementTable {
protected:
    BitFieldTable(const char* stem, const char* programFile, int language, const char* compiler)
        : StatementTable(programFile, language, compiler), stem_(stem)
    {}

    std::string table() const { return stem_ + std::to_string(GetParam()) + ".txt"; }

    void runTable(unsigned statements, unsigned conditions, unsigned values)
    {
        const std::vector<Row> rows = statementtable::readTable(table());
        ASSERT_GT(rows.size(), 60u) << "no table at " << statementtable::dataFile(table());
        const std::array<unsigned, 3> checked = runRows(rows, [this](const Row& r) { checkValue(r); });
        EXPECT_GT(checked[0], statements);
        EXPECT_GT(checked[1], conditions);
        EXPECT_GT(checked[2], values);
    }

    // A field formatted: the status and the text.
    std::string formatted(UpdateTreeNode* node, StackItem* result, UBYTE2 rep)
    {
        UBYTE1* out = nullptr;
        const UBYTE2 status = dbg.format(node, rep, result, &out, 4096);
        EXPECT_EQ(status, 0) << "representation " << rep;
        return out != nullptr ? reinterpret_cast<const char*>(out) : "<null>";
    }

    // A V row: the field's text (STRUCT.FIELD) evaluated and formatted in
    // the default representation and in 2 (the decimal value), 1, 3 and 4
    // (its bits); then its structure evaluated and the field's node in its
    // tree formatted in the default representation and in 2.
    void checkValue(const Row& r)
    {
        ASSERT_EQ(r.kind, 'V');
        ASSERT_EQ(r.more.size(), 4u);
        const std::string& decimal = r.more[0];
        {
            Evaluated field(*this, r.text);
            ASSERT_NE(field.root, nullptr);
            EXPECT_EQ(formatted(field.root, field.result, 0), decimal);
            EXPECT_EQ(formatted(field.root, field.result, 2), decimal);
            EXPECT_EQ(formatted(field.root, field.result, 1), r.more[1]);
            EXPECT_EQ(formatted(field.root, field.result, 3), r.more[2]);
            EXPECT_EQ(formatted(field.root, field.result, 4), r.more[3]);
        }
        const std::string structure = r.text.substr(0, r.text.find('.'));
        const std::string member = r.text.substr(r.text.find('.') + 1);
        Evaluated whole(*this, structure);
        ASSERT_NE(whole.root, nullptr);
        UpdateTreeNode* node = whole.member(member);
        ASSERT_NE(node, nullptr) << member;
        EXPECT_EQ(formatted(node, whole.result, 0), decimal);
        EXPECT_EQ(formatted(node, whole.result, 2), decimal);
        EXPECT_EQ(differences(storage(), initial), "");
    }

    // A text built, validated and evaluated, its root node made; released
    // with the object.
    struct Evaluated {
        Evaluated(BitFieldTable& table, const std::string& text) : t(table)
        {
            rep = t.build(text);
            if (rep == nullptr)
                return;
            EXPECT_EQ(t.dbg.validate(rep, t.program.context(), &type), 0) << text;
            UBYTE1* name = nullptr;
            EXPECT_EQ(t.dbg.evaluate(rep, t.program.context(), &result, &name), 0) << text;
            if (result != nullptr && t.dbg.rootNode(result, &root) == 0 && root != nullptr)
                nodes.push_back(root);
        }
        ~Evaluated() { t.dbg.release(nodes, result, type, rep); }
        Evaluated(const Evaluated&) = delete;
        Evaluated& operator=(const Evaluated&) = delete;

        // The member of the root structure named so, or null.
        UpdateTreeNode* member(const std::string& name)
        {
            UBYTE4 count = 0;
            EXPECT_EQ(t.dbg.structInfo(result, root, &count), 0);
            for (UBYTE4 n = 1; n <= count; ++n) {
                UpdateTreeNode* child = nullptr;
                UBYTE1* text = nullptr;
                if (t.dbg.structElement(result, root, n, &child, &text) != 0 || child == nullptr)
                    continue;
                nodes.push_back(child);
                if (text != nullptr && name == reinterpret_cast<const char*>(text))
                    return child;
            }
            return nullptr;
        }

        BitFieldTable& t;
        ExpressionRepresentation* rep = nullptr;
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* root = nullptr;
        std::vector<UpdateTreeNode*> nodes;
    };

    std::string stem_;
};

class CBitFields : public BitFieldTable {
protected:
    CBitFields() : BitFieldTable("c_bitfields", "c_bitfields.prog", languageC, "gcc") {}
};

class CppBitFields : public BitFieldTable {
protected:
    CppBitFields() : BitFieldTable("cpp_bitfields", "cpp_bitfields.prog", languageCpp, "g++") {}
};

TEST_P(CBitFields, EveryTypeWidthAndPositionAnswersAsGcc)
{
    runTable(2000, 600, 100);
}

TEST_P(CppBitFields, BoolFieldsAnswerAsGxx)
{
    runTable(80, 12, 5);
}

// Every field changed from text through its node (data/c_bitfield_updates.txt,
// made by gen/gen_c_bitfield_updates.py beside gcc): an integer keeps its
// low bits, as the assignment does; a floating value is cut toward zero
// and stored where the field holds that, and refused where it does not,
// with nothing written and a reason that names the value. Only the
// field's bits change: every byte of the program is compared.
TEST_P(CBitFields, ChangesFromTextKeepIntegersLowBitsAndRefuseFloatingValuesOutOfRange)
{
    std::ifstream in(statementtable::dataFile("c_bitfield_updates.txt"));
    unsigned written = 0;
    unsigned refused = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> f;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            f.push_back(field);
        ASSERT_GE(f.size(), 3u) << line;
        SCOPED_TRACE(f[1] + ".f <- " + f[2]);
        restore();
        std::string error;
        UBYTE2 status = 0xFFFF;
        {
            Evaluated whole(*this, f[1]);
            ASSERT_NE(whole.root, nullptr);
            UpdateTreeNode* node = whole.member("f");
            ASSERT_NE(node, nullptr);
            host->clearCalls();
            std::string text = f[2];
            status = dbg.update(program.context(), whole.result, node, 2, reinterpret_cast<UBYTE1*>(text.data()));
            if (status != 0 && dbg.nodeErrorText != nullptr) {
                const UBYTE1* said = dbg.nodeErrorText(nullptr, node, reinterpret_cast<const UBYTE1*>("en_US"));
                error = said != nullptr ? reinterpret_cast<const char*>(said) : "<null>";
            }
        }
        if (f[0] == "R") {
            EXPECT_EQ(status, 10000);
            EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
            EXPECT_EQ(differences(storage(), initial), "");
            if (dbg.nodeErrorText != nullptr) {
                EXPECT_NE(error.find("The expression " + f[2] +
                                     " converts a floating value to an integer type that "
                                     "cannot hold it"),
                          std::string::npos)
                    << error;
            }
            ++refused;
            continue;
        }
        ASSERT_EQ(f.size(), 5u) << line;
        EXPECT_EQ(status, 0) << error;
        Row expect;
        expect.items.emplace_back(f[1], GetParam() == 64 ? f[3] : f[4]);
        EXPECT_EQ(differences(storage(), expected(expect)), "");
        ++written;
    }
    EXPECT_GT(written, 1000u);
    EXPECT_GT(refused, 400u);
}

// A change through a bool field's node converts as a store does: 2 and 0.5
// set the field to 1, 0 clears it; the neighbours keep their bits. Over
// plain records (no bool mark) the value is cut to the field's bit instead.
TEST_P(CppBitFields, ChangeThroughTheNodeOfABoolFieldSetsZeroOrOne)
{
    const ProgramFile::Variable* b = program.find("b1");
    ASSERT_NE(b, nullptr);
    const bool plain = ProgramFile::plainRecordsByDefault();
    const struct {
        const char* text;
        int on;
        int plainOn; // without the bool mark
    } changes[] = {{"2", 1, 0}, {"0.5", 1, 0}, {"0", 0, 0}, {"256", 1, 0}, {"3", 1, 1}};
    for (const auto& [text, markedOn, plainOn] : changes) {
        const int on = plain ? plainOn : markedOn;
        SCOPED_TRACE(text);
        restore();
        {
            // From 0 first, so that the change is seen.
            const auto cleared = run("b1.on = 0");
            ASSERT_EQ(cleared.second, 0);
        }
        Evaluated whole(*this, "b1");
        ASSERT_NE(whole.root, nullptr);
        UpdateTreeNode* node = whole.member("on");
        ASSERT_NE(node, nullptr);
        std::string value = text;
        EXPECT_EQ(dbg.update(program.context(), whole.result, node, 2, reinterpret_cast<UBYTE1*>(value.data())), 0);
        // b1: unsigned lo : 3 (all ones), bool on : 1, unsigned hi : 3 (5).
        const std::vector<std::uint8_t> bytes = host->memory().bytes(b->address, b->size);
        EXPECT_EQ(bytes.at(0), on ? 0xFA : 0xEA);
    }
}

// A field of one bit is signed only where its record says so. Over a
// program file: int b : 1 (marked signed) holds 0 and -1, and 1 stored into
// it reads back -1, as gcc reads it; unsigned u : 1 holds 0 and 1; n, an
// int : 1 whose record the host leaves without the signed mark (nor the
// unsigned one), holds 0 and 1 as an unsigned char does; f, a bool field,
// holds 0 and 1 with or without its bool mark (plain records). Each value
// in the default representation, in 2 (decimal) and as its structure's
// member; the store writes the field's bit alone.
class OneBitFields : public BitFieldTable {
protected:
    OneBitFields() : BitFieldTable("one_bit_fields", "one_bit_fields.prog", languageC, "gcc") {}
};

TEST_P(OneBitFields, SignedOnlyWhereTheRecordSaysSo)
{
    const ProgramFile::Variable* s = program.find("s");
    ASSERT_NE(s, nullptr);
    // n's record: the only field of one bit at bit 2.
    unsigned cleared = 0;
    const HostRecordStore::Mark all = host->records().mark();
    for (std::size_t i = 1; i <= all.types; ++i) {
        _TYPE_ENTRY* e = host->records().type(TYPE_INDEX{s->type.module, static_cast<UBYTE4>(i)});
        if (e != nullptr && e->leaf == TE_INTEGER && e->integer.bitLength == 1 && e->integer.bitOffset == 2) {
            EXPECT_EQ(UBYTE4{e->integer.flags}, UBYTE4(TNinteger_Signed));
            e->integer.flags = 0;
            ++cleared;
        }
    }
    ASSERT_EQ(cleared, 1u);
    const struct {
        const char* field;
        const char* stored; // read back after 1 is stored
        std::uint8_t bit;   // the first byte after the store (rest : 4 holds 5)
    } fields[] = {{"b", "-1", 0x85}, {"u", "1", 0x45}, {"n", "1", 0x25}, {"f", "1", 0x15}};
    for (const auto& f : fields) {
        SCOPED_TRACE(f.field);
        restore();
        const std::string text = std::string("s.") + f.field;
        {
            Evaluated field(*this, text);
            ASSERT_NE(field.root, nullptr);
            EXPECT_EQ(formatted(field.root, field.result, 0), "0");
            EXPECT_EQ(formatted(field.root, field.result, 2), "0");
        }
        const auto stored = run(text + " = 1");
        EXPECT_EQ(stored.first, storesAValue);
        EXPECT_EQ(stored.second, 0);
        EXPECT_EQ(host->memory().bytes(s->address, 1).at(0), f.bit);
        {
            Evaluated field(*this, text);
            ASSERT_NE(field.root, nullptr);
            EXPECT_EQ(formatted(field.root, field.result, 0), f.stored);
            EXPECT_EQ(formatted(field.root, field.result, 2), f.stored);
        }
        Evaluated whole(*this, "s");
        ASSERT_NE(whole.root, nullptr);
        UpdateTreeNode* node = whole.member(f.field);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(formatted(node, whole.result, 2), f.stored);
    }
}

auto bitsName = [](const ::testing::TestParamInfo<unsigned>& info) { return "bits" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(AddressSizes, CBitFields, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppBitFields, ::testing::Values(32u, 64u), bitsName);
INSTANTIATE_TEST_SUITE_P(AddressSizes, OneBitFields, ::testing::Values(32u, 64u), bitsName);

} // namespace
