// Decimal numbers and binary floating values stored into hexadecimal floating
// point on every road, in programs of 32- and 64-bit addresses: COBOL COMP-1
// and COMP-2 items by MOVE, COMPUTE and an update from text, C float, double
// and long double of a program with hexadecimal floating point by assignment
// and an update from text, SQL FLOAT host variables by an update from text.
// The frozen table (data/hex_float_roads.txt, made by
// gen/gen_hex_float_roads.py with its two programs) holds each decimal
// number rounded from its digits to the nearest value of the format (a tie
// to the even fraction), a binary value cut, and a refusal for a magnitude
// beyond the largest: `MOVE 2.5E10 TO F1` stores 495D21DC, where the binary
// double between them would give 495D21DB. A refusal writes nothing and says
// the value is too large; no row changes a byte outside its variable.

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "StatementTable.h"

namespace {

using loadedsession::textOf;
using statementtable::hex;

struct Row {
    std::string program, road, variable, text, bytes;
    int line = 0;
    // Where a host that gives no word on the program's floating forms
    // (plain records) must leave other bytes: those.
    std::string plainBytes;
};

struct Table {
    std::map<std::string, std::string> programs;
    std::vector<Row> rows;
    // Each program's variables, where the table names them.
    std::map<std::string, std::vector<std::string>> names;
};

Table readTable(const char* file)
{
    Table read;
    for (const statementtable::TabLine& t : statementtable::tabRows(file)) {
        const std::vector<std::string>& fields = t.fields;
        if (fields.size() == 3 && fields[0] == "program") {
            read.programs[fields[1]] += fields[2] + "\n";
            continue;
        }
        if (fields.size() == 3 && fields[0] == "names") {
            std::istringstream words(fields[2]);
            for (std::string w; words >> w;)
                read.names[fields[1]].push_back(w);
            continue;
        }
        if (fields.size() != 5 && fields.size() != 6)
            continue;
        read.rows.push_back(Row{fields[0], fields[1], fields[2], fields[3], fields[4], t.line,
                                fields.size() == 6 ? fields[5] : std::string()});
    }
    return read;
}

const Table& table()
{
    static const Table t = readTable("hex_float_roads.txt");
    return t;
}

// Integers and long double values into the hexadecimal formats of C:
// data/hex_float_c_types.txt, made by gen/gen_hex_float_c_types.py.
const Table& cTypesTable()
{
    static const Table t = readTable("hex_float_c_types.txt");
    return t;
}

class HexFloatRoads : public loadedsession::LoadedSession, public ::testing::WithParamInterface<unsigned> {
protected:
    void loadFor(const Table& from, const std::string& language)
    {
        ProgramFile::Options options;
        options.bits = GetParam();
        loadProgram(from.programs.at(language), options);
    }

    std::string bytesOf(const std::string& variable) const
    {
        if (const ProgramFile::Variable* v = program.find(variable.c_str()))
            return hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
        if (const ProgramFile::SqlVariable* v = program.findSql(variable.c_str()))
            return hex(host->memory().bytes(v->storage, static_cast<std::uint32_t>(v->bytes.size())));
        return "<no " + variable + ">";
    }
    // Every variable of the program, named, with its bytes.
    std::string everything(const std::vector<std::string>& names) const
    {
        std::string all;
        for (const std::string& n : names)
            all += n + "=" + bytesOf(n) + " ";
        return all;
    }

