// A COBOL subscript is checked against its table before the element's
// address is made: a fixed table by its occurrences, a table whose count an
// OCCURS DEPENDING ON object holds by the count read from memory at the time
// of the check, an index name by the occurrence its byte offset names. One
// outside the table fails with RTRC_SubscriptOutOfBounds naming the table.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "machine/StackItemS.h"
#include "services/InvalidOp.h"
#include "testhost/DwarfExpression.h"
#include "CobolFixture.h"

namespace {

class CobolSubscriptCheckTest : public CobolFixture {
protected:
    // Checks the subscript item against the table; the failure's code and
    // text, or 0 and "" when the subscript is in range (it stays on top).
    std::pair<int, std::string> check(StackItem* subscript, TYPE_INDEX table)
    {
        stack().push(subscript);
        try {
            stack().genCheckSubscript("ODO-TAB", TypeItem(table));
        } catch (const InvalidOp& e) {
            const ByteString utf8 = e.text().asUTF8();
            delete stack().pop();
            return {e.code(), std::string(reinterpret_cast<const char*>(utf8.data()), utf8.length())};
        }
        EXPECT_EQ(stack().top(), subscript);
        delete stack().pop();
        return {0, ""};
    }
};

TEST_F(CobolSubscriptCheckTest, DependingOnCountIsReadWhenChecked)
{
    // A table of 2-byte elements (at most 5) whose count is the 2-byte
    // binary object at 0x30000.
    constexpr std::uint32_t object = 0x30000;
    TYPE_INDEX table;
    TNcobolTable& r = records().newType(TE_COBOL_TABLE, &table).cobolTable;
    r.countWidth = 1; // 2 bytes
    r.elementType = records().binaryType(2, 4, 0, true);
    r.countBlock = records().dwarfBlock(dwarf::Builder().addr(object, 4).bytes());
    const struct {
        std::uint8_t count;
        long long subscript;
        bool inRange;
    } cases[] = {
        {3, 1, true},   {3, 3, true}, {3, 4, false}, {3, 0, false},
        {3, -1, false}, {5, 5, true}, {1, 2, false}, {0, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("count " + std::to_string(c.count) + ", subscript " + std::to_string(c.subscript));
        host.memory().store(object, {0x00, c.count});
        const auto [code, text] = check(new StackItemS8(rep(), c.subscript), table);
        if (c.inRange) {
            EXPECT_EQ(code, 0) << text;
        } else {
            EXPECT_EQ(code, InvalidOp::RTRC_SubscriptOutOfBounds);
            EXPECT_NE(text.find("ODO-TAB (subscript " + std::to_string(c.subscript)), std::string::npos) << text;
        }
    }
}

TEST_F(CobolSubscriptCheckTest, UnreadableDependingOnCountRefusesEverySubscript)
{
    // The count's storage cannot be read: no bound is known, so no
    // subscript of the table is taken, not even 1.
    constexpr std::uint32_t object = 0x31000;
    TYPE_INDEX table;
    TNcobolTable& r = records().newType(TE_COBOL_TABLE, &table).cobolTable;
    r.countWidth = 2; // 4 bytes
    r.elementType = records().binaryType(2, 4, 0, true);
    r.countBlock = records().dwarfBlock(dwarf::Builder().addr(object, 4).bytes());
    host.memory().store(object, {0x00, 0x00, 0x00, 0x03});
    host.memory().markUnreadable(object, 4);
    for (const long long subscript : {1LL, 2LL, 0LL}) {
        SCOPED_TRACE("subscript " + std::to_string(subscript));
        const auto [code, text] = check(new StackItemS8(rep(), subscript), table);
        EXPECT_EQ(code, InvalidOp::RTRC_SubscriptOutOfBounds);
        EXPECT_NE(text.find("ODO-TAB (the count of its OCCURS DEPENDING ON could not be read)"), std::string::npos)
            << text;
    }
}

TEST_F(CobolSubscriptCheckTest, IndexNamesNameAnOccurrenceByItsOffset)
{
    // A fixed table of 3 elements of 4 bytes; an index name of that table.
    const TYPE_INDEX table = records().arrayType(records().binaryType(4, 9, 0, true), 12);
    const TYPE_INDEX index = records().indexNameType(4, 4);
    const struct {
        std::uint32_t offset;
        bool inRange;
    } cases[] = {{0, true}, {8, true}, {12, false}, {0xFFFFFFFC, false}, {0xFFFFFFF8, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        // The index name's storage, as the debuggee holds it.
        const std::vector<std::uint8_t> bytes = {
            static_cast<std::uint8_t>(c.offset >> 24), static_cast<std::uint8_t>(c.offset >> 16),
            static_cast<std::uint8_t>(c.offset >> 8), static_cast<std::uint8_t>(c.offset)};
        std::unique_ptr<StackItem> name = loaded(index, bytes);
        const auto [code, text] = check(name.release(), table);
        EXPECT_EQ(code, c.inRange ? 0 : InvalidOp::RTRC_SubscriptOutOfBounds) << text;
    }
}

} // namespace
