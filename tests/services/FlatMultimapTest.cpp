// The flat multimap: the order of a key's values as push and a sorting
// insert leave it, erases at every place of a list, and the reuse of the
// entries taken out, against a model of one list per key.

#include <algorithm>
#include <cstdint>
#include <list>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "services/FlatMultimap.h"

namespace {

std::vector<unsigned> valuesOf(const FlatMultimap<std::uint64_t, unsigned>& map, std::uint64_t key)
{
    std::vector<unsigned> out;
    for (unsigned value : map.values(key))
        out.push_back(value);
    return out;
}

} // namespace

TEST(FlatMultimap, PushPutsFirstAndInsertAfterTheSkippedValues)
{
    FlatMultimap<std::uint64_t, unsigned> map;
    EXPECT_TRUE(map.values(7).empty());
    map.push(7, 1);
    map.push(7, 2);
    map.push(8, 9);
    // Push puts each value at the front, so 1 then 2 reads back as 2, 1, and each key keeps a list
    // of its own.
    EXPECT_EQ(valuesOf(map, 7), (std::vector<unsigned>{2, 1}));
    EXPECT_EQ(valuesOf(map, 8), (std::vector<unsigned>{9}));
    // Room made after the first values keeps them.
    map.reserve(64);
    // After the reserve, a new push on key 8 still lands in front of 9, and key 7's list is
    // unchanged.
    map.push(8, 3);
    EXPECT_EQ(valuesOf(map, 7), (std::vector<unsigned>{2, 1}));
    EXPECT_EQ(valuesOf(map, 8), (std::vector<unsigned>{3, 9}));

    // A list kept newest first: each value goes after the larger ones.
    FlatMultimap<std::uint64_t, unsigned> sorted;
    // Insert walks past the values for which the predicate holds and puts the new one before the
    // first that fails; e.g. 7 arriving at 9, 5, 1 skips 9 (9 > 7), stops at 5 and gives 9, 7, 5,
    // 1.
    for (unsigned position : {5u, 9u, 1u, 7u, 12u, 0u})
        sorted.insert(3, position, [position](unsigned newer) { return newer > position; });
    EXPECT_EQ(valuesOf(sorted, 3), (std::vector<unsigned>{12, 9, 7, 5, 1, 0}));
}

TEST(FlatMultimap, ErasesAnywhereInAListAndForgetsAnEmptiedKey)
{
    FlatMultimap<std::uint64_t, unsigned> map;
    for (unsigned v = 0; v < 5; ++v)
        map.push(1, v);
    // Erasing a value the key does not hold, or from a key with no values, reports false and
    // changes nothing.
    EXPECT_FALSE(map.erase(1, 9));
    EXPECT_FALSE(map.erase(2, 0));
    // Five pushes leave 4, 3, 2, 1, 0, so these erases hit the head, the middle and the tail and
    // leave 3, 1.
    EXPECT_TRUE(map.erase(1, 4)); // first
    EXPECT_TRUE(map.erase(1, 2)); // middle
    EXPECT_TRUE(map.erase(1, 0)); // last
    EXPECT_EQ(valuesOf(map, 1), (std::vector<unsigned>{3, 1}));
    EXPECT_TRUE(map.erase(1, 3));
    EXPECT_TRUE(map.erase(1, 1));
    EXPECT_TRUE(map.values(1).empty());
    // Once its last value is gone a key counts for nothing, so the map as a whole is empty.
    EXPECT_TRUE(map.empty());
    map.push(1, 6);
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_TRUE(map.values(1).empty());
}

TEST(FlatMultimap, AnswersAsListsPerKeyWhileEntriesAreReused)
{
    FlatMultimap<std::uint64_t, unsigned> map;
    // Each model list mirrors one key: push_front for push, and for insert a place before the
    // first value not less than the new one.
    std::map<std::uint64_t, std::list<unsigned>> model;
    std::mt19937 random(11);
    for (int step = 0; step < 20000; ++step) {
        const std::uint64_t key = random() % 12;
        const unsigned value = random() % 20;
        std::list<unsigned>& list = model[key];
        switch (random() % 8) {
        case 0:
        case 1:
            map.push(key, value);
            list.push_front(value);
            break;
        case 2:
        case 3:
            // Skipping smaller values keeps each key's list ascending; the model finds the same
            // place with the negated predicate.
            map.insert(key, value, [value](unsigned other) { return other < value; });
            list.insert(std::find_if(list.begin(), list.end(), [value](unsigned other) { return !(other < value); }),
                        value);
            break;
        case 7:
            if (random() % 32 == 0) {
                map.clear();
                model.clear();
                // model.clear() leaves list dangling, so continue skips the per-step comparison
                // that would read it; the clear is rare so lists grow between clears.
                continue;
            }
            [[fallthrough]];
        default: {
            // With duplicates, removing any one equal value leaves the same sequence, so the
            // model's first match is enough.
            const auto found = std::find(list.begin(), list.end(), value);
            ASSERT_EQ(map.erase(key, value), found != list.end());
            if (found != list.end())
                list.erase(found);
            break;
        }
        }
        // Each step compares only the touched key; the loop after the run compares every key the
        // model has seen.
        ASSERT_EQ(valuesOf(map, key), std::vector<unsigned>(list.begin(), list.end())) << "step " << step;
    }
    bool anyValue = false;
    for (const auto& [key, list] : model) {
        EXPECT_EQ(valuesOf(map, key), std::vector<unsigned>(list.begin(), list.end()));
        // model[key] creates empty lists for keys only looked at, so the map's emptiness is
        // compared with whether any list holds a value, not with model.size().
        anyValue = anyValue || !list.empty();
    }
    EXPECT_EQ(map.empty(), !anyValue);
}
