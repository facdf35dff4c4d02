// The storage of symbols: blocks kept per thread for reuse. A new expression
// makes a symbol for every variable it names and the environment deletes
// them when the expression is freed; the next expression takes their blocks
// again instead of going to the heap for each. Only plain symbols are kept,
// not the larger kinds made from them.
#include "services/KeptBlockList.h"
#include "types/SymbolItem.h"

namespace {

using KeptBlocks = KeptBlockList<SymbolItem, 64>;

} // namespace

void* SymbolItem::operator new(std::size_t size)
{
    return KeptBlocks::allocate(size);
}

void SymbolItem::operator delete(void* block, std::size_t size) noexcept
{
    KeptBlocks::release(block, size);
}
