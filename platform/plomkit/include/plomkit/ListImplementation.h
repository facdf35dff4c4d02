#ifndef PLOMKIT_LISTIMPLEMENTATION_H
#define PLOMKIT_LISTIMPLEMENTATION_H

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include <plomkit/PlomkitExport.h>

// A growable ordered array of fixed-size elements, copied byte by byte. It
// owns the array, never what the elements point to. Small elements that fit
// in the room of the array's pointer are held inside the list itself; the
// array is allocated only when they outgrow it (pointers into the elements,
// as ever, last until the list next grows).
class PLOMKIT_API ListImplementation {
public:
    // Starts with count elements copied from items (null items: none).
    // pool must be null (the list always allocates on its own); growBy is
    // the number of elements by which the array grows when full.
    ListImplementation(const void* items, unsigned count, void* pool, unsigned elementSize, unsigned growBy);
    ListImplementation(const ListImplementation& other);
    ListImplementation& operator=(const ListImplementation& other);
    ~ListImplementation()
    {
        if (allocated())
            releaseArray();
    }

    // Appends count elements copied from items.
    void appendItems(const void* items, unsigned count);
    // Inserts one element copied from item before position index; an index
    // at or beyond the end appends.
    void insert_at(unsigned index, const void* item);
    // Removes the element at index; an index beyond the end does nothing.
    void remove(unsigned index);
    // Frees the array; the list is empty afterwards and can be used again.
    void deleteItems();
    // Empties the list, keeping its array for the elements appended next.
    void clear() noexcept { count_ = 0; }

    unsigned count() const { return count_; }
    // How many elements the allocated array has room for; 0 while there is
    // none (elements held inside the list need no array).
    unsigned capacity() const { return allocated() ? capacity_ : 0; }
    unsigned elementSize() const { return elementSize_; }
    // The element array (null while the list holds none).
    void* items() const { return count_ ? storage() : nullptr; }
    void* itemAt(unsigned index) const
    {
        if (index >= count_) [[unlikely]]
            outOfRange();
        return storage() + static_cast<std::size_t>(index) * elementSize_;
    }

protected:
    // An empty list; the same as the general constructor without items,
    // made in place (lists are made and dropped by the dozen per request).
    ListImplementation(unsigned elementSize, unsigned growBy) noexcept
        : count_(0),
          capacity_(0),
          elementSize_(elementSize ? elementSize : 1),
          growBy_(growBy == 0            ? 8
                  : growBy < 0x80000000u ? growBy
                                         : 0x7FFFFFFFu),
          allocated_(0)
    {
        capacity_ = inlineCapacity();
    }

    // Appends one element of size bytes, the list's element size: copied in
    // place while there is room, else through appendItems, which regrows.
    void appendOne(const void* item, std::size_t size)
    {
        if (count_ < capacity_) {
            std::memcpy(storage() + static_cast<std::size_t>(count_) * size, item, size);
            ++count_;
        } else {
            appendItems(item, 1);
        }
    }

private:
    [[noreturn]] static void outOfRange();
    // Bytes held inside the list, in the room of the array's pointer, for
    // elements of at most 8-byte alignment.
    static constexpr unsigned inlineBytes = 8;

    void reserve(unsigned needed);
    // The allocated array is given the largest power of two that divides
    // the element size (an element's alignment always divides its size).
    // Where that is more than malloc guarantees (twice a pointer's width:
    // 8 bytes on 32-bit systems), the array comes from the aligned
    // operator new instead.
    bool overAligned() const { return (elementSize_ & (0u - elementSize_)) > 2 * sizeof(void*); }
    void releaseArray();
    // How many elements fit inside the list (none of more than 8 bytes).
    unsigned inlineCapacity() const { return elementSize_ <= inlineBytes ? inlineBytes / elementSize_ : 0; }
    bool allocated() const { return allocated_ != 0; }
    unsigned char* storage() const { return allocated() ? items_ : const_cast<unsigned char*>(inline_); }

    union {
        unsigned char* items_ = nullptr; // the allocated array
        alignas(8) unsigned char inline_[inlineBytes];
    };
    unsigned count_ = 0;
    unsigned capacity_ = 0;
    unsigned elementSize_;
    unsigned growBy_ : 31;
    unsigned allocated_ : 1; // the elements are in items_
};

#endif
