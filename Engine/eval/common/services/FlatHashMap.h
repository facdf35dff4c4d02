#ifndef NORVEXA_SERVICES_FLATHASHMAP_H
#define NORVEXA_SERVICES_FLATHASHMAP_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// A hash map from plain keys (integers, pointers) to plain values, held in
// one array: open addressing with linear probing, so that no key costs an
// allocation of its own. The array is made by the first insert and doubles
// whenever it would be more than half full; clear() keeps it, so a map
// filled again after each clear allocates nothing more. A pointer to a value
// stays valid until the next insert or erase.
template <class Key, class Value>
class FlatHashMap {
    static_assert(std::is_integral_v<Key> || std::is_pointer_v<Key>, "keys are integers or pointers");
    static_assert(sizeof(Key) <= sizeof(std::uint64_t), "keys are at most 64 bits");
    static_assert(std::is_trivially_copyable_v<Value> && std::is_default_constructible_v<Value>, "values are plain");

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
        for (std::size_t i = home(key);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.full)
                return nullptr;
            if (slot.key == key)
                return &slot.value;
        }
    }
    bool contains(Key key) const { return find(key) != nullptr; }

    // The value of key, which is value when key was absent, and whether key
    // was inserted. Throws std::bad_alloc, leaving the map as it was, when
    // the array cannot grow.
    std::pair<Value*, bool> insert(Key key, const Value& value)
    {
        if (Value* known = find(key))
            return {known, false};
        if ((count_ + 1) * 2 > capacity())
            grow();
        return {&place(key, value), true};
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
            if (!slots_[hole].full)
                return false;
            if (slots_[hole].key == key)
                break;
        }
        // Backward shift: each key of the run after the hole that may sit
        // there (its home does not lie after the hole, cyclically, up to
        // its own slot) moves in, and its slot becomes the hole.
        for (std::size_t i = (hole + 1) & mask_; slots_[i].full; i = (i + 1) & mask_) {
            const std::size_t wanted = home(slots_[i].key);
            const bool staysAfterHole = hole <= i ? (hole < wanted && wanted <= i) : (hole < wanted || wanted <= i);
            if (staysAfterHole)
                continue;
            slots_[hole] = slots_[i];
            hole = i;
        }
        slots_[hole].full = false;
        --count_;
        return true;
    }

    // Leaves the map empty, keeping its array.
    void clear()
    {
        if (count_ == 0)
            return;
        for (std::size_t i = 0; i < capacity(); ++i)
            slots_[i].full = false;
        count_ = 0;
    }

private:
    struct Slot {
        Key key{};
        Value value{};
        bool full = false;
    };

    static constexpr std::size_t firstCapacity = 16;

    std::size_t capacity() const { return slots_ ? mask_ + 1 : 0; }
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
    // Puts a key known to be absent into a slot, the array having room.
    Value& place(Key key, const Value& value)
    {
        std::size_t i = home(key);
        while (slots_[i].full)
            i = (i + 1) & mask_;
        slots_[i].key = key;
        slots_[i].value = value;
        slots_[i].full = true;
        ++count_;
        return slots_[i].value;
    }
    void grow()
    {
        const std::size_t old = capacity();
        const std::size_t wanted = old == 0 ? firstCapacity : old * 2;
        if (wanted < old)
            throw std::bad_alloc();
        std::unique_ptr<Slot[]> before = std::make_unique<Slot[]>(wanted);
        before.swap(slots_);
        mask_ = wanted - 1;
        unsigned bits = 0;
        while ((std::size_t(1) << bits) < wanted)
            ++bits;
        shift_ = 64 - bits;
        count_ = 0;
        for (std::size_t i = 0; i < old; ++i)
            if (before[i].full)
                place(before[i].key, before[i].value);
    }

    std::unique_ptr<Slot[]> slots_;
    std::size_t mask_ = 0;
    std::size_t count_ = 0;
    unsigned shift_ = 64;
};

#endif
