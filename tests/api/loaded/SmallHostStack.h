#ifndef NORVEXA_TESTS_API_LOADED_SMALLHOSTSTACK_H
#define NORVEXA_TESTS_API_LOADED_SMALLHOSTSTACK_H

// A host thread of a small stack, as a debugger may run its requests on:
// a test runs an entry point's work there to show it fits. The sanitizer
// build runs the same work on a stack as much larger as its frames are.

#include <pthread.h>

#include <cstddef>
#include <functional>

#include <gtest/gtest.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVEXA_SMALL_STACK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(NORVEXA_SMALL_STACK_SANITIZED)
// AddressSanitizer's unoptimised frames are some fifteen times larger.
constexpr std::size_t smallHostStack = 16 * 256 * 1024;
#else
constexpr std::size_t smallHostStack = 256 * 1024;
#endif

// Runs the work on a new host thread of the given stack size and waits.
inline void onStackOf(std::size_t size, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, size), 0);
    auto* job = new std::function<void()>(work);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* own = static_cast<std::function<void()>*>(argument);
            (*own)();
            delete own;
            return nullptr;
        },
        job);
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        delete job;
        FAIL() << "no thread";
    }
    pthread_join(thread, nullptr);
}

#endif
