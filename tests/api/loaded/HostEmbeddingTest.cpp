// What a host embedding the library relies on, through the loaded plug-in:
// a service table the library cannot work with is refused and the next good
// one taken; either free function releases either kind of result; a node's
// expression after the default format; the names of the program's types;
// and a value update that shows the stored value and, refused, says why.
// Where the library exports main alone (Windows) the entry points a host
// reaches by name only are null: the checks that need one are left out
// there, and results and nodes are not released.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoadedSession.h"

namespace {

const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");

const char cProgram[] = "language c\n"
                        "int a = 3;\n"
                        "int b = 4;\n"
                        "struct point { int x; char c; } pt = {4, 'b'};\n"
                        "int arr[3] = {10, 20, 30};\n"
                        "struct point *pp = &pt;\n"
                        "float f = 1.5;\n";
const char cppProgram[] = "language c++\n"
                          "class shape { public: int id; };\n"
                          "class square : public shape { public: int side; } sq = {{7}, 4};\n";
const char cobolProgram[] = "language cobol\n"
                            "       01 GRP.\n"
                            "          05 FLD PIC S9(3)V99 COMP-3 VALUE 12.5.\n"
                            "          05 CNT PIC 9(4) VALUE 7.\n"
                            "       01 STATUS-CODE PIC X VALUE 'Y'.\n"
                            "          88 IS-YES VALUE 'Y'.\n";
const char fortranProgram[] = "language fortran\n"
                              "integer :: n = 3\n"
                              "character(len=4) :: s = 'abcd'\n";

using loadedsession::textOf;

class HostEmbedding : public loadedsession::LoadedSession {
protected:
    // A fresh host holding the program, initialised into the library; the
    // host offers the version record given, or none.
    void load(const char* programText, const DBG_VERSION_RECORD* version = nullptr)
    {
        release();
        host = std::make_unique<TestHost>(false);
        if (version != nullptr)
            host->setVersion(*version);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        initialised = true;
        program = ProgramFile::read(programText, *host, {});
    }

    // Builds, validates and evaluates text; the statuses in validated and
    // evaluated.
    void evaluate(const std::string& text)
    {
        freeExpression();
        std::string buffer = text;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                            static_cast<UBYTE4>(program.languageCode()), 0, &rep),
                  0);
        validated = dbg.validate(rep, program.context(), &typeResult);
        ASSERT_EQ(validated, 0) << text << ": " << errorText();
        evaluated = dbg.evaluate(rep, program.context(), &result, &name);
        ASSERT_EQ(evaluated, 0) << text << ": " << errorText();
    }

    UpdateTreeNode* element(UpdateTreeNode* node, UBYTE8 n)
    {
        UpdateTreeNode* child = nullptr;
        EXPECT_EQ(dbg.arrayElement(result, node, n, &child), 0);
        nodes.push_back(child);
        return child;
    }
    std::string format(UpdateTreeNode* node, UBYTE2 rep = 0)
    {
        UBYTE1* text = nullptr;
        const UBYTE2 status = dbg.format(node, rep, result, &text, 4096);
        if (status != 0 && status != 1012)
            return "status " + std::to_string(status);
        return textOf(text);
    }
    UBYTE2 update(UpdateTreeNode* node, const std::string& text)
    {
        std::string buffer = text;
        return dbg.update(program.context(), result, node, 0, reinterpret_cast<UBYTE1*>(buffer.data()));
    }
    std::string errorText() const
    {
        return dbg.errorText != nullptr ? textOf(dbg.errorText(rep, locale)) : "<error text reached by name only>";
    }

    UBYTE2 validated = 0;
    UBYTE2 evaluated = 0;
};

// ---------------------------------------------------------------------------
// Initialisation

