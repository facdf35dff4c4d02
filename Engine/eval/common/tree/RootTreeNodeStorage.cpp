// The storage of result roots: the block and the name's text buffer of the
// root released last on a thread are kept for the next root made there.
#include <cstring>
#include <new>
#include <utility>

#include "tree/RootTreeNode.h"
#include "services/ReleasedBlocks.h"
#include "services/ThreadKnown.h"

namespace {

// Every new expression's first evaluation makes a root and its release
// frees it. A root is larger than the heap's small blocks, and the heap
// serves such a request by first merging every small block freed since (a
// new expression's validation frees many), which costs far more than the
// root itself; the kept block spares that. Under AddressSanitizer nothing
// is kept, so that it still sees every use of a released root.
constexpr bool keepBlock = keepReleasedBlocks;

// Freed when the thread ends; a root released after that (in the exit of
// the process) goes back to the heap. Made on the first release, so that
// making a root before any was released (a thread's first one) neither
// makes the thread's object nor registers its destructor.
struct SpareRoot {
    void* raw = nullptr;
    // The text buffer of a released root's name (never empty while held).
    ByteString name;
    bool isClosed = false;
    SpareRoot() = default;
    SpareRoot(const SpareRoot&) = delete;
    SpareRoot& operator=(const SpareRoot&) = delete;
    ~SpareRoot();
    bool closed() const { return isClosed; }
};

using ThreadSpare = ThreadKnown<SpareRoot>;

SpareRoot::~SpareRoot()
{
    ThreadSpare::forget();
    ::operator delete(raw);
    raw = nullptr;
    isClosed = true;
}

// A kept name buffer holds at most this many characters: a root named by a
// longer text gives its buffer back to the heap.
constexpr unsigned keptNameLength = 256;

} // namespace

void* RootTreeNode::operator new(std::size_t size)
{
    if (keepBlock && size == sizeof(RootTreeNode)) {
        SpareRoot* spare = ThreadSpare::ifMade();
        if (void* raw = spare != nullptr ? spare->raw : nullptr) {
            spare->raw = nullptr;
            return raw;
        }
    }
    return ::operator new(size);
}

void RootTreeNode::operator delete(void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
    if (keepBlock && size == sizeof(RootTreeNode)) {
        SpareRoot& spare = ThreadSpare::get();
        if (spare.raw == nullptr && !spare.closed()) {
            spare.raw = block;
            return;
        }
    }
    ::operator delete(block);
}

ByteString RootTreeNode::nameText(const char* text)
{
    const unsigned length = text != nullptr ? static_cast<unsigned>(std::strlen(text)) : 0;
    if (length == 0)
        return ByteString();
    ByteString name;
    if (keepBlock) {
        if (SpareRoot* spare = ThreadSpare::ifMade(); spare != nullptr && !spare->name.empty())
            name = std::move(spare->name);
    }
    // The kept buffer is reused when the text fits in it.
    std::memcpy(name.makeBuffer(length), text, length);
    return name;
}

void RootTreeNode::keepName(ByteString&& name) noexcept
{
    if (!keepBlock || name.empty() || name.length() > keptNameLength)
        return;
    try {
        SpareRoot& spare = ThreadSpare::get();
        if (!spare.closed() && spare.name.empty())
            spare.name = std::move(name);
    } catch (...) {
        // The thread's object could not be made: the buffer goes back to
        // the heap with the name.
    }
}
