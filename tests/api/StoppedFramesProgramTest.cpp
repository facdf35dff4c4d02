#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostStatusCodes.h"
#include "TabSeparatedRows.h"
#include "api/ErrorTextEntryPoints.h"
#include "api/ExpressionEntryPoints.h"
#include "api/LocalsEntryPoints.h"
#include "api/LocalsRepresentation.h"
#include "api/PluginEntryPoints.h"
#include "machine/StackItem.h"
#include "testhost/ProgramFile.h"
#include "testhost/TestHostFixture.h"

// Programs stopped inside functions, read from program files (functions,
// member functions, blocks, statics, frame lines): every name visible in
// every frame, by expression evaluated in that frame's own context (a
// recursion's outer activations included: each frame's context is a handle
// of its own), with its value, size and address, and through the
// frame's locals view, as gcc and g++ give them (gen/gen_stopped_frames.py),
// a C nested function in recursion reading its host's variables among them;
// and a Fortran internal procedure in recursion reading and changing its
// host's variables.

namespace {

// A name visible in a frame, as the table gives it.
struct Row {
    int frame = 0;
    std::string name;
    std::int64_t value = 0;
    std::uint64_t size = 0;
    std::string declared; // global, static SCOPE, auto FRAME SCOPE, member OBJECT OFFSET, static-member NAME,
                          // this OBJECT (value: this's offset in the object)
    bool expressions = false;
};

std::map<std::string, std::vector<Row>> readTable()
{
    std::map<std::string, std::vector<Row>> rows;
    for (const TabLine& row : tabSeparatedRows(NORVEXA_API_DATA "/stopped_frames.txt")) {
        const std::vector<std::string>& fields = row.fields;
        if (fields.size() != 7) {
            ADD_FAILURE() << "bad row of " << fields.size() << " fields: " << fields.at(0);
            continue;
        }
        rows[fields[0]].push_back({std::stoi(fields[1]), fields[2], std::stoll(fields[3]), std::stoull(fields[4]),
                                   fields[5], fields[6] == "1"});
    }
    return rows;
}

// The low `size` bytes of a value.
std::uint64_t truncated(std::uint64_t value, std::uint64_t size)
{
    return size >= 8 ? value : value & ((std::uint64_t{1} << (8 * size)) - 1);
}

class StoppedFramesTest : public TestHostFixture {
protected:
    StoppedFramesTest() : TestHostFixture(false) {}

    void load(const std::string& text, bool fromFile)
    {
        program = fromFile ? ProgramFile::readFile(text, host, {}) : ProgramFile::read(text, host, {});
        ASSERT_EQ(DbgInitialize(host.activate()), 1);
        initialised = true;
    }

    void TearDown() override
    {
        if (initialised)
            DbgTerminateRunTime();
        TestHostFixture::TearDown();
    }

    const LCC_Eval_Context_Info* frameContext(int frame)
    {
        const std::vector<CALLSTACK_ITEM2>& stack = host.callStack(program.context());
        return frame < static_cast<int>(stack.size()) ? stack[static_cast<std::size_t>(frame)].context : nullptr;
    }

    struct Outcome {
        bool ok = false;
        std::int64_t value = 0;
        std::uint64_t size = 0;
        std::string error;
    };

    Outcome run(const LCC_Eval_Context_Info* context, const std::string& text)
    {
        Outcome out;
        ExpressionRepresentation* rep = nullptr;
        std::string chars = text;
        if (DbgBuildExprIntRep(reinterpret_cast<unsigned char*>(chars.data()), context,
                               static_cast<UBYTE4>(program.languageCode()), 0, &rep) != 0 ||
            rep == nullptr)
            return out;
        StackItem* type = nullptr;
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        if (DbgValidateExpr(rep, context, &type) < statusFailure &&
            DbgEvaluateExpr(rep, context, &result, &name) < statusFailure && result != nullptr) {
            out.ok = true;
            out.value = result->asSigned();
            out.size = result->size();
        } else {
            const UBYTE1* shown = DbgExtendedErrorInfo(rep, reinterpret_cast<const UBYTE1*>("en_US"));
            out.error = shown != nullptr ? reinterpret_cast<const char*>(shown) : "";
        }
        DbgFreeEvalResultInfo(result);
        DbgFreeTypeResultInfo(type);
        DbgFreeExprIntRep(rep);
        return out;
    }

