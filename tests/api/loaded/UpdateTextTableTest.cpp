// Values changed from text through DbgUpdateTreeValue beside what the same
// assignment (COBOL: MOVE) stores, in programs of 32- and 64-bit addresses:
// data/update_texts.txt and its program files data/update_texts_*.prog,
// made by gen/gen_update_texts.py (new rows go there). Every scalar type the
// program files take in C, C++, Fortran and COBOL, with texts at and past
// the edges of its range and of the wrong kind. Each row starts from the
// program's initial storage; a written row changes the variable to the
// compiler's bytes and no other byte of the program; a refused row is
// answered with a failure whose reason is more than "could not be
// changed", and the host is asked for no write.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;
using statementtable::hex;

struct UpdateRow {
    bool written = false;
    std::string language, variable, text, stored;
    int line = 0;
};

std::vector<UpdateRow> readRows(const std::string& language)
{
    std::vector<UpdateRow> rows;
    for (const statementtable::TabLine& t : statementtable::tabRows("update_texts.txt")) {
        const std::vector<std::string>& fields = t.fields;
        if (fields.size() < 4 || fields[1] != language)
            continue;
        UpdateRow r;
        r.written = fields[0] == "U";
        r.language = fields[1];
        r.variable = fields[2];
        r.text = fields[3];
        r.stored = fields.size() > 4 ? fields[4] : "";
        r.line = t.line;
        rows.push_back(r);
    }
    return rows;
}

class UpdateTextTable : public statementtable::StatementTable {
protected:
    UpdateTextTable(const char* programFile, int language, const char* compiler)
        : StatementTable(programFile, language, compiler), language_(language)
    {}

    // Evaluates the variable, updates its root node with the text (decimal
    // representation) and answers the status; error holds the reason the
    // host reads for a refusal (empty where the entry table has none).
    UBYTE2 update(const UpdateRow& r, std::string& error) { return update(r.variable, r.text, error); }
    UBYTE2 update(const std::string& variable, const std::string& typed, std::string& error, UBYTE2 representation = 2)
    {
        ExpressionRepresentation* rep = build(variable);
        if (rep == nullptr)
            return 0xFFFF;
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        UpdateTreeNode* node = nullptr;
        UBYTE2 status = 0xFFFF;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        if (dbg.evaluate(rep, program.context(), &result, &name) == 0 && dbg.rootNode(result, &node) == 0) {
            host->clearCalls();
            std::string text = typed;
            status =
                dbg.update(program.context(), result, node, representation, reinterpret_cast<UBYTE1*>(text.data()));
            if (status != 0 && dbg.nodeErrorText != nullptr) {
                const UBYTE1* said = dbg.nodeErrorText(nullptr, node, reinterpret_cast<const UBYTE1*>("en_US"));
                error = said != nullptr ? reinterpret_cast<const char*>(said) : "<null>";
            }
        }
        dbg.release(node != nullptr ? std::vector<UpdateTreeNode*>{node} : std::vector<UpdateTreeNode*>{}, result,
                    typeResult, rep);
        return status;
    }

    void runTable(const std::string& language)
    {
        const std::vector<UpdateRow> rows = readRows(language);
        ASSERT_GT(rows.size(), 20u) << "no rows of " << language << " in " << dataFile("update_texts.txt");
        unsigned written = 0;
        unsigned refused = 0;
        const std::string vague = catalogueText(87, "X");
        const std::string vagueTail = vague.substr(vague.find("X") + 1);
        for (const UpdateRow& r : rows) {
            SCOPED_TRACE("line " + std::to_string(r.line) + ": " + r.variable + " <- " + r.text);
            restore();
            std::string error;
            const UBYTE2 status = update(r, error);
            if (r.written) {
                EXPECT_EQ(status, 0) << error;
                statementtable::Row expect;
                expect.items.emplace_back(r.variable, r.stored);
                expect.line = r.line;
                EXPECT_EQ(differences(storage(), expected(expect)), "");
                ++written;
            } else {
                EXPECT_GE(status, 10000);
                EXPECT_NE(status, 0xFFFF);
                EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
                EXPECT_EQ(differences(storage(), initial), "");
                // The reason says why, not only that nothing changed.
                if (!error.empty()) {
                    EXPECT_EQ(error.find(vagueTail), std::string::npos) << error;
                }
                ++refused;
            }
        }
        EXPECT_GT(written, 10u);
        EXPECT_GT(refused, 0u);
        (void)language_;
    }

private:
    int language_;
};

