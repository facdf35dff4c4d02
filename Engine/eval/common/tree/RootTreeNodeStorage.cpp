// The storage of result roots: the block of the root released last on a
// thread is kept for the next root made there.
#include <new>

#include <plomkit/ThreadOwned.h>

#include "tree/RootTreeNode.h"

namespace {

// Every new expression's first evaluation makes a root and its release
// frees it. A root is larger than the heap's small blocks, and the heap
// serves such a request by first merging every small block freed since (a
// new expression's validation frees many), which costs far more than the
// root itself; the kept block spares that. Under AddressSanitizer nothing
// is kept, so that it still sees every use of a released root.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool keepBlock = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool keepBlock = false;
#else
constexpr bool keepBlock = true;
#endif
#else
constexpr bool keepBlock = true;
#endif

// Freed when the thread ends; a root released after that (in the exit of
// the process) goes back to the heap.
struct SpareRoot;

#if !defined(_WIN32)
// The calling thread's SpareRoot once a root was released there: a plain
// pointer, so that making a root before any was released (a thread's first
// one) neither makes the thread's object nor registers its destructor.
// Cleared when the SpareRoot goes. Windows keeps no such copy: there a
// thread-local variable touched while the thread ends is made anew (see
// ThreadOwned.h).
thread_local SpareRoot* knownSpare = nullptr;
#endif

struct SpareRoot {
    void* raw = nullptr;
    bool closed = false;
    SpareRoot() = default;
    SpareRoot(const SpareRoot&) = delete;
    SpareRoot& operator=(const SpareRoot&) = delete;
    ~SpareRoot()
    {
#if !defined(_WIN32)
        knownSpare = nullptr;
#endif
        ::operator delete(raw);
        raw = nullptr;
        closed = true;
    }
};

// The thread's SpareRoot, made on the first release.
SpareRoot& spareRoot()
{
    SpareRoot& spare = threadOwned<SpareRoot>([] {});
#if !defined(_WIN32)
    if (!spare.closed)
        knownSpare = &spare;
#endif
    return spare;
}

// The thread's SpareRoot when one was made, or null.
SpareRoot* madeSpareRoot()
{
#if !defined(_WIN32)
    return knownSpare;
#else
    return &spareRoot();
#endif
}

} // namespace

void* RootTreeNode::operator new(std::size_t size)
{
    if (keepBlock && size == sizeof(RootTreeNode)) {
        SpareRoot* spare = madeSpareRoot();
        if (void* raw = spare != nullptr ? spare->raw : nullptr) {
            spare->raw = nullptr;
            return raw;
        }
    }
    return ::operator new(size);
}

void RootTreeNode::operator delete(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (keepBlock && size == sizeof(RootTreeNode)) {
        SpareRoot& spare = spareRoot();
        if (spare.raw == nullptr && !spare.closed) {
            spare.raw = block;
            return;
        }
    }
    ::operator delete(block);
}
