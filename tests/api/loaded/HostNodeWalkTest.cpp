// A host's walk of every node of every variable, as a debugger builds its
// views: each node is formatted, its expression built, evaluated again and
// formatted, and the two must agree (value, failure, watch address and
// size); every failure has its text; the type index of a node's stack item
// names a type. Both address sizes, full and plain host records.

#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"
#include "TabSeparatedRows.h"

class LocalsRepresentation;

namespace {

using loadedsession::textOf;

const UBYTE1 locale[] = "en_US";

const char cProgram[] = "language c\n"
                        "struct point { int x; char c; };\n"
                        "struct pair { struct point p; int tail[2]; };\n"
                        "struct bits { int lo : 8; unsigned mid : 3; int whole; };\n"
                        "char name[4] = \"abc\";\n"
                        "char *cp = &name[1];\n"
                        "long long ll = 5;\n"
                        "long long *llp = &ll;\n"
                        "double d = 2.5;\n"
                        "double *dp = &d;\n"
                        "short sh = -4;\n"
                        "short *shp = &sh;\n"
                        "int ia[2] = {1, 2};\n"
                        "int *ip = &ia[1];\n"
                        "struct point pt = {4, 'b'};\n"
                        "struct point *pp = &pt;\n"
                        "struct pair pr = {{7, 'q'}, {8, 9}};\n"
                        "struct bits bf = {-3, 5, 9};\n"
                        "char grid[2][3] = {{'a', 'b', 'c'}, {'d', 'e', 'f'}};\n";

const char* const cVariables[] = {"name", "cp", "ll", "llp", "d",  "dp", "sh",  "shp",
                                  "ia",   "ip", "pt", "pp",  "pr", "bf", "grid"};

const char cppProgram[] = "language c++\n"
                          "class shape { public: int id; double area; };\n"
                          "class square : public shape { public: int side; } sq = {{7, 16.0}, 4};\n"
                          "struct tagged : square { char tag; } t = {{{8, 9.0}, 3}, 'k'};\n"
                          "square *ps = &sq;\n";

const char* const cppVariables[] = {"sq", "t", "ps"};

const char fortranProgram[] = "language fortran\n"
                              "type pt\n"
                              "  integer :: x\n"
                              "  real :: xy(2)\n"
                              "  character(len=3) :: tag\n"
                              "end type\n"
                              "type(pt) :: p\n"
                              "integer :: arr(1:3) = [4, 5, 6]\n"
                              "integer :: m(2, 3) = [11, 21, 12, 22, 13, 23]\n"
                              "integer :: z(0:4) = [100, 101, 102, 103, 104]\n"
                              "type(pt) :: pts(-1:1)\n"
                              "character(len=4) :: word = 'abcd'\n";

const char* const fortranVariables[] = {"p", "arr", "m", "z", "pts", "word"};

const char cobolProgram[] = "language cobol\n"
                            "       WORKING-STORAGE SECTION.\n"
                            "       01 ODO.\n"
                            "          05 CNT PIC 9(4) COMP VALUE 2.\n"
                            "          05 OT OCCURS 1 TO 4 DEPENDING ON CNT.\n"
                            "             10 OV PIC 99 VALUE 5.\n"
                            "       01 RG.\n"
                            "          05 RA PIC X(4) VALUE 'WXYZ'.\n"
                            "          05 RB REDEFINES RA PIC 9(4).\n"
                            "          05 RC PIC N(2) VALUE N'pq'.\n"
                            "       01 TG.\n"
                            "          05 TE OCCURS 2.\n"
                            "             10 TA PIC X VALUE 'k'.\n"
                            "             10 TB REDEFINES TA PIC 9.\n";

const char* const cobolVariables[] = {"ODO", "RG", "TG"};

class HostNodeWalk : public loadedsession::LoadedSession,
                     public ::testing::WithParamInterface<std::tuple<unsigned, bool>> {
protected:
    void SetUp() override
    {
        if (evaluator.symbol("DbgBuildNodeExpression") == nullptr)
            GTEST_SKIP() << "the node and watch entry points are reached by name only";
        nodeExpression = evaluator.entry<UBYTE1* (*)(UpdateTreeNode*)>("DbgBuildNodeExpression");
        watchData =
            evaluator.entry<UBYTE2 (*)(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, EE_ADDR*, UBYTE4*)>(
                "DbgCalcWatchData");
        itemAddress =
            evaluator
                .entry<UBYTE2 (*)(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, EE_ADDR*, TYPE_INDEX*)>(
                    "Dbg2CalcStackItemAddress");
        typeName = evaluator.entry<UBYTE1* (*)(const LCC_Eval_Context_Info*, TYPE_INDEX)>("DbgBuildTypeFullName");
        build =
            evaluator.entry<UBYTE4 (*)(const LCC_Eval_Context_Info*, int, View*, unsigned)>("DbgBuildLocalVariables");
        refresh = evaluator.entry<void (*)(View, const LCC_Eval_Context_Info*)>("DbgRefreshLocalVariables");
        variable = evaluator.entry<UBYTEP (*)(View, UBYTE4, const UBYTE1**, StackItem**)>("DbgGetLocalVariable");
        localValue = evaluator.entry<UBYTE2 (*)(View, UBYTE4, StackItem**)>("DbgGetLocalValue");
        freeView = evaluator.entry<void (*)(View)>("DbgFreeLocalVariables");
    }

    void load(const char* text)
    {
        ProgramFile::Options options;
        options.bits = std::get<0>(GetParam());
        options.plainRecords = std::get<1>(GetParam());
        loadProgram(text, options);
    }

    // What a host sees of one node or of one expression's root.
    struct Seen {
        UBYTE2 status = 0xFFFF;
        std::string text;
        std::string error;
        UBYTE2 watchStatus = 0xFFFF;
        std::uint64_t watchAddress = 0;
        UBYTE4 watchSize = 0;
    };

    Seen see(StackItem* item, UpdateTreeNode* node, ExpressionRepresentation* expression)
    {
        Seen seen;
        UBYTE1* text = nullptr;
        seen.status = dbg.format(node, 0, item, &text, 4096);
        if (seen.status == 0 || seen.status == 1012) {
            seen.text = textOf(text);
        } else {
            const UBYTE1* error = dbg.nodeErrorText(expression, expression != nullptr ? nullptr : node, locale);
            seen.error = textOf(error);
            // Every failure says what failed: more than the head that names
            // the expression.
            const std::string::size_type gap = seen.error.find("\n\n");
            EXPECT_TRUE(gap != std::string::npos && gap + 2 < seen.error.size())
                << "no message in \"" << seen.error << "\"";
            seen.error = gap != std::string::npos ? seen.error.substr(gap + 2) : seen.error;
        }
        EE_ADDR address{};
        seen.watchStatus = watchData(program.context(), item, node, &address, &seen.watchSize);
        seen.watchAddress = (std::uint64_t(address.addrHigh) << 32) | address.addrLow;
        return seen;
    }

    // Evaluates a node's expression afresh and sees its root.
    Seen again(const std::string& text)
    {
        Seen seen;
        std::string buffer = text;
        ExpressionRepresentation* r = nullptr;
        StackItem* type = nullptr;
        StackItem* value = nullptr;
        UBYTE1* valueName = nullptr;
        UpdateTreeNode* top = nullptr;
        EXPECT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            static_cast<UBYTE4>(program.languageCode()), 0, &r),
                  0);
        UBYTE2 status = dbg.validate(r, program.context(), &type);
        if (status == 0)
            status = dbg.evaluate(r, program.context(), &value, &valueName);
        if (status == 0 && dbg.rootNode(value, &top) == 0) {
            seen = see(value, top, nullptr);
        } else {
            seen.status = status;
            seen.error = textOf(dbg.errorText(r, locale));
            const std::string::size_type gap = seen.error.find("\n\n");
            if (gap != std::string::npos)
                seen.error = seen.error.substr(gap + 2);
        }
        dbg.release(top != nullptr ? std::vector<UpdateTreeNode*>{top} : std::vector<UpdateTreeNode*>{}, value, type,
                    r);
        return seen;
    }

    // The type name the node's own type query gives.
    std::string nodeTypeName(UpdateTreeNode* node)
    {
        UBYTE2 count = 0;
        UBYTE2* reps = nullptr;
        UBYTE2* kinds = nullptr;
        UBYTE2 defaultRep = 0;
        UBYTE1* typeText = nullptr;
        UBYTE2 dataType = 0;
        UBYTE2 length = 0;
        EXPECT_EQ(
            dbg.resultsRepsAndDataType(result, node, &count, &reps, &kinds, &defaultRep, &typeText, &dataType, &length),
            0);
        return textOf(typeText);
    }

    // Walks a node and the nodes below it (at most three elements of an
    // array, three levels down).
    // Two kinds of node have an expression that names something else, as
    // the README says: a C++ base part is named by its object's expression
    // (its watch is the part's), and a row of a Fortran array of several
    // dimensions by a subscript the evaluator refuses (the walk goes on
    // below it). fortranRow marks an element of a Fortran array, which is
    // such a row when it is an array itself.
    enum class Kind {
        node,
        basePart,
        fortranRow
    };

    void walk(UpdateTreeNode* node, const std::string& path, int depth, Kind kind = Kind::node)
    {
        SCOPED_TRACE(path);
        const Seen seen = see(result, node, nullptr);
        const UBYTE1* built = nodeExpression(node);
        if (walked != nullptr)
            (*walked)[path] = Walked{seen, built != nullptr, textOf(built)};
        if (built == nullptr && walked != nullptr) {
            // A node no expression names (a table row says which): the
            // walk goes on below it.
            if (seen.status == 0 || seen.status == 1012)
                walkBelow(node, seen, path, depth);
            return;
        }
        ASSERT_NE(built, nullptr) << "no expression for the node";
        const std::string expression = textOf(built);
        SCOPED_TRACE(expression);
        UBYTE4 elements = 0;
        BYTE4 first = 0;
        if (kind == Kind::fortranRow && seen.status == 1012 && dbg.arrayInfo(result, node, &elements, &first) == 0 &&
            elements > 0) {
            walkBelow(node, seen, path, depth);
            return;
        }
        const Seen read = again(expression);
        const bool shown = seen.status == 0 || seen.status == 1012;
        EXPECT_EQ(shown, read.status == 0 || read.status == 1012)
            << "node " << seen.status << " \"" << seen.text << seen.error << "\"; expression " << read.status << " \""
            << read.text << read.error << "\"";
        if (shown) {
            EXPECT_EQ(seen.status, read.status);
            EXPECT_EQ(seen.text, read.text);
        } else {
            EXPECT_EQ(seen.error, read.error);
        }
        EXPECT_EQ(seen.watchStatus, read.watchStatus);
        if (seen.watchStatus == 0 && read.watchStatus == 0 && kind != Kind::basePart) {
            EXPECT_EQ(seen.watchAddress, read.watchAddress);
            EXPECT_EQ(seen.watchSize, read.watchSize);
        }
        EE_ADDR address{};
        TYPE_INDEX index{};
        if (itemAddress(program.context(), result, node, &address, &index) == 0) {
            const std::string named = textOf(typeName(program.context(), index));
            EXPECT_NE(named, "") << "the stack item's type index names nothing";
            EXPECT_EQ(named, nodeTypeName(node));
        }
        if (shown)
            walkBelow(node, seen, path, depth);
    }

    void walkBelow(UpdateTreeNode* node, const Seen& seen, const std::string& path, int depth)
    {
        if (depth == 0)
            return;
        const bool fortran = program.languageCode() == 11;
        UBYTE4 count = 0;
        BYTE4 first = 0;
        if (seen.status == 1012 && dbg.arrayInfo(result, node, &count, &first) == 0 && count > 0) {
            for (UBYTE8 n = 1; n <= count && n <= 3; ++n) {
                UpdateTreeNode* child = nullptr;
                ASSERT_EQ(dbg.arrayElement(result, node, n, &child), 0);
                nodes.push_back(child);
                walk(child, path + "/[" + std::to_string(n - 1) + "]", depth - 1,
                     fortran ? Kind::fortranRow : Kind::node);
            }
            return;
        }
        if (dbg.structInfo(result, node, &count) != 0)
            return;
        for (UBYTE8 n = 1; n <= count; ++n) {
            UpdateTreeNode* child = nullptr;
            UBYTE1* childName = nullptr;
            ASSERT_EQ(dbg.structElement(result, node, n, &child, &childName), 0);
            nodes.push_back(child);
            // A base part is ":k", k its place among the children (from
            // 0), a pointer's target "*".
            const std::string member = textOf(childName);
            const std::string step = member.empty()          ? ":" + std::to_string(n - 1)
                                     : member.front() == '*' ? std::string("*")
                                                             : member;
            walk(child, path + "/" + step, depth - 1, member.empty() ? Kind::basePart : Kind::node);
        }
    }

    void walkVariable(const char* variable, int depth = 3)
    {
        SCOPED_TRACE(variable);
        freeExpression();
        std::string buffer = variable;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            static_cast<UBYTE4>(program.languageCode()), 0, &rep),
                  0);
        ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        walk(root(), variable, depth);
    }

    // What a walk saw of a node, by its path: the node, and whether it has
    // an expression.
    struct Walked {
        Seen seen;
        bool named = false;
        std::string expression;
    };
    std::map<std::string, Walked>* walked = nullptr;

    UBYTE1* (*nodeExpression)(UpdateTreeNode*) = nullptr;
    UBYTE2 (*watchData)(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, EE_ADDR*, UBYTE4*) = nullptr;
    UBYTE2 (*itemAddress)(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, EE_ADDR*, TYPE_INDEX*) = nullptr;
    UBYTE1* (*typeName)(const LCC_Eval_Context_Info*, TYPE_INDEX) = nullptr;
    // The locals view's entry points.
    using View = LocalsRepresentation*;
    UBYTE4 (*build)(const LCC_Eval_Context_Info*, int, View*, unsigned) = nullptr;
    void (*refresh)(View, const LCC_Eval_Context_Info*) = nullptr;
    UBYTEP (*variable)(View, UBYTE4, const UBYTE1**, StackItem**) = nullptr;
    UBYTE2 (*localValue)(View, UBYTE4, StackItem**) = nullptr;
    void (*freeView)(View) = nullptr;
};

