// The arena keyed table: elements found by their key through the growth
// from the room held in place into arena arrays, and keys it holds none of.

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/EE_ArenaKeyedTable.h"

namespace {

struct Element {
    const void* key;
    const void* tableKey() const { return key; }
};

using Table = EE_ArenaKeyedTable<Element, const void*>;
// Leaves its room in place for four times as many slots.
using FourfoldTable = EE_ArenaKeyedTable<Element, const void*, 3, 2>;

// Keys are never dereferenced: addresses 16 apart, as arena objects lie.
const void* keyAt(std::uintptr_t n)
{
    return reinterpret_cast<const void*>(0x10000 + 16 * n);
}

template <class>
class ArenaKeyedTableGrowth : public ::testing::Test {};
using Growths = ::testing::Types<Table, FourfoldTable>;
TYPED_TEST_SUITE(ArenaKeyedTableGrowth, Growths);

TYPED_TEST(ArenaKeyedTableGrowth, FindsEveryElementByItsKeyAsItGrows)
{
    EE_StorageArena arena;
    TypeParam table(arena);
    EXPECT_EQ(table.find(keyAt(0)), nullptr) << "empty";
    const std::size_t inPlace = table.capacity();
    std::vector<Element> elements;
    for (std::uintptr_t n = 0; n < 1000; ++n)
        elements.push_back(Element{keyAt(n)});
    for (std::size_t n = 0; n < elements.size(); ++n) {
        table.add(elements[n]);
        // Never fuller than half: a probe always ends at an empty slot.
        EXPECT_LE(2 * table.size(), table.capacity());
        if (n + 1 == inPlace / 2) {
            EXPECT_EQ(table.capacity(), inPlace) << "the room in place holds half its slots";
        }
    }
    EXPECT_EQ(table.size(), elements.size());
    EXPECT_GT(table.capacity(), inPlace);
    for (const Element& e : elements)
        EXPECT_EQ(table.find(e.key), &e);
    for (std::uintptr_t n = 1000; n < 1100; ++n)
        EXPECT_EQ(table.find(keyAt(n)), nullptr);
    EXPECT_EQ(table.find(nullptr), nullptr);
}

TEST(ArenaKeyedTable, KeysOfTheWholeAddressAreToldApart)
{
    EE_StorageArena arena;
    Table table(arena);
    // Equal low halves, different high halves (where addresses are wide).
    Element low{reinterpret_cast<const void*>(std::uintptr_t{0x1230})};
    Element high{reinterpret_cast<const void*>(~(~std::uintptr_t{0} >> 1) | 0x1230)};
    table.add(low);
    table.add(high);
    EXPECT_EQ(table.find(low.key), &low);
    EXPECT_EQ(table.find(high.key), &high);
}

} // namespace
