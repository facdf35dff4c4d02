// Shared structures of UPC and pointers to them through the entry points a
// host calls, in programs of 32- and 64-bit addresses: data/upc_shared.txt,
// made by gen/gen_upc_shared.py from a model of UPC's layout (element i of
// shared [B] T x[N] on thread (i / B) % THREADS at phase i % B). Each
// program holds an array ps of seven 32-byte structures at one block factor
// and a pointer pp to its first element, at several thread counts and
// stopped threads. Every member and every element of an array member is
// addressed, read and stored through ps[k], pp[k], (pp + k)-> and
// (*(pp + k)); pointers to elements are assigned, compared and subtracted.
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
        std::snprintf(element, sizeof element, "%s{%d, %d, %d.5, {%d, %d, %d}, %d}", k ? ", " : "", b + 1, b + 2,
                      b + 3, b + 4, b + 5, b + 6, b + 7);
        text += element;
    }
    text += "};\n" + shared + "struct pt *pp = &ps[0];\n";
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
            EXPECT_TRUE(shown.size() >= want.size() && shown.compare(shown.size() - want.size(), want.size(), want) == 0)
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
        SCOPED_TRACE("line " + std::to_string(row.line) + ": threads " + f[0] + ", mythread " + f[1] + ", [" +
                     f[2] + "]");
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

INSTANTIATE_TEST_SUITE_P(AddressSizes, UpcSharedTable, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "bits" + std::to_string(info.param);
                         });

} // namespace
