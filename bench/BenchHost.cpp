/*
 * Holds the benchmarks' one simulated host for the whole process and drives the evaluator's entry
 * points from it. The constructor quiets the host, installs it, adds a function context and stores
 * the int 42 at `intAddress` before making the representation. The cold loop runs a whole new
 * expression per iteration through `norvexa_new_expression`. The warm loop evaluates an already
 * validated representation. Both loops clear the host's call log from time to time.
 */
#include "BenchHost.h"

#include <stdexcept>
#include <string>

#include "api/ExpressionEntryPoints.h"
#include "testhost/QuietSlots.h"

BenchHost& BenchHost::instance()
{
    // Built on the first call; if the constructor throws, the next call tries again.
    static BenchHost bench;
    return bench;
}

BenchHost::BenchHost()
{
    makeQuiet(host);
    if (!host.install())
        throw std::runtime_error("the evaluator refused the simulated host");
    context = &host.addContext("main", CS2_FUNCTION);
    context->locationType = 4;
    // 42 written as four big-endian bytes.
    host.memory().storeBigEndian(intAddress, 42, 4);
    // Lives as long as the process, as the host does.
    rep_ = new ExpressionRepresentation(1, nullptr);
    rep_->setAddressSize(8);
}

ExpressionRepresentation& BenchHost::representation()
{
    rep_->makeCurrent(context);
    return *rep_;
}

extern "C" __attribute__((noinline)) int norvexa_new_expression(const char* text, const LCC_Eval_Context_Info* context,
                                                                UBYTE4 language)
{
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    // The build reads the text only; its slot is not const.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<char*>(text));
    int failed = 0;
    // A validation status of 10000 or more counts as a refusal and gives 1; lower statuses go on
    // to evaluation.
    if (DbgBuildExprIntRep(bytes, context, language, 0, &rep) != 0 || DbgValidateExpr(rep, context, &type) >= 10000) {
        failed = 1;
    } else {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        failed = DbgEvaluateExpr(rep, context, &result, &name) != 0 ? 2 : 0;
        DbgFreeEvalResultInfo(result);
    }
    // Type and representation are released on every path, the failed build or validation included.
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    return failed;
}

void BenchHost::newExpressions(benchmark::State& state, const std::string& text, const LCC_Eval_Context_Info* context,
                               UBYTE4 language)
{
    unsigned runs = 0;
    for (auto _ : state) {
        const int failed = norvexa_new_expression(text.c_str(), context, language);
        if (failed != 0) {
            // 1 is the build or validation refusing, 2 the evaluation failing.
            state.SkipWithError(failed == 1 ? "the expression does not validate" : "the expression does not evaluate");
            break;
        }
        // The host logs every call it does not answer quietly: keep its log short.
        if (++runs % 256 == 0)
            host.clearCalls();
    }
    // Cleared once more so the next benchmark starts with an empty log.
    host.clearCalls();
}

void BenchHost::evaluateAgain(benchmark::State& state, ExpressionRepresentation& rep,
                              const LCC_Eval_Context_Info* context)
{
    unsigned runs = 0;
    for (auto _ : state) {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        const UBYTE2 status = DbgEvaluateExpr(&rep, context, &result, &name);
        // Released before the status is checked, so a failed run also gives back what it was
        // handed.
        DbgFreeEvalResultInfo(result);
        if (status != 0) {
            state.SkipWithError(("evaluation answered " + std::to_string(status)).c_str());
            break;
        }
        // The host logs every call it does not answer quietly: keep its log short.
        if (++runs % 1024 == 0)
            host.clearCalls();
    }
}
