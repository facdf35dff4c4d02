// UPC programs through the loaded library, over a program file of three
// threads stopped on thread 1, in both address sizes. Element i of
// shared [B] T x[N] lives on thread (i / B) % 3 at phase i % B; memory is
// thread 1's. Private pointers into thread 1's part read the elements that
// layout puts there. Shared data is read and changed on the thread that
// holds it: an element of another thread fails with 34 (message 52, the
// thread that holds it) and is never read from the stopped thread's memory;
// a refused store changes nothing. Pointers to shared data step through the
// blocks and threads of the layout and show their thread, phase and address.

#include <cinttypes>
#include <cstdio>
#include <initializer_list>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

// The failure of an element that another thread holds: it names that thread
// and the stopped one (1).
std::string elsewhere(unsigned thread)
{
    return "ZEMT0052E The value could not be loaded: thread " + std::to_string(thread) +
           " holds it, not the stopped thread 1.";
}

// The layout of the program's shared arrays: block factor (0: all on
// thread 0) and element count.
struct Layout {
    const char* name;
    unsigned factor;
    unsigned count;
};
constexpr unsigned threads = 3;
constexpr unsigned stopped = 1;
constexpr Layout aLayout{"a", 2, 14}, bLayout{"b", 1, 7}, cLayout{"c", 0, 3};

