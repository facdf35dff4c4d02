#include "types/TypeCache.h"

#include <memory>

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
    const auto found = newest_.find(key(index));
    return found != newest_.end() ? found->second : nullptr;
}

void TypeCache::add(const TYPE_INDEX& index, const _TYPE_ENTRY* entry)
{
    newest_[key(index)] = entry;
}

const TypeCache::StructureName* TypeCache::structureName(const _TYPE_ENTRY* entry, int language) const
{
    const auto found = structureNames_.find(entry);
    return found != structureNames_.end() && found->second.language == language ? &found->second : nullptr;
}

void TypeCache::keepStructureName(const _TYPE_ENTRY* entry, int language, const std::string& text, std::uint16_t prefix)
{
    structureNames_[entry] = StructureName{text, prefix, language};
}

void TypeCache::clearCache()
{
    newest_.clear();
    structureNames_.clear();
}
