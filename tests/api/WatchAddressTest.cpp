// The address and size of every node of a result tree, the place a host
// sets a watch point on, beside the layout the compilers give the same
// declarations (gen/gen_watch_addresses.py): nested structures, unions,
// arrays of structures and of arrays, bit fields, classes with several
// bases, COBOL groups with tables in tables and Fortran derived types with
// array components, at both address sizes, reached from the variable and
// through pointers. A C++ object is walked twice, by the structure queries
// and by the class queries, and every node answers the same by both. Every
// leaf changed from text before its tree was read writes its own bytes
// alone.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "api/NameBuilderEntryPoints.h"
#include "api/ResultAddressEntryPoints.h"
#include "api/TreeNodeEntryPoints.h"
#include "api/TypeQueryEntryPoints.h"

#include "EvaluatedRootsFixture.h"

namespace {

// What a node answers: the watch address and size, the stack-item address,
// the format status and the formatted text.
struct Answer {
    std::uint64_t address = 0;
    std::uint32_t size = 0;
    std::uint64_t itemAddress = 0;
    UBYTE2 formatStatus = 0;
    std::string text;

    bool operator==(const Answer&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Answer& a)
{
    return out << "address 0x" << std::hex << a.address << " size " << std::dec << a.size << " item address 0x"
               << std::hex << a.itemAddress << std::dec << " format " << a.formatStatus << " [" << a.text << "]";
}

// One row of the compilers' table.
struct Expected {
    std::string variable;
    std::uint64_t offset = 0;
    std::uint32_t size = 0;
};

std::string dataDirectory()
{
    const char* dir = std::getenv("NORVEXA_TEST_DATA");
    return dir != nullptr ? dir : "tests/api/data";
}

// The rows of a language at an address size, by path.
std::map<std::string, Expected> expectedRows(const std::string& language, unsigned bits)
{
    std::ifstream in(dataDirectory() + "/watch_addresses.txt");
    EXPECT_TRUE(in.good());
    std::map<std::string, Expected> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string lang, bitsText, path, offset, size;
        Expected e;
        std::getline(fields, lang, '\t');
        std::getline(fields, bitsText, '\t');
        std::getline(fields, path, '\t');
        std::getline(fields, e.variable, '\t');
        std::getline(fields, offset, '\t');
        std::getline(fields, size);
        if (lang != language || std::stoul(bitsText) != bits)
            continue;
        e.offset = std::stoull(offset);
        e.size = static_cast<std::uint32_t>(std::stoul(size));
        rows[path] = e;
    }
    return rows;
}

// A COBOL member is named with its level ("05 TAB"): the path names it
// without.
std::string withoutLevel(const std::string& name)
{
    if (name.size() > 3 && std::isdigit(static_cast<unsigned char>(name[0])) &&
        std::isdigit(static_cast<unsigned char>(name[1])) && name[2] == ' ')
        return name.substr(3);
    return name;
}

class WatchAddressTest : public EvaluatedRootsFixture<::testing::TestWithParam<unsigned>> {
protected:
    void load(const char* file) { loadProgram(dataDirectory() + "/" + file, GetParam(), true); }

    Answer answer(UpdateTreeNode* node)
    {
        Answer a;
        EE_ADDR where{0, 0, 0};
        UBYTE4 size = 0;
        EXPECT_EQ(DbgCalcWatchData(program_.context(), item_, node, &where, &size), 0);
        EXPECT_EQ(where.width, GetParam());
        a.address = (static_cast<std::uint64_t>(where.addrHigh) << 32) | where.addrLow;
        a.size = size;
        EE_ADDR item{0, 0, 0};
        TYPE_INDEX index{};
        EXPECT_EQ(Dbg2CalcStackItemAddress(program_.context(), item_, node, &item, &index), 0);
        a.itemAddress = (static_cast<std::uint64_t>(item.addrHigh) << 32) | item.addrLow;
        UBYTE1* text = nullptr;
        a.formatStatus = DbgFormatTreeValue2a(node, 0, item_, &text, 65535);
        if (text != nullptr)
            a.text = reinterpret_cast<const char*>(text);
        return a;
    }

    using Children = std::vector<std::pair<std::string, UpdateTreeNode*>>;

