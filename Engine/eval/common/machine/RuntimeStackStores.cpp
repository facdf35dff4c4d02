#include "machine/RuntimeStack.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <vector>

#include "machine/FortranPointerTarget.h"
#include "machine/StackItem.h"
#include "machine/StackItemArraySection.h"
#include "machine/StackItemCompound.h"
#include "machine/StackItemS.h"
#include "machine/SymbolMarks.h"
#include "services/ByteOrder.h"
#include "services/DebuggeeAddress.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ComputedSize.h"
#include "types/SymbolItem.h"
#include "types/TypeItem.h"

// Assignment: the value on top written to the address below it, or into a
// member of the structure whose address is below it. No write happens in
// browse mode, into a COBOL variable the optimizer removed, into a guarded
// COBOL variable during playback, or in parameter mode.

namespace {

EvaluationEnvironment& current()
{
    return *EvaluationEnvironment::currentRep();
}

bool inParameterMode()
{
    ExpressionRepresentation* rep = current().asExprRepresentation();
    return rep != nullptr && (rep->flags() & ExpressionRepresentation::parametersSet) != 0;
}

void refuseInBrowseMode()
{
    if ((debuggerEnvironment() & debuggerEnvironmentBrowseMode) != 0)
        throw InvalidOp(InvalidOp::RTRC_NotInBrowseMode, __PRETTY_FUNCTION__, __LINE__);
}

// The debuggee address an address item designates, at the
// representation's address width. An item that designates a buffer of the
// evaluator has no address to write to.
DebuggeeAddress targetAddress(const StackItem& address)
{
    if (address.asLocation().kind() == DebuggeeLocation::debuggerBuffer)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    return DebuggeeAddress(address.asUnsigned(), current().addressSize() == 4 ? 4 : 8);
}

// The sizes of the receiving item an address item designates.
struct ReceiverSize {
    // Its size, when its type says it (0: unknown, as behind a pointer to
    // void or to an array of unknown extent). A COBOL group that holds its
    // table's DEPENDING ON item receives its largest length.
    std::uint64_t limit = 0;
    // Only that largest length of such a group (computedsize::maximumSize),
    // 0 for any other receiver.
    std::uint64_t largest = 0;
};

// named: the receiver is the COBOL item the user named, which a group
// whose length the host's records do not tell refuses (nothing written).
ReceiverSize receiverSize(const StackItem& address, bool named)
{
    const TypeItem& type = address.type();
    if (!type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::fortranDescriptor))
        return {};
    const TypeItem* receiver = nullptr;
    ReceiverSize size;
    try {
        receiver = &type.pointee();
        size.largest = computedsize::maximumSize(*receiver);
        size.limit = size.largest != 0 ? size.largest : receiver->typeSize();
    } catch (const InvalidOp&) {
        return {};
    }
    if (named && size.largest == 0)
        computedsize::refuseUntoldLength(*receiver, address.name(), __PRETTY_FUNCTION__, __LINE__);
    return size;
}

// Where the data of a C++ class an address item designates ends (its tail
// padding starts; TypeItem::classDataEnd); no bound for any other receiver.
std::uint64_t classDataEnd(const StackItem& address)
{
    const TypeItem& type = address.type();
    if (!isCPPLanguage() || !type.hasFlag(TypeFlags::pointer) || type.hasFlag(TypeFlags::fortranDescriptor))
        return ~std::uint64_t{0};
    try {
        return type.pointee().classDataEnd();
    } catch (const InvalidOp&) {
        return ~std::uint64_t{0};
    }
}

bool isPointerToShared(const StackItem& value)
{
    return value.type().hasFlag(TypeFlags::pointer) && value.type().hasFlag(TypeFlags::pointerToShared);
}

// A host integer entry that is a true bit field, not a plain integer of 8,
// 16, 32 or 64 bits at offset 0.
bool isBitField(const _TYPE_ENTRY* entry)
{
    if (entry == nullptr || entry->leaf != TE_INTEGER)
        return false;
    const unsigned bits = entry->integer.bitLength;
    return entry->integer.bitOffset != 0 || (bits != 8 && bits != 16 && bits != 32 && bits != 64);
}

} // namespace

void RuntimeStack::genStore()
{
    store(true);
}

