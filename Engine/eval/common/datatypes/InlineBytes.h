#ifndef NORVEXA_DATATYPES_INLINEBYTES_H
#define NORVEXA_DATATYPES_INLINEBYTES_H

#include <plomkit/ByteString.h>

#include <cstring>

// The bytes of a decimal value (packed or zoned digits): up to Capacity of
// them held in the object itself, so that making, copying and computing
// with the values of ordinary pictures costs no heap allocation; a longer
// run (a record that claims more bytes than any picture has) is held on the
// heap. As a ByteString, one zero byte always follows the last one. Unlike
// a ByteString the bytes move with the object: callers keep no pointer into
// them across a copy or an assignment.
template <unsigned Capacity>
class InlineBytes {
public:
    InlineBytes() = default;
    InlineBytes(const unsigned char* bytes, unsigned length)
    {
        if (bytes != nullptr)
            assign(bytes, length);
    }
    // The bytes of a ByteString (or any byte buffer).
    InlineBytes(const StringBuffer<unsigned char>& bytes) { assign(bytes.data(), bytes.length()); }
    // length bytes of source; where source ends first, the rest is pad.
    InlineBytes(const unsigned char* source, unsigned sourceLength, unsigned length, unsigned char pad)
    {
        unsigned char* out = makeBuffer(length);
        const unsigned kept = sourceLength < length ? sourceLength : length;
        if (kept != 0)
            std::memcpy(out, source, kept);
        if (length > kept)
            std::memset(out + kept, pad, length - kept);
    }
    InlineBytes(const InlineBytes& other) { assign(other.data(), other.length()); }
    InlineBytes& operator=(const InlineBytes& other)
    {
        if (&other != this)
            assign(other.data(), other.length());
        return *this;
    }
    ~InlineBytes() { delete[] heap_; }

    unsigned length() const { return length_; }
    bool empty() const { return length_ == 0; }
    unsigned char* data() { return heap_ != nullptr ? heap_ : inline_; }
    const unsigned char* data() const { return heap_ != nullptr ? heap_ : inline_; }
    unsigned char& operator[](unsigned i) { return data()[i]; }
    const unsigned char& operator[](unsigned i) const { return data()[i]; }

    // Makes the bytes n long and returns them for writing: the bytes held
    // are kept (up to n), new ones are zero.
    unsigned char* makeBuffer(unsigned n)
    {
        reserve(n);
        unsigned char* out = data();
        if (n > length_)
            std::memset(out + length_, 0, n - length_);
        length_ = n;
        out[n] = 0;
        return out;
    }

    // These bytes, at least n long: the missing ones are zero.
    InlineBytes atLeast(unsigned n) const
    {
        if (length_ >= n)
            return *this;
        return InlineBytes(data(), length_, n, 0);
    }

    bool operator==(const InlineBytes& other) const
    {
        return length_ == other.length_ && std::memcmp(data(), other.data(), length_) == 0;
    }

    // A copy as a ByteString, for the callers that keep or join text.
    operator ByteString() const { return ByteString(data(), length_); }

    // Holds a copy of the n bytes at bytes (which may lie in these).
    void assign(const unsigned char* bytes, unsigned n)
    {
        if (n > capacity()) {
            // bytes never lie in this object's storage here: it is smaller.
            auto* grown = new unsigned char[static_cast<std::size_t>(n) + 1];
            delete[] heap_;
            heap_ = grown;
            heapCapacity_ = n;
        }
        unsigned char* out = data();
        if (n != 0)
            std::memmove(out, bytes, n);
        length_ = n;
        out[n] = 0;
    }

private:
    void reserve(unsigned n)
    {
        if (n <= capacity())
            return;
        auto* grown = new unsigned char[static_cast<std::size_t>(n) + 1];
        std::memcpy(grown, data(), static_cast<std::size_t>(length_) + 1);
        delete[] heap_;
        heap_ = grown;
        heapCapacity_ = n;
    }
    unsigned capacity() const { return heap_ != nullptr ? heapCapacity_ : Capacity; }

    unsigned char* heap_ = nullptr;
    unsigned length_ = 0;
    unsigned heapCapacity_ = 0;
    unsigned char inline_[Capacity + 1] = {};
};

#endif
