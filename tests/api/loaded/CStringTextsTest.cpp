// The text of a C character array, in representation 23 (the program's
// characters) and 6 (the evaluator's own set), reads back through a C
// compiler as the bytes it shows: for every first byte 00 to FF followed by
// a hexadecimal digit, a decimal digit and another letter, the text is the
// one gcc read back to those bytes (tests/api/gen/gen_c_string_texts.py). A
// hexadecimal escape before a hexadecimal digit ends the literal and starts
// another ("\x01" "A"), a backslash and a double quote are escaped.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RoadSuite.h"

namespace {

struct Row {
    unsigned rep;
    unsigned first;
    unsigned second;
    std::string text;
};

std::vector<Row> readRows()
{
    std::vector<Row> rows;
    std::ifstream in(NORVEXA_API_DATA "/c_string_texts.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string rep, first, second, text;
        std::getline(fields, rep, '\t');
        std::getline(fields, first, '\t');
        std::getline(fields, second, '\t');
        std::getline(fields, text, '\t');
        rows.push_back(Row{static_cast<unsigned>(std::stoul(rep)),
                           static_cast<unsigned>(std::stoul(first, nullptr, 16)),
                           static_cast<unsigned>(std::stoul(second, nullptr, 16)), text});
    }
    return rows;
}

// The row the fixture lays out.
const Row* row = nullptr;

// unsigned char s[3] = {first, second, 0} in a program of code page 037.
void characters(RoadProgram& p)
{
    p.host.setDefaultCodePage("037");
    p.variable("s", p.records().arrayType(TYPE_INDEX{0, 132}, 3), 0x40);
    p.poke(0x40, {static_cast<UBYTE1>(row->first), static_cast<UBYTE1>(row->second), 0});
}

const RoadOracle shownAsTheTable = [](RoadRun& r) {
    std::string text;
    const UBYTE2 status = r.format(r.root(), static_cast<UBYTE2>(row->rep), text);
    EXPECT_EQ(status, 1012) << "an array is an aggregate";
    EXPECT_EQ(text, row->text) << "representation " << row->rep << ", bytes " << row->first << " " << row->second;
};

} // namespace

TEST_P(RoadSuite, CStringTextsReadBackAsTheirBytes)
{
    const std::vector<Row> rows = readRows();
    // Every first byte with three second bytes in two representations, less
    // the text view's rows that hold a double quote (shown as itself).
    ASSERT_EQ(rows.size(), 2u * 256u * 3u - 3u) << NORVEXA_API_DATA "/c_string_texts.tsv";
    for (const Row& r : rows) {
        row = &r;
        run(RoadCase{"a character array", RoadLanguage::c, characters, "s", 0, -1, nullptr, 0, "s", shownAsTheTable});
    }
}
