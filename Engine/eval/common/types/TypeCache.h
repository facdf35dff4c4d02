#ifndef NORVEXA_TYPES_TYPECACHE_H
#define NORVEXA_TYPES_TYPECACHE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HostRecords.h"
#include "services/FlatHashMap.h"

// The host type entries an evaluation environment has already resolved, by
// type index: the newest entry of each index, the entries the host's.
//
// The table of entries is made on the first add. When the cache goes, its
// table, emptied, is kept for the next cache made on the thread: a new
// expression's environment then takes no allocation for it, and one that
// caches as many types as an earlier one does not grow it again.
class TypeCache {
public:
    // The entries of each index, by its key.
    using Entries = FlatHashMap<std::uint64_t, const _TYPE_ENTRY*>;

    TypeCache() = default;
    ~TypeCache();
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
    std::size_t capacity() const
    {
        return (newest_ != nullptr ? newest_->capacity() : 0) + structureNames_.capacity() + names_.capacity();
    }

    const _TYPE_ENTRY* find(const TYPE_INDEX& index) const;
    void add(const TYPE_INDEX& index, const _TYPE_ENTRY* entry);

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
    // The entries a new table first makes room for.
    static constexpr std::size_t firstRoom = 32;
    // A table that held more entries than this is not kept for another
    // cache: a thread keeps no more than a few kilobytes for it.
    static constexpr std::size_t keptEntriesLimit = 128;

    static std::uint64_t key(const TYPE_INDEX& index)
    {
        return static_cast<std::uint64_t>(index.module) << 32 | index.index;
    }
    // The thread's kept table, emptied, or a new one.
    static std::unique_ptr<Entries> takeEntries();
    // Hands the table to the thread to keep, or frees it.
    void releaseEntries() noexcept;

    // The newest entry of each index: a later add of an index replaces it;
    // null until the first add. Both maps are flat and keep their room when
    // cleared: an environment that is used again allocates for no entry it
    // has held before.
    std::unique_ptr<Entries> newest_;
    // Whether the table has stayed small enough to be kept.
    bool entriesKeepable_ = true;
    // Names hang on the entries of this cache: they are forgotten with them.
    // The map takes an entry to its name's place among the names.
    FlatHashMap<const _TYPE_ENTRY*, unsigned> structureNames_;
    std::vector<StructureName> names_;
};

#endif