TEST_P(HostNodeWalk, EveryCNodeAnswersAsItsExpression)
{
    load(cProgram);
    for (const char* variable : cVariables)
        walkVariable(variable);
}

TEST_P(HostNodeWalk, EveryCppAndFortranNodeAnswersAsItsExpression)
{
    load(cppProgram);
    for (const char* variable : cppVariables)
        walkVariable(variable);
    load(fortranProgram);
    for (const char* variable : fortranVariables)
        walkVariable(variable);
}

// Hierarchies where a class between hides a member's name, a class is a
// base twice through two ways, over several levels (gen/gen_cpp_node_paths.py):
// every node's expression reads the node back, and every scalar shows
// g++'s value at g++'s place; a scalar in a part no C++ expression names
// (a base the class holds a second time through another base) has none.
TEST_P(HostNodeWalk, EveryNodeOfClassHierarchiesAnswersAsItsExpression)
{
    std::ifstream in(NORVEXA_API_DATA "/cpp_node_paths.prog");
    std::stringstream text;
    text << in.rdbuf();
    load(text.str().c_str());
    const std::vector<TabLine> rows = tabSeparatedRows(NORVEXA_API_DATA "/cpp_node_paths.txt");
    ASSERT_GT(rows.size(), 200u);
    std::map<std::string, Walked> seen;
    walked = &seen;
    std::set<std::string> variables;
    std::size_t unnamed = 0;
    for (const TabLine& row : rows) {
        ASSERT_EQ(row.fields.size(), 6u) << "line " << row.line;
        if (variables.insert(row.fields[0]).second)
            walkVariable(row.fields[0].c_str(), 12);
    }
    walked = nullptr;
    for (const TabLine& row : rows) {
        const std::vector<std::string>& f = row.fields;
        SCOPED_TRACE(f[1]);
        const auto found = seen.find(f[1]);
        ASSERT_NE(found, seen.end()) << "no node";
        const Walked& node = found->second;
        if (f[2] == "-") {
            EXPECT_FALSE(node.named);
            ++unnamed;
            continue;
        }
        EXPECT_TRUE(node.named);
        EXPECT_EQ(node.seen.status, 0) << node.expression;
        // "?": a union's member after its first, whose bytes the compiler
        // keeps in another order.
        if (f[2] != "?") {
            EXPECT_EQ(node.seen.text, f[2]);
        }
        if (f[4] == "-")
            continue;
        const ProgramFile::Variable* object = program.find(f[3]);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(node.seen.watchStatus, 0);
        EXPECT_EQ(node.seen.watchAddress, object->address + std::stoull(f[4]));
        EXPECT_EQ(node.seen.watchSize, std::stoul(f[5]));
    }
    EXPECT_GT(unnamed, 0u);
    // The outermost class whose look-up finds the member; else a cast to
    // the deepest class on the way that the object holds once.
    const std::pair<const char*, const char*> named[] = {
        {"d1/:0/:0/x", "d1.A::x"}, // C's x hides A's
        {"d1/:0/:1/x", "d1.B::x"},
        {"d1/:0/x", "d1.C::x"},
        {"dd/:0/:0/x", "dd.L::x"}, // A twice, L's x is A's
        {"dd/:1/:0/x", "dd.R::x"},
        {"dh/:0/:0/x", "((Lh&)dh).A::x"}, // A twice, Lh's x hides it
        {"dh/:1/:0/x", "((Rh&)dh).A::x"},
        {"dh/:1/bx", "dh.Rh::bx"},
        {"da/:0/x", "<null>"}, // DA's own A: A is L's base too
        {"da/:1/:0/x", "da.L::x"},
        {"pd1/*/:0/:0/x", "(*pd1).A::x"},
        {"ho/in/[1]/:1/:0/x", "((Rh&)ho.in[1]).A::x"},
        {"t1/:0/:0/:1/:0/x", "((Q&)t1).M::x"}, // M three times, Q's x hides it
        {"t1/:0/:0/:0/:0/x", "t1.P::x"},
        {"t1/:1/x", "<null>"}, // T's own M
        {"bd/:0/:0/in/k", "(bd.BB::in).k"},
        {"bd/:1/:0/un/us", "(bd.BC::un).us"},
        {"bd/:0/:0/arr/[1]", "(bd.BB::arr)[1]"},
        {"bd/:1/:0/in/:0/:0/x", "(bd.BC::in).A::x"},
        {"bd/own/:0/:0/x", "bd.own.A::x"},
    };
    for (const auto& [path, expression] : named)
        EXPECT_EQ(seen[path].expression, expression) << path;
}

