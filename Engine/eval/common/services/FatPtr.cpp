#include "services/FatPtr.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "services/ByteOrder.h"
#include "services/DebuggeeAddress.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "types/EnvironmentTypes.h"

namespace {

[[noreturn]] void refuse(const char* function, unsigned line)
{
    throw InvalidOp(InvalidOp::RTRC_NotSupported, function, line);
}

[[noreturn]] void badPointer(const char* function, unsigned line)
{
    throw InvalidOp(InvalidOp::RTRC_BadUPCPointer, function, line);
}

const EvaluationEnvironment::UpcDebugSession& session()
{
    return *EvaluationEnvironment::currentRep()->upcDebugSession();
}

// Division rounding toward minus infinity, and its remainder (never
// negative).
std::int64_t floorDivide(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

} // namespace

FatPtrImage::~FatPtrImage() = default;

FatPtr::FatPtr() : type_(nullptr) {}

FatPtr::FatPtr(const char* image, const TypeItem& type) : type_(&type)
{
    if (image == nullptr)
        refuse(__PRETTY_FUNCTION__, __LINE__);
    static_cast<ByteString&>(image_) = ByteString(reinterpret_cast<const unsigned char*>(image), imageSize);
    describe(type);
}

FatPtr FatPtr::firstElement(std::uint64_t address, const TypeItem& sharedType)
{
    FatPtr pointer;
    pointer.type_ = &sharedType;
    const unsigned char zero[imageSize] = {};
    static_cast<ByteString&>(pointer.image_) = ByteString(zero, imageSize);
    pointer.describe(sharedType);
    pointer.setFields(address, 0, 0);
    return pointer;
}

const TypeItem* FatPtr::sharedTypeOf(const TypeItem& type)
{
    const TypeItem* shared = &type;
    if (type.hasFlag(TypeFlags::pointerToShared) && !type.hasFlag(TypeFlags::upcShared)) {
        const _TYPE_ENTRY* e = type.typeEntry();
        shared = e != nullptr && e->leaf == TE_POINTER
                     ? CreatedTypeItem::findOrCreateType(TYPE_INDEX(e->pointer.target), nullptr)
                     : &type.pointee();
    }
    return shared != nullptr && shared->hasFlag(TypeFlags::upcShared) ? shared : nullptr;
}

// The element size and block factor that stepping uses: those of the shared
// type, or of the shared type a pointer to shared data points to (its
// record's target, as the environment keeps it).
void FatPtr::describe(const TypeItem& type)
{
    const TypeItem* shared = sharedTypeOf(type);
    if (shared == nullptr)
        badPointer(__PRETTY_FUNCTION__, __LINE__);
    elementSize_ = shared->sharedElementSize();
    blockFactor_ = shared->sharedBlockElements();
}

void FatPtr::requireImage(const char* function, unsigned line) const
{
    if (image_.length() != imageSize)
        refuse(function, line);
}

void FatPtr::setFields(std::uint64_t address, unsigned thread, unsigned phase)
{
    unsigned char* bytes = image_.data();
    byteorder::toBigEndian(bytes, address, 8);
    byteorder::toBigEndian(bytes + 8, thread, 4);
    byteorder::toBigEndian(bytes + 12, phase, 4);
}

unsigned long long FatPtr::addrfield() const
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    return byteorder::fromBigEndian(image_.data(), 8);
}

unsigned FatPtr::thread() const
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    return static_cast<unsigned>(byteorder::fromBigEndian(image_.data() + 8, 4));
}

unsigned FatPtr::phase() const
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    return static_cast<unsigned>(byteorder::fromBigEndian(image_.data() + 12, 4));
}

bool FatPtr::isNull() const
{
    return addrfield() == 0 && thread() == 0 && phase() == 0;
}

bool FatPtr::isValid() const
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    if (isNull())
        return true;
    if (thread() >= session().threads())
        return false;
    return blockFactor_ == 0 ? phase() == 0 : phase() < blockFactor_;
}

bool FatPtr::addressIsLocal() const
{
    return thread() == session().myThread();
}

std::uint64_t FatPtr::localAddress() const
{
    if (isNull() || !isValid())
        badPointer(__PRETTY_FUNCTION__, __LINE__);
    if (!addressIsLocal()) {
        // Only the stopped thread's memory can be reached: the text names
        // the thread that holds the element.
        char holder[80];
        std::snprintf(holder, sizeof holder, "thread %u holds it, not the stopped thread %u", thread(),
                      session().myThread());
        throw InvalidOp(InvalidOp::RTRC_NonLocalUPCAddress, __PRETTY_FUNCTION__, __LINE__, holder);
    }
    return addrfield();
}

// The stopped thread's memory holds the element and, within its block, the
// elements after it: a read or write may not run past the block.
unsigned FatPtr::read(void* buffer, unsigned count) const
{
    const std::uint64_t address = localAddress();
    if (blockFactor_ != 0 && count > (blockFactor_ - phase()) * elementSize_)
        refuse(__PRETTY_FUNCTION__, __LINE__);
    const DebuggeeAddress at(address, static_cast<int>(EvaluationEnvironment::currentRep()->addressSize()));
    return at.read(buffer, count);
}

