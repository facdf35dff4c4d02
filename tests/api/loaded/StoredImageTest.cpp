// The hexadecimal image of a floating-point item is its stored bytes, and a
// representation the library refuses says which: through the loaded plug-in
// and the example host's program files.
//
// - Every row of data/float_images.txt (gen/gen_float_images.py: IEEE 4, 8
//   and 16 bytes, hexadecimal 4, 8 and 16 bytes; normal, unnormalised,
//   subnormal, quiet and signalling NaNs, infinities, zeros) lies in a union
//   of its bytes and a float, double or long double. Its value is shown the
//   same on both roads, the member evaluated alone and the member of the
//   union's tree: representation 1 the bytes as stored, representation 8
//   the value, or, for a 16-byte IEEE subnormal the host's long double holds
//   only rounded, a refusal that says so. Nothing is written.
// - A computed value's image is the result's own bytes in its format.
// - Each kind of refused representation names the representation and the
//   ones the type offers; a store made before the display failed keeps its
//   failure status and says that the store was made.
// - An SQL binary integer's character (representation 22) escapes a code
//   below 256 with two digits.

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "StatementTable.h"

namespace {

using loadedsession::textOf;
using statementtable::hex;

const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");

struct Image {
    std::string format; // ieee4, ieee8, ieee16, hex4, hex8, hex16
    std::string what;
    std::string bytes; // hexadecimal
    std::string rep1;
    std::string rep8; // "!inexact": refused
};

std::vector<Image> readImages()
{
    std::vector<Image> images;
    std::ifstream in(std::string(NORVEXA_API_DATA) + "/float_images.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        Image i;
        std::istringstream fields(line);
        std::getline(fields, i.format, '|');
        std::getline(fields, i.what, '|');
        std::getline(fields, i.bytes, '|');
        std::getline(fields, i.rep1, '|');
        std::getline(fields, i.rep8, '|');
        images.push_back(i);
    }
    return images;
}

// The union of an image's bytes and its floating type, one variable a row:
// r<n> of union img.
std::string programOf(const std::string& format, const std::vector<const Image*>& rows)
{
    const bool hexadecimal = format.rfind("hex", 0) == 0;
    const std::string size = format.substr(hexadecimal ? 3 : 4);
    const char* type = size == "4" ? "float" : size == "8" ? "double" : "long double";
    std::string text = "language c\n";
    if (hexadecimal)
        text += "floating hexadecimal;\n";
    text += "union img { unsigned char b[" + size + "]; " + type + " v; };\n";
    for (std::size_t n = 0; n < rows.size(); ++n) {
        text += "union img r" + std::to_string(n) + " = {{";
        for (std::size_t i = 0; i < rows[n]->bytes.size(); i += 2)
            text += (i == 0 ? "0x" : ", 0x") + rows[n]->bytes.substr(i, 2);
        text += "}};\n";
    }
    return text;
}

class StoredImage : public loadedsession::LoadedSession {
protected:
    void load(const std::string& programText) { loadProgram(programText); }

    // Builds, validates and evaluates text in the program's language (SQL
    // for an SQL host variable's name); the statuses in validated and
    // evaluated.
    void evaluate(const std::string& text, bool sql = false)
    {
        freeExpression();
        std::string buffer = text;
        const UBYTE4 language = sql ? ProgramFile::sqlLanguageCode : static_cast<UBYTE4>(program.languageCode());
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), language, 0, &rep), 0)
            << text;
        validated = dbg.validate(rep, program.context(), &typeResult);
        ASSERT_LT(validated, 10000) << text << ": " << errorText();
        evaluated = dbg.evaluate(rep, program.context(), &result, &name);
        ASSERT_EQ(evaluated, 0) << text << ": " << errorText();
    }

    // The node's text in the representation, or "status N: error text".
    std::string format(UpdateTreeNode* node, UBYTE2 representation)
    {
        if (node == nullptr)
            return "<no node>";
        UBYTE1* text = nullptr;
        const UBYTE2 status = dbg.format(node, representation, result, &text, 4096);
        if (status == 0 || status == 1012)
            return textOf(text);
        return "status " + std::to_string(status) + ": " + errorText();
    }
    std::string errorText() const
    {
        return dbg.errorText != nullptr ? textOf(dbg.errorText(rep, locale)) : "<error text reached by name only>";
    }
    std::string bytesOf(const char* variable) const
    {
        if (const ProgramFile::Variable* v = program.find(variable))
            return hex(host->memory().bytes(v->address, static_cast<std::uint32_t>(v->size)));
        if (const ProgramFile::SqlVariable* v = program.findSql(variable))
            return hex(host->memory().bytes(v->storage, static_cast<std::uint32_t>(v->bytes.size())));
        return std::string("<no ") + variable + ">";
    }
    // Whether a refusal's text says what it should; where the error text
    // is reached by name only (the Windows table) the check is left out.
    bool says(const std::string& shown, const std::string& words) const
    {
        return dbg.errorText == nullptr || shown.find(words) != std::string::npos;
    }

    UBYTE2 validated = 0;
    UBYTE2 evaluated = 0;
};

