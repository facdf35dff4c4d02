/*
 * Represents where a value lives: debuggee memory, a register, a fat pointer to shared data, or a
 * buffer inside the evaluator, with kind_ selecting how target_ is read. Memory points target_ at
 * the object's own address_, registers and fat pointers are heap copies it owns, and a buffer is a
 * borrowed pointer. Every operation switches on kind_ and forwards to the target, and pairs of
 * kind and operation that do not fit end in notSupported. The assignments build the new target
 * before clear() drops the old one; dereference reads the pointer held at the location and turns
 * the location into the place that pointer designates.
 */
#include "services/DebuggeeLocation.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "services/ByteOrder.h"
#include "services/EvaluationEnvironment.h"
#include "services/FatPtr.h"
#include "services/InvalidOp.h"
#include "services/Register.h"
#include "types/EnvironmentTypes.h"

namespace {

// Questions about a pointer type, answered by its type flags.
bool isPointerToShared(const TypeItem* pointerType)
{
    // A null type answers false, so such a pointer takes the plain four- or eight-byte path.
    return pointerType != nullptr && pointerType->hasFlag(TypeFlags::pointerToShared);
}

bool isFortranDescriptorArray(const TypeItem* pointerType)
{
    return pointerType != nullptr && pointerType->hasFlag(TypeFlags::fortranDescriptor) &&
           pointerType->hasFlag(TypeFlags::array);
}

// The size of the pointer held at a location of the given pointer type: the
// program's address size, unless (outside COBOL) a host pointer entry says
// otherwise.
unsigned pointerSize(const TypeItem* pointerType)
{
    // Any address size other than 8 counts as 4.
    unsigned size = EvaluationEnvironment::currentRep()->addressSize() == 8 ? 8 : 4;
    if (pointerType != nullptr && !isCobolLanguage()) {
        const _TYPE_ENTRY* entry = pointerType->typeEntry();
        // Only a TE_POINTER entry with a byte flag overrides the size; Bytes4 is tested first, so
        // an entry with both flags gives 4.
        if (entry != nullptr && entry->leaf == TE_POINTER) {
            if (entry->pointer.flags & TNpointer_Bytes4)
                size = 4;
            else if (entry->pointer.flags & TNpointer_Bytes8)
                size = 8;
        }
    }
    return size;
}

} // namespace

void DebuggeeLocation::notSupported(const char* function, unsigned line)
{
    // Always throws, which is why the default cases that call it need no return.
    throw InvalidOp(InvalidOp::RTRC_NotSupported, function, line);
}

// Delegating to the default constructor leaves target_ and kind_ empty before the address
// assignment clears and sets them.
DebuggeeLocation::DebuggeeLocation(const DebuggeeAddress& address) : DebuggeeLocation()
{
    *this = address;
}

DebuggeeLocation::DebuggeeLocation(unsigned long registerId) : DebuggeeLocation()
{
    // The register copy is heap-allocated and owned by this location; deleteTarget frees it.
    target_ = new Register(registerId);
    kind_ = registerLocation;
}

void DebuggeeLocation::deleteTarget()
{
    // Only register and fat-pointer targets are owned; a memory target is the member address_ and
    // a buffer is borrowed.
    if (kind_ == registerLocation)
        delete static_cast<Register*>(target_);
    else if (kind_ == fatPointer)
        delete static_cast<FatPtr*>(target_);
}

DebuggeeLocation& DebuggeeLocation::assign(const DebuggeeLocation& other)
{
    if (&other == this)
        return *this;
    // Copy the source's target before letting go of our own.
    void* copy = nullptr;
    DebuggeeAddress address;
    Kind kind = other.kind_;
    // Everything is copied into locals first, so other may share parts with this object while
    // clear() runs.
    switch (other.kind_) {
    case registerLocation:
        copy = other.target_ ? new Register(*static_cast<const Register*>(other.target_)) : nullptr;
        break;
    case debuggeeMemory: {
        const DebuggeeAddress* a = static_cast<const DebuggeeAddress*>(other.target_);
        // A missing or invalid address makes the copy a location of kind none.
        if (a != nullptr && a->isValid())
            address = *a;
        else
            kind = none;
        break;
    }
    // The buffer pointer is shared, not duplicated: both locations see the same evaluator bytes.
    case debuggerBuffer: copy = other.target_; break;
    case fatPointer: copy = other.target_ ? new FatPtr(*static_cast<const FatPtr*>(other.target_)) : nullptr; break;
    default: kind = none; break;
    }
    clear();
    target_ = copy;
    kind_ = kind;
    // target_ must point at this object's own address_, never at other's, so the copy outlives
    // other.
    if (kind == debuggeeMemory) {
        address_ = address;
        target_ = &address_;
    }
    return *this;
}

