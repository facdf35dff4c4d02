/*
 * Reads C, C++, Fortran and UPC program files that define procedures and blocks and end in frame
 * lines into a TestHost, then checks the call stack the host builds from them. The stack runs from
 * the innermost frame outward. Each frame's base lies below its caller's, each automatic sits in
 * its own frame with its own value, and a static lies once outside them. A file without frame
 * lines stops in a single main frame. Texts the reader refuses must throw ProgramFileError
 * carrying the line number and exact message.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/ProgramFile.h"
#include "testhost/TestHost.h"

// Functions, blocks and frame lines of program files: the contexts and the
// call stack they make, where each frame's automatics lie, and the lines
// refused, each named with its number.

namespace {

// The frame lines run from the innermost frame out: "frame f at deeper" is the top, stopped in the
// labelled block with n = 1; "frame f" is its caller with n = 2 and r = 2; "frame main" is the
// outermost. The top frame gives no r, so its r keeps the declared initial value 1.
TEST(ProcedureProgramFile, FramesLieBelowOneAnotherWithTheirOwnValues)
{
    TestHost host(false);
    const ProgramFile program = ProgramFile::read("language c\n"
                                                  "int x = 1;\n"
                                                  "int f(int n) {\n"
                                                  "    static int calls = 3;\n"
                                                  "    int r = 1;\n"
                                                  "    deeper: { int x = 7; int *p = &r; }\n"
                                                  "}\n"
                                                  "int main(void) { int a = 11; }\n"
                                                  "frame f at deeper: n = 1;\n"
                                                  "frame f: n = 2, r = 2;\n"
                                                  "frame main;\n",
                                                  host, {});
    // callStack starts from the context the program stops in, which is the innermost block, so all
    // three frames come back in that order.
    const std::vector<CALLSTACK_ITEM2>& stack = host.callStack(program.context());
    ASSERT_EQ(stack.size(), 3u);
    // The records are packed: each context is read out by value.
    const LCC_Eval_Context_Info* const contexts[] = {stack[0].context, stack[1].context, stack[2].context};
    // A frame line with "at" stops in the labelled block, not in the function: the top context is
    // the block, and its container is f's context.
    EXPECT_EQ(program.context(), contexts[0]);
    EXPECT_EQ(contexts[0]->name, "deeper");
    EXPECT_EQ(contexts[0]->kind, CS2_BLOCK);
    EXPECT_EQ(contexts[1]->name, "f");
    EXPECT_EQ(contexts[2]->name, "main");
    EXPECT_EQ(contexts[0]->container, contexts[1]);

    // Each frame below the one that called it; each automatic in its own
    // frame, below the frame's base; a static once, outside the frames.
    auto base = [&](std::size_t k) {
        // A frame base is kept as two 32-bit halves; joining them with the high half shifted by 32
        // gives one comparable address.
        return std::uint64_t{stack[k].stackBase.addrLow} | std::uint64_t{stack[k].stackBase.addrHigh} << 32;
    };
    // The stack grows downward: the innermost frame has the lowest base and main the highest.
    EXPECT_LT(base(0), base(1));
    EXPECT_LT(base(1), base(2));
    // find takes the procedure as scope and the frame index as its third argument, 0 being the
    // innermost frame, so each frame's r is looked up separately.
    for (int frame : {0, 1}) {
        const ProgramFile::Variable* r = program.find("r", "f", frame);
        ASSERT_NE(r, nullptr);
        EXPECT_LT(r->address, base(static_cast<std::size_t>(frame)));
        // The 4-byte r must end no more than 16 bytes below its frame's base. For example, with a
        // base of 0x1000, r may start anywhere from 0xFEC up to below 0x1000.
        EXPECT_GE(r->address + 4, base(static_cast<std::size_t>(frame)) - 16);
    }
    // The host stores ints as big-endian 4-byte images, so n = 1 reads back as 00 00 00 01 and n =
    // 2 as 00 00 00 02.
    EXPECT_EQ(host.memoryBytes(program.find("n", "f", 0)->address, 4), (std::vector<UBYTE1>{0, 0, 0, 1}));
    EXPECT_EQ(host.memoryBytes(program.find("n", "f", 1)->address, 4), (std::vector<UBYTE1>{0, 0, 0, 2}));
    EXPECT_EQ(host.memoryBytes(program.find("r", "f", 0)->address, 4), (std::vector<UBYTE1>{0, 0, 0, 1}));
    EXPECT_EQ(host.memoryBytes(program.find("r", "f", 1)->address, 4), (std::vector<UBYTE1>{0, 0, 0, 2}));
    // The pointer of each frame holds its own frame's r.
    for (int frame : {0, 1}) {
        // p is declared in the block, so its scope is written "f at deeper"; each frame has its
        // own p.
        const std::uint64_t r = program.find("r", "f", frame)->address;
        const std::vector<UBYTE1> p = host.memoryBytes(program.find("p", "f at deeper", frame)->address, 8);
        std::uint64_t held = 0;
        // The 8 bytes of p are folded most significant first. The result equals r's address only
        // if p holds that frame's r as an 8-byte big-endian address.
        for (UBYTE1 b : p)
            held = held << 8 | b;
        EXPECT_EQ(held, r) << "frame " << frame;
    }
    // A frame index of -1 asks for a variable outside any frame; the static calls exists once, and
    // its address is checked to lie under 0x1000000.
    const ProgramFile::Variable* calls = program.find("calls", "f", -1);
    ASSERT_NE(calls, nullptr);
    EXPECT_LT(calls->address, 0x1000000u);
    // main is the outermost of the three frames, so its automatic a is found at index 2.
    EXPECT_NE(program.find("a", "main", 2), nullptr);
}

// The first text defines f but no main, and the second defines main with an unlabelled inner
// block. Either way, with no frame line, the stack holds exactly one frame, named main.
TEST(ProcedureProgramFile, WithoutFrameLinesTheProgramStopsInMain)
{
    for (const char* text : {"language c\nint g = 2;\nint f(void) { int a = 1; }\n",
                             "language c\nint g = 2;\nint main(void) { int a = 1; { int b = 2; } }\n"}) {
        SCOPED_TRACE(text);
        TestHost host(false);
        const ProgramFile program = ProgramFile::read(text, host, {});
        const std::vector<CALLSTACK_ITEM2>& stack = host.callStack(program.context());
        ASSERT_EQ(stack.size(), 1u);
        const LCC_Eval_Context_Info* const top = stack[0].context; // read out of the packed record
        EXPECT_EQ(top, program.context());
        EXPECT_EQ(program.context()->name, "main");
        // A main defined has its automatics in its frame, with their
        // initial values.
        if (std::string(text).find("main") != std::string::npos) {
            const ProgramFile::Variable* a = program.find("a", "main", 0);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(host.memoryBytes(a->address, 4), (std::vector<UBYTE1>{0, 0, 0, 1}));
            EXPECT_NE(program.find("b", "main (a block)", 0), nullptr);
        }
    }
}

TEST(ProcedureProgramFile, BadLinesAreReportedWithTheirNumbers)
{
    const struct {
        const char* language;
        const char* text; // after the language line (line 2 on)
        int line;
        const char* says;
    } rows[] = {
        {"c", "int f() {\n  int a;\n", 2, "\"}\" expected for f before the end of the file"},
        {"c", "int f() {\n  a = 3;\n}\n", 3,
         "only declarations, blocks and nested functions are read in f, not a "
         "statement: \"a\""},
        {"c", "int a;\n}\n", 3, "\"}\" without a function or block"},
        {"c", "int f() {\n  int a; int a;\n}\n", 3, "a declared twice in f"},
        {"c", "int f() { }\nint f() { }\n", 3, "f defined twice (line 2)"},
        {"c", "int f(int n);\n", 2, "the function f is declared without its body: write its definition"},
        {"c", "int f() { x: { } x: { } }\n", 2, "the block x of f labelled twice (line 2)"},
        {"c", "int f() { typedef int T; }\n", 2, "a typedef line inside a function is not read: write it outside"},
        {"c", "int f() { int a; static int *p = &a; }\n", 2,
         "the address of the automatic a is no constant: a static's initial value cannot take it"},
        {"c", "frame g;\n", 2, "no procedure g is defined before this frame line"},
        {"c", "int f() { }\nframe f at nowhere;\n", 3, "f has no block labelled nowhere"},
        {"c", "int f() { static int s; }\nframe f: s = 3;\n", 3,
         "s is no automatic variable of f: its value is its declaration's, or its own frame's"},
        {"c", "int g;\nint f() { }\nframe f: g = 3;\n", 4, "g is no automatic variable of f"},
        {"c", "int f() { int a; }\nframe f: a = 1, a = 2;\n", 3, "a given twice"},
        {"c", "int f() { int a;\nframe f;\n}\n", 3, "a frame line inside f: frame lines follow the procedures"},
        {"c", "int f() { int a; int g() { int b; } }\nframe g;\n", 3,
         "g is contained in f: a frame of f must lie below it"},
        {"c", "int f() { int a; }\nint h() { int *p; }\nframe h: p = &a;\nframe f;\n", 4, "unknown variable a"},
        {"c", "int f() { char a[200000000]; char b[200000000]; }\n", 2,
         "the frame of f would make the program larger than 256 MiB"},
        {"c++", "int D::f() { }\n", 2, "D is no class defined before: D::f defines no member function"},
        {"c++", "int f() { int g() { } }\n", 2, "a function inside a function is read in C programs only (g)"},
        // this on an object of a class derived from B: B's part; a class
        // holding two B parts, or no B part, is refused.
        {"c++",
         "struct B { int m; };\nstruct C : B { int c; };\nstruct E : B, C { int e; } e1;\nint B::h() { }\n"
         "frame B::h: this = &e1;\n",
         6, "B is an ambiguous base of E: e1 holds more than one part of that class"},
        {"c++", "struct B { int m; };\nstruct F { int f; } f1;\nint B::h() { }\nframe B::h: this = &f1;\n", 5,
         "the pointer's type does not match that of f1"},
        {"upc", "threads 4;\nmythread 0;\nint f() { }\n", 4, "functions are read in C, C++ and Fortran programs"},
        {"fortran", "end\n", 2, "end without a procedure or block"},
        {"fortran", "subroutine s\nend function\n", 3, "end function, but the subroutine s is open"},
        {"fortran", "subroutine s\nend subroutine t\n", 3, "end subroutine t, but s is open"},
        {"fortran", "subroutine s\nblock\nend subroutine\n", 4, "end block expected: the block of line 3 is open"},
        {"fortran", "subroutine s(a, b)\ninteger :: a\nend subroutine\n", 2,
         "the dummy argument b of s is not declared (names are not typed implicitly)"},
        {"fortran", "function f(a)\ninteger :: a\nend function\n", 2,
         "the result f of f is not declared (names are not typed implicitly)"},
        {"fortran", "subroutine s\ncontains\ninteger :: x\nend\n", 4,
         "a declaration after contains: s's declarations come before it"},
        {"fortran", "subroutine s\nsubroutine t\nend\nend\n", 3, "contains expected before the internal procedure t"},
        {"fortran", "subroutine s\ncontains\nsubroutine t\ncontains\nend\nend\n", 5,
         "an internal procedure contains no procedures (t)"},
        {"fortran", "program p(a)\nend\n", 2, "a program takes no arguments"},
        {"fortran", "subroutine s\ninteger, pointer :: p\nend\n", 3,
         "a POINTER or ALLOCATABLE inside a procedure is not read: declare it outside"},
        {"fortran", "function f(a) result(r)\nend\n", 2, "result(...) is not read: a function's result is its name"},
        {"fortran", "program p\ninteger :: a\n", 2, "end expected for p before the end of the file"},
        {"fortran", "contains\n", 2, "contains outside a procedure"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.language) + ": " + r.text);
        TestHost host(false);
        // Each row gets a fresh host, so earlier rows leave no definitions behind. A read that
        // returns is reported as a failure, and only ProgramFileError is caught, so any other
        // exception fails the test.
        try {
            ProgramFile::read(std::string("language ") + r.language + "\n" + r.text, host, {});
            ADD_FAILURE() << "read without error";
        } catch (const ProgramFileError& e) {
            // Both the line and the full message must match exactly, unlike the file-level tests
            // that match only part of a message.
            EXPECT_EQ(e.line(), r.line);
            EXPECT_EQ(std::string(e.what()), r.says);
        }
    }
}

} // namespace