    // The children of node by the queries a host takes for its kind: the
    // array queries for an array, the class queries for a class when
    // byClass is set, else the structure queries; each with its path.
    void children(UpdateTreeNode* node, const std::string& path, bool byClass, Children& out)
    {
        UBYTE4 count = 0;
        BYTE4 first = 0;
        UBYTE4 members = 0;
        UBYTE4 bases = 0;
        const LCC_Eval_Context_Info* context = nullptr;
        TYPE_INDEX type{};
        if (DbgQueryArrayInfo(item_, node, &count, &first) == 0) {
            for (UBYTE4 k = 1; k <= count; ++k) {
                UpdateTreeNode* child = nullptr;
                ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, node, k, &child), 0) << path << " element " << k;
                nodes_.push_back(child);
                out.emplace_back(path + "(" + std::to_string(k) + ")", child);
            }
        } else if (byClass && DbgQueryClassInfo(item_, node, &members, &bases, &context, &type) == 0) {
            for (UBYTE4 k = 1; k <= bases; ++k) {
                UpdateTreeNode* child = nullptr;
                UBYTE1* name = nullptr;
                UBYTE4 flags = 0;
                ASSERT_EQ(DbgQueryClassBaseClassInfo(item_, node, k, &child, &name, &flags), 0) << path;
                nodes_.push_back(child);
                out.emplace_back(path + ":" + std::to_string(k - 1), child);
            }
            for (UBYTE4 k = 1; k <= members; ++k) {
                UpdateTreeNode* child = nullptr;
                UBYTE1* name = nullptr;
                ASSERT_EQ(DbgQueryClassDataMemInfo(item_, node, k, &child, &name), 0) << path;
                nodes_.push_back(child);
                out.emplace_back(path + "." + reinterpret_cast<const char*>(name), child);
            }
        } else if (DbgQueryStructInfo(item_, node, &count) == 0) {
            unsigned base = 0;
            for (UBYTE4 k = 1; k <= count; ++k) {
                UpdateTreeNode* child = nullptr;
                UBYTE1* name = nullptr;
                ASSERT_EQ(Dbg2QueryStructElementInfo(item_, node, k, &child, &name), 0) << path << " member " << k;
                nodes_.push_back(child);
                const std::string n = name != nullptr ? reinterpret_cast<const char*>(name) : "";
                const std::string step = n.empty()     ? ":" + std::to_string(base++)
                                         : n[0] == '*' ? "*"
                                                       : "." + withoutLevel(n);
                out.emplace_back(path + step, child);
            }
        }
    }

    // Every node below node (see children). A node's own answer is asked
    // for after its children's, as a host that opens a node before it
    // shows it does.
    void walk(UpdateTreeNode* node, const std::string& path, bool byClass, std::map<std::string, Answer>& out)
    {
        Children below;
        children(node, path, byClass, below);
        for (const auto& [childPath, child] : below)
            walk(child, childPath, byClass, out);
        out[path] = answer(node);
    }

    // Walks every variable of the table and compares each node with its row;
    // the class queries' walk, where asked for, must answer as the
    // structure queries'.
    void expectEveryNode(const char* file, const std::string& language, bool classRoute)
    {
        load(file);
        const std::map<std::string, Expected> rows = expectedRows(language, GetParam());
        ASSERT_GT(rows.size(), 20u);
        std::map<std::string, Answer> walked;
        std::map<std::string, std::string> variables;
        for (const auto& [path, row] : rows)
            if (path.find_first_of(".:(*") == std::string::npos)
                variables[path] = path;
        // Each byte of a variable its own value (a pointer keeps its
        // target), so that a value read from another place shows.
        for (const auto& [variable, unused] : variables) {
            const ProgramFile::Variable* v = program_.find(variable);
            ASSERT_NE(v, nullptr) << variable;
            if (rows.count(variable + "*") == 0)
                for (std::uint64_t i = 0; i < v->size; ++i)
                    host_->memory().storeBigEndian(v->address + i, (i * 37 + 11) & 0x7F, 1);
        }
        for (const auto& [variable, unused] : variables) {
            std::map<std::string, Answer> byStructure;
            walk(root(variable), variable, false, byStructure);
            if (classRoute) {
                std::map<std::string, Answer> byClass;
                walk(root(variable), variable, true, byClass);
                EXPECT_EQ(byClass, byStructure) << variable;
            }
            walked.insert(byStructure.begin(), byStructure.end());
        }
        for (const auto& [path, row] : rows) {
            const auto found = walked.find(path);
            if (found == walked.end()) {
                ADD_FAILURE() << path << " is not in the tree";
                continue;
            }
            const std::uint64_t address = program_.find(row.variable)->address + row.offset;
            EXPECT_EQ(found->second.address, address) << path << ": " << found->second;
            EXPECT_EQ(found->second.itemAddress, address) << path << ": " << found->second;
            EXPECT_EQ(found->second.size, row.size) << path << ": " << found->second;
        }
        for (const auto& [path, answer] : walked)
            EXPECT_TRUE(rows.count(path) == 1) << path << " is not in the compilers' table";
    }

    void leaves(UpdateTreeNode* node, const std::string& path, bool byClass, Children& out)
    {
        Children below;
        children(node, path, byClass, below);
        if (below.empty())
            out.emplace_back(path, node);
        for (const auto& [childPath, child] : below)
            leaves(child, childPath, byClass, out);
    }

    // Every leaf of every tree of the loaded program changed from text
    // before any node of its tree was read or shown, as a host that updates
    // a node it has just opened does: the bytes written lie within the
    // node's place in the compilers' table.
    void expectEveryLeafWritesItself(const std::string& language, bool classRoute)
    {
        const std::map<std::string, Expected> rows = expectedRows(language, GetParam());
        std::uint64_t low = ~std::uint64_t{0};
        std::uint64_t high = 0;
        for (const ProgramFile::Variable& v : program_.variables()) {
            low = std::min(low, v.address);
            high = std::max(high, v.address + v.size);
            if (rows.count(v.name + "*") == 0)
                for (std::uint64_t i = 0; i < v.size; ++i)
                    host_->memory().storeBigEndian(v.address + i, (i * 37 + 11) & 0x7F, 1);
        }
        const auto length = static_cast<std::uint32_t>(high - low);
        const std::vector<std::uint8_t> initial = host_->memory().bytes(low, length);
        unsigned checked = 0;
        for (const bool byClass : classRoute ? std::vector<bool>{false, true} : std::vector<bool>{false})
            for (const auto& [path, row] : rows) {
                if (path.find_first_of(".:(*") != std::string::npos)
                    continue;
                Children found;
                leaves(root(path), path, byClass, found);
                for (const auto& [leaf, node] : found) {
                    const auto expected = rows.find(leaf);
                    ASSERT_NE(expected, rows.end()) << leaf;
                    const std::uint64_t start =
                        program_.find(expected->second.variable)->address + expected->second.offset;
                    // 1, or 2 where the node holds 1 already.
                    bool changed = false;
                    for (const char* typed : {"1", "2"}) {
                        host_->memory().write(low, length, initial.data());
                        std::string text = typed;
                        EXPECT_EQ(DbgUpdateTreeValue(program_.context(), item_, node, 2,
                                                     reinterpret_cast<UBYTE1*>(text.data())),
                                  0)
                            << leaf << " <- " << typed;
                        const std::vector<std::uint8_t> now = host_->memory().bytes(low, length);
                        for (std::uint32_t i = 0; i < length; ++i) {
                            if (now[i] == initial[i])
                                continue;
                            changed = true;
                            EXPECT_TRUE(low + i >= start && low + i < start + expected->second.size)
                                << leaf << (byClass ? " (class route)" : "") << " <- " << typed << ": byte "
                                << static_cast<std::int64_t>(low + i - start)
                                << " from the node's start written, its size is " << expected->second.size;
                        }
                        if (changed)
                            break;
                    }
                    EXPECT_TRUE(changed) << leaf;
                    ++checked;
                }
            }
        host_->memory().write(low, length, initial.data());
        EXPECT_GT(checked, 20u);
    }
};

