// Where a string written through a pointer may go: the room of the object
// the pointer's target lies in, found from the program's symbols, or else
// the string the target holds now.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "HostRecordAccess.h"
#include "services/DebuggeeAddress.h"
#include "services/DebuggeeLocation.h"
#include "services/SVC.h"
#include "tree/UpdateTreeNode.h"
#include "types/PrimitiveType.h"
#include "types/ScopeItem.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

namespace {

// Scopes walked outward, and levels of members and elements descended, at
// most.
constexpr unsigned scopeWalkLimit = 4096;
constexpr unsigned descentLimit = 64;
// The host's entries of one scope asked for at first.
constexpr unsigned initialEntryCapacity = 250;

std::vector<SYMBOL_ENTRY*> scopeEntries(const LCC_Eval_Context_Info* context)
{
    std::vector<SYMBOL_ENTRY*> buffer(initialEntryCapacity, nullptr);
    UBYTE4 total = 0;
    UBYTE4 filled = SVC::ExprGetSymbolEntries(context, buffer.data(), static_cast<UBYTE4>(buffer.size()), &total);
    if (total > buffer.size()) {
        buffer.assign(total, nullptr);
        filled = SVC::ExprGetSymbolEntries(context, buffer.data(), static_cast<UBYTE4>(buffer.size()), &total);
    }
    buffer.resize(std::min<std::size_t>(filled, buffer.size()));
    return buffer;
}

bool characterElement(const TypeItem& type)
{
    if (type.typeEntry() != nullptr || type.typeIndex().module() != 0)
        return false;
    const unsigned index = type.typeIndex().index();
    return index == PrimitiveType::signedChar || index == PrimitiveType::unsignedChar ||
           index == PrimitiveType::plainChar || index == PrimitiveType::wchar2 || index == PrimitiveType::wchar4;
}

// The bytes from target to the end of the innermost object of type (at
// start) that holds it: a member of a structure, an element of an array
// of anything but characters (an array of characters is the object a
// string lies in); a union as a whole.
std::uint64_t roomWithin(const TypeItem& type, std::uint64_t start, std::uint64_t target, unsigned depth)
{
    const std::uint64_t end = start + type.typeSize();
    if (depth >= descentLimit)
        return end - target;
    if (type.hasFlag(TypeFlags::array) && !type.hasFlag(TypeFlags::pointer)) {
        const TypeItem& element = type.dereference();
        const std::uint64_t size = element.typeSize();
        if (size == 0 || characterElement(element))
            return end - target;
        const std::uint64_t at = start + (target - start) / size * size;
        if (at + size > end)
            return end - target;
        return roomWithin(element, at, target, depth + 1);
    }
    if (type.isClassOrStruct() && !type.isUnion()) {
        const List<TypeItem::StructMember> members = type.visibleMembers(0);
        for (unsigned i = 0; i < members.count(); ++i) {
            const TypeItem* member = members[i].type;
            if (member == nullptr)
                continue;
            const std::uint64_t from = start + members[i].offset;
            const std::uint64_t size = member->typeSize();
            if (target >= from && target - from < size && from + size <= end)
                return roomWithin(*member, from, target, depth + 1);
        }
    }
    return end - target;
}

} // namespace

bool UpdateTreeNode::roomAtTarget(ScopeItem* scope, std::uint64_t target, std::uint64_t& room) const
{
    for (unsigned steps = 0; scope != nullptr && steps < scopeWalkLimit; scope = scope->container(), ++steps) {
        for (SYMBOL_ENTRY* entry : scopeEntries(scope->context())) {
            if (entry == nullptr || (entry->kind != SE_STATIC && entry->kind != SE_AUTOMATIC))
                continue;
            try {
                std::unique_ptr<SymbolItem> symbol(new SymbolItem(*entry, *scope));
                const DebuggeeLocation& where = symbol->debuggeeAddress(0);
                if (where.kind() != DebuggeeLocation::debuggeeMemory)
                    continue;
                const std::uint64_t start = where.address().addr();
                const std::uint64_t size = symbol->dataType().typeSize();
                if (target < start || target - start >= size)
                    continue;
                room = roomWithin(symbol->dataType(), start, target, 0);
                return true;
            } catch (...) {
                // A symbol without an address holds nothing.
            }
        }
    }
    return false;
}

std::uint64_t UpdateTreeNode::heldStringRoom(const DebuggeeAddress& target, std::uint64_t unit) const
{
    // The characters up to the first terminator, and the terminator; read
    // a block at a time, at most the longest text an update takes.
    constexpr std::uint64_t longest = 1u << 20;
    constexpr unsigned block = 256;
    std::vector<unsigned char> bytes(block);
    std::uint64_t length = 0;
    while (length < longest) {
        unsigned read = 0;
        try {
            read = DebuggeeLocation(target + length).read(bytes.data(), block);
        } catch (...) {
            return 0;
        }
        for (unsigned i = 0; i + unit <= read; i += static_cast<unsigned>(unit)) {
            if (std::all_of(bytes.begin() + i, bytes.begin() + i + unit, [](unsigned char b) { return b == 0; }))
                return length + i + unit;
        }
        if (read < block)
            return 0;
        length += block;
    }
    return 0;
}
