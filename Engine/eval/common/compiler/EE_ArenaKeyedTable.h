#ifndef NORVEXA_COMPILER_EE_ARENAKEYEDTABLE_H
#define NORVEXA_COMPILER_EE_ARENAKEYEDTABLE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "frontend/EE_StorageArena.h"

// A table of arena objects keyed by pointer, one element per key, each
// element carrying its own key (`tableKey()`); the table owns nothing. Its
// slots are probed linearly from the key's Fibonacci hash. They start in
// room held in place, so that a table that stays small costs the clearing of
// that room only, and double into arrays taken from the arena whenever half
// of them are full (the arrays left behind stay in the arena until it is
// emptied). A table that seldom stays within its room in place may leave it
// for 2^FirstGrowthBits times as many slots at once.
template <class T, class Key, unsigned InPlaceBits = 4, unsigned FirstGrowthBits = 1>
class EE_ArenaKeyedTable {
    static_assert(FirstGrowthBits >= 1, "a full room in place must grow");

public:
    explicit EE_ArenaKeyedTable(EE_StorageArena& arena) : arena_(arena) {}
    EE_ArenaKeyedTable(const EE_ArenaKeyedTable&) = delete;
    EE_ArenaKeyedTable& operator=(const EE_ArenaKeyedTable&) = delete;

    // The element of that key, or null.
    T* find(Key key) const
    {
        for (std::size_t i = slotOf(key, bits_);; i = (i + 1) & mask()) {
            T* element = slots_[i];
            if (element == nullptr || element->tableKey() == key)
                return element;
        }
    }

    // Enters an element whose key the table holds no element of.
    void add(T& element)
    {
        if (2 * (count_ + 1) > capacity())
            grow();
        place(slots_, bits_, element);
        ++count_;
    }

    std::size_t size() const { return count_; }
    std::size_t capacity() const { return std::size_t{1} << bits_; }

private:
    static std::size_t slotOf(Key key, unsigned bits)
    {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15u) >> (64 - bits));
    }
    std::size_t mask() const { return capacity() - 1; }

    static void place(T** slots, unsigned bits, T& element)
    {
        const std::size_t mask = (std::size_t{1} << bits) - 1;
        std::size_t i = slotOf(element.tableKey(), bits);
        while (slots[i] != nullptr)
            i = (i + 1) & mask;
        slots[i] = &element;
    }

    void grow()
    {
        const unsigned bits = bits_ + (slots_ == inPlace_ ? FirstGrowthBits : 1);
        const std::size_t room = std::size_t{1} << bits;
        T** slots = static_cast<T**>(arena_.allocate(room * sizeof(T*)));
        std::memset(slots, 0, room * sizeof(T*));
        for (std::size_t i = 0; i < capacity(); ++i)
            if (slots_[i] != nullptr)
                place(slots, bits, *slots_[i]);
        slots_ = slots;
        bits_ = bits;
    }

    EE_StorageArena& arena_;
    T** slots_ = inPlace_;
    unsigned bits_ = InPlaceBits;
    std::size_t count_ = 0;
    T* inPlace_[std::size_t{1} << InPlaceBits] = {};
};

#endif
