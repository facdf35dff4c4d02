#ifndef NORVEXA_TESTS_API_LOADED_STATEMENTTABLE_H
#define NORVEXA_TESTS_API_LOADED_STATEMENTTABLE_H

// A table of statements and conditions with a compiler's answers, run
// through the entry points a host calls (build, validate, evaluate,
// DbgTestExpr) in programs of 32- and 64-bit addresses. Each row starts from
// the program's initial storage; after a statement every byte of every item
// is compared, and the bytes between the items (none may change). Over
// plain records (the suite's api.loaded.plain run) a statement row that
// gives the items plain records leave is compared with those.

#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoadSuite.h"
#include "TabSeparatedRows.h"
#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"

namespace statementtable {

inline std::string dataFile(const std::string& name)
{
    return std::string(NORVEXA_API_DATA) + "/" + name;
}

inline std::string hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 0xF];
    }
    return s;
}

// The catalogue text of a message with its inserts (an R row's fields after
// its text: the message id, then one or two inserts).
inline std::string messageText(const std::vector<std::string>& message)
{
    std::string text = catalogueText(std::stoi(message.at(0)), message.size() > 1 ? message[1].c_str() : nullptr);
    const std::size_t second = text.find("%2");
    if (second != std::string::npos && message.size() > 2)
        text.replace(second, 2, message[2]);
    return text;
}

struct Row {
    char kind = 0;                                          // I, S, C or R
    std::string text;                                       // the statement or condition
    std::vector<std::pair<std::string, std::string>> items; // name, hex
    // An S row's items where a host of plain records must leave others
    // (the program read with ProgramFile::Options::plainRecords).
    std::vector<std::pair<std::string, std::string>> plainItems;
    bool truth = false;
    int line = 0;
    std::vector<std::string> more; // the fields after an R row's text
};

using TabLine = ::TabLine;

// The lines of a data file of the tests, less blank lines and comments (#).
inline std::vector<TabLine> tabRows(const std::string& file)
{
    return tabSeparatedRows(dataFile(file));
}

// The rows of a table: I the initial items, S a statement and the items
// after it (and, where plain records must leave others, those), C a
// condition and its truth, R a text refused at validation (and what the
// refusal shows, where the table says it); the fields after the text of any
// other kind of row are its more.
inline std::vector<Row> readTable(const std::string& file)
{
    std::vector<Row> rows;
    for (const TabLine& t : tabRows(file)) {
        const std::vector<std::string>& fields = t.fields;
        Row r;
        r.kind = fields.at(0).at(0);
        r.line = t.line;
        const std::string* items = nullptr;
        if (r.kind == 'I') {
            items = &fields.at(1);
        } else {
            r.text = fields.at(1);
            if (r.kind == 'S')
                items = &fields.at(2);
            else if (r.kind == 'C')
                r.truth = fields.at(2) == "T";
            else
                r.more.assign(fields.begin() + 2, fields.end());
        }
        auto readItems = [](const std::string& text, std::vector<std::pair<std::string, std::string>>& out) {
            std::stringstream words(text);
            for (std::string word; words >> word;) {
                const std::size_t eq = word.find('=');
                out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
            }
        };
        if (items != nullptr)
            readItems(*items, r.items);
        if (r.kind == 'S' && fields.size() > 3)
            readItems(fields[3], r.plainItems);
        rows.push_back(r);
    }
    return rows;
}

class StatementTable : public ::testing::TestWithParam<unsigned> {
protected:
    // What validation answers for a statement that stores a value.
    static constexpr UBYTE2 storesAValue = 1003;

    // The program file, the language its texts are built in, and the
    // compiler that gave the table's answers (named where bytes differ).
    StatementTable(const char* programFile, int language, const char* compiler)
        : programFile_(programFile), language_(language), compiler_(compiler)
    {}

