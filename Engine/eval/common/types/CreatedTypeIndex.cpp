#include "types/CreatedTypeIndex.h"

#include <algorithm>
#include <iterator>

#include "HostRecordAccess.h"
#include "types/CreatedTypeItem.h"

void CreatedTypeIndex::clear()
{
    for (auto& bucket : buckets_)
        bucket.clear();
    pending_.clear();
    seen_ = 0;
}

std::size_t CreatedTypeIndex::capacity() const
{
    std::size_t room = pending_.capacity();
    for (const auto& bucket : buckets_)
        room += bucket.capacity();
    return room;
}

namespace {

constexpr std::uint32_t createdModule = 0xFFFFFFFFu;

// Whether a type's own index is the number it was made with, its position
// in the list: such a type is the oldest of its index, and is found at its
// position without a key of its own.
bool numberedAt(const CreatedTypeItem& type, unsigned position)
{
    const TYPE_INDEX& own = type.unsimplifiedTypeIndex();
    return own.module == createdModule && own.index == position;
}

} // namespace

CreatedTypeItem* CreatedTypeIndex::newestOfIndex(const List<CreatedTypeItem*>& list, const TYPE_INDEX& index)
{
    catchUp(list);
    if (seen_ == list.count() && pending_.empty()) {
        // Every type is keyed, and a key is the whole index: the newest
        // position of the key is the answer, without gathering candidates.
        const auto positions = buckets_[static_cast<int>(Key::ownIndex)].values(keyOf(index));
        if (positions.empty()) {
            if (index.module != createdModule || index.index >= list.count())
                return nullptr;
            CreatedTypeItem* numbered = list[index.index];
            return numbered != nullptr && typeIndexEqual(numbered->unsimplifiedTypeIndex(), index) ? numbered : nullptr;
        }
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
    // A type numbered by its position has no key of its own index: that
    // position, when keyed, follows the key's positions, which are all of
    // types made after it.
    bool numbered = kind == Key::ownIndex && key.module == createdModule && key.index < seen_;
    for (std::size_t i = 0; numbered && i < pending_.size(); ++i)
        numbered = pending_[i] != key.index;
    // The keyed positions are newest first, the pending ones oldest first:
    // merge them from the newest.
    auto k = keyed.begin();
    std::size_t p = pending_.size();
    while (k != keyed.end() || p > 0 || numbered) {
        if (k == keyed.end() && numbered && (p == 0 || key.index > pending_[p - 1])) {
            out.push(key.index);
            numbered = false;
        } else if (p == 0 || (k != keyed.end() && *k > pending_[p - 1])) {
            out.push(*k++);
        } else {
            out.push(pending_[--p]);
        }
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
            // The lookups that keying makes read pending_ as it is until the
            // end: a copy is worked through, kept on the stack while short,
            // and those still being made are gathered at its front.
            unsigned few[16];
            std::vector<unsigned> many;
            unsigned* copy = few;
            const std::size_t count = pending_.size();
            if (count > std::size(few)) {
                many.assign(pending_.begin(), pending_.end());
                copy = many.data();
            } else {
                std::copy(pending_.begin(), pending_.end(), few);
            }
            std::size_t still = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const unsigned position = copy[i];
                const CreatedTypeItem* type = position < list.count() ? list[position] : nullptr;
                if (type != nullptr && !type->isConstructed())
                    copy[still++] = position;
                else if (type != nullptr)
                    addKeys(*type, position);
            }
            pending_.assign(copy, copy + still);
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
        FlatMultimap<std::uint64_t, unsigned>& bucket = buckets_[static_cast<int>(kind)];
        // An expression makes a handful of types: room for them at once.
        if (bucket.empty())
            bucket.reserve(16);
        bucket.insert(keyOf(key), position, [position](unsigned newer) { return newer > position; });
    };
    if (!numberedAt(type, position))
        add(Key::ownIndex, type.unsimplifiedTypeIndex());
    // A created pointer to a primitive that simplification folded into the
    // pointer-to-primitive form still holds its record.
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr)
        e = &type.inlineEntry();
    if (e->leaf == TE_POINTER) {
        TYPE_INDEX noted{};
        if (type.notedPointerTarget(noted)) {
            add(Key::pointerTarget, noted);
            return;
        }
        TypeItem target(TYPE_INDEX(e->pointer.target));
        target.simplify();
        const EvaluatorTypeIndex& simplified = target.typeIndex();
        add(Key::pointerTarget, TYPE_INDEX{simplified.module(), simplified.index()});
    }
}
