// The storage of class scopes: blocks kept per thread for reuse. A member
// chain makes a class scope at every step and the environment deletes them
// all when the request ends; the next request takes their blocks again
// instead of going to the heap for each.
#include "services/KeptBlockList.h"
#include "types/ClassScopeItem.h"

namespace {

using KeptBlocks = KeptBlockList<ClassScopeItem, 128>;

} // namespace

void* ClassScopeItem::operator new(std::size_t size)
{
    return KeptBlocks::allocate(size);
}

void ClassScopeItem::operator delete(void* block, std::size_t size) noexcept
{
    KeptBlocks::release(block, size);
}
