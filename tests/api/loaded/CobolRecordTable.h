#ifndef NORVEXA_TESTS_API_LOADED_COBOLRECORDTABLE_H
#define NORVEXA_TESTS_API_LOADED_COBOLRECORDTABLE_H

// A table of COBOL conditions and statements over one record, with the
// answers GnuCOBOL gives, run through the entry points in programs of 32- and
// 64-bit addresses. Lines of the table: "program <entry>" (the record, in
// program-file form), "extra <entry>" (items the program file adds after the
// record), then "cond|<fault>|<text>|T or F|<setup>" and
// "stmt|<fault>|<text>|<hex>|<setup>", the setup being statements separated
// by ";" run first. A row that ends with "|plain" is refused over plain
// records (ProgramFile::Options::plainRecords: the suite's second run of the
// tables): one of its statements, setup or text, fails there with nothing
// written, and the ones before it are made.

#include <algorithm>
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

namespace cobolrecord {

constexpr UBYTE4 cobolLanguage = 6;
constexpr UBYTE2 storesAValue = 1003;
inline const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");

struct Row {
    std::string kind;  // cond or stmt
    std::string fault; // the fault (or item) the row shows
    std::string text;
    std::string answer; // T or F; the record's bytes in hexadecimal
    std::vector<std::string> setup;
    bool plainDiffers = false; // the answer differs over plain records
};

struct Table {
    std::string program = "language cobol\n";
    std::vector<Row> rows;
};

inline Table readTable(const std::string& file)
{
    Table t;
    std::ifstream in(std::string(NORVEXA_API_DATA) + "/" + file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line.rfind("program ", 0) == 0 || line.rfind("extra ", 0) == 0) {
            t.program += "       " + line.substr(line.find(' ') + 1) + "\n";
            continue;
        }
        Row r;
        std::istringstream fields(line);
        std::getline(fields, r.kind, '|');
        std::getline(fields, r.fault, '|');
        std::getline(fields, r.text, '|');
        std::getline(fields, r.answer, '|');
        std::string setup, plain;
        std::getline(fields, setup, '|');
        std::getline(fields, plain, '|');
        r.plainDiffers = plain == "plain";
        std::istringstream statements(setup);
        for (std::string s; std::getline(statements, s, ';');)
            if (!s.empty())
                r.setup.push_back(s);
        t.rows.push_back(r);
    }
    return t;
}

inline std::string hex(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::uint8_t b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 0x0F];
    }
    return s;
}

// Where an image of the storage differs from the one wanted: empty when they
// are alike, else the first and last offsets that differ and the bytes of
// each from the first on (at most 64).
inline std::string differences(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want)
{
    if (got == want)
        return {};
    if (got.size() != want.size())
        return "sizes " + std::to_string(got.size()) + " and " + std::to_string(want.size());
    std::size_t first = 0;
    while (got[first] == want[first])
        ++first;
    std::size_t last = got.size() - 1;
    while (got[last] == want[last])
        --last;
    const std::size_t end = std::min(last + 1, first + 64);
    const auto piece = [&](const std::vector<std::uint8_t>& bytes) {
        return hex(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(first),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(end)));
    };
    return "offsets " + std::to_string(first) + " to " + std::to_string(last) + " differ: " + piece(got) + ", wanted " +
           piece(want);
}

class RecordTable : public ::testing::TestWithParam<unsigned> {
protected:
    // The table's file in the data folder, and the fewest rows it has.
    RecordTable(const char* file, std::size_t fewest) : file_(file), fewest_(fewest) {}

    void SetUp() override
    {
        table = readTable(file_);
        ASSERT_GT(table.rows.size(), fewest_)
            << "the table " << NORVEXA_API_DATA "/" << file_ << " is missing or short";
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        program = ProgramFile::read(table.program, *host, options);
        const ProgramFile::Variable* record = program.find("REC");
        ASSERT_NE(record, nullptr);
        from = record->address;
        std::uint64_t to = from;
        for (const ProgramFile::Variable& v : program.variables()) {
            from = std::min(from, v.address);
            to = std::max(to, v.address + v.size);
        }
        recordAt = record->address - from;
        recordSize = record->size;
        answerAreas = {Area{recordAt, recordSize}};
        initial = host->memory().bytes(from, static_cast<std::uint32_t>(to - from));
    }

    void TearDown() override { evaluator.terminate(); }

    std::vector<std::uint8_t> storage() const
    {
        return host->memory().bytes(from, static_cast<std::uint32_t>(initial.size()));
    }
    void restore() { host->memory().store(from, initial); }

    struct Outcome {
        UBYTE2 validated = 0xFFFF;
        UBYTE2 evaluated = 0xFFFF;
        UBYTE2 tested = 0xFFFF;
        std::string error;
    };

    // Whether the outcome's error text holds the words. Where the error
    // text is reached by name only (the Windows table) the check is left
    // out: true.
    bool says(const Outcome& o, const std::string& words) const
    {
        return dbg.errorText == nullptr || o.error.find(words) != std::string::npos;
    }