unsigned blockOf(const Layout& l)
{
    return l.factor == 0 ? l.count : l.factor;
}
unsigned ownerOf(const Layout& l, unsigned i)
{
    return (i / blockOf(l)) % threads;
}
unsigned phaseOf(const Layout& l, unsigned i)
{
    return l.factor == 0 ? 0 : i % l.factor;
}
// The element's place, in elements, in its thread's part.
unsigned localOf(const Layout& l, unsigned i)
{
    return (i / blockOf(l) / threads) * blockOf(l) + i % blockOf(l);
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

    // Releases what a road made. Where results and nodes are released by
    // name only (the Windows table releases representations alone), the
    // host lets them be: the library releases them with the representation.
    void release(std::initializer_list<UpdateTreeNode*> nodes, StackItem* result, StackItem* type,
                 ExpressionRepresentation* rep)
    {
        dbg.release(nodes, result, type, rep);
    }

    void fresh(const std::string& text = program)
    {
        if (host != nullptr)
            evaluator.terminate();
        host = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator.initialize(*host), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        file = ProgramFile::read(text, *host, options);
    }

    // What the road to a value's tree made; released by release().
    struct Tree {
        ExpressionRepresentation* rep = nullptr;
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* root = nullptr;
    };

    // Starts a fresh debuggee and takes text along the road to the root of
    // its value's tree.
    void openTree(const char* text, Tree& tree)
    {
        fresh();
        treeOf(text, tree);
    }

    // Takes text along the road to the root of its value's tree in the
    // debuggee as it stands: built, valid, evaluated.
    void treeOf(const char* text, Tree& tree)
    {
        std::string buffer = text;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(buffer.data()), file.context(), upcLanguage, 0, &tree.rep),
                  0);
        ASSERT_EQ(dbg.validate(tree.rep, file.context(), &tree.type), 0);
        UBYTE1* name = nullptr;
        ASSERT_EQ(dbg.evaluate(tree.rep, file.context(), &tree.result, &name), 0);
        ASSERT_EQ(dbg.rootNode(tree.result, &tree.root), 0);
    }

    // Called on each fresh debuggee before run() takes its row.
    std::function<void()> beforeRun;

    std::vector<std::uint8_t> bytes(const char* name)
    {
        const ProgramFile::Variable* v = file.find(name);
        return v == nullptr ? std::vector<std::uint8_t>{} : host->memory().bytes(v->address, v->size);
    }

    // The program file run() reads.
    std::string programText = program;

    // Runs the road for a row: build, validate, evaluate, format (rep 0).
    void run(const Row& r, UBYTE2 representation = 0)
    {
        SCOPED_TRACE(r.text);
        fresh(programText);
        if (beforeRun)
            beforeRun();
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
                EXPECT_EQ(dbg.format(node, representation, result, &value, 256), 0);
                shown = value != nullptr ? reinterpret_cast<const char*>(value) : "<null>";
                release({node}, nullptr, nullptr, nullptr);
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
        release({}, result, type, rep);
    }

    // The shown form of a pointer to element i of an array.
    std::string pointerTo(const Layout& l, unsigned i)
    {
        const ProgramFile::Variable* v = file.find(l.name);
        const std::uint64_t address = v->address + 4ull * localOf(l, i);
        char text[64];
        std::snprintf(text, sizeof text, "thread %u, phase %u, 0x%0*" PRIX64, ownerOf(l, i), phaseOf(l, i),
                      GetParam() == 32 ? 8 : 16, address);
        return text;
    }

    // The 16-byte image of a pointer to element i of an array.
    std::vector<std::uint8_t> imageOf(const Layout& l, unsigned i)
    {
        const std::uint64_t address = file.find(l.name)->address + 4ull * localOf(l, i);
        std::vector<std::uint8_t> image(16, 0);
        for (unsigned k = 0; k < 8; ++k)
            image[k] = static_cast<std::uint8_t>(address >> (56 - 8 * k));
        image[11] = static_cast<std::uint8_t>(ownerOf(l, i));
        image[15] = static_cast<std::uint8_t>(phaseOf(l, i));
        return image;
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

TEST_P(UpcRoadTest, ElementsAreReadOnTheThreadThatHoldsThemAndRefusedElsewhere)
{
    // Initial values: a[i] = 100 + i, b[i] = 10 + i, c[i] = 7 + i.
    const struct {
        Layout layout;
        int first;
    } arrays[] = {{aLayout, 100}, {bLayout, 10}, {cLayout, 7}};
    for (const auto& array : arrays) {
        for (unsigned i = 0; i < array.layout.count; ++i) {
            const std::string text = std::string(array.layout.name) + "[" + std::to_string(i) + "]";
            const unsigned owner = ownerOf(array.layout, i);
            if (owner == stopped)
                run({text.c_str(), 0, 0, std::to_string(array.first + static_cast<int>(i))});
            else
                run({text.c_str(), 0, 10000, elsewhere(owner)});
        }
    }
    const Row rows[] = {
        // A shared scalar lives on thread 0.
        {"total", 0, 10000, elsewhere(0)},
        {"total + 1", 0, 10000, elsewhere(0)},
        // Arithmetic on local elements; one non-local operand fails it all.
        {"a[2] + a[9] * 2", 0, 0, "320"},
        {"a[3] + a[4]", 0, 10000, elsewhere(2)},
        {"b[4] - b[1]", 0, 0, "3"},
        {"a[8] == 108", 0, 0, "1"},
        // Through pointers to shared data: pa = &a[9], pb = &b[0].
        {"*pa", 0, 0, "109"},
        {"pa[-1]", 0, 0, "108"},
        {"pa[-7]", 0, 0, "102"},
        {"*(pa - 6)", 0, 0, "103"},
        {"pa[1]", 0, 10000, elsewhere(2)},
        {"*pb", 0, 10000, elsewhere(0)},
        {"pb[4] + pb[1]", 0, 0, "25"},
        {"*pa + 1", 0, 0, "110"},
        // A pointer to shared data converted to an integer is the address
        // of its element in the stopped thread's memory; another thread's
        // element has none there.
        {"(long)&a[9] - (long)&a[8]", 0, 0, "4"},
        {"(long)pa == (long)mine + 4", 0, 0, "1"},
        {"(long)&total", 0, 10000, elsewhere(0)},
        {"(int)&a[4]", 0, 10000, elsewhere(2)},
        {"(unsigned long)pb", 0, 10000, elsewhere(0)},
        {"(char)(pa + 1)", 0, 10000, elsewhere(2)},
        // Sizes are the element types'.
        {"sizeof(a[2])", 0, 0, "4"},
        {"sizeof(*pa)", 0, 0, "4"},
        // The size of a pointer to shared data is its session's: unknown.
        {"sizeof(pa)", 11000, 0, "ZEMT0015E The operation cannot be evaluated: sizeof(pa)"},
    };
    for (const Row& r : rows)
        run(r);
}

TEST_P(UpcRoadTest, PointersToSharedDataStepThroughBlocksAndThreads)
{
    fresh();
    // &x[i] and a pointer stepped to it show the thread, the phase and the
    // address of element i in its thread's part, as the layout gives them.
    std::vector<std::pair<std::string, std::string>> cases;
    for (const Layout& l : {aLayout, bLayout, cLayout})
        for (unsigned i = 0; i < l.count; ++i)
            cases.push_back({std::string("&") + l.name + "[" + std::to_string(i) + "]", pointerTo(l, i)});
    for (int n = -9; n <= 4; ++n)
        cases.push_back({"pa + " + std::to_string(n), pointerTo(aLayout, static_cast<unsigned>(9 + n))});
    for (unsigned n = 0; n < bLayout.count; ++n)
        cases.push_back({"pb + " + std::to_string(n), pointerTo(bLayout, n)});
    cases.push_back({"pa", pointerTo(aLayout, 9)});
    cases.push_back({"&a[13] - 4", pointerTo(aLayout, 9)});
    cases.push_back({"&c[0] + 2", pointerTo(cLayout, 2)});
    // The address of a whole shared variable is that of its first element.
    cases.push_back({"&a", pointerTo(aLayout, 0)});
    cases.push_back({"&c", pointerTo(cLayout, 0)});
    for (const auto& c : cases)
        run({c.first.c_str(), 0, 0, c.second});
    // Representations 19 and 20 show the same form.
    run({"&a[9]", 0, 0, pointerTo(aLayout, 9)}, 19);
    run({"&a[4]", 0, 0, pointerTo(aLayout, 4)}, 20);

    const Row rows[] = {
        // Differences count elements of the layout; comparisons follow them.
        {"pa - &a[2]", 0, 0, "7"},
        {"&a[13] - pa", 0, 0, "4"},
        {"&a[13] - &a[0]", 0, 0, "13"},
        {"&b[6] - &b[1]", 0, 0, "5"},
        {"&c[2] - &c[0]", 0, 0, "2"},
        {"pa == &a[9]", 0, 0, "1"},
        {"pa != &a[8]", 0, 0, "1"},
        {"pa == &a[3]", 0, 0, "0"},
        {"pa < &a[10]", 0, 0, "1"},
        {"pa > &a[10]", 0, 0, "0"},
        {"pb == &b[0]", 0, 0, "1"},
        {"*(&a[0] + 8)", 0, 0, "108"},
        {"&total == &total", 0, 0, "1"},
        {"*&total", 0, 10000, elsewhere(0)},
        // A private pointer takes a local element's address, never another
        // thread's.
        {"*(int *)&a[3]", 0, 0, "103"},
        {"*(int *)&a[4]", 0, 10000, elsewhere(2)},
    };
    for (const Row& r : rows)
        run(r);
}

// A pointer to shared data that the program file initialises holds the
// image the library's own store of the same value writes: for data of every
// block factor ([] included, where every pointer has phase 0), at every
// element and one past the last. Through such a pointer the stopped thread
// reads its element, steps and subtracts.
TEST_P(UpcRoadTest, InitialisedPointersHoldWhatTheLibrarysStoreWrites)
{
    const struct {
        const char* name;
        const char* factor;
    } arrays[] = {{"x0", "[]"}, {"x1", ""}, {"x2", "[2]"}, {"x3", "[3]"}, {"x5", "[5]"}};
    constexpr unsigned count = 7;
    std::string text = "language upc\nthreads 3;\nmythread 0;\n";
    for (const auto& a : arrays)
        text += std::string("shared ") + a.factor + " int " + a.name + "[7] = {10, 11, 12, 13, 14, 15, 16};\n";
    for (const auto& a : arrays)
        for (unsigned i = 0; i <= count; ++i)
            text += std::string("shared ") + a.factor + " int *p" + a.name + "_" + std::to_string(i) + " = &" + a.name +
                    "[" + std::to_string(i) + "];\n";
    fresh(text);
    for (const auto& a : arrays) {
        for (unsigned i = 0; i <= count; ++i) {
            const std::string pointer = std::string("p") + a.name + "_" + std::to_string(i);
            SCOPED_TRACE(pointer);
            const std::vector<std::uint8_t> initialised = bytes(pointer.c_str());
            host->memory().store(file.find(pointer)->address, std::vector<std::uint8_t>(16, 0));
            std::string store = pointer + " = &" + a.name + "[" + std::to_string(i) + "]";
            ExpressionRepresentation* rep = nullptr;
            ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(store.data()), file.context(), upcLanguage, 0, &rep),
                      0);
            StackItem* type = nullptr;
            StackItem* result = nullptr;
            UBYTE1* name = nullptr;
            EXPECT_EQ(dbg.validate(rep, file.context(), &type), 1003);
            EXPECT_EQ(dbg.evaluate(rep, file.context(), &result, &name), 0);
            release({}, result, type, rep);
            EXPECT_EQ(bytes(pointer.c_str()), initialised);
        }
    }
    // [] data lies on thread 0, the stopped thread: read through a pointer
    // into it, stepped and subtracted.
    const Row rows[] = {{"*px0_2", 0, 0, "12"},
                        {"*(px0_2 + 1)", 0, 0, "13"},
                        {"px0_2 - &x0[0]", 0, 0, "2"},
                        {"px0_7 - px0_2", 0, 0, "5"},
                        {"px0_2[-2]", 0, 0, "10"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::string t = r.text;
        ExpressionRepresentation* rep = nullptr;
        ASSERT_EQ(dbg.build(reinterpret_cast<unsigned char*>(t.data()), file.context(), upcLanguage, 0, &rep), 0);
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(dbg.validate(rep, file.context(), &type), 0);
        EXPECT_EQ(dbg.evaluate(rep, file.context(), &result, &name), 0);
        UpdateTreeNode* node = nullptr;
        UBYTE1* value = nullptr;
        if (result != nullptr && dbg.rootNode(result, &node) == 0) {
            EXPECT_EQ(dbg.format(node, 0, result, &value, 256), 0);
            EXPECT_STREQ(value != nullptr ? reinterpret_cast<const char*>(value) : "<null>", r.value.c_str());
            release({node}, nullptr, nullptr, nullptr);
        }
        release({}, result, type, rep);
    }
}

