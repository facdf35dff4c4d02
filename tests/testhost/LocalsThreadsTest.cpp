// Locals views on several host threads at once: each thread builds,
// refreshes, walks (every variable's name, value and root node formatted)
// and frees views of a program of its own, while other threads evaluate
// expressions. Every walk must read as it does on one thread. Built and run
// with ThreadSanitizer by scripts/tsan.sh.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "HostStatusCodes.h"
#include "ThreadBarrier.h"
#include "api/ErrorTextEntryPoints.h"
#include "api/ExpressionEntryPoints.h"
#include "api/LocalsEntryPoints.h"
#include "api/PluginEntryPoints.h"
#include "api/TreeNodeEntryPoints.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHostFixture.h"

namespace {

// The variables of one thread's program: its statics, seen by a view that
// walks into the file scope.
std::string programText(unsigned n)
{
    std::string text = "language c\n";
    text += "int a = " + std::to_string(3 + n) + ";\n";
    text += "int b = 4;\n";
    text += "int arr[3] = {10, 20, " + std::to_string(30 + n) + "};\n";
    text += "struct point { int x; char c; } pt = {" + std::to_string(n) + ", 'b'};\n";
    for (unsigned k = 0; k < 200; ++k)
        text += "int v" + std::to_string(k) + " = " + std::to_string(k * 7 + n) + ";\n";
    return text;
}

std::string text(const UBYTE1* t)
{
    return t != nullptr ? reinterpret_cast<const char*>(t) : "<null>";
}

// A node's status and text in the default representation.
std::string shown(UpdateTreeNode* node, StackItem* item)
{
    UBYTE1* formatted = nullptr;
    const UBYTE2 status = DbgFormatTreeValue2a(node, 0, item, &formatted, 4096);
    return std::to_string(status) + " " + text(formatted);
}

class LocalsThreadsTest : public TestHostFixture {
protected:
    static constexpr unsigned viewThreads = 4;
    static constexpr unsigned evaluatingThreads = 2;
    static constexpr unsigned rounds = 20;

    LocalsThreadsTest() : TestHostFixture(false) {}

    void SetUp() override
    {
        TestHostFixture::SetUp();
        for (unsigned n = 0; n < viewThreads + evaluatingThreads; ++n) {
            ProgramFile::Options options;
            options.section = n + 1;
            programs.push_back(std::make_unique<ProgramFile>(ProgramFile::read(programText(n), host, options)));
        }
        ASSERT_EQ(DbgInitialize(&host.table()), 1);
    }

    void TearDown() override
    {
        DbgTerminateRunTime();
        TestHostFixture::TearDown();
    }

    // One view of a program built, refreshed twice, walked and freed: each
    // variable's name, change status and root node's text (its members' for
    // a structure, its elements' for an array), one line each.
    static std::string walk(const ProgramFile& program)
    {
        LocalsRepresentation* view = nullptr;
        const UBYTE4 count = DbgBuildLocalVariables(program.context(), program.languageCode(), &view, 1);
        if (view == nullptr)
            return "no view\n";
        std::string r = std::to_string(count) + " variables\n";
        DbgRefreshLocalVariableFrame(view, program.context(), 0);
        DbgRefreshLocalVariables(view, program.context());
        for (UBYTE4 i = 0; i <= count; ++i) {
            const UBYTE1* name = nullptr;
            StackItem* value = nullptr;
            if (DbgGetLocalVariable(view, i, &name, &value) == 0) {
                r += "end at " + std::to_string(i) + "\n";
                break;
            }
            StackItem* again = nullptr;
            const UBYTE2 status = DbgGetLocalValue(view, i, &again);
            r += text(name) + " " + std::to_string(status) + (again == value ? "" : " another value") + ":";
            UpdateTreeNode* root = nullptr;
            const UBYTE2 rooted = DbgBuildRootNodeInfo(value, &root);
            if (rooted != 0 || root == nullptr) {
                r += " root " + std::to_string(rooted) + "\n";
                continue;
            }
            r += " " + shown(root, value);
            UBYTE4 members = 0;
            BYTE4 first = 0;
            if (DbgQueryArrayInfo(value, root, &members, &first) == 0) {
                for (UBYTE8 k = 1; k <= members; ++k) {
                    UpdateTreeNode* element = nullptr;
                    if (Dbg2QueryArrayElementInfo(value, root, k, &element) != 0 || element == nullptr)
                        continue;
                    r += " [" + std::to_string(k) + "]=" + shown(element, value);
                    DbgFreeTreeNodeInfo(element);
                }
            } else if (DbgQueryStructInfo(value, root, &members) == 0) {
                // Members are numbered from 1.
                for (UBYTE8 m = 1; m <= members; ++m) {
                    UpdateTreeNode* member = nullptr;
                    UBYTE1* memberName = nullptr;
                    if (Dbg2QueryStructElementInfo(value, root, m, &member, &memberName) != 0 || member == nullptr)
                        continue;
                    r += " " + text(memberName) + "=" + shown(member, value);
                    DbgFreeTreeNodeInfo(member);
                }
            }
            DbgFreeTreeNodeInfo(root);
            r += "\n";
        }
        DbgFreeLocalVariables(view);
        return r;
    }

