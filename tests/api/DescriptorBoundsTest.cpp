// The bounds of a Fortran array are asked of the host once per evaluation
// or tree request, for all the elements it reads; the next one asks again,
// so a descriptor the program changed in between is read as it now is.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "EvaluatedRootsFixture.h"
#include "services/ExpressionRepresentation.h"
#include "services/ExpressionRepresentation.h"
#include "testhost/DwarfExpression.h"

namespace {

// INTEGER V(:), allocated as V(1:N): a descriptor whose first word holds the
// address of the data and whose second holds the upper bound (the lower
// bound and the stride are constants), 10, 20, 30, 40 in the data. Beside
// it INTEGER M(2,3), of fixed shape.
class DescriptorBoundsTest : public EvaluatedRootsFixture<::testing::Test> {
protected:
    static constexpr UBYTE8 base = 0x20000000;
    static constexpr UBYTE8 data = base + 0x100;

    void SetUp() override
    {
        loadProgram("language fortran\ninteger :: n = 1\ninteger :: m(2, 3) = [11, 21, 12, 22, 13, 23]\n", 64);
        host_->addSection(210, base);
        HostRecordStore::FortranBlocks v;
        v.dataLocation = dwarf::Builder().pushObjectAddress().derefSize(8).bytes();
        v.lowerBound = dwarf::Builder().lit(1).bytes();
        v.upperBound = dwarf::Builder().pushObjectAddress().plusUconst(8).derefSize(8).bytes();
        v.stride = dwarf::Builder().lit(4).bytes();
        v.dimension = 1;
        const TYPE_INDEX int4{0, 130};
        host_->declare(*const_cast<LCC_Eval_Context_Info*>(program_.context()),
                       host_->records().staticVariable("v", host_->records().fortranDescArrayType(int4, v), 210, 0));
        host_->memory().storeBigEndian(base, data, 8);
        setUpper(4);
        for (unsigned i = 0; i < 4; ++i)
            host_->memory().storeBigEndian(data + 4 * i, 10 * (i + 1), 4);
    }

    // The program reallocates V(1:upper) in place.
    void setUpper(std::uint64_t upper) { host_->memory().storeBigEndian(base + 8, upper, 8); }

    // The descriptor values the host computed (bounds) since the last look.
    unsigned boundAsks()
    {
        const unsigned asks = host_->callCount(HS_Expr2ComputeAbsDWARFaddress);
        host_->clearCalls();
        return asks;
    }

    // A validated representation of text.
    ExpressionRepresentation* ready(const std::string& text)
    {
        ExpressionRepresentation* rep = built(text);
        EXPECT_LT(validated(rep), 10000) << text;
        return rep;
    }

    // The value of a scalar expression evaluated once more, as shown;
    // "failed" when the evaluation fails.
    std::string shown(ExpressionRepresentation* rep)
    {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        if (DbgEvaluateExpr(rep, program_.context(), &result, &name) != 0)
            return "failed";
        results_.push_back(result);
        UpdateTreeNode* node = nullptr;
        if (DbgBuildRootNodeInfo(result, &node) != 0 || node == nullptr)
            return "no node";
        nodes_.push_back(node);
        UBYTE1* text = nullptr;
        if (DbgFormatTreeValue2a(node, 0, result, &text, 65535) != 0 || text == nullptr)
            return "not formatted";
        return reinterpret_cast<const char*>(text);
    }

    // rep evaluated once more and its root node made, both kept for release;
    // false (with the failure reported) when either fails.
    bool evaluatedRoot(ExpressionRepresentation* rep, StackItem*& result, UpdateTreeNode*& root)
    {
        result = nullptr;
        root = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(DbgEvaluateExpr(rep, program_.context(), &result, &name), 0);
        if (result == nullptr)
            return false;
        results_.push_back(result);
        EXPECT_EQ(DbgBuildRootNodeInfo(result, &root), 0);
        if (root == nullptr)
            return false;
        nodes_.push_back(root);
        return true;
    }

