#ifndef NORVEXA_SERVICES_FLATHASHMAP_H
#define NORVEXA_SERVICES_FLATHASHMAP_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A hash map from plain keys (integers, pointers) to plain values, held in
// one block: open addressing with linear probing, so that no key costs an
// allocation of its own. The block is made by the first insert and doubles
// whenever it would be more than half full; clear() keeps it, so a map
// filled again after each clear allocates nothing more. A pointer to a value
// stays valid until the next insert or erase.
//
// The block holds a byte per slot that tells whether the slot is full, then
// the slots: making or clearing the map writes only those bytes.
template <class Key, class Value>
class FlatHashMap {
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>, "keys are integers or pointers");
    static_assert(sizeof(Key) <= sizeof(std::uint64_t), "keys are at most 64 bits");
    static_assert(std::is_trivially_copyable_v<Value> && std::is_trivially_default_constructible_v<Value>,
                  "values are plain");

public:
    FlatHashMap() = default;
    FlatHashMap(const FlatHashMap&) = delete;
    FlatHashMap& operator=(const FlatHashMap&) = delete;

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

    // The value of key; null when key is absent.
    Value* find(Key key) { return const_cast<Value*>(std::as_const(*this).find(key)); }
    const Value* find(Key key) const
    {
        if (count_ == 0)
            return nullptr;
        for (std::size_t i = home(key); full_[i]; i = (i + 1) & mask_)
            if (slots_[i].key == key)
                return &slots_[i].value;
        return nullptr;
    }
    bool contains(Key key) const { return find(key) != nullptr; }

    // No place: see find(key, place).
    static constexpr std::size_t noPlace = SIZE_MAX;
    // find(key), also telling, when key is absent and the block has room for
    // one more key, the place an insert of key would take (else noPlace): an
    // insertAt that follows, the map unchanged, inserts there without probing
    // again.
    Value* find(Key key, std::size_t& place)
    {
        place = noPlace;
        if (full_ == nullptr)
            return nullptr;
        std::size_t i = home(key);
        for (; full_[i]; i = (i + 1) & mask_)
            if (slots_[i].key == key)
                return &slots_[i].value;
        if ((count_ + 1) * 2 <= mask_ + 1)
            place = i;
        return nullptr;
    }
    // Inserts key with value at a place, not noPlace, that find(key, place)
    // gave. The map must not have changed since: a place from before a change
    // may be full, or no longer be reached from key's home, or leave the
    // block more than half full.
    Value& insertAt(std::size_t place, Key key, const Value& value) { return fill(place, key, value); }

    // The value of key, which is value when key was absent, and whether key
    // was inserted. Throws std::bad_alloc, leaving the map as it was, when
    // the block cannot grow.
    std::pair<Value*, bool> insert(Key key, const Value& value)
    {
        if (block_) {
            std::size_t i = home(key);
            for (; full_[i]; i = (i + 1) & mask_)
                if (slots_[i].key == key)
                    return {&slots_[i].value, false};
            if ((count_ + 1) * 2 <= mask_ + 1)
                return {&fill(i, key, value), true};
        }
        grow();
        return {&place(key, value), true};
    }
    // Makes room for keys keys at once: inserts up to that many then grow
    // the block no more. Throws std::bad_alloc as insert does.
    void reserve(std::size_t keys)
    {
        std::size_t wanted = firstCapacity;
        while (wanted < keys * 2 && wanted <= SIZE_MAX / 2)
            wanted *= 2;
        if (wanted > capacity())
            grow(wanted);
    }
    // key's value becomes value, key inserted when absent.
    Value& assign(Key key, const Value& value)
    {
        const std::pair<Value*, bool> slot = insert(key, value);
        *slot.first = value;
        return *slot.first;
    }

    // Takes key out; answers whether it was there.
    bool erase(Key key)
    {
        if (count_ == 0)
            return false;
        std::size_t hole = home(key);
        for (;; hole = (hole + 1) & mask_) {
            if (!full_[hole])
                return false;
            if (slots_[hole].key == key)
                break;
        }
        // Backward shift: each key of the run after the hole that may sit
        // there (its home does not lie after the hole, cyclically, up to
        // its own slot) moves in, and its slot becomes the hole.
        for (std::size_t i = (hole + 1) & mask_; full_[i]; i = (i + 1) & mask_) {
            const std::size_t wanted = home(slots_[i].key);
            const bool staysAfterHole = hole <= i ? (hole < wanted && wanted <= i) : (hole < wanted || wanted <= i);
            if (staysAfterHole)
                continue;
            slots_[hole] = slots_[i];
            hole = i;
        }
        full_[hole] = 0;
        --count_;
        return true;
    }

    // Leaves the map empty, keeping its block.
    void clear()
    {
        if (count_ == 0)
            return;
        std::memset(full_, 0, mask_ + 1);
        count_ = 0;
    }

    // The slots of the block held (none before the first insert).
    std::size_t capacity() const { return block_ ? mask_ + 1 : 0; }

private:
    struct Slot {
        Key key;
        Value value;
    };
    struct FreeBlock {
        void operator()(unsigned char* block) const { std::free(block); }
    };

    // At least 16 bytes of full marks, so that the slots after them are
    // aligned as malloc aligns.
    static constexpr std::size_t firstCapacity = 16;

    // Fibonacci hashing: the high bits of the key times 2^64 over the golden
    // ratio spread keys that differ in any bits, aligned pointers too.
    std::size_t home(Key key) const
    {
        std::uint64_t bits;
        if constexpr (std::is_pointer_v<Key>)
            bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        else
            bits = static_cast<std::uint64_t>(key);
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    // Puts a key known to be absent into a slot, the block having room.
    Value& place(Key key, const Value& value)
    {
        std::size_t i = home(key);
        while (full_[i])
            i = (i + 1) & mask_;
        return fill(i, key, value);
    }
    Value& fill(std::size_t i, Key key, const Value& value)
    {
        slots_[i].key = key;
        slots_[i].value = value;
        full_[i] = 1;
        ++count_;
        return slots_[i].value;
    }
    void grow()
    {
        const std::size_t old = capacity();
        grow(old == 0 ? firstCapacity : old * 2);
    }
    // Moves the keys into a new block of wanted slots, a power of two no
    // smaller than the block held.
    void grow(std::size_t wanted)
    {
        const std::size_t old = capacity();
        if (wanted < old || wanted > SIZE_MAX / (sizeof(Slot) + 1))
            throw std::bad_alloc();
        std::unique_ptr<unsigned char[], FreeBlock> block(
            static_cast<unsigned char*>(std::malloc(wanted * (sizeof(Slot) + 1))));
        if (!block)
            throw std::bad_alloc();
        std::memset(block.get(), 0, wanted);
        const unsigned char* oldFull = full_;
        const Slot* oldSlots = slots_;
        block.swap(block_);
        full_ = block_.get();
        slots_ = reinterpret_cast<Slot*>(block_.get() + wanted);
        mask_ = wanted - 1;
        unsigned bits = 0;
        while ((std::size_t(1) << bits) < wanted)
            ++bits;
        shift_ = 64 - bits;
        count_ = 0;
        for (std::size_t i = 0; i < old; ++i)
            if (oldFull[i])
                place(oldSlots[i].key, oldSlots[i].value);
    }

    std::unique_ptr<unsigned char[], FreeBlock> block_;
    unsigned char* full_ = nullptr;
    Slot* slots_ = nullptr;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};

#endif
