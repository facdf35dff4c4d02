// A successful road throws nothing: a new expression (built, validated,
// evaluated), its result's tree formatted (the root, and each member or
// element of an aggregate) and a warm evaluation of it (evaluated again and
// formatted) raise no C++ exception, in every language. An exception on the
// road costs more than the rest of a warm evaluation together; this test
// fails where one comes back. Every throw of the program is counted through
// a replaced __cxa_throw, where the C++ runtime lets a program replace it
// (the GNU one, not under AddressSanitizer, which replaces it itself).

#include <initializer_list>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "EvaluatedRootsFixture.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVEXA_NOTHROW_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NORVEXA_NOTHROW_SANITIZED 1
#endif
#if defined(__GLIBCXX__) && defined(__linux__) && !defined(NORVEXA_NOTHROW_SANITIZED)
#define NORVEXA_COUNTS_THROWS 1
#include <dlfcn.h>
#endif

namespace {

// Counted only while a test asks, on the thread that asked.
thread_local bool counting = false;
thread_local unsigned long throws = 0;

} // namespace

#ifdef NORVEXA_COUNTS_THROWS
// Every throw of this program passes here, then on to the runtime's own
// (the type's record is a std::type_info, declared as the compiler
// declares it).
extern "C" [[noreturn]] void __cxa_throw(void* thrown, void* type, void (*destroy)(void*))
{
    using Throw = void (*)(void*, void*, void (*)(void*));
    static const Throw runtime = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (counting)
        ++throws;
    runtime(thrown, type, destroy);
    __builtin_unreachable();
}
#endif

namespace {

const char* const cProgram = R"(language c
int a = 3;
int b = 4;
int i = 2;
struct holder { int arr[4]; int x; } s = {{1, 2, 3, 4}, 5};
struct holder *p = &s;
struct holder **pp = &p;
struct point { int id; char c; } pt = {4, 'b'};
struct point *ps = &pt;
int *ip = &a;
int **pp2 = &ip;
char name[8] = "norvexa";
char *cp = &name[0];
)";

const char* const cppProgram = R"(language c++
struct counter { static int total; static const int step = 2; int id; } c = {1};
int counter::total = 12;
class shape { public: int id; double area; };
class square : public shape { public: int side; } sq = {{7, 16.0}, 4};
square *psq = &sq;
)";

const char* const cobolProgram = R"(language cobol
       01 GRP.
          05 FLD       PIC S9(3)V99 VALUE 12.5.
          05 NAME      PIC X(20) VALUE 'NORVEXA'.
       77 PRICE        PIC S9(5)V99 COMP-3 VALUE 19.99.
       77 QTY          PIC S9(3) COMP-3 VALUE 3.
       77 RATE         COMP-2 VALUE 1.5.
       77 IDX          INDEX.
)";

const char* const fortranProgram = R"(language fortran
integer :: n = 3
integer :: arr(5) = [10, 20, 30, 40, 50]
integer :: m(2, 3) = [11, 21, 12, 22, 13, 23]
character(len=8) :: name = 'norvexa'
integer, pointer :: ip => n
)";

const char* const upcProgram = R"(language upc
threads 2;
mythread 1;
shared int total = 42;
shared [4] int a[16] = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150};
shared int b[8] = {1, 2, 3, 4, 5, 6, 7, 8};
shared [4] int *pa = &a[5];
shared int *pb = &b[3];
int n = 3;
)";

class NoThrowRoad : public EvaluatedRootsFixture<::testing::Test> {
protected:
    // The throws of the steps of one expression: new (build, validation,
    // first evaluation), its tree formatted, and a warm replay (its third
    // evaluation, formatted again).
    struct Throws {
        unsigned long made = 0;
        unsigned long formatted = 0;
        unsigned long warm = 0;
    };

