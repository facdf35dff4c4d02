// Shared structures of UPC and pointers to them through the entry points a
// host calls, in programs of 32- and 64-bit addresses: data/upc_shared.txt,
// made by gen/gen_upc_shared.py from a model of UPC's layout (element i of
// shared [B] T x[N] on thread (i / B) % THREADS at phase i % B). Each
// program holds an array ps of seven 32-byte structures at one block factor,
// a pointer pp to its first element and a pointer pm to shared int, at
// several thread counts and stopped threads. Every member and every element
// of an array member is addressed, read and stored through ps[k], pp[k],
// (pp + k)-> and (*(pp + k)); pointers to elements and members are
// assigned, compared and subtracted.
// A row validates once and evaluates as a host does; a refused row changes
// no byte of the program.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StatementTable.h"
#include "TabSeparatedRows.h"
#include "testhost/LoadedEvaluator.h"
#include "testhost/ProgramFile.h"
#include "testhost/RoadEntries.h"
#include "testhost/TestHost.h"

namespace {

constexpr UBYTE4 upcLanguage = 15;
const UBYTE1* const locale = reinterpret_cast<const UBYTE1*>("en_US");

// The program of a row's THREADS, MYTHREAD and block factor ("[]" for
// indefinite block size). Element k's members hold 100k + 1 ... 100k + 7.
std::string programOf(const std::string& threads, const std::string& mythread, const std::string& factor)
{
    std::string text = "language upc\nthreads " + threads + ";\nmythread " + mythread +
                       ";\nstruct pt { int a; short s; double d; int v[3]; int b; };\n";
    const std::string shared = "shared " + (factor == "[]" ? std::string("[] ") : "[" + factor + "] ");
    text += shared + "struct pt ps[7] = {";
    for (int k = 0; k < 7; ++k) {
        const int b = 100 * k;
        char element[128];
        std::snprintf(element, sizeof element, "%s{%d, %d, %d.5, {%d, %d, %d}, %d}", k ? ", " : "", b + 1, b + 2, b + 3,
                      b + 4, b + 5, b + 6, b + 7);
        text += element;
    }
    text += "};\n" + shared + "struct pt *pp = &ps[0];\nshared [] int *pm;\n";
    return text;
}

class UpcSharedTable : public ::testing::TestWithParam<unsigned> {
protected:
    void TearDown() override
    {
        if (host_ != nullptr)
            evaluator_.terminate();
    }

    void fresh(const std::string& text)
    {
        if (host_ != nullptr)
            evaluator_.terminate();
        host_ = std::make_unique<TestHost>(false);
        ASSERT_EQ(evaluator_.initialize(*host_), 1);
        ProgramFile::Options options;
        options.bits = GetParam();
        file_ = ProgramFile::read(text, *host_, options);
    }