    // The names and values (their bytes as a big-endian number) of a
    // frame's locals view, in the view's order.
    std::vector<std::pair<std::string, std::uint64_t>> view(int frame, unsigned flags)
    {
        std::vector<std::pair<std::string, std::uint64_t>> out;
        const LCC_Eval_Context_Info* context = frameContext(frame);
        LocalsRepresentation* view = nullptr;
        const UBYTE4 count = DbgBuildLocalVariables(context, program.languageCode(), &view, flags);
        if (view == nullptr)
            return out;
        DbgRefreshLocalVariableFrame(view, context, static_cast<UBYTE2>(frame));
        for (UBYTE4 i = 0; i < count; ++i) {
            const UBYTE1* name = nullptr;
            StackItem* value = nullptr;
            if (DbgGetLocalVariable(view, i, &name, &value) == 0 || value == nullptr)
                break;
            const auto* bytes = static_cast<const unsigned char*>(value->resultBuffer());
            std::uint64_t n = 0;
            for (std::uint64_t b = 0; bytes != nullptr && b < value->size() && b < 8; ++b)
                n = (n << 8) | bytes[b];
            out.emplace_back(reinterpret_cast<const char*>(name), n);
        }
        DbgFreeLocalVariables(view);
        return out;
    }

    // Where the table says a name's storage is, in this program file.
    std::uint64_t expectedAddress(const Row& row)
    {
        const std::size_t space = row.declared.find(' ');
        const std::string kind = row.declared.substr(0, space);
        const std::string scope = space == std::string::npos ? "" : row.declared.substr(space + 1);
        const ProgramFile::Variable* v = nullptr;
        if (kind == "member") {
            const std::size_t gap = scope.find(' ');
            v = program.find(scope.substr(0, gap));
            return v != nullptr ? v->address + std::stoull(scope.substr(gap + 1)) : 0;
        }
        if (kind == "static-member" || kind == "this") {
            v = program.find(scope);
            return v != nullptr ? v->address + (kind == "this" ? static_cast<std::uint64_t>(row.value) : 0) : 0;
        }
        if (kind == "auto") {
            const std::size_t gap = scope.find(' ');
            v = program.find(row.name, scope.substr(gap + 1), std::stoi(scope.substr(0, gap)));
        } else {
            v = program.find(row.name, scope, -1);
        }
        return v != nullptr ? v->address : 0;
    }

    // An automatic of another frame (a nested function's host's).
    static bool ofAnotherFrame(const Row& row)
    {
        return row.declared.rfind("auto ", 0) == 0 &&
               row.declared.substr(5, row.declared.find(' ', 5) - 5) != std::to_string(row.frame);
    }

    ProgramFile program;
    bool initialised = false;
};

class GeneratedStoppedPrograms : public StoppedFramesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GeneratedStoppedPrograms, EveryVisibleNameInEveryFrame)
{
    static const std::map<std::string, std::vector<Row>> table = readTable();
    const auto found = table.find(GetParam());
    ASSERT_NE(found, table.end()) << GetParam();
    const std::vector<Row>& rows = found->second;
    load(std::string(NORVEXA_API_DATA "/stopped_frames/") + GetParam() + ".prog", true);

    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "frame " << row.frame << ": " << row.name);
        const LCC_Eval_Context_Info* context = frameContext(row.frame);
        // A member function's this points at the object's part of its
        // class, as the compiler passes it.
        if (row.declared.rfind("this ", 0) == 0) {
            const Outcome self = run(context, "(long)this");
            ASSERT_TRUE(self.ok) << self.error;
            EXPECT_EQ(static_cast<std::uint64_t>(self.value), expectedAddress(row));
        }
        if (!row.expressions)
            continue;
        const Outcome value = run(context, row.name);
        ASSERT_TRUE(value.ok) << value.error;
        EXPECT_EQ(truncated(static_cast<std::uint64_t>(value.value), row.size),
                  truncated(static_cast<std::uint64_t>(row.value), row.size));
        EXPECT_EQ(value.size, row.size);
        EXPECT_EQ(run(context, "sizeof(" + row.name + ")").value, static_cast<std::int64_t>(row.size));
        const Outcome address = run(context, "(long)&" + row.name);
        ASSERT_TRUE(address.ok) << address.error;
        EXPECT_EQ(static_cast<std::uint64_t>(address.value), expectedAddress(row)) << row.declared;
    }

    // Every frame's view: its function's statics and automatics (the hidden
    // ones left out), with the file's variables, with the object's members;
    // a nested function's view lists its host's statics, not its host's
    // automatics.
    int frames = 0;
    for (const Row& row : rows)
        frames = std::max(frames, row.frame + 1);
    ASSERT_EQ(host.callStack(program.context()).size(), static_cast<std::size_t>(frames));
    for (int frame = 0; frame < frames; ++frame) {
        for (unsigned flags :
             {0u, unsigned{LocalsRepresentation::includeFileScope}, unsigned{LocalsRepresentation::addObjectMembers}}) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", flags " << flags);
            std::vector<std::pair<std::string, std::uint64_t>> expected;
            for (const Row& row : rows) {
                const bool global = row.declared == "global";
                const bool member = row.declared.rfind("member", 0) == 0 || row.declared.rfind("static-member", 0) == 0;
                if (row.frame != frame || row.name == "this" || ofAnotherFrame(row) ||
                    (global && !(flags & LocalsRepresentation::includeFileScope)) ||
                    (member && !(flags & LocalsRepresentation::addObjectMembers)))
                    continue;
                expected.emplace_back(row.name, truncated(static_cast<std::uint64_t>(row.value), row.size));
            }
            // A member function's view lists its this: the address of the
            // object's part of its class.
            for (const Row& row : rows)
                if (row.frame == frame && row.declared.rfind("this ", 0) == 0)
                    expected.emplace_back("this", expectedAddress(row));
            std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            std::vector<std::pair<std::string, std::uint64_t>> shown = view(frame, flags);
            // The file scope lists the class objects too, which the table
            // gives no number for.
            std::erase_if(shown, [&](const auto& local) {
                const ProgramFile::Variable* global = program.find(local.first, "", -1);
                return global != nullptr && global->size > 8;
            });
            EXPECT_EQ(shown, expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, GeneratedStoppedPrograms,
                         ::testing::Values("c_recursion", "c_calls", "c_nested", "c_nested_blocks", "cpp_member",
                                           "cpp_base_member"));

