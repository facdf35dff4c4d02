/*
 * Keeps the image as a map from each block's first address to its bytes, with unreadable and
 * unwritable ranges held in two plain lists. Every store path ends in store, which cuts the bytes
 * where the address would pass 2^64, and then in storePiece. storePiece overwrites bytes already
 * held and fills each gap either by growing the block that ends right at it or by starting a new
 * block, so blocks never overlap. read and write honour the ranges, while bytes, bigEndian and the
 * is* queries look at the image directly through blockOf.
 */
#include "testhost/MemoryImage.h"

#include <algorithm>
#include <cstring>
#include <iterator>

MemoryImage::Blocks::const_iterator MemoryImage::blockOf(std::uint64_t address) const
{
    // upper_bound finds the first block starting after the address, so only the block just before
    // it can hold the address. With one 16-byte block at 0x100, 0x10F is found there, but 0x110 is
    // not, because its offset of 16 is not below the size.
    auto it = blocks_.upper_bound(address);
    if (it == blocks_.begin())
        return blocks_.end();
    --it;
    return address - it->first < it->second.size() ? it : blocks_.end();
}

void MemoryImage::storePiece(std::uint64_t address, const std::uint8_t* in, std::uint64_t count)
{
    // Counting to the last byte, rather than one past it, keeps a piece that ends at 2^64 - 1 from
    // wrapping to 0; this is why count must be at least 1.
    const std::uint64_t last = address + (count - 1);
    std::uint64_t pos = address;
    for (;;) {
        auto next = blocks_.upper_bound(pos);
        if (next != blocks_.begin()) {
            auto holder = std::prev(next);
            const std::uint64_t offset = pos - holder->first;
            if (offset < holder->second.size()) {
                // Inside a block: overwrite what it holds.
                const std::uint64_t n = std::min<std::uint64_t>(holder->second.size() - offset, last - pos + 1);
                std::memcpy(holder->second.data() + offset, in + (pos - address), n);
                if (n == last - pos + 1)
                    return;
                pos += n;
                continue;
            }
        }
        // A gap up to the next block (or the end of the bytes).
        const std::uint64_t gapLast = next != blocks_.end() && next->first <= last ? next->first - 1 : last;
        const std::uint8_t* from = in + (pos - address);
        const std::uint64_t n = gapLast - pos + 1;
        auto before = next != blocks_.begin() ? std::prev(next) : blocks_.end();
        // Bytes that continue a block exactly are appended to it, so a variable stored whole stays
        // one block. Otherwise pos starts a new block, and no existing block uses that key because
        // pos lies in none of them.
        if (before != blocks_.end() && before->first + before->second.size() == pos)
            before->second.insert(before->second.end(), from, from + n);
        else
            blocks_.emplace(pos, std::vector<std::uint8_t>(from, from + n));
        if (gapLast == last)
            return;
        pos = gapLast + 1;
    }
}

void MemoryImage::store(std::uint64_t address, const void* bytes, std::uint64_t count)
{
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    // Pieces that do not wrap past 2^64.
    while (count > 0) {
        // 0 - address is the number of addresses left before 2^64; address 0 needs no cut, because
        // count cannot exceed them. Storing 5 bytes at 2^64 - 2 stores 2 bytes there, then 3 from
        // address 0.
        const std::uint64_t room = address == 0 ? count : std::min<std::uint64_t>(count, 0 - address);
        storePiece(address, in, room);
        address += room;
        in += room;
        count -= room;
    }
}

void MemoryImage::store(std::uint64_t address, std::initializer_list<std::uint8_t> bytes)
{
    store(address, bytes.begin(), bytes.size());
}

void MemoryImage::store(std::uint64_t address, const std::vector<std::uint8_t>& bytes)
{
    store(address, bytes.data(), bytes.size());
}

void MemoryImage::storeBigEndian(std::uint64_t address, std::uint64_t value, unsigned size)
{
    // Bytes are taken from the low end of value, highest first: value 0x1234 with size 2 stores
    // 0x12 then 0x34, and size 0 stores nothing.
    std::uint8_t bytes[8] = {};
    if (size > 8)
        size = 8;
    for (unsigned i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * (size - 1 - i)));
    store(address, bytes, size);
}