class CUpdateTextTable : public UpdateTextTable {
protected:
    CUpdateTextTable() : UpdateTextTable("update_texts_c.prog", 1, "gcc") {}
};
class CppUpdateTextTable : public UpdateTextTable {
protected:
    CppUpdateTextTable() : UpdateTextTable("update_texts_cpp.prog", 2, "g++") {}
};
class FortranUpdateTextTable : public UpdateTextTable {
protected:
    FortranUpdateTextTable() : UpdateTextTable("update_texts_fortran.prog", 11, "gfortran") {}
};
class CobolUpdateTextTable : public UpdateTextTable {
protected:
    CobolUpdateTextTable() : UpdateTextTable("update_texts_cobol.prog", 6, "cobc") {}
};

TEST_P(CUpdateTextTable, UpdatesStoreWhatTheAssignmentStores)
{
    runTable("c");
}
TEST_P(CppUpdateTextTable, UpdatesStoreWhatTheAssignmentStores)
{
    runTable("cpp");
}
TEST_P(FortranUpdateTextTable, UpdatesStoreWhatTheAssignmentStores)
{
    runTable("fortran");
}
TEST_P(CobolUpdateTextTable, UpdatesStoreWhatTheMoveStores)
{
    runTable("cobol");
}

// A LOGICAL of either kind takes true and false in the boolean
// representation (17), as a C bool does, and stores gfortran's .true.
// (1) and .false. (0); in the decimal representation the words are no
// values of the program, and a number is no LOGICAL.
TEST_P(FortranUpdateTextTable, LogicalsTakeTrueAndFalseInTheBooleanRepresentation)
{
    const struct {
        const char* variable;
        const char* text;
        UBYTE2 representation;
        UBYTE2 status;
        const char* stored; // after true, then the text
    } cases[] = {
        {"l1", "true", 17, 0, "01"},          {"l1", "false", 17, 0, "00"},          {"l4", "true", 17, 0, "00000001"},
        {"l4", "false", 17, 0, "00000000"},   {"l4", "TRUE", 17, 10000, "00000001"}, {"l4", "1", 17, 10000, "00000001"},
        {"l4", "true", 2, 10000, "00000001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " <- " + c.text + " in " + std::to_string(c.representation));
        restore();
        std::string error;
        ASSERT_EQ(update(c.variable, "true", error, 17), 0) << error;
        error.clear();
        EXPECT_EQ(update(c.variable, c.text, error, c.representation), c.status) << error;
        const ProgramFile::Variable* v = program.find(c.variable);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size))), c.stored);
    }
}

// A string typed for a pointer goes where the pointer points, and no
// further than the object there: the innermost array of characters, member,
// element or variable the program's symbols place there; where none does,
// no further than the string there now. Through a pointer to anything but
// characters it is refused. A refusal says why and writes nothing; the
// pointer never changes.
class PointerStringUpdates : public UpdateTextTable {
protected:
    PointerStringUpdates() : UpdateTextTable("update_pointers_c.prog", 1, "gcc") {}

    // Points the pointer at the address.
    void point(const std::string& pointer, std::uint64_t address)
    {
        const ProgramFile::Variable* v = program.find(pointer);
        ASSERT_NE(v, nullptr) << pointer;
        std::vector<std::uint8_t> image(v->size);
        for (std::size_t i = 0; i < image.size(); ++i)
            image[i] = static_cast<std::uint8_t>(address >> (8 * (image.size() - 1 - i)));
        host->memory().store(v->address, image);
    }
    std::uint64_t addressOf(const std::string& name)
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v != nullptr ? v->address : 0;
    }
};

