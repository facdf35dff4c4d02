#ifndef NORVEXA_TYPES_TYPECACHE_H
#define NORVEXA_TYPES_TYPECACHE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "HostRecords.h"
#include "services/FlatHashMap.h"

// The host type entries an evaluation environment has already resolved, by
// type index: the newest entry of each index, the entries the host's.
class TypeCache {
    using Entries = FlatHashMap<std::uint64_t, const _TYPE_ENTRY*>;

public:
    TypeCache() = default;
    ~TypeCache() { clearCache(); }
    TypeCache(const TypeCache&) = delete;
    TypeCache& operator=(const TypeCache&) = delete;

    // The newest entry of the current environment's cache for index; null
    // when none.
    static const _TYPE_ENTRY* findType(const TYPE_INDEX& index);
    // Records the entry as the newest of its index in the current
    // environment's cache.
    static void addType(const TYPE_INDEX& index, const _TYPE_ENTRY* entry);

    // Leaves the cache empty.
    void clearCache();
    // The room held, in entries and names.
    std::size_t capacity() const { return newest_.capacity() + structureNames_.capacity() + names_.capacity(); }

    const _TYPE_ENTRY* find(const TYPE_INDEX& index) const;
    // find, and when index is absent, keeps where it would go: the add of
    // index that comes next, when no other look-up or add came in between,
    // puts its entry there without probing again. Inline with add: every
    // host type look-up takes both.
    const _TYPE_ENTRY* lookUp(const TYPE_INDEX& index)
    {
        const std::uint64_t k = key(index);
        if (const _TYPE_ENTRY* const* found = newest_.find(k, keptPlace_))
            return *found;
        keptKey_ = k;
        return nullptr;
    }
    void add(const TYPE_INDEX& index, const _TYPE_ENTRY* entry)
    {
        const std::uint64_t k = key(index);
        // A kept place holds only until newest_ changes: this add changes
        // it, whichever way it goes.
        const std::size_t place = keptPlace_;
        keptPlace_ = Entries::noPlace;
        if (place != Entries::noPlace && k == keptKey_)
            newest_.insertAt(place, k, entry);
        else
            addProbing(k, entry);
    }

    // The display name of a structure type, by its host entry and the
    // language it was made in: the text and the length of its keyword. Null
    // when none was kept. The name lives until the next name is kept.
    struct StructureName {
        std::string text;
        std::uint16_t prefix;
        int language;
    };
    const StructureName* structureName(const _TYPE_ENTRY* entry, int language) const;
    void keepStructureName(const _TYPE_ENTRY* entry, int language, const std::string& text, std::uint16_t prefix);

private:
    // add, without a place kept by lookUp.
    void addProbing(std::uint64_t key, const _TYPE_ENTRY* entry);

    // The entries the cache first makes room for.
    static constexpr std::size_t firstRoom = 32;

    static std::uint64_t key(const TYPE_INDEX& index)
    {
        return static_cast<std::uint64_t>(index.module) << 32 | index.index;
    }
    // The newest entry of each index: a later add of an index replaces it.
    // Both maps are flat and keep their room when cleared: an environment
    // that is used again allocates for no entry it has held before.
    Entries newest_;
    // The index lookUp last missed and its place in newest_; noPlace when
    // none is kept, or newest_ has changed since.
    std::uint64_t keptKey_ = 0;
    std::size_t keptPlace_ = Entries::noPlace;
    // Names hang on the entries of this cache: they are forgotten with them.
    // The map takes an entry to its name's place among the names.
    FlatHashMap<const _TYPE_ENTRY*, unsigned> structureNames_;
    std::vector<StructureName> names_;
};

#endif
