#include "types/TypeCache.h"

#include <plomkit/ThreadOwned.h>

#include "services/EvaluationEnvironment.h"
#include "services/ReleasedBlocks.h"

namespace {

// The table of the cache released last on this thread, emptied, kept for the
// next cache made here (only outside AddressSanitizer, so that it still sees
// every use of a released table). Freed when the thread ends; a cache
// released after that frees its own.
struct SpareEntries {
    TypeCache::Entries* entries = nullptr;
    bool closed = false;
    SpareEntries() = default;
    SpareEntries(const SpareEntries&) = delete;
    SpareEntries& operator=(const SpareEntries&) = delete;
    ~SpareEntries()
    {
        delete entries;
        entries = nullptr;
        closed = true;
    }
};

SpareEntries& spareEntries()
{
    return threadOwned<SpareEntries>([] {});
}

} // namespace

// The names and their map go with their own destructors; the table, made
// by the first add, is emptied on its way to the thread or freed.
TypeCache::~TypeCache()
{
    if (newest_ != nullptr)
        releaseEntries();
}

std::unique_ptr<TypeCache::Entries> TypeCache::takeEntries()
{
    if (keepReleasedBlocks) {
        SpareEntries& spare = spareEntries();
        if (spare.entries != nullptr) {
            std::unique_ptr<Entries> kept(spare.entries);
            spare.entries = nullptr;
            return kept;
        }
    }
    // A member step caches three or four entries: the first block has room
    // for the types of a chain of a few levels, which then never rehashes.
    auto made = std::make_unique<Entries>();
    made->reserve(firstRoom);
    return made;
}

void TypeCache::releaseEntries() noexcept
{
    if (newest_ == nullptr)
        return;
    if (keepReleasedBlocks && entriesKeepable_) {
        try {
            SpareEntries& spare = spareEntries();
            if (spare.entries == nullptr && !spare.closed) {
                newest_->clear();
                spare.entries = newest_.release();
                return;
            }
        } catch (...) {
            // The thread's object could not be made: the table is freed.
        }
    }
    newest_.reset();
}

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
    if (newest_ == nullptr)
        return nullptr;
    const _TYPE_ENTRY* const* found = newest_->find(key(index));
    return found != nullptr ? *found : nullptr;
}

void TypeCache::add(const TYPE_INDEX& index, const _TYPE_ENTRY* entry)
{
    if (newest_ == nullptr)
        newest_ = takeEntries();
    newest_->assign(key(index), entry);
    if (newest_->size() > keptEntriesLimit)
        entriesKeepable_ = false;
}

const TypeCache::StructureName* TypeCache::structureName(const _TYPE_ENTRY* entry, int language) const
{
    const unsigned* found = structureNames_.find(entry);
    if (found == nullptr)
        return nullptr;
    const StructureName& name = names_[*found];
    return name.language == language ? &name : nullptr;
}

void TypeCache::keepStructureName(const _TYPE_ENTRY* entry, int language, const std::string& text, std::uint16_t prefix)
{
    if (const unsigned* found = structureNames_.find(entry)) {
        names_[*found] = StructureName{text, prefix, language};
        return;
    }
    names_.push_back(StructureName{text, prefix, language});
    try {
        structureNames_.insert(entry, static_cast<unsigned>(names_.size() - 1));
    } catch (...) {
        names_.pop_back();
        throw;
    }
}

void TypeCache::clearCache()
{
    if (newest_ != nullptr)
        newest_->clear();
    structureNames_.clear();
    names_.clear();
}
