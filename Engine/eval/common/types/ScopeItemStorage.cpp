// The storage of scopes: blocks kept per thread for reuse. A new expression
// makes its block scope and the file scope and the environment deletes them
// when the expression is freed; the next expression takes their blocks again
// instead of going to the heap for each. Only plain scopes are kept: class
// scopes keep their own blocks, other kinds go to the heap.
#include "services/KeptBlockList.h"
#include "types/ScopeItem.h"

namespace {

using KeptBlocks = KeptBlockList<ScopeItem, 16>;

} // namespace

void* ScopeItem::operator new(std::size_t size)
{
    return KeptBlocks::allocate(size);
}

void ScopeItem::operator delete(void* block, std::size_t size) noexcept
{
    KeptBlocks::release(block, size);
}
