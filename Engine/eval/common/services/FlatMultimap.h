#ifndef NORVEXA_SERVICES_FLATMULTIMAP_H
#define NORVEXA_SERVICES_FLATMULTIMAP_H

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "services/FlatHashMap.h"

// Plain keys to lists of plain values, without an allocation per key: a
// flat map takes each key to the first entry of its list, and the entries
// of every list share one array, each naming the next of its list. Entries
// taken out are reused. clear() keeps both arrays.
//
// A list is in the order its inserts choose: push() puts a value first, and
// insert() after the leading values its test skips (a list kept sorted).
template <class Key, class Value>
class FlatMultimap {
    static_assert(std::is_trivially_copyable_v<Value> && std::is_default_constructible_v<Value>, "values are plain");

    struct Entry {
        Value value;
        unsigned next;
    };
    static constexpr unsigned none = ~0u;

public:
    // The values of one key, first to last.
    class Values {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Value;
            using difference_type = std::ptrdiff_t;
            using pointer = const Value*;
            using reference = const Value&;

            iterator() = default;
            const Value& operator*() const { return entries_[at_].value; }
            iterator& operator++()
            {
                at_ = entries_[at_].next;
                return *this;
            }
            iterator operator++(int)
            {
                iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const iterator& other) const { return at_ == other.at_; }

        private:
            friend class Values;
            iterator(const Entry* entries, unsigned at) : entries_(entries), at_(at) {}
            const Entry* entries_ = nullptr;
            unsigned at_ = none;
        };

        iterator begin() const { return iterator(entries_, first_); }
        iterator end() const { return iterator(entries_, none); }
        bool empty() const { return first_ == none; }

    private:
        friend class FlatMultimap;
        Values(const Entry* entries, unsigned first) : entries_(entries), first_(first) {}
        const Entry* entries_;
        unsigned first_;
    };

    FlatMultimap() = default;
    FlatMultimap(const FlatMultimap&) = delete;
    FlatMultimap& operator=(const FlatMultimap&) = delete;

    bool empty() const { return heads_.empty(); }

    // The values of key (none when key is absent); valid until the next
    // change of the map.
    Values values(Key key) const
    {
        const unsigned* head = heads_.find(key);
        return Values(entries_.data(), head != nullptr ? *head : none);
    }

    // Puts value first among the values of key.
    void push(Key key, const Value& value)
    {
        insert(key, value, [](const Value&) { return false; });
    }
    // Puts value after the leading values of key for which skip holds. On
    // an exception (no room) the map is left as it was.
    template <class Skip>
    void insert(Key key, const Value& value, Skip skip)
    {
        const unsigned entry = takeEntry(value);
        std::pair<unsigned*, bool> head{nullptr, false};
        try {
            head = heads_.insert(key, entry);
        } catch (...) {
            releaseEntry(entry);
            throw;
        }
        if (head.second) {
            entries_[entry].next = none;
            return;
        }
        unsigned* link = head.first;
        while (*link != none && skip(entries_[*link].value))
            link = &entries_[*link].next;
        entries_[entry].next = *link;
        *link = entry;
    }

    // Takes the first value of key that equals value out of its list;
    // answers whether there was one.
    bool erase(Key key, const Value& value)
    {
        unsigned* head = heads_.find(key);
        if (head == nullptr)
            return false;
        for (unsigned* link = head; *link != none; link = &entries_[*link].next) {
            if (entries_[*link].value == value) {
                const unsigned gone = *link;
                *link = entries_[gone].next;
                releaseEntry(gone);
                if (*head == none)
                    heads_.erase(key);
                return true;
            }
        }
        return false;
    }

    // Makes room for count values in all, so that the first inserts do not
    // grow the array of entries one step at a time.
    void reserve(std::size_t count) { entries_.reserve(count); }

    // Leaves the map empty, keeping its arrays.
    void clear()
    {
        heads_.clear();
        entries_.clear();
        free_ = none;
    }

    // The room held: the slots of the key map and the entries of the array.
    std::size_t capacity() const { return heads_.capacity() + entries_.capacity(); }

private:
    unsigned takeEntry(const Value& value)
    {
        if (free_ != none) {
            const unsigned entry = free_;
            free_ = entries_[entry].next;
            entries_[entry].value = value;
            return entry;
        }
        if (entries_.size() >= none)
            throw std::length_error("multimap too long");
        entries_.push_back(Entry{value, none});
        return static_cast<unsigned>(entries_.size() - 1);
    }
    void releaseEntry(unsigned entry)
    {
        entries_[entry].next = free_;
        free_ = entry;
    }

    FlatHashMap<Key, unsigned> heads_;
    std::vector<Entry> entries_;
    unsigned free_ = none;
};

#endif
