// A packed value taking a record without a move: whenever it does, it ends
// exactly as a MOVE into that record leaves a value (bytes and record), and
// whenever it declines, it is left as it was. Every shape around the
// same-shape move is tried: digits and decimals equal or not, P positions,
// longer records, signed and unsigned targets, every sign nibble, a pad
// nibble set, zero and non-zero digits.
#include "DataItemValues.h"
#include "PackedDecimalTestSupport.h"

#include <cstring>
#include <string>
#include <vector>

#include "datatypes/PackedDecimal.h"

using namespace dataitemtest;

namespace {

class PackedDecimalUnmovedTest : public DataItemTest {};

std::string describe(const TNpacked_decimal& r)
{
    return "(" + std::to_string(r.precision) + "," + std::to_string(r.decimalPlaces) + ",scale " +
           std::to_string(r.scale) + ",len " + std::to_string(r.byteLength) + ",flags " + std::to_string(r.flags) + ")";
}

bool sameRecord(const TNpacked_decimal& a, const TNpacked_decimal& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The records tried, of 1 to 4 digits: plain decimals, P positions on
// either side, a byte more than the digits need, signed and unsigned.
std::vector<TNpacked_decimal> records()
{
    std::vector<TNpacked_decimal> out;
    for (int p = 1; p <= 4; ++p)
        for (int signedness = 0; signedness < 2; ++signedness) {
            for (int d = 0; d <= p; ++d) {
                out.push_back(packedRec(p, d, signedness == 1));
                TNpacked_decimal longer = packedRec(p, d, signedness == 1);
                ++longer.byteLength;
                out.push_back(longer);
            }
            out.push_back(packedScaled(p, 2, signedness == 1));
            out.push_back(packedScaled(p, -(p + 2), signedness == 1));
        }
    return out;
}

// The bytes tried for a record: its digits zero or not, the pad nibble of
// an even precision clear or set, every sign nibble.
std::vector<std::vector<unsigned char>> bytesFor(const TNpacked_decimal& r)
{
    std::vector<std::vector<unsigned char>> out;
    const unsigned n = r.precision / 2u + 1;
    for (int digits = 0; digits < 2; ++digits)
        for (int pad = 0; pad < (r.precision % 2 == 0 ? 2 : 1); ++pad)
            for (unsigned sign = 0; sign < 16; ++sign) {
                std::vector<unsigned char> b(r.byteLength, 0);
                if (digits == 1)
                    for (unsigned i = 0; i < n; ++i)
                        b[i] = i + 1 < n ? 0x19 : 0x70;
                if (pad == 1)
                    b[0] = static_cast<unsigned char>(b[0] | 0x50);
                b[n - 1] = static_cast<unsigned char>((b[n - 1] & 0xF0) | sign);
                out.push_back(b);
            }
    return out;
}

} // namespace

TEST_F(PackedDecimalUnmovedTest, TakesARecordOnlyWhereTheMoveWouldLeaveTheValueAsItIs)
{
    const std::vector<TNpacked_decimal> all = records();
    int taken = 0;
    for (const TNpacked_decimal& from : all)
        for (const std::vector<unsigned char>& bytes : bytesFor(from))
            for (const TNpacked_decimal& to : all) {
                const PackedDecimal source(bytes.data(), from);
                PackedDecimal value = source;
                const std::string what =
                    hexOf(bytes.data(), bytes.size()) + " " + describe(from) + " into " + describe(to);
                if (!value.takeRecordUnmoved(to)) {
                    EXPECT_EQ(hex(value.bytes()), hex(source.bytes())) << what;
                    EXPECT_TRUE(sameRecord(value.record(), from)) << what;
                    continue;
                }
                ++taken;
                const std::vector<unsigned char> zeros(to.byteLength, 0);
                PackedDecimal moved(zeros.data(), to);
                moved.convert(source);
                EXPECT_EQ(hex(value.bytes()), hex(moved.bytes())) << what;
                EXPECT_TRUE(sameRecord(value.record(), moved.record())) << what;
            }
    EXPECT_GT(taken, 0);
}

// An arithmetic result in its intermediate's shape is taken as it is, a
// negative zero or a pad nibble set is not (the move rewrites them).
TEST_F(PackedDecimalUnmovedTest, ResultsInTheirOwnShape)
{
    struct Case {
        const char* bytes;
        int precision;
        int decimals;
        bool taken;
    };
    const Case cases[] = {
        {"05997C", 5, 2, true},  {"05997D", 5, 2, true}, {"00000C", 5, 2, true},  {"00000D", 5, 2, false},
        {"05997F", 5, 2, false}, {"123C", 3, 0, true},   {"51234C", 4, 1, false}, {"01234D", 4, 1, true},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = bytesOf(c.bytes);
        const TNpacked_decimal record = PackedDecimal::resultRecord(c.precision, c.decimals);
        PackedDecimal value(bytes.data(), record);
        EXPECT_EQ(value.takeRecordUnmoved(packedRec(c.precision, c.decimals)), c.taken) << c.bytes;
        EXPECT_EQ(hex(value.bytes()), c.bytes) << c.bytes;
    }
}
