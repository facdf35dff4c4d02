/*
 * Keeps a type-erased growable array of fixed-size elements, copied byte by byte. Elements start
 * in inline storage. reserve moves them to a heap array grown in growBy_ steps, using malloc and
 * realloc or, for over-aligned sizes, aligned operator new. releaseArray frees with the matching
 * call. storage() names whichever array is current, so any pointer into it must be fetched again
 * after growth.
 */
#include <plomkit/ListImplementation.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Returns the lowest set bit of the element size, the largest power of two that divides it: a
// 24-byte element gives 8.
std::align_val_t arrayAlignment(unsigned elementSize)
{
    return static_cast<std::align_val_t>(elementSize & (0u - elementSize));
}

} // namespace

// An element size of 0 counts as 1. A growBy of 0 becomes 8, and values of 2^31 or more are capped
// at 0x7FFFFFFF.
ListImplementation::ListImplementation(const void* items, unsigned count, void* /*pool*/, unsigned elementSize,
                                       unsigned growBy)
    : elementSize_(elementSize ? elementSize : 1),
      growBy_(growBy == 0            ? 8
              : growBy < 0x80000000u ? growBy
                                     : 0x7FFFFFFFu),
      allocated_(0)
{
    capacity_ = inlineCapacity();
    if (items != nullptr && count != 0)
        appendItems(items, count);
}

ListImplementation::ListImplementation(const ListImplementation& other)
    : elementSize_(other.elementSize_), growBy_(other.growBy_), allocated_(0)
{
    capacity_ = inlineCapacity();
    if (other.count_ != 0)
        appendItems(other.storage(), other.count_);
}

// Frees any heap array and resets to inline storage before copying, so the copy never shares the
// other list's array.
ListImplementation& ListImplementation::operator=(const ListImplementation& other)
{
    if (this != &other) {
        deleteItems();
        elementSize_ = other.elementSize_;
        growBy_ = other.growBy_;
        capacity_ = inlineCapacity();
        if (other.count_ != 0)
            appendItems(other.storage(), other.count_);
    }
    return *this;
}

void ListImplementation::reserve(unsigned needed)
{
    if (needed <= capacity_)
        return;
    if (needed < count_) // wrapped around
        throw std::length_error("list too long");
    unsigned capacity = capacity_;
    // Grows in whole steps: capacity 4, growBy 8 and 13 needed give 12, then 20.
    while (capacity < needed)
        capacity += growBy_;
    // Elements held inside the list move to the first allocated array.
    const bool wasAllocated = allocated();
    void* grown = nullptr;
    if (overAligned()) {
        grown = ::operator new(static_cast<size_t>(capacity) * elementSize_, arrayAlignment(elementSize_));
        if (count_ != 0)
            std::memcpy(grown, storage(), static_cast<size_t>(count_) * elementSize_);
        if (wasAllocated)
            releaseArray();
    } else {
        // realloc keeps the existing elements; a first heap array comes from malloc, and the
        // inline elements are then copied into it.
        grown = wasAllocated ? std::realloc(items_, static_cast<size_t>(capacity) * elementSize_)
                             : std::malloc(static_cast<size_t>(capacity) * elementSize_);
        if (grown == nullptr)
            throw std::bad_alloc();
        if (!wasAllocated && count_ != 0)
            std::memcpy(grown, inline_, static_cast<size_t>(count_) * elementSize_);
    }
    items_ = static_cast<unsigned char*>(grown);
    allocated_ = 1;
    capacity_ = capacity;
}

void ListImplementation::appendItems(const void* items, unsigned count)
{
    if (items == nullptr || count == 0)
        return;
    if (count_ + count < count_)
        throw std::length_error("list too long");
    // items may lie in this list's own array, which regrowth may move.
    const unsigned char* source = static_cast<const unsigned char*>(items);
    size_t bytes = static_cast<size_t>(count) * elementSize_;
    const unsigned char* held = storage();
    bool inside = count_ != 0 && source >= held && source < held + static_cast<size_t>(count_) * elementSize_;
    size_t offset = inside ? static_cast<size_t>(source - held) : 0;
    reserve(count_ + count);
    if (inside)
        source = storage() + offset;
    // memmove, not memcpy: a source re-based into this array may overlap the destination past
    // count_.
    std::memmove(storage() + static_cast<size_t>(count_) * elementSize_, source, bytes);
    count_ += count;
}

void ListImplementation::insert_at(unsigned index, const void* item)
{
    if (item == nullptr)
        return;
    // An index at or past the end appends, so any index beyond count_ acts as count_.
    if (index >= count_) {
        appendItems(item, 1);
        return;
    }
    // Copy the element first: it may live in this list's array.
    unsigned char stack[64];
    unsigned char* copy = elementSize_ <= sizeof stack ? stack : static_cast<unsigned char*>(std::malloc(elementSize_));
    if (copy == nullptr)
        throw std::bad_alloc();
    std::memcpy(copy, item, elementSize_);
    // If growth throws, the heap copy is freed before rethrowing, and the list is left as it was.
    try {
        reserve(count_ + 1);
    } catch (...) {
        if (copy != stack)
            std::free(copy);
        throw;
    }
    unsigned char* at = storage() + static_cast<size_t>(index) * elementSize_;
    // Shifts the tail up one slot to open a gap at index: inserting at 1 into [a,b,c] moves b and
    // c, giving [a,_,b,c].
    std::memmove(at + elementSize_, at, static_cast<size_t>(count_ - index) * elementSize_);
    std::memcpy(at, copy, elementSize_);
    ++count_;
    if (copy != stack)
        std::free(copy);
}

void ListImplementation::remove(unsigned index)
{
    // An index past the end is ignored, not reported.
    if (index >= count_)
        return;
    unsigned char* at = storage() + static_cast<size_t>(index) * elementSize_;
    std::memmove(at, at + elementSize_, static_cast<size_t>(count_ - index - 1) * elementSize_);
    --count_;
}

void ListImplementation::releaseArray()
{
    if (overAligned())
        ::operator delete(items_, arrayAlignment(elementSize_));
    else
        std::free(items_);
}

void ListImplementation::deleteItems()
{
    // Leaves the list empty on inline storage, as after construction.
    if (allocated())
        releaseArray();
    allocated_ = 0;
    count_ = 0;
    capacity_ = inlineCapacity();
}

void ListImplementation::outOfRange()
{
    throw std::out_of_range("list index out of range");
}