void MemoryImage::fill(std::uint64_t address, std::uint64_t count, std::uint8_t value)
{
    const std::vector<std::uint8_t> bytes(count, value);
    store(address, bytes.data(), count);
}

void MemoryImage::markUnreadable(std::uint64_t address, std::uint64_t count)
{
    // Ranges are appended unmerged and may overlap, and inAny checks each in turn. Range::contains
    // compares a - first as unsigned, so a range may run past 2^64, and a count of 0 holds
    // nothing.
    unreadable_.push_back({address, count});
}

void MemoryImage::markUnwritable(std::uint64_t address, std::uint64_t count)
{
    unwritable_.push_back({address, count});
}

void MemoryImage::clear()
{
    blocks_.clear();
    unreadable_.clear();
    unwritable_.clear();
}

bool MemoryImage::inAny(const std::vector<Range>& ranges, std::uint64_t address)
{
    for (const Range& r : ranges)
        if (r.contains(address))
            return true;
    return false;
}

// A null buffer still counts the bytes a read could take. With no unreadable ranges, each block's
// share is copied at once; otherwise bytes go one at a time so the read can stop at the first
// unreadable one.
std::uint32_t MemoryImage::read(std::uint64_t address, std::uint32_t count, void* buffer) const
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::uint32_t done = 0;
    while (done < count) {
        const std::uint64_t a = address + done;
        auto block = blockOf(a);
        if (block == blocks_.end())
            break;
        const std::uint64_t offset = a - block->first;
        const std::uint64_t n = std::min<std::uint64_t>(block->second.size() - offset, count - done);
        if (unreadable_.empty()) {
            if (out != nullptr)
                std::memcpy(out + done, block->second.data() + offset, n);
            done += static_cast<std::uint32_t>(n);
            continue;
        }
        for (std::uint64_t i = 0; i < n; ++i) {
            if (!unreadable_.empty() && inAny(unreadable_, a + i))
                return done;
            if (out != nullptr)
                out[done] = block->second[offset + i];
            ++done;
        }
    }
    return done;
}

std::uint32_t MemoryImage::write(std::uint64_t address, std::uint32_t count, const void* buffer)
{
    // Only the run of writable bytes from the start is stored. The bytes need not be mapped,
    // because storing maps them, and a null buffer writes that many zeros.
    std::uint32_t allowed = 0;
    while (allowed < count && !inAny(unwritable_, address + allowed))
        ++allowed;
    if (allowed == 0)
        return 0;
    if (buffer != nullptr) {
        store(address, buffer, allowed);
    } else {
        const std::vector<std::uint8_t> zeros(allowed, 0);
        store(address, zeros.data(), allowed);
    }
    return allowed;
}

std::vector<std::uint8_t> MemoryImage::bytes(std::uint64_t address, std::uint32_t count) const
{
    // Unmapped addresses are stepped over one byte at a time and stay 0; unreadable ranges are not
    // consulted here.
    std::vector<std::uint8_t> out(count, 0);
    std::uint32_t i = 0;
    while (i < count) {
        const std::uint64_t a = address + i;
        auto block = blockOf(a);
        if (block == blocks_.end()) {
            ++i;
            continue;
        }
        const std::uint64_t offset = a - block->first;
        const std::uint64_t n = std::min<std::uint64_t>(block->second.size() - offset, count - i);
        std::memcpy(out.data() + i, block->second.data() + offset, n);
        i += static_cast<std::uint32_t>(n);
    }
    return out;
}

std::uint64_t MemoryImage::bigEndian(std::uint64_t address, unsigned size) const
{
    std::uint64_t value = 0;
    // Each byte shifts the value left by 8, so a size above 8 leaves only the last 8 bytes in the
    // result.
    for (std::uint8_t b : bytes(address, size))
        value = (value << 8) | b;
    return value;
}

bool MemoryImage::isMapped(std::uint64_t address) const
{
    return blockOf(address) != blocks_.end();
}

bool MemoryImage::isReadable(std::uint64_t address) const
{
    return isMapped(address) && !inAny(unreadable_, address);
}

bool MemoryImage::isWritable(std::uint64_t address) const
{
    // Unlike isReadable, this does not require the byte to be mapped, because a write creates the
    // bytes it stores.
    return !inAny(unwritable_, address);
}
