// C++ static data members of program files through the loaded library, in
// both address sizes: not part of the object (sizeof and the other members
// as g++ lays them out), their storage the definition's (int S::cnt = 12;)
// or the class's initialiser, reached by S::cnt and by s1.cnt alike. The
// answers are g++'s (-funsigned-char) for the same declarations.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"

namespace {

constexpr UBYTE4 cppLanguage = 2;

const char* const program =
    "language c++\n"
    "struct S { static int cnt; int v; } s1 = {3};\n"
    "int S::cnt = 12;\n"
    "class C { public: static const int k = 5; static double d; int a; char b; } c1 = {1, 'x'};\n"
    "double C::d = 2.5;\n"
    "struct E { static int n; };\n"
    "int E::n = 4;\n"
    "E e1;\n"
    "struct A { static int arr[3]; short s; } a1 = {7};\n"
    "int A::arr[3] = {1, 2, 3};\n"
    "struct D : S { static long w; int z; } d1;\n"
    "long D::w = -9;\n"
    // A static member of a base's base, and of the base both sides of a
    // diamond hold.
    "struct Q : S { int q; };\n"
    "struct M : Q { int m; } m1 = {{{5}, 6}, 7};\n"
    "M *pm = &m1;\n"
    "struct L2 : S { int l; };\n"
    "struct R2 : S { int r; };\n"
    "struct W : L2, R2 { int w; } w1 = {{{1}, 2}, {{3}, 4}, 5};\n";

class CppStaticMembers : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override
    {
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        file = ProgramFile::read(program, *host, options);
    }
    void TearDown() override { evaluator.terminate(); }

    // The text's value formatted in its default representation, or its
    // statuses when a step fails.
    std::string value(const std::string& text, UBYTE2 validation = 0)
    {
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        if (dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), file.context(), cppLanguage, 0, &rep) != 0)
            return "build failed";
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        std::string shown;
        const UBYTE2 validated = dbg.validate(rep, file.context(), &type);
        EXPECT_EQ(validated, validation) << text;
        const UBYTE2 evaluated = validated < 10000 ? dbg.evaluate(rep, file.context(), &result, &name) : validated;
        UpdateTreeNode* node = nullptr;
        UBYTE1* formatted = nullptr;
        if (evaluated == 0 && dbg.rootNode(result, &node) == 0 && dbg.format(node, 0, result, &formatted, 256) == 0 &&
            formatted != nullptr)
            shown = reinterpret_cast<const char*>(formatted);
        else
            shown = "status " + std::to_string(evaluated);
        if (evaluated >= 10000 && dbg.errorText != nullptr)
            if (const UBYTE1* error = dbg.errorText(rep, reinterpret_cast<const UBYTE1*>("en_US")))
                shown += ": " + std::string(reinterpret_cast<const char*>(error));
        dbg.release(node != nullptr ? std::vector<UpdateTreeNode*>{node} : std::vector<UpdateTreeNode*>{}, result, type,
                    rep);
        return shown;
    }

    LoadedEvaluator evaluator{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg{evaluator};
    std::unique_ptr<TestHost> host;
    ProgramFile file;
};

TEST_P(CppStaticMembers, LieOutsideTheObjectAndAreReachedByClassAndObject)
{
    const struct {
        const char* text;
        const char* value; // g++'s value, as the library shows it
    } rows[] = {
        {"s1.v", "3"},
        {"sizeof(S)", "4"},
        {"S::cnt", "12"},
        {"s1.cnt", "12"},
        {"C::k", "5"},
        {"C::d", "+.25000000000000000E+01"},
        {"c1.d", "+.25000000000000000E+01"},
        {"c1.a", "1"},
        {"c1.b", "'x'"},
        {"sizeof(C)", "8"},
        {"sizeof(E)", "1"},
        {"E::n", "4"},
        {"e1.n", "4"},
        {"A::arr[1]", "2"},
        {"a1.arr[2]", "3"},
        {"sizeof(A)", "2"},
        {"a1.s", "7"},
        {"sizeof(D)", "8"},
        {"D::w", "-9"},
        {"d1.cnt", "12"},
        {"d1.w", "-9"},
        {"&s1.cnt == &S::cnt", "TRUE"},
        // Named through a base class that is not the one declaring it, or
        // through one side of a diamond: the one storage.
        {"m1.Q::cnt", "12"},
        {"m1.S::cnt", "12"},
        {"m1.M::cnt", "12"},
        {"pm->Q::cnt", "12"},
        {"(*pm).Q::cnt", "12"},
        {"&m1.Q::cnt == &S::cnt", "TRUE"},
        {"w1.L2::cnt", "12"},
        {"w1.R2::cnt", "12"},
        {"w1.cnt", "12"},
        {"w1.L2::v", "1"},
        {"w1.R2::v", "3"},
        {"m1.Q::v", "5"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(value(r.text), r.value) << r.text;
    // One storage: a store through the class shows through every object.
    EXPECT_EQ(value("S::cnt = 13", 1003), "13");
    EXPECT_EQ(value("s1.cnt"), "13");
    EXPECT_EQ(value("d1.cnt"), "13");
    EXPECT_EQ(value("s1.cnt = 14", 1003), "14");
    EXPECT_EQ(value("S::cnt"), "14");
    EXPECT_EQ(value("s1.v"), "3");
    EXPECT_EQ(value("m1.Q::cnt = 15", 1003), "15");
    EXPECT_EQ(value("w1.R2::cnt"), "15");
    EXPECT_EQ(value("m1.q"), "6");
}

TEST_P(CppStaticMembers, AMemberNamedThroughAnAmbiguousBaseOrNoBaseIsRefusedSayingSo)
{
    // g++: 'S' is an ambiguous base of 'W'; 'S' is not a base of 'E'. A
    // static member too: after "." or "->" the class that names it must be
    // one part of the object, though its storage is the class's.
    const std::string ambiguousS = "ZEMT0218E The class S is an ambiguous base of W: the object holds more "
                                   "than one part of that class. Name the member through a class between them.";
    const auto notABase = [](const std::string& base, const std::string& object) {
        return "ZEMT0220E The class " + base + " is not a base of " + object +
               ": the object has no part of that class.";
    };
    const struct {
        const char* text;
        std::string message;
    } rows[] = {
        {"w1.S::v", ambiguousS},           {"w1.L2::S::v", ambiguousS},     {"w1.S::cnt", ambiguousS},
        {"w1.L2::S::cnt", ambiguousS},     {"(&w1)->S::cnt", ambiguousS},   {"w1.R2::S::cnt", ambiguousS},
        {"e1.S::cnt", notABase("S", "E")}, {"e1.S::v", notABase("S", "E")}, {"m1.E::n", notABase("E", "M")},
        {"s1.D::w", notABase("D", "S")},
    };
    for (const auto& r : rows) {
        std::string shown = value(r.text, 11002);
        const std::string::size_type message = shown.find("ZEMT");
        if (message != std::string::npos)
            shown = shown.substr(0, shown.find(':') + 2) + shown.substr(message);
        // Where the error text is reached by name only (the Windows table)
        // the status alone is checked.
        EXPECT_EQ(shown, dbg.errorText != nullptr ? "status 11002: " + r.message : "status 11002") << r.text;
    }
    // Named through the class alone, or through one path to it, the static
    // member is the one storage.
    for (const char* text : {"W::S::cnt", "W::cnt", "w1.W::cnt", "m1.Q::S::cnt", "S::cnt"})
        EXPECT_EQ(value(text), "12") << text;
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, CppStaticMembers, ::testing::Values(32u, 64u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
