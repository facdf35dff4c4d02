// Evaluates one expression of the road's programs again and again on the
// benchmarks' host, for callgrind to count the instructions of a warm
// replay or of a new expression: scripts/bench.sh runs it twice under
// `valgrind --tool=callgrind --toggle-collect=...` with two counts and
// divides the difference of the totals by the difference of the counts, so
// that the first runs and the setup drop out.
//
//     norvexa_replay_count [--cold|--format|--locals|--members K] [--time|--held]
//                          [--program c|cobol|fortran|chain:N|locals:N|array:N|members:N] EXPRESSION COUNT
//
// Warm (the default): the expression is built and validated once, then
// evaluated COUNT times, each result released (callgrind counts
// DbgEvaluateExpr and DbgFreeEvalResultInfo). --cold: COUNT new
// expressions, each built, validated, evaluated once and released
// (callgrind counts norvexa_new_expression). --format: the expression
// evaluated once, then its result's tree formatted COUNT times, as a host
// shows a value: the root node made and formatted, and for an array each
// element's node too, then released (callgrind counts
// norvexa_format_tree). --locals: COUNT locals views of the frame where the
// program stopped, each built, refreshed, walked as a host shows it (each
// variable's name, value and root node formatted) and freed (callgrind
// counts norvexa_locals_view; the expression is not used). --members K:
// COUNT evaluations of the expression, each result's first K members shown
// as a host shows part of a large structure: the root node made,
// the members counted, each of the first K asked for, formatted and given
// back, then the root (callgrind counts norvexa_show_members). The
// programs: the road's C program (default), its COBOL program, its Fortran
// program, a C struct chain N levels deep held by x, a C main with N int
// locals (locals:N), an array `int big[N]` whose element i holds i
// (array:N), or a struct `s` of N int members m0 to m(N-1) (members:N).
// --time: the COUNT runs once untimed, then seven times timed, and the
// median of the seven's nanoseconds per run printed (wall clock;
// bench/gdb/side_by_side.py sets ours beside gdb's). --held: with --format
// or --members, the COUNT showings run once and the bytes of heap they
// leave held while the result is kept (mallinfo2's bytes in use after,
// less before) printed.
#include <algorithm>
#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BenchHost.h"
#include "RoadPrograms.h"
#include "api/ExpressionEntryPoints.h"
#include "api/LocalsEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "api/TreeNodeEntryPoints.h"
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

} // namespace

// One showing of a result: its root node made and formatted in the default
// representation, each element of an array too, and the nodes released.
// Not inlined and not mangled, so that callgrind can count it by name. 0
// when every step succeeded.
extern "C" __attribute__((noinline)) int norvexa_format_tree(StackItem* result)
{
    UpdateTreeNode* root = nullptr;
    if (DbgBuildRootNodeInfo(result, &root) != 0 || root == nullptr)
        return 1;
    UBYTE1* text = nullptr;
    // An aggregate's root formats to its summary (1012).
    const UBYTE2 status = DbgFormatTreeValue2a(root, 0, result, &text, 65535);
    int failed = status != 0 && status != 1012;
    UBYTE4 count = 0;
    BYTE4 first = 0;
    if (failed == 0 && DbgQueryArrayInfo(result, root, &count, &first) == 0) {
        // Elements are numbered from 1, whatever the array's lower bound.
        for (UBYTE8 k = 1; k <= count && failed == 0; ++k) {
            UpdateTreeNode* element = nullptr;
            failed = Dbg2QueryArrayElementInfo(result, root, k, &element) != 0 || element == nullptr ||
                     DbgFormatTreeValue2a(element, 0, result, &text, 65535) != 0;
            if (element != nullptr)
                DbgFreeTreeNodeInfo(element);
        }
    }
    DbgFreeTreeNodeInfo(root);
    return failed;
}

// One locals view of a context: built, refreshed, each variable's name and
// value asked and its root node made, formatted and released, then freed.
// Not inlined and not mangled, for callgrind. 0 when every step succeeded.
extern "C" __attribute__((noinline)) int norvexa_locals_view(const LCC_Eval_Context_Info* context, int language)
{
    LocalsRepresentation* view = nullptr;
    const UBYTE4 count = DbgBuildLocalVariables(context, language, &view, 0);
    if (view == nullptr)
        return 1;
    DbgRefreshLocalVariableFrame(view, context, 0);
    int failed = count == 0;
    for (UBYTE4 i = 0; i < count && failed == 0; ++i) {
        const UBYTE1* name = nullptr;
        StackItem* value = nullptr;
        StackItem* again = nullptr;
        UpdateTreeNode* root = nullptr;
        UBYTE1* text = nullptr;
        failed = DbgGetLocalVariable(view, i, &name, &value) == 0 || DbgGetLocalValue(view, i, &again) >= 10000 ||
                 DbgBuildRootNodeInfo(value, &root) != 0 || root == nullptr ||
                 DbgFormatTreeValue2a(root, 0, value, &text, 65535) != 0;
        if (root != nullptr)
            DbgFreeTreeNodeInfo(root);
    }
    DbgFreeLocalVariables(view);
    return failed;
}