    // The bound computations of the third evaluation of text (a warm
    // replay).
    unsigned warmAsks(const std::string& text)
    {
        ExpressionRepresentation* rep = ready(text);
        shown(rep);
        shown(rep);
        boundAsks();
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(DbgEvaluateExpr(rep, program_.context(), &result, &name), 0) << text;
        if (result != nullptr)
            results_.push_back(result);
        return boundAsks();
    }
};

// A read of several elements of one array asks for its bounds as often as
// a read of one element does.
TEST_F(DescriptorBoundsTest, ElementsOfOneArrayShareItsBoundsInAnEvaluation)
{
    const unsigned one = warmAsks("v[2]");
    EXPECT_GT(one, 0u);
    for (const char* several : {"v[2] + v[3]", "v[1] + v[2] + v[3] + v[4]", "v[4] * v[4] - v[1]"})
        EXPECT_EQ(warmAsks(several), one) << several;
}

// The program changes the bounds between two evaluations (no entry point in
// between): each evaluation reads them as they stand then.
TEST_F(DescriptorBoundsTest, BoundsChangedBetweenEvaluationsAreReadAnew)
{
    ExpressionRepresentation* sum = ready("v[1] + v[3]");
    ExpressionRepresentation* third = ready("v[3]");
    EXPECT_EQ(shown(sum), "40");
    EXPECT_EQ(shown(third), "30");
    setUpper(2);
    EXPECT_EQ(shown(sum), "failed");
    EXPECT_EQ(shown(third), "failed");
    setUpper(3);
    EXPECT_EQ(shown(sum), "40");
    EXPECT_EQ(shown(third), "30");
}

// A store into an element, evaluated again as a watch does, checks its
// subscript against the bounds as they stand at each evaluation: while the
// program has them shrunk below it the store is refused and writes nothing.
TEST_F(DescriptorBoundsTest, AStoreIntoAnElementChecksTheBoundsAtEachEvaluation)
{
    ExpressionRepresentation* store = ready("v[3] = v[3] + 1");
    ExpressionRepresentation* third = ready("v[3]");
    EXPECT_EQ(shown(store), "31");
    setUpper(2);
    EXPECT_EQ(shown(store), "failed");
    setUpper(3);
    EXPECT_EQ(shown(third), "31");
    EXPECT_EQ(shown(store), "32");
    EXPECT_EQ(shown(third), "32");
}

// Showing the array: the whole (each element in its summary) and each
// element's node, every request asking the bounds as often as one element's
// does, and afresh: the bounds changed between requests are the ones used.
TEST_F(DescriptorBoundsTest, EachTreeRequestAsksTheBoundsOnce)
{
    ExpressionRepresentation* rep = ready("v");
    StackItem* result = nullptr;
    UpdateTreeNode* root = nullptr;
    ASSERT_TRUE(evaluatedRoot(rep, result, root));
    UBYTE4 count = 0;
    BYTE4 first = 0;
    // The first request asks the constant lower bound too, once for all.
    ASSERT_EQ(DbgQueryArrayInfo(result, root, &count, &first), 0);
    boundAsks();
    ASSERT_EQ(DbgQueryArrayInfo(result, root, &count, &first), 0);
    const unsigned perRequest = boundAsks();
    EXPECT_GT(perRequest, 0u);
    ASSERT_EQ(count, 4u);
    UBYTE1* text = nullptr;
    EXPECT_EQ(DbgFormatTreeValue2a(root, 0, result, &text, 65535), 1012);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "{ 10, 20, 30, 40 }");
    EXPECT_EQ(boundAsks(), perRequest);
    for (UBYTE8 k = 1; k <= count; ++k) {
        UpdateTreeNode* element = nullptr;
        ASSERT_EQ(Dbg2QueryArrayElementInfo(result, root, k, &element), 0) << k;
        nodes_.push_back(element);
        EXPECT_EQ(boundAsks(), perRequest) << k;
        ASSERT_EQ(DbgFormatTreeValue2a(element, 0, result, &text, 65535), 0) << k;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), std::to_string(10 * k));
    }
    setUpper(2);
    ASSERT_EQ(DbgQueryArrayInfo(result, root, &count, &first), 0);
    EXPECT_EQ(count, 2u);
}

