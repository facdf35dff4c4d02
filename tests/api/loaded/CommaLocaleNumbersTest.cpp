// Numbers keep the point when the host runs in a locale whose decimal point
// is a comma, as a host that calls setlocale(LC_ALL, "de_DE.UTF-8") does:
// through the loaded plug-in, the program files read into the host (the
// example host's reader) and the number paths of the library answer the same
// under that locale as under the C locale, and what they answer is what the
// compilers give: zoned decimal into COMP-2, zoned and floating operands in
// arithmetic, floating point into zoned, packed and edited items, decimal
// floating point converted to binary, the SQL FLOAT update (-2.5 taken, 2,5
// refused with nothing written), and program-file values (VALUE 1.5, C
// floating constants, 64-bit integers read exactly).

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CommaLocale.h"
#include "LoadedSession.h"
#include "StatementTable.h"

namespace {

const char cobolProgram[] = "language cobol\n"
                            "       01 REC.\n"
                            "          05 FLD PIC S9(3)V99 VALUE 12.50.\n"
                            "          05 RATE COMP-2 VALUE 1.5.\n"
                            "          05 RATIO COMP-1 VALUE -0.25.\n"
                            "          05 ZONED PIC S9(3)V99 VALUE 0.\n"
                            "          05 PACKED PIC S9(3)V99 COMP-3 VALUE 0.\n"
                            "          05 EDITED PIC ZZ9.99 VALUE ZERO.\n"
                            "       SQL DBL TYPE 480 LENGTH 8 VALUE X'4110000000000000'\n"
                            "       SQL RL TYPE 480 LENGTH 4 VALUE X'41100000'\n";

const char cProgram[] = "language c\n"
                        "double d = 1.5;\n"
                        "float f = -2.5f;\n"
                        "long double ld = 0.125L;\n"
                        "unsigned long long huge = 0xFFFFFFFFFFFFFFFF;\n"
                        "long long exact = 9007199254740993;\n"
                        "double rounded = 9007199254740993;\n"
                        "int n = 7;\n";

enum class Kind {
    bytes,    // the variable's bytes as the program file left them
    evaluate, // the expression's statuses and value, then the variable's bytes
    update    // the SQL host variable updated from the text: status, bytes
};

struct Case {
    const char* program;
    Kind kind;
    const char* text;     // expression, or SQL host variable to update
    const char* variable; // whose bytes the answer shows (null: none)
    const char* input;    // the update's text
    const char* answer;   // under the C locale, as the compilers give it
};

// The expected values: the bytes of C's constants as gcc lays them out
// (big-endian), COBOL's stores as GnuCOBOL makes them (zoned 12.50 is
// F1F2F5F0C0 in EBCDIC; COMP-2 in hexadecimal floating point: 12.5 is
// 41C8000000000000), and the SQL float update's result.
const Case cases[] = {
    // Program-file values.
    {cobolProgram, Kind::bytes, "", "RATE", nullptr, "4118000000000000"},
    {cobolProgram, Kind::bytes, "", "RATIO", nullptr, "C0400000"},
    {cobolProgram, Kind::bytes, "", "FLD", nullptr, "F0F1F2F5C0"},
    {cProgram, Kind::bytes, "", "d", nullptr, "3FF8000000000000"},
    {cProgram, Kind::bytes, "", "f", nullptr, "C0200000"},
    {cProgram, Kind::bytes, "", "huge", nullptr, "FFFFFFFFFFFFFFFF"},
    {cProgram, Kind::bytes, "", "exact", nullptr, "0020000000000001"},
    {cProgram, Kind::bytes, "", "rounded", nullptr, "4340000000000000"},
    // COBOL: zoned into COMP-2, zoned and floating operands, floating point
    // into zoned, packed and edited receivers.
    {cobolProgram, Kind::evaluate, "COMPUTE RATE = FLD", "RATE", nullptr,
     "build 0 validate 1003 evaluate 0 value +.12500000000000000E+02 RATE 41C8000000000000"},
    {cobolProgram, Kind::evaluate, "COMPUTE RATE = FLD * 2", "RATE", nullptr,
     "build 0 validate 1003 evaluate 0 value +.25000000000000000E+02 RATE 4219000000000000"},
    {cobolProgram, Kind::evaluate, "FLD * 2", nullptr, nullptr, "build 0 validate 0 evaluate 0 value +00000025.00"},
    {cobolProgram, Kind::evaluate, "FLD + RATE", nullptr, nullptr,
     "build 0 validate 0 evaluate 0 value +.14000000000000000000E+02"},
    {cobolProgram, Kind::evaluate, "FLD * RATE", nullptr, nullptr,
     "build 0 validate 0 evaluate 0 value +.18750000000000000000E+02"},
    {cobolProgram, Kind::evaluate, "RATE * 3", nullptr, nullptr,
     "build 0 validate 0 evaluate 0 value +.45000000000000000000E+01"},
    {cobolProgram, Kind::evaluate, "COMPUTE ZONED = RATE * 3", "ZONED", nullptr,
     "build 0 validate 1003 evaluate 0 value +004.50 ZONED F0F0F4F5C0"},
    {cobolProgram, Kind::evaluate, "COMPUTE PACKED = RATIO", "PACKED", nullptr,
     "build 0 validate 1003 evaluate 0 value -000.25 PACKED 00025D"},
    {cobolProgram, Kind::evaluate, "MOVE RATE TO EDITED", "EDITED", nullptr,
     "build 0 validate 1003 evaluate 0 value   1.50 EDITED 4040F14BF5F0"},
    {cobolProgram, Kind::evaluate, "RATIO", nullptr, nullptr, "build 0 validate 0 evaluate 0 value -.25000000E+00"},
    // C: floating constants and decimal floating point.
    {cProgram, Kind::evaluate, "d * 2", nullptr, nullptr,
     "build 0 validate 0 evaluate 0 value +.30000000000000000E+01"},
    {cProgram, Kind::evaluate, "d + 0.25", nullptr, nullptr,
     "build 0 validate 0 evaluate 0 value +.17500000000000000E+01"},
    {cProgram, Kind::evaluate, "df", nullptr, nullptr, "build 0 validate 0 evaluate 0 value 1.5"},
    {cProgram, Kind::evaluate, "df * 2", nullptr, nullptr, "build 0 validate 0 evaluate 0 value 3.0"},
    {cProgram, Kind::evaluate, "(int)(df * 2)", nullptr, nullptr, "build 0 validate 0 evaluate 0 value 3"},
    {cProgram, Kind::evaluate, "(double)df", nullptr, nullptr,
     "build 0 validate 0 evaluate 0 value +.15000000000000000E+01"},
    {cProgram, Kind::evaluate, "n = df * 2", "n", nullptr, "build 0 validate 1003 evaluate 0 value 3 n 00000003"},
    {cProgram, Kind::evaluate, "d = df", "d", nullptr,
     "build 0 validate 1003 evaluate 0 value +.15000000000000000E+01 d 3FF8000000000000"},
    // Decimal and binary floating point do not mix in C.
    {cProgram, Kind::evaluate, "df + d", nullptr, nullptr, "build 0 validate 11000 evaluate 10000"},
    // A binary value into decimal floating point at the type's 16 digits.
    {cProgram, Kind::evaluate, "df = d * 3", "df", nullptr,
     "build 0 validate 1003 evaluate 0 value 4.500000000000000 df 31FE800000000000"},
    // The SQL FLOAT update: the point is the separator; a comma is no part
    // of a number, and nothing is written.
    {cobolProgram, Kind::update, "DBL", "DBL", "-2.5",
     "build 0 validate 0 evaluate 0 update 0 value -.25000000000000000E+01 DBL C128000000000000"},
    {cobolProgram, Kind::update, "RL", "RL", "0.375",
     "build 0 validate 0 evaluate 0 update 0 value +.37500000E+00 RL 40600000"},
    {cobolProgram, Kind::update, "DBL", "DBL", "2,5",
     "build 0 validate 0 evaluate 0 update 10000 value +.10000000000000000E+01 DBL 4110000000000000"},
    {cobolProgram, Kind::update, "DBL", "DBL", "1.5E1",
     "build 0 validate 0 evaluate 0 update 0 value +.15000000000000000E+02 DBL 41F0000000000000"},
};

using loadedsession::textOf;
using statementtable::hex;

class CommaLocaleNumbers : public loadedsession::LoadedSession {
protected:
    // Each case in a fresh host, the program file read there: the answer
    // of each, in the order of the table.
    std::vector<std::string> answers()
    {
        std::vector<std::string> all;
        for (const Case& c : cases) {
            load(c.program);
            all.push_back(answer(c));
            release();
        }
        return all;
    }