// A locals view lists a class's static members in its objects' trees: in
// base parts too, a base held twice among them, each node's expression
// reads the node back.
TEST_P(HostNodeWalk, EveryNodeOfALocalsViewOfClassHierarchiesAnswersAsItsExpression)
{
    load("language c++\n"
         "struct A { int x; static int s; };\n"
         "int A::s = 5;\n"
         "struct L : A { int l; static short t; };\n"
         "short L::t = 6;\n"
         "struct R : A { int x; };\n"
         "struct D : L, R { int x; static int s; } d1 = {{{1}, 2}, {{3}, 4}, 5};\n"
         "int D::s = 11;\n"
         "struct DA : A, L { int z; } da = {{7}, {{8}, 9}, 10};\n"
         "D *pd = &d1;\n");
    const LCC_Eval_Context_Info* frame = host->callStack(program.context()).at(0).context;
    View view = nullptr;
    const UBYTE4 count = build(frame, program.languageCode(), &view, 0x1 /* the file's variables */);
    ASSERT_NE(view, nullptr);
    refresh(view, frame);
    std::map<std::string, Walked> seen;
    walked = &seen;
    for (UBYTE4 i = 0; i < count; ++i) {
        const UBYTE1* variableName = nullptr;
        StackItem* value = nullptr;
        variable(view, i, &variableName, &value);
        UpdateTreeNode* top = nullptr;
        ASSERT_EQ(dbg.rootNode(value, &top), 0);
        result = value;
        nodes.push_back(top);
        walk(top, textOf(variableName), 6);
        dbg.release(nodes, nullptr, nullptr, nullptr);
        nodes.clear();
        result = nullptr;
    }
    walked = nullptr;
    freeView(view);
    const std::pair<const char*, const char*> named[] = {
        {"d1/:0/:0/s", "d1.L::s"},
        {"d1/:1/:0/s", "d1.R::s"},
        {"d1/:1/:0/x", "((R&)d1).A::x"},
        {"d1/:0/t", "d1.L::t"},
        {"d1/s", "d1.s"},
        {"da/:0/s", "da.s"}, // one static member, whatever part it is seen in
        {"da/:0/x", "<null>"},
        {"da/:1/:0/s", "da.L::s"},
        {"pd/*/:1/:0/x", "((R&)(*pd)).A::x"},
    };
    for (const auto& [path, expression] : named)
        EXPECT_EQ(seen[path].expression, expression) << path;
}