    // Formats a node and, for an aggregate, each of its members or elements
    // (at most 32) and theirs, as a host expands a tree.
    void formatTree(StackItem* item, UpdateTreeNode* node, int depth = 0)
    {
        UBYTE1* text = nullptr;
        const UBYTE2 status = DbgFormatTreeValue2a(node, 0, item, &text, 65535);
        EXPECT_TRUE(status == 0 || status == 1012) << status;
        // A host asks for the parts of an aggregate only (1012).
        if (status != 1012 || depth > 2)
            return;
        UBYTE4 count = 0;
        if (DbgQueryStructInfo(item, node, &count) == 0) {
            for (UBYTE8 k = 0; k < count && k < 32; ++k) {
                UpdateTreeNode* child = nullptr;
                UBYTE1* name = nullptr;
                if (Dbg2QueryStructElementInfo(item, node, k, &child, &name) == 0 && child != nullptr) {
                    nodes_.push_back(child);
                    formatTree(item, child, depth + 1);
                }
            }
        }
        BYTE4 first = 0;
        if (DbgQueryArrayInfo(item, node, &count, &first) == 0) {
            // Elements are numbered from 1, whatever the array's lower bound.
            for (UBYTE8 k = 1; k <= count && k <= 32; ++k) {
                UpdateTreeNode* child = nullptr;
                if (Dbg2QueryArrayElementInfo(item, node, k, &child) == 0 && child != nullptr) {
                    nodes_.push_back(child);
                    formatTree(item, child, depth + 1);
                }
            }
        }
    }

    // Evaluates rep; formats its result's tree when format is set.
    void evaluateAndFormat(ExpressionRepresentation* rep, const std::string& text, bool format)
    {
        StackItem* result = nullptr;
        UBYTE1* name = nullptr;
        EXPECT_EQ(DbgEvaluateExpr(rep, program_.context(), &result, &name), 0) << text;
        if (result == nullptr)
            return;
        results_.push_back(result);
        if (!format)
            return;
        UpdateTreeNode* node = nullptr;
        EXPECT_EQ(DbgBuildRootNodeInfo(result, &node), 0) << text;
        if (node == nullptr)
            return;
        nodes_.push_back(node);
        formatTree(result, node);
    }

    Throws throwsOf(const std::string& text)
    {
        Throws t;
        throws = 0;
        counting = true;
        ExpressionRepresentation* rep = built(text);
        if (rep == nullptr) {
            counting = false;
            return t;
        }
        EXPECT_LT(validated(rep), 10000) << text;
        evaluateAndFormat(rep, text, false);
        t.made = throws;

        throws = 0;
        evaluateAndFormat(rep, text, true);
        t.formatted = throws;

        evaluateAndFormat(rep, text, true);
        throws = 0;
        evaluateAndFormat(rep, text, true);
        t.warm = throws;
        counting = false;
        return t;
    }

    void expectNoThrows(const char* program, std::initializer_list<const char*> texts)
    {
#ifndef NORVEXA_COUNTS_THROWS
        GTEST_SKIP() << "this C++ runtime does not let a program count its throws";
#endif
        loadProgram(program, 64);
        for (const char* text : texts) {
            const Throws t = throwsOf(text);
            EXPECT_EQ(t.made, 0u) << text << ": new expression";
            EXPECT_EQ(t.formatted, 0u) << text << ": formatting";
            EXPECT_EQ(t.warm, 0u) << text << ": warm replay";
        }
    }
};

TEST_F(NoThrowRoad, C)
{
    expectNoThrows(cProgram, {"a", "7", "1 + 2", "a + b", "p->x", "s.arr[i] * 2 + p->x", "(*pp)->x", "ps->id", "*pp2",
                              "**pp2 + 1", "s", "pt", "name", "cp", "a = b * i + a", "sizeof pt"});
}

TEST_F(NoThrowRoad, Cxx)
{
    expectNoThrows(cppProgram, {"c", "c.id", "c.total + 1", "sq.side + sq.id", "psq->side", "sq"});
}

TEST_F(NoThrowRoad, Cobol)
{
    expectNoThrows(cobolProgram, {"QTY + QTY", "PRICE * QTY", "COMPUTE RATE = RATE * 2", "MOVE 1.25 TO RATE", "GRP",
                                  "NAME OF GRP", "RATE", "IDX"});
}

TEST_F(NoThrowRoad, Fortran)
{
    expectNoThrows(fortranProgram, {"n + 1", "arr[2]", "m[2][1]", "m[2][1] = 5", "arr", "m", "ip + 1", "name"});
}

TEST_F(NoThrowRoad, Upc)
{
    expectNoThrows(upcProgram, {"b[3] + n", "a[5] + b[3]", "*pa", "*pb + 1", "pa", "pb"});
}

// The count sees a throw made while it counts.
TEST_F(NoThrowRoad, TheCountSeesAThrow)
{
#ifndef NORVEXA_COUNTS_THROWS
    GTEST_SKIP() << "this C++ runtime does not let a program count its throws";
#endif
    loadProgram(cProgram, 64);
    throws = 0;
    counting = true;
    try {
        throw std::runtime_error("counted");
    } catch (const std::exception&) {
    }
    counting = false;
    EXPECT_EQ(throws, 1u);
}

} // namespace
