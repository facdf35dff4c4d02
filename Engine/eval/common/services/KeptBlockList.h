#ifndef NORVEXA_SERVICES_KEPTBLOCKLIST_H
#define NORVEXA_SERVICES_KEPTBLOCKLIST_H

// Blocks of one class kept per thread for reuse: the storage behind that
// class's own operator new and delete, for objects that every new expression
// makes and that its environment deletes again. Only blocks of exactly
// sizeof(Owner) are kept, so larger classes made from Owner go to the heap;
// at most Limit are kept per thread, none under AddressSanitizer. Once the
// thread's storage is being destroyed, blocks released later go back to the
// heap.
#include <cstddef>
#include <new>

#include "services/ReleasedBlocks.h"
#include "services/ThreadKnown.h"

template <class Owner, unsigned Limit>
class KeptBlockList {
public:
    static void* allocate(std::size_t size)
    {
        if (size == sizeof(Owner)) {
            if (void* block = kept().take())
                return block;
        }
        return ::operator new(size);
    }

    static void release(void* block, std::size_t size) noexcept
    {
        if (block == nullptr)
            return;
        if (size == sizeof(Owner)) {
            try {
                if (kept().keep(block))
                    return;
            } catch (...) {
                // The thread's list could not be made: the block goes back
                // to the heap.
            }
        }
        ::operator delete(block);
    }

    KeptBlockList() = default;
    KeptBlockList(const KeptBlockList&) = delete;
    KeptBlockList& operator=(const KeptBlockList&) = delete;
    ~KeptBlockList()
    {
        ThreadKnown<KeptBlockList>::forget();
        alive_ = false;
        while (head_ != nullptr) {
            FreeBlock* block = head_;
            head_ = block->next;
            ::operator delete(block);
        }
    }

    bool closed() const { return !alive_; }

private:
    static constexpr unsigned keptBlocks = keepReleasedBlocks ? Limit : 0;

    struct FreeBlock {
        FreeBlock* next;
    };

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

    static KeptBlockList& kept() { return ThreadKnown<KeptBlockList>::get(); }

    FreeBlock* head_ = nullptr;
    unsigned count_ = 0;
    bool alive_ = true;
};

#endif