unsigned FatPtr::write(const void* buffer, unsigned count) const
{
    const std::uint64_t address = localAddress();
    if (blockFactor_ != 0 && count > (blockFactor_ - phase()) * elementSize_)
        refuse(__PRETTY_FUNCTION__, __LINE__);
    const DebuggeeAddress at(address, static_cast<int>(EvaluationEnvironment::currentRep()->addressSize()));
    return at.write(buffer, count);
}

unsigned FatPtr::write(const DebuggeeLocation& target) const
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    return target.write(image_.data(), imageSize, 0);
}

void FatPtr::load(unsigned long long address)
{
    if (type_ == nullptr)
        refuse(__PRETTY_FUNCTION__, __LINE__);
    unsigned char bytes[imageSize];
    const DebuggeeAddress at(address, static_cast<int>(EvaluationEnvironment::currentRep()->addressSize()));
    if (at.read(bytes, imageSize) < imageSize)
        throw InvalidOp(InvalidOp::RTRC_ReadMemoryFailed, __PRETTY_FUNCTION__, __LINE__);
    static_cast<ByteString&>(image_) = ByteString(bytes, imageSize);
}

// Moves by whole elements: the phase runs through the block, a block's end
// passes to the next thread, and after the last thread the address moves on
// by a block in every thread's part. What is left over, less than an
// element, is a place inside the element (a member's offset): it is added
// to the address in the same thread and phase, as the element's bytes lie
// together in the part of the thread that holds it.
FatPtr& FatPtr::increment(long long n)
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    if (n == 0)
        return *this;
    if (elementSize_ == 0 || !isValid() || isNull())
        badPointer(__PRETTY_FUNCTION__, __LINE__);
    const std::int64_t size = static_cast<std::int64_t>(elementSize_);
    const std::int64_t elements = floorDivide(n, size);
    const std::int64_t within = n - elements * size;
    const std::uint64_t address = addrfield() + static_cast<std::uint64_t>(within);
    if (elements == 0) {
        setFields(address, thread(), phase());
        return *this;
    }
    if (blockFactor_ == 0) {
        setFields(address + static_cast<std::uint64_t>(elements * size), thread(), 0);
        return *this;
    }
    const std::int64_t block = static_cast<std::int64_t>(blockFactor_);
    const std::int64_t threads = static_cast<std::int64_t>(session().threads());
    const std::int64_t moved = static_cast<std::int64_t>(phase()) + elements;
    const std::int64_t blocks = floorDivide(moved, block);
    const std::int64_t newPhase = moved - blocks * block;
    const std::int64_t threadsOn = static_cast<std::int64_t>(thread()) + blocks;
    const std::int64_t rounds = floorDivide(threadsOn, threads);
    const std::int64_t newThread = threadsOn - rounds * threads;
    const std::int64_t shift = (rounds * block + newPhase - static_cast<std::int64_t>(phase())) * size;
    setFields(address + static_cast<std::uint64_t>(shift), static_cast<unsigned>(newThread),
              static_cast<unsigned>(newPhase));
    return *this;
}

// The distance counts the elements of the layout between the two.
long long FatPtr::operator-(const FatPtr& other) const
{
    requireImage(__PRETTY_FUNCTION__, __LINE__);
    other.requireImage(__PRETTY_FUNCTION__, __LINE__);
    if (!isValid() || !other.isValid() || elementSize_ == 0)
        badPointer(__PRETTY_FUNCTION__, __LINE__);
    const std::int64_t size = static_cast<std::int64_t>(elementSize_);
    const std::int64_t bytes = static_cast<std::int64_t>(addrfield() - other.addrfield());
    if (blockFactor_ == 0)
        return bytes;
    const std::int64_t block = static_cast<std::int64_t>(blockFactor_);
    const std::int64_t threads = static_cast<std::int64_t>(session().threads());
    // The difference of the starts of the two blocks in a thread's part, in
    // blocks.
    const std::int64_t starts =
        bytes - (static_cast<std::int64_t>(phase()) - static_cast<std::int64_t>(other.phase())) * size;
    const std::int64_t rounds = starts / (block * size);
    const std::int64_t elements =
        (rounds * threads + static_cast<std::int64_t>(thread()) - static_cast<std::int64_t>(other.thread())) * block +
        static_cast<std::int64_t>(phase()) - static_cast<std::int64_t>(other.phase());
    return elements * size;
}

bool FatPtr::operator==(const FatPtr& other) const
{
    return addrfield() == other.addrfield() && thread() == other.thread() && phase() == other.phase();
}

char* FatPtr::format(char* buffer) const
{
    static thread_local char text[64];
    char* out = buffer != nullptr ? buffer : text;
    // The address with two upper-case digits for each byte of the program's
    // addresses, as every number text shows hexadecimal digits.
    const EvaluationEnvironment* env = EvaluationEnvironment::currentOrNull();
    const int digits = env != nullptr && env->addressSize() == 4 ? 8 : 16;
    std::snprintf(out, sizeof text, "thread %u, phase %u, 0x%0*" PRIX64, thread(), phase(), digits,
                  static_cast<std::uint64_t>(addrfield()));
    return out;
}
