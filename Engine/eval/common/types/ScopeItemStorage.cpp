// The storage of scopes: blocks kept per thread for reuse. A new expression
// makes its block scope and the file scope and the environment deletes them
// when the expression is freed; the next expression takes their blocks again
// instead of going to the heap for each. Only plain scopes are kept: class
// scopes keep their own blocks, other kinds go to the heap.
#include <new>

#include <plomkit/ThreadOwned.h>

#include "services/ReleasedBlocks.h"
#include "types/ScopeItem.h"

namespace {

constexpr unsigned keptBlocks = keepReleasedBlocks ? 16 : 0;

struct FreeBlock {
    FreeBlock* next;
};

class KeptScopes;

#if !defined(_WIN32)
// The calling thread's KeptScopes once made: a plain pointer, read without
// the guard of a thread-local object on every scope made or released.
// Cleared when the KeptScopes goes. Windows keeps no such copy: there a
// thread-local variable touched while the thread ends is made anew (see
// ThreadOwned.h).
thread_local KeptScopes* knownScopes = nullptr;
#endif

// One thread's kept blocks. Once the thread's storage is being destroyed,
// blocks released later go back to the heap.
class KeptScopes {
public:
    KeptScopes() = default;
    KeptScopes(const KeptScopes&) = delete;
    KeptScopes& operator=(const KeptScopes&) = delete;
    ~KeptScopes()
    {
#if !defined(_WIN32)
        knownScopes = nullptr;
#endif
        alive_ = false;
        while (head_ != nullptr) {
            FreeBlock* block = head_;
            head_ = block->next;
            ::operator delete(block);
        }
    }

    void* take()
    {
        FreeBlock* block = head_;
        if (block == nullptr)
            return nullptr;
        head_ = block->next;
        --count_;
        return block;
    }

    bool keep(void* memory)
    {
        if (!alive_ || count_ >= keptBlocks)
            return false;
        auto* block = static_cast<FreeBlock*>(memory);
        block->next = head_;
        head_ = block;
        ++count_;
        return true;
    }

private:
    FreeBlock* head_ = nullptr;
    unsigned count_ = 0;
    bool alive_ = true;
};

// Kept out of keptScopes, so that its quick road stays a load and a test.
[[gnu::noinline]] KeptScopes& madeScopes()
{
    KeptScopes& scopes = threadOwned<KeptScopes>([] {});
#if !defined(_WIN32)
    knownScopes = &scopes;
#endif
    return scopes;
}

KeptScopes& keptScopes()
{
#if !defined(_WIN32)
    if (KeptScopes* scopes = knownScopes) [[likely]]
        return *scopes;
#endif
    return madeScopes();
}

} // namespace

void* ScopeItem::operator new(std::size_t size)
{
    if (size == sizeof(ScopeItem)) {
        if (void* block = keptScopes().take())
            return block;
    }
    return ::operator new(size);
}

void ScopeItem::operator delete(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (size == sizeof(ScopeItem) && keptScopes().keep(block))
        return;
    ::operator delete(block);
}
