// The root of a result, a node's members, elements and data type.

#include "api/EntryFrame.h"
#include "api/LiveRepresentations.h"
#include "api/TreeNodeEntryPoints.h"
#include "frontend/EE_Language.h"
#include "machine/StackItem.h"
#include "services/DescriptorValueMemo.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"
#include "tree/RootTreeNode.h"

namespace {

// Makes the node's environment current for the frame, without a context,
// and answers it. A node the host does not hold (or whose representation is
// gone) is refused before anything reads it.
EvaluationEnvironment& enterNode(EntryFrame& frame, UpdateTreeNode& node)
{
    // The liveness check comes before anything touches the node, so a node that was freed or never
    // handed out is turned away with RTRC_InvalidValue before internalRep reads it.
    if (!LiveRepresentations::isLiveNode(&node))
        throw InvalidOp(InvalidOp::RTRC_InvalidValue, __PRETTY_FUNCTION__, __LINE__);
    // A live node without an environment is treated as an assertion failure, not as bad input.
    EvaluationEnvironment* environment = node.internalRep();
    if (environment == nullptr)
        throw InvalidOp(InvalidOp::RTRC_AssertFail, __PRETTY_FUNCTION__, __LINE__);
    // Only the node's environment is made current; no context is passed, so queries reached
    // through here run without one.
    frame.makeCurrent(*environment);
    return *environment;
}

// Shared by the run call and both trace calls of DbgQueryResultsRepsAndDataType, so every trace
// line names the same function.
const char resultsSignature[] =
    "UBYTE2 DbgQueryResultsRepsAndDataType(StackItem*, UpdateTreeNode*, UBYTE2*, UBYTE2**, UBYTE2**, UBYTE2*, "
    "UBYTE1**, UBYTE2*, UBYTE2*)";

} // namespace

// The caller owns the reference added here. DbgBuildRootNodeInfo passes it to the host, and
// withConditionalVariable gives it back when it is done.
RootTreeNode* buildRootNode(StackItem& item)
{
    RootTreeNode* root = item.getTreeRoot();
    // For SQL, the tree keeps whatever it already holds instead of being loaded from the item
    // again.
    if (item.environment().language() != EE_LanguageSQL)
        root->loadResult(item);
    root->addReference();
    return root;
}

// If the lambda cannot produce a status of its own, the host gets statusFailure.
UBYTE2 DbgBuildRootNodeInfo(StackItem* item, UpdateTreeNode** out)
{
    return EntryFrame::run("UBYTE2 DbgBuildRootNodeInfo(StackItem*, UpdateTreeNode**)", __LINE__, UBYTE2(statusFailure),
                           [&](EntryFrame& frame) -> UBYTE2 {
                               // Both checks come before the item's environment is made current,
                               // so a dead item or a missing out pointer fails without reading
                               // anything.
                               if (!LiveRepresentations::isLiveResult(item) || out == nullptr)
                                   return statusFailure;
                               // Loading the result may read the debuggee (a
                               // Fortran array's data location): in its own
                               // environment.
                               frame.makeCurrent(item->environment());
                               // The memo scope covers the whole load and ends when the lambda
                               // returns.
                               DescriptorValueMemo::Scope descriptors(item->environment().descriptorMemo());
                               RootTreeNode* root = buildRootNode(*item);
                               // The root is recorded as held by the host, so the live-node checks
                               // and DbgFreeTreeNodeInfo accept it. The reference from
                               // buildRootNode is the one the host gives back.
                               LiveRepresentations::handOutNode(root);
                               *out = root;
                               return statusSuccess;
                           });
}

// The StackItem argument has no name and is never read; only the node matters.
UBYTE2 DbgQueryStructInfo(StackItem*, UpdateTreeNode* node, UBYTE4* count)
{
    return EntryFrame::run("UBYTE2 DbgQueryStructInfo(StackItem*, UpdateTreeNode*, UBYTE4*)", __LINE__,
                           UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
                               // Both pointers are checked before enterNode, so a null count fails
                               // without touching the node.
                               if (node == nullptr || count == nullptr)
                                   return statusFailure;
                               // The bounds of an array are asked once.
                               DescriptorValueMemo::Scope descriptors(enterNode(frame, *node).descriptorMemo());
                               // n is written to *count whatever status the query returns. If the
                               // query writes nothing, the host sees 0.
                               unsigned int n = 0;
                               const UBYTE2 status = node->QueryStructInfo(n);
                               *count = n;
                               return status;
                           });
}

UBYTE2 DbgQueryArrayInfo(StackItem*, UpdateTreeNode* node, UBYTE4* count, BYTE4* first)
{
    return EntryFrame::run("UBYTE2 DbgQueryArrayInfo(StackItem*, UpdateTreeNode*, UBYTE4*, BYTE4*)", __LINE__,
                           UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
                               if (node == nullptr || count == nullptr || first == nullptr)
                                   return statusFailure;
                               // The bounds of an array are asked once.
                               DescriptorValueMemo::Scope descriptors(enterNode(frame, *node).descriptorMemo());
                               // As in DbgQueryStructInfo, *count and *first are written even when
                               // the status is nonzero; base is the index of the first element.
                               unsigned int n = 0;
                               int base = 0;
                               const UBYTE2 status = node->QueryArrayInfo(n, base);
                               *count = n;
                               *first = base;
                               return status;
                           });
}

