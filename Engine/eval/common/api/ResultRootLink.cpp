#include "api/ResultRootLink.h"

#include "machine/StackItem.h"
#include "tree/RootTreeNode.h"

void invalidateResultRoot(StackItem& validation)
{
    // A root made just now holds nothing to invalidate.
    const bool made = validation.hasTreeRoot();
    RootTreeNode* root = validation.getTreeRoot();
    if (made)
        root->invalidate();
}

void handResultToRoot(StackItem& validation, const StackItem* result)
{
    validation.getTreeRoot()->updateResult(result);
}
