#ifndef NORVEXA_BENCH_BENCHHOST_H
#define NORVEXA_BENCH_BENCHHOST_H

// The simulated host of the benchmarks, made once per process: installed in
// the evaluator linked into the program, with one function context of a
// 64-bit C program and an expression representation on it, and an int of
// the debuggee's memory at `intAddress`. Its memory reads and symbol
// searches answer without logging (testhost/QuietSlots.h): a host whose
// calls cost next to nothing, so that the figures are the evaluator's.

#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "services/ExpressionRepresentation.h"
#include "testhost/TestHost.h"

class BenchHost {
public:
    static BenchHost& instance();

    // Evaluates a validated representation once per iteration of the
    // state's loop, releasing each result; a failure ends the loop with the
    // status as the state's error.
    void evaluateAgain(benchmark::State& state, ExpressionRepresentation& rep, const LCC_Eval_Context_Info* context);

    // A new expression made, evaluated once and released per iteration of
    // the state's loop (norvexa_new_expression); a failure ends the loop
    // with the state's error.
    void newExpressions(benchmark::State& state, const std::string& text, const LCC_Eval_Context_Info* context,
                        UBYTE4 language);

    // Makes the representation current on the calling thread.
    ExpressionRepresentation& representation();

    TestHost host{false};
    LCC_Eval_Context_Info* context = nullptr;
    static constexpr std::uint64_t intAddress = 0x1000;

private:
    BenchHost();
    ExpressionRepresentation* rep_ = nullptr;
};

// One new expression, whole, as a host makes it: built, validated, evaluated
// once, its result, type and representation released. 0 when every step
// succeeded, 1 when the build or the validation refused it, 2 when the
// evaluation failed. Not inlined and not mangled, so that callgrind can
// count it by name (norvexa_replay_count --cold).
extern "C" int norvexa_new_expression(const char* text, const LCC_Eval_Context_Info* context, UBYTE4 language);

#endif
