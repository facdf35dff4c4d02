#ifndef NORVEXA_TYPES_TYPECACHE_H
#define NORVEXA_TYPES_TYPECACHE_H

#include <cstdint>
#include <unordered_map>

#include "HostRecords.h"

// The host type entries an evaluation environment has already resolved, by
// type index: the newest entry of each index, the entries the host's.
class TypeCache {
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

    const _TYPE_ENTRY* find(const TYPE_INDEX& index) const;
    void add(const TYPE_INDEX& index, const _TYPE_ENTRY* entry);

private:
    static std::uint64_t key(const TYPE_INDEX& index)
    {
        return static_cast<std::uint64_t>(index.module) << 32 | index.index;
    }
    // The newest entry of each index: a later add of an index replaces it.
    std::unordered_map<std::uint64_t, const _TYPE_ENTRY*> newest_;
};

#endif