TEST_F(HostEmbedding, ATableWithoutARequiredServiceIsRefusedAndTheNextGoodOneTaken)
{
    const int required[] = {HS_Expr2ReadMemory, HS_ExprGetContextLocationType, HS_ExprSearchForSymbolEntry,
                            HS_ExprGetContextType2};
    std::vector<int> cases(std::begin(required), std::end(required));
    cases.push_back(0); // every slot null
    for (int slot : cases) {
        SCOPED_TRACE(slot);
        LoadedEvaluator fresh(NORVEXA_LIBRARY_FILE);
        RoadEntries entries(fresh);
        TestHost lacking(false);
        if (slot == 0) {
            lacking.table() = DBG2_SERVICE_FUNCTIONS{};
            lacking.table().size = sizeof(DBG2_SERVICE_FUNCTIONS);
        } else {
            lacking.clearSlot(slot);
        }
        EXPECT_EQ(fresh.initialize(lacking), 0);
        // Nothing was started: validation still answers "not initialised".
        TestHost good(false);
        ProgramFile p = ProgramFile::read(cProgram, good, {});
        std::string text = "a + b";
        ExpressionRepresentation* r = nullptr;
        StackItem* type = nullptr;
        ASSERT_EQ(entries.build(reinterpret_cast<unsigned char*>(text.data()), p.context(), 1, 0, &r), 0);
        EXPECT_EQ(entries.validate(r, p.context(), &type), 10000);
        // The good table is copied and works.
        ASSERT_EQ(fresh.initialize(good), 1);
        EXPECT_EQ(entries.validate(r, p.context(), &type), 0);
        StackItem* value = nullptr;
        UBYTE1* resultName = nullptr;
        EXPECT_EQ(entries.evaluate(r, p.context(), &value, &resultName), 0);
        if (entries.freeResult != nullptr)
            entries.freeResult(value);
        if (entries.freeTypeResult != nullptr)
            entries.freeTypeResult(type);
        entries.freeRep(r);
    }
}

// The refusal is traced (when the host asks for traces) under the component
// every other line of the evaluator names.
TEST_F(HostEmbedding, ARefusedTableIsTracedUnderTheEvaluatorsComponent)
{
    LoadedEvaluator fresh(NORVEXA_LIBRARY_FILE);
    TestHost lacking(true);
    lacking.clearSlot(HS_Expr2ReadMemory);
    EXPECT_EQ(fresh.initialize(lacking), 0);
    bool refusal = false;
    for (const TestHost::TraceLine& line : lacking.lines()) {
        EXPECT_TRUE(line.component == "DOREDOZ2" || line.component == "VUM_ASSIST")
            << line.component << ": " << line.text;
        if (line.text.find("DbgInitialize: the service table lacks Expr2ReadMemory (10)") != std::string::npos) {
            refusal = true;
            EXPECT_EQ(line.component, "DOREDOZ2");
        }
    }
    EXPECT_TRUE(refusal) << "no trace line says what the table lacks";
}

// ---------------------------------------------------------------------------
// The free functions

TEST_F(HostEmbedding, EitherFreeFunctionReleasesEitherKindOfResult)
{
    if (dbg.freeResult == nullptr || dbg.freeTypeResult == nullptr)
        GTEST_SKIP() << "the free functions are reached by name only";
    struct Case {
        const char* what;
        bool freeTheTypeResult; // else the evaluation's result
        bool withTypeResultFree;
    };
    const Case cases[] = {
        {"type result with DbgFreeEvalResultInfo", true, false},
        {"type result with DbgFreeTypeResultInfo", true, true},
        {"result with DbgFreeTypeResultInfo", false, true},
        {"result with DbgFreeEvalResultInfo", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(cProgram);
        evaluate("a + b");
        StackItem*& freed = c.freeTheTypeResult ? typeResult : result;
        (c.withTypeResultFree ? dbg.freeTypeResult : dbg.freeResult)(freed);
        freed = nullptr;
        // The representation keeps nothing freed: evaluating it again reads
        // no freed item. Without its type result it is validated again.
        dbg.freeResult(result);
        result = nullptr;
        if (c.freeTheTypeResult) {
            EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 10000);
            EXPECT_NE(errorText().find("The expression must be validated before it is evaluated."), std::string::npos)
                << errorText();
            dbg.freeResult(result);
            result = nullptr;
            ASSERT_EQ(dbg.validate(rep, program.context(), &typeResult), 0);
        }
        ASSERT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 0);
        EXPECT_EQ(format(root()), "7");
        // A second free of the same item, by either function, is ignored.
        StackItem* again = result;
        freeExpression();
        dbg.freeTypeResult(again);
        dbg.freeResult(again);
    }
}

TEST_F(HostEmbedding, AnEvaluationWithoutAValidationSaysWhy)
{
    struct Case {
        const char* text;
        bool validate;
        const char* reason;
    };
    const Case cases[] = {
        {"a + b", false, "The expression must be validated before it is evaluated."},
        {"nosuch", false, "The expression must be validated before it is evaluated."},
        // A failed validation keeps its own reason.
        {"nosuch", true, "The name nosuch is not defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.validate ? " validated" : ""));
        load(cProgram);
        std::string buffer = c.text;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), program.context(), 1, 0, &rep), 0);
        if (c.validate) {
            EXPECT_EQ(dbg.validate(rep, program.context(), &typeResult), 11002);
        }
        EXPECT_EQ(dbg.evaluate(rep, program.context(), &result, &name), 10000);
        EXPECT_EQ(result, nullptr);
        if (dbg.errorText != nullptr) {
            EXPECT_NE(errorText().find(c.reason), std::string::npos) << errorText();
        }
    }
}