    std::vector<std::uint8_t> image()
    {
        std::vector<std::uint8_t> all;
        for (const char* name : {"ps", "pp"}) {
            const ProgramFile::Variable* v = file_.find(name);
            const std::vector<std::uint8_t> part = host_->memory().bytes(v->address, v->size);
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    }

    // The text an answer of the table stands for.
    std::string expected(const std::string& answer)
    {
        if (answer.rfind("err:", 0) == 0)
            return answer.substr(4);
        if (answer.rfind("fat:", 0) != 0)
            return answer;
        unsigned thread = 0, phase = 0;
        unsigned long long offset = 0;
        std::sscanf(answer.c_str() + 4, "%u:%u:%llu", &thread, &phase, &offset);
        char text[64];
        std::snprintf(text, sizeof text,
                      GetParam() == 64 ? "thread %u, phase %u, 0x%016llX" : "thread %u, phase %u, 0x%08llX", thread,
                      phase, file_.find("ps")->address + offset);
        return text;
    }

    // Validates and evaluates text as a host does and checks the statuses
    // and the value shown (or the end of the error text).
    void road(const std::string& text, UBYTE2 validation, UBYTE2 evaluation, const std::string& answer)
    {
        SCOPED_TRACE(text);
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        ASSERT_EQ(dbg_.build(reinterpret_cast<unsigned char*>(buffer.data()), file_.context(), upcLanguage, 0, &rep),
                  0);
        StackItem* type = nullptr;
        const UBYTE2 validated = dbg_.validate(rep, file_.context(), &type);
        EXPECT_EQ(validated, validation);
        StackItem* result = nullptr;
        std::string shown;
        if (validated < 10000) {
            UBYTE1* name = nullptr;
            const UBYTE2 evaluated = dbg_.evaluate(rep, file_.context(), &result, &name);
            EXPECT_EQ(evaluated, evaluation);
            if (evaluated == 0) {
                UpdateTreeNode* node = nullptr;
                EXPECT_EQ(dbg_.rootNode(result, &node), 0);
                UBYTE1* value = nullptr;
                if (node != nullptr && dbg_.format(node, 0, result, &value, 256) == 0 && value != nullptr)
                    shown = reinterpret_cast<const char*>(value);
                dbg_.release({node}, nullptr, nullptr, nullptr);
            }
        }
        if (shown.empty() && dbg_.errorText != nullptr) {
            const UBYTE1* error = dbg_.errorText(rep, locale);
            shown = error != nullptr ? reinterpret_cast<const char*>(error) : "<null>";
        }
        const std::string want = expected(answer);
        if (!shown.empty() || dbg_.errorText != nullptr) {
            EXPECT_TRUE(shown.size() >= want.size() &&
                        shown.compare(shown.size() - want.size(), want.size(), want) == 0)
                << "shown: " << shown << "\nexpected the end: " << want;
        }
        dbg_.release({}, result, type, rep);
    }

    std::unique_ptr<TestHost> host_;
    LoadedEvaluator evaluator_{NORVEXA_LIBRARY_FILE};
    RoadEntries dbg_{evaluator_};
    ProgramFile file_;
};

TEST_P(UpcSharedTable, EveryMemberAndElementAnswersAsTheLayoutGives)
{
    const std::vector<TabLine> rows = tabSeparatedRows(statementtable::dataFile("upc_shared.txt"));
    ASSERT_GT(rows.size(), 10000u) << "no table at " << statementtable::dataFile("upc_shared.txt");
    std::string loaded;
    bool stored = false;
    std::vector<std::uint8_t> initial;
    for (const TabLine& row : rows) {
        ASSERT_GE(row.fields.size(), 7u) << "line " << row.line;
        const std::vector<std::string>& f = row.fields;
        SCOPED_TRACE("line " + std::to_string(row.line) + ": threads " + f[0] + ", mythread " + f[1] + ", [" + f[2] +
                     "]");
        const std::string program = programOf(f[0], f[1], f[2]);
        if (program != loaded || stored) {
            fresh(program);
            loaded = program;
            initial = image();
        }
        const auto validation = static_cast<UBYTE2>(std::stoul(f[4]));
        const auto evaluation = static_cast<UBYTE2>(std::stoul(f[5]));
        road(f[3], validation, evaluation, f[6]);
        stored = f.size() > 7;
        if (evaluation != 0 || !stored) {
            EXPECT_EQ(image(), initial) << f[3] << " changed the program";
        }
        if (f.size() > 8)
            road(f[7], 0, f[8].rfind("err:", 0) == 0 ? 10000 : 0, f[8]);
        if (HasFatalFailure())
            return;
    }
}

// A host's walk of the nodes of shared data and of pointers to it, on the
// stopped thread 1 of 2: each node's value (or the load error its
// expression meets), its type's name and where it may be watched (or why
// not).
class UpcSharedNodes : public UpcSharedTable {
protected:
    struct Node {
        std::string value;
        UBYTE2 formatted = 0;
        UBYTE2 watched = 0;
        std::uint64_t address = 0;
        UBYTE4 size = 0;
        std::string type;
        // The node's error text after a refused watch.
        std::string why;
        // The node's place and type index as a host asks for them, and the
        // error text when they are refused.
        UBYTE2 placed = 0;
        std::string whyNoPlace;
    };