TEST_P(HostNodeWalk, EveryCobolNodeAnswersAsItsExpression)
{
    load(cobolProgram);
    for (const char* variable : cobolVariables)
        walkVariable(variable);
    // A count outside the table's bounds: the table's node is refused as
    // its expression is, whatever the count (above the bounds, and 0).
    const ProgramFile::Variable* count = program.find("CNT");
    ASSERT_NE(count, nullptr);
    for (std::uint8_t held : {std::uint8_t(7), std::uint8_t(0)}) {
        SCOPED_TRACE("CNT holds " + std::to_string(held));
        host->memory().store(count->address, std::vector<std::uint8_t>{0, held});
        walkVariable("ODO");
    }
    // In a locals view the refused variable's node has its message too.
    const LCC_Eval_Context_Info* frame = host->callStack(program.context()).at(0).context;
    View view = nullptr;
    const UBYTE4 variables = build(frame, program.languageCode(), &view, 0);
    ASSERT_NE(view, nullptr);
    refresh(view, frame);
    bool seenOdo = false;
    for (UBYTE4 i = 0; i < variables; ++i) {
        const UBYTE1* variableName = nullptr;
        StackItem* value = nullptr;
        variable(view, i, &variableName, &value);
        if (textOf(variableName) != "ODO")
            continue;
        seenOdo = true;
        UpdateTreeNode* top = nullptr;
        ASSERT_EQ(dbg.rootNode(value, &top), 0);
        UBYTE1* text = nullptr;
        EXPECT_EQ(dbg.format(top, 0, value, &text, 4096), 10000);
        const std::string error = textOf(dbg.nodeErrorText(nullptr, top, locale));
        EXPECT_NE(error.find("ODO\n\nZEMT0"), std::string::npos) << error;
        EXPECT_NE(error.find("OCCURS DEPENDING ON"), std::string::npos) << error;
        dbg.release({top}, nullptr, nullptr, nullptr);
    }
    EXPECT_TRUE(seenOdo);
    freeView(view);
}

