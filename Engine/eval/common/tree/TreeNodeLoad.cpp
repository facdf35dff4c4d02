/*
 * Finds where a node's value lives in the debuggee, and reads its bytes. loadThisNode first makes
 * sure the parent is loaded, climbing the tree as needed, and copies the parent's loaded state. It
 * then picks a branch by the node's kind: a static member, a base-class part, a reference, a
 * pointer target, an array element, a member inheriting its parent's load error, a member array,
 * or a plain member. Each branch sets location_ and then calls loadDebuggeeData, which reads only
 * when asked to; otherwise the node's bytes stay its ancestors'. debuggeeAddress computes the
 * address and caches it per node, while pathLocation walks the address afresh from a result item.
 */
#include "tree/TreeNode.h"

#include <cstring>
#include <limits>
#include <vector>

#include "HostRecordAccess.h"
#include "machine/BaseClassLocation.h"
#include "machine/StackItem.h"
#include "services/ByteOrder.h"
#include "services/EvaluationEnvironment.h"
#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"

namespace {

const char* validity(bool loaded)
{
    return loaded ? "Valid" : "Invalid";
}

const _TYPE_ENTRY* entryOf(const TypeItem& type)
{
    return type.typeIndex().module() == 0 ? nullptr : type.typeEntry();
}

} // namespace

DebuggeeLocation TreeNode::debuggeeAddress() const
{
    // The address is worked out once and cached in location_. A static member never takes its
    // address from its parent.
    if (location_.kind() == DebuggeeLocation::none && parent_ != nullptr && (flags_ & flagStaticMember) == 0) {
        DebuggeeLocation where = parent_->debuggeeAddress();
        if ((flags_ & flagBaseClass) != 0 && where.kind() == DebuggeeLocation::debuggeeMemory && where.isValid()) {
            // A base part not loaded yet: its offset is not known before
            // it is located in its object.
            const TypeItem none;
            where = DebuggeeLocation(
                baseClassLocation(where.address(), secondType_ ? *secondType_ : none, parent_->typeOfDataItem()));
        } else if (where.kind() != DebuggeeLocation::none) {
            where.increment(offset_);
        }
        // When the parent has no location either, the cache stays none and is worked out again on
        // the next call.
        location_ = where;
    }
    return location_;
}

DebuggeeLocation TreeNode::pathLocation(const StackItem& item) const
{
    // The nodes between the start of the walk and this node, this one first.
    std::vector<const TreeNode*> below;
    DebuggeeLocation where;
    // The walk climbs until it reaches the root, a static member, or a pointer's or reference's
    // target, each of which gives an absolute location. The nodes passed on the way are collected,
    // to be applied downward afterwards.
    for (const TreeNode* n = this;;) {
        const TreeNode* parent = n->parent_;
        if (parent == nullptr) {
            // The result itself is where the item is; what lies below it is
            // where the root found the value (a reference's target, the data
            // a Fortran array descriptor points to).
            if (n == this || !n->isLoaded() || n->location_.kind() != DebuggeeLocation::debuggeeMemory)
                where = item.location();
            else
                where = n->location_;
            break;
        }
        if ((n->flags_ & flagStaticMember) != 0) {
            DebuggeeAddress address = n->staticAddress_;
            // A static member that is a reference is followed to what it refers to.
            if ((n->flags_ & flagReference) != 0 && address.isValid())
                address.dereference();
            where = DebuggeeLocation(address);
            break;
        }
        // A base-class node is never treated as a target, even below a pointer.
        const bool target = (n->flags_ & flagBaseClass) == 0 &&
                            ((n->flags_ & flagReference) != 0 || (parent->flags2_ & flag2PointerTargets) != 0 ||
                             parent->typeOfDataItem().hasFlag(TypeFlags::pointer));
        if (target) {
            // A pointer's or reference's target: where loading the node
            // found it from the pointer its parent holds.
            if (!n->isLoaded())
                const_cast<TreeNode*>(n)->loadThisNode(loadNode);
            where = n->location_;
            break;
        }
        below.push_back(n);
        n = parent;
    }
    // Offsets are applied from the top down. For example, a root at 0x1000, a member at offset 8
    // and an element at offset 4 within it give 0x100C.
    for (auto step = below.rbegin(); step != below.rend(); ++step) {
        // Once the location is anything but valid debuggee memory, no offset can be added, so the
        // whole result is none.
        if (where.kind() != DebuggeeLocation::debuggeeMemory || !where.isValid())
            return DebuggeeLocation();
        const TreeNode* n = *step;
        if ((n->flags_ & flagBaseClass) != 0) {
            const TypeItem none;
            where = DebuggeeLocation(baseClassLocation(where.address(), n->secondType_ ? *n->secondType_ : none,
                                                       n->parent_->typeOfDataItem()));
        } else {
            where.increment(n->offset_);
        }
    }
    return where;
}

