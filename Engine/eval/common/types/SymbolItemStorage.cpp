// The storage of symbols: blocks kept per thread for reuse. A new expression
// makes a symbol for every variable it names and the environment deletes
// them when the expression is freed; the next expression takes their blocks
// again instead of going to the heap for each. Only plain symbols are kept,
// not the larger kinds made from them.
#include <new>

#include <plomkit/ThreadOwned.h>

#include "services/ReleasedBlocks.h"
#include "types/SymbolItem.h"

namespace {

constexpr unsigned keptBlocks = keepReleasedBlocks ? 64 : 0;

struct FreeBlock {
    FreeBlock* next;
};

class KeptSymbols;

#if !defined(_WIN32)
// The calling thread's KeptSymbols once made: a plain pointer, read without
// the guard of a thread-local object on every symbol made or released.
// Cleared when the KeptSymbols goes. Windows keeps no such copy: there a
// thread-local variable touched while the thread ends is made anew (see
// ThreadOwned.h).
thread_local KeptSymbols* knownSymbols = nullptr;
#endif

// One thread's kept blocks. Once the thread's storage is being destroyed,
// blocks released later go back to the heap.
class KeptSymbols {
public:
    KeptSymbols() = default;
    KeptSymbols(const KeptSymbols&) = delete;
    KeptSymbols& operator=(const KeptSymbols&) = delete;
    ~KeptSymbols()
    {
#if !defined(_WIN32)
        knownSymbols = nullptr;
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

// Kept out of keptSymbols, so that its quick road stays a load and a test.
[[gnu::noinline]] KeptSymbols& madeSymbols()
{
    KeptSymbols& scopes = threadOwned<KeptSymbols>([] {});
#if !defined(_WIN32)
    knownSymbols = &scopes;
#endif
    return scopes;
}

KeptSymbols& keptSymbols()
{
#if !defined(_WIN32)
    if (KeptSymbols* scopes = knownSymbols) [[likely]]
        return *scopes;
#endif
    return madeSymbols();
}

} // namespace

void* SymbolItem::operator new(std::size_t size)
{
    if (size == sizeof(SymbolItem)) {
        if (void* block = keptSymbols().take())
            return block;
    }
    return ::operator new(size);
}

void SymbolItem::operator delete(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (size == sizeof(SymbolItem) && keptSymbols().keep(block))
        return;
    ::operator delete(block);
}