// Every node of the trees of a program names itself by an expression the
// evaluator reads back to the node's value; a Fortran element's in
// brackets, the last dimension first, with its declared bounds.
class NodeExpressionTest : public WatchAddressTest {
protected:
    struct Named {
        std::string path, expression, value;
    };

    std::string shown(UpdateTreeNode* node)
    {
        UBYTE1* text = nullptr;
        const UBYTE2 status = DbgFormatTreeValue2a(node, 0, item_, &text, 65535);
        return std::to_string(status) + " " + (text != nullptr ? reinterpret_cast<const char*>(text) : "");
    }

    // The node's value shown (which makes the form its children's
    // expressions follow), then each child's expression and value.
    void name(UpdateTreeNode* node, const std::string& path, std::vector<Named>& out)
    {
        UBYTE4 count = 0;
        BYTE4 first = 0;
        std::vector<std::pair<UpdateTreeNode*, std::string>> children;
        if (DbgQueryArrayInfo(item_, node, &count, &first) == 0) {
            for (UBYTE4 k = 1; k <= count; ++k) {
                UpdateTreeNode* child = nullptr;
                ASSERT_EQ(Dbg2QueryArrayElementInfo(item_, node, k, &child), 0) << path;
                nodes_.push_back(child);
                children.emplace_back(child, path + "(" + std::to_string(k) + ")");
                if (program_.languageCode() == 11) {
                    // The element's full name starts from a name without
                    // blanks.
                    const UBYTE1* full = DbgArrayElementFullName(item_, child, nullptr, 0);
                    ASSERT_NE(full, nullptr);
                    const std::string text = reinterpret_cast<const char*>(full);
                    EXPECT_EQ(text.find(' '), std::string::npos) << text;
                    EXPECT_EQ(text.substr(text.size() - 3), "(0)") << text;
                }
            }
        } else if (DbgQueryStructInfo(item_, node, &count) == 0) {
            for (UBYTE4 k = 1; k <= count; ++k) {
                UpdateTreeNode* child = nullptr;
                UBYTE1* childName = nullptr;
                ASSERT_EQ(Dbg2QueryStructElementInfo(item_, node, k, &child, &childName), 0) << path;
                nodes_.push_back(child);
                // A C++ base part has no name: it is :0, :1... in its
                // object's list.
                const std::string step = reinterpret_cast<const char*>(childName);
                children.emplace_back(child, path + "/" + (step.empty() ? ":" + std::to_string(k - 1) : step));
            }
        }
        // An array is shown as its elements (a character array's own form
        // is its text).
        UBYTE1* text = nullptr;
        if (DbgQueryArrayInfo(item_, node, &count, &first) == 0)
            DbgFormatTreeValue2a(node, 11, item_, &text, 65535);
        else
            shown(node);
        for (const auto& [child, childPath] : children) {
            const UBYTE1* expression = DbgBuildNodeExpression(child);
            EXPECT_NE(expression, nullptr) << childPath;
            out.push_back(
                {childPath, expression != nullptr ? reinterpret_cast<const char*>(expression) : "", shown(child)});
            name(child, childPath, out);
        }
    }