DebuggeeLocation& DebuggeeLocation::operator=(const DebuggeeAddress& address)
{
    const bool valid = address.isValid();
    // The copy is taken before clear(), since address may be this object's own address_.
    const DebuggeeAddress copy = address;
    clear();
    // An invalid address leaves the location as clear() left it.
    if (valid) {
        address_ = copy;
        target_ = &address_;
        kind_ = debuggeeMemory;
    }
    return *this;
}

DebuggeeLocation& DebuggeeLocation::operator=(const Register& reg)
{
    // Copied before clear() because reg may be the register this location already owns.
    Register* copy = new Register(reg);
    clear();
    target_ = copy;
    kind_ = registerLocation;
    return *this;
}

DebuggeeLocation& DebuggeeLocation::operator=(void* buffer)
{
    clear();
    target_ = buffer;
    kind_ = debuggerBuffer;
    return *this;
}

DebuggeeLocation& DebuggeeLocation::operator=(const FatPtr& pointer)
{
    FatPtr* copy = new FatPtr(pointer);
    clear();
    target_ = copy;
    kind_ = fatPointer;
    return *this;
}

void DebuggeeLocation::setFatPtr(UPCfatPointer_t* record)
{
    // Only a fat-pointer location with a target and a record takes the record, and only
    // image-length bytes of it.
    if (kind_ != fatPointer || target_ == nullptr || record == nullptr)
        return;
    FatPtrImage& image = static_cast<FatPtr*>(target_)->image();
    if (image.length() != 0)
        std::memcpy(image.data(), record, image.length());
}

void* DebuggeeLocation::buffer() const
{
    return kind_ == debuggerBuffer ? target_ : nullptr;
}

const Register* DebuggeeLocation::registerTarget() const
{
    return kind_ == registerLocation ? static_cast<const Register*>(target_) : nullptr;
}

const FatPtr* DebuggeeLocation::fatPtrTarget() const
{
    return kind_ == fatPointer ? static_cast<const FatPtr*>(target_) : nullptr;
}

const FatPtr& DebuggeeLocation::fatPtr() const
{
    // fatPtr does not check kind_; callers use it only in fat-pointer cases, and a null target
    // throws RTRC_NotSupported.
    if (target_ == nullptr)
        notSupported(__PRETTY_FUNCTION__, __LINE__);
    return *static_cast<const FatPtr*>(target_);
}

DebuggeeAddress& DebuggeeLocation::memory() const
{
    // Unchecked cast: used only in memory cases, where target_ is &address_.
    return *static_cast<DebuggeeAddress*>(target_);
}

bool DebuggeeLocation::isValid() const
{
    switch (kind_) {
    case debuggeeMemory: return memory().isValid();
    case registerLocation:
    // Register and buffer locations count as valid without checking; kind none does not.
    case debuggerBuffer: return true;
    case fatPointer: return fatPtr().isValid();
    default: return false;
    }
}

bool DebuggeeLocation::isNull() const
{
    switch (kind_) {
    case debuggerBuffer: return target_ == nullptr;
    case debuggeeMemory: return memory().addr() == 0;
    case fatPointer: return fatPtr().isNull();
    default: return false;
    }
}

unsigned DebuggeeLocation::size() const
{
    switch (kind_) {
    case debuggeeMemory: return memory().bytes();
    case registerLocation: {
        UBYTE2 type = 0;
        // typeAndSize answers the size; the type it writes is not used here.
        return static_cast<const Register*>(target_)->typeAndSize(type);
    }
    // A buffer reports 4 bytes and a fat pointer 16, whatever they hold.
    case debuggerBuffer: return 4;
    case fatPointer: return 16;
    default: notSupported(__PRETTY_FUNCTION__, __LINE__);
    }
}

DebuggeeAddress DebuggeeLocation::address() const
{
    switch (kind_) {
    case debuggeeMemory: return memory();
    case fatPointer: fatPtr().addrfield(); return DebuggeeAddress();
    default: return DebuggeeAddress();
    }
}

