// The light lock excludes: threads that take it in turns never lose an
// update of shared data, and a thread finding it held waits (or, trying,
// is refused) until it is given back.

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "services/LightMutex.h"

namespace {

TEST(LightMutex, ThreadsTakingTurnsLoseNoUpdate)
{
    LightMutex lock;
    // Two words updated apart: a section entered by two threads at once
    // would leave them unequal or lose increments.
    long first = 0;
    long second = 0;
    constexpr int threads = 8;
    constexpr int rounds = 20000;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < rounds; ++i) {
                std::lock_guard<LightMutex> guard(lock);
                ++first;
                if (i % 64 == 0)
                    std::this_thread::yield();
                ++second;
            }
        });
    for (std::thread& w : workers)
        w.join();
    EXPECT_EQ(first, long(threads) * rounds);
    EXPECT_EQ(second, first);
}

TEST(LightMutex, AHeldLockRefusesATryAndWakesTheWaiterWhenGivenBack)
{
    LightMutex lock;
    lock.lock();
    EXPECT_FALSE(lock.try_lock());
    std::atomic<bool> entered{false};
    std::thread waiter([&] {
        std::lock_guard<LightMutex> guard(lock);
        entered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(entered.load());
    lock.unlock();
    waiter.join();
    EXPECT_TRUE(entered.load());
    ASSERT_TRUE(lock.try_lock());
    lock.unlock();
}

} // namespace