TEST_P(UpcRoadTest, StoresChangeLocalElementsAndPointersAndARefusedOneNothing)
{
    // Thread 1's part of a: a[2], a[3], a[8], a[9]; mine = &a[8].
    run({"mine[1] = 77", 1003, 0, "77"});
    EXPECT_EQ(bytes("a"), (std::vector<std::uint8_t>{0, 0, 0, 102, 0, 0, 0, 103, 0, 0, 0, 108,
                                                     0, 0, 0, 77,  0, 0, 0, 0,   0, 0, 0, 0}));
    run({"a[8] = 77", 1003, 0, "77"});
    EXPECT_EQ(bytes("a"), (std::vector<std::uint8_t>{0, 0, 0, 102, 0, 0, 0, 103, 0, 0, 0, 77,
                                                     0, 0, 0, 109, 0, 0, 0, 0,   0, 0, 0, 0}));
    run({"*pa = a[2] + 1", 1003, 0, "103"});
    EXPECT_EQ(bytes("a"), (std::vector<std::uint8_t>{0, 0, 0, 102, 0, 0, 0, 103, 0, 0, 0, 108,
                                                     0, 0, 0, 103, 0, 0, 0, 0,   0, 0, 0, 0}));
    // Elements of threads 0 and 2: refused, nothing written anywhere.
    const struct {
        const char* text;
        unsigned owner;
    } refused[] = {{"a[4] = 1", 2}, {"a[0] = 1", 0}, {"pa[1] = 1", 2}, {"total = 1", 0}, {"b[0] = 1", 0}};
    for (const auto& r : refused) {
        // Every run starts from a fresh program: its memory as it was made.
        fresh();
        const std::uint64_t start = file.find("THREADS")->address;
        const std::vector<std::uint8_t> before = host->memory().bytes(start, 0x100);
        run({r.text, 1003, 10000, elsewhere(r.owner)});
        EXPECT_EQ(host->memory().bytes(start, 0x100), before) << r.text;
    }
    // A pointer to shared data is stored as its whole image.
    run({"pa = &a[4]", 1003, 0, ""});
    EXPECT_EQ(bytes("pa"), imageOf(aLayout, 4));
    run({"pb = pb + 4", 1003, 0, ""});
    EXPECT_EQ(bytes("pb"), imageOf(bLayout, 4));
    run({"pa = pa + 3", 1003, 0, ""});
    EXPECT_EQ(bytes("pa"), imageOf(aLayout, 12));
    // The null pointer constant stores the null image; another number names
    // no element: refused, the pointer unchanged.
    run({"pa = 0", 1003, 0, "NULL"});
    EXPECT_EQ(bytes("pa"), std::vector<std::uint8_t>(16, 0));
    run({"pa = 5", 1003, 10000, "ZEMT0051E The pointer to shared data is not valid."});
    EXPECT_EQ(bytes("pa"), imageOf(aLayout, 9));
    // A private pointer knows no thread or phase: it never becomes a pointer
    // to shared data. Refused when validated, naming it; nothing written.
    const Row privates[] = {
        {"pa = mine", 11000, 0, "ZEMT0012E The type of mine cannot be used here."},
        {"pb = mb", 11000, 0, "ZEMT0012E The type of mb cannot be used here."},
        {"pa = &mine[1]", 11000, 0, "ZEMT0012E The type of &mine[1] cannot be used here."},
    };
    for (const Row& r : privates) {
        run(r);
        EXPECT_EQ(bytes("pa"), imageOf(aLayout, 9)) << r.text;
        EXPECT_EQ(bytes("pb"), imageOf(bLayout, 0)) << r.text;
    }
}

