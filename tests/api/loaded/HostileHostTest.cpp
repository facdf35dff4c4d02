// Type records a compiler should not emit, handed over by a hostile host
// (the simulated host's hostile records), end to end on a host thread of a
// 256 KB stack: a pointer that is its own target, a class that is its own
// base, a typedef, array, reference or qualifier naming itself, a structure
// holding itself by value, and a type index the host answers no record for.
// Each answers a status with an error text that the type cannot be
// resolved, or is shown as far as it can be, and never takes the host down
// (they once recursed without end). A condition that cannot be tested
// never reads as false.

#include <string>
#include <vector>

#include "RoadSuite.h"
#include "SmallHostStack.h"

namespace {

using L = RoadLanguage;
constexpr int skip = RoadCase::noEvaluation;
constexpr int unresolvable = 62; // "The type of %1 cannot be resolved: ..."
constexpr int unknownName = 11002;
constexpr int incompleteSymbol = 10009;

void zeros(RoadProgram& p)
{
    p.poke(0x40, std::vector<UBYTE1>(64, 0));
    // The host shows structures and arrays as braced values.
    p.host.setVersion(DBG_VERSION_RECORD{5, 0, 1, 0, 0, 0});
}

// p: a pointer whose record names itself as its target; pp points to p.
void selfPointer(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    const TYPE_INDEX self = r.selfPointerType(p.bits / 8);
    p.variable("p", self, 0x40);
    p.variable("pp", r.pointerType(self, p.bits / 8), 0x50);
    zeros(p);
}

// class shape : shape { unsigned id; } sq; shape* ps = &sq.
void selfBase(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    const TYPE_INDEX shape = r.selfBaseClass("shape", 4, {{"id", r.integerType(32, true), 0}});
    p.variable("sq", shape, 0x40);
    p.variable("ps", r.pointerType(shape, p.bits / 8), 0x50);
    p.declare(r.typeName("shape", shape));
    zeros(p);
    std::vector<UBYTE1> address(p.bits / 8, 0);
    for (std::size_t i = 0; i < address.size(); ++i)
        address[address.size() - 1 - i] = static_cast<UBYTE1>((RoadProgram::data + 0x40) >> (8 * i));
    p.poke(0x50, address);
}

// Records naming themselves through each wrapping leaf.
void selfNamingRecords(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    const TYPE_INDEX i32 = r.integerType(32, false);
    const TYPE_INDEX alias = r.typedefType("loop", i32);
    r.type(alias)->typedef_.aliasedType = alias;
    p.variable("t", alias, 0x40);
    const TYPE_INDEX array = r.arrayType(i32, 8);
    r.type(array)->array.elementType = array;
    p.variable("ar", array, 0x40);
    const TYPE_INDEX reference = r.referenceType(i32);
    r.type(reference)->reference.referent = reference;
    p.variable("rf", reference, 0x40);
    TYPE_INDEX qualifier;
    r.newType(TE_QUALIFIER, &qualifier).modifier.type = qualifier;
    p.variable("ql", qualifier, 0x40);
    zeros(p);
}

// struct point { int x; struct point next; } pt.
void selfMember(RoadProgram& p)
{
    HostRecordStore& r = p.records();
    const TYPE_INDEX point = r.selfMemberStruct("point", 8, {{"x", r.integerType(32, false), 0}}, "next", 4);
    p.variable("pt", point, 0x40);
    zeros(p);
}

// a: a variable of a type index the host answers no record for.
void unresolvableIndex(RoadProgram& p)
{
    p.variable("a", HostRecordStore::unresolvableType(), 0x40);
    zeros(p);
}

// The result formatted as a host does, with room for 65535 bytes.
std::string formatted(RoadRun& r, UBYTE2 expected)
{
    UpdateTreeNode* root = r.root();
    EXPECT_NE(root, nullptr);
    if (root == nullptr)
        return "";
    UBYTE1* out = nullptr;
    EXPECT_EQ(r.dbg.format(root, 0, r.result, &out, 65535), expected);
    return out != nullptr ? reinterpret_cast<const char*>(out) : "<null>";
}

std::string repeated(const std::string& piece, unsigned n)
{
    std::string out;
    for (unsigned i = 0; i < n; ++i)
        out += piece;
    return out;
}

// Aggregate levels one formatting shows; deeper ones are dots.
constexpr unsigned shownLevels = 64;
// Levels of type records the type model follows; a type this deep is
// refused.
constexpr unsigned typeLevels = 512;

// The structure holding itself is shown some levels deep (no deeper than
// the nesting limit), then as dots.
const RoadOracle shownWithDots = [](RoadRun& r) {
    const std::string text = formatted(r, 1012);
    const std::size_t levels = (text.find("{ ... }") == std::string::npos ? 0 : text.find("{ ... }")) / 5;
    EXPECT_GE(levels, 2u) << text;
    EXPECT_LE(levels, shownLevels) << text;
    EXPECT_EQ(text, repeated("{ 0, ", levels) + "{ ... }" + repeated(" }", levels));
};

// Evaluating failed as a type that cannot be resolved, naming the variable;
// testing it as a condition fails the same way (it once read as false).
const RoadOracle typeNotResolved = [](RoadRun& r) {
    EXPECT_EQ(r.result, nullptr);
    const std::string says = "\n\n" + catalogueText(unresolvable, "a");
    const auto endsSo = [&says](const std::string& text) {
        return text.size() >= says.size() && text.compare(text.size() - says.size(), says.size(), says) == 0;
    };
    if (r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo")) {
        EXPECT_TRUE(endsSo(r.errorText())) << r.errorText();
    }
    r.expectCondition(incompleteSymbol);
    if (r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo")) {
        EXPECT_TRUE(endsSo(r.errorText())) << r.errorText();
    }
};

} // namespace

