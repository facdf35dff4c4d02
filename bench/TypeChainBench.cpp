// The costs that must grow no faster than the work: a member chain
// x.m.m...m.v of 10, 100 and 250 levels (cold: a new expression whole,
// built, validated, evaluated once and released; the deepest chain stays
// within the evaluator's nesting limit of 256 levels; warm: an evaluation of
// the validated chain), a cast to a pointer type of 1,000 declarators (a new
// expression whole), and the library's symbol search: a new expression
// naming the last-declared of 100 and of 100,000 symbols of one context (the
// benchmarks' host finds a name through its index, so what grows with the
// symbols is the library's). report.py prints the member chains' cost per
// level and the search's ratio between the two contexts beside their goals.

#include <map>
#include <string>

#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include "RoadPrograms.h"
#include "api/ExpressionEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "testhost/ProgramFile.h"

namespace {

bool initialized()
{
    static const bool done = DbgInitialize(&BenchHost::instance().host.table()) == 1;
    return done;
}

// A program whose x holds a chain of nested structs `levels` deep, read
// into the benchmarks' host once per depth, each in a section of its own.
const ProgramFile& chainProgram(int levels)
{
    (void)initialized();
    static std::map<int, ProgramFile> programs;
    auto found = programs.find(levels);
    if (found != programs.end())
        return found->second;
    ProgramFile::Options o;
    o.section = 10 + static_cast<unsigned>(programs.size());
    return programs.emplace(levels, ProgramFile::read(chainProgramText(levels), BenchHost::instance().host, o))
        .first->second;
}

void newExpressions(benchmark::State& state, const ProgramFile& p, const std::string& text)
{
    BenchHost::instance().newExpressions(state, text, p.context(), static_cast<UBYTE4>(p.languageCode()));
}

void MemberChainCold(benchmark::State& state)
{
    const int levels = static_cast<int>(state.range(0));
    newExpressions(state, chainProgram(levels), chainText(levels));
}

void MemberChainWarm(benchmark::State& state)
{
    const int levels = static_cast<int>(state.range(0));
    const ProgramFile& p = chainProgram(levels);
    BenchHost& bench = BenchHost::instance();
    std::string text = chainText(levels);
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    if (DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(text.data()), p.context(),
                           static_cast<UBYTE4>(p.languageCode()), 0, &rep) != 0 ||
        DbgValidateExpr(rep, p.context(), &type) >= 10000)
        state.SkipWithError("the chain does not validate");
    else
        bench.evaluateAgain(state, *rep, p.context());
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    bench.host.clearCalls();
}

// "(int" and 1,000 "*" closing a cast of 0.
void PointerDeclarators(benchmark::State& state)
{
    const int stars = static_cast<int>(state.range(0));
    newExpressions(state, chainProgram(10), "(int" + std::string(static_cast<size_t>(stars), '*') + ")0");
}

// A C program of `symbols` ints v0, v1, ... in one context (all at the
// address of its n), read once per count in a section of its own.
const ProgramFile& searchProgram(int symbols)
{
    (void)initialized();
    static std::map<int, ProgramFile> programs;
    auto found = programs.find(symbols);
    if (found != programs.end())
        return found->second;
    TestHost& host = BenchHost::instance().host;
    ProgramFile::Options o;
    o.section = 40 + static_cast<unsigned>(programs.size());
    ProgramFile p = ProgramFile::read("language c\nint n;\n", host, o);
    auto& context = *const_cast<LCC_Eval_Context_Info*>(p.context());
    for (int k = 0; k < symbols; ++k)
        host.declare(context, host.records().staticVariable("v" + std::to_string(k), TYPE_INDEX{0, 130}, o.section, 0));
    return programs.emplace(symbols, std::move(p)).first->second;
}

// A new expression naming the last of `symbols` declared names.
void SymbolSearch(benchmark::State& state)
{
    const int symbols = static_cast<int>(state.range(0));
    newExpressions(state, searchProgram(symbols), "v" + std::to_string(symbols - 1));
}

} // namespace

BENCHMARK(MemberChainCold)->Arg(10)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(MemberChainWarm)->Arg(10)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);
BENCHMARK(PointerDeclarators)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(SymbolSearch)->Arg(100)->Arg(100000);