// ---------------------------------------------------------------------------
// The formatting budget

// maxLength is spent by the values shown as a summary of parts (members,
// elements) and by the text a character array or pointer holds; a number or
// a character item is shown whole whatever it is. (It once read as a bound
// of every text.)
TEST_F(HostEmbedding, MaxLengthBoundsSummariesAndHeldTextsOnly)
{
    const char cText[] = "language c\n"
                         "long big = 1234567890;\n"
                         "double d = -0.25;\n"
                         "int arr[3] = {10, 20, 30};\n"
                         "struct point { int x; int y; int z; } pt = {4, 5, 6};\n"
                         "char name[12] = \"norvexa dbg\";\n"
                         "char *np = &name[0];\n";
    const char cobolText[] = "language cobol\n"
                             "       01 TEXT-ITEM PIC X(12) VALUE 'NORVEXA ITEM'.\n"
                             "       01 NUM PIC S9(7)V99 COMP-3 VALUE -1234567.89.\n";
    const struct {
        const char* programText;
        const char* text;
        UBYTE4 maxLength;
        const char* shown;
    } cases[] = {
        // Shown whole, however small the budget.
        {cText, "big", 1, "1234567890"},
        {cText, "d", 1, "-.25000000000000000E+00"},
        {cobolText, "TEXT-ITEM", 1, "NORVEXA ITEM"},
        {cobolText, "NUM", 1, "-1234567.89"},
        // Summaries: parts are joined while the text is shorter than
        // maxLength - 9 (the last one joined may pass it); below 10 nothing.
        {cText, "arr", 65535, "{ 10, 20, 30 }"},
        {cText, "arr", 12, "{ 10, 20, ... }"},
        {cText, "arr", 9, ""},
        {cText, "pt", 65535, "{ 4, 5, 6 }"},
        {cText, "pt", 11, "{ 4, 5 }"},
        {cText, "pt", 9, ""},
        // Held texts: at most maxLength - 2 characters.
        {cText, "name", 65535, "norvexa dbg"},
        {cText, "name", 6, "norv"},
        {cText, "np", 6, "norv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.maxLength));
        // A host whose version record offers the structure summaries.
        DBG_VERSION_RECORD version{};
        version.addressForms = 1;
        load(c.programText, &version);
        evaluate(c.text);
        UBYTE1* text = nullptr;
        const UBYTE2 status = dbg.format(root(), 0, result, &text, c.maxLength);
        EXPECT_TRUE(status == 0 || status == 1012) << status;
        EXPECT_EQ(textOf(text), c.shown);
    }
}

// ---------------------------------------------------------------------------
// Node expressions and type names

TEST_F(HostEmbedding, ChildrenHaveExpressionsAfterTheDefaultFormat)
{
    if (evaluator.symbol("DbgBuildNodeExpression") == nullptr)
        GTEST_SKIP() << "DbgBuildNodeExpression is reached by name only";
    auto nodeExpression = evaluator.entry<UBYTE1* (*)(UpdateTreeNode*)>("DbgBuildNodeExpression");
    struct Case {
        const char* program;
        const char* text;
        bool array;
        UBYTE8 child;
        const char* expression;
    };
    const Case cases[] = {
        {cProgram, "pt", false, 2, "pt.c"},
        {cProgram, "arr", true, 3, "arr[2]"},
        {cProgram, "*pp", false, 1, "(*pp).x"},
        {cobolProgram, "GRP", false, 2, "CNT OF GRP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        load(c.program);
        evaluate(c.text);
        UpdateTreeNode* top = root();
        EXPECT_EQ(dbg.format(top, 0, result, &name, 4096), 1012);
        UpdateTreeNode* child = c.array ? element(top, c.child) : member(top, c.child);
        EXPECT_EQ(textOf(nodeExpression(child)), c.expression);
    }
}

TEST_F(HostEmbedding, TypeFullNamesNameTheProgramsTypes)
{
    if (evaluator.symbol("DbgBuildTypeFullName") == nullptr || evaluator.symbol("DbgQueryClassInfo") == nullptr)
        GTEST_SKIP() << "DbgBuildTypeFullName and DbgQueryClassInfo are reached by name only";
    auto typeName = evaluator.entry<UBYTE1* (*)(const LCC_Eval_Context_Info*, TYPE_INDEX)>("DbgBuildTypeFullName");
    auto classInfo = evaluator.entry<UBYTE2 (*)(StackItem*, UpdateTreeNode*, UBYTE4*, UBYTE4*,
                                                const LCC_Eval_Context_Info**, TYPE_INDEX*)>("DbgQueryClassInfo");
    struct Case {
        const char* program;
        const char* variable;
        const char* name;
    };
    const Case cases[] = {
        {cProgram, "pt", "struct point"},      {cProgram, "a", "int"},
        {cProgram, "pp", "struct point*"},     {cppProgram, "sq", "class square"},
        {cobolProgram, "FLD", "decimal(5,2)"}, {cobolProgram, "GRP", "GROUP GRP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        load(c.program);
        const ProgramFile::Variable* v = program.find(c.variable);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(textOf(typeName(program.context(), v->type)), c.name);
        // Without the context a type of the program has no name.
        if (v->type.module != 0) {
            EXPECT_EQ(textOf(typeName(nullptr, v->type)), "");
        }
    }
    // The index the library hands out for a root names the same type.
    load(cppProgram);
    evaluate("sq");
    UpdateTreeNode* top = root();
    UBYTE4 members = 0;
    UBYTE4 bases = 0;
    const LCC_Eval_Context_Info* context = nullptr;
    TYPE_INDEX type{};
    ASSERT_EQ(classInfo(result, top, &members, &bases, &context, &type), 0);
    EXPECT_EQ(textOf(typeName(context, type)), "class square");
}

// ---------------------------------------------------------------------------
// Updates

TEST_F(HostEmbedding, AnUpdatedNodeShowsTheStoredValue)
{
    struct Case {
        const char* program;
        const char* text;
        std::vector<UBYTE8> path; // members from the root, counted from 1
        const char* value;
        const char* node;     // the node's value after the update
        const char* rootText; // the root's value after the update (null: an aggregate)
    };
    const Case cases[] = {
        {cProgram, "a", {}, "42", "42", "42"},        {cProgram, "pt", {1}, "9", "9", nullptr},
        {cProgram, "arr[1]", {}, "-7", "-7", "-7"},   {cProgram, "f", {}, "2.25", "+.22500000E+01", "+.22500000E+01"},
        {cppProgram, "sq", {2}, "11", "11", nullptr}, {cobolProgram, "GRP", {1}, "3.5", "+003.50", nullptr},
        {fortranProgram, "n", {}, "5", "5", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " = " + c.value);
        load(c.program);
        evaluate(c.text);
        UpdateTreeNode* top = root();
        format(top);
        UpdateTreeNode* node = top;
        for (UBYTE8 n : c.path)
            node = member(node, n);
        format(node);
        ASSERT_EQ(update(node, c.value), 0) << errorText();
        EXPECT_EQ(format(node), c.node);
        if (c.rootText != nullptr) {
            EXPECT_EQ(format(top), c.rootText);
        }
    }
}

TEST_F(HostEmbedding, ARefusedUpdateSaysWhy)
{
    struct Case {
        const char* program;
        const char* text;
        UBYTE8 memberNumber; // 0: the root
        const char* value;
        UBYTE2 status;
        const char* reason;
    };
    const Case cases[] = {
        {cProgram, "a", 0, "c", 10000, "The name c is not defined"},
        {cProgram, "a", 0, "b = 2", 11043, "has a side effect"},
        {cProgram, "a", 0, "1 +", 10000, "The expression is incomplete."},
        {cProgram, "a + b", 0, "1", 11041, "cannot be changed: it has no storage of its own"},
        {cProgram, "a", 0, "", 10000, "No new value was given."},
        {cProgram, "f", 0, "1 / 0", 10000, "Division by zero."},
        {cppProgram, "sq", 1, "nosuch", 10000, "The name nosuch is not defined"},
        {cobolProgram, "IS-YES", 0, "FALSE", 11040, "Only TRUE can be set into the condition name"},
        {fortranProgram, "n", 0, "q + 1", 10000, "The name q is not defined"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " = " + c.value);
        load(c.program);
        evaluate(c.text);
        UpdateTreeNode* top = root();
        format(top);
        UpdateTreeNode* node = c.memberNumber != 0 ? member(top, c.memberNumber) : top;
        // A stale error on the expression: a format it does not offer.
        format(top, 4);
        const std::vector<UBYTE1> before = host->memoryBytes(0x10000, 16);
        EXPECT_EQ(update(node, c.value), c.status);
        if (dbg.errorText != nullptr) {
            EXPECT_NE(errorText().find(c.reason), std::string::npos) << errorText();
        }
        EXPECT_EQ(host->memoryBytes(0x10000, 16), before);
    }
}

} // namespace