    void load(const char* programText)
    {
        host = std::make_unique<TestHost>(false);
        initialised = evaluator.initialize(*host) == 1;
        program = ProgramFile::read(programText, *host, {});
        if (programText == cProgram) {
            // df: a _Decimal64 (type 192, which program files do not
            // declare) holding 1.5, coefficient 15 and exponent -1 in the
            // densely packed form, in section 1 past the program's data.
            const UBYTE8 offset = 0x8000;
            _SYMBOL_ENTRY& df = host->records().staticVariable("df", TYPE_INDEX{0, 192}, 1, offset);
            df.statics.attributeD = 1;
            host->declare(*const_cast<LCC_Eval_Context_Info*>(program.context()), df);
            host->memory().storeBigEndian(sectionBase + offset, 0x2234000000000015ull, 8);
        }
    }

    static constexpr UBYTE8 sectionBase = 0x10000; // section 1, where program files lay their data

    std::string bytesOf(const char* variable) const
    {
        if (std::string(variable) == "df")
            return hex(host->memory().bytes(sectionBase + 0x8000, 8));
        if (const ProgramFile::Variable* v = program.find(variable))
            return hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
        if (const ProgramFile::SqlVariable* v = program.findSql(variable))
            return hex(host->memory().bytes(v->storage, static_cast<std::uint32_t>(v->bytes.size())));
        return std::string("<no ") + variable + ">";
    }

