/*
 * Tests for the plomkit containers and helpers, each driving the public calls and checking only
 * what they return. Most cases exercise List: order after appends, inserts and removals, elements
 * of various sizes and alignments, appends of the list's own elements while it regrows, and what
 * clear, copies, assignment and deleteItems leave behind. Other cases check that StdThread gives
 * each thread its own keyed slots, that UnicodeUtilities::mblen maps a lead byte to a sequence
 * length, and that StdException carries a location, a message and a code.
 */
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <plomkit/List.h>
#include <plomkit/StdException.h>
#include <plomkit/StdThread.h>
#include <plomkit/UnicodeUtilities.h>

namespace {

// Copies the elements by index into a vector, so a whole list can be compared with EXPECT_EQ in
// one step.
template <class T>
std::vector<T> contents(const List<T>& list)
{
    std::vector<T> out;
    for (unsigned i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}

TEST(List, AppendInsertRemoveInOrder)
{
    List<int> list;
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.items(), nullptr);
    for (int i = 0; i < 20; ++i) // beyond several growth steps
        list.append(i);
    list.insert_at(0, -1);
    list.insert_at(5, 100);
    list.insert_at(99, 200); // past the end: appended
    list.remove(1);
    list.remove(99); // nothing there
    // Traced: 0..19, then -1 in front, then 100 at index 5 (before 4), then 200 at the end;
    // remove(1) takes out the element at index 1, the 0, so remove works by index, not by value.
    std::vector<int> expected = {-1, 1, 2, 3, 100, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 200};
    EXPECT_EQ(contents(list), expected);
    // Index count() is one past the end and must throw rather than read outside the array.
    EXPECT_THROW(list[list.count()], std::out_of_range);
}

TEST(List, ElementsOfEightBytesAndRecords)
{
    List<std::uint64_t> wide;
    wide.append(0x1122334455667788ull);
    wide.insert_at(0, 1);
    EXPECT_EQ(contents(wide), (std::vector<std::uint64_t>{1, 0x1122334455667788ull}));
    EXPECT_EQ(wide.elementSize(), 8u);

    struct Member {
        const char* name;
        unsigned offset;
        std::uint64_t type;
    };
    List<Member> members;
    members.append({"a", 0, 1});
    members.append({"b", 8, 2});
    members.insert_at(1, Member{"c", 4, 3});
    EXPECT_STREQ(members[1].name, "c");
    EXPECT_EQ(members[2].offset, 8u);
}

TEST(List, AppendingAndInsertingItsOwnItemsIsSafe)
{
    List<int> list;
    for (int i = 0; i < 8; ++i) // exactly full: the next append regrows
        list.append(i);
    // The source of appendItems is the list's own array, which this append has to regrow; 16
    // elements ending in 7 show the old elements were still read correctly.
    list.appendItems(list.items(), list.count());
    EXPECT_EQ(list.count(), 16u);
    EXPECT_EQ(list[15], 7);
    // list[15] is a reference into the list itself; the inserted value must be 7 even though the
    // insert shifts every element up by one.
    list.insert_at(0, list[15]);
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[1], 0);

    // One of its own elements appended where it fits inside the list, then
    // where the list moves out to an array of its own.
    List<int> small;
    small.append(4);
    small.append(small[0]);
    small.append(small[1]);
    ASSERT_EQ(small.count(), 3u);
    EXPECT_EQ(small[1], 4);
    EXPECT_EQ(small[2], 4);
}

// clear empties the list and keeps its array for the next elements; the
// array is reported as room only once there is one.
TEST(List, ClearKeepsTheArray)
{
    List<int*> list;
    int values[12] = {};
    EXPECT_EQ(list.capacity(), 0u);
    list.append(&values[0]);
    EXPECT_EQ(list.capacity(), 0u); // held inside the list
    for (int i = 1; i < 12; ++i)
        list.append(&values[i]);
    // The room is kept so the checks after clear can show the allocated array survives it.
    const unsigned room = list.capacity();
    EXPECT_GE(room, 12u);
    int** array = list.items();
    list.clear();
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(list.items(), nullptr);
    EXPECT_EQ(list.capacity(), room);
    list.append(&values[5]);
    // The next append reuses that same array instead of allocating a new one.
    EXPECT_EQ(list.items(), array);
    EXPECT_EQ(list[0], &values[5]);
    list.deleteItems();
    EXPECT_EQ(list.capacity(), 0u);
}

TEST(List, CopiesAreDeepAndDeleteItemsEmpties)
{
    int values[] = {5, 6, 7};
    List<int> list(values, 3);
    List<int> copy(list);
    // Changing the original after the copy must leave the copy as it was, which shows the copy has
    // its own array.
    list[0] = 50;
    EXPECT_EQ(copy[0], 5);
    copy = list;
    EXPECT_EQ(copy[0], 50);
    int target = 9;
    List<int*> pointers;
    pointers.append(&target);
    pointers.deleteItems(); // the array only: the pointed-to value stays
    EXPECT_EQ(pointers.count(), 0u);
    EXPECT_EQ(target, 9);
    pointers.append(&target);
    EXPECT_EQ(*pointers[0], 9);
}

// Elements of every size cross from the list's own room to an allocated
// array and back (a copy, an assignment, deleteItems) with their values and
// their alignment kept, including an append of the list's own elements at
// the crossing.
template <std::size_t Size, std::size_t Align>
struct alignas(Align) Blob {
    unsigned char bytes[Size];
};

