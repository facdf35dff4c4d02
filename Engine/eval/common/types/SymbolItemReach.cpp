// How far out from where the program stopped a symbol is declared: a frame's
// search walks a bounded number of contexts.

#include "types/SymbolItem.h"

#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "types/ScopeItem.h"

namespace {

// Whether the symbol's storage lies in a frame: an automatic or register
// variable, or one placed by a location expression that is not an
// absolute address.
bool inFrame(const SymbolItem& symbol)
{
    const SYMBOL_ENTRY* entry = symbol.entry();
    if (entry == nullptr)
        return false;
    switch (entry->kind) {
    case SE_AUTOMATIC:
    case SE_REGISTER: return true;
    case SE_DWARF_LOCATION: return symbol.addressState() != SymbolItem::addressCached;
    default: return false;
    }
}

// The context containing context; null at the outermost.
const LCC_Eval_Context_Info* outward(const LCC_Eval_Context_Info* context)
{
    const LCC_Eval_Context_Info* outer = nullptr;
    SVC::ExprGetContainingContextInfo(context, outer);
    return outer;
}

} // namespace

const SymbolItem* SymbolItem::firstBeyondFrameWalk(const List<ScopeItem*>& scopes, const LCC_Eval_Context_Info* context)
{
    // Stopped fewer blocks deep than the walk reaches, every name of the
    // function (and of any other frame's function) is within it.
    const LCC_Eval_Context_Info* c = context;
    unsigned depth = 0;
    while (c != nullptr && depth < frameWalkLimit && SVC::ExprGetContextType2(c) == CS2_BLOCK) {
        c = outward(c);
        ++depth;
    }
    if (depth < frameWalkLimit)
        return nullptr;

    for (unsigned i = 0; i < scopes.count(); ++i) {
        const List<SymbolItem*>& variables = scopes[i]->variables();
        for (unsigned v = 0; v < variables.count(); ++v) {
            const SymbolItem& symbol = *variables[v];
            if (!inFrame(symbol))
                continue;
            bool found = false;
            c = context;
            for (unsigned d = 0; c != nullptr && d < frameWalkLimit && !found; ++d, c = outward(c))
                found = SVC::ExprSymbolEntryWithinContext(*symbol.entry(), c);
            if (!found)
                return &symbol;
        }
    }
    return nullptr;
}
