// Evaluates one expression of the road's programs again and again on the
// benchmarks' host, for callgrind to count the instructions of a warm
// replay or of a new expression: scripts/bench.sh runs it twice under
// `valgrind --tool=callgrind --toggle-collect=...` with two counts and
// divides the difference of the totals by the difference of the counts, so
// that the first runs and the setup drop out.
//
//     norvexa_replay_count [--cold] [--time] [--program c|cobol|chain:N] EXPRESSION COUNT
//
// Warm (the default): the expression is built and validated once, then
// evaluated COUNT times, each result released (callgrind counts
// DbgEvaluateExpr and DbgFreeEvalResultInfo). --cold: COUNT new
// expressions, each built, validated, evaluated once and released
// (callgrind counts norvexa_new_expression). The programs: the road's C
// program (default), its COBOL program, or a C struct chain N levels deep
// held by x. --time: the COUNT runs once untimed, then seven times timed,
// and the median of the seven's nanoseconds per run printed (wall clock;
// bench/gdb/side_by_side.py sets ours beside gdb's).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "RoadPrograms.h"
#include "api/ExpressionEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "testhost/ProgramFile.h"

namespace {

// COUNT new expressions; false (and the reason on stderr) when one fails.
bool newExpressions(BenchHost& bench, const std::string& text, const ProgramFile& program, long count)
{
    const auto language = static_cast<UBYTE4>(program.languageCode());
    for (long run = 0; run < count; ++run) {
        if (norvexa_new_expression(text.c_str(), program.context(), language) != 0) {
            std::fprintf(stderr, "%s does not validate and evaluate\n", text.c_str());
            return false;
        }
        // The host logs every call it does not answer quietly: keep its log short.
        if (run % 64 == 63)
            bench.host.clearCalls();
    }
    return true;
}

// COUNT evaluations of a validated representation, each result released.
bool evaluations(ExpressionRepresentation* rep, const std::string& text, const ProgramFile& program, long count)
{
    for (long run = 0; run < count; ++run) {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        if (DbgEvaluateExpr(rep, program.context(), &result, &name) != 0) {
            std::fprintf(stderr, "%s does not evaluate\n", text.c_str());
            return false;
        }
        DbgFreeEvalResultInfo(result);
    }
    return true;
}

// Runs `runs` once untimed and seven times timed; prints the median
// nanoseconds per run. False when a run failed.
template <typename Runs>
bool timed(long count, Runs runs)
{
    if (!runs())
        return false;
    std::vector<double> perRun;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        if (!runs())
            return false;
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        perRun.push_back(spent.count() / static_cast<double>(count));
    }
    std::sort(perRun.begin(), perRun.end());
    std::printf("%.1f\n", perRun[perRun.size() / 2]);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    bool cold = false;
    bool time = false;
    std::string programName = "c";
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--cold") == 0)
            cold = true;
        else if (std::strcmp(argv[arg], "--time") == 0)
            time = true;
        else if (std::strcmp(argv[arg], "--program") == 0 && arg + 1 < argc)
            programName = argv[++arg];
        else
            break;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr,
                     "usage: norvexa_replay_count [--cold] [--time] [--program c|cobol|chain:N] EXPRESSION COUNT\n");
        return 2;
    }
    std::string text = argv[arg];
    const long count = std::strtol(argv[arg + 1], nullptr, 10);
    if (count <= 0) {
        std::fprintf(stderr, "COUNT must be a positive number\n");
        return 2;
    }
    std::string programText;
    if (programName == "c")
        programText = cProgram;
    else if (programName == "cobol")
        programText = cobolProgram;
    else if (programName.rfind("chain:", 0) == 0)
        programText = chainProgramText(std::atoi(programName.c_str() + 6));
    else {
        std::fprintf(stderr, "no program %s\n", programName.c_str());
        return 2;
    }
    BenchHost& bench = BenchHost::instance();
    if (DbgInitialize(&bench.host.table()) != 1)
        return 1;
    ProgramFile::Options options;
    options.section = 2;
    const ProgramFile program = ProgramFile::read(programText, bench.host, options);
    if (cold) {
        auto runs = [&] { return newExpressions(bench, text, program, count); };
        return (time ? timed(count, runs) : runs()) ? 0 : 1;
    }
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    if (DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(text.data()), program.context(),
                           static_cast<UBYTE4>(program.languageCode()), 0, &rep) != 0 ||
        DbgValidateExpr(rep, program.context(), &type) >= 10000) {
        std::fprintf(stderr, "%s does not validate\n", text.c_str());
        DbgFreeTypeResultInfo(type);
        DbgFreeExprIntRep(rep);
        return 1;
    }
    auto runs = [&] { return evaluations(rep, text, program, count); };
    const bool done = time ? timed(count, runs) : runs();
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    return done ? 0 : 1;
}