DebuggeeAddress TreeNode::bufferAsAddress(const void* bytes, unsigned int size)
{
    // Only images of 1, 2, 4 and 8 bytes are accepted; any other size throws.
    if (size != 1 && size != 2 && size != 4 && size != 8)
        throw InvalidOp(InvalidOp::RTRC_IncompatTypes,
                        "static DebuggeeAddress TreeNode::bufferAsAddress(const void*, unsigned int)", 226);
    // The bytes are the debuggee's big-endian image, so 00 00 10 00 read with size 4 gives 0x1000.
    const std::uint64_t value = byteorder::fromBigEndian(bytes, size);
    EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    // An 8-byte image is always wide. A shorter one is widened to 8 when the environment's
    // addresses are 8 bytes, and stays 4 when there is no current environment.
    const bool wide = size == 8 || (env != nullptr && env->addressSize() == 8);
    return DebuggeeAddress(value, wide ? 8 : 4);
}

unsigned TreeNode::pointerSize(const TypeItem& pointerType) const
{
    const _TYPE_ENTRY* e = entryOf(pointerType);
    // Outside COBOL, a pointer entry's own size flags decide the size. Otherwise, and for types
    // without an entry, the environment's address size is used.
    if (e != nullptr && e->leaf == TE_POINTER && environmentLanguage() != EvaluationEnvironment::languageCOBOL) {
        if ((e->pointer.flags & TNpointer_Bytes4) != 0)
            return 4;
        if ((e->pointer.flags & TNpointer_Bytes8) != 0)
            return 8;
    }
    return environmentAddressSize();
}

bool TreeNode::loadThisNode(NodeLoadType type)
{
    // Cleared first, so a throw further down leaves the node unloaded.
    flags_ &= static_cast<std::uint8_t>(~flagLoaded);
    // A root, and the child of a parent marked flagMayNotLoad, are refused with an exception
    // rather than a false return.
    if (parent_ == nullptr)
        throw InvalidOp(InvalidOp::RTRC_Other, "bool TreeNode::loadThisNode(TreeNode::NodeLoadType)", 81);
    if ((parent_->flags_ & flagMayNotLoad) != 0)
        throw InvalidOp(InvalidOp::RTRC_Other, "bool TreeNode::loadThisNode(TreeNode::NodeLoadType)", 87);
    if (SVC::tracing())
        SVC::fTrace("TreeNode::loadThisNode()", 91, "Loading child %s of %s; parent data is %s",
                    debugNodeIdentifier().data(), parent_->debugNodeIdentifier().data(), validity(parent_->isLoaded()));
    if ((flags_ & flagStaticMember) != 0)
        return loadStaticDataMember(type);

    // The parent is loaded first, through loadThisNode, which climbs further as needed. A root
    // that is not loaded is not read again here: the node only runs loadDebuggeeData without a
    // read.
    if (!parent_->isLoaded()) {
        if (parent_->parent_ == nullptr) {
            loadDebuggeeData(false, type);
        } else {
            parent_->loadThisNode(loadNode);
            if (!parent_->isLoaded())
                loadDebuggeeData(false, type);
        }
    }
    // The node is loaded below a loaded parent: the parent's state once it
    // was loaded here, not before (a node asked for before its parent would
    // otherwise stay unread while its siblings read).
    flags_ = static_cast<std::uint8_t>((flags_ & ~(flagLoaded | flagFromParent)) |
                                       (parent_->flags_ & (flagLoaded | flagFromParent)));

    // Base-class and reference nodes are handled by their own kind before the parent's type is
    // looked at.
    if ((flags_ & flagBaseClass) != 0)
        return loadBaseClass(type);
    if ((flags_ & flagReference) != 0)
        return loadReference(type);

    const TypeItem& parentItem = parent_->typeOfDataItem();
    // Below a parent that shows its pointer targets, the node is the target itself, at offset 0
    // from where the pointer points.
    if ((parent_->flags2_ & flag2PointerTargets) != 0) {
        offset_ = 0;
        dereferenceParent();
        return loadDebuggeeData(true, type);
    }
    // Below a pointer, the node's offset is added to the pointer's value, and the bytes are read
    // from there.
    if (parentItem.hasFlag(TypeFlags::pointer)) {
        dereferenceParent();
        if (SVC::tracing())
            SVC::fTrace(__PRETTY_FUNCTION__, 127, "Array via pointer element address is '%s'", location_.format());
        return loadDebuggeeData(true, type);
    }
    // An array element is located from the array's address plus its own offset. It is read from
    // the debuggee rather than taken from the array's bytes, and an element that is itself an
    // array gets the address image that loadArray builds.
    if (parentItem.hasFlag(TypeFlags::array)) {
        DebuggeeLocation where = parent_->debuggeeAddress();
        if (where.kind() != DebuggeeLocation::none)
            where.increment(offset_);
        location_ = where;
        if (SVC::tracing())
            SVC::fTrace(__PRETTY_FUNCTION__, 136, "Array Element address is '%s'", location_.format());
        freeBuffer();
        if (!dataType_.hasFlag(TypeFlags::array))
            return loadDebuggeeData(true, type);
        return loadArray(type);
    }
    // A member of what could not be read (an array member among them) is
    // not read either: it keeps its parent's load error.
    if ((parent_->flags_ & flagLoadError) != 0 && (parent_->flags2_ & flag2LoadError) != 0) {
        flags_ |= flagLoadError;
        flags2_ |= flag2LoadError;
        errorDetail_ = parent_->errorDetail_;
        errorText_ = parent_->errorText_;
        // Nothing of the parent could be read: its part is not read either.
        location_.clear();
        flags_ &= static_cast<std::uint8_t>(~flagLoaded);
        return loadDebuggeeData(false, type);
    }
    // A member that is an array holds its address, not its elements.
    if (dataType_.hasFlag(TypeFlags::array))
        return loadArray(type);
    const unsigned char* inside = evaluationBuffer();
    const unsigned char* end = evaluationBufferEnd();
    const std::uint64_t size = dataType_.typeSize();
    // A plain member takes its bytes from its ancestors only when its whole size lies between its
    // start and the buffer's end. For example, a 4-byte member starting 2 bytes before the end
    // does not fit, and is read from the debuggee instead.
    const bool fits = inside != nullptr && end != nullptr && inside >= evaluationBufferStart() && inside <= end &&
                      size <= static_cast<std::uint64_t>(end - inside);
    // A pointer to shared data is always read from the debuggee.
    if (fits && !dataType_.hasFlag(TypeFlags::pointerToShared))
        return loadDebuggeeData(false, type);
    return loadDebuggeeData(true, type);
}

