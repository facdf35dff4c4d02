// The address an expression denotes and where the nodes of its tree live.

#include <memory>

#include "api/EntryFrame.h"
#include "api/LiveRepresentations.h"
#include "api/ExpressionEntryPoints.h"
#include "api/ResultAddressEntryPoints.h"
#include "machine/RuntimeStack.h"
#include "machine/StackItem.h"
#include "services/DebuggeeAddress.h"
#include "services/DebuggeeLocation.h"
#include "services/EvaluationEnvironment.h"
#include "services/ExpressionRepresentation.h"
#include "services/SVC.h"
#include "tree/UpdateTreeNode.h"

namespace {

// A result handed out by DbgEvaluateExpr, released as the host would.
struct EvaluatedResult {
    // The item stays null until DbgEvaluateExpr fills it. The destructor passes whatever is left
    // here to DbgFreeEvalResultInfo, so the result is given back on every return of
    // Dbg2ResultAddress, the early status returns included.
    StackItem* item = nullptr;
    ~EvaluatedResult() { DbgFreeEvalResultInfo(item); }
};

// The host address carries a width of 8 bytes only when the environment's address size is 8; any
// other size is taken as 4.
EE_ADDR environmentAddress(const EvaluationEnvironment& environment, std::uint64_t value)
{
    return DebuggeeAddress(value, environment.addressSize() == 8 ? 8 : 4).toEE_ADDR();
}

// A Fortran pointer descriptor, which Dbg2ResultAddress checks for association before it reads the
// value as an address.
bool isFortranPointer(const TypeItem& type)
{
    return type.hasFlag(TypeFlags::fortranDescriptor) && type.hasFlag(TypeFlags::pointer);
}

// An allocatable Fortran descriptor object, checked for allocation in the same way.
bool isAllocatable(const TypeItem& type)
{
    return type.hasFlag(TypeFlags::fortranDescriptor) && type.hasFlag(TypeFlags::descriptorObject);
}

// Makes the item's environment current and runs the node's query; a
// result or node the host does not hold is refused.
template <class Query>
UBYTE2 nodeQuery(EntryFrame& frame, const LCC_Eval_Context_Info* context, StackItem& item, UpdateTreeNode& node,
                 Query query)
{
    // Both checks come before makeCurrent, so a result or node that is not live never becomes the
    // current environment and the query never runs on it.
    if (!LiveRepresentations::isLiveResult(&item) || !LiveRepresentations::isLiveNode(&node))
        return statusFailure;
    frame.makeCurrent(item.environment(), context);
    return query();
}

} // namespace

UBYTE2 Dbg2ResultAddress(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context, EE_ADDR* address)
{
    return EntryFrame::run(
        "UBYTE2 Dbg2ResultAddress(ExpressionRepresentation*, const LCC_Eval_Context_Info*, EE_ADDR*)", __LINE__,
        UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
            // An expression without a validation result is refused before anything is evaluated.
            if (!LiveRepresentations::isLive(rep) || address == nullptr || rep->validationResult() == nullptr)
                return statusFailure;
            frame.makeCurrent(*rep, context);
            EvaluatedResult result;
            UBYTE1* name = nullptr;
            // Three statuses pass through unchanged, so the host can tell a division by zero, an
            // unallocated object and an unassociated object apart from a plain failure. Any other
            // non-success, or a success with no item, answers statusFailure.
            const UBYTE2 status = DbgEvaluateExpr(rep, context, &result.item, &name);
            if (status == statusDivideByZero || status == statusNotAllocated || status == statusNotAssociated)
                return status;
            if (status != statusSuccess || result.item == nullptr)
                return statusFailure;
            const StackItem& value = *result.item;
            const TypeItem& type = value.type();
            // A successful evaluation can still yield a Fortran descriptor that is unassociated or
            // unallocated; these answer the matching status before the value is read.
            if (isFortranPointer(type) && !type.isAssociated())
                return statusNotAssociated;
            if (isAllocatable(type) && !type.isAllocated())
                return statusNotAllocated;
            // For a non-reference, the item's unsigned value is the address itself.
            const std::uint64_t target = value.asUnsigned();
            if (!type.hasFlag(TypeFlags::reference)) {
                *address = environmentAddress(*rep, target);
                return statusSuccess;
            }
            // For a reference, an item of the referred type is made and loaded from the address
            // the reference holds, and that item's value is answered. A reference holding 0x1000,
            // where the referent's value is 0x2000, answers 0x2000.
            std::unique_ptr<StackItem> referent(RuntimeStack::makeStackItem(type.referent(), context));
            if (referent == nullptr)
                return statusFailure;
            // Any exception from the load is answered as statusNotAllocated rather than
            // statusFailure.
            try {
                referent->load(DebuggeeLocation(DebuggeeAddress(target, rep->addressSize() == 8 ? 8 : 4)));
            } catch (...) {
                return statusNotAllocated;
            }
            *address = environmentAddress(*rep, referent->asUnsigned());
            return statusSuccess;
        });
}