unsigned DebuggeeLocation::read(void* buffer, unsigned count) const
{
    // A null destination or a zero count is refused for every kind.
    if (buffer == nullptr || count == 0)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
    switch (kind_) {
    case debuggeeMemory: return memory().read(buffer, count);
    case registerLocation: return static_cast<const Register*>(target_)->read(buffer, count);
    case debuggerBuffer:
        if (target_ == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        // memmove tolerates overlap between the evaluator buffer and the destination.
        std::memmove(buffer, target_, count);
        return count;
    case fatPointer: return fatPtr().read(buffer, count);
    default: notSupported(__PRETTY_FUNCTION__, __LINE__);
    }
}

unsigned DebuggeeLocation::write(const void* buffer, unsigned count, int flags) const
{
    // There is no buffer case: writing into an evaluator buffer ends in notSupported.
    switch (kind_) {
    case debuggeeMemory: return memory().write(buffer, count);
    case registerLocation: return static_cast<const Register*>(target_)->write(buffer, count, flags);
    case fatPointer: return fatPtr().write(buffer, count);
    default: notSupported(__PRETTY_FUNCTION__, __LINE__);
    }
}

DebuggeeLocation& DebuggeeLocation::increment(long long n)
{
    switch (kind_) {
    // A buffer moves by n bytes of evaluator memory; a register location cannot be moved.
    case debuggerBuffer: target_ = static_cast<unsigned char*>(target_) + n; return *this;
    case debuggeeMemory: memory() += static_cast<std::uint64_t>(n); return *this;
    case fatPointer: static_cast<FatPtr*>(target_)->increment(n); return *this;
    default: notSupported(__PRETTY_FUNCTION__, __LINE__);
    }
}

bool DebuggeeLocation::operator!=(const DebuggeeLocation& other) const
{
    // A differing kind or any null target counts as different, so two empty locations are never
    // equal.
    if (kind_ != other.kind_ || target_ == nullptr || other.target_ == nullptr)
        return true;
    switch (kind_) {
    case debuggeeMemory: {
        const DebuggeeAddress& a = memory();
        const DebuggeeAddress& b = other.memory();
        // Width matters too: a 32-bit and a 64-bit address of the same value differ.
        return a.bits() != b.bits() || a.addr() != b.addr();
    }
    case registerLocation:
        return static_cast<const Register*>(target_)->registerId() !=
               static_cast<const Register*>(other.target_)->registerId();
    case debuggerBuffer: return target_ != other.target_;
    case fatPointer: return !(fatPtr() == other.fatPtr());
    default: return true;
    }
}

long long DebuggeeLocation::operator-(const DebuggeeLocation& other) const
{
    // A difference exists only between locations of one kind; for buffers it is in bytes of
    // evaluator memory.
    if (kind_ != other.kind_)
        notSupported(__PRETTY_FUNCTION__, __LINE__);
    switch (kind_) {
    case debuggerBuffer:
        return static_cast<long long>(reinterpret_cast<std::uintptr_t>(target_) -
                                      reinterpret_cast<std::uintptr_t>(other.target_));
    case debuggeeMemory:
        // An invalid address throws through notSupported, so control never falls into the
        // fat-pointer case.
        if (memory().isValid() && other.memory().isValid())
            return static_cast<long long>(memory().addr() - other.memory().addr());
        notSupported(__PRETTY_FUNCTION__, __LINE__);
    case fatPointer: return fatPtr() - other.fatPtr();
    default: notSupported(__PRETTY_FUNCTION__, __LINE__);
    }
}

char* DebuggeeLocation::format(char* buffer) const
{
    // With no buffer given, the text goes to a per-thread array the next call on that thread
    // overwrites; a caller's buffer is written with the same 64-byte bound.
    static thread_local char shared[64];
    char* out = buffer != nullptr ? buffer : shared;
    switch (kind_) {
    case debuggeeMemory: return memory().format(out, false);
    case registerLocation: return static_cast<const Register*>(target_)->format(out);
    case debuggerBuffer:
        std::snprintf(out, sizeof shared, "0x%" PRIxPTR " (dbgr)", reinterpret_cast<std::uintptr_t>(target_));
        return out;
    case fatPointer: return fatPtr().format(out);
    default: std::snprintf(out, sizeof shared, "%s", "INVALID"); return out;
    }
}

const unsigned char* DebuggeeLocation::rawData()
{
    switch (kind_) {
    case debuggeeMemory: {
        const DebuggeeAddress& a = memory();
        // The address goes into raw_ big-endian: 8 bytes for a 64-bit address, else 4.
        byteorder::toBigEndian(raw_, a.addr(), a.bits() == 64 ? 8 : 4);
        return raw_;
    }
    case debuggerBuffer:
        // The evaluator's own pointer is no debuggee address: never hand it out.
        std::memset(raw_, 0, 4);
        return raw_;
    case fatPointer: {
        // A pointer to shared data is its image, as the program holds it.
        const FatPtrImage& image = fatPtr().image();
        // Only an image of exactly imageSize bytes is handed out.
        if (image.length() != FatPtr::imageSize)
            notSupported(__PRETTY_FUNCTION__, __LINE__);
        return image.data();
    }
    default: notSupported(__PRETTY_FUNCTION__, __LINE__);
    }
}

ByteString DebuggeeLocation::formatRaw() const
{
    switch (kind_) {
    case debuggerBuffer: {
        // The whole pointer, at the evaluator's own pointer width.
        unsigned char bytes[sizeof(void*)];
        // The pointer's own bytes, in the evaluator's byte order.
        std::memcpy(bytes, &target_, sizeof bytes);
        return ByteString(bytes, sizeof bytes);
    }
    case fatPointer: return ByteString();
    case debuggeeMemory: {
        char digits[24];
        // Memory is written as decimal digits: address 4096 gives "4096".
        std::snprintf(digits, sizeof digits, "%" PRIu64, memory().addr());
        return ByteString(reinterpret_cast<const unsigned char*>(digits), static_cast<unsigned>(std::strlen(digits)));
    }
    // Registers and empty locations have no raw form.
    default: throw InvalidOp(InvalidOp::RTRC_InvalidFormat, __PRETTY_FUNCTION__, __LINE__);
    }
}

DebuggeeLocation& DebuggeeLocation::convertToLocal()
{
    switch (kind_) {
    case registerLocation:
    case debuggeeMemory:
    case debuggerBuffer: return *this;
    case fatPointer: {
        // The element in the stopped thread's memory; another thread's
        // element is refused by the pointer.
        const DebuggeeAddress local(fatPtr().localAddress(),
                                    static_cast<int>(EvaluationEnvironment::currentRep()->addressSize()));
        return *this = local;
    }
    default: throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
    }
}

DebuggeeLocation& DebuggeeLocation::dereference(const TypeItem* pointerType)
{
    if (isPointerToShared(pointerType)) {
        // A pointer to shared data holds the session's image: the location
        // becomes the element that image designates.
        char image[FatPtr::imageSize];
        switch (kind_) {
        case debuggeeMemory:
        case fatPointer:
            // Memory and fat-pointer locations must yield the whole image; a short read throws
            // RTRC_ReadMemoryFailed.
            if (read(image, FatPtr::imageSize) < FatPtr::imageSize)
                throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
            break;
        case debuggerBuffer:
            if (target_ == nullptr)
                throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
            std::memcpy(image, target_, FatPtr::imageSize);
            break;
        // A register cannot hold a shared-data image.
        case registerLocation: throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        default: throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
        }
        // The temporary FatPtr is copied into a target this location owns.
        return *this = FatPtr(image, *pointerType);
    }

    const unsigned size = pointerSize(pointerType);
    if (size != 4 && size != 8)
        throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);

    // The image is zeroed to 8 bytes; only the first size bytes are read and decoded.
    unsigned char image[8] = {};
    switch (kind_) {
    case debuggeeMemory: {
        DebuggeeAddress& a = memory();
        a.read(image, size);
        // Debuggee pointers are big-endian: 4 bytes 00 00 10 00 give 0x1000.
        const std::uint64_t value = byteorder::fromBigEndian(image, size);
        if (isFortranDescriptorArray(pointerType)) {
            // The data location of a descriptor array: the address keeps
            // its width and takes the value read there.
            if (a.bits() == 32)
                a.setAddr(static_cast<std::uint32_t>(value));
            else
                a.setAddr(value);
        } else {
            // An ordinary pointer also sets the width, so a 64-bit location holding a 4-byte
            // pointer becomes a 32-bit address.
            a.setAddr(value, static_cast<int>(size));
        }
        return *this;
    }
    case debuggerBuffer: {
        if (target_ == nullptr)
            throw InvalidOp(InvalidOp::RTRC_Other, __PRETTY_FUNCTION__, __LINE__);
        // A pointer kept in the evaluator is in the evaluator's byte order.
        const DebuggeeAddress a(target_, static_cast<int>(size));
        return *this = a;
    }
    case registerLocation: {
        static_cast<const Register*>(target_)->read(image, size);
        // Register bytes are decoded big-endian, as memory is.
        const DebuggeeAddress a(byteorder::fromBigEndian(image, size), static_cast<int>(size));
        return *this = a;
    }
    // A fat pointer must first become a local location; notSupported throws here.
    case fatPointer: notSupported(__PRETTY_FUNCTION__, __LINE__);
    default: throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
    }
}

DebuggeeLocation& DebuggeeLocation::dereference(long long offset, const TypeItem* pointerType)
{
    // Work is done on a copy, so if increment or dereference throws, this location is left
    // unchanged.
    DebuggeeLocation moved(*this);
    moved.increment(offset);
    moved.dereference(pointerType);
    return *this = moved;
}
