// A COBOL decimal record (packed, zoned and national) is read one way only:
// decimalPlaces is the negated scale (0 for a scale of 0 or above). A record
// whose two fields say that is read by them in a value, in arithmetic, in a
// comparison and in a store; one whose fields disagree could be read two
// ways (its value by the scale, its arithmetic by the places), so every use
// of it is refused, naming the item, and a store writes nothing. Every
// pairing of scales -3 to 2 with 0 to 3 places, of each kind, in both
// address sizes.

#include <cstdint>
#include <string>
#include <vector>

#include "RoadSuite.h"
#include "testhost/DecimalImages.h"

namespace {

using L = RoadLanguage;
constexpr int skip = RoadCase::noEvaluation;
constexpr int unresolvable = 62; // "The type of %1 cannot be resolved: ..."
constexpr int notUsable = 13;    // "The class or category of the data item %1 cannot be used here."

// The record the fixture builds: a signed item of 7 digits holding the
// digits -0012345, its record's scale and decimal places as given.
struct Shape {
    UBYTE4 leaf;
    signed char scale;
    UBYTE1 places;
};
Shape shape{};

constexpr UBYTE1 precision = 7;
constexpr UBYTE8 at = 0x100;

std::vector<UBYTE1> image(const std::string& digits)
{
    switch (shape.leaf) {
    case TE_PACKED_DECIMAL: return decimalimage::packed(digits, precision, true);
    case TE_ZONED_DECIMAL: return decimalimage::zoned(digits, precision, true, TN_SignTrailingSeparate);
    default: return decimalimage::national(digits, precision, true, TN_SignTrailingSeparate);
    }
}

// 01 P, the shape's record, holding the digits -0012345.
void decimalItem(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    TYPE_INDEX type{};
    switch (shape.leaf) {
    case TE_PACKED_DECIMAL:
        type = r.packedDecimalType(precision, shape.scale, true);
        r.type(type)->packed.decimalPlaces = shape.places;
        break;
    case TE_ZONED_DECIMAL:
        type = r.zonedDecimalType(precision, shape.scale, true, TN_SignTrailingSeparate);
        r.type(type)->zoned.decimalPlaces = shape.places;
        break;
    default:
        type = r.nationalDecimalType(precision, shape.scale, true, TN_SignTrailingSeparate);
        r.type(type)->nationalDecimal.decimalPlaces = shape.places;
        break;
    }
    p.variable("P", type, at, 1);
    p.poke(at, image("-12345"));
}

bool agrees(const Shape& s)
{
    return s.places == (s.scale < 0 ? -s.scale : 0);
}

// The value of the digits -12345 at the scale, times 1000: an integer for
// every scale from -3.
std::int64_t thousandfold(std::int64_t digits, int scale)
{
    std::int64_t value = digits;
    for (int i = -3; i < scale; ++i)
        value *= 10;
    return value;
}

// The digits -700 stores at the scale (its digits below the item's last
// digit cut away), right-aligned.
std::string storedDigits(int scale)
{
    std::int64_t digits = -700;
    for (int i = scale; i < 0; ++i)
        digits *= 10;
    for (int i = 0; i < scale; ++i)
        digits /= 10;
    return std::to_string(digits);
}

const RoadOracle readsTrue = [](RoadRun& r) { r.expectCondition(0); };

// The store wrote the digits -700 gives at the scale.
const RoadOracle storesSevenHundred = [](RoadRun& r) {
    EXPECT_EQ(r.program.peek(at, static_cast<unsigned>(image("0").size())), image(storedDigits(shape.scale)));
};

const RoadOracle nothingWritten = [](RoadRun& r) {
    EXPECT_EQ(r.program.peek(at, static_cast<unsigned>(image("0").size())), image("-12345"));
};

// Refused, naming P, with nothing written; a condition never reads as false.
const RoadOracle refusedNamingP = [](RoadRun& r) {
    EXPECT_EQ(r.result, nullptr);
    if (r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo")) {
        const std::string text = r.errorText();
        EXPECT_NE(text.find(catalogueText(unresolvable, "P")), std::string::npos) << text;
    }
    EXPECT_EQ(r.program.peek(at, static_cast<unsigned>(image("0").size())), image("-12345"));
    if (r.reaches(r.dbg.test, "DbgTestExpr")) {
        EXPECT_NE(r.dbg.test(r.rep, r.program.context), 10000);
    }
};

} // namespace

TEST_P(RoadSuite, ADecimalRecordIsReadByOneFieldOrRefusedNamingTheItem)
{
    for (const UBYTE4 leaf : {UBYTE4(TE_PACKED_DECIMAL), UBYTE4(TE_ZONED_DECIMAL), UBYTE4(TE_NATIONAL_DECIMAL)}) {
        for (int scale = -3; scale <= 2; ++scale) {
            for (int places = 0; places <= 3; ++places) {
                shape = Shape{leaf, static_cast<signed char>(scale), static_cast<UBYTE1>(places)};
                SCOPED_TRACE("leaf " + std::to_string(leaf) + ", scale " + std::to_string(scale) + ", places " +
                             std::to_string(places));
                const std::string value = std::to_string(thousandfold(-12345, scale));
                const std::string sum = std::to_string(thousandfold(-12345, scale) + 1000);
                const std::string read = "P * 1000 = " + value;
                const std::string added = "(P + 1) * 1000 = " + sum;
                if (agrees(shape)) {
                    const RoadCase cases[] = {
                        {"its value", L::cobol, decimalItem, read.c_str(), 0, -1, nullptr, skip, nullptr, readsTrue},
                        {"arithmetic", L::cobol, decimalItem, added.c_str(), 0, -1, nullptr, skip, nullptr, readsTrue},
                        {"a store", L::cobol, decimalItem, "MOVE -700 TO P", 1003, -1, nullptr, 0, nullptr,
                         storesSevenHundred},
                    };
                    runAll(cases);
                } else {
                    const RoadCase cases[] = {
                        {"its value", L::cobol, decimalItem, "P", 0, -1, nullptr, 10009, nullptr, refusedNamingP},
                        // Refused where the expression is checked: P is
                        // of no class arithmetic takes.
                        {"a comparison", L::cobol, decimalItem, read.c_str(), 11000, notUsable, "P", skip, nullptr,
                         nothingWritten},
                        {"arithmetic", L::cobol, decimalItem, added.c_str(), 11000, notUsable, "P", skip, nullptr,
                         nothingWritten},
                        {"a store", L::cobol, decimalItem, "MOVE -700 TO P", 1003, -1, nullptr, 10009, nullptr,
                         refusedNamingP},
                    };
                    runAll(cases);
                }
            }
        }
    }
}
