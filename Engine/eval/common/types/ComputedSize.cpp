#include "types/ComputedSize.h"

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

} // namespace

namespace computedsize {

std::uint64_t maximumSize(const TypeItem& type)
{
    const _TYPE_ENTRY* e = type.typeEntry();
    if (e == nullptr || type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::reference) || !isClassLeaf(e->leaf))
        return 0;
    return classMaximumSize(e->klass);
}

std::uint64_t receivingSize(const TypeItem& type)
{
    const std::uint64_t largest = maximumSize(type);
    return largest != 0 ? largest : type.typeSize();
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