TEST_P(UpcRoadTest, TheTreeOfASharedArrayShowsTheStoppedThreadsElements)
{
    for (const Layout& l : {aLayout, bLayout, cLayout}) {
        SCOPED_TRACE(l.name);
        Tree tree;
        ASSERT_NO_FATAL_FAILURE(openTree(l.name, tree));
        auto& [rep, type, result, root] = tree;
        UBYTE1* whole = nullptr;
        EXPECT_EQ(dbg.format(root, 0, result, &whole, 256), 1012);
        UBYTE4 count = 0;
        BYTE4 first = -1;
        EXPECT_EQ(dbg.arrayInfo(result, root, &count, &first), 0);
        EXPECT_EQ(count, l.count);
        EXPECT_EQ(first, 1);
        const int base = l.name[0] == 'a' ? 100 : l.name[0] == 'b' ? 10 : 7;
        for (unsigned i = 0; i < l.count; ++i) {
            UpdateTreeNode* element = nullptr;
            // The host counts elements from 1.
            ASSERT_EQ(dbg.arrayElement(result, root, i + 1, &element), 0) << i;
            UBYTE1* value = nullptr;
            dbg.format(element, 0, result, &value, 256);
            const std::string shown = value != nullptr ? reinterpret_cast<const char*>(value) : "<null>";
            // Another thread's element is never shown as a number: it shows
            // the load error its expression meets.
            if (ownerOf(l, i) == stopped)
                EXPECT_EQ(shown, std::to_string(base + static_cast<int>(i))) << i;
            else
                EXPECT_EQ(shown, elsewhere(ownerOf(l, i))) << i;
            release({element}, nullptr, nullptr, nullptr);
        }
        release({root}, result, type, rep);
    }
}

TEST_P(UpcRoadTest, AnElementOfTheTreeIsChangedOnlyOnTheStoppedThread)
{
    Tree tree;
    ASSERT_NO_FATAL_FAILURE(openTree("a", tree));
    auto& [rep, type, result, root] = tree;
    UBYTE1* whole = nullptr;
    EXPECT_EQ(dbg.format(root, 0, result, &whole, 256), 1012);
    const std::uint64_t start = file.find("THREADS")->address;
    // a[8] (element 9 of the tree) lives on thread 1: changed in its part.
    UpdateTreeNode* local = nullptr;
    ASSERT_EQ(dbg.arrayElement(result, root, 9, &local), 0);
    char seventySeven[] = "77";
    EXPECT_EQ(dbg.update(file.context(), result, local, 2, reinterpret_cast<UBYTE1*>(seventySeven)), 0);
    EXPECT_EQ(bytes("a"), (std::vector<std::uint8_t>{0, 0, 0, 102, 0, 0, 0, 103, 0, 0, 0, 77,
                                                     0, 0, 0, 109, 0, 0, 0, 0,   0, 0, 0, 0}));
    // a[4] (element 5) lives on thread 2: refused, nothing written.
    const std::vector<std::uint8_t> before = host->memory().bytes(start, 0x100);
    UpdateTreeNode* remote = nullptr;
    ASSERT_EQ(dbg.arrayElement(result, root, 5, &remote), 0);
    char one[] = "1";
    EXPECT_NE(dbg.update(file.context(), result, remote, 2, reinterpret_cast<UBYTE1*>(one)), 0);
    EXPECT_EQ(host->memory().bytes(start, 0x100), before);
    release({remote, local, root}, result, type, rep);
}