    // casts: further roots, walked after the variables (which they read).
    void expectEveryExpression(const char* file, const std::vector<std::string>& variables,
                               const std::vector<std::pair<std::string, std::string>>& some,
                               const std::vector<std::string>& casts = {})
    {
        load(file);
        for (const std::string& variable : variables) {
            const ProgramFile::Variable* v = program_.find(variable);
            ASSERT_NE(v, nullptr) << variable;
            for (std::uint64_t i = 0; i < v->size; ++i)
                host_->memory().storeBigEndian(v->address + i, (i * 37 + 11) & 0x7F, 1);
        }
        std::vector<Named> named;
        for (const std::string& variable : variables)
            name(root(variable), variable, named);
        for (const std::string& cast : casts)
            name(root(cast), cast, named);
        ASSERT_GT(named.size(), 20u);
        std::map<std::string, std::string> byPath;
        for (const Named& n : named) {
            byPath[n.path] = n.expression;
            // A C++ base part is named by its object's expression.
            if (n.path.compare(n.path.rfind('/') + 1, 1, ":") == 0)
                continue;
            // A row of a Fortran array of several dimensions (m[2] of
            // m(2, 3)) is named by its subscript, which the evaluator does
            // not take alone: it says so.
            const Outcome o = outcome(n.expression);
            if (o.validated >= 10000 && program_.languageCode() == 11 && n.value.rfind("1012 ", 0) == 0) {
                EXPECT_NE(o.error.find("has the wrong number of subscripts"), std::string::npos) << o.error;
                continue;
            }
            EXPECT_EQ(shown(root(n.expression)), n.value) << n.path << " named " << n.expression;
        }
        for (const auto& [path, expression] : some)
            EXPECT_EQ(byPath[path], expression) << path;
    }
};

TEST_P(NodeExpressionTest, EveryFortranNodeNamesItselfAsTheEvaluatorReadsIt)
{
    expectEveryExpression("watch_fortran.prog", {"p", "bx", "arr", "m", "z", "pts"},
                          {{"arr(1)", "arr[1]"},
                           {"m(3)(1)", "m[3][1]"},
                           {"z(1)", "z[0]"},
                           {"p/xy(2)", "p.xy[2]"},
                           {"bx/m(2)(1)", "bx.m[2][1]"},
                           {"bx/corner(2)/xy(1)", "bx.corner[2].xy[1]"},
                           {"pts(1)/tag", "pts[-1].tag"}});
}

