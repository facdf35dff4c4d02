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

void TypeCache::clearCache()
{
    newest_.clear();
}
