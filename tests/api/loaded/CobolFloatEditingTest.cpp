// COMP-1 and COMP-2 items moved into external floating-point pictures, in
// programs of 32- and 64-bit addresses: the item's value printed to 20
// significant digits and cut to the picture, never rounded to it (a COMP-1
// holding 0.699999988 gives +6.99999E-01). data/cobol_float_editing.txt and
// its program file, made by gen/gen_cobol_float_editing.py from exact
// arithmetic.

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"

namespace {

using statementtable::dataFile;

class CobolFloatEditing : public statementtable::StatementTable {
protected:
    CobolFloatEditing() : StatementTable("cobol_float_editing.prog", 6, "the Part's cut") {}
};

TEST_P(CobolFloatEditing, AFloatingItemIsCutToThePicture)
{
    unsigned rows = 0;
    for (const statementtable::TabLine& t : statementtable::tabRows("cobol_float_editing.txt")) {
        const std::vector<std::string>& f = t.fields;
        ASSERT_EQ(f.size(), 4u) << f.at(0);
        const std::string text = "MOVE " + f[0] + " TO " + f[2];
        SCOPED_TRACE(text + " (" + f[0] + " holding " + f[1] + ")");
        restore();
        const ProgramFile::Variable* sender = program.find(f[0]);
        const ProgramFile::Variable* receiver = program.find(f[2]);
        ASSERT_NE(sender, nullptr);
        ASSERT_NE(receiver, nullptr);
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 0; i < f[1].size(); i += 2)
            bytes.push_back(static_cast<std::uint8_t>(std::stoi(f[1].substr(i, 2), nullptr, 16)));
        host->memory().store(sender->address, bytes);
        EXPECT_EQ(run(text), std::make_pair(storesAValue, UBYTE2(0)));
        EXPECT_EQ(statementtable::hex(host->memory().bytes(receiver->address, receiver->size)), f[3]);
        ++rows;
    }
    EXPECT_GT(rows, 600u) << "no table at " << dataFile("cobol_float_editing.txt");
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CobolFloatEditing, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
