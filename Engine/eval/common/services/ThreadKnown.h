#ifndef NORVEXA_SERVICES_THREADKNOWN_H
#define NORVEXA_SERVICES_THREADKNOWN_H

// The calling thread's object of type T, held by threadOwned and reached,
// once made, through a plain thread-local pointer: a load and a test, without
// the guard of a thread-local object. T tells through closed() that it has
// been destroyed with its thread, and calls forget() from its destructor; a
// closed object is never known again. Windows keeps no such pointer: there a
// thread-local variable touched while the thread ends is made anew (see
// ThreadOwned.h), so every call goes to threadOwned.
#include <plomkit/ThreadOwned.h>

template <class T>
class ThreadKnown {
public:
    // The thread's object, made on the first call.
    static T& get()
    {
#if !defined(_WIN32)
        if (T* known = known_) [[likely]]
            return *known;
#endif
        return made();
    }

    // The thread's object when one was made, or null: a thread that has
    // made none neither makes it nor registers its destructor. (Windows
    // makes it.)
    static T* ifMade()
    {
#if !defined(_WIN32)
        return known_;
#else
        return &made();
#endif
    }

    // From T's destructor.
    static void forget() noexcept
    {
#if !defined(_WIN32)
        known_ = nullptr;
#endif
    }

private:
    // Kept out of get(), so that its quick road stays a load and a test.
    [[gnu::noinline]] static T& made()
    {
        T& object = threadOwned<T>([] {});
#if !defined(_WIN32)
        if (!object.closed())
            known_ = &object;
#endif
        return object;
    }

#if !defined(_WIN32)
    static inline thread_local T* known_ = nullptr;
#endif
};

#endif
