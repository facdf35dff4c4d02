#include <string>

#include "StoppedProgramFixture.h"

// Names of a program stopped inside functions: which declaration a name
// finds from a member function and its blocks, and what a failure says.

namespace {

// struct Base { int m; int z; };  struct D : Base { int m; int d; };
// int m = 88, z = 77, g = 99, d = 66;
// void D::f() { static int z = 9; int k = 21; { static int d = 5; ... } }
// stopped in the block, with this pointing to an object holding Base::m 1,
// Base::z 2, D::m 3 and D::d 4.
class MemberFunctionNames : public StoppedProgramTest {
protected:
    static constexpr UBYTE8 object = 0x20000;
    static constexpr UBYTE8 frameBase = 0x80000;

    void SetUp() override
    {
        StoppedProgramTest::SetUp();
        HostRecordStore::ClassSpec base;
        base.name = "Base";
        base.byteSize = 8;
        base.members = {{"m", intType, 0}, {"z", intType, 4}};
        const TYPE_INDEX baseType = records().classType(base);
        HostRecordStore::ClassSpec derived;
        derived.name = "D";
        derived.byteSize = 16;
        derived.bases = {{baseType, 0}};
        derived.members = {{"m", intType, 8}, {"d", intType, 12}};
        const TYPE_INDEX derivedType = records().classType(derived);

        staticInt(*unit, "m", 0x10, 88);
        staticInt(*unit, "z", 0x14, 77);
        staticInt(*unit, "g", 0x18, 99);
        staticInt(*unit, "d", 0x1C, 66);
        method = &memberFunction("D::f", derivedType);
        host.declare(*method, records().staticVariable("this", records().pointerType(derivedType, 8), 1, 0xA0));
        host.memory().storeBigEndian(sectionBase + 0xA0, object, 8);
        staticInt(*method, "z", 0x20, 9);
        autoInt(*method, "k", -8, frameBase, 21);
        inner = &block(*method);
        staticInt(*inner, "d", 0x24, 5);
        for (UBYTE8 i = 0; i < 4; ++i)
            host.memory().storeBigEndian(object + 4 * i, 1 + i, 4);
        host.addFrame(inner, frameBase);
    }

    LCC_Eval_Context_Info* method = nullptr;
    LCC_Eval_Context_Info* inner = nullptr;
};

TEST_F(MemberFunctionNames, TheClassMembersComeBeforeTheGlobals)
{
    struct Case {
        const char* text;
        std::int64_t inMethod;
        std::int64_t inBlock;
    };
    const Case cases[] = {
        {"m", 3, 3},       // D::m, not the global m
        {"d", 4, 5},       // D::d; the block's own d hides it
        {"z", 9, 9},       // the function's static hides Base::z and the global
        {"g", 99, 99},     // no member of that name: the global
        {"k", 21, 21},     // an automatic of the function
        {"::m", 88, 88},   // the global, asked for
        {"::d", 66, 66},   //
        {"this->m", 3, 3}, //
        {"Base::m", 1, 1}, // the base's member, named through its class
        {"this->Base::m", 1, 1},
        {"this->D::m", 3, 3},
        {"m * 10 + d", 34, 35} // each name found where it is declared
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(method, c.text), c.inMethod) << c.text << " in D::f";
        EXPECT_EQ(value(inner, c.text), c.inBlock) << c.text << " in the block of D::f";
    }

    // A store into the member leaves the global of that name alone.
    EXPECT_EQ(value(inner, "m = 7"), 7);
    EXPECT_EQ(intAt(object + 8), 7);
    EXPECT_EQ(intAt(sectionBase + 0x10), 88);
}

class FailureTexts : public StoppedProgramTest {};

