// SQL CHAR and VARCHAR host variables of every length 1 to 14 in the code
// pages that mix single- and double-byte characters (930, 939, 1390, 1399),
// changed from text through DbgUpdateTreeValue, in programs of 32- and
// 64-bit addresses. The frozen table (data/sql_mixed_cuts.txt, made by
// gen/gen_sql_mixed_cuts.py from iconv and a model of the cut) holds each
// variable's storage after the update: text longer than the variable is cut
// between characters, never inside a double-byte one, and a shifted run cut
// short ends with its shift-in within the length (CHAR(8) of `abＡＢＣ` in
// page 939 holds 81820E42C142C20F). A text of which not one character fits
// is refused as longer than the variable holds, nothing written. No update
// changes a byte outside its variable.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "StatementTable.h"

#if !defined(_WIN32)

namespace {

using loadedsession::textOf;
using statementtable::hex;

struct Cut {
    std::string variable, text, bytes;
    int line = 0;
};

struct Table {
    std::string program;
    std::vector<Cut> rows;
    std::vector<std::string> variables; // each once
};

const Table& table()
{
    static const Table t = [] {
        Table read;
        for (const statementtable::TabLine& line : statementtable::tabRows("sql_mixed_cuts.txt")) {
            const std::vector<std::string>& fields = line.fields;
            if (fields.size() == 2 && fields[0] == "program")
                read.program += fields[1] + "\n";
            else if (fields.size() == 3)
                read.rows.push_back(Cut{fields[0], fields[1], fields[2], line.line});
        }
        for (const Cut& row : read.rows)
            if (read.variables.empty() || read.variables.back() != row.variable)
                read.variables.push_back(row.variable);
        return read;
    }();
    return t;
}

class SqlMixedCuts : public loadedsession::LoadedSession, public ::testing::WithParamInterface<unsigned> {
protected:
    std::vector<std::uint8_t> storage(const ProgramFile::SqlVariable& v) const
    {
        return host->memory().bytes(v.storage, static_cast<std::uint32_t>(v.bytes.size()));
    }
    // Every variable's storage, named.
    std::map<std::string, std::string> everything() const
    {
        std::map<std::string, std::string> all;
        for (const std::string& name : table().variables)
            if (const ProgramFile::SqlVariable* v = program.findSql(name))
                all[name] = hex(storage(*v));
        return all;
    }

    // Changes the variable's node from text: the status; error the node's
    // error text after a refusal.
    UBYTE2 update(const std::string& variable, const std::string& typed, std::string& error)
    {
        freeExpression();
        std::string buffer = variable;
        if (dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), ProgramFile::sqlLanguageCode,
                      0, &rep) != 0 ||
            dbg.validate(rep, program.context(), &typeResult) >= 10000 ||
            dbg.evaluate(rep, program.context(), &result, &name) != 0)
            return 0xFFFF;
        UpdateTreeNode* node = root();
        if (node == nullptr)
            return 0xFFFF;
        std::string text = typed;
        const UBYTE2 status = dbg.update(program.context(), result, node, 2, reinterpret_cast<UBYTE1*>(text.data()));
        if (status != 0 && dbg.nodeErrorText != nullptr)
            error = textOf(dbg.nodeErrorText(nullptr, node, reinterpret_cast<const UBYTE1*>("en_US")));
        return status;
    }
};

TEST_P(SqlMixedCuts, TextIsCutBetweenCharactersWithItsShiftClosed)
{
    ProgramFile::Options options;
    options.bits = GetParam();
    loadProgram(table().program, options);
    const std::map<std::string, std::string> initial = everything();
    ASSERT_GT(table().rows.size(), 1000u);
    for (const Cut& row : table().rows) {
        SCOPED_TRACE("line " + std::to_string(row.line) + ": " + row.variable + " <- " + row.text);
        const ProgramFile::SqlVariable* v = program.findSql(row.variable);
        ASSERT_NE(v, nullptr);
        std::string error;
        const UBYTE2 status = update(row.variable, row.text, error);
        std::map<std::string, std::string> expected = initial;
        if (row.bytes == "R") {
            EXPECT_EQ(status, 10000);
            EXPECT_NE(error.find("is longer than type"), std::string::npos) << error;
        } else {
            EXPECT_EQ(status, 0) << error;
            expected[row.variable] = row.bytes;
        }
        const std::map<std::string, std::string> after = everything();
        EXPECT_EQ(after.at(row.variable), expected.at(row.variable));
        EXPECT_EQ(after, expected);
        // The next row starts from the initial storage.
        host->memory().store(v->storage, v->bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, SqlMixedCuts, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace

#endif
