#include <plomkit/ListImplementation.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

ListImplementation::ListImplementation(const void* items, unsigned count, void* /*pool*/, unsigned elementSize,
                                       unsigned growBy)
    : elementSize_(elementSize ? elementSize : 1), growBy_(growBy ? growBy : 8)
{
    if (items != nullptr && count != 0)
        appendItems(items, count);
}

ListImplementation::ListImplementation(const ListImplementation& other)
    : elementSize_(other.elementSize_), growBy_(other.growBy_)
{
    if (other.count_ != 0)
        appendItems(other.items_, other.count_);
}

ListImplementation& ListImplementation::operator=(const ListImplementation& other)
{
    if (this != &other) {
        deleteItems();
        elementSize_ = other.elementSize_;
        growBy_ = other.growBy_;
        if (other.count_ != 0)
            appendItems(other.items_, other.count_);
    }
    return *this;
}

ListImplementation::~ListImplementation()
{
    std::free(items_);
}

void ListImplementation::reserve(unsigned needed)
{
    if (needed <= capacity_)
        return;
    if (needed < count_) // wrapped around
        throw std::length_error("list too long");
    unsigned capacity = capacity_;
    while (capacity < needed)
        capacity += growBy_;
    void* grown = std::realloc(items_, static_cast<size_t>(capacity) * elementSize_);
    if (grown == nullptr)
        throw std::bad_alloc();
    items_ = static_cast<unsigned char*>(grown);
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
    bool inside = items_ != nullptr && source >= items_ && source < items_ + static_cast<size_t>(count_) * elementSize_;
    size_t offset = inside ? static_cast<size_t>(source - items_) : 0;
    reserve(count_ + count);
    if (inside)
        source = items_ + offset;
    std::memmove(items_ + static_cast<size_t>(count_) * elementSize_, source, bytes);
    count_ += count;
}

void ListImplementation::insert_at(unsigned index, const void* item)
{
    if (item == nullptr)
        return;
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
    try {
        reserve(count_ + 1);
    } catch (...) {
        if (copy != stack)
            std::free(copy);
        throw;
    }
    unsigned char* at = items_ + static_cast<size_t>(index) * elementSize_;
    std::memmove(at + elementSize_, at, static_cast<size_t>(count_ - index) * elementSize_);
    std::memcpy(at, copy, elementSize_);
    ++count_;
    if (copy != stack)
        std::free(copy);
}

void ListImplementation::remove(unsigned index)
{
    if (index >= count_)
        return;
    unsigned char* at = items_ + static_cast<size_t>(index) * elementSize_;
    std::memmove(at, at + elementSize_, static_cast<size_t>(count_ - index - 1) * elementSize_);
    --count_;
}

void ListImplementation::deleteItems()
{
    std::free(items_);
    items_ = nullptr;
    count_ = 0;
    capacity_ = 0;
}

void* ListImplementation::itemAt(unsigned index) const
{
    if (index >= count_)
        throw std::out_of_range("list index out of range");
    return items_ + static_cast<size_t>(index) * elementSize_;
}