TEST_F(FailureTexts, ARequestWithoutContextSaysSo)
{
    LCC_Eval_Context_Info& main = function("main");
    staticInt(main, "a", 0x10, 3);
    ExpressionRepresentation* rep = nullptr;
    std::string text = "a + 1";
    ASSERT_EQ(DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(text.data()), &main, 2, 0, &rep), 0);
    StackItem* type = nullptr;
    EXPECT_EQ(DbgValidateExpr(rep, nullptr, &type), statusFailure);
    EXPECT_EQ(type, nullptr);
    const std::string noContext = errorText(rep);
    EXPECT_NE(noContext.find("No context was given"), std::string::npos) << noContext;
    EXPECT_EQ(DbgValidateExpr(rep, &main, nullptr), statusFailure);
    EXPECT_NE(errorText(rep).find("no place for its result"), std::string::npos) << errorText(rep);

    ASSERT_LT(DbgValidateExpr(rep, &main, &type), statusFailure);
    StackItem* result = nullptr;
    UBYTE1* name = nullptr;
    EXPECT_EQ(DbgEvaluateExpr(rep, nullptr, &result, &name), statusFailure);
    EXPECT_EQ(result, nullptr);
    EXPECT_EQ(errorText(rep), noContext);
    ASSERT_EQ(DbgEvaluateExpr(rep, &main, &result, &name), 0);
    EXPECT_EQ(result->asSigned(), 4);
    DbgFreeEvalResultInfo(result);
    DbgFreeTypeResultInfo(type);
    DbgFreeExprIntRep(rep);
}

TEST_F(FailureTexts, AHostServiceThatThrowsIsNamed)
{
    LCC_Eval_Context_Info& main = function("main");
    autoInt(main, "a", -8, 0x80000, 11);
    LCC_Eval_Context_Info& inner = block(main);
    autoInt(inner, "b", -16, 0x80000, 2);
    host.addFrame(&inner, 0x80000);
    ASSERT_EQ(value(&inner, "a + b"), 13);

    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {{"a", 11}, {"b", 2}, {"a + b", 13}};
    for (int slot : {HS_ExprGetContainingContextInfo, HS_Expr2GetCallStackEntry, HS_ExprSymbolEntryWithinContext}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.text << " with slot " << slot << " throwing");
            host.throwFromSlot(slot);
            const Outcome out = run(&inner, c.text);
            host.clearProgram();
            // A road that needs no answer of the slot gives the value;
            // one that fails, at validation or at evaluation, says what
            // failed.
            if (out.validated < statusFailure && out.evaluated < statusFailure) {
                EXPECT_EQ(out.value, c.value);
                continue;
            }
            EXPECT_NE(out.error.find("simulated host failure in"), std::string::npos) << out.error;
        }
    }
    EXPECT_EQ(value(&inner, "a + b"), 13);
}

} // namespace

namespace {

// int main() { int a = 11; static int s = 5; { { ... { int b = 2; stopped } ... } } }
class DeepBlocks : public StoppedProgramTest {
protected:
    static constexpr UBYTE8 frameBase = 0x80000;

    // main's block nested depth blocks deep.
    LCC_Eval_Context_Info& stopIn(unsigned depth)
    {
        LCC_Eval_Context_Info& main = function("main");
        autoInt(main, "a", -8, frameBase, 11);
        staticInt(main, "s", 0x10, 5);
        LCC_Eval_Context_Info* inner = &main;
        for (unsigned i = 0; i < depth; ++i)
            inner = &block(*inner);
        autoInt(*inner, "b", -12, frameBase, 2);
        host.addFrame(inner, frameBase);
        return *inner;
    }
};

TEST_F(DeepBlocks, ANameBeyondTheNestingLimitIsRefusedAtValidation)
{
    // A frame's search walks 4,096 contexts from the stopped block: main
    // 4,095 blocks out is reached, 4,096 blocks out is not.
    const struct {
        unsigned depth;
        bool reached;
    } cases[] = {{1, true}, {4095, true}, {4096, false}, {5000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        TearDown();
        SetUp();
        LCC_Eval_Context_Info& inner = stopIn(c.depth);
        if (c.reached) {
            EXPECT_EQ(value(&inner, "a + b + s"), 18);
            continue;
        }
        // What lies in no frame, or in the stopped block, is still read.
        EXPECT_EQ(value(&inner, "b + s"), 7);
        const Outcome far = run(&inner, "b + a");
        EXPECT_EQ(far.validated, statusFailure);
        EXPECT_EQ(far.error, "ZEMT0273E The scopes nest too deeply: a is declared 4096 or more blocks out from where "
                             "the program stopped.");
    }
}

} // namespace