TEST_F(StoredImage, HexadecimalImagesAreTheStoredBytesOnBothRoads)
{
    const std::vector<Image> images = readImages();
    ASSERT_GT(images.size(), 60u) << "data/float_images.txt is missing or short";
    std::map<std::string, std::vector<const Image*>> byFormat;
    for (const Image& i : images)
        byFormat[i.format].push_back(&i);
    ASSERT_EQ(byFormat.size(), 6u);
    const std::string refused = "status 10000: ";
    for (const auto& [form, rows] : byFormat) {
        load(programOf(form, rows));
        for (std::size_t n = 0; n < rows.size(); ++n) {
            const Image& row = *rows[n];
            const std::string variable = "r" + std::to_string(n);
            SCOPED_TRACE(form + " " + row.what + " " + row.bytes);
            evaluate(variable + ".v");
            UpdateTreeNode* alone = root();
            const std::string alone1 = format(alone, 1);
            const std::string alone8 = format(alone, 8);
            // A representation the type does not offer names every one it
            // does, 8 among them where this value shows in 1 only.
            const std::string alone2 = format(alone, 2);
            EXPECT_TRUE(says(alone2, "its type offers 8 (floating point), 1 (hexadecimal).")) << alone2;
            evaluate(variable);
            UpdateTreeNode* top = root();
            EXPECT_EQ(dbg.format(top, 0, result, &name, 4096), 1012);
            UpdateTreeNode* inTree = member(top, 2);
            const std::string tree1 = format(inTree, 1);
            const std::string tree8 = format(inTree, 8);

            EXPECT_EQ(alone1, row.rep1);
            EXPECT_EQ(tree1, row.rep1);
            if (row.rep8 == "!inexact") {
                for (const std::string& shown : {alone8, tree8}) {
                    EXPECT_EQ(shown.rfind(refused, 0), 0u) << shown;
                    EXPECT_TRUE(says(shown, "cannot be shown as a number: it lies below the range of the host's "
                                            "long double"))
                        << shown;
                }
            } else {
                EXPECT_EQ(alone8, row.rep8);
                EXPECT_EQ(tree8, row.rep8);
            }
            EXPECT_EQ(bytesOf(variable.c_str()), row.bytes);
        }
    }
}

