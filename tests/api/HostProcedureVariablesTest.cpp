#include <string>
#include <vector>

#include "StoppedProgramFixture.h"

// The variables of a procedure's host procedure (a Fortran internal
// procedure's, a C nested function's), read and changed from the contained
// procedure: each in the frame of the procedure that declares it.

namespace {

// A procedure contained in another, each with a frame of its own:
//   outer (frame 1, base 0x90000): k = 5 at -8, n = 6 at -12
//   inner (frame 0, base 0x80000), contained in outer: j = 7 at -8
// as a Fortran internal procedure or a C nested function.
class HostProcedureVariables : public StoppedProgramTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr UBYTE8 innerBase = 0x80000;
    static constexpr UBYTE8 outerBase = 0x90000;
    static constexpr UBYTE8 window = 0x40; // bytes below each base checked

    HostProcedureVariables() : StoppedProgramTest(GetParam()) {}

    void SetUp() override
    {
        StoppedProgramTest::SetUp();
        outer = &function("outer");
        inner = &function("inner", outer);
        autoInt(*outer, "k", -8, outerBase, 5);
        autoInt(*outer, "n", -12, outerBase, 6);
        autoInt(*inner, "j", -8, innerBase, 7);
        host.addFrame(inner, innerBase);
        host.addFrame(outer, outerBase);
    }

    // The bytes of both frames' windows.
    std::vector<UBYTE1> frames()
    {
        std::vector<UBYTE1> bytes = host.memoryBytes(innerBase - window, window);
        const std::vector<UBYTE1> more = host.memoryBytes(outerBase - window, window);
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    }

    LCC_Eval_Context_Info* outer = nullptr;
    LCC_Eval_Context_Info* inner = nullptr;
};

TEST_P(HostProcedureVariables, AreReadFromTheirOwnFrame)
{
    struct Case {
        const char* text;
        std::int64_t inInner;
        std::int64_t inOuter; // 0: not a name of outer
    };
    const Case cases[] = {
        {"k", 5, 5}, {"j", 7, 0}, {"n", 6, 6}, {"j + k", 12, 0}, {"k * 10 + n", 56, 56}, {"j - k + n", 8, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(value(inner, c.text), c.inInner) << c.text << " in inner";
        if (c.inOuter != 0) {
            EXPECT_EQ(value(outer, c.text), c.inOuter) << c.text << " in outer";
        }
    }
    if (GetParam() == 11)
        return;
    EXPECT_EQ(value(inner, "(long)&k"), std::int64_t(outerBase - 8));
    EXPECT_EQ(value(inner, "(long)&j"), std::int64_t(innerBase - 8));
    EXPECT_EQ(value(outer, "(long)&n"), std::int64_t(outerBase - 12));
    EXPECT_EQ(run(inner, "k").size, 4u);
}

TEST_P(HostProcedureVariables, AStoreChangesOnlyTheVariableNamed)
{
    const std::vector<UBYTE1> before = frames();
    EXPECT_EQ(value(inner, "k = 99"), 99);
    std::vector<UBYTE1> expected = before;
    // k lies at -8 of outer's frame: the window's second half.
    const std::size_t at = window + (window - 8);
    expected[at] = 0;
    expected[at + 1] = 0;
    expected[at + 2] = 0;
    expected[at + 3] = 99;
    EXPECT_EQ(frames(), expected);
    EXPECT_EQ(value(inner, "j"), 7);
    EXPECT_EQ(value(inner, "k"), 99);

    EXPECT_EQ(value(inner, "j = k + n"), 105);
    expected[window - 8 + 3] = 105;
    EXPECT_EQ(frames(), expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, HostProcedureVariables, ::testing::Values(2, 11), [](const auto& info) {
    return info.param == 11 ? std::string("Fortran") : std::string("Cpp");
});

} // namespace
