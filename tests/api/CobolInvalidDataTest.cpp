// Decimal items holding data that is no number of their kind, through the
// entry points: the display and the arithmetic ask one check, so an item
// that arithmetic, comparisons and moves refuse is never shown as a number,
// and one they read is shown as the number they read. Packed items (sign
// nibbles, digit nibbles, the pad nibble of an even precision), zoned items
// of every sign kind (spaces, ASCII digits, zones, signs) and national
// decimal items. Representation 1 shows the bytes as they are.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "api/ErrorTextEntryPoints.h"
#include "EvaluatedRootsFixture.h"

namespace {

const char* const program = R"(language cobol
       WORKING-STORAGE SECTION.
       77 PE   PIC 9(4) COMP-3 VALUE 1234.
       77 PSE  PIC S9(3)V9 COMP-3 VALUE 123.4.
       77 PO   PIC S9(3) COMP-3 VALUE 123.
       77 PU   PIC 9(3) COMP-3 VALUE 123.
       77 ZS   PIC S9(3) VALUE 123.
       77 ZU   PIC 9(3) VALUE 123.
       77 ZLE  PIC S9(3) SIGN LEADING VALUE 123.
       77 ZL   PIC S9(3) SIGN LEADING SEPARATE VALUE 123.
       77 ZT   PIC S9(3) SIGN TRAILING SEPARATE VALUE 123.
       77 NU   PIC 9(3) USAGE NATIONAL VALUE 123.
       77 NL   PIC S9(3) USAGE NATIONAL SIGN LEADING SEPARATE VALUE 123.
       77 SINK PIC S9(5) COMP-3 VALUE 0.
)";

class CobolInvalidData : public EvaluatedRootsFixture<::testing::Test> {
protected:
    void SetUp() override { loadProgram(program, 64); }

    const ProgramFile::Variable& variable(const std::string& name)
    {
        const ProgramFile::Variable* v = program_.find(name);
        EXPECT_NE(v, nullptr) << name;
        static const ProgramFile::Variable none{};
        return v != nullptr ? *v : none;
    }

    std::vector<std::uint8_t> bytesOf(const std::string& hex)
    {
        std::vector<std::uint8_t> out;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
        return out;
    }

    std::string shown(const std::string& name, UBYTE2 rep)
    {
        UpdateTreeNode* node = root(name);
        if (node == nullptr)
            return "<no node>";
        UBYTE1* text = nullptr;
        const UBYTE2 status = DbgFormatTreeValue2a(node, rep, item_, &text, 65535);
        EXPECT_EQ(status, 0) << name;
        return text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }

    // Reads text, which validates: each step's answer and the error text.
    Outcome run(const std::string& text)
    {
        Outcome o = outcome(text, true);
        EXPECT_LT(o.validated, 10000) << text;
        return o;
    }
};

