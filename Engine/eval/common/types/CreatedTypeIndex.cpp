#include "types/CreatedTypeIndex.h"

#include "HostRecordAccess.h"
#include "types/CreatedTypeItem.h"

void CreatedTypeIndex::clear()
{
    for (auto& bucket : buckets_)
        bucket.clear();
    pending_.clear();
    seen_ = 0;
}

CreatedTypeItem* CreatedTypeIndex::newestOfIndex(const List<CreatedTypeItem*>& list, const TYPE_INDEX& index)
{
    catchUp(list);
    if (seen_ == list.count() && pending_.empty()) {
        // Every type is keyed, and a key is the whole index: the newest
        // position of the key is the answer, without gathering candidates.
        const auto positions = buckets_[static_cast<int>(Key::ownIndex)].values(keyOf(index));
        if (positions.empty())
            return nullptr;
        CreatedTypeItem* newest = list[*positions.begin()];
        if (newest != nullptr && typeIndexEqual(newest->unsimplifiedTypeIndex(), index))
            return newest;
    }
    return newest(list, Key::ownIndex, index,
                  [&](const CreatedTypeItem& c) { return typeIndexEqual(c.unsimplifiedTypeIndex(), index); });
}

void CreatedTypeIndex::collect(const List<CreatedTypeItem*>& list, Key kind, const TYPE_INDEX& key, Positions& out)
{
    catchUp(list);
    for (unsigned position = list.count(); position > seen_; --position)
        out.push(position - 1);
    const auto keyed = buckets_[static_cast<int>(kind)].values(keyOf(key));
    // The keyed positions are newest first, the pending ones oldest first:
    // merge them from the newest.
    auto k = keyed.begin();
    std::size_t p = pending_.size();
    while (k != keyed.end() || p > 0) {
        if (p == 0 || (k != keyed.end() && *k > pending_[p - 1]))
            out.push(*k++);
        else
            out.push(pending_[--p]);
    }
}

void CreatedTypeIndex::catchUp(const List<CreatedTypeItem*>& list)
{
    // Keying a type may make and look up types: such a lookup finds the
    // types not keyed yet among its candidates, and leaves the keying to
    // the one under way.
    if (keying_)
        return;
    keying_ = true;
    try {
        if (list.count() < seen_)
            clear();
        if (!pending_.empty()) {
            std::vector<unsigned> still;
            for (unsigned position : std::vector<unsigned>(pending_)) {
                const CreatedTypeItem* type = position < list.count() ? list[position] : nullptr;
                if (type != nullptr && !type->isConstructed())
                    still.push_back(position);
                else if (type != nullptr)
                    addKeys(*type, position);
            }
            pending_.swap(still);
        }
        // seen_ moves past a type only once it is keyed, so that a lookup
        // made meanwhile still tests it.
        while (seen_ < list.count()) {
            const CreatedTypeItem* type = list[seen_];
            if (type != nullptr && type->isConstructed())
                addKeys(*type, seen_);
            else if (type != nullptr)
                pending_.push_back(seen_);
            ++seen_;
        }
    } catch (...) {
        keying_ = false;
        throw;
    }
    keying_ = false;
}

void CreatedTypeIndex::addKeys(const CreatedTypeItem& type, unsigned position)
{
    // Positions stay sorted: a type keyed late lands among newer ones.
    auto add = [&](Key kind, const TYPE_INDEX& key) {
        buckets_[static_cast<int>(kind)].insert(keyOf(key), position,
                                                [position](unsigned newer) { return newer > position; });
    };
    add(Key::ownIndex, type.unsimplifiedTypeIndex());
    // A created pointer to a primitive that simplification folded into the
    // pointer-to-primitive form still holds its record.
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr)
        e = &type.inlineEntry();
    if (e->leaf == TE_POINTER) {
        TypeItem target(TYPE_INDEX(e->pointer.target));
        target.simplify();
        const EvaluatorTypeIndex& simplified = target.typeIndex();
        add(Key::pointerTarget, TYPE_INDEX{simplified.module(), simplified.index()});
    }
}