    void SetUp() override
    {
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        program = ProgramFile::readFile(dataFile(programFile_), *host, options);
        const ProgramFile::Variable& first = program.variables().front();
        const ProgramFile::Variable* last = &first;
        for (const ProgramFile::Variable& v : program.variables())
            if (v.address + v.size > last->address + last->size)
                last = &v;
        from = first.address;
        initial = host->memory().bytes(from, static_cast<std::uint32_t>(last->address + last->size - from));
    }

    void TearDown() override { evaluator.terminate(); }

    void restore() { host->memory().store(from, initial); }
    std::vector<std::uint8_t> storage() const
    {
        return host->memory().bytes(from, static_cast<std::uint32_t>(initial.size()));
    }

    // Builds text; the representation, or null with a failure.
    ExpressionRepresentation* build(const std::string& text)
    {
        std::string t = text;
        ExpressionRepresentation* rep = nullptr;
        const UBYTE2 built =
            dbg.build(reinterpret_cast<unsigned char*>(t.data()), program.context(), language_, 0, &rep);
        EXPECT_EQ(built, 0) << text;
        if (built != 0) {
            if (rep != nullptr)
                dbg.freeRep(rep);
            return nullptr;
        }
        return rep;
    }

    // Validates and evaluates text; the two statuses.
    std::pair<UBYTE2, UBYTE2> run(const std::string& text)
    {
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr)
            return {0xFFFF, 0xFFFF};
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        const UBYTE2 validated = dbg.validate(rep, program.context(), &typeResult);
        UBYTE2 evaluated = 0xFFFF;
        if (validated < 10000)
            evaluated = dbg.evaluate(rep, program.context(), &result, &name);
        if (dbg.freeResult != nullptr && result != nullptr)
            dbg.freeResult(result);
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        return {validated, evaluated};
    }

    // Runs a statement row: it validates as a store, evaluates, and leaves
    // the row's bytes in storage.
    void checkStatement(const Row& r)
    {
        const auto [validated, evaluated] = run(r.text);
        EXPECT_EQ(validated, storesAValue);
        EXPECT_EQ(evaluated, 0);
        EXPECT_EQ(differences(storage(), expected(r)), "");
    }

    // Runs a condition row: it validates, tests as the row's truth, and
    // changes nothing. False when the text could not be built.
    bool checkCondition(const Row& r)
    {
        ExpressionRepresentation* rep = build(r.text);
        if (rep == nullptr)
            return false;
        StackItem* typeResult = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        if (dbg.test != nullptr) {
            EXPECT_EQ(dbg.test(rep, program.context()), r.truth ? 0 : 10000);
        }
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        EXPECT_EQ(differences(storage(), initial), "");
        return true;
    }

    // Checks the table's initial row against the program file's initial
    // storage, then runs every other row from the initial storage: a
    // statement and a condition as checkStatement and checkCondition do, a
    // refusal through refused. The counts of statements, conditions and
    // refusals run.
    // A text refused at validation (11000, or the status given) and never
    // evaluated: the host is asked for no write and the storage is as it
    // was. Answers the error text, or nothing where the entry table gives
    // none (the Windows DLL's).
    std::optional<std::string> refusedAtValidation(const std::string& text, UBYTE2 status = 11000)
    {
        std::optional<std::string> error;
        ExpressionRepresentation* rep = build(text);
        if (rep == nullptr)
            return error;
        StackItem* typeResult = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), status);
        if (dbg.errorText != nullptr) {
            const UBYTE1* said = dbg.errorText(rep, reinterpret_cast<const UBYTE1*>("en_US"));
            EXPECT_NE(said, nullptr);
            error = said != nullptr ? reinterpret_cast<const char*>(said) : "";
        }
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
        return error;
    }

    // A value cast to void is discarded: text validates as what it reads or
    // stores (validated), then ends with 10002 and no result, as a condition
    // too, saying so and quoting the text; nothing is written, the store
    // inside included.
    void checkDiscarded(const std::string& text, UBYTE2 validated)
    {
        SCOPED_TRACE(text);
        restore();
        host->clearCalls();
        ExpressionRepresentation* rep = build(text);
        ASSERT_NE(rep, nullptr);
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), validated);
        EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 10002);
        EXPECT_EQ(result, nullptr);
        if (dbg.errorText != nullptr) {
            const UBYTE1* said = dbg.errorText(rep, reinterpret_cast<const UBYTE1*>("en_US"));
            EXPECT_EQ(std::string(said != nullptr ? reinterpret_cast<const char*>(said) : ""),
                      "  >> " + text + "\n\n" + messageText({"204", text}));
        }
        if (dbg.test != nullptr) {
            EXPECT_EQ(dbg.test(rep, program.context()), 10002);
        }
        dbg.release({}, result, typeResult, rep);
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_EQ(differences(storage(), initial), "");
    }

    template <class Refusal>
    std::array<unsigned, 3> runRows(const std::vector<Row>& rows, Refusal refused)
    {
        std::array<unsigned, 3> checked{};
        if (rows.empty() || rows.front().kind != 'I') {
            ADD_FAILURE() << "a table starts with its initial row";
            return checked;
        }
        EXPECT_EQ(differences(initial, expected(rows.front())), "") << "the program file's initial storage";
        for (const Row& r : rows) {
            if (r.kind == 'I')
                continue;
            SCOPED_TRACE("line " + std::to_string(r.line) + ": " + r.text);
            restore();
            host->clearCalls();
            if (r.kind == 'S') {
                checkStatement(r);
                ++checked[0];
            } else if (r.kind == 'C') {
                if (checkCondition(r))
                    ++checked[1];
            } else {
                refused(r);
                ++checked[2];
            }
        }
        return checked;
    }

    // The expected storage of a row: its items' bytes over the initial
    // storage, the bytes between items kept.
    std::vector<std::uint8_t> expected(const Row& r)
    {
        std::vector<std::uint8_t> bytes = initial;
        const bool plain = ProgramFile::plainRecordsByDefault() && !r.plainItems.empty();
        for (const auto& [name, text] : plain ? r.plainItems : r.items) {
            const ProgramFile::Variable* v = program.find(name);
            EXPECT_NE(v, nullptr) << name;
            if (v == nullptr || text.size() != 2u * v->size) {
                ADD_FAILURE() << "line " << r.line << ": " << name << " has " << text.size() / 2 << " bytes";
                continue;
            }
            for (std::uint32_t i = 0; i < v->size; ++i)
                bytes[v->address - from + i] = static_cast<std::uint8_t>(std::stoi(text.substr(2 * i, 2), nullptr, 16));
        }
        return bytes;
    }

    // Each item whose bytes differ, as NAME: got > expected; and any other
    // byte that differs.
    std::string differences(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want)
    {
        std::string out;
        std::vector<bool> covered(got.size(), false);
        for (const ProgramFile::Variable& v : program.variables()) {
            if (!v.topLevel)
                continue;
            const std::size_t at = v.address - from;
            for (std::uint32_t i = 0; i < v.size; ++i)
                covered[at + i] = true;
            const std::vector<std::uint8_t> g(got.begin() + at, got.begin() + at + v.size);
            const std::vector<std::uint8_t> w(want.begin() + at, want.begin() + at + v.size);
            if (g != w)
                out += "\n  " + v.name + ": " + hex(g) + ", " + compiler_ + " " + hex(w);
        }
        for (std::size_t i = 0; i < got.size(); ++i)
            if (!covered[i] && got[i] != want[i])
                out += "\n  byte between items at +" + std::to_string(i) + " changed";
        return out;
    }

    std::unique_ptr<TestHost> host;
    LoadedEvaluator evaluator{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg{evaluator};
    ProgramFile program;
    std::uint64_t from = 0;
    std::vector<std::uint8_t> initial;

private:
    std::string programFile_;
    int language_;
    std::string compiler_;
};

} // namespace statementtable

#endif // NORVEXA_TESTS_API_LOADED_STATEMENTTABLE_H