TEST_P(UpcRoadTest, SharedTypesAreNamedWithTheirBlockFactors)
{
    using QueryResultType = UBYTE2 (*)(StackItem*, UpdateTreeNode*, UBYTE2*, UBYTE2**, UBYTE2**, UBYTE2*, UBYTE1**);
    // Word 11 of main's table, as a host takes it.
    const auto query = reinterpret_cast<QueryResultType>(evaluator.word(11));
    ASSERT_NE(query, nullptr);
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        // The type, then the shared suffix with the block factor: none for
        // 1, [] for all on thread 0.
        {"a", "int[14] shared [2]"},   {"a[2]", "int shared [2]"}, {"*pa", "int shared [2]"},
        {"&a[2]", "int shared [2] *"}, {"pa", "int shared [2] *"}, {"pa + 1", "int shared [2] *"},
        {"b", "int[7] shared"},        {"pb", "int shared *"},     {"c", "int[3] shared []"},
        {"&c[1]", "int shared [] *"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Tree tree;
        ASSERT_NO_FATAL_FAILURE(openTree(c.text, tree));
        auto& [rep, type, result, root] = tree;
        UBYTE2 count = 0, defaultRep = 0;
        UBYTE2* reps = nullptr;
        UBYTE2* kinds = nullptr;
        UBYTE1* typeName = nullptr;
        ASSERT_EQ(query(result, root, &count, &reps, &kinds, &defaultRep, &typeName), 0);
        EXPECT_STREQ(reinterpret_cast<const char*>(typeName), c.name);
        release({root}, result, type, rep);
    }
}

// MYTHREAD and THREADS are values of the running program, not variables:
// a store, a compound store or a step into either is refused when
// validated, naming it, and nothing is written (a changed MYTHREAD would
// have every later element read on the wrong thread). Both still read.
TEST_P(UpcRoadTest, MythreadAndThreadsAreRefusedAsReceivers)
{
    const auto refusal = [](const char* name) {
        return "ZEMT0080E " + std::string(name) + " cannot be changed: it has no storage of its own in the program.";
    };
    const struct {
        const char* text;
        const char* name;
    } refused[] = {{"MYTHREAD = 0", "MYTHREAD"},   {"THREADS = 1", "THREADS"},
                   {"MYTHREAD++", "MYTHREAD"},     {"++THREADS", "THREADS"},
                   {"THREADS--", "THREADS"},       {"--MYTHREAD", "MYTHREAD"},
                   {"MYTHREAD += 1", "MYTHREAD"},  {"THREADS *= 2", "THREADS"},
                   {"(MYTHREAD) = 0", "MYTHREAD"}, {"MYTHREAD -= MYTHREAD", "MYTHREAD"}};
    for (const auto& r : refused) {
        fresh();
        const std::uint64_t start = file.find("THREADS")->address;
        const std::vector<std::uint8_t> before = host->memory().bytes(start, 0x100);
        host->clearCalls();
        run({r.text, 11000, 0, refusal(r.name)});
        EXPECT_EQ(host->memory().bytes(start, 0x100), before) << r.text;
        EXPECT_EQ(host->callCount(HS_Expr2WriteMemory), 0u) << r.text;
    }
    run({"MYTHREAD", 0, 0, "1"});
    run({"THREADS * 2", 0, 0, "6"});
    run({"b[1] + MYTHREAD", 0, 0, "12"});
}

// A compound store into a pointer to shared data steps it through the
// layout's blocks and threads and writes its whole image, as p = p + n
// does; nothing it points at is read.
// A pointer to shared data whose thread the program cannot have: every
// use of it says it is not valid, as a load through it does, and a store
// that steps it writes nothing.
TEST_P(UpcRoadTest, APointerToSharedDataThatIsNotValidSaysSoWhereverItIsUsed)
{
    std::vector<std::uint8_t> invalid;
    beforeRun = [&] {
        const ProgramFile::Variable* pa = file.find("pa");
        ASSERT_NE(pa, nullptr);
        host->memory().storeBigEndian(pa->address + 8, 7, 4); // thread 7 of 3
        invalid = bytes("pa");
    };
    const std::string notValid = "ZEMT0051E The pointer to shared data is not valid.";
    const Row rows[] = {
        {"*pa", 0, 10000, notValid},        {"pa + 1", 0, 10000, notValid},      {"1 + pa", 0, 10000, notValid},
        {"pa - 1", 0, 10000, notValid},     {"pa[1]", 0, 10000, notValid},       {"pa - &a[1]", 0, 10000, notValid},
        {"&a[1] - pa", 0, 10000, notValid}, {"(long)pa", 0, 10000, notValid},    {"pa += 1", 1003, 10000, notValid},
        {"++pa", 1003, 10000, notValid},    {"pa--", 1003, 10000, notValid},     {"pa = pa + 2", 1003, 10000, notValid},
        {"*pa = 5", 1003, 10000, notValid}, {"pa == &a[1]", 0, 10000, notValid}, {"pa < &a[3]", 0, 10000, notValid},
    };
    for (const Row& r : rows) {
        run(r);
        EXPECT_EQ(bytes("pa"), invalid) << r.text;
    }
    // The null pointer to shared data is the number 0.
    beforeRun = [&] { host->memory().store(file.find("pa")->address, std::vector<std::uint8_t>(16, 0)); };
    run({"(long)pa", 0, 0, "0"});
    run({"pa == 0", 0, 0, "1"});
}