bool TreeNode::loadDebuggeeData(bool fromDebuggee, NodeLoadType type)
{
    if (fromDebuggee) {
        // A read happens only when the node was marked loaded before this call and its location is
        // valid. The mark comes from the parent, or from the static-member and base-class loaders.
        const bool wasLoaded = isLoaded();
        // debuggeeAddress keeps a location the caller has already set, and works one out only when
        // it is none.
        location_ = debuggeeAddress();
        flags_ &= static_cast<std::uint8_t>(~flagLoaded);
        if (location_.isValid() && wasLoaded)
            flags_ |= flagLoaded;
        flags2_ &= static_cast<std::uint8_t>(~flag2LoadError);
        if (isLoaded()) {
            try {
                if (dataType_.hasFlag(TypeFlags::pointerToShared)) {
                    // A pointer to shared data is loaded through a FatPtr over a buffer of at
                    // least 16 bytes.
                    ensureBuffer(16);
                    FatPtr pointer(reinterpret_cast<const char*>(bufferStart_), dataType_);
                    pointer.load();
                } else {
                    // A reference holds the bytes of what it refers to.
                    const std::uint64_t size = typeOfDataItem().typeSize();
                    if (size != 0) {
                        // A size beyond an unsigned is treated as a failed read, because the
                        // location's read takes an unsigned count.
                        if (size > std::numeric_limits<unsigned>::max())
                            throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
                        ensureBuffer(size);
                        const unsigned read = location_.read(bufferStart_, static_cast<unsigned>(size));
                        // A short read leaves the node unloaded.
                        if (read != size)
                            flags_ &= static_cast<std::uint8_t>(~flagLoaded);
                    }
                }
            } catch (const InvalidOp& error) {
                flags_ &= static_cast<std::uint8_t>(~flagLoaded);
                // Any InvalidOp leaves the node unloaded; only the shared-data error is kept as
                // its load error.
                keepSharedLoadError(error);
            }
        }
    }
    // Children are loaded even when this node's own read failed.
    if (type == loadNodeAndChildren)
        loadChildren();
    if (SVC::tracing()) {
        DebuggeeLocation where = location_;
        SVC::fTrace("TreeNode::loadThisNode(NodeLoadType)", 657,
                    "Child %s of %s is at location %s.  Data in node is %s", debugNodeIdentifier().data(),
                    parent_ != nullptr ? parent_->debugNodeIdentifier().data()
                                       : reinterpret_cast<const unsigned char*>(""),
                    where.format(), validity(isLoaded()));
    }
    return isLoaded();
}

