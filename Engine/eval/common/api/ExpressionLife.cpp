// Building a representation from text, and releasing representations and
// the results handed out for them.

#include <memory>
#include <vector>

#include "api/EntryFrame.h"
#include "api/ExpressionEntryPoints.h"
#include "api/LiveRepresentations.h"
#include "machine/StackItem.h"
#include "services/ExpressionRepresentation.h"
#include "services/SVC.h"
#include "tree/UpdateTreeNode.h"

namespace {

const char buildSignature[] = "UBYTE2 DbgBuildExprIntRep(unsigned char*, const LCC_Eval_Context_Info*, UBYTE4, UBYTE4, "
                              "ExpressionRepresentation**)";

// What the host still holds of a representation it frees and has no
// release of its own for (LiveRepresentations::releasedWithRepresentation):
// the references on its nodes are given back first, as such a host would,
// then its results and type results are destroyed.
void releaseHeldIn(ExpressionRepresentation& rep)
{
    std::vector<UpdateTreeNode*> nodes;
    std::vector<StackItem*> results;
    LiveRepresentations::takeBackHeldIn(rep, nodes, results);
    for (UpdateTreeNode* node : nodes) {
        try {
            node->removeReference();
        } catch (...) {
        }
    }
    for (StackItem* result : results) {
        try {
            delete result;
        } catch (...) {
        }
    }
}

} // namespace

UBYTE2 DbgBuildExprIntRep(unsigned char* text, const LCC_Eval_Context_Info*, UBYTE4 language, UBYTE4,
                          ExpressionRepresentation** out)
{
    return EntryFrame::run(buildSignature, 64, UBYTE2(statusFailure), [&](EntryFrame&) -> UBYTE2 {
        if (out == nullptr)
            return statusFailure;
        SVC::fTrace(buildSignature, 68, "Expression = \"%s\"",
                    text != nullptr ? reinterpret_cast<const char*>(text) : "");
        std::unique_ptr<ExpressionRepresentation> rep(new ExpressionRepresentation(static_cast<int>(language), text));
        LiveRepresentations::add(*rep);
        *out = rep.release();
        return statusSuccess;
    });
}

void DbgFreeExprIntRep(ExpressionRepresentation* rep)
{
    EntryFrame::runQuietly("void DbgFreeExprIntRep(ExpressionRepresentation*)", 753, [&](EntryFrame& frame) {
        // A handle the host does not hold (freed before, or never built)
        // is left alone; asked and taken out at once, so that of two
        // threads freeing one handle only one goes on.
        if (!LiveRepresentations::removeIfLive(rep))
            return;
        frame.makeCurrent(*rep);
        if (LiveRepresentations::releasedWithRepresentation())
            releaseHeldIn(*rep);
        // A result held back for the next validation belongs to the
        // representation until that validation hands it out.
        StackItem* held = rep->evaluationResult();
        rep->setEvaluationResult(nullptr);
        delete held;
        delete rep;
    });
}

void releaseResultItem(StackItem* result, void (*releasing)(const StackItem&))
{
    if (result == nullptr)
        return;
    // Deleted even when its representation cannot be told.
    try {
        releasing(*result);
    } catch (...) {
    }
    try {
        delete result;
    } catch (...) {
    }
}

void releaseEvalResult(StackItem* result)
{
    releaseResultItem(result, &LiveRepresentations::releasingResult);
}

// Here, not beside DbgFreeTypeResultInfo: the update road, which every build
// holds, releases type results too.
void releaseTypeResult(StackItem* result)
{
    releaseResultItem(result, &LiveRepresentations::releasingTypeResult);
}

// Either free function releases either kind of item: they share a
// signature and a host can call the other one by mistake.
void releaseHandedOutResult(StackItem* result)
{
    if (!LiveRepresentations::takeBackHandedOutResult(result))
        return;
    try {
        delete result;
    } catch (...) {
    }
}

void DbgFreeEvalResultInfo(StackItem* result)
{
    EntryFrame::runQuietly("void DbgFreeEvalResultInfo(StackItem*)", 0,
                           [&](EntryFrame&) { releaseHandedOutResult(result); });
}
