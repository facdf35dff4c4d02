#include "types/ComputedSize.h"

#include <cstdint>
#include <cstdio>

#include "HostRecordAccess.h"
#include "services/InvalidOp.h"
#include "types/TypeDepthGuard.h"
#include "types/TypeItem.h"

// What the host's records tell of a table of OCCURS DEPENDING ON beyond
// its computed size: the largest length of a group that holds the table's
// count, and the count and bounds that a refusal names.

namespace {

// A table of OCCURS DEPENDING ON: what its record tells of its count (null
// where it tells nothing), and its name.
struct Table {
    const TNdependingOn* count = nullptr;
    const char* name = nullptr;
};

// The table an item of the type is or holds: a group's size is computed
// from its last member's, down to the table.
Table tableOf(const TypeItem& type, const char* name)
{
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    if (const _TYPE_ENTRY* q = computedsize::conditionQualifierEntry(type))
        return tableOf(TypeItem(TYPE_INDEX(q->modifier.type)), name);
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr || !computedsize::isComputed(type))
        return {};
    if (e->leaf == TE_ARRAY)
        return {arrayDependingOn(e->array), name};
    const List<TypeItem::StructMember> members = type.visibleMembers(1);
    for (unsigned i = members.count(); i-- > 0;)
        if (members[i].type != nullptr && computedsize::isComputed(*members[i].type))
            return tableOf(*members[i].type, members[i].name);
    return {};
}

// The largest length of an item of the type that the records give: a
// table's most occurrences times its element's size, a group's offset of
// the table within it (down through the groups that hold it) plus that; a
// static size as it is. 0 where the records give no bounds, or no static
// element size.
std::uint64_t boundedLength(const TypeItem& type)
{
    TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
    if (const _TYPE_ENTRY* q = computedsize::conditionQualifierEntry(type))
        return boundedLength(TypeItem(TYPE_INDEX(q->modifier.type)));
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr || !computedsize::isComputed(type))
        return type.typeSize();
    if (e->leaf == TE_ARRAY) {
        const TNdependingOn* count = arrayDependingOn(e->array);
        if (count == nullptr)
            return 0;
        const TypeItem& element = type.dereference();
        if (computedsize::isComputed(element))
            return 0;
        const std::uint64_t size = element.typeSize();
        if (size == 0 || count->maximumCount > UINT32_MAX / size)
            return 0;
        return count->maximumCount * size;
    }
    const List<TypeItem::StructMember> members = type.visibleMembers(1);
    for (unsigned i = members.count(); i-- > 0;)
        if (members[i].type != nullptr && computedsize::isComputed(*members[i].type)) {
            const std::uint64_t inner = boundedLength(*members[i].type);
            return inner != 0 ? members[i].offset + inner : 0;
        }
    return 0;
}

} // namespace

namespace computedsize {

std::uint64_t maximumSize(const TypeItem& type)
{
    if (const _TYPE_ENTRY* q = conditionQualifierEntry(type)) {
        const TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
        return maximumSize(TypeItem(TYPE_INDEX(q->modifier.type)));
    }
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr || type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::reference) || !isClassLeaf(e->leaf))
        return 0;
    const std::uint64_t marked = classMaximumSize(e->klass);
    if (marked == 0)
        return 0;
    // The host's largest length is taken up to what the table's bounds and
    // element size give; without them, not at all.
    std::uint64_t bounded = 0;
    try {
        bounded = boundedLength(type);
    } catch (const InvalidOp&) {
        bounded = 0;
    }
    return marked < bounded ? marked : bounded;
}

std::uint64_t receivingSize(const TypeItem& type)
{
    const std::uint64_t largest = maximumSize(type);
    return largest != 0 ? largest : type.typeSize();
}

void refuseUntoldLength(const TypeItem& type, const char* name, const char* function, unsigned line)
{
    if (const _TYPE_ENTRY* q = conditionQualifierEntry(type)) {
        const TypeDepthGuard guard(__PRETTY_FUNCTION__, __LINE__);
        refuseUntoldLength(TypeItem(TYPE_INDEX(q->modifier.type)), name, function, line);
        return;
    }
    const _TYPE_ENTRY* e = type.typeEntry();
    if (!isComputed(type) || e->leaf == TE_ARRAY || maximumSize(type) != 0)
        return;
    if (!classHoldsDependingOnItem(e->klass)) {
        Table table;
        try {
            table = tableOf(type, name);
        } catch (const InvalidOp&) {
            table = {};
        }
        if (table.count != nullptr)
            return;
    }
    if (name == nullptr || name[0] == '\0')
        name = typeEntryName(*e); // the group's own name where the item has none
    throw InvalidOp(InvalidOp::RTRC_UntoldGroupLength, function, line, name != nullptr ? name : "");
}

void refuseUnknown(const TypeItem& type, const char* name, const char* function, unsigned line)
{
    Table table;
    try {
        table = tableOf(type, name);
    } catch (const InvalidOp&) {
        table = {};
    }
    if (table.count == nullptr || table.count->countName == nullptr)
        throw InvalidOp(InvalidOp::RTRC_BadODOObjectValue, function, line, name != nullptr ? name : "");
    const TNdependingOn& count = *table.count;
    const char* tableName = table.name != nullptr && table.name[0] != '\0' ? table.name : "the table";
    char held[48] = "";
    if (count.countExpression != nullptr) {
        try {
            std::snprintf(held, sizeof held, " holds %llu",
                          static_cast<unsigned long long>(value(dependingOnCountExpression(count))));
        } catch (const InvalidOp&) {
            held[0] = '\0'; // the count's bytes cannot be read: named without its value
        }
    }
    char text[320];
    std::snprintf(text, sizeof text, "%.100s (%.100s%s; occurrences %u to %u)", tableName, count.countName, held,
                  count.minimumCount, count.maximumCount);
    throw InvalidOp(InvalidOp::RTRC_BadDependingOnCount, function, line, text);
}

} // namespace computedsize