// Shared data another thread holds is not read from the stopped thread's
// memory: the node keeps the load error its expression meets, naming the
// thread that holds it.
void TreeNode::keepSharedLoadError(const InvalidOp& error)
{
    // Other errors are not recorded here.
    if (error.code() != InvalidOp::RTRC_NonLocalUPCAddress)
        return;
    flags_ |= flagLoadError;
    flags2_ |= flag2LoadError;
    errorDetail_ = static_cast<std::uint32_t>(error.code());
    errorText_ = error.text().asUTF8();
}

bool TreeNode::loadArray(NodeLoadType type)
{
    // The array node's bytes are its address image: the array's debuggee address, or 0 when it is
    // not in debuggee memory, written big-endian in the environment's address size.
    DebuggeeLocation where = parent_ != nullptr ? parent_->debuggeeAddress() : DebuggeeLocation();
    if (where.kind() != DebuggeeLocation::none)
        where.increment(offset_);
    location_ = where;
    const std::uint64_t address = where.kind() == DebuggeeLocation::debuggeeMemory ? where.address().addr() : 0;
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, 57, "Array Element address is %llx", static_cast<unsigned long long>(address));
    const unsigned size = environmentAddressSize();
    // An owned buffer that is large enough is reused; a borrowed or short one is replaced.
    if (bufferStart_ == nullptr || bufferBorrowed_ || ownBufferLength() < size) {
        freeBuffer();
        ensureBuffer(size);
    }
    byteorder::toBigEndian(bufferStart_, address, size);
    // No read follows, because the node's value is the address just written.
    return loadDebuggeeData(false, type);
}

bool TreeNode::loadReference(NodeLoadType type)
{
    // The target is found from the pointer bytes held in the parent's buffer.
    const unsigned char* start = parent_->evaluationBuffer();
    const unsigned char* end = parent_->evaluationBufferEnd();
    const TypeItem& pointerType = parent_->typeOfDataItem();
    if (pointerType.hasFlag(TypeFlags::pointerToShared) && offset_ == 0) {
        // The target of a pointer to shared data: the element its thread,
        // phase and address designate, read only where the stopped thread
        // holds it.
        if (start == nullptr || end == nullptr || static_cast<std::uint64_t>(end - start) < FatPtr::imageSize) {
            flags_ &= static_cast<std::uint8_t>(~flagLoaded);
            return loadDebuggeeData(false, type);
        }
        location_ = FatPtr(reinterpret_cast<const char*>(start), pointerType);
        freeBuffer();
        return loadDebuggeeData(true, type);
    }
    const unsigned size = environmentAddressSize();
    // The pointer image must lie wholly within the parent's bytes. For example, with 8-byte
    // addresses and 12 bytes held, offset 4 fits (4 + 8 = 12) and offset 5 does not.
    if (start == nullptr || end == nullptr || offset_ < 0 ||
        static_cast<std::uint64_t>(end - start) < static_cast<std::uint64_t>(offset_) + size) {
        // The pointer is not in the parent's bytes: nothing to follow.
        flags_ &= static_cast<std::uint8_t>(~flagLoaded);
        return loadDebuggeeData(false, type);
    }
    location_ = DebuggeeLocation(bufferAsAddress(start + offset_, size));
    freeBuffer();
    // A character-string target is located but not read here.
    if (typeOfDataItem().hasFlag(TypeFlags::characterString))
        return loadDebuggeeData(false, type);
    return loadDebuggeeData(true, type);
}

bool TreeNode::loadStaticDataMember(NodeLoadType type)
{
    // A static member does not take its bytes from its parent.
    flags_ &= static_cast<std::uint8_t>(~flagFromParent);
    DebuggeeAddress address = staticAddress_;
    if ((flags_ & flagReference) != 0 && address.isValid())
        address.dereference();
    location_ = DebuggeeLocation(address);
    flags_ &= static_cast<std::uint8_t>(~flagLoaded);
    // Marked loaded only at a valid debuggee-memory address, so loadDebuggeeData reads only then.
    if (location_.kind() == DebuggeeLocation::debuggeeMemory && location_.isValid())
        flags_ |= flagLoaded;
    return loadDebuggeeData(true, type);
}