void RuntimeStack::store(bool receiverIsTarget)
{
    setStoreSeen();
    if (!isRunning())
        return;
    refuseInBrowseMode();
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    std::unique_ptr<StackItem> value(pop());
    requireFortranValue(*value);
    value->checkValue();
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    const bool cobol = isCobolLanguage();
    if (cobol) {
        if (optimizedAddressSeen())
            throw InvalidOp(InvalidOp::RTRC_AccessOptVar, __PRETTY_FUNCTION__, __LINE__,
                            top_->name() != nullptr ? top_->name() : "");
        if (top_->playbackGuarded()) {
            if (SVC::ExprGetPlaybackMode())
                throw InvalidOp(InvalidOp::RTRC_WriteInPlayback, __PRETTY_FUNCTION__, __LINE__);
            setGuardedStoreSeen();
        }
    }
    const DebuggeeAddress target = targetAddress(*top_);
    const ReceiverSize receiver = receiverSize(*top_, cobol && receiverIsTarget);
    const std::uint64_t limit = receiver.limit;
    const std::uint64_t largest = cobol && receiverIsTarget ? receiver.largest : 0;
    const std::uint64_t dataEnd = classDataEnd(*top_);
    delete pop();

    // An array section's size is an element count, not bytes.
    const StackItem& stored = *value;
    if (typeid(stored) == typeid(StackItemArraySection))
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes, __PRETTY_FUNCTION__, __LINE__);
    const void* bytes = value->resultBuffer();
    if (bytes == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (isPointerToShared(*value)) {
        // A pointer to shared data is stored as its whole image.
        if (value->size() != FatPtr::imageSize || (limit != 0 && limit != FatPtr::imageSize))
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        if (!inParameterMode())
            target.write(bytes, FatPtr::imageSize);
        return;
    }
    const std::uint64_t size = value->size();
    // Nothing is written past the receiving item: a longer value is refused
    // before any byte is written.
    if (limit != 0 && size > limit)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    if (inParameterMode())
        return;
    // A group that holds its table's DEPENDING ON item receives its largest
    // length: a group value sent at the length its count gives (one of the
    // receiver's own type, which no conversion made that long) is padded
    // with spaces, as text moved into it is.
    if (largest != 0 && size < largest && dynamic_cast<const StackItemCompound*>(value.get()) != nullptr) {
        std::vector<unsigned char> padded(largest, 0x40);
        std::memcpy(padded.data(), bytes, size);
        target.write(padded.data(), static_cast<unsigned>(largest));
        return;
    }
    // A C++ class receives the bytes of its members alone: a class derived
    // from it may keep its own members in the tail padding beyond them.
    const std::uint64_t written = std::min(size, dataEnd);
    if (written != 0)
        target.write(bytes, static_cast<unsigned>(written));
}

void RuntimeStack::genStoreMember(const SymbolItem& member)
{
    setStoreSeen();
    if (!isRunning())
        return;
    if (isCobolLanguage()) {
        if (optimizedAddressSeen())
            throw InvalidOp(InvalidOp::RTRC_AccessOptVar, __PRETTY_FUNCTION__, __LINE__,
                            member.name() != nullptr ? member.name() : "");
        if (SymbolMarks::of(member).playbackGuard) {
            if (SVC::ExprGetPlaybackMode())
                throw InvalidOp(InvalidOp::RTRC_WriteInPlayback, __PRETTY_FUNCTION__, __LINE__);
            setGuardedStoreSeen();
        }
    }
    refuseInBrowseMode();
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    std::unique_ptr<StackItem> value(pop());
    if (top_ == nullptr)
        emptyStack(__PRETTY_FUNCTION__, __LINE__);
    top_->genPointerAdd(StackItemS8(current(), member.getMemberOffset()));

    const TypeItem& memberType = member.dataType();
    const _TYPE_ENTRY* entry = memberType.typeEntry();
    if (isBitField(entry)) {
        const unsigned width = entry->integer.bitLength;
        const unsigned offset = entry->integer.bitOffset;
        if (width < 1 || offset + width > 64)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        // The field's big-endian unit; only the bytes that hold the field are
        // read and written back, so the store changes the field's bits alone.
        const unsigned unit = TypeItem::bitFieldUnit(offset, width);
        const unsigned count = (offset + width + 7) / 8;
        const std::uint64_t mask = (~std::uint64_t{0} >> (64 - width)) << (8 * unit - offset - width);
        // A bool field receives 0 or 1 whatever value reaches it.
        const std::uint64_t v =
            TypeItem::bitFieldIsBool(entry->integer.flags) ? (value->isZero() != 0 ? 0 : 1) : value->asUnsigned();
        const std::uint64_t bits = (v << (8 * unit - offset - width)) & mask;
        const DebuggeeAddress target = targetAddress(*top_);
        unsigned char bytes[8] = {};
        if (target.read(bytes, count) < count)
            throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
        const std::uint64_t word = (byteorder::fromBigEndian(bytes, unit) & ~mask) | bits;
        byteorder::toBigEndian(bytes, word, unit);
        if (!inParameterMode())
            target.write(bytes, count);
        delete pop();
        return;
    }
    if (isCobolLanguage())
        computedsize::refuseUntoldLength(memberType, member.name(), __PRETTY_FUNCTION__, __LINE__);
    const std::uint64_t memberSize = computedsize::receivingSize(memberType);
    if (value->size() != memberSize && !(isPointerToShared(*value) && memberSize == 0))
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    push(value.get());
    value.release();
    store(false);
}
