// The flat hash map against std::unordered_map: long runs of inserts (some at
// the place a find told), assignments, erases, clears and room made ahead
// over few keys, so that runs of colliding keys wrap around the end of the
// array and erases shift them back.

#include <cstdint>
#include <random>
#include <unordered_map>

#include <gtest/gtest.h>

#include "services/FlatHashMap.h"

namespace {

template <class Key>
void expectSame(const FlatHashMap<Key, int>& map, const std::unordered_map<Key, int>& model, Key (*keyOf)(unsigned),
                unsigned keys)
{
    ASSERT_EQ(map.size(), model.size());
    for (unsigned k = 0; k < keys; ++k) {
        const auto expected = model.find(keyOf(k));
        const int* found = map.find(keyOf(k));
        if (expected == model.end()) {
            ASSERT_EQ(found, nullptr) << "key " << k;
        } else {
            ASSERT_NE(found, nullptr) << "key " << k;
            ASSERT_EQ(*found, expected->second) << "key " << k;
        }
    }
}

template <class Key>
void runAgainstModel(Key (*keyOf)(unsigned), unsigned keys, unsigned seed)
{
    FlatHashMap<Key, int> map;
    std::unordered_map<Key, int> model;
    std::mt19937 random(seed);
    for (int step = 0; step < 20000; ++step) {
        const Key key = keyOf(random() % keys);
        const int value = static_cast<int>(random() % 1000);
        switch (random() % 16) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
            const auto inserted = map.insert(key, value);
            const auto expected = model.emplace(key, value);
            ASSERT_EQ(inserted.second, expected.second);
            ASSERT_EQ(*inserted.first, expected.first->second);
            break;
        }
        case 5:
        case 6:
            map.assign(key, value);
            model[key] = value;
            break;
        case 7:
        case 8: {
            // A find that tells the place of an absent key, and the insert
            // at that place that follows it.
            std::size_t place = 0;
            const int* found = map.find(key, place);
            const auto expected = model.find(key);
            ASSERT_EQ(found != nullptr, expected != model.end());
            if (found != nullptr) {
                ASSERT_EQ(*found, expected->second);
                ASSERT_EQ(place, (FlatHashMap<Key, int>::noPlace));
            } else if (place != FlatHashMap<Key, int>::noPlace) {
                ASSERT_EQ(map.insertAt(place, key, value), value);
                model.emplace(key, value);
            } else {
                map.insert(key, value);
                model.emplace(key, value);
            }
            break;
        }
        case 14:
            // Room made ahead changes no answer, whatever the map holds.
            if (random() % 8 == 0) {
                map.reserve(random() % 300);
                break;
            }
            [[fallthrough]];
        case 15:
            if (random() % 8 == 0) {
                map.clear();
                model.clear();
                break;
            }
            [[fallthrough]];
        default: ASSERT_EQ(map.erase(key), model.erase(key) != 0); break;
        }
        if (step % 97 == 0)
            expectSame(map, model, keyOf, keys);
    }
    expectSame(map, model, keyOf, keys);
}

std::uint64_t smallKey(unsigned k)
{
    return k;
}

// Keys in the form of type indices, the extremes among them: module in the
// high word, index in the low one.
std::uint64_t indexKey(unsigned k)
{
    const std::uint64_t modules[] = {0, 1, 0xFFFFFFFEu, 0xFFFFFFFFu};
    return modules[k % 4] << 32 | (k % 8 < 4 ? k / 4 : 0xFFFFFFFFu - k / 4);
}

alignas(16) char objects[4096];

const char* pointerKey(unsigned k)
{
    return objects + 16 * k;
}

} // namespace

TEST(FlatHashMap, AnswersAsAnUnorderedMapThroughGrowthErasesAndClears)
{
    for (unsigned seed = 1; seed <= 3; ++seed) {
        runAgainstModel<std::uint64_t>(smallKey, 40, seed);
        runAgainstModel<std::uint64_t>(indexKey, 200, seed);
        runAgainstModel<const char*>(pointerKey, 256, seed);
    }
}

TEST(FlatHashMap, KeepsItsRoomAcrossClearAndFindsNothingInAnEmptyMap)
{
    FlatHashMap<std::uint64_t, int> map;
    EXPECT_EQ(map.find(0), nullptr);
    EXPECT_FALSE(map.erase(0));
    for (int i = 0; i < 100; ++i)
        map.insert(static_cast<std::uint64_t>(i), i);
    const int* before = map.find(99);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.find(99), nullptr);
    // The array is kept: as many keys go back in the same places.
    for (int i = 0; i < 100; ++i)
        map.insert(static_cast<std::uint64_t>(i), -i);
    EXPECT_EQ(map.find(99), before);
    EXPECT_EQ(*map.find(99), -99);
}

TEST(FlatHashMap, RoomMadeAheadHoldsThatManyKeysWithoutMovingThem)
{
    FlatHashMap<std::uint64_t, int> map;
    map.insert(1000, 7);
    map.reserve(50);
    EXPECT_EQ(*map.find(1000), 7);
    const int* first = map.find(1000);
    for (int i = 0; i < 49; ++i)
        map.insert(static_cast<std::uint64_t>(i), i);
    // No insert grew the block: the first value is where it was.
    EXPECT_EQ(map.find(1000), first);
    EXPECT_EQ(map.size(), 50u);
    // Less room than is held is no change.
    map.reserve(3);
    EXPECT_EQ(map.find(1000), first);
}

// The place a find tells for an absent key: none without a block, and none
// once one more key would fill more than half the block; up to there each
// key goes in at its place, where a later find finds it, and the block stays.
TEST(FlatHashMap, AFindTellsThePlaceOfAnAbsentKeyOnlyWhileTheBlockHasRoom)
{
    FlatHashMap<std::uint64_t, int> map;
    std::size_t place = 0;
    EXPECT_EQ(map.find(1, place), nullptr);
    EXPECT_EQ(place, (FlatHashMap<std::uint64_t, int>::noPlace));
    map.reserve(8);
    const std::size_t capacity = map.capacity();
    for (std::uint64_t k = 0; k < capacity / 2; ++k) {
        ASSERT_EQ(map.find(k * 16, place), nullptr);
        ASSERT_NE(place, (FlatHashMap<std::uint64_t, int>::noPlace));
        int& value = map.insertAt(place, k * 16, static_cast<int>(k) + 100);
        ASSERT_EQ(map.find(k * 16), &value);
    }
    EXPECT_EQ(map.capacity(), capacity);
    EXPECT_EQ(map.size(), capacity / 2);
    EXPECT_EQ(*map.find(32, place), 102);
    EXPECT_EQ(place, (FlatHashMap<std::uint64_t, int>::noPlace));
    EXPECT_EQ(map.find(1, place), nullptr);
    EXPECT_EQ(place, (FlatHashMap<std::uint64_t, int>::noPlace));
}