bool TreeNode::loadBaseClass(NodeLoadType type)
{
    DebuggeeLocation parentWhere = parent_->debuggeeAddress();
    // A parent that is not in debuggee memory leaves the base part unread, keeping the state
    // loadThisNode copied from the parent.
    if (parentWhere.kind() != DebuggeeLocation::debuggeeMemory)
        return loadDebuggeeData(false, type);
    const DebuggeeAddress parentAddress = parentWhere.address();
    // Only a base-class node is loaded here; it was made with its base type.
    const TypeItem none;
    const TypeItem& second = secondType_ ? *secondType_ : none;
    const DebuggeeAddress base = baseClassLocation(parentAddress, second, parent_->typeOfDataItem());
    const unsigned char* start = parent_->evaluationBufferStart();
    const unsigned char* end = parent_->evaluationBufferEnd();
    // The address the start of the ancestors' buffer stands for.
    const unsigned char* parentBytes = parent_->evaluationBuffer();
    bool inside = false;
    if (start != nullptr && end != nullptr && parentBytes != nullptr) {
        // For example, a parent at 0x2010 whose bytes begin 0x10 into the buffer gives a start of
        // 0x2000. A 0x20-byte buffer then holds an 8-byte base at 0x2018, but not one at 0x2019.
        const std::uint64_t startAddress = parentAddress.addr() - static_cast<std::uint64_t>(parentBytes - start);
        const std::uint64_t length = static_cast<std::uint64_t>(end - start);
        const std::uint64_t baseSize = dataType_.typeSize();
        // Written so that no subtraction wraps around: the base must begin at or after the
        // buffer's start and end at or before its end.
        inside = base.addr() >= startAddress && baseSize <= length && base.addr() - startAddress + baseSize <= length;
    }
    if (inside) {
        // Inside the buffer, the offset becomes the base's distance from the parent, and the bytes
        // come from the buffer.
        offset_ = static_cast<std::int64_t>(base.addr() - parentAddress.addr());
        location_ = DebuggeeLocation(base);
        return loadDebuggeeData(false, type);
    }
    if (SVC::tracing())
        SVC::fTrace(__PRETTY_FUNCTION__, 577, "Base address of base \"%s\", type \"%s\" outside of parent at offset %d",
                    second.demangledTypeName(), dataType_.demangledTypeName(), static_cast<int>(offset_));
    // Outside the buffer, the base is marked loaded so that loadDebuggeeData reads it from its own
    // address, at offset 0.
    flags_ |= flagLoaded;
    offset_ = 0;
    location_ = DebuggeeLocation(base);
    return loadDebuggeeData(true, type);
}

void TreeNode::dereferenceParent()
{
    // Any bytes the node held are dropped, because the target's bytes are read again.
    freeBuffer();
    // An unloaded parent holds no pointer value to follow, so the target gets no location.
    if (!parent_->isLoaded()) {
        location_.clear();
        return;
    }
    const TypeItem& pointerType = parent_->typeOfDataItem();
    const unsigned char* held = parent_->evaluationBuffer();
    if (held == nullptr) {
        location_.clear();
        return;
    }
    if (pointerType.hasFlag(TypeFlags::pointerToShared)) {
        // A pointer to shared data is located by its FatPtr image.
        location_ = FatPtr(reinterpret_cast<const char*>(held), pointerType);
    } else {
        const unsigned size = pointerSize(pointerType);
        const unsigned char* end = parent_->evaluationBufferEnd();
        if (end == nullptr || static_cast<std::uint64_t>(end - held) < size) {
            // The parent holds fewer bytes than the pointer has: the target
            // is not known and is not loaded.
            location_.clear();
            flags_ &= static_cast<std::uint8_t>(~flagLoaded);
            return;
        }
        location_ = DebuggeeLocation(bufferAsAddress(held, size));
    }
    // A location of kind none has nothing to add an offset to.
    if (location_.kind() == DebuggeeLocation::none)
        return;
    try {
        // The node's offset moves within what the pointer points to, for example to an element
        // reached through a pointer.
        location_.increment(offset_);
    } catch (const InvalidOp&) {
        // The shared-memory session moves no pointer: the target is unknown.
        location_.clear();
        flags_ &= static_cast<std::uint8_t>(~flagLoaded);
    }
}
