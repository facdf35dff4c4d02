/*
 * Keeps resolved host type entries per evaluation environment: the static findType and addType
 * reach the current environment's cache, find looks an index up by a key built from module and
 * index, and structure names sit in a vector that a map reaches by entry.
 */
#include "types/TypeCache.h"

#include "services/EvaluationEnvironment.h"

const _TYPE_ENTRY* TypeCache::findType(const TYPE_INDEX& index)
{
    return EvaluationEnvironment::currentRep()->typeCache().find(index);
}

void TypeCache::addType(const TYPE_INDEX& index, const _TYPE_ENTRY* entry)
{
    EvaluationEnvironment::currentRep()->typeCache().add(index, entry);
}

const _TYPE_ENTRY* TypeCache::find(const TYPE_INDEX& index) const
{
    // The key puts module in the high 32 bits; module 2, index 5 gives 2<<32 | 5.
    const _TYPE_ENTRY* const* found = newest_.find(key(index));
    return found != nullptr ? *found : nullptr;
}

void TypeCache::addProbing(std::uint64_t key, const _TYPE_ENTRY* entry)
{
    // A member step caches three or four entries: the first block has room
    // for the types of a chain of a few levels, which then never rehashes.
    if (newest_.empty())
        newest_.reserve(firstRoom);
    newest_.assign(key, entry);
}

const TypeCache::StructureName* TypeCache::structureName(const _TYPE_ENTRY* entry, int language) const
{
    const unsigned* found = structureNames_.find(entry);
    if (found == nullptr)
        return nullptr;
    const StructureName& name = names_[*found];
    // A name kept for this entry under another language answers null.
    return name.language == language ? &name : nullptr;
}

void TypeCache::keepStructureName(const _TYPE_ENTRY* entry, int language, const std::string& text, std::uint16_t prefix)
{
    // Overwriting in place keeps one name per entry.
    if (const unsigned* found = structureNames_.find(entry)) {
        names_[*found] = StructureName{text, prefix, language};
        return;
    }
    names_.push_back(StructureName{text, prefix, language});
    try {
        structureNames_.insert(entry, static_cast<unsigned>(names_.size() - 1));
    } catch (...) {
        // Popping the pushed name keeps names_ and the map in step when insert throws.
        names_.pop_back();
        throw;
    }
}

void TypeCache::clearCache()
{
    // The kept place points into newest_, so it is dropped with its contents.
    keptPlace_ = Entries::noPlace;
    newest_.clear();
    structureNames_.clear();
    names_.clear();
}
