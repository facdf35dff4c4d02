/*
 * Keeps one process-wide road through which value updates build, validate, evaluate and free their
 * nested expressions. current() returns the installed road, or a built-in refusing road whose
 * build and evaluate clear their outputs and fail, so callers always get a road to call. install()
 * replaces the pointer atomically; the release store paired with the acquire load lets a reader
 * see what was set up in a road before it was installed.
 */
#include "tree/UpdateExpressionRoad.h"

#include <atomic>

#include "HostStatusCodes.h"
#include "services/SVC.h"

namespace {

// The road in force while none is installed: nothing can be built.
class RefusingRoad : public UpdateExpressionRoad {
public:
    std::uint16_t build(const unsigned char*, const LCC_Eval_Context_Info*, int,
                        ExpressionRepresentation*& representation) override
    {
        representation = nullptr;
        SVC::fTrace(__PRETTY_FUNCTION__, __LINE__, "The expression road of value updates is not installed");
        return statusFailure;
    }
    std::uint16_t validate(ExpressionRepresentation&, const LCC_Eval_Context_Info*) override { return statusFailure; }
    std::uint16_t evaluate(ExpressionRepresentation&, const LCC_Eval_Context_Info*, StackItem*& result) override
    {
        result = nullptr;
        return statusFailure;
    }
    void freeResult(StackItem*) override {}
    void freeTypeResult(StackItem*) override {}
    void freeRepresentation(ExpressionRepresentation*) override {}
};

std::atomic<UpdateExpressionRoad*> installed{nullptr};

} // namespace

UpdateExpressionRoad::~UpdateExpressionRoad() = default;

UpdateExpressionRoad& UpdateExpressionRoad::current()
{
    // Built on first use and never installed, so it stands in whenever the installed pointer is
    // null, including after install(nullptr).
    static RefusingRoad refusing;
    UpdateExpressionRoad* road = installed.load(std::memory_order_acquire);
    return road != nullptr ? *road : refusing;
}

void UpdateExpressionRoad::install(UpdateExpressionRoad* road)
{
    installed.store(road, std::memory_order_release);
}