TEST_P(UpcRoadTest, CompoundStoresStepPointersToSharedDataAsAnAdditionDoes)
{
    const struct {
        const char* text;
        const Layout& layout;
        const char* pointer;
        unsigned element;
    } steps[] = {{"pa += 1", aLayout, "pa", 10}, {"pa -= 3", aLayout, "pa", 6}, {"pa += 4", aLayout, "pa", 13},
                 {"pb += 4", bLayout, "pb", 4},  {"pb += 6", bLayout, "pb", 6}, {"pa -= 9", aLayout, "pa", 0}};
    for (const auto& s : steps) {
        fresh(); // the program's addresses, for the expected value
        run({s.text, 1003, 0, pointerTo(s.layout, s.element)});
        EXPECT_EQ(bytes(s.pointer), imageOf(s.layout, s.element)) << s.text;
    }
    // pb = b: stepped twice from b[4], through its value kept.
    run({"(pb += 4) - 2 == &b[2]", 1003, 0, "1"});
    EXPECT_EQ(bytes("pb"), imageOf(bLayout, 4));
}

// A structure whose members sit at offsets 0, 2, 4, 8 and 16 (24 bytes), in
// arrays of block factors 1, 3 and [], and one shared scalar, on each
// stopped thread. Member m of element k holds 10 * k + m + 1. Each member
// is read, addressed and stored in the thread and phase of its element.
TEST_P(UpcRoadTest, MembersOfSharedStructuresAreReadAddressedAndStoredInTheirElementsThread)
{
    struct Member {
        const char* name;
        unsigned offset;
    };
    const Member members[] = {{"c", 0}, {"h", 2}, {"i", 4}, {"d", 8}, {"e", 16}};
    const Layout layouts[] = {{"s1", 1, 7}, {"s3", 3, 7}, {"sz", 0, 7}, {"one", 0, 1}};
    auto initialiser = [&](unsigned k) {
        std::string text = "{";
        for (unsigned m = 0; m < 5; ++m)
            text += (m ? ", " : "") + std::to_string(10 * k + m + 1);
        return text + "}";
    };
    for (unsigned thread : {0u, 1u}) {
        std::string text = "language upc\nthreads 3;\nmythread " + std::to_string(thread) +
                           ";\nstruct s { unsigned char c; short h; int i; long long d; char e; };\n";
        for (const Layout& l : layouts) {
            if (l.count == 1) {
                text += "shared struct s one = " + initialiser(0) + ";\n";
                continue;
            }
            text += std::string("shared ") +
                    (l.factor == 3   ? "[3] "
                     : l.factor == 0 ? "[] "
                                     : "") +
                    "struct s " + l.name + "[7] = {";
            for (unsigned k = 0; k < l.count; ++k)
                text += (k ? ", " : "") + initialiser(k);
            text += "};\n";
        }
        programText = text;
        fresh(programText);
        std::map<std::string, std::vector<std::uint8_t>> initial;
        for (const Layout& l : layouts)
            initial[l.name] = bytes(l.name);
        for (const Layout& l : layouts) {
            for (unsigned k = 0; k < l.count; ++k) {
                const std::string element = l.count == 1 ? l.name : std::string(l.name) + "[" + std::to_string(k) + "]";
                // The local place of the element, in elements, in its thread's part.
                const unsigned block = l.factor == 0 ? l.count : l.factor;
                const unsigned owner = (k / block) % threads;
                const unsigned local = (k / block / threads) * block + k % block;
                const std::string refused = "ZEMT0052E The value could not be loaded: thread " + std::to_string(owner) +
                                            " holds it, not the stopped thread " + std::to_string(thread) + ".";
                for (unsigned m = 0; m < 5; ++m) {
                    const std::string member = element + "." + members[m].name;
                    const std::string value = std::to_string(10 * k + m + 1);
                    // The member's address in the stopped thread's memory, as a number
                    // (a char's address shows its characters).
                    const std::string address =
                        std::to_string(file.find(l.name)->address + 24ull * local + members[m].offset);
                    const bool character = members[m].name[0] == 'c' || members[m].name[0] == 'e';
                    const std::string read = member + " + 0", store = member + " = 99",
                                      at = "(unsigned long)&" + member, through = "*&" + member + " + 0";
                    // & of a member of shared data is a pointer to shared
                    // data (of indefinite block size: phase 0) in the
                    // thread that holds the element, whichever thread that is.
                    char shared[64];
                    std::snprintf(shared, sizeof shared,
                                  GetParam() == 64 ? "thread %u, phase 0, 0x%016llX" : "thread %u, phase 0, 0x%08llX",
                                  owner, std::stoull(address));
                    run({("&" + member).c_str(), 0, 0, shared});
                    if (owner == thread) {
                        run({read.c_str(), 0, 0, value});
                        run({through.c_str(), 0, 0, value});
                        run({at.c_str(), 0, 0, address});
                        run({store.c_str(), 1003, 0, character ? "" : "99"});
                        // Only the member's bytes changed, in the element's place.
                        std::vector<std::uint8_t> expected = initial.at(l.name);
                        const unsigned size = m == 0 || m == 4 ? 1 : m == 1 ? 2 : m == 2 ? 4 : 8;
                        const unsigned at0 = 24 * local + members[m].offset;
                        for (unsigned j = 0; j < size; ++j)
                            expected[at0 + j] = j + 1 == size ? 99 : 0;
                        EXPECT_EQ(bytes(l.name), expected) << store;
                    } else {
                        run({read.c_str(), 0, 10000, refused});
                        run({through.c_str(), 0, 10000, refused});
                        run({store.c_str(), 1003, 10000, refused});
                    }
                }
            }
        }
    }
}