int DbgResultAddressPossible(ExpressionRepresentation* rep, const LCC_Eval_Context_Info* context)
{
    static const char signature[] =
        "int DbgResultAddressPossible(ExpressionRepresentation*, const LCC_Eval_Context_Info*)";
    // Answers 1 or 0 from the validation result alone, without evaluating. A representation that
    // is not live, or one with no validation result, answers 0.
    return EntryFrame::run<int>(signature, __LINE__, 0, [&](EntryFrame& frame) -> int {
        if (!LiveRepresentations::isLive(rep))
            return 0;
        frame.makeCurrent(*rep);
        const StackItem* validation = rep->validationResult();
        if (validation == nullptr) {
            SVC::fTrace(signature, __LINE__, "No Validation result available");
            return 0;
        }
        // A non-reference decides by its own mayBeAddress. A reference decides by a fresh item of
        // its referent type, which is made but never loaded.
        if (!validation->type().hasFlag(TypeFlags::reference))
            return validation->mayBeAddress() ? 1 : 0;
        std::unique_ptr<StackItem> referent(RuntimeStack::makeStackItem(validation->type().referent(), context));
        if (referent == nullptr) {
            SVC::fTrace(signature, __LINE__, "Cannot get referent item");
            return 0;
        }
        return referent->mayBeAddress() ? 1 : 0;
    });
}

UBYTE2 DbgCalcWatchData(const LCC_Eval_Context_Info* context, StackItem* item, UpdateTreeNode* node, EE_ADDR* address,
                        UBYTE4* size)
{
    return EntryFrame::run("UBYTE2 DbgCalcWatchData(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, "
                           "EE_ADDR*, UBYTE4*)",
                           __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
                               // All five pointers must be non-null before the item and node are
                               // checked for liveness.
                               if (context == nullptr || item == nullptr || node == nullptr || address == nullptr ||
                                   size == nullptr)
                                   return statusFailure;
                               return nodeQuery(frame, context, *item, *node, [&]() -> UBYTE2 {
                                   unsigned int bytes = 0;
                                   const UBYTE2 status = node->watchData(context, *item, *address, bytes);
                                   *size = bytes;
                                   return status;
                               });
                           });
}

UBYTE2 Dbg2CalcStackItemAddress(const LCC_Eval_Context_Info* context, StackItem* item, UpdateTreeNode* node,
                                EE_ADDR* address, TYPE_INDEX* index)
{
    return EntryFrame::run(
        "UBYTE2 Dbg2CalcStackItemAddress(const LCC_Eval_Context_Info*, StackItem*, "
        "UpdateTreeNode*, EE_ADDR*, TYPE_INDEX*)",
        __LINE__, UBYTE2(statusFailure), [&](EntryFrame& frame) -> UBYTE2 {
            if (context == nullptr || item == nullptr || node == nullptr || address == nullptr || index == nullptr)
                return statusFailure;
            // calcStackItemAddress receives the host's address and type index by reference.
            return nodeQuery(frame, context, *item, *node,
                             [&]() -> UBYTE2 { return node->calcStackItemAddress(context, *item, *address, *index); });
        });
}