    // Builds, validates and (when valid) evaluates and tests text.
    Outcome run(const std::string& text, bool test = false)
    {
        Outcome o;
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        EXPECT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), cobolLanguage, 0, &rep),
                  0)
            << text;
        if (rep == nullptr)
            return o;
        StackItem* typeResult = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        o.validated = dbg.validate(rep, program.context(), &typeResult);
        if (o.validated < 10000) {
            o.evaluated = dbg.evaluate(rep, program.context(), &result, &name);
            if (test && dbg.test != nullptr)
                o.tested = dbg.test(rep, program.context());
        }
        if (dbg.errorText != nullptr) {
            const UBYTE1* error = dbg.errorText(rep, locale);
            o.error = error != nullptr ? reinterpret_cast<const char*>(error) : "";
        }
        if (dbg.freeResult != nullptr && result != nullptr)
            dbg.freeResult(result);
        if (dbg.freeTypeResult != nullptr && typeResult != nullptr)
            dbg.freeTypeResult(typeResult);
        dbg.freeRep(rep);
        return o;
    }

    // The bytes of a named item of the program, in hexadecimal.
    std::string bytesOf(const char* name) const
    {
        const ProgramFile::Variable* v = program.find(name);
        EXPECT_NE(v, nullptr) << name;
        return v == nullptr ? std::string()
                            : hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
    }

    // A statement a table of the test holds: from the initial storage it
    // validates as a store, evaluates, and leaves the item holding bytes.
    struct Stored {
        const char* text;
        const char* item;
        const char* bytes;
    };
    void checkStored(const Stored& c)
    {
        SCOPED_TRACE(c.text);
        restore();
        const Outcome o = run(c.text);
        EXPECT_EQ(o.validated, storesAValue) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        EXPECT_EQ(bytesOf(c.item), c.bytes);
    }

    // Validates, evaluates and tests the condition on the storage as it
    // stands: valid, and true or false.
    void expectCondition(const std::string& text, bool answer)
    {
        SCOPED_TRACE(text);
        const Outcome o = run(text, true);
        EXPECT_EQ(o.validated, 0) << o.error;
        EXPECT_EQ(o.evaluated, 0) << o.error;
        if (dbg.test != nullptr) {
            EXPECT_EQ(o.tested, answer ? 0 : 10000) << o.error;
        }
    }

    // Runs every row: its setup statements, then the condition tested or the
    // statement evaluated; the record's bytes (those of answerAreas), and
    // every other byte, are compared with the compiler's.
    void checkRows()
    {
        for (const Row& r : table.rows) {
            SCOPED_TRACE("fault " + r.fault + ": " + r.text);
            restore();
            if (r.plainDiffers && ProgramFile::plainRecordsByDefault()) {
                checkRefusedOverPlainRecords(r);
                continue;
            }
            for (const std::string& statement : r.setup) {
                const Outcome set = run(statement);
                ASSERT_EQ(set.validated, storesAValue) << statement << ": " << set.error;
                ASSERT_EQ(set.evaluated, 0) << statement << ": " << set.error;
            }
            const std::vector<std::uint8_t> before = storage();
            if (r.kind == "cond") {
                const Outcome o = run(r.text, true);
                EXPECT_EQ(o.validated, 0) << o.error;
                EXPECT_EQ(o.evaluated, 0) << o.error;
                if (dbg.test != nullptr) {
                    // 0 true, 10000 false.
                    EXPECT_EQ(o.tested, r.answer == "T" ? 0 : 10000);
                }
                EXPECT_EQ(differences(storage(), before), "");
            } else {
                const Outcome o = run(r.text);
                EXPECT_EQ(o.validated, storesAValue) << o.error;
                EXPECT_EQ(o.evaluated, 0) << o.error;
                std::vector<std::uint8_t> want = before;
                std::size_t at = 0; // bytes of the answer taken
                for (const Area& area : answerAreas) {
                    for (std::size_t i = 0; i < area.size && 2 * (at + i) + 1 < r.answer.size(); ++i)
                        want[area.at + i] =
                            static_cast<std::uint8_t>(std::stoi(r.answer.substr(2 * (at + i), 2), nullptr, 16));
                    at += area.size;
                }
                ASSERT_EQ(r.answer.size(), 2 * at);
                EXPECT_EQ(differences(storage(), want), "");
            }
        }
    }

    // Runs the row's setup, then its text, up to the first statement that
    // fails: it must fail with 10000 and write nothing, and one must fail.
    void checkRefusedOverPlainRecords(const Row& r)
    {
        std::vector<std::string> statements = r.setup;
        statements.push_back(r.text);
        for (const std::string& statement : statements) {
            const std::vector<std::uint8_t> before = storage();
            const Outcome o = run(statement, r.kind == "cond" && &statement == &statements.back());
            if (o.evaluated == 0)
                continue;
            EXPECT_EQ(o.evaluated, 10000) << statement << ": " << o.error;
            EXPECT_EQ(differences(storage(), before), "") << statement;
            return;
        }
        ADD_FAILURE() << "made over plain records: " << r.text;
    }

    // Runs text on the storage as it stands (a condition tested too): it
    // validates, then fails with the status saying the words, and writes
    // nothing.
    void expectRefusedUnchanged(const std::string& text, UBYTE2 status, const std::string& words, bool condition)
    {
        const std::vector<std::uint8_t> before = storage();
        host->clearCalls();
        const Outcome o = run(text, condition);
        EXPECT_LT(o.validated, 10000) << o.error;
        EXPECT_EQ(o.evaluated, status) << o.error;
        EXPECT_TRUE(says(o, words)) << o.error;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
        EXPECT_TRUE(storage() == before);
    }

    Table table;
    std::unique_ptr<TestHost> host;
    LoadedEvaluator evaluator{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg{evaluator};
    ProgramFile program;
    std::uint64_t from = 0;
    std::size_t recordAt = 0;
    std::size_t recordSize = 0;
    // Where the bytes of a statement row's answer go, in order (from the
    // storage's first byte): REC's bytes unless a table says otherwise.
    struct Area {
        std::size_t at;
        std::size_t size;
    };
    std::vector<Area> answerAreas;
    std::vector<std::uint8_t> initial;

private:
    std::string file_;
    std::size_t fewest_;
};

} // namespace cobolrecord

#endif // NORVEXA_TESTS_API_LOADED_COBOLRECORDTABLE_H