// A group is a GROUP whatever its members: one that holds a REDEFINES, and
// a table of such groups, too.
TEST_P(HostNodeWalk, CobolGroupsAreNamedAsGroups)
{
    load(cobolProgram);
    const std::pair<const char*, const char*> cases[] = {
        {"RG", "GROUP RG"}, {"ODO", "GROUP ODO"}, {"TE OF TG", "GROUP TE OCCURS 2"}, {"TE OF TG(1)", "GROUP TE"}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        freeExpression();
        std::string buffer = text;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            static_cast<UBYTE4>(program.languageCode()), 0, &rep),
                  0);
        ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        UBYTE2 count = 0;
        UBYTE2* reps = nullptr;
        UBYTE2* kinds = nullptr;
        UBYTE2 defaultRep = 0;
        UBYTE1* typeText = nullptr;
        UBYTE2 dataType = 0;
        UBYTE2 length = 0;
        ASSERT_EQ(dbg.resultsRepsAndDataType(result, root(), &count, &reps, &kinds, &defaultRep, &typeText, &dataType,
                                             &length),
                  0);
        EXPECT_EQ(textOf(typeText), expected);
    }
}

// A locals view refreshed with nothing changed, each value shown between
// refreshes as a host shows it: a scalar answers "unchanged" (1), an array
// or a text "changed" (2: its tree may take another shape), and none asks
// for its tree to be built again (1020).
TEST_P(HostNodeWalk, ALocalsViewRefreshedWithNothingChangedAsksForNoRebuild)
{
    load("language fortran\n"
         "subroutine work(n)\n"
         "  integer :: n\n"
         "  integer :: arr(5) = [10, 20, 30, 40, 50]\n"
         "  integer :: m(2, 3) = [11, 21, 12, 22, 13, 23]\n"
         "  integer :: z(0:4) = [100, 101, 102, 103, 104]\n"
         "  character(len=4) :: word = 'abcd'\n"
         "end subroutine work\n"
         "frame work: n = 3\n");
    // The frame the program stopped in, as a host takes it from its stack.
    const LCC_Eval_Context_Info* frame = host->callStack(program.context()).at(0).context;
    View view = nullptr;
    const UBYTE4 count = build(frame, program.languageCode(), &view, 0);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(count, 5u);
    // Refreshes, then shows every value; the status of each, by name.
    auto refreshAndShow = [&]() {
        refresh(view, frame);
        std::vector<std::pair<std::string, UBYTE2>> seen;
        for (UBYTE4 i = 0; i < count; ++i) {
            const UBYTE1* variableName = nullptr;
            StackItem* value = nullptr;
            variable(view, i, &variableName, &value);
            seen.emplace_back(textOf(variableName), localValue(view, i, &value));
            UpdateTreeNode* top = nullptr;
            if (dbg.rootNode(value, &top) == 0) {
                UBYTE1* text = nullptr;
                EXPECT_NE(dbg.format(top, 0, value, &text, 4096), 10000);
                dbg.release({top}, nullptr, nullptr, nullptr);
            }
        }
        return seen;
    };
    refreshAndShow();
    for (int round = 0; round < 3; ++round) {
        for (const auto& [variableName, status] : refreshAndShow())
            EXPECT_EQ(status, variableName == "n" ? 1u : 2u) << variableName << " in round " << round;
    }
    freeView(view);
}