// A member of a member of shared data is shared data too: its address is a
// pointer to shared data in the element's thread, phase 0, and an array in
// it is shown where the stopped thread holds it.
TEST_P(UpcRoadTest, MembersOfMembersOfSharedStructuresArePointedToInTheirElementsThread)
{
    programText = "language upc\nthreads 2;\nmythread 1;\nstruct in2 { short s; int v[2]; };\n"
                  "struct p3 { int a; struct in2 n; char c; };\n"
                  "shared [3] struct p3 q[6] = {{1, {2, {3, 4}}, 5}, {6, {7, {8, 9}}, 10}, {11, {12, {13, 14}}, 15}, "
                  "{16, {17, {18, 19}}, 20}, {21, {22, {23, 24}}, 25}, {26, {27, {28, 29}}, 30}};\n";
    fresh(programText);
    // Each thread's part starts at q's address; an element is 20 bytes, n at
    // 4 in it and s at 0 in n. q[5] is thread 1's third element, q[1]
    // thread 0's second.
    const unsigned long long q = file.find("q")->address;
    auto shared = [&](unsigned thread, unsigned long long at) {
        char text[64];
        std::snprintf(text, sizeof text,
                      GetParam() == 64 ? "thread %u, phase 0, 0x%016llX" : "thread %u, phase 0, 0x%08llX", thread, at);
        return std::string(text);
    };
    const std::string refused = "ZEMT0052E The value could not be loaded: thread 0 holds it, not the stopped thread 1.";
    const Row rows[] = {
        {"&q[5].n", 0, 0, shared(1, q + 40 + 4)},
        {"&q[5].n.s", 0, 0, shared(1, q + 40 + 4)},
        {"&q[1].n.s", 0, 0, shared(0, q + 20 + 4)},
        {"*&q[5].n.s + 0", 0, 0, "27"},
        {"(*&q[5].n).s + 0", 0, 0, "27"},
        {"*&q[1].n.s + 0", 0, 10000, refused},
        {"q[5].n.v[1] + 0", 0, 0, "29"},
        {"(*&q[5].n).v[0] + 0", 0, 0, "28"},
        {"&q[1].n.s == &(&q[1])->n.s", 0, 0, "1"},
        {"&q[5].c - &q[5].c", 0, 0, "0"},
        // An element of an array member: its address is a pointer to shared
        // data in the element's thread, read where the stopped thread holds
        // it and refused where another thread does.
        {"*&q[5].n.v[1] + 0", 0, 0, "29"},
        {"&q[5].n.v[1] == &q[5].n.v[0] + 1", 0, 0, "1"},
        {"&q[1].n.v[1]", 0, 0, shared(0, q + 20 + 4 + 4 + 4)},
        {"*&q[1].n.v[1] + 0", 0, 10000, refused},
        {"&q[1].n.v[1] - &q[1].a", 0, 0, "3"},
        {"q[1].n.v + 1", 0, 0, shared(0, q + 20 + 4 + 4 + 4)},
        {"&q[1].n.v", 0, 0, shared(0, q + 20 + 4 + 4)},
        {"*(q[5].n.v + 1) + 0", 0, 0, "29"},
        {"&(&q[5])->n.v[1] == *&(&q[5])->n.v + 1", 0, 0, "1"},
        {"q[5].n.v[1] = 99", 1003, 0, "99"},
        {"q[1].n.v[1] = 99", 1003, 10000, refused},
    };
    for (const Row& r : rows)
        run(r);
    // An array inside an element the stopped thread holds shows its
    // elements.
    const std::pair<const char*, const char*> aggregates[] = {{"q[5].n.v", "{ 28, 29 }"}, {"q[4].n.v", "{ 23, 24 }"}};
    for (const auto& [text, shown] : aggregates) {
        SCOPED_TRACE(text);
        Tree tree;
        ASSERT_NO_FATAL_FAILURE(treeOf(text, tree));
        auto& [rep, type, result, root] = tree;
        UBYTE1* whole = nullptr;
        EXPECT_EQ(dbg.format(root, 0, result, &whole, 256), 1012);
        EXPECT_STREQ(reinterpret_cast<const char*>(whole), shown);
        release({root}, result, type, rep);
    }
}

// A shared array taken as a pointer to its first element (a whole array, a
// row of a member array) is that pointer to shared data, in the array's
// thread, as the analysis types it.
TEST_P(UpcRoadTest, SharedArraysTakenAsPointersKeepTheirThread)
{
    programText = "language upc\nthreads 2;\nmythread 1;\nshared [2] int a[8] = {0, 1, 2, 3, 4, 5, 6, 7};\n"
                  "struct mm { int k; int m[2][3]; };\n"
                  "shared [1] struct mm q[2] = {{1, {{2, 3, 4}, {5, 6, 7}}}, {8, {{9, 10, 11}, {12, 13, 14}}}};\n";
    fresh(programText);
    const unsigned long long a = file.find("a")->address, q = file.find("q")->address;
    auto shared = [&](unsigned thread, unsigned phase, unsigned long long at) {
        char text[64];
        std::snprintf(text, sizeof text,
                      GetParam() == 64 ? "thread %u, phase %u, 0x%016llX" : "thread %u, phase %u, 0x%08llX", thread,
                      phase, at);
        return std::string(text);
    };
    // q[0] is thread 0's first element, q[1] thread 1's: m at 4, rows of 12.
    const Row rows[] = {
        {"*&a", 0, 0, shared(0, 0, a)},
        {"(a)", 0, 0, shared(0, 0, a)},
        {"+a == &a[0]", 0, 0, "1"},
        {"q[1].m[1] + 1", 0, 0, shared(1, 0, q + 4 + 12 + 4)},
        {"q[0].m[1] + 2", 0, 0, shared(0, 0, q + 4 + 12 + 8)},
        {"*(q[1].m[1] + 1)", 0, 0, "13"},
        {"q[1].m + 1", 0, 0, shared(1, 0, q + 4 + 12)},
        {"(q[1].m + 1)[0][2]", 0, 0, "14"},
        {"&q[0].m[1][2] - &q[0].k", 0, 0, "6"},
        {"q[1].m[0][1] = 99", 1003, 0, "99"},
    };
    for (const Row& r : rows)
        run(r);
}