// A debugger's "up": evaluated in an outer activation of a recursion (each
// frame's context a handle of its own), a store lands in that activation's
// variable and nowhere else; the views of the frames then show it there.
TEST_F(StoppedFramesTest, AStoreInAnOuterActivationLandsInItsFrameOnly)
{
    load(std::string(NORVEXA_API_DATA "/stopped_frames/c_recursion.prog"), true);
    const ProgramFile::Variable* inner = program.find("r", "fact", 0);
    const ProgramFile::Variable* outer = program.find("r", "fact", 2);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(frameContext(0), frameContext(2));
    const std::uint64_t low = std::min(inner->address, outer->address) - 64;
    const auto count = static_cast<UBYTE4>(std::max(inner->address, outer->address) + 64 - low);
    const std::vector<UBYTE1> before = host.memoryBytes(low, count);
    const Outcome stored = run(frameContext(2), "r = r * 7 + n");
    ASSERT_TRUE(stored.ok) << stored.error;
    EXPECT_EQ(stored.value, 45);
    std::vector<UBYTE1> expected = before;
    expected[outer->address + 3 - low] = 45;
    EXPECT_EQ(host.memoryBytes(low, count), expected);
    EXPECT_EQ(run(frameContext(2), "r").value, 45);
    EXPECT_EQ(run(frameContext(0), "r").value, 1);
    EXPECT_EQ(run(frameContext(1), "r").value, 2);
    EXPECT_EQ(view(2, 0), (std::vector<std::pair<std::string, std::uint64_t>>{
                              {"x", 7}, {"r", 45}, {"n", 3}, {"g", 8}, {"calls", 3}}));
}

