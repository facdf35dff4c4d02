#ifndef NORVEXA_BENCH_ROADPROGRAMS_H
#define NORVEXA_BENCH_ROADPROGRAMS_H

// The programs the road's benchmarks evaluate in: C (a, b, i, the struct s
// and the pointer p to it, the struct pt and the pointer pp to it), COBOL
// (a group with a text field, COMP-3 fields and a COMP-2 one) and Fortran
// (a scalar, arrays of one and two dimensions); and the C program of a
// member chain, whose x holds structs nested `levels` deep, with the
// chain's expression x.m...m.v. bench/gdb/side_by_side.py declares the same
// C variables in the program it stops in gdb.

#include <string>

inline const char* const cProgram = R"(language c
int a = 3;
int b = 4;
int i = 2;
struct holder { int arr[4]; int x; } s = {{1, 2, 3, 4}, 5};
struct holder *p = &s;
struct point { int x; char c; } pt = {4, 'b'};
struct point *pp = &pt;
)";

inline const char* const cobolProgram = R"(language cobol
       01 GRP.
          05 FLD       PIC S9(3)V99 VALUE 12.5.
          05 NAME      PIC X(20) VALUE 'NORVEXA'.
       77 PRICE        PIC S9(5)V99 COMP-3 VALUE 19.99.
       77 QTY          PIC S9(3) COMP-3 VALUE 3.
       77 TAX          PIC S9(3)V99 COMP-3 VALUE 1.25.
       77 TOTAL        PIC S9(7)V99 COMP-3 VALUE 0.
       77 RATE         COMP-2 VALUE 1.5.
)";

inline const char* const fortranProgram = R"(language fortran
integer :: n = 3
integer :: arr(5) = [10, 20, 30, 40, 50]
integer :: m(2, 3) = [11, 21, 12, 22, 13, 23]
)";

inline std::string chainProgramText(int levels)
{
    std::string text = "language c\nstruct t0 { int v; };\n";
    for (int k = 1; k <= levels; ++k)
        text += "struct t" + std::to_string(k) + " { struct t" + std::to_string(k - 1) + " m; };\n";
    return text + "struct t" + std::to_string(levels) + " x;\n";
}

inline std::string chainText(int levels)
{
    std::string text = "x";
    for (int k = 0; k < levels; ++k)
        text += ".m";
    return text + ".v";
}

#endif