// A member changed through the tree of an array of shared structures: the
// element's node, then the member's, is updated in the element's thread.
TEST_P(UpcRoadTest, AMemberOfAnElementOfASharedArrayIsChangedThroughTheTree)
{
    programText = "language upc\nthreads 3;\nmythread 1;\nstruct p2 { int a; int b; char c; };\n"
                  "shared [2] struct p2 ps[6] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {13, 14, 15}, "
                  "{16, 17, 18}};\n";
    fresh(programText);
    Tree tree;
    ASSERT_NO_FATAL_FAILURE(treeOf("ps", tree));
    auto& [rep, type, result, root] = tree;
    UBYTE1* whole = nullptr;
    EXPECT_EQ(dbg.format(root, 0, result, &whole, 256), 1012);
    // ps[3] (element 4 of the tree) lives on thread 1 at phase 1: its part's
    // second element.
    UpdateTreeNode* element = nullptr;
    ASSERT_EQ(dbg.arrayElement(result, root, 4, &element), 0);
    EXPECT_EQ(dbg.format(element, 0, result, &whole, 256), 1012);
    UBYTE4 count = 0;
    ASSERT_EQ(dbg.structInfo(result, element, &count), 0);
    ASSERT_EQ(count, 3u);
    UpdateTreeNode* b = nullptr;
    UBYTE1* memberName = nullptr;
    ASSERT_EQ(dbg.structElement(result, element, 2, &b, &memberName), 0);
    char value[] = "77";
    EXPECT_EQ(dbg.update(file.context(), result, b, 2, reinterpret_cast<UBYTE1*>(value)), 0);
    EXPECT_EQ(bytes("ps"),
              (std::vector<std::uint8_t>{0, 0, 0, 7, 0, 0, 0, 8, 9, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 77, 12, 0, 0, 0}));
    UBYTE1* shown = nullptr;
    EXPECT_EQ(dbg.format(b, 0, result, &shown, 256), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(shown), "77");
    release({b, element, root}, result, type, rep);
}

// Pointers to shared data are subtracted, compared and assigned only when
// they point to the same type of the same block factor: any other pair is
// refused, naming both types, and nothing is stored.
TEST_P(UpcRoadTest, PointersToSharedDataOfOtherBlockFactorsOrTypesAreRefused)
{
    struct Pointer {
        const char* name;
        const char* type;
    };
    const Pointer pointers[] = {{"p1", "int shared *"},
                                {"p2", "int shared [2] *"},
                                {"p3", "int shared [3] *"},
                                {"pz", "int shared [] *"},
                                {"f1", "float shared *"}};
    programText = "language upc\nthreads 3;\nmythread 1;\n"
                  "shared int b[6];\nshared [2] int a2[6];\nshared [3] int a3[6];\nshared [] int az[6];\n"
                  "shared float fb[6];\n"
                  "shared int *p1 = &b[4];\nshared [2] int *p2 = &a2[3];\nshared [3] int *p3 = &a3[4];\n"
                  "shared [] int *pz = &az[2];\nshared float *f1 = &fb[1];\n";
    for (const Pointer& x : pointers) {
        for (const Pointer& y : pointers) {
            const bool same = &x == &y;
            for (const char* op : {" - ", " == ", " < ", " = "}) {
                const std::string text = std::string(x.name) + op + y.name;
                const bool store = std::string(op) == " = ";
                if (same) {
                    const std::string value = std::string(op) == " - " || std::string(op) == " < " ? "0" : "1";
                    run({text.c_str(), static_cast<UBYTE2>(store ? 1003 : 0), 0, store ? "" : value});
                } else {
                    run({text.c_str(), 11000, 0,
                         std::string("ZEMT0219E The types ") + x.type + " and " + y.type +
                             " differ: pointers to shared data of different types or block factors are not "
                             "subtracted, compared or assigned."});
                }
            }
        }
    }
    // The same layout reached another way is taken; another is not.
    const std::string differ =
        " differ: pointers to shared data of different types or block factors are not subtracted, compared or "
        "assigned.";
    const Row rows[] = {
        {"&a2[5] - p2", 0, 0, "2"},
        {"p3 == &a3[4]", 0, 0, "1"},
        {"pz == &az[2]", 0, 0, "1"},
        {"&b[1] - &fb[1]", 11000, 0, "The types int shared * and float shared *" + differ},
        {"&a3[1] == &az[1]", 11000, 0, "The types int shared [3] * and int shared [] *" + differ},
        {"p2 = &a3[0]", 11000, 0, "The types int shared [2] * and int shared [3] *" + differ},
    };
    for (const Row& r : rows)
        run(r);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, UpcRoadTest, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

} // namespace