    std::string answer(const Case& c)
    {
        if (!initialised)
            return "<not initialised>";
        if (c.kind == Kind::bytes)
            return bytesOf(c.variable);
        const bool sql = c.kind == Kind::update;
        std::string buffer = c.text;
        const UBYTE4 language = sql ? ProgramFile::sqlLanguageCode : static_cast<UBYTE4>(program.languageCode());
        const UBYTE2 built =
            dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), language, 0, &rep);
        std::string out = "build " + std::to_string(built);
        if (built != 0)
            return out;
        out += " validate " + std::to_string(dbg.validate(rep, program.context(), &typeResult));
        const UBYTE2 evaluated = dbg.evaluate(rep, program.context(), &result, &name);
        out += " evaluate " + std::to_string(evaluated);
        if (evaluated == 0) {
            UpdateTreeNode* node = nullptr;
            if (dbg.rootNode(result, &node) == 0) {
                nodes.push_back(node);
                if (sql) {
                    std::string input = c.input;
                    const UBYTE2 updated =
                        dbg.update(program.context(), result, node, 0, reinterpret_cast<UBYTE1*>(input.data()));
                    out += " update " + std::to_string(updated);
                }
                UBYTE1* text = nullptr;
                const UBYTE2 formatted = dbg.format(node, 0, result, &text, 4096);
                out += " value " + (formatted == 0 ? textOf(text) : "<status " + std::to_string(formatted) + ">");
            }
        }
        if (c.variable != nullptr)
            out += std::string(" ") + c.variable + " " + bytesOf(c.variable);
        return out;
    }

    void expectTheTable(const std::vector<std::string>& got)
    {
        ASSERT_EQ(got.size(), std::size(cases));
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i], cases[i].answer)
                << (cases[i].kind == Kind::bytes ? cases[i].variable : cases[i].text)
                << (cases[i].input != nullptr ? std::string(" <- ") + cases[i].input : std::string());
    }
};

TEST_F(CommaLocaleNumbers, TheCLocaleGivesTheCompilersAnswers)
{
    expectTheTable(answers());
}

TEST_F(CommaLocaleNumbers, ACommaLocaleGivesTheSameAnswers)
{
    const CommaLocale comma;
    if (comma.name() == nullptr)
        GTEST_SKIP() << "no locale with a comma decimal point is installed";
    // The locale the host set is in force: a C reader of the process would
    // now take the comma.
    ASSERT_EQ(std::localeconv()->decimal_point[0], ',');
    expectTheTable(answers());
}

} // namespace