UBYTE2 Dbg2QueryStructElementInfo(StackItem*, UpdateTreeNode* node, UBYTE8 index, UpdateTreeNode** child, UBYTE1** name)
{
    static const char signature[] =
        "UBYTE2 Dbg2QueryStructElementInfo(StackItem*, UpdateTreeNode*, UBYTE8, UpdateTreeNode**, UBYTE1**)";
    return EntryFrame::run(signature, __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
        // name is required even though it is only written on success.
        if (node == nullptr || child == nullptr || name == nullptr)
            return statusFailure;
        *child = nullptr;
        DescriptorValueMemo::Scope descriptors(enterNode(frame, *node).descriptorMemo());
        UpdateTreeNode* found = nullptr;
        unsigned char* text = nullptr;
        const UBYTE2 status = node->QueryStructElementInfo(index, found, text);
        // A success that finds no node becomes statusFailure; for example, status 0 with a null
        // found returns statusFailure. So 0 never comes with a null child.
        if (status != statusSuccess || found == nullptr)
            return status != statusSuccess ? status : UBYTE2(statusFailure);
        // This is the host's reference, given back through DbgFreeTreeNodeInfo. It is added before
        // the node is recorded as handed out.
        found->addReference();
        LiveRepresentations::handOutNode(found);
        *child = found;
        *name = text;
        return statusSuccess;
    });
}

UBYTE2 Dbg2QueryArrayElementInfo(StackItem*, UpdateTreeNode* node, UBYTE8 index, UpdateTreeNode** child)
{
    static const char signature[] =
        "UBYTE2 Dbg2QueryArrayElementInfo(StackItem*, UpdateTreeNode*, UBYTE8, UpdateTreeNode**)";
    return EntryFrame::run(signature, __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
        if (node == nullptr || child == nullptr)
            return statusFailure;
        *child = nullptr;
        DescriptorValueMemo::Scope descriptors(enterNode(frame, *node).descriptorMemo());
        UpdateTreeNode* found = nullptr;
        const UBYTE2 status = node->QueryArrayElementInfo(index, found);
        // Same as the member query: a 0 without a node becomes statusFailure, so the host never
        // gets 0 with a null child.
        if (status != statusSuccess || found == nullptr)
            return status != statusSuccess ? status : UBYTE2(statusFailure);
        // This is the host's own reference for the element node.
        found->addReference();
        LiveRepresentations::handOutNode(found);
        *child = found;
        return statusSuccess;
    });
}

UBYTE2 DbgQueryResultsRepsAndDataType(StackItem* item, UpdateTreeNode* node, UBYTE2* count, UBYTE2** reps,
                                      UBYTE2** results, UBYTE2* defaultRep, UBYTE1** typeName, UBYTE2* dataType,
                                      UBYTE2* length)
{
    return EntryFrame::run(resultsSignature, __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
        // Status starts as statusFailure, so bad arguments skip the query and still reach the
        // failure trace below.
        UBYTE2 status = statusFailure;
        if (LiveRepresentations::isLiveResult(item) && node != nullptr && count != nullptr && reps != nullptr &&
            results != nullptr && defaultRep != nullptr && typeName != nullptr && dataType != nullptr &&
            length != nullptr) {
            // guard wraps both entering the node and the query, so a throw from either ends here
            // and the trace that follows still runs.
            status = frame.guard([&]() -> UBYTE2 {
                enterNode(frame, *node);
                // The node answers the result kinds before the representations.
                return node->QueryResultType(*item, *count, *results, *reps, *defaultRep, *typeName, *dataType,
                                             *length);
            });
        }
        // The else branch dereferences count, dataType, length and typeName. It is reached only
        // after the argument check passed, because status can change only inside that check.
        if (status == statusFailure) {
            SVC::fTrace(resultsSignature, __LINE__, "DbgQueryResultsRepsAndDataType(%d) returned %d (DBG2_CALL_FAIL)",
                        __LINE__, status);
        } else {
            SVC::fTrace(resultsSignature, __LINE__,
                        "DbgQueryResultsRepsAndDataType(%d) returned %d.  NumReps = %d; DataTypeIndex = %d; "
                        "DataTypeLength = %d;pTypeName = \"%s\"",
                        __LINE__, status, *count, *dataType, *length,
                        *typeName != nullptr ? reinterpret_cast<const char*>(*typeName) : "");
        }
        return status;
    });
}

UBYTE2 DbgQueryResultType(StackItem* item, UpdateTreeNode* node, UBYTE2* count, UBYTE2** reps, UBYTE2** results,
                          UBYTE2* defaultRep, UBYTE1** typeName)
{
    static const char signature[] =
        "UBYTE2 DbgQueryResultType(StackItem*, UpdateTreeNode*, UBYTE2*, UBYTE2**, UBYTE2**, UBYTE2*, UBYTE1**)";
    // This entry point needs nothing from the frame; the inner call sets up its own.
    return EntryFrame::run(signature, __LINE__, UBYTE2(statusFailure), [&](EntryFrame&) -> UBYTE2 {
        // These locals only satisfy the inner call; this entry point does not return the data type
        // or its length.
        UBYTE2 dataType = 0;
        UBYTE2 length = 0;
        // The inner entry point catches what the query throws; this one has
        // nothing of its own that could.
        const UBYTE2 status =
            DbgQueryResultsRepsAndDataType(item, node, count, reps, results, defaultRep, typeName, &dataType, &length);
        // A status other than statusFailure means the inner argument check passed, so count and
        // typeName are not null in the else branch.
        if (status == statusFailure) {
            SVC::fTrace(signature, __LINE__, "DbgQueryResultType(%d) returned %d (DBG2_CALL_FAIL)", __LINE__, status);
        } else {
            SVC::fTrace(signature, __LINE__, "DbgQueryResultType(%d) returned %d.  NumReps = %d; pTypeName = \"%s\"",
                        __LINE__, status, *count, *typeName != nullptr ? reinterpret_cast<const char*>(*typeName) : "");
        }
        // The inner call's status is passed on unchanged, including any nonzero status other than
        // statusFailure.
        return status;
    });
}