// B::h stopped on obj1, a D derived from A and B: a store into m (B's)
// writes obj1's B part and nothing else, by name, through this and through
// the locals view's m alike; D::f on the same object then reads it as
// B::m, its own m unchanged; B's static member is written in its storage.
TEST_F(StoppedFramesTest, AStoreInABaseClassMemberFunctionWritesTheObjectsPartOfThatBase)
{
    load(std::string(NORVEXA_API_DATA "/stopped_frames/cpp_base_member.prog"), true);
    const ProgramFile::Variable* object = program.find("obj1");
    const ProgramFile::Variable* sb = program.find("B::sb");
    ASSERT_NE(object, nullptr);
    ASSERT_NE(sb, nullptr);
    const std::uint64_t low = std::min(object->address, sb->address) - 32;
    const auto count = static_cast<UBYTE4>(std::max(object->address + object->size, sb->address + 4) + 32 - low);
    std::vector<UBYTE1> expected = host.memoryBytes(low, count);
    const struct {
        const char* text;
        std::int64_t value;
        std::uint64_t at; // the byte of obj1 (or of sb) it writes
        bool inStatic;
    } stores[] = {{"m = 99", 99, 11, false}, {"this->m += 1", 100, 11, false}, {"sb = 78", 78, 3, true}};
    for (const auto& store : stores) {
        SCOPED_TRACE(store.text);
        const Outcome stored = run(frameContext(0), store.text);
        ASSERT_TRUE(stored.ok) << stored.error;
        EXPECT_EQ(stored.value, store.value);
        expected[(store.inStatic ? sb->address : object->address) + store.at - low] = static_cast<UBYTE1>(store.value);
        EXPECT_EQ(host.memoryBytes(low, count), expected);
    }
    EXPECT_EQ(run(frameContext(1), "B::m").value, 100);
    EXPECT_EQ(run(frameContext(1), "m").value, 3);
    EXPECT_EQ(run(frameContext(1), "A::m").value, 2);
    EXPECT_EQ(run(frameContext(1), "sb").value, 78);
    EXPECT_EQ(view(0, LocalsRepresentation::addObjectMembers),
              (std::vector<std::pair<std::string, std::uint64_t>>{
                  {"this", object->address + 8}, {"t", 6}, {"sb", 78}, {"q", 20}, {"m", 100}}));
}

// outer's frame holds n and k; inner, contained in outer, calls itself:
// frame 0 stopped in inner's block (whose k hides outer's), frame 1 in
// inner, frame 2 in outer. A name of outer is read from and stored into
// outer's frame, past inner's other activation.
const char* const internalProcedure = "language fortran\n"
                                      "integer :: g = 99\n"
                                      "subroutine outer(n)\n"
                                      "  integer :: n\n"
                                      "  integer :: k\n"
                                      "  integer :: s = 55\n"
                                      "contains\n"
                                      "  recursive subroutine inner(j)\n"
                                      "    integer :: j\n"
                                      "    integer :: m\n"
                                      "    blk: block\n"
                                      "      integer :: k\n"
                                      "    end block blk\n"
                                      "  end subroutine inner\n"
                                      "end subroutine outer\n"
                                      "frame inner at blk: j = 1, m = 10, k = 3\n"
                                      "frame inner: j = 2, m = 20\n"
                                      "frame outer: n = 6, k = 5\n";

TEST_F(StoppedFramesTest, AFortranInternalProcedureInRecursionReadsItsHostsFrame)
{
    load(internalProcedure, false);
    const LCC_Eval_Context_Info* stopped = program.context();
    const struct {
        const char* text;
        std::int64_t value;
    } cases[] = {{"k", 3}, {"j", 1}, {"m", 10}, {"n", 6}, {"s", 55}, {"g", 99}, {"j + n * 10 + k * 100", 361}};
    for (const auto& c : cases) {
        const Outcome out = run(stopped, c.text);
        EXPECT_TRUE(out.ok) << c.text << ": " << out.error;
        EXPECT_EQ(out.value, c.value) << c.text;
    }

    // A store lands in the frame of the variable's own procedure, and only
    // there: every byte of the three frames is compared.
    const ProgramFile::Variable* innerJ = program.find("j", "inner", 0);
    const ProgramFile::Variable* outerN = program.find("n", "outer", 2);
    ASSERT_NE(innerJ, nullptr);
    ASSERT_NE(outerN, nullptr);
    const std::uint64_t low = innerJ->address - 64;
    const auto count = static_cast<UBYTE4>(outerN->address + 64 - low);
    const std::vector<UBYTE1> before = host.memoryBytes(low, count);
    ASSERT_TRUE(run(stopped, "n = 9").ok);
    ASSERT_TRUE(run(stopped, "k = 4").ok);
    std::vector<UBYTE1> expected = before;
    expected[outerN->address + 3 - low] = 9;
    expected[program.find("k", "inner at blk", 0)->address + 3 - low] = 4;
    EXPECT_EQ(host.memoryBytes(low, count), expected);
    EXPECT_EQ(run(stopped, "n").value, 9);

    // The views of the three frames: each its own frame's values; a
    // procedure's view lists its host's statics, not its host's automatics.
    using Locals = std::vector<std::pair<std::string, std::uint64_t>>;
    EXPECT_EQ(view(0, 0), (Locals{{"s", 55}, {"m", 10}, {"k", 4}, {"j", 1}}));
    EXPECT_EQ(view(1, 0), (Locals{{"s", 55}, {"m", 20}, {"j", 2}}));
    EXPECT_EQ(view(2, 0), (Locals{{"s", 55}, {"n", 9}, {"k", 5}}));
}

} // namespace
