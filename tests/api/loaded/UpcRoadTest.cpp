// UPC programs through the loaded library, over a program file of three
// threads stopped on thread 1, in both address sizes. Element i of
// shared [B] T x[N] lives on thread (i / B) % 3 at phase i % B; memory is
// thread 1's. Private pointers into thread 1's part read the elements that
// layout puts there; shared data and pointers to it are refused, naming the
// variable, whether the element is local or not, and a refused store
// changes nothing; sizes of shared types are their element types'.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"

namespace {

constexpr UBYTE4 upcLanguage = 15;
const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");

// a: blocks of 2 (block k on thread k % 3): thread 1 holds a[2], a[3], a[8],
// a[9]. b: cyclic: thread 1 holds b[1], b[4]. c: all on thread 0.
const char* const program = "language upc\n"
                            "threads 3;\n"
                            "mythread 1;\n"
                            "shared [2] int a[14] = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, "
                            "113};\n"
                            "shared int b[7] = {10, 11, 12, 13, 14, 15, 16};\n"
                            "shared [] int c[3] = {7, 8, 9};\n"
                            "shared int total = 5;\n"
                            "shared [2] int *pa = &a[9];\n"
                            "shared int *pb = b;\n"
                            "int *mine = &a[8];\n"
                            "int *mb = &b[4];\n";

std::string shared(const char* name)
{
    return std::string("ZEMT0061E ") + name +
           " is data shared between the threads of a UPC program, or a pointer to such data: shared data cannot be "
           "read or changed here.";
}

struct Row {
    const char* text;
    UBYTE2 validation;
    UBYTE2 evaluation;
    std::string value; // the formatted value, or the end of the error text
};

class UpcRoadTest : public ::testing::TestWithParam<unsigned> {
protected:
    void TearDown() override
    {
        if (host != nullptr)
            evaluator.terminate();
    }

    void fresh()
    {
        if (host != nullptr)
            evaluator.terminate();
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        file = ProgramFile::read(program, *host, options);
    }

    std::vector<std::uint8_t> bytes(const char* name)
    {
        const ProgramFile::Variable* v = file.find(name);
        return v == nullptr ? std::vector<std::uint8_t>{} : host->memory().bytes(v->address, v->size);
    }

    // Runs the road for a row: build, validate, evaluate, format (rep 0).
    void run(const Row& r)
    {
        SCOPED_TRACE(r.text);
        fresh();
        std::string text = r.text;
        ExpressionRepresentation* rep = nullptr;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(text.data()), file.context(), upcLanguage, 0, &rep), 0);
        StackItem* type = nullptr;
        const UBYTE2 validated = dbg.validate(rep, file.context(), &type);
        EXPECT_EQ(validated, r.validation);
        StackItem* result = nullptr;
        std::string shown;
        if (validated < 10000) {
            UBYTE1* name = nullptr;
            const UBYTE2 evaluated = dbg.evaluate(rep, file.context(), &result, &name);
            EXPECT_EQ(evaluated, r.evaluation);
            if (evaluated == 0) {
                UpdateTreeNode* node = nullptr;
                ASSERT_EQ(dbg.rootNode(result, &node), 0);
                UBYTE1* value = nullptr;
                EXPECT_EQ(dbg.format(node, 0, result, &value, 256), 0);
                shown = value != nullptr ? reinterpret_cast<const char*>(value) : "<null>";
                dbg.freeNode(node);
            }
        }
        if (shown.empty() && dbg.errorText != nullptr) {
            const UBYTE1* error = dbg.errorText(rep, locale);
            shown = error != nullptr ? reinterpret_cast<const char*>(error) : "<null>";
        }
        if (!shown.empty() || dbg.errorText != nullptr) {
            const bool ends = shown.size() >= r.value.size() &&
                              shown.compare(shown.size() - r.value.size(), r.value.size(), r.value) == 0;
            EXPECT_TRUE(ends) << "shown: " << shown << "\nexpected the end: " << r.value;
        }
        dbg.freeResult(result);
        dbg.freeTypeResult(type);
        dbg.freeRep(rep);
    }

    LoadedEvaluator evaluator{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg{evaluator};
    std::unique_ptr<TestHost> host;
    ProgramFile file;
};

TEST_P(UpcRoadTest, PrivatePointersReadTheElementsTheBlockCyclicLayoutGivesTheThread)
{
    const Row rows[] = {
        {"THREADS", 0, 0, "3"},
        {"MYTHREAD", 0, 0, "1"},
        // mine = &a[8]: thread 1's part is a[2], a[3], a[8], a[9].
        {"*mine", 0, 0, "108"},
        {"mine[1]", 0, 0, "109"},
        {"mine[-2]", 0, 0, "102"},
        {"mine[-1] + mine[1]", 0, 0, "212"},
        // mb = &b[4]: thread 1's part is b[1], b[4].
        {"mb[-1]", 0, 0, "11"},
        {"*mb", 0, 0, "14"},
        {"sizeof(a)", 0, 0, "56"},
        {"sizeof(a[0])", 0, 0, "4"},
        {"sizeof(b) / sizeof(b[0])", 0, 0, "7"},
        {"sizeof(total)", 0, 0, "4"},
        {"sizeof(*pa)", 0, 0, "4"},
    };
    for (const Row& r : rows)
        run(r);
}

TEST_P(UpcRoadTest, SharedDataAndPointersToItAreRefusedNamingTheVariable)
{
    const Row rows[] = {
        // a[2] lives on thread 1, a[4] on thread 2: neither is read as a
        // value (no wrong number from the stopped thread's part).
        {"a[2]", 0, 10002, shared("a")},
        {"a[4]", 0, 10002, shared("a")},
        {"a", 0, 10002, shared("a")},
        {"&a[5]", 0, 10002, shared("a")},
        {"b[1] + 1", 0, 10002, shared("b")},
        {"c[0]", 0, 10002, shared("c")},
        {"total", 0, 10002, shared("total")},
        {"pa", 0, 10002, shared("pa")},
        {"pa + 1", 0, 10002, shared("pa")},
        {"pa == pb", 0, 10002, shared("pa")},
        // The size of a pointer to shared data is its session's: unknown.
        {"sizeof(pa)", 11000, 0, "ZEMT0015E The operation cannot be evaluated: sizeof(pa)"},
    };
    for (const Row& r : rows)
        run(r);
}

TEST_P(UpcRoadTest, AStoreThroughAPrivatePointerChangesTheLocalElementAndARefusedOneNothing)
{
    run({"mine[1] = 77", 1003, 0, "77"});
    EXPECT_EQ(bytes("a"), (std::vector<std::uint8_t>{0, 0, 0, 102, 0, 0, 0, 103, 0, 0, 0, 108,
                                                     0, 0, 0, 77,  0, 0, 0, 0,   0, 0, 0, 0}));
    run({"a[3] = 1", 1003, 10002, shared("a")});
    EXPECT_EQ(bytes("a"), (std::vector<std::uint8_t>{0, 0, 0, 102, 0, 0, 0, 103, 0, 0, 0, 108,
                                                     0, 0, 0, 109, 0, 0, 0, 0,   0, 0, 0, 0}));
    const std::vector<std::uint8_t> before = bytes("pa");
    // The value stored is loaded first: its variable is named.
    run({"pa = pb", 1003, 10002, shared("pb")});
    EXPECT_EQ(bytes("pa"), before);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, UpcRoadTest, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

} // namespace