// Each row: the item, the bytes put into it, the display (representation
// 0), and what is wrong for the arithmetic: nothing, the sign (11010 with
// "has a sign that is not valid") or a digit ("holds data that is not
// numeric").
TEST_F(CobolInvalidData, TheDisplayFlagsExactlyWhatArithmeticRefuses)
{
    enum Fault {
        none,
        sign,
        digit
    };
    const struct {
        const char* item;
        const char* bytes;
        const char* shown;
        Fault fault;
    } cases[] = {
        // Packed, even precision: the pad nibble must be zero.
        {"PE", "01234F", "1234", none},
        {"PE", "91234F", "?91234", digit},
        {"PE", "11234C", "?11234", digit},
        {"PE", "A1234F", "A1234", digit},
        {"PE", "01234A", "1234", none},
        {"PSE", "01234C", "+123.4", none},
        {"PSE", "51234D", "?5123.4", digit},
        {"PSE", "01234B", "-123.4", none},
        // Packed, odd precision: every sign nibble A to F, none of 0 to 9.
        {"PO", "123C", "+123", none},
        {"PO", "123D", "-123", none},
        {"PO", "123F", "+123", none},
        {"PO", "123A", "+123", none},
        {"PO", "123B", "-123", none},
        {"PO", "123E", "+123", none},
        {"PO", "1234", "?123", sign},
        {"PO", "1231", "?123", sign},
        {"PO", "1230", "?123", sign},
        {"PO", "1239", "?123", sign},
        {"PO", "1A3C", "+1A3", digit},
        {"PO", "12FD", "-12F", digit},
        {"PO", "4040", "?404", sign},
        {"PU", "123F", "123", none},
        {"PU", "123C", "123", none},
        {"PU", "1234", "?123", sign},
        {"PU", "F23F", "F23", digit},
        // Zoned, trailing embedded sign: spaces and ASCII digits have no
        // sign zone; a digit's zone is not read.
        {"ZS", "F1F2C3", "+123", none},
        {"ZS", "F1F2D3", "-123", none},
        {"ZS", "F1F2F3", "+123", none},
        {"ZS", "C1F2B3", "-123", none},
        {"ZS", "404040", "?000", sign},
        {"ZS", "313233", "?123", sign},
        {"ZS", "F1F233", "?123", sign},
        {"ZS", "F1FAD3", "-1A3", digit},
        {"ZS", "F1F2CC", "+12C", digit},
        // Zoned unsigned: no sign position; spaces are zeros to the
        // arithmetic, ASCII digits the digits.
        {"ZU", "F1F2F3", "123", none},
        {"ZU", "404040", "000", none},
        {"ZU", "313233", "123", none},
        {"ZU", "F1F2FA", "12A", digit},
        {"ZU", "4B4B4B", "BBB", digit},
        // Leading embedded, leading and trailing separate signs.
        {"ZLE", "D1F2F3", "-123", none},
        {"ZLE", "31F2F3", "?123", sign},
        {"ZLE", "40F2F3", "?023", sign},
        {"ZL", "4EF1F2F3", "+123", none},
        {"ZL", "60F1F2F3", "-123", none},
        {"ZL", "40F1F2F3", "?123", sign},
        {"ZL", "F0F1F2F3", "?123", sign},
        {"ZL", "60F1F2FC", "-12C", digit},
        {"ZT", "F1F2F34E", "123+", none},
        {"ZT", "F1F2F360", "123-", none},
        {"ZT", "F1F2F340", "123?", sign},
        // National decimal: a character is read by its low four bits.
        {"NU", "003100320033", "123", none},
        {"NU", "0031003200FF", "12?", digit},
        {"NU", "00310032003A", "12?", digit},
        {"NL", "002B003100320033", "+123", none},
        {"NL", "002D003100320033", "-123", none},
        {"NL", "0020003100320033", "?123", sign},
        {"NL", "002D00310032003F", "-12?", digit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + " = X'" + c.bytes + "'");
        const ProgramFile::Variable& v = variable(c.item);
        const std::vector<std::uint8_t> bytes = bytesOf(c.bytes);
        ASSERT_EQ(bytes.size(), v.size);
        host_->memory().store(v.address, bytes);
        EXPECT_EQ(shown(c.item, 0), c.shown);
        EXPECT_EQ(shown(c.item, 2), c.shown);
        const std::string prefix = c.item[0] == 'N' ? "NX'" : "X'";
        EXPECT_EQ(shown(c.item, 1), prefix + c.bytes + "'");

        const ProgramFile::Variable& sink = variable("SINK");
        const std::vector<std::uint8_t> before = host_->memory().bytes(sink.address, 3);
        const std::string item = c.item;
        for (const std::string& text : {item + " + 0", item + " = 0", "-" + item, "MOVE " + item + " TO SINK",
                                        "COMPUTE SINK = " + item + " * 2"}) {
            SCOPED_TRACE(text);
            const Outcome o = run(text);
            if (c.fault == none) {
                EXPECT_EQ(o.evaluated, 0) << o.error;
                host_->memory().store(sink.address, before);
                continue;
            }
            EXPECT_EQ(o.evaluated, 10000);
            EXPECT_EQ(o.tested, 11010);
            const std::string says =
                c.fault == sign ? " has a sign that is not valid." : " holds data that is not numeric.";
            EXPECT_NE(o.error.find("The numeric data item " + item + says), std::string::npos) << o.error;
            EXPECT_EQ(host_->memory().bytes(sink.address, 3), before);
        }
    }
}

} // namespace