// Bounds the debugging information gives as one constant are read as they
// stand, without the host computing them; any other block is asked of the
// host. Either way the array has its bounds: its element count, the element
// after the lower bound, and its summary.
TEST_F(DescriptorBoundsTest, ConstantBoundsAreReadWithoutTheHost)
{
    using dwarf::Builder;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> lower;
        std::vector<std::uint8_t> upper;
        const char* second; // the element after the lower bound
        bool asked;         // the host computes a bound
    };
    const Case cases[] = {
        {"lit", Builder().lit(1).bytes(), Builder().lit(4).bytes(), "2", false},
        {"const1u", Builder().const1u(0).bytes(), Builder().const1u(3).bytes(), "1", false},
        {"const1s", Builder().op(0x09).op(0xFE).bytes(), Builder().op(0x09).op(0x01).bytes(), "-1", false},
        {"consts", Builder().constS(-2).bytes(), Builder().constS(1).bytes(), "-1", false},
        {"consts of two bytes", Builder().constS(-300).bytes(), Builder().constS(-297).bytes(), "-299", false},
        {"constu of two bytes", Builder().constU(200).bytes(), Builder().constU(203).bytes(), "201", false},
        {"largest 32-bit", Builder().constU(2147483644).bytes(), Builder().constU(2147483647).bytes(), "2147483645",
         false},
        {"beyond 32 bits", Builder().constU(3000000000).bytes(), Builder().constS(3000000003).bytes(), "3000000001",
         true},
        {"below 32 bits", Builder().constS(-2147483649LL).bytes(), Builder().constS(-2147483646LL).bytes(),
         "-2147483648", true},
        {"const2s", Builder().const2s(5).bytes(), Builder().const2s(8).bytes(), "6", true},
        {"const4u", Builder().const4u(1).bytes(), Builder().const4u(4).bytes(), "2", true},
        {"a constant and more", Builder().lit(1).bytes(), Builder().lit(1).plusUconst(3).bytes(), "2", true},
        {"a LEB128 number cut short", Builder().lit(1).bytes(), Builder().constU(4).op(0x80).bytes(), nullptr, true},
    };
    const TYPE_INDEX int4{0, 130};
    UBYTE8 at = base + 0x1000;
    std::vector<std::string> names;
    for (const Case& c : cases) {
        HostRecordStore::FortranBlocks blocks;
        blocks.dataLocation = Builder().pushObjectAddress().bytes();
        blocks.lowerBound = c.lower;
        blocks.upperBound = c.upper;
        blocks.dimension = 1;
        names.push_back("c" + std::to_string(names.size()));
        host_->declare(*const_cast<LCC_Eval_Context_Info*>(program_.context()),
                       host_->records().staticVariable(
                           names.back(), host_->records().fortranDescArrayType(int4, blocks), 210, at - base));
        for (unsigned i = 0; i < 4; ++i)
            host_->memory().storeBigEndian(at + 4 * i, 10 * (i + 1), 4);
        at += 0x100;
    }
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        SCOPED_TRACE(c.what);
        if (c.second == nullptr) {
            // A block the host cannot evaluate: no count, never a guess.
            EXPECT_EQ(shown(ready(names[k] + "[1]")), "failed");
            continue;
        }
        ExpressionRepresentation* rep = ready(names[k]);
        StackItem* result = nullptr;
        UpdateTreeNode* root = nullptr;
        ASSERT_TRUE(evaluatedRoot(rep, result, root));
        boundAsks();
        UBYTE4 count = 0;
        BYTE4 first = 0;
        ASSERT_EQ(DbgQueryArrayInfo(result, root, &count, &first), 0);
        EXPECT_EQ(count, 4u);
        UBYTE1* text = nullptr;
        EXPECT_EQ(DbgFormatTreeValue2a(root, 0, result, &text, 65535), 1012);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text)), "{ 10, 20, 30, 40 }");
        EXPECT_EQ(boundAsks() > 0, c.asked);
        EXPECT_EQ(shown(ready(names[k] + "[" + c.second + "]")), "20");
    }
}

// A store into an element of a two-rank array, evaluated again and again as
// a watch does, makes no new type at each evaluation (nothing accumulates in
// the representation) and writes the element alone.
TEST_F(DescriptorBoundsTest, ARepeatedStoreIntoAnElementMakesNothingNew)
{
    ExpressionRepresentation* rep = ready("m[2][1] = 5");
    EXPECT_EQ(shown(rep), "5");
    const unsigned made = rep->createdTypes().count();
    for (int run = 0; run < 5; ++run)
        EXPECT_EQ(shown(rep), "5");
    EXPECT_EQ(rep->createdTypes().count(), made);
    const std::pair<const char*, const char*> elements[] = {
        {"m[1][1]", "11"}, {"m[1][2]", "21"}, {"m[2][1]", "5"}, {"m[2][2]", "22"}, {"m[3][1]", "13"}, {"m[3][2]", "23"},
    };
    for (const auto& [element, value] : elements)
        EXPECT_EQ(shown(ready(element)), value) << element;
}

} // namespace
