#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AddressFixture.h"
#include "services/EvaluationEnvironment.h"
#include "services/InvalidOp.h"
#include "services/SVC.h"

// The frame a load chooses for its symbol when none is chosen: storage that
// lies in no frame chooses none and asks nothing of the call stack; an
// automatic variable takes the innermost frame of its function, and the
// search asks the host for no call-stack entry past the depth the host
// gives (where it gives one).

namespace {

class FrameSearchTest : public AddressFixture {
protected:
    // The call-stack entries the host was asked for, in order.
    std::vector<int> entriesAsked() const
    {
        std::vector<int> asked;
        for (const TestHost::Call& call : host.calls()) {
            if (call.slot != HS_Expr2GetCallStackEntry)
                continue;
            const std::size_t at = call.arguments.find("item=");
            asked.push_back(at == std::string::npos ? -1 : std::atoi(call.arguments.c_str() + at + 5));
        }
        return asked;
    }

    // Takes slot 16 away from the evaluator's copy of the host's table.
    void withoutStackDepth()
    {
        host.table().ExprGetNumCallStackItems = nullptr;
        ASSERT_TRUE(SVC::InitializeServiceFunctions(&host.table()));
    }
};

// A pointer in static storage (its type is bound: a load asks where the
// pointer is) reads its value without a look at the call stack, whatever
// the stack holds, and selects no frame for what follows.
TEST_F(FrameSearchTest, StaticStorageChoosesNoFrame)
{
    LCC_Eval_Context_Info& other = host.addContext("other", CS2_FUNCTION, unit);
    host.addFrame(&other, 0x9000);
    host.addFrame(mainContext, 0x8000);
    declare(records().staticVariable("p", records().pointerType(intType, 4), 1, 0x10));
    host.memory().storeBigEndian(0x10010, 0x20000, 4);
    rep().setEvaluationStackFrame(-1, nullptr);
    host.clearCalls();
    stack().genLoad(variable("p"), -1);
    ASSERT_EQ(stack().count(), 1u);
    EXPECT_EQ(stack().top()->asUnsigned(), 0x20000u);
    EXPECT_EQ(entriesAsked(), std::vector<int>{});
    EXPECT_EQ(rep().frameIndex(), -1);
}

// An automatic variable of main: its frame is found below another
// function's, with the stack's depth given or not; where main has no frame
// the search stops at the depth given, and asks one entry past it only
// where the host gives no depth (its refusal ends the search).
struct DepthCase {
    bool depthGiven;
    bool mainHasAFrame;
    std::vector<int> asked; // the first entries asked, in order
    int deepest;            // the deepest entry asked at all
};

class FrameSearchDepthTest : public FrameSearchTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(FrameSearchDepthTest, TheSearchStopsAtTheStacksDepth)
{
    const DepthCase& c = GetParam();
    LCC_Eval_Context_Info& other = host.addContext("other", CS2_FUNCTION, unit);
    host.addFrame(&other, 0x9000);
    if (c.mainHasAFrame)
        host.addFrame(mainContext, 0x8000);
    if (!c.depthGiven)
        withoutStackDepth();
    declare(records().automaticVariable("n", intType, 16));
    host.memory().storeBigEndian(0x8010, 77, 4);
    rep().setEvaluationStackFrame(-1, nullptr);
    host.clearCalls();
    if (c.mainHasAFrame) {
        stack().genLoad(variable("n"), -1);
        ASSERT_EQ(stack().count(), 1u);
        EXPECT_EQ(stack().top()->asSigned(), 77);
    } else {
        EXPECT_NE(raisedCode([&] { stack().genLoad(variable("n"), -1); }), 0);
    }
    const std::vector<int> asked = entriesAsked();
    ASSERT_GE(asked.size(), c.asked.size());
    EXPECT_EQ(std::vector<int>(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(c.asked.size())), c.asked);
    EXPECT_EQ(*std::max_element(asked.begin(), asked.end()), c.deepest);
}

INSTANTIATE_TEST_SUITE_P(Stacks, FrameSearchDepthTest,
                         ::testing::Values(DepthCase{true, true, {0, 1}, 1}, DepthCase{false, true, {0, 1}, 1},
                                           DepthCase{true, false, {0}, 0}, DepthCase{false, false, {0, 1}, 1}));

} // namespace