TEST_P(RoadSuite, CyclicTypeRecordsAnswerThatTheTypeCannotBeResolved)
{
    const RoadCase cases[] = {
        {"a pointer to itself", L::c, selfPointer, "p", unknownName, unresolvable, "p", skip, nullptr, nullptr},
        {"through a pointer to itself", L::c, selfPointer, "*p", unknownName, unresolvable, "*p", skip, nullptr,
         nullptr},
        {"a member through a pointer to it", L::c, selfPointer, "pp->x", unknownName, unresolvable, "pp->x", skip,
         nullptr, nullptr},
        {"a class of itself as a base", L::cpp, selfBase, "sq", unknownName, unresolvable, "sq", skip, nullptr,
         nullptr},
        {"a member no class has", L::cpp, selfBase, "sq.size", unknownName, unresolvable, "sq.size", skip, nullptr,
         nullptr},
        {"a member no class has, by pointer", L::cpp, selfBase, "ps->size", unknownName, unresolvable, "ps->size", skip,
         nullptr, nullptr},
        {"a cast to the class", L::cpp, selfBase, "(shape)sq", unknownName, unresolvable, "(shape)sq", skip, nullptr,
         nullptr},
        {"a typedef of itself", L::c, selfNamingRecords, "t", unknownName, unresolvable, "t", skip, nullptr, nullptr},
        {"an array of itself", L::c, selfNamingRecords, "ar[1]", unknownName, unresolvable, "ar[1]", skip, nullptr,
         nullptr},
        {"a reference to itself", L::cpp, selfNamingRecords, "rf", unknownName, unresolvable, "rf", skip, nullptr,
         nullptr},
        {"a qualifier of itself", L::c, selfNamingRecords, "ql", unknownName, unresolvable, "ql", skip, nullptr,
         nullptr},
        {"the size of a typedef of itself", L::c, selfNamingRecords, "sizeof t", unknownName, unresolvable, "sizeof t",
         skip, nullptr, nullptr},
        // What the records do say is still read: the member found in the
        // class itself.
        {"a member of the class itself", L::cpp, selfBase, "sq.id", 0, -1, nullptr, 0, "sq.id", nullptr},
        {"a member of the class itself, by pointer", L::cpp, selfBase, "ps->id", 0, -1, nullptr, 0, "ps->id", nullptr},
        {"a structure holding itself", L::c, selfMember, "pt", 0, -1, nullptr, 0, "pt", shownWithDots},
    };
    for (const RoadCase& c : cases)
        onStackOf(smallHostStack, [&] { run(c); });
}

TEST_P(RoadSuite, ATypeIndexTheHostDoesNotAnswerFailsEvaluationAndTheConditionAlike)
{
    const RoadCase cases[] = {
        {"the variable", L::c, unresolvableIndex, "a", 0, -1, nullptr, incompleteSymbol, nullptr, typeNotResolved},
        // Its size is not known either: it once read as 0.
        {"its size", L::c, unresolvableIndex, "sizeof a", 0, -1, nullptr, incompleteSymbol, nullptr, typeNotResolved},
        // Nor is a store into it made: it once failed saying only that the
        // expression could not be evaluated.
        {"a store into it", L::c, unresolvableIndex, "a = 1", 1003, -1, nullptr, incompleteSymbol, nullptr,
         [](RoadRun& r) {
             typeNotResolved(r);
             EXPECT_EQ(r.program.peek(0x40, 16), std::vector<UBYTE1>(16, 0));
         }},
    };
    for (const RoadCase& c : cases)
        onStackOf(smallHostStack, [&] { run(c); });
}