    // a + b * arr[2] evaluated and its result shown.
    static std::string evaluate(const ProgramFile& program)
    {
        std::string buffer = "a + b * arr[2]";
        ExpressionRepresentation* rep = nullptr;
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        std::string r =
            "build " +
            std::to_string(DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(buffer.data()), program.context(),
                                              static_cast<UBYTE4>(program.languageCode()), 0, &rep));
        if (rep == nullptr)
            return r;
        r += " validate " + std::to_string(DbgValidateExpr(rep, program.context(), &type));
        r += " evaluate " + std::to_string(DbgEvaluateExpr(rep, program.context(), &result, &name));
        UpdateTreeNode* root = nullptr;
        if (result != nullptr && DbgBuildRootNodeInfo(result, &root) == 0 && root != nullptr) {
            r += " " + shown(root, result);
            DbgFreeTreeNodeInfo(root);
        } else {
            r += " " + text(DbgExtendedErrorInfo(rep, reinterpret_cast<const UBYTE1*>("en_US")));
        }
        DbgFreeEvalResultInfo(result);
        DbgFreeTypeResultInfo(type);
        DbgFreeExprIntRep(rep);
        return r;
    }

    std::vector<std::unique_ptr<ProgramFile>> programs;
};

TEST_F(LocalsThreadsTest, ViewsBuiltWalkedAndFreedOnEveryThreadWhileOthersEvaluate)
{
    // What each thread must see, from one thread.
    std::vector<std::string> expected;
    for (unsigned n = 0; n < programs.size(); ++n)
        expected.push_back(n < viewThreads ? walk(*programs[n]) : evaluate(*programs[n]));
    // The first thread's walk as a reader checks it: every variable listed
    // and shown, the structure and the array through their members.
    EXPECT_NE(expected[0].find("204 variables\n"), std::string::npos) << expected[0];
    EXPECT_NE(expected[0].find("\na 1: 0 3\n"), std::string::npos) << expected[0];
    EXPECT_NE(expected[0].find("\npt 1: 1012  x=0 0 c=0 'b'\n"), std::string::npos) << expected[0];
    EXPECT_NE(expected[0].find(" [1]=0 10 [2]=0 20 [3]=0 30\n"), std::string::npos) << expected[0];
    EXPECT_EQ(expected[0].find("root"), std::string::npos) << expected[0];
    EXPECT_EQ(expected[viewThreads], "build 0 validate 0 evaluate 0 0 " + std::to_string(3 + viewThreads + 4 * 34));

    ThreadBarrier start(viewThreads + evaluatingThreads);
    std::vector<std::vector<std::string>> seen(programs.size());
    std::vector<std::thread> threads;
    for (unsigned n = 0; n < programs.size(); ++n)
        threads.emplace_back([&, n] {
            start.arrive_and_wait();
            for (unsigned r = 0; r < rounds; ++r)
                seen[n].push_back(n < viewThreads ? walk(*programs[n]) : evaluate(*programs[n]));
        });
    for (std::thread& t : threads)
        t.join();
    for (unsigned n = 0; n < programs.size(); ++n) {
        ASSERT_EQ(seen[n].size(), rounds);
        for (unsigned r = 0; r < rounds; ++r)
            EXPECT_EQ(seen[n][r], expected[n]) << "thread " << n << ", round " << r;
    }
}

} // namespace