    Node look(StackItem* result, UpdateTreeNode* node)
    {
        Node n;
        UBYTE1* value = nullptr;
        n.formatted = dbg_.format(node, 0, result, &value, 256);
        n.value = value != nullptr ? reinterpret_cast<const char*>(value) : "<null>";
        EE_ADDR where{0, 0, 0};
        using WatchData = UBYTE2 (*)(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, EE_ADDR*, UBYTE4*);
        const auto watch = evaluator_.entry<WatchData>("DbgCalcWatchData");
        n.watched = watch(file_.context(), result, node, &where, &n.size);
        n.address = (static_cast<std::uint64_t>(where.addrHigh) << 32) | where.addrLow;
        if (n.watched != 0 && dbg_.nodeErrorText != nullptr) {
            const UBYTE1* text = dbg_.nodeErrorText(nullptr, node, locale);
            n.why = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
        }
        using PlaceOf = UBYTE2 (*)(const LCC_Eval_Context_Info*, StackItem*, UpdateTreeNode*, EE_ADDR*, TYPE_INDEX*);
        if (evaluator_.symbol("Dbg2CalcStackItemAddress") != nullptr) {
            const auto place = evaluator_.entry<PlaceOf>("Dbg2CalcStackItemAddress");
            TYPE_INDEX index{};
            n.placed = place(file_.context(), result, node, &where, &index);
            if (n.placed != 0 && dbg_.nodeErrorText != nullptr) {
                const UBYTE1* text = dbg_.nodeErrorText(nullptr, node, locale);
                n.whyNoPlace = text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
            }
        }
        using QueryResultType = UBYTE2 (*)(StackItem*, UpdateTreeNode*, UBYTE2*, UBYTE2**, UBYTE2**, UBYTE2*, UBYTE1**);
        const auto query = reinterpret_cast<QueryResultType>(evaluator_.word(11));
        UBYTE2 count = 0, defaultRep = 0;
        UBYTE2* reps = nullptr;
        UBYTE2* kinds = nullptr;
        UBYTE1* typeName = nullptr;
        if (query(result, node, &count, &reps, &kinds, &defaultRep, &typeName) == 0 && typeName != nullptr)
            n.type = reinterpret_cast<const char*>(typeName);
        return n;
    }

    // The root of text's value and its child k (from 1: a pointer's target,
    // a member, an array's element), and that child's child k2 when k2 > 0;
    // k < 0 for the root itself.
    Node nodeOf(const std::string& text, int k, int k2 = 0)
    {
        SCOPED_TRACE(text);
        std::string buffer = text;
        ExpressionRepresentation* rep = nullptr;
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UpdateTreeNode* root = nullptr;
        UpdateTreeNode* child = nullptr;
        UpdateTreeNode* grandchild = nullptr;
        Node n;
        UBYTE1* name = nullptr;
        if (dbg_.build(reinterpret_cast<unsigned char*>(buffer.data()), file_.context(), upcLanguage, 0, &rep) != 0 ||
            dbg_.validate(rep, file_.context(), &type) != 0 ||
            dbg_.evaluate(rep, file_.context(), &result, &name) != 0 || dbg_.rootNode(result, &root) != 0) {
            ADD_FAILURE() << "no value";
        } else if (k < 0) {
            n = look(result, root);
        } else if ((child = childOf(result, root, k)) == nullptr) {
            ADD_FAILURE() << "no node " << k;
        } else if (k2 <= 0) {
            n = look(result, child);
        } else if ((grandchild = childOf(result, child, k2)) == nullptr) {
            ADD_FAILURE() << "no node " << k2 << " of node " << k;
        } else {
            n = look(result, grandchild);
        }
        dbg_.release({grandchild, child, root}, result, type, rep);
        return n;
    }