// Text budgets from 0 upward never give a malformed literal: a national
// item's text is cut ("..." or nothing below 8, a cut literal ending in
// "..."), a DBCS item's shown whole.
TEST_P(HostNodeWalk, NoTextBudgetGivesAMalformedLiteral)
{
    ProgramFile::Options options;
    options.bits = std::get<0>(GetParam());
    options.plainRecords = std::get<1>(GetParam());
    options.codePage = "939";
    loadProgram("language cobol\n"
                "       WORKING-STORAGE SECTION.\n"
                "       01 N1 PIC N(1) VALUE N'w'.\n"
                "       01 N6 PIC N(6) VALUE N'abcdef'.\n"
                "       01 G2 PIC G(2) VALUE G'\xEF\xBC\xA1\xEF\xBC\xA2'.\n",
                options);
    struct Case {
        const char* item;
        std::string whole;
    };
    const Case cases[] = {{"N1", "N'w'"}, {"N6", "N'abcdef'"}, {"G2", "G'\xEF\xBC\xA1\xEF\xBC\xA2'"}};
    for (const Case& c : cases) {
        freeExpression();
        std::string buffer = c.item;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            static_cast<UBYTE4>(program.languageCode()), 0, &rep),
                  0);
        ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        UpdateTreeNode* top = root();
        for (UBYTE4 budget = 0; budget <= 20; ++budget) {
            SCOPED_TRACE(std::string(c.item) + " in " + std::to_string(budget));
            UBYTE1* text = nullptr;
            ASSERT_EQ(dbg.format(top, 0, result, &text, budget), 0);
            const std::string shown = textOf(text);
            if (c.item[0] == 'G') {
                EXPECT_EQ(shown, c.whole);
            } else if (budget <= 2) {
                EXPECT_EQ(shown, "");
            } else if (budget <= 7) {
                EXPECT_EQ(shown, "...");
            } else {
                // Whole, or its first characters and "...".
                const bool cut = shown.size() > 5 && shown.compare(shown.size() - 3, 3, "...") == 0 &&
                                 c.whole.compare(0, shown.size() - 3, shown, 0, shown.size() - 3) == 0;
                EXPECT_TRUE(shown == c.whole || cut) << shown;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizesAndRecords, HostNodeWalk,
                         ::testing::Combine(::testing::Values(64u, 32u), ::testing::Bool()));

} // namespace