template <class T>
void checkAcrossTheFirstGrowth()
{
    auto make = [](int i) {
        T value{};
        // Byte b of element i is i*7 plus its offset, so element 2 has bytes 14, 15, 16 and so on,
        // and mixed-up elements or bytes fail memcmp.
        for (unsigned char& b : value.bytes)
            b = static_cast<unsigned char>(i * 7 + (&b - value.bytes));
        return value;
    };
    auto same = [](const T& a, const T& b) { return std::memcmp(a.bytes, b.bytes, sizeof a.bytes) == 0; };
    for (int filled = 1; filled <= 12; ++filled) {
        SCOPED_TRACE(::testing::Message() << sizeof(T) << "-byte elements, " << filled << " held");
        List<T> list;
        for (int i = 0; i < filled; ++i)
            list.append(make(i));
        list.appendItems(list.items(), list.count());
        list.insert_at(1, list[0]);
        ASSERT_EQ(list.count(), 2u * filled + 1);
        // The allocated array must respect the element's alignment, including 32 and 64 bytes.
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(list.items()) % alignof(T), 0u);
        List<T> copy(list);
        List<T> assigned;
        assigned.append(make(99));
        assigned = list;
        list.deleteItems();
        list.append(make(5));
        // The original has just dropped its array, so both lists must still hold their own copies.
        for (const List<T>* l : {&copy, &assigned})
            for (int i = 0; i < filled; ++i) {
                // After the append and the insert the list is make(0), make(0), make(1)...,
                // make(0)...; with filled 3 it is 0,0,1,2,0,1,2, so element i>0 sits at i+1 in the
                // first half and at filled+1+i in the second.
                EXPECT_TRUE(same((*l)[i == 0 ? 0 : i + 1], make(i)));
                EXPECT_TRUE(same((*l)[filled + 1 + i], make(i)));
            }
        EXPECT_TRUE(same(copy[1], make(0)));
        ASSERT_EQ(list.count(), 1u);
        EXPECT_TRUE(same(list[0], make(5)));
    }
}

// Sizes include 12, 24 and 40 bytes, which are not powers of two, and alignments up to 64 bytes.
TEST(List, ElementsOfEverySizeSurviveTheFirstGrowth)
{
    checkAcrossTheFirstGrowth<Blob<1, 1>>();
    checkAcrossTheFirstGrowth<Blob<4, 4>>();
    checkAcrossTheFirstGrowth<Blob<8, 8>>();
    checkAcrossTheFirstGrowth<Blob<12, 4>>();
    checkAcrossTheFirstGrowth<Blob<16, 16>>();
    checkAcrossTheFirstGrowth<Blob<24, 8>>();
    checkAcrossTheFirstGrowth<Blob<40, 8>>();
    checkAcrossTheFirstGrowth<Blob<32, 32>>();
    checkAcrossTheFirstGrowth<Blob<64, 64>>();
}

TEST(StdThread, KeyedValuesArePerThreadAndStable)
{
    StdThread* self = StdThread::currentThread();
    EXPECT_EQ(self, StdThread::currentThread());
    // A key seen for the first time yields a slot that starts as null.
    void** slot = self->getKeyValue("EvaluationEnvironment");
    EXPECT_EQ(*slot, nullptr);
    int here = 1;
    *slot = &here;
    for (int i = 0; i < 100; ++i) // other keys do not move the slot
        self->getKeyValue(std::to_string(i).c_str());
    // Adding 100 other keys must not move this slot, so a pointer to it stays valid.
    EXPECT_EQ(slot, self->getKeyValue("EvaluationEnvironment"));
    EXPECT_EQ(*self->getKeyValue("EvaluationEnvironment"), &here);
    EXPECT_EQ(*self->getKeyValue("other"), nullptr);

    // Starts as &here, so the test fails if the other thread's read never happens or sees this
    // thread's value.
    void* seenThere = &here;
    StdThread* otherThread = nullptr;
    std::thread([&] {
        otherThread = StdThread::currentThread();
        seenThere = *otherThread->getKeyValue("EvaluationEnvironment");
    }).join();
    EXPECT_NE(otherThread, self);
    EXPECT_EQ(seenThere, nullptr);
    *slot = nullptr;
}

TEST(UnicodeUtilities, LengthFromTheFirstByte)
{
    // Continuation bytes, 0xC0, 0xC1 and 0xF5 and above give 0; 0xC2–0xDF give 2, 0xE0–0xEF 3,
    // 0xF0–0xF4 4.
    struct {
        unsigned char first;
        int length;
    } cases[] = {
        {0x00, 1}, {'A', 1},  {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC0, 0}, {0xC1, 0}, {0xC2, 2},
        {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 0}, {0xFF, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnicodeUtilities::mblen(c.first), c.length) << int(c.first);
}

TEST(StdException, CarriesWhereWhatAndCode)
{
    try {
        // Arguments are function, line, message and code, in that order.
        throw StdException("void load()", 12, "library not found", 3);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "library not found");
        // A reference dynamic_cast throws if the caught object is not a StdException, which fails
        // the test.
        const auto& se = dynamic_cast<const StdException&>(e);
        EXPECT_STREQ(se.function(), "void load()");
        EXPECT_EQ(se.line(), 12u);
        EXPECT_EQ(se.code(), 3);
    }
    // With a null message, what() must still return an empty string, not a null pointer.
    StdException empty(nullptr, 0, nullptr, 0);
    EXPECT_STREQ(empty.what(), "");
}

} // namespace