// One showing of a structure's first `shown` members: the root node made,
// its members counted, each of the first `shown` asked for, formatted and
// given back, then the root. Not inlined and not mangled, for callgrind. 0
// when every step succeeded.
extern "C" __attribute__((noinline)) int norvexa_show_members(StackItem* result, unsigned shown)
{
    UpdateTreeNode* root = nullptr;
    if (DbgBuildRootNodeInfo(result, &root) != 0 || root == nullptr)
        return 1;
    UBYTE4 count = 0;
    int failed = DbgQueryStructInfo(result, root, &count) != 0 || count < shown;
    for (UBYTE8 k = 1; k <= shown && failed == 0; ++k) {
        UpdateTreeNode* member = nullptr;
        UBYTE1* name = nullptr;
        UBYTE1* text = nullptr;
        failed = Dbg2QueryStructElementInfo(result, root, k, &member, &name) != 0 || member == nullptr ||
                 DbgFormatTreeValue2a(member, 0, result, &text, 65535) != 0;
        if (member != nullptr)
            DbgFreeTreeNodeInfo(member);
    }
    DbgFreeTreeNodeInfo(root);
    return failed;
}

namespace {

// An array of n ints, big, whose element i holds i.
std::string arrayProgramText(int n)
{
    std::string text = "language c\nint big[" + std::to_string(n) + "] = {";
    for (int k = 0; k < n; ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(k);
    return text + "};\n";
}

// A struct s of n int members, m0 to m(n-1), member k holding k.
std::string membersProgramText(int n)
{
    std::string text = "language c\nstruct big {";
    for (int k = 0; k < n; ++k)
        text += " int m" + std::to_string(k) + ";";
    text += " };\nstruct big s = {";
    for (int k = 0; k < n; ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(k);
    return text + "};\n";
}

// The bytes of heap in use.
long long heapInUse()
{
    return static_cast<long long>(mallinfo2().uordblks);
}

// A C main whose frame holds n int locals, v0 to v(n-1).
std::string localsProgramText(int n)
{
    std::string text = "language c\nint main(void) {\n";
    for (int k = 0; k < n; ++k)
        text += "    int v" + std::to_string(k) + " = " + std::to_string(k) + ";\n";
    return text + "}\n";
}

// COUNT showings of one result; false (and the reason on stderr) when one
// fails.
bool showings(StackItem* result, const std::string& text, long count)
{
    for (long run = 0; run < count; ++run) {
        if (norvexa_format_tree(result) != 0) {
            std::fprintf(stderr, "%s does not format\n", text.c_str());
            return false;
        }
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
    bool format = false;
    bool locals = false;
    bool time = false;
    bool held = false;
    long members = 0;
    std::string programName = "c";
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg) {
        if (std::strcmp(argv[arg], "--cold") == 0)
            cold = true;
        else if (std::strcmp(argv[arg], "--format") == 0)
            format = true;
        else if (std::strcmp(argv[arg], "--locals") == 0)
            locals = true;
        else if (std::strcmp(argv[arg], "--time") == 0)
            time = true;
        else if (std::strcmp(argv[arg], "--held") == 0)
            held = true;
        else if (std::strcmp(argv[arg], "--members") == 0 && arg + 1 < argc)
            members = std::strtol(argv[++arg], nullptr, 10);
        else if (std::strcmp(argv[arg], "--program") == 0 && arg + 1 < argc)
            programName = argv[++arg];
        else
            break;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: norvexa_replay_count [--cold|--format|--locals|--members K] [--time|--held] "
                             "[--program c|cobol|fortran|chain:N|locals:N|array:N|members:N] EXPRESSION COUNT\n");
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
    else if (programName == "fortran")
        programText = fortranProgram;
    else if (programName.rfind("chain:", 0) == 0)
        programText = chainProgramText(std::atoi(programName.c_str() + 6));
    else if (programName.rfind("locals:", 0) == 0)
        programText = localsProgramText(std::atoi(programName.c_str() + 7));
    else if (programName.rfind("array:", 0) == 0)
        programText = arrayProgramText(std::atoi(programName.c_str() + 6));
    else if (programName.rfind("members:", 0) == 0)
        programText = membersProgramText(std::atoi(programName.c_str() + 8));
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
    if (locals) {
        auto runs = [&] {
            for (long run = 0; run < count; ++run) {
                if (norvexa_locals_view(program.context(), program.languageCode()) != 0) {
                    std::fprintf(stderr, "the locals view does not show\n");
                    return false;
                }
                // The host logs every call: keep its log short.
                bench.host.clearCalls();
            }
            return true;
        };
        return (time ? timed(count, runs) : runs()) ? 0 : 1;
    }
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
    bool done = false;
    if (format || members > 0) {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        if (DbgEvaluateExpr(rep, program.context(), &result, &name) != 0) {
            std::fprintf(stderr, "%s does not evaluate\n", text.c_str());
        } else {
            const long long before = heapInUse();
            if (members > 0) {
                // Each showing of a new result: the tree made from nothing,
                // as a host shows a structure it evaluated.
                done = true;
                for (long run = 0; run < count && done; ++run) {
                    if (run > 0) {
                        DbgFreeEvalResultInfo(result);
                        result = nullptr;
                        done = DbgEvaluateExpr(rep, program.context(), &result, &name) == 0;
                    }
                    done = done && norvexa_show_members(result, static_cast<unsigned>(members)) == 0;
                }
                if (!done)
                    std::fprintf(stderr, "%s does not show %ld members\n", text.c_str(), members);
            } else {
                done = showings(result, text, count);
            }
            // What the showings leave held while the host keeps the result.
            if (done && held)
                std::printf("%lld\n", heapInUse() - before);
        }
        DbgFreeEvalResultInfo(result);
    } else {
        auto runs = [&] { return evaluations(rep, text, program, count); };
        done = time ? timed(count, runs) : runs();
    }
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
    return done ? 0 : 1;
}