    // A member's or element's node k (from 1) of node; null for none.
    UpdateTreeNode* childOf(StackItem* result, UpdateTreeNode* node, int k)
    {
        UpdateTreeNode* child = nullptr;
        UBYTE4 count = 0;
        UBYTE1* member = nullptr;
        if (dbg_.structInfo(result, node, &count) == 0 && count > 0)
            return dbg_.structElement(result, node, static_cast<UBYTE8>(k), &child, &member) == 0 ? child : nullptr;
        return dbg_.arrayElement(result, node, static_cast<UBYTE8>(k), &child) == 0 ? child : nullptr;
    }
};

TEST_P(UpcSharedNodes, NodesShowTheStoppedThreadsDataAndNameTheThreadThatHoldsTheRest)
{
    if (evaluator_.symbol("DbgCalcWatchData") == nullptr)
        GTEST_SKIP() << "the watch entry points are reached by name only";
    fresh("language upc\nthreads 2;\nmythread 1;\nstruct rec { int x; short y; };\n"
          "shared [2] struct rec ra[6] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};\n"
          "shared [] int c[4] = {7, 8, 9, 10};\nshared [] int *pc = &c[2];\n"
          "shared [2] int a[8] = {0, 1, 2, 3, 4, 5, 6, 7};\nshared [2] int *pa = &a[2];\n"
          "shared [2] int *pz = &a[0];\nshared [2] struct rec *pr = &ra[3];\n"
          "struct pv { int k; int w[3]; };\n"
          "shared [1] struct pv pw[4] = {{1, {2, 3, 4}}, {5, {6, 7, 8}}, {9, {10, 11, 12}}, {13, {14, 15, 16}}};\n"
          "shared [8] int whole[6] = {1, 2, 3, 4, 5, 6};\nshared [2] int m[2][3] = {{1, 2, 3}, {4, 5, 6}};\n");
    const std::string thread0 = "ZEMT0052E The value could not be loaded: thread 0 holds it, not the stopped thread 1.";
    const std::string elsewhere = "ZEMT0300E The data cannot be watched: thread 0 holds it, not the stopped thread 1.";
    const std::string spread = "ZEMT0300E The data cannot be watched: its elements lie on the storage of 2 threads.";
    const std::uint64_t a = file_.find("a")->address, ra = file_.find("ra")->address, pw = file_.find("pw")->address;
    const struct {
        const char* text;
        int child;
        int grandchild;
        // null: the load error of thread 0's data; "": a structure or
        // array; "!": a structure that shows the load error
        const char* value;
        std::uint64_t address; // 0: the watch refused
        UBYTE4 size;
        const char* type;
        // The expression that names the node on its own (its root shows
        // the node's type name); null for none.
        const char* alone;
        // The end of the error text of a refused watch.
        const std::string* why;
    } nodes[] = {
        // Elements of a shared array: thread 1 holds a[2], a[3], a[6], a[7].
        {"a", 1, 0, nullptr, 0, 0, "int shared [2]", nullptr, &elsewhere},
        {"a", 3, 0, "2", a, 4, "int shared [2]", "a[2]", nullptr},
        {"a", 8, 0, "7", a + 12, 4, "int shared [2]", "a[7]", nullptr},
        {"a[3]", -1, 0, "3", a + 4, 4, "int shared [2]", nullptr, nullptr},
        {"a", -1, 0, "", 0, 0, "int[8] shared [2]", nullptr, &spread},
        {"c", 4, 0, nullptr, 0, 0, "int shared []", nullptr, &elsewhere},
        {"c", -1, 0, "", 0, 0, "int[4] shared []", nullptr, &elsewhere},
        // Thread 0 holds the whole of an array that ends in its first
        // block, and two threads the rows of m.
        {"whole", -1, 0, "", 0, 0, "int[6] shared [8]", nullptr, &elsewhere},
        {"m", -1, 0, "", 0, 0, "int[2][3] shared [2]", nullptr, &spread},
        // Elements and members of shared structures.
        {"ra", 2, 0, "!", 0, 0, "struct rec shared [2]", nullptr, &elsewhere},
        {"ra", 3, 0, "", ra, 8, "struct rec shared [2]", "ra[2]", nullptr},
        {"ra[2]", -1, 0, "", ra, 8, "struct rec shared [2]", nullptr, nullptr},
        {"ra[3]", 2, 0, "8", ra + 12, 2, "short shared []", "ra[3].y", nullptr},
        {"ra", 4, 2, "8", ra + 12, 2, "short shared []", nullptr, nullptr},
        {"ra[3]", 1, 0, "7", ra + 8, 4, "int shared []", "ra[3].x", nullptr},
        {"ra", 2, 1, nullptr, 0, 0, "int shared []", nullptr, &elsewhere},
        // An array member and its elements: thread 1 holds pw[1] and pw[3].
        {"pw[1]", 2, 0, "", pw + 4, 12, "int[3] shared []", "pw[1].w", nullptr},
        {"pw[1].w", -1, 0, "", pw + 4, 12, "int[3] shared []", nullptr, nullptr},
        {"pw[1].w", 2, 0, "7", pw + 8, 4, "int shared []", "pw[1].w[1]", nullptr},
        {"pw[3].w", 3, 0, "16", pw + 16 + 12, 4, "int shared []", "pw[3].w[2]", nullptr},
        {"pw[0].w", 1, 0, nullptr, 0, 0, "int shared []", nullptr, &elsewhere},
        {"pw", 3, 2, "", 0, 0, "int[3] shared []", nullptr, &elsewhere},
        {"pw[2].w", -1, 0, "", 0, 0, "int[3] shared []", nullptr, &elsewhere},
        // The targets of pointers to shared data.
        {"pa", 1, 0, "2", a, 4, "int shared [2]", "*pa", nullptr},
        {"pz", 1, 0, nullptr, 0, 0, "int shared [2]", nullptr, &elsewhere},
        {"pc", 1, 0, nullptr, 0, 0, "int shared []", nullptr, &elsewhere},
        {"pr", 1, 0, "", ra + 8, 8, "struct rec shared [2]", "*pr", nullptr},
        {"*pr", 2, 0, "8", ra + 12, 2, "short shared []", "pr->y", nullptr},
    };
    for (const auto& expected : nodes) {
        SCOPED_TRACE(std::string(expected.text) + " node " + std::to_string(expected.child) + "." +
                     std::to_string(expected.grandchild));
        const Node n = nodeOf(expected.text, expected.child, expected.grandchild);
        const bool aggregate = expected.value != nullptr && (*expected.value == '\0' || *expected.value == '!');
        const bool kept = expected.value == nullptr || *expected.value == '!';
        EXPECT_EQ(n.formatted, aggregate ? 1012 : 0);
        if (kept || !aggregate) {
            EXPECT_EQ(n.value, kept ? thread0 : expected.value);
        }
        if (expected.address != 0) {
            EXPECT_EQ(n.watched, 0);
            EXPECT_EQ(n.address, expected.address);
            EXPECT_EQ(n.size, expected.size);
        } else {
            EXPECT_EQ(n.watched, 10000);
            ASSERT_NE(expected.why, nullptr);
            if (dbg_.nodeErrorText != nullptr) {
                EXPECT_TRUE(n.why.size() >= expected.why->size() &&
                            n.why.compare(n.why.size() - expected.why->size(), expected.why->size(), *expected.why) ==
                                0)
                    << n.why;
            }
        }
        // A place refused says why: for another thread's element or member,
        // the thread that holds it.
        if (n.placed != 0 && dbg_.nodeErrorText != nullptr) {
            EXPECT_NE(n.whyNoPlace.find("ZEMT0301E The place and type of the data cannot be given: "),
                      std::string::npos)
                << n.whyNoPlace;
            if (expected.why == &elsewhere && expected.child > 0) {
                EXPECT_NE(n.whyNoPlace.find("thread 0 holds it, not the stopped thread 1."), std::string::npos)
                    << n.whyNoPlace;
            }
        }
        if (expected.why == &elsewhere) {
            EXPECT_NE(n.placed, 0);
        }
        EXPECT_EQ(n.type, expected.type);
        // The node and the expression that names it show one type.
        if (expected.alone != nullptr) {
            SCOPED_TRACE(expected.alone);
            EXPECT_EQ(nodeOf(expected.alone, -1).type, expected.type);
        }
    }
    // A pointer to shared data is watched in its own 16 bytes.
    for (const char* pointer : {"pa", "pc", "pr"}) {
        SCOPED_TRACE(pointer);
        const Node n = nodeOf(pointer, -1);
        EXPECT_EQ(n.watched, 0);
        EXPECT_EQ(n.address, file_.find(pointer)->address);
        EXPECT_EQ(n.size, 16u);
        EXPECT_EQ(n.type.substr(n.type.size() - 2), " *");
    }
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, UpcSharedNodes, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(AddressSizes, UpcSharedTable, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
