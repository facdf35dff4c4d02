#include <gtest/gtest.h>

#include "testseam/SVCTestSeam.h"
#include "services/SVC.h"
#include "testhost/TestHost.h"
#include "testhost/TestHostFixture.h"

namespace {

int fixedCodepageCalls = 0;
const char* fixedCodepage(EXPR_CTX)
{
    ++fixedCodepageCalls;
    return "QUV-1047";
}

TEST(TestHost, InstallsItsTableAndCapturesEveryTraceSlot)
{
    TestHost host;
    host.setSlot(&DBG2_SERVICE_FUNCTIONS::ExprGetCodepage, &fixedCodepage);
    SVCTestSeam::setTrace(false);
    ASSERT_TRUE(host.install());
    EXPECT_EQ(TestHost::current(), &host);
    EXPECT_TRUE(*SVC::traceEnabled());
    EXPECT_EQ(SVC::Expr2TraceEnabled(), 1);
    EXPECT_STREQ(SVC::callBacks()->ExprGetCodepage(nullptr), "QUV-1047");
    EXPECT_EQ(fixedCodepageCalls, 1);

    SVC::fTrace("f(int)", 3, "x");
    SVC::Expr2TraceWithID(77, "COMP", "with id");
    auto lines = host.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].component, "DOREDOZ2");
    EXPECT_EQ(lines[0].text, " f(3): x");
    EXPECT_FALSE(lines[0].withId);
    EXPECT_TRUE(lines[1].withId);
    EXPECT_EQ(lines[1].id, 77u);
    EXPECT_EQ(lines[1].component, "COMP");
    host.clearLines();
    EXPECT_TRUE(host.texts().empty());
    SVCTestSeam::setTrace(false);
}

TEST(TestHost, LeavingScopeUninstalls)
{
    {
        TestHost host(false);
        ASSERT_TRUE(host.install());
        EXPECT_FALSE(host.traceSwitch());
    }
    EXPECT_EQ(TestHost::current(), nullptr);
    // The evaluator's copy still points at the trace slots; with no host
    // installed they drop the lines.
    SVCTestSeam::setTrace(true);
    EXPECT_NO_THROW(SVC::pTrace("dropped"));
    SVCTestSeam::setTrace(false);
}

// What the host keeps is bounded: a library left tracing by an earlier host
// writes to a host whose switch is off, which keeps only the first lines
// (enough to see that it traces) and counts the rest; with the switch on
// every line is kept. The call log keeps the latest calls, and the count of
// a slot's calls stays exact past the log's limit.
TEST(TestHost, KeepsBoundedTraceLinesAndCallLog)
{
    TestHost host(false);
    SVCTestSeam::setTrace(false);
    ASSERT_TRUE(host.install());
    SVCTestSeam::setTrace(true);
    const std::size_t sent = TestHost::keptLinesWhileOff + 100;
    for (std::size_t i = 0; i < sent; ++i)
        SVC::Expr2Trace("COMP", "line");
    EXPECT_EQ(host.lines().size(), TestHost::keptLinesWhileOff);
    EXPECT_EQ(host.droppedLines(), 100u);
    host.setTraceSwitch(true);
    for (std::size_t i = 0; i < sent; ++i)
        SVC::Expr2Trace("COMP", "kept");
    EXPECT_EQ(host.lines().size(), TestHost::keptLinesWhileOff + sent);
    EXPECT_EQ(host.lines().back().text, "kept");
    SVCTestSeam::setTrace(false);

    host.clearCalls();
    const unsigned calls = static_cast<unsigned>(TestHost::callLogLimit) + 10;
    for (unsigned i = 0; i < calls; ++i)
        host.table().ExprGetCodepage(nullptr);
    char converted[4];
    host.table().ExprEbcdicConvert(nullptr, "A", 1, converted, sizeof converted, "1047", 0);
    EXPECT_EQ(host.callCount(HS_ExprGetCodepage), calls);
    EXPECT_EQ(host.callCount(HS_ExprEbcdicConvert), 1u);
    const std::vector<TestHost::Call> log = host.calls();
    ASSERT_EQ(log.size(), TestHost::callLogLimit);
    EXPECT_EQ(log.back().slot, HS_ExprEbcdicConvert);
    EXPECT_EQ(host.callsTo(HS_ExprGetCodepage).size(), TestHost::callLogLimit - 1);
    host.clearCalls();
    EXPECT_EQ(host.callCount(HS_ExprGetCodepage), 0u);
    EXPECT_TRUE(host.calls().empty());
}

class FixtureTest : public TestHostFixture {};

TEST_F(FixtureTest, StartsWithTracingOnIndentZeroAndNoLines)
{
    EXPECT_TRUE(*SVC::traceEnabled());
    EXPECT_EQ(SVCTestSeam::indent(), 0u);
    EXPECT_TRUE(host.lines().empty());
}

} // namespace