    // Builds, validates and evaluates text (as SQL when sql is set): the
    // first failing status, 0 when it evaluated; error its error text.
    UBYTE2 evaluate(const std::string& text, bool sql, std::string& error)
    {
        freeExpression();
        std::string buffer = text;
        const UBYTE4 language = sql ? ProgramFile::sqlLanguageCode : static_cast<UBYTE4>(program.languageCode());
        if (dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), language, 0, &rep) != 0)
            return 0xFFFF;
        UBYTE2 status = dbg.validate(rep, program.context(), &typeResult);
        if (status < 10000)
            status = dbg.evaluate(rep, program.context(), &result, &name);
        if (status != 0 && dbg.errorText != nullptr)
            error = textOf(dbg.errorText(rep, reinterpret_cast<const UBYTE1*>("en_US")));
        return status;
    }

    // Changes the variable's node from text: the status; error the node's
    // error text after a refusal.
    UBYTE2 update(const std::string& variable, const std::string& typed, bool sql, std::string& error)
    {
        if (evaluate(variable, sql, error) != 0)
            return 0xFFFF;
        UpdateTreeNode* node = root();
        if (node == nullptr)
            return 0xFFFF;
        host->clearCalls();
        std::string text = typed;
        const UBYTE2 status = dbg.update(program.context(), result, node, 2, reinterpret_cast<UBYTE1*>(text.data()));
        if (status != 0 && dbg.nodeErrorText != nullptr)
            error = textOf(dbg.nodeErrorText(nullptr, node, reinterpret_cast<const UBYTE1*>("en_US")));
        return status;
    }

    void runRows(const std::string& language, const std::vector<std::string>& names, const Table& from = table())
    {
        // The program is read once; each row starts from its memory as read,
        // in the same session, as a debugger user's statements do.
        loadFor(from, language);
        const std::string initial = everything(names);
        const MemoryImage initialMemory = host->memory();
        unsigned count = 0;
        for (const Row& r : from.rows) {
            if (r.program != language)
                continue;
            ++count;
            SCOPED_TRACE("line " + std::to_string(r.line) + ": " + r.road + " " + r.variable + " " + r.text);
            freeExpression();
            host->memory() = initialMemory;
            const std::string before = bytesOf(r.variable);
            std::string error;
            UBYTE2 status = 0;
            if (r.road == "init") {
                // The program file's initialiser: nothing to run.
            } else if (r.road == "stmt") {
                host->clearCalls();
                status = evaluate(r.text, false, error);
            } else {
                status = update(r.variable, r.text, r.road == "sql", error);
            }
            const std::string& bytes =
                ProgramFile::plainRecordsByDefault() && !r.plainBytes.empty() ? r.plainBytes : r.bytes;
            if (bytes == "R") {
                EXPECT_GE(status, 10000);
                EXPECT_NE(status, 0xFFFF);
                EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u);
                EXPECT_EQ(everything(names), initial);
                // Too large for hexadecimal floating point, or, where the
                // host gives no word, a float constant beyond IEEE single.
                if (dbg.errorText != nullptr) {
                    EXPECT_TRUE(error.find("is too large for") != std::string::npos ||
                                (ProgramFile::plainRecordsByDefault() &&
                                 error.find("outside the range of its kind, float") != std::string::npos))
                        << error;
                }
            } else {
                EXPECT_EQ(status, 0) << error;
                EXPECT_EQ(bytesOf(r.variable), bytes) << "was " << before;
                // Nothing else changed.
                std::string expected = initial;
                const std::string was = r.variable + "=" + before + " ";
                const std::size_t at = expected.find(was);
                if (at != std::string::npos) {
                    expected.replace(at, was.size(), r.variable + "=" + bytes + " ");
                    EXPECT_EQ(everything(names), expected);
                }
            }
        }
        EXPECT_GT(count, 100u);
    }
};

TEST_P(HexFloatRoads, CobolMovesComputesAndUpdates)
{
    runRows("cobol", {"F1", "F2", "GA", "GB", "GC", "GD", "SR", "SD"});
}

TEST_P(HexFloatRoads, CAssignmentsAndUpdates)
{
    runRows("c", {"f", "d", "q", "ga", "gb", "gc", "gd"});
}

// An integer is rounded to the nearest value from its exact value
// (f = 16777231 stores 47100001, not the binary double's cut 47100000); a
// long double value stored into 4 or 8 bytes, and a float or double result
// of the long double arithmetic, is cut from the long double itself (d = q
// with q holding 28 digits of 1/3 stores 4055555555555555). The program's
// initialisers of every floating type take the same rule (double x = -0.9;
// holds C0E6666666666666, float z = -0.0; a negative zero). Where the host's
// version record says the program's floating types are hexadecimal, a
// constant of any suffix has the hexadecimal range (f = 1e40f stores
// 621D632A), a cast gives the hexadecimal type and i * 0.7 follows the long
// double rule; rows that a host without that word (plain records) answers
// otherwise carry its answer too.
TEST_P(HexFloatRoads, CIntegersAndLongDoubleValues)
{
    runRows("c", cTypesTable().names.at("c"), cTypesTable());
}

// The version record's floating forms make C constants and arithmetic
// hexadecimal only as DBG_FloatingFormsGiven with DBG_CFloatingHexadecimal:
// a host that leaves the byte zero, as the host format has it, or fills it
// with anything else gets IEEE constants, refused or computed as before and
// nothing written by a refusal.
TEST_P(HexFloatRoads, OnlyTheDefinedFloatingFormsMakeCConstantsHexadecimal)
{
    ProgramFile::Options options;
    options.bits = GetParam();
    loadProgram("language c\nfloating hexadecimal;\nfloat f = 1.5;\ndouble r = 0;\nint i = 7;\n", options);
    for (const unsigned forms : {0x00u, 0x01u, 0x40u, 0x7Fu, 0x80u, 0x82u, 0xC1u, 0xFFu, 0x81u}) {
        SCOPED_TRACE(forms);
        DBG_VERSION_RECORD version = host->version();
        version.floatingForms = static_cast<UBYTE1>(forms);
        host->setVersion(version);
        const bool hexadecimal = forms == 0x81u;
        const std::string before = bytesOf("f");
        std::string error;
        if (hexadecimal) {
            EXPECT_EQ(evaluate("f = 1e40f", false, error), 0) << error;
            EXPECT_EQ(bytesOf("f"), "621D632A");
        } else {
            EXPECT_NE(evaluate("f = 1e40f", false, error), 0);
            EXPECT_EQ(bytesOf("f"), before);
        }
        EXPECT_EQ(evaluate("r = i * 0.7", false, error), 0) << error;
        EXPECT_EQ(bytesOf("r"), hexadecimal ? "414E666666666666" : "414E666666666664");
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, HexFloatRoads, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
