/*
 * Checks that InvalidOp's name table and codeName agree with its codes, and that constructing an
 * InvalidOp writes exactly one trace line through the test host. The trace tests read the host's
 * recorded lines after construction, with no further call. They cover the line's component and
 * format, the current trace indent, the kept fields after a throw, and silence when tracing is
 * off.
 */
#include <gtest/gtest.h>

#include "services/InvalidOp.h"
#include "testhost/TestHostFixture.h"

namespace {

TEST(InvalidOpNames, TableRunsFromCodeOneToFiftySixInOrder)
{
    EXPECT_EQ(InvalidOp::nameTable[0].code, 1);
    EXPECT_STREQ(InvalidOp::nameTable[0].name, "RTRC_NotSupported");
    int rows = 0;
    // The loop stops at the first row whose name is null, and each row's code must equal its index
    // plus one. A final count of 56 therefore also rules out gaps and duplicates.
    while (InvalidOp::nameTable[rows].name != nullptr) {
        EXPECT_EQ(InvalidOp::nameTable[rows].code, rows + 1);
        ++rows;
    }
    EXPECT_EQ(rows, 56);
    EXPECT_STREQ(InvalidOp::nameTable[51].name, "RTRC_FloatOutOfRange");
    EXPECT_STREQ(InvalidOp::nameTable[52].name, "RTRC_ExponentTooLarge");
    EXPECT_STREQ(InvalidOp::nameTable[53].name, "RTRC_ValueDiscarded");
    EXPECT_STREQ(InvalidOp::nameTable[54].name, "RTRC_UntoldGroupLength");
    EXPECT_STREQ(InvalidOp::nameTable[55].name, "RTRC_CodePageNotConverted");
    // Rows 45 to 50 are checked against the enum constants as well as by name, so index 45 must
    // hold code 46, RTRC_FIXME, and so on.
    EXPECT_EQ(InvalidOp::nameTable[45].code, InvalidOp::RTRC_FIXME);
    EXPECT_STREQ(InvalidOp::nameTable[45].name, "RTRC_FIXME");
    EXPECT_EQ(InvalidOp::nameTable[46].code, InvalidOp::RTRC_SizeError);
    EXPECT_STREQ(InvalidOp::nameTable[46].name, "RTRC_SizeError");
    EXPECT_EQ(InvalidOp::nameTable[47].code, InvalidOp::RTRC_HexFloatOverflow);
    EXPECT_STREQ(InvalidOp::nameTable[47].name, "RTRC_HexFloatOverflow");
    EXPECT_EQ(InvalidOp::nameTable[48].code, InvalidOp::RTRC_NoPower);
    EXPECT_STREQ(InvalidOp::nameTable[48].name, "RTRC_NoPower");
    EXPECT_EQ(InvalidOp::nameTable[49].code, InvalidOp::RTRC_BadDependingOnCount);
    EXPECT_STREQ(InvalidOp::nameTable[49].name, "RTRC_BadDependingOnCount");
    EXPECT_EQ(InvalidOp::nameTable[50].code, InvalidOp::RTRC_TextNotNumber);
    EXPECT_STREQ(InvalidOp::nameTable[50].name, "RTRC_TextNotNumber");
}

TEST(InvalidOpNames, LookupByCode)
{
    struct {
        int code;
        const char* name;
    } cases[] = {
        {1, "RTRC_NotSupported"},
        {7, "RTRC_IntfRoutineFailed"},
        {12, "RTRC_Register_Empty"},
        {23, "RTRC_BadContext"},
        {42, "RTRC_BadODOObjectValue"},
        {46, "RTRC_FIXME"},
        {47, "RTRC_SizeError"},
        {0, "Unknown"},
        {48, "RTRC_HexFloatOverflow"},
        {49, "RTRC_NoPower"},
        {50, "RTRC_BadDependingOnCount"},
        {51, "RTRC_TextNotNumber"},
        {52, "RTRC_FloatOutOfRange"},
        {53, "RTRC_ExponentTooLarge"},
        {54, "RTRC_ValueDiscarded"},
        {55, "RTRC_UntoldGroupLength"},
        {56, "RTRC_CodePageNotConverted"},
        {57, "Unknown"},
        {-1, "Unknown"},
    };
    // Codes outside 1 to 56 (0, 57 and -1 here) must give "Unknown". Streaming the code names the
    // failing row.
    for (const auto& c : cases)
        EXPECT_STREQ(InvalidOp::codeName(c.code), c.name) << c.code;
}

class InvalidOpTrace : public TestHostFixture {};

TEST_F(InvalidOpTrace, LineWithFunctionNamesCodeFunctionLineAndText)
{
    InvalidOp error(InvalidOp::RTRC_FIXME, "void Frame::base(int) const", 321, "no base");
    ASSERT_EQ(host.lines().size(), 1u);
    EXPECT_EQ(host.lines()[0].component, "DOREDOZ2");
    // The line is a leading space, "InvalidOp", the name with the code in parentheses, " at ", the
    // function with the line in parentheses, two spaces, then the text.
    EXPECT_EQ(host.lines()[0].text, " InvalidOp RTRC_FIXME(46) at void Frame::base(int) const(321)  no base");
    EXPECT_EQ(error.code(), InvalidOp::RTRC_FIXME);
    EXPECT_EQ(error.line(), 321u);
    EXPECT_STREQ(error.function(), "void Frame::base(int) const");
    EXPECT_EQ(error.text(), EncodedString(L"no base"));
}

TEST_F(InvalidOpTrace, LineWithoutFunctionAndUnknownCodes)
{
    // With a null function the " at ..." part is left out, but the two spaces stay even when no
    // text is given, and the text then defaults to empty.
    InvalidOp unknown(static_cast<InvalidOp::InvalidOperation>(57), nullptr, 5);
    InvalidOp zero(static_cast<InvalidOp::InvalidOperation>(0), nullptr, 5, "why");
    EXPECT_EQ(host.texts(), (std::vector<std::string>{" InvalidOp Unknown(57)  ", " InvalidOp Unknown(0)  why"}));
    EXPECT_TRUE(unknown.text().empty());
}

TEST_F(InvalidOpTrace, LineTakesTheCurrentIndent)
{
    SVC::traceIndent();
    SVC::traceIndent();
    SVC::traceIndent();
    InvalidOp error(InvalidOp::RTRC_NotSupported, "f()", 1);
    // After three traceIndent calls the line starts with six spaces where the unindented line has
    // one.
    EXPECT_EQ(host.texts().at(0), "      InvalidOp RTRC_NotSupported(1) at f()(1)  ");
}

TEST_F(InvalidOpTrace, ThrownAndCaughtByReferenceKeepsItsFields)
{
    try {
        throw InvalidOp(InvalidOp::RTRC_DivideByZero, "g()", 9, "x / 0");
    } catch (const InvalidOp& caught) {
        EXPECT_EQ(caught.code(), InvalidOp::RTRC_DivideByZero);
        // The text is stored as an EncodedString; asUTF8 gives back the same five bytes.
        EXPECT_EQ(caught.text().asUTF8(), ByteString(reinterpret_cast<const unsigned char*>("x / 0"), 5));
    }
}

class InvalidOpTraceOff : public TestHostFixture {
protected:
    // Passing false starts the test host with tracing disabled.
    InvalidOpTraceOff() : TestHostFixture(false) {}
};

TEST_F(InvalidOpTraceOff, WritesNothing)
{
    InvalidOp error(InvalidOp::RTRC_Other, "h()", 3, "text");
    // Even an explicit trace() writes nothing while the flag that traceEnabled points to stays
    // false.
    error.trace();
    EXPECT_TRUE(host.lines().empty());
    EXPECT_FALSE(*SVC::traceEnabled());
}

} // namespace
