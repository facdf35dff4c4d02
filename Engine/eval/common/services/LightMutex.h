#ifndef NORVEXA_SERVICES_LIGHTMUTEX_H
#define NORVEXA_SERVICES_LIGHTMUTEX_H

#include <atomic>

// A mutual-exclusion lock for the short sections that every entry point
// passes through (the sets of live handles, the arena's block pool). Taking
// and giving back a free lock is one atomic exchange each, a fraction of a
// std::mutex's cost; a thread that finds it held sleeps until the holder
// gives it back. Not recursive. It can be constant-initialised, on Windows
// too, where std::mutex cannot.
//
// On Windows the lock is the system's slim reader/writer lock, taken
// exclusively: the C++ run-time there (GCC 12 without a platform wait) waits
// on an atomic through a condition variable that can miss the wake-up, and a
// thread waiting for the lock would then sleep for ever.
class LightMutex {
public:
    constexpr LightMutex() = default;
    LightMutex(const LightMutex&) = delete;
    LightMutex& operator=(const LightMutex&) = delete;

#if defined(_WIN32)
    void lock();
    bool try_lock();
    void unlock();

private:
    void* slimLock_ = nullptr; // an SRWLOCK: one pointer-sized word, zero when free
#else
    void lock()
    {
        int expected = unlocked;
        if (state_.compare_exchange_strong(expected, held, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        // Marked as awaited while this thread waits, so that the unlock
        // wakes a sleeper.
        while (state_.exchange(awaited, std::memory_order_acquire) != unlocked)
            state_.wait(awaited, std::memory_order_relaxed);
    }

    bool try_lock()
    {
        int expected = unlocked;
        return state_.compare_exchange_strong(expected, held, std::memory_order_acquire, std::memory_order_relaxed);
    }

    void unlock()
    {
        if (state_.exchange(unlocked, std::memory_order_release) == awaited)
            state_.notify_one();
    }

private:
    static constexpr int unlocked = 0;
    static constexpr int held = 1;
    static constexpr int awaited = 2; // held, and a thread may be waiting

    std::atomic<int> state_{unlocked};
#endif
};

#endif