TEST_P(PointerStringUpdates, AStringGoesNoFurtherThanTheObjectThePointerPointsInto)
{
    // Where no symbol lies: past the program's data, holding "xyz".
    const std::uint64_t loose = (from + initial.size() + 0x1000) & ~std::uint64_t{0xFFF};
    const std::vector<std::uint8_t> xyz = {0xA7, 0xA8, 0xA9, 0x00};
    const struct {
        const char* pointer;
        const char* target; // a variable, or "" for the loose place
        std::uint64_t offset;
        const char* text;
        UBYTE2 status;
        int message;        // 0: written
        const char* room;   // the message's second insert
        const char* stored; // hex from the target on after a write
    } cases[] = {
        {"p", "buf", 0, "\"ab\"", 0, 0, nullptr, "81820000"},
        {"p", "buf", 0, "\"abc\"", 0, 0, nullptr, "81828300"},
        {"up", "buf", 0, "\"abc\"", 0, 0, nullptr, "81828300"},
        {"p", "buf", 0, "\"abcd\"", 11040, 201, "4", nullptr},
        {"p", "buf", 2, "\"a\"", 0, 0, nullptr, "8100"},
        {"p", "buf", 2, "\"ab\"", 11040, 201, "2", nullptr},
        // A member's array ends before the next member.
        {"p", "r", 1, "\"xy\"", 0, 0, nullptr, "A7A800"},
        {"p", "r", 1, "\"xyz\"", 11040, 201, "3", nullptr},
        {"p", "recs", 8, "\"abcd\"", 11040, 201, "4", nullptr},
        {"p", "recs", 8, "\"ab\"", 0, 0, nullptr, "818200"},
        {"p", "one", 0, "\"\"", 0, 0, nullptr, "00"},
        {"p", "one", 0, "\"a\"", 11040, 201, "1", nullptr},
        {"ip", "n", 0, "\"ab\"", 11040, 200, nullptr, nullptr},
        {"p", "", 0, "\"ab\"", 0, 0, nullptr, "81820000"},
        {"p", "", 0, "\"abc\"", 0, 0, nullptr, "81828300"},
        {"p", "", 0, "\"abcd\"", 11040, 202, "4", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pointer) + " -> " + c.target + "+" + std::to_string(c.offset) + " <- " + c.text);
        restore();
        host->memory().store(loose, xyz);
        const std::uint64_t target = (*c.target != 0 ? addressOf(c.target) : loose) + c.offset;
        point(c.pointer, target);
        const std::vector<std::uint8_t> before = storage();
        std::string error;
        EXPECT_EQ(update(c.pointer, c.text, error), c.status) << error;
        std::vector<std::uint8_t> after = storage();
        if (c.message == 0) {
            const std::string stored = c.stored;
            std::vector<std::uint8_t> got =
                *c.target != 0
                    ? std::vector<std::uint8_t>(after.begin() + static_cast<long>(target - from),
                                                after.begin() + static_cast<long>(target - from + stored.size() / 2))
                    : host->memory().bytes(target, static_cast<std::uint32_t>(stored.size() / 2));
            EXPECT_EQ(hex(got), stored);
            // Nothing else changed: the written bytes put back, all is as before.
            if (*c.target != 0)
                std::copy(before.begin() + static_cast<long>(target - from),
                          before.begin() + static_cast<long>(target - from + stored.size() / 2),
                          after.begin() + static_cast<long>(target - from));
            EXPECT_EQ(differences(after, before), "");
        } else {
            EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
            EXPECT_EQ(differences(after, before), "");
            EXPECT_EQ(host->memory().bytes(loose, 4), xyz);
            if (!error.empty()) {
                std::string expected = catalogueText(c.message, c.pointer);
                if (c.room != nullptr)
                    expected.replace(expected.find("%2"), 2, c.room);
                EXPECT_NE(error.find(expected), std::string::npos) << error << "\n  expected " << expected;
            }
        }
    }
}

