#include <thread>

#include <gtest/gtest.h>

#include "services/KeptBlockList.h"

namespace {

struct Small {
    long words[3];
};

using Blocks = KeptBlockList<Small, 2>;

// Run on a thread of its own, so that no earlier test left blocks behind.
template <class Body>
void onFreshThread(Body body)
{
    std::thread(body).join();
}

} // namespace

TEST(KeptBlockList, ReleasedBlocksComeBackUpToTheLimitAndOnlyOnTheirThread)
{
    onFreshThread([] {
        void* a = Blocks::allocate(sizeof(Small));
        void* b = Blocks::allocate(sizeof(Small));
        void* c = Blocks::allocate(sizeof(Small));
        Blocks::release(a, sizeof(Small));
        Blocks::release(b, sizeof(Small));
        Blocks::release(c, sizeof(Small)); // past the limit: to the heap
        Blocks::release(nullptr, sizeof(Small));

        void* seenElsewhere = nullptr;
        std::thread([&] {
            seenElsewhere = Blocks::allocate(sizeof(Small));
            Blocks::release(seenElsewhere, sizeof(Small));
        }).join();

        void* first = Blocks::allocate(sizeof(Small));
        void* second = Blocks::allocate(sizeof(Small));
        if (keepReleasedBlocks) {
            EXPECT_EQ(first, b);
            EXPECT_EQ(second, a);
            EXPECT_NE(seenElsewhere, a);
            EXPECT_NE(seenElsewhere, b);
        }
        EXPECT_NE(first, second);
        Blocks::release(first, sizeof(Small));
        Blocks::release(second, sizeof(Small));
    });
}

TEST(KeptBlockList, BlocksOfAnotherSizeAreNeverKept)
{
    // A larger class made from the owner releases larger blocks; keeping one
    // would hand it out for an owner later and take a place in the list.
    onFreshThread([] {
        constexpr std::size_t larger = sizeof(Small) + 16;
        void* big = Blocks::allocate(larger);
        void* a = Blocks::allocate(sizeof(Small));
        void* b = Blocks::allocate(sizeof(Small));
        Blocks::release(big, larger);
        Blocks::release(a, sizeof(Small));
        Blocks::release(b, sizeof(Small));
        void* first = Blocks::allocate(sizeof(Small));
        void* second = Blocks::allocate(sizeof(Small));
        if (keepReleasedBlocks) {
            EXPECT_EQ(first, b);
            EXPECT_EQ(second, a);
        }
        Blocks::release(first, sizeof(Small));
        Blocks::release(second, sizeof(Small));
    });
}