TEST_P(NodeExpressionTest, EveryCNodeNamesItselfAsTheEvaluatorReadsIt)
{
    expectEveryExpression(
        "watch_c.prog", {"o", "m2", "cube", "gr", "bt"},
        {{"m2(2)(3)", "m2[1][2]"}, {"o/i/b", "o.i.b"}, {"gr/cells(2)(1)/n/b(3)", "gr.cells[1][0].n.b[2]"}});
}

// A member of a base part is named through the outermost class on its way
// that the object holds once and whose look-up finds it: both has two a
// parts, and bo.x would be ambiguous.
TEST_P(NodeExpressionTest, EveryCppNodeNamesItselfAsTheEvaluatorReadsIt)
{
    expectEveryExpression("watch_cpp.prog", {"gobj", "dd", "bo", "wbo", "ho"},
                          {{"gobj/:0/b1", "gobj.B2::b1"},
                           {"gobj/:1/a2", "gobj.A::a2"},
                           {"gobj/g1", "gobj.g1"},
                           {"bo/:0/:0/x", "bo.left::x"},
                           {"bo/:1/:0/x", "bo.right::x"},
                           {"bo/:1/r", "bo.right::r"},
                           {"dd/:0/:1/y", "dd.c::y"},
                           {"dd/inner/:1/y", "dd.inner.b::y"},
                           {"ho/gs(2)/:1/a1", "ho.gs[1].A::a1"},
                           {"ho/inb/:0/:0/x", "ho.inb.left::x"}});
}

// Below a cast the cast is parenthesised: (B2&)gobj.b1 would cast gobj.b1.
TEST_P(NodeExpressionTest, EveryCppNodeBelowACastNamesItselfAsTheEvaluatorReadsIt)
{
    expectEveryExpression("watch_cpp.prog", {"gobj", "dd", "bo", "ho"},
                          {{"(B2&)gobj/b2", "((B2&)gobj).b2"},
                           {"(A&)gobj/a1", "((A&)gobj).a1"},
                           {"(c&)dd/:1/y", "((c&)dd).b::y"},
                           {"(G*)&gobj/*((G*)&gobj)/g1", "(*((G*)&gobj)).g1"},
                           {"(a)(right)bo/x", "((a)(right)bo).x"},
                           {"static_cast<right&>(bo)/r", "(static_cast<right&>(bo)).r"},
                           {"(holder&)ho/gs(2)/:1/a1", "((holder&)ho).gs[1].A::a1"}},
                          {"(B2&)gobj", "(A&)gobj", "(c&)dd", "(right&)bo", "(a)(right)bo", "(G*)&gobj",
                           "static_cast<right&>(bo)", "(holder&)ho", "(d*)&dd", "(holder*)ph"});
}

// An element of a table within a table takes one list of subscripts, the
// outermost first.
TEST_P(NodeExpressionTest, EveryCobolNodeNamesItselfAsTheEvaluatorReadsIt)
{
    expectEveryExpression("watch_cobol.prog", {"REC"},
                          {{"REC/05 TAB(3)", "TAB OF REC(3)"},
                           {"REC/05 TAB(3)/10 T2", "T2 OF TAB OF REC(3)"},
                           {"REC/05 TAB(3)/10 SUB(2)", "SUB OF TAB OF REC(3, 2)"},
                           {"REC/05 TAB(4)/10 SUB(1)/15 S2", "S2 OF SUB OF TAB OF REC(4, 1)"},
                           {"REC/05 GRP/10 INNER/15 I1(2)", "I1 OF INNER OF GRP OF REC(2)"}});
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, NodeExpressionTest, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

TEST_P(WatchAddressTest, EveryCNodeIsWhereGccPutsIt)
{
    expectEveryNode("watch_c.prog", "c", false);
    expectEveryLeafWritesItself("c", false);
}

TEST_P(WatchAddressTest, EveryCppNodeIsWhereGppPutsItByEitherRoute)
{
    expectEveryNode("watch_cpp.prog", "c++", true);
    expectEveryLeafWritesItself("c++", true);
}

TEST_P(WatchAddressTest, EveryCobolNodeIsWhereGnuCobolPutsIt)
{
    expectEveryNode("watch_cobol.prog", "cobol", false);
    expectEveryLeafWritesItself("cobol", false);
}

TEST_P(WatchAddressTest, EveryFortranNodeIsWhereGfortranPutsIt)
{
    expectEveryNode("watch_fortran.prog", "fortran", false);
    expectEveryLeafWritesItself("fortran", false);
}

INSTANTIATE_TEST_SUITE_P(AddressSizes, WatchAddressTest, ::testing::Values(64u, 32u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "Bits" + std::to_string(info.param);
                         });

} // namespace
