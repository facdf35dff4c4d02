// The road through the entry points, on programs read into the benchmarks'
// simulated host: C "a", "a + b", "p->x" and "s.arr[i] * 2 + p->x", COBOL
// "FLD OF GRP * 3 + 1" and a COMPUTE over COMP-3 fields. Cold: a new
// expression whole, as a host makes one (build, validation, first
// evaluation, release: norvexa_new_expression). Warm: one validated
// representation evaluated again and again, each result released.

#include <string>

#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include "RoadPrograms.h"
#include "api/ExpressionEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "testhost/ProgramFile.h"

namespace {

struct RoadText {
    const char* text;
    bool cobol;
};

// The programs, read once into the benchmarks' host in sections of their
// own (the host's own int lies below them).
const ProgramFile& program(bool cobol)
{
    // The entry points validate and evaluate only once a host initialised
    // the evaluator; the benchmarks' host stays for the process.
    static const bool initialized = DbgInitialize(&BenchHost::instance().host.table()) == 1;
    (void)initialized;
    static const ProgramFile programs[2] = {
        [] {
            ProgramFile::Options o;
            o.section = 2;
            return ProgramFile::read(cProgram, BenchHost::instance().host, o);
        }(),
        [] {
            ProgramFile::Options o;
            o.section = 3;
            return ProgramFile::read(cobolProgram, BenchHost::instance().host, o);
        }(),
    };
    return programs[cobol ? 1 : 0];
}

void RoadCold(benchmark::State& state, RoadText road)
{
    const ProgramFile& p = program(road.cobol);
    BenchHost::instance().newExpressions(state, road.text, p.context(), static_cast<UBYTE4>(p.languageCode()));
}

void RoadWarm(benchmark::State& state, RoadText road)
{
    const ProgramFile& p = program(road.cobol);
    BenchHost& bench = BenchHost::instance();
    std::string text = road.text;
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    if (DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(text.data()), p.context(),
                           static_cast<UBYTE4>(p.languageCode()), 0, &rep) != 0 ||
        DbgValidateExpr(rep, p.context(), &type) >= 10000) {
        state.SkipWithError("the expression does not validate");
        DbgFreeTypeResultInfo(type);
        DbgFreeExprIntRep(rep);
        return;
    }
    bench.evaluateAgain(state, *rep, p.context());
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    bench.host.clearCalls();
}

const RoadText cName{"a", false};
const RoadText cSum{"a + b", false};
const RoadText cMember{"p->x", false};
const RoadText cMembers{"s.arr[i] * 2 + p->x", false};
const RoadText cobolGroup{"FLD OF GRP * 3 + 1", true};
const RoadText cobolCompute{"COMPUTE TOTAL = PRICE * QTY + TAX", true};

} // namespace

BENCHMARK_CAPTURE(RoadCold, c_name, cName);
BENCHMARK_CAPTURE(RoadCold, c_sum, cSum);
BENCHMARK_CAPTURE(RoadCold, c_member, cMember);
BENCHMARK_CAPTURE(RoadCold, c_members, cMembers);
BENCHMARK_CAPTURE(RoadCold, cobol_group, cobolGroup);
BENCHMARK_CAPTURE(RoadCold, cobol_compute, cobolCompute);
BENCHMARK_CAPTURE(RoadWarm, c_name, cName);
BENCHMARK_CAPTURE(RoadWarm, c_sum, cSum);
BENCHMARK_CAPTURE(RoadWarm, c_member, cMember);
BENCHMARK_CAPTURE(RoadWarm, c_members, cMembers);
BENCHMARK_CAPTURE(RoadWarm, cobol_group, cobolGroup);
BENCHMARK_CAPTURE(RoadWarm, cobol_compute, cobolCompute);