namespace {

// struct s0 { int i; }; struct s1 { struct s0 a; }; ... struct s<n-1> v,
// holding 7.
RoadFixture nestedStructures(unsigned n)
{
    static unsigned levels;
    levels = n;
    return [](RoadProgram& p) {
        HostRecordStore& r = p.records();
        TYPE_INDEX t = r.classType({"s0", "", 4, true, TE_CLASS, 0, {}, {{"i", r.integerType(32, false), 0}}});
        for (unsigned i = 1; i < levels; ++i)
            t = r.classType({"s" + std::to_string(i), "", 4, true, TE_CLASS, 0, {}, {{"a", t, 0}}});
        p.variable("v", t, 0x40);
        zeros(p);
        p.poke(0x40, {0, 0, 0, 7});
    };
}

// int m[1][1]...[1] of n dimensions, holding 7.
RoadFixture nestedArray(unsigned n)
{
    static unsigned dimensions;
    dimensions = n;
    return [](RoadProgram& p) {
        HostRecordStore& r = p.records();
        TYPE_INDEX t = r.integerType(32, false);
        for (unsigned i = 0; i < dimensions; ++i)
            t = r.arrayType(t, 4);
        p.variable("m", t, 0x40);
        zeros(p);
        p.poke(0x40, {0, 0, 0, 7});
    };
}

// The value shown as nested braces: all of its levels when they are few
// enough, else the first ones and dots.
RoadOracle nestedBraces(unsigned levels)
{
    return [levels](RoadRun& r) {
        const std::string text = formatted(r, 1012);
        const std::string expected = levels <= shownLevels
                                         ? repeated("{ ", levels) + "7" + repeated(" }", levels)
                                         : repeated("{ ", shownLevels) + "{ ... }" + repeated(" }", shownLevels);
        EXPECT_EQ(text, expected);
    };
}

} // namespace

TEST_P(RoadSuite, DeepTypesAreShownToTheNestingLimitOnASmallHostStack)
{
    struct Deep {
        const char* what;
        RoadFixture (*fixture)(unsigned);
        unsigned levels;
        const char* text;
        int validation;
    };
    const Deep cases[] = {
        {"structures, all levels shown", nestedStructures, shownLevels, "v", 0},
        {"400 structures, the first levels shown", nestedStructures, 400, "v", 0},
        {"arrays, all dimensions shown", nestedArray, shownLevels, "m", 0},
        {"100 dimensions, the first shown", nestedArray, 100, "m", 0},
        {"300 dimensions, the first shown", nestedArray, 300, "m", 0},
        {"the deepest type followed", nestedArray, typeLevels - 1, "m", 0},
        // Deeper than the type model follows: refused, not a crash.
        {"deeper than the type model follows", nestedArray, typeLevels, "m", unknownName},
    };
    // An evaluator that an earlier test of this process left tracing (it
    // keeps the trace once a host turned it on) writes trace lines to these
    // hosts, whose switch is off: tracing costs the deepest type one level.
    bool tracing = false;
    for (const Deep& d : cases) {
        const bool accepted = d.validation == 0;
        const unsigned levels = d.levels >= typeLevels - 1 && tracing ? d.levels - 1 : d.levels;
        const RoadCase c{d.what,
                         L::c,
                         d.fixture(levels),
                         d.text,
                         d.validation,
                         accepted ? -1 : unresolvable,
                         d.text,
                         accepted ? 0 : skip,
                         nullptr,
                         accepted ? nestedBraces(levels) : RoadOracle()};
        onStackOf(smallHostStack, [&] { run(c); });
        tracing = tracing || (host != nullptr && !host->lines().empty());
    }
}

// With the host's trace on, the deepest type followed is one level
// shallower: 511 levels are refused as well.
TEST_P(RoadSuite, WithTheHostsTraceOnTheDeepestTypeFollowedIsOneLevelShallower)
{
    prepareHost = [](TestHost& h) { h.setTraceSwitch(true); };
    const struct {
        const char* what;
        unsigned levels;
        int validation;
    } cases[] = {
        {"the deepest type followed while tracing", typeLevels - 2, 0},
        {"one level deeper, followed without the trace", typeLevels - 1, unknownName},
    };
    for (const auto& d : cases) {
        const bool accepted = d.validation == 0;
        const RoadCase c{d.what,
                         L::c,
                         nestedArray(d.levels),
                         "m",
                         d.validation,
                         accepted ? -1 : unresolvable,
                         "m",
                         accepted ? 0 : skip,
                         nullptr,
                         accepted ? nestedBraces(d.levels) : RoadOracle()};
        onStackOf(smallHostStack, [&] { run(c); });
    }
}

namespace {

// The error text holds no control character but the two line ends after
// the expression, and shows the escape typed as \x1b, where it echoes the
// expression and where the message quotes it.
const RoadOracle escapedInErrorText = [](RoadRun& r) {
    if (!r.reaches(r.dbg.errorText, "DbgExtendedErrorInfo"))
        return;
    const std::string text = r.errorText();
    std::size_t controls = 0;
    for (unsigned char c : text)
        controls += c < 0x20 || c == 0x7F ? 1 : 0;
    EXPECT_EQ(controls, 2u) << text;
    EXPECT_EQ(text.rfind("  >> a \\x1b[2J\\x07 +\n\n", 0), 0u) << text;
    EXPECT_NE(text.find("\\x1b[2J\\x07 +", 6 + 14), std::string::npos) << text;
};

} // namespace

TEST_P(RoadSuite, ControlCharactersTypedAreEscapedInTheErrorText)
{
    const RoadCase c{
        "an escape sequence typed", L::c, unresolvableIndex, "a \x1b[2J\x07 +", 11000, -1, nullptr, skip, nullptr,
        escapedInErrorText};
    run(c);
}
