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
struct SpareRoot {
    void* raw = nullptr;
    bool closed = false;
    SpareRoot() = default;
    SpareRoot(const SpareRoot&) = delete;
    SpareRoot& operator=(const SpareRoot&) = delete;
    ~SpareRoot()
    {
        ::operator delete(raw);
        raw = nullptr;
        closed = true;
    }
};

SpareRoot& spareRoot()
{
    return threadOwned<SpareRoot>([] {});
}

} // namespace

void* RootTreeNode::operator new(std::size_t size)
{
    if (keepBlock && size == sizeof(RootTreeNode)) {
        SpareRoot& spare = spareRoot();
        if (void* raw = spare.raw) {
            spare.raw = nullptr;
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
