#ifndef NORVEXA_SERVICES_FATPTR_H
#define NORVEXA_SERVICES_FATPTR_H

#include <cstdint>

#include <plomkit/ByteString.h>

class DebuggeeLocation;
class TypeItem;

// The bytes of a parallel-language pointer to shared data.
class FatPtrImage : public ByteString {
public:
    FatPtrImage() = default;
    FatPtrImage(const FatPtrImage&) = default;
    FatPtrImage& operator=(const FatPtrImage&) = default;
    virtual ~FatPtrImage();
};

// A parallel-language (UPC) pointer to shared data, in the layout of the
// program's debug session: a 16-byte image holding the element's address in
// the part of the shared data its thread holds (the same address on every
// thread), then that thread and the element's phase within its block, 4
// bytes each, all big-endian. Element i of shared [B] T x[N] lives on thread
// (i / B) % THREADS at phase i % B; with [] (block factor 0) every element
// lives on thread 0 at phase 0.
//
// Reading and writing reach the element only when the stopped thread holds
// it: another thread's element fails with InvalidOp RTRC_NonLocalUPCAddress
// (its text the number of the thread that holds it), never with bytes of the
// stopped thread's memory. An image whose thread or phase the layout cannot
// give fails with RTRC_BadUPCPointer. A pointer made without an image (the
// default one) holds nothing: every operation on it is refused with
// RTRC_NotSupported.
class FatPtr {
public:
    static constexpr unsigned imageSize = 16;

    FatPtr();
    // image: imageSize bytes; type: the pointer to shared data, the shared
    // type it points to, or a shared array (its elements are stepped over).
    FatPtr(const char* image, const TypeItem& type);
    FatPtr(const FatPtr&) = default;
    FatPtr& operator=(const FatPtr&) = default;
    ~FatPtr() = default;

    // The pointer to the first element of shared data of the given shared
    // type whose part on each thread starts at address: element 0 lives on
    // thread 0 at phase 0.
    static FatPtr firstElement(std::uint64_t address, const TypeItem& sharedType);

    // The shared type itself, or the shared type a pointer to shared data
    // points to (its record's target, as the environment keeps it); null
    // for any other type.
    static const TypeItem* sharedTypeOf(const TypeItem& type);

    unsigned read(void* buffer, unsigned count) const;
    unsigned write(const void* buffer, unsigned count) const;
    // Writes this pointer's image at a location of the debuggee.
    unsigned write(const DebuggeeLocation& target) const;
    // Replaces the image by the imageSize bytes the debuggee holds at the
    // address (a pointer to shared data kept in private memory).
    void load(unsigned long long address = 0);
    // Steps by n bytes: a whole number of elements, through the blocks and
    // threads of the layout.
    FatPtr& increment(long long n);
    // The distance in bytes between the elements two pointers designate.
    long long operator-(const FatPtr& other) const;
    bool operator==(const FatPtr& other) const;
    bool isNull() const;
    // True when the image is one the layout can give.
    bool isValid() const;
    bool addressIsLocal() const;
    // The address of the element in the stopped thread's memory; another
    // thread's element fails with RTRC_NonLocalUPCAddress.
    std::uint64_t localAddress() const;
    unsigned long long addrfield() const;
    unsigned phase() const;
    unsigned thread() const;
    // "thread 1, phase 1, 0x0000000000010010": the address with two
    // hexadecimal digits for each byte of the program's addresses.
    char* format(char* buffer) const;

    const TypeItem* pointedToType() const { return type_; }
    std::uint64_t elementSize() const { return elementSize_; }
    std::uint64_t blockFactor() const { return blockFactor_; }
    FatPtrImage& image() { return image_; }
    const FatPtrImage& image() const { return image_; }

private:
    void requireImage(const char* function, unsigned line) const;
    void setFields(std::uint64_t address, unsigned thread, unsigned phase);
    void describe(const TypeItem& type);

    const TypeItem* type_;
    FatPtrImage image_;
    std::uint64_t elementSize_ = 0;
    std::uint64_t blockFactor_ = 0;
};

#endif
