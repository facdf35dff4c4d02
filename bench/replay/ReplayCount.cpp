// Evaluates one expression of the road's programs again and again on the
// benchmarks' host, for callgrind to count the instructions of a warm
// replay or of a new expression: scripts/bench.sh runs it twice under
// `valgrind --tool=callgrind --toggle-collect=...` with two counts and
// divides the difference of the totals by the difference of the counts, so
// that the first runs and the setup drop out.
//
//     norvexa_replay_count [--cold] [--program c|cobol|chain:N] EXPRESSION COUNT
//
// Warm (the default): the expression is built and validated once, then
// evaluated COUNT times, each result released (callgrind counts
// DbgEvaluateExpr and DbgFreeEvalResultInfo). --cold: COUNT new
// expressions, each built, validated, evaluated once and released
// (callgrind counts norvexa_new_expression). The programs: the road's C
// program (default), its COBOL program, or a C struct chain N levels deep
// held by x.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchHost.h"
#include "RoadPrograms.h"
#include "api/ExpressionEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "testhost/ProgramFile.h"

namespace {

std::string chainProgramText(int levels)
{
    std::string text = "language c\nstruct t0 { int v; };\n";
    for (int k = 1; k <= levels; ++k)
        text += "struct t" + std::to_string(k) + " { struct t" + std::to_string(k - 1) + " m; };\n";
    return text + "struct t" + std::to_string(levels) + " x;\n";
}

} // namespace

// One new expression, whole: build, validate, first evaluation, release.
// Not inlined, so that callgrind can count it by name. 0 when every step
// succeeded.
extern "C" __attribute__((noinline)) int norvexa_new_expression(unsigned char* text,
                                                                const LCC_Eval_Context_Info* context, UBYTE4 language)
{
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    int failed = 0;
    if (DbgBuildExprIntRep(text, context, language, 0, &rep) != 0 || DbgValidateExpr(rep, context, &type) >= 10000) {
        failed = 1;
    } else {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        failed = DbgEvaluateExpr(rep, context, &result, &name) != 0 ? 2 : 0;
        DbgFreeEvalResultInfo(result);
    }
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    return failed;
}

int main(int argc, char** argv)
{
    bool cold = false;
    std::string programName = "c";
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--cold") == 0)
            cold = true;
        else if (std::strcmp(argv[arg], "--program") == 0 && arg + 1 < argc)
            programName = argv[++arg];
        else
            break;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: norvexa_replay_count [--cold] [--program c|cobol|chain:N] EXPRESSION COUNT\n");
        return 2;
    }
    std::string text = argv[arg];
    const long count = std::strtol(argv[arg + 1], nullptr, 10);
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
    const auto language = static_cast<UBYTE4>(program.languageCode());
    if (cold) {
        for (long run = 0; run < count; ++run) {
            if (norvexa_new_expression(reinterpret_cast<unsigned char*>(text.data()), program.context(), language) !=
                0) {
                std::fprintf(stderr, "%s does not validate and evaluate\n", text.c_str());
                return 1;
            }
            // The host logs every call it does not answer quietly: keep its log short.
            if (run % 64 == 63)
                bench.host.clearCalls();
        }
        return 0;
    }
    ExpressionRepresentation* rep = nullptr;
    StackItem* type = nullptr;
    if (DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(text.data()), program.context(), language, 0, &rep) != 0 ||
        DbgValidateExpr(rep, program.context(), &type) >= 10000) {
        std::fprintf(stderr, "%s does not validate\n", text.c_str());
        return 1;
    }
    for (long run = 0; run < count; ++run) {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        if (DbgEvaluateExpr(rep, program.context(), &result, &name) != 0) {
            std::fprintf(stderr, "%s does not evaluate\n", text.c_str());
            return 1;
        }
        DbgFreeEvalResultInfo(result);
    }
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    return 0;
}