// A computed value is the result item's own: its image is the value encoded
// in the result's format (a hexadecimal result normalised, a NaN quiet), and
// a store copies a value as read byte for byte.
TEST_F(StoredImage, AComputedValueShowsItsOwnBytes)
{
    const struct {
        const char* program;
        const char* text;
        const char* rep1;
        const char* variable; // whose bytes the expression leaves (null: none)
        const char* bytes;
    } cases[] = {
        {"language c\nfloating hexadecimal;\nunion u { unsigned char b[4]; float v; } x = {{0x41, 1, 1, 1}};\n",
         "x.v * 1", "X'40101010'", nullptr, nullptr},
        {"language c\nfloating hexadecimal;\nunion u { unsigned char b[8]; double v; } x = {{0x41, 1, 1, 1, 1, 1, 1, "
         "1}};\n",
         "x.v + 0", "X'4010101010101010'", nullptr, nullptr},
        {"language c\nunion u { unsigned char b[8]; double v; } x = {{0xFF, 0xF4, 0, 0, 0, 0, 0, 1}};\n", "x.v * 1",
         "X'FFFC000000000001'", nullptr, nullptr},
        {"language c\nunion u { unsigned char b[16]; long double v; } x = {{0x3F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0, 1}};\n",
         "x.v * 1", "X'3FFF000000000000' X'0000000000000000'", nullptr, nullptr},
        // A 16-byte subnormal the host holds, computed: encoded exactly.
        {"language c\nunion u { unsigned char b[16]; long double v; } x = {{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0}};\n",
         "x.v * 2", "X'0001000000000000' X'0000000000000000'", nullptr, nullptr},
        {"language c\nunion u { unsigned char b[16]; long double v; } x = {{0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0}};\n",
         "x.v / 4", "X'0000200000000000' X'0000000000000000'", nullptr, nullptr},
        // Stores of a value as read: every byte of it.
        {"language c\nunion u { unsigned char b[16]; long double v; } x = {{0x3F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
         "0, 0, 0, 1}}, y;\n",
         "y.v = x.v", "X'3FFF000000000000' X'0000000000000001'", "y", "3FFF0000000000000000000000000001"},
        {"language c\nunion u { unsigned char b[4]; float v; } x = {{0x7F, 0x80, 0, 1}}, y;\n", "y.v = x.v",
         "X'7F800001'", "y", "7F800001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        load(c.program);
        evaluate(c.text);
        EXPECT_EQ(format(root(), 1), c.rep1);
        if (c.variable != nullptr) {
            EXPECT_EQ(bytesOf(c.variable), c.bytes);
        }
    }
}

// COBOL's COMP-1 and COMP-2 take their stored image as VALUE X'..'; an
// unnormalised one shows its own bytes.
TEST_F(StoredImage, CobolFloatingItemsShowTheirStoredBytes)
{
    load("language cobol\n"
         "       01 REC.\n"
         "          05 SHORT-FLOAT COMP-1 VALUE X'41010101'.\n"
         "          05 LONG-FLOAT COMP-2 VALUE X'4101010101010101'.\n"
         "          05 PLAIN COMP-2 VALUE 1.5.\n");
    const struct {
        const char* text;
        const char* rep1;
        const char* rep8;
    } cases[] = {
        {"SHORT-FLOAT", "X'41010101'", "+.62745094E-01"},
        {"LONG-FLOAT", "X'4101010101010101'", "+.62745098039215685E-01"},
        {"PLAIN", "X'4118000000000000'", "+.15000000000000000E+01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        evaluate(c.text);
        UpdateTreeNode* node = root();
        EXPECT_EQ(format(node, 1), c.rep1);
        EXPECT_EQ(format(node, 8), c.rep8);
    }
    EXPECT_EQ(bytesOf("REC"), "410101014101010101010101"
                              "4118000000000000");
    // The image must be as long as the item.
    TestHost other(false);
    EXPECT_THROW(ProgramFile::read("language cobol\n       77 F COMP-1 VALUE X'4101'.\n", other, {}), ProgramFileError);
}

// Each kind of refused representation: the text names it and what the
// type offers; the failure status stays.
TEST_F(StoredImage, ARefusedRepresentationIsNamed)
{
    const char* const cProgram = "language c\n"
                                 "int imax = 5;\n"
                                 "float f = 1.5;\n"
                                 "struct s { int a; } st = {1};\n"
                                 "int *p = &imax;\n"
                                 "char name[4] = \"abc\";\n";
    const char* const cobolProgram = "language cobol\n"
                                     "       01 REC.\n"
                                     "          05 ZONED PIC 9(3) VALUE 12.\n"
                                     "          05 TEXT PIC X(3) VALUE 'ABC'.\n"
                                     "          05 DBL COMP-2 VALUE 1.5.\n"
                                     "       SQL SI TYPE 500 LENGTH 2 VALUE X'0002'\n"
                                     "       SQL DF TYPE 996 LENGTH 8 VALUE X'2234000000000015'\n";
    const char* const fortranProgram = "language fortran\n"
                                       "complex :: c = (1.5, -2.0)\n";
    const struct {
        const char* program;
        const char* text;
        bool sql;
        UBYTE2 representation;
        const char* says;
    } cases[] = {
        // Not in the type's row.
        {cProgram, "imax", false, 8,
         "The value of imax cannot be shown in representation 8 (floating point): its type offers 2 (decimal), 1 "
         "(hexadecimal), 4 (binary), 3 (octal)."},
        {cProgram, "f", false, 2,
         "The value of f cannot be shown in representation 2 (decimal): its type offers 8 (floating point), 1 "
         "(hexadecimal)."},
        {cProgram, "st", false, 1,
         "The value of st cannot be shown in representation 1 (hexadecimal): its type "
         "offers 12 (structure)."},
        {cProgram, "p", false, 8,
         "cannot be shown in representation 8 (floating point): its type offers 19 (address), "
         "9 (address in hexadecimal), 10 (address in decimal), 11 (array of elements)."},
        {cProgram, "imax", false, 13, "cannot be shown in representation 13: its type offers 2 (decimal)"},
        {cobolProgram, "ZONED", false, 22,
         "ZONED cannot be shown in representation 22 (character): its type offers 2 (decimal), 1 (hexadecimal)."},
        {cobolProgram, "TEXT", false, 2,
         "TEXT cannot be shown in representation 2 (decimal): its type offers 22 (character), 1 (hexadecimal)."},
        {cobolProgram, "DBL", false, 2,
         "DBL cannot be shown in representation 2 (decimal): its type offers 8 (floating point), 1 (hexadecimal)."},
        // In the row, refused by the formatter: a complex value and decimal
        // floating point have no hexadecimal image.
        {fortranProgram, "c", false, 1,
         "The value of c cannot be shown in representation 1 (hexadecimal): its type offers 8 (floating point)."},
        {cobolProgram, "DF", true, 1,
         "The value of DF cannot be shown in representation 1 (hexadecimal): its type offers 8 (floating point)."},
        // An SQL host variable takes the representation to its formatter.
        {cobolProgram, "SI", true, 8,
         "The value of SI cannot be shown in representation 8 (floating point): its type offers 2 (decimal), 1 "
         "(hexadecimal)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.representation));
        load(c.program);
        evaluate(c.text, c.sql);
        const std::string shown = format(root(), c.representation);
        EXPECT_EQ(shown.rfind("status 10000: ", 0), 0u) << shown;
        EXPECT_TRUE(says(shown, c.says)) << shown;
        if (dbg.errorText != nullptr) {
            EXPECT_EQ(shown.find("The type of"), std::string::npos) << shown;
        }
    }
}

// A store was made, then its value could not be shown: the failure stays,
// and the text says that the store was made.
TEST_F(StoredImage, AStoreWhoseDisplayFailedSaysItWasMade)
{
    const char* const program = "language c\n"
                                "int imax = 5;\n"
                                "union u { unsigned char b[16]; long double v; } low = {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                "0, 0, 0, 0, 0, 1}}, copy;\n";
    const struct {
        const char* text;
        UBYTE2 representation;
        const char* variable;
        const char* bytes;
        const char* says;
    } cases[] = {
        {"imax = 7", 8, "imax", "00000007",
         "The expression imax = 7 made its store, but the value cannot be shown in representation 8 (floating "
         "point): its type offers 2 (decimal), 1 (hexadecimal), 4 (binary), 3 (octal)."},
        {"copy.v = low.v", 8, "copy", "00000000000000000000000000000001",
         "The expression copy.v = low.v made its store, but the value cannot be shown as a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        load(program);
        evaluate(c.text);
        EXPECT_EQ(validated, 1003);
        EXPECT_EQ(bytesOf(c.variable), c.bytes);
        const std::string shown = format(root(), c.representation);
        EXPECT_EQ(shown.rfind("status 10000: ", 0), 0u) << shown;
        EXPECT_TRUE(says(shown, c.says)) << shown;
    }
    // The same value shown without a store says nothing of one.
    load(program);
    evaluate("low.v");
    const std::string shown = format(root(), 8);
    EXPECT_TRUE(says(shown, "The value of low.v cannot be shown as a number")) << shown;
}

// Representation 22 of an SQL binary integer: a code below 256 without a
// character escapes with two lower-case digits, as a single-byte character
// does; a larger code with as many as it needs.
TEST_F(StoredImage, AnSqlBinaryIntegersCharacterEscapesWithTwoDigits)
{
    load("language cobol\n"
         "       77 FILL PIC X.\n"
         "       SQL S2 TYPE 500 LENGTH 2 VALUE X'0002'\n"
         "       SQL N2 TYPE 501 LENGTH 2 VALUE X'FFFE'\n"
         "       SQL I1F TYPE 496 LENGTH 4 VALUE X'0000001F'\n"
         "       SQL IA TYPE 496 LENGTH 4 VALUE X'00000041'\n"
         "       SQL IBIG TYPE 496 LENGTH 4 VALUE X'000001F0'\n"
         "       SQL B8 TYPE 492 LENGTH 8 VALUE X'0000000000000007'\n");
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"S2", "L'\\x02'"}, {"N2", "-L'\\x02'"},   {"I1F", "L'\\x1f'"},
        {"IA", "L'A'"},     {"IBIG", "L'\\x1f0'"}, {"B8", "L'\\a'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        evaluate(c.name, true);
        EXPECT_EQ(format(root(), 22), c.shown);
    }
}

} // namespace