// A figurative constant other than ZERO typed for a numeric item of any
// usage is refused as the MOVE of it is, with the MOVE's reason: the
// constant as typed and the receiver's category.
TEST_P(CobolUpdateTextTable, FigurativeConstantsIntoNumbersAreRefusedAsTheMoveIs)
{
    const struct {
        const char* item;
        const char* category;
    } items[] = {
        {"N3", "numeric"},        {"Z3", "numeric"}, {"P52", "numeric with decimal places"}, {"B4", "numeric"},
        {"E6", "numeric-edited"}, {"NN", "numeric"}, {"NE", "national numeric-edited"},      {"F4", "floating-point"},
        {"F8", "floating-point"}};
    for (const auto& item : items) {
        for (const char* constant : {"SPACE", "SPACES", "HIGH-VALUE", "LOW-VALUES", "QUOTE"}) {
            SCOPED_TRACE(std::string(item.item) + " <- " + constant);
            restore();
            std::string error;
            EXPECT_EQ(update(item.item, constant, error), 10000);
            EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
            EXPECT_EQ(differences(storage(), initial), "");
            const std::string why = catalogueText(
                16, (std::string(constant) + " (figurative constant) into " + item.item + " (" + item.category + ")")
                        .c_str());
            // The reason is read where the library exports the entry that
            // gives it (the Windows library exports its main entry alone).
            if (dbg.nodeErrorText != nullptr) {
                EXPECT_NE(error.find(why), std::string::npos) << error << "\n  expected " << why;
            }
        }
    }
}

// A node whose type no text can be written into (a structure, a union, an
// array, a COBOL group or table, a Fortran derived type) is refused with its
// type named as a type query names it, and nothing is written.
class TypeRefusals : public UpdateTextTable {
protected:
    TypeRefusals(const char* programFile, int language, const char* compiler)
        : UpdateTextTable(programFile, language, compiler)
    {}

    void expectRefused(const char* variable, const char* typeName)
    {
        SCOPED_TRACE(variable);
        restore();
        std::string error;
        EXPECT_EQ(update(variable, "5", error), 10002);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
        if (dbg.nodeErrorText != nullptr) {
            EXPECT_EQ(error, std::string("  >> ") + variable + "\n\nZEMT0217E " + variable +
                                 " cannot be changed from text: its type " + typeName + " is not supported.");
        }
    }
};
class CTypeRefusals : public TypeRefusals {
protected:
    CTypeRefusals() : TypeRefusals("update_refusals_c.prog", 1, "gcc") {}
};
class CobolTypeRefusals : public TypeRefusals {
protected:
    CobolTypeRefusals() : TypeRefusals("update_refusals_cobol.prog", 6, "cobc") {}
};
class FortranTypeRefusals : public TypeRefusals {
protected:
    FortranTypeRefusals() : TypeRefusals("update_refusals_fortran.prog", 11, "gfortran") {}
};

TEST_P(CTypeRefusals, NameTheType)
{
    expectRefused("p", "struct pt");
    expectRefused("un", "union u");
    expectRefused("arr", "int[3]");
}
TEST_P(CobolTypeRefusals, NameTheType)
{
    expectRefused("GRP", "GROUP GRP");
    expectRefused("TBL", "GROUP TBL");
}
TEST_P(FortranTypeRefusals, NameTheType)
{
    expectRefused("p", "struct type point");
    expectRefused("arr", "int(1:3)");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, PointerStringUpdates, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, CUpdateTextTable, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, CppUpdateTextTable, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranUpdateTextTable, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolUpdateTextTable, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, CTypeRefusals, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolTypeRefusals, ::testing::Values(32u, 64u));
INSTANTIATE_TEST_SUITE_P(AddressSizes, FortranTypeRefusals, ::testing::Values(32u, 64u));

} // namespace
