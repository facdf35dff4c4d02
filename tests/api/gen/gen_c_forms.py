#!/usr/bin/env python3
"""Casts and sizeof through typedefs of pointer and array types, the
conditional of two structures, and the refusals of receivers C or C++
take (or not) as lvalues, in a C, a C++ and a UPC program, as gcc and g++
answer them.

Writes six frozen files beside the test (../data):
  c_forms.prog, cpp_forms.prog, upc_forms.prog  the program files the test
                                                reads into the simulated host
                                                (DECLARATIONS below; the UPC
                                                one declares the same private
                                                data, which UPC reads as C);
  c_forms.txt, cpp_forms.txt, upc_forms.txt     one line per row, in the form
                                                of c_answers.txt (see
                                                gen_c_answers.py): what a
                                                statement left in every
                                                variable, what a condition
                                                answered, or a text refused
                                                with its message.

A value the evaluator must answer as gcc does is a condition: VALUES below
are printed by the compiled program and written as "value == <answer>"
rows. Sizes that depend on the address size are compared with the size of
another pointer, so that one answer holds at both.

The program is compiled with gcc (g++) -funsigned-char -fwrapv -O0 for
x86-64 and -m32, and run (the 64-bit answers stand for both where no
32-bit program runs here: the answers are the same by construction).

A refusal row is compiled on its own, in a function of its own: the
compiler must refuse it, unless the row is listed in EVALUATOR_ONLY (a text
the compiler takes that the evaluator refuses: a form C++ takes as an
lvalue the evaluator does not store through, a reserved word the grammar
does not take). Its message names the text as the user typed it.

Bytes: every listed variable is made of ints; each int big-endian, as the
debuggee stores it.

Run: python3 gen_c_forms.py  (needs gcc and g++)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, answers_at_both_sizes, refused, saving_program, write_files  # noqa: E402

# The declarations (C and C++ alike); LISTED are the variables whose bytes a
# row states (ints only), in order.
DECLARATIONS = [
    "int a = 3;",
    "int b = 4;",
    "int i = 7;",
    "struct point { int x; int y; } pt = {4, 5};",
    "struct point pts[4] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}};",
    "struct inner { int v[2]; int h; };",
    "struct outer { int id; struct inner in; struct inner arr[2]; } o1 = {1, {{2, 3}, 4}, {{{5, 6}, 7}, {{8, 9}, 10}}},"
    " o2 = {11, {{12, 13}, 14}, {{{15, 16}, 17}, {{18, 19}, 20}}};",
    "union word { int i; int pair[2]; } w1 = {21}, w2 = {22};",
    "int m34[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};",
    "int arr[6] = {10, 20, 30, 40, 50, 60};",
    "typedef struct point *pointP;",
    "typedef pointP pointPP;",
    "typedef struct point **pointPtrP;",
    "typedef int *intP;",
    "typedef intP intPP;",
    "typedef int row4[4];",
    "typedef row4 row4b;",
    "typedef row4 *row4P;",
    "typedef row4 mat34[3];",
    "typedef struct point ptpair[2];",
    "typedef struct outer *outerP;",
    "typedef unsigned short u16;",
    "union bytes4 { unsigned int i; unsigned char b[4]; } un = {5};",
    "struct holder { double d[3]; struct inner in; } hd = {{1.5, 2.5, 3.5}, {{31, 32}, 33}};",
    "struct point *pp = &pts[1];",
    "row4P rp = &m34[1];",
    "struct outer *op = &o2;",
]
LISTED = ["a", "b", "i", "pt", "pts", "o1", "o2", "w1", "w2", "m34", "arr"]

# Values compared with the compiler's (rows "value == answer").
VALUES = [
    # casts to a typedef of a pointer, of a typedef of one, through it
    "((pointP)&pts[2])->x", "((pointP)&pts[2])->y", "((pointPP)&pts[3])->x", "(*(pointP)&pts[1]).y",
    "((pointP)pts)[2].x", "((pointP)&pt)->y", "((pointP)pp)[1].x", "(*(pointPtrP)&pp)->y", "(*(pointPtrP)&pp)[2].x",
    "*(intP)&m34[2][1]", "((intP)m34)[5]", "((intPP)arr)[4]", "*(intP)&o1.in.h", "((outerP)&o2)->in.v[1]",
    "((outerP)&o1)->arr[1].h", "((intP)&pts[1])[1]", "(unsigned)(u16)arr[2]",
    # casts to a pointer to a typedef of an array, and its typedefs
    "((row4*)m34)[1][2]", "(*(row4P)m34)[3]", "((row4P)m34 + 2)[0][1]", "(*((row4*)m34 + 1))[0]",
    "((row4b*)m34)[2][3]", "((row4P)&m34[1])[1][0]", "(*(row4P)arr)[2]", "((row4*)&arr[2])[0][3]",
    "(*(mat34*)m34)[2][2]", "(*(ptpair*)pts)[1].y", "((ptpair*)pts)[1][0].x", "rp[0][2]", "(*rp)[3]",
    "((row4P)rp)[1][1]",
    # sizeof a typedef of a pointer or an array, and of expressions of them
    "sizeof(row4)", "sizeof(row4b)", "sizeof(mat34)", "sizeof(ptpair)", "sizeof(u16)", "sizeof(*(row4P)m34)",
    "sizeof(((row4P)m34)[1])", "sizeof(*(pointP)pts)", "sizeof(*(ptpair*)pts)", "sizeof(row4) / sizeof(int)",
    "(char *)((row4P)m34 + 1) - (char *)m34", "(char *)((pointP)pts + 3) - (char *)pts",
    "(char *)((ptpair*)pts + 1) - (char *)pts", "(char *)((mat34*)m34 + 1) - (char *)m34",
    # a conditional of two structures, unions or classes of one type
    "(a ? pt : pts[2]).x", "(0 ? pt : pts[2]).x", "(a > b ? pts[0] : pts[3]).y", "(a < b ? pts[0] : pts[3]).y",
    "(a ? (b ? pt : pts[1]) : pts[2]).y", "(0 ? pt : (b ? pts[1] : pts[2])).x", "(a ? pts[a] : pts[b - 1]).x",
    "(a ? *pp : pt).y", "(0 ? *pp : pts[3]).y", "(a ? pp[1] : pts[3]).x", "(a ? o1 : o2).id", "(0 ? o1 : o2).id",
    "(a ? o1 : o2).in.h", "(0 ? o1 : o2).in.v[1]", "(a ? o1 : o2).arr[1].h", "(0 ? o1 : o2).arr[0].v[1]",
    "(a ? o1.in : o2.arr[1]).h", "(0 ? o1.in : o2.arr[1]).v[0]", "(a ? w1 : w2).i", "(0 ? w1 : w2).pair[0]",
    "(a == 3 ? pts[1] : pt).x + (a != 3 ? pts[1] : pt).x", "pts[(a ? pt : pts[2]).x - 3].y",
    "sizeof(a ? pt : pts[2])", "sizeof((0 ? o1 : o2).arr)",
] + [
    # & of an array: a pointer to the whole array, wherever the array lies
    # (a member, a member of a member or of an element, a union member,
    # through a pointer; an element of an array of arrays and a whole array
    # as controls): *, sizeof, + 1 and [] step over the whole array.
    form.replace("X", where)
    for where in ["o1.in.v", "o1.arr", "o2.arr[1].v", "w1.pair", "un.b", "hd.d", "hd.in.v", "((outerP)&o2)->in.v",
                  "(*(outerP)&o1).arr", "o1.arr[0].v", "op->in.v", "op->arr", "(*op).arr[1].v", "m34[1]", "arr"]
    for form in ["sizeof *&X", "sizeof(*&X)", "(char *)(&X + 1) - (char *)&X", "(char *)(1 + &X) - (char *)&X",
                 "(char *)&(&X)[1] - (char *)&X", "(char *)&X - (char *)&X[0]", "sizeof (&X)[0]"]
] + [
    "(*&o1.in.v)[1]", "(&o1.in.v)[0][1]", "(*&o2.arr[1].v)[0]", "(*&o1.arr)[1].h", "(&o1.arr)[0][1].v[1]",
    "(*&w1.pair)[0]", "(*&hd.d)[2] * 2", "(*&hd.in.v)[1]", "(*&((outerP)&o2)->in.v)[1]", "(*&(*(outerP)&o1).arr)[0].h", "(*&op->in.v)[0]", "(&op->arr)[0][1].h",
    "(*&m34[1])[2]", "(*&arr)[5]", "*&o1.in.v[1]", "**&o1.in.v", "*(*&o1.in.v + 1)",
]
# Conditions (their truth compared as they are).
CONDITIONS = [
    "(pointP)&pts[2] == &pts[2]", "(pointPP)pp == pp", "(row4P)m34 == (row4P)&m34[0]", "(row4P)m34 + 1 == rp",
    "sizeof(pointP) == sizeof(int *)", "sizeof(pointPP) == sizeof(int *)", "sizeof(row4P) == sizeof(int *)",
    "sizeof(pointPtrP) == sizeof(int *)", "sizeof((pointP)&pts[2]) == sizeof(int *)", "sizeof(intPP) == sizeof(pp)",
    "sizeof(row4 *) == sizeof(int *)", "(intP)&pts[1] == &pts[1].x", "((pointP)&pts[2])->x == 5",
    "(a ? pt : pts[2]).x == pt.x", "(0 ? o1 : o2).in.h == o2.in.h", "(a ? pt : pts[2]).y > (0 ? pt : pts[2]).y",
    "sizeof(&o1.in.v) == sizeof(int *)", "sizeof(&un.b) == sizeof(int *)", "sizeof(&((outerP)&o2)->in.v) == sizeof(pp)",
    "(void *)&o1.in.v == (void *)o1.in.v", "(void *)&hd.d == (void *)&hd", "&o1.in.v + 1 == &o1.in.v + 1",
    "(void *)(&o1.arr + 1) == (void *)(&o1.arr[1] + 1)", "&o2.arr[1].v == &(&o2.arr[1])->v",
]
# Statements: every listed variable's bytes compared after each.
STATEMENTS = [
    "((pointP)&pts[2])->x = 90", "((pointPP)&pts[0])->y = -1", "((pointP)pts)[3].y += 5", "(*(pointP)&pt).x = 44",
    "((row4*)m34)[1][2] = 70", "(*(row4P)m34)[3] = 33", "((row4P)m34)[2][0]++", "*(intP)&m34[2][1] = 21",
    "((row4b*)arr)[0][3] -= 1", "((intP)&o1.arr[1])[2] = 77", "((outerP)&o2)->in.v[0] = 120",
    "(*(ptpair*)pts)[1].x = 31", "(*rp)[1] *= 2", "a = (a ? pt : pts[2]).y", "b = (0 ? o1 : o2).arr[1].v[0]",
    "pts[(a ? pt : pts[2]).x - 3].y = 40", "i = sizeof(row4) + sizeof(mat34)",
]
# Texts refused at validation, with the catalogue message the refusal shows
# and its inserts: what the user typed.
REFUSALS = [
    ("(a ? pt : pts[2]).x = 9", {"c": ("80", "(a ? pt : pts[2]).x"), "c++": ("89", "(a ? pt : pts[2]).x")}),
    ("(0 ? o1 : o2).in.h = 9", {"c": ("80", "(0 ? o1 : o2).in.h"), "c++": ("89", "(0 ? o1 : o2).in.h")}),
    ("(a, pt).x = 1", {"c": ("80", "(a, pt).x"), "c++": ("89", "(a, pt).x")}),
    ("(a ? a : b) = 1", {"c": ("80", "a ? a : b"), "c++": ("89", "a ? a : b")}),
    ("(i = 2) = 3", {"c": ("80", "i = 2"), "c++": ("89", "i = 2")}),
    ("(i += 1) -= 2", {"c": ("80", "i += 1"), "c++": ("89", "i += 1")}),
    ("++i = 10", {"c": ("80", "++i"), "c++": ("89", "++i")}),
    ("--i += 1", {"c": ("80", "--i"), "c++": ("89", "--i")}),
    ("(a, i)++", {"c": ("80", "a, i"), "c++": ("89", "a, i")}),
    ("i++ = 1", ("80", "i++")),
    ("(short)i = 1", ("80", "(short)i")),
    ("(int) a = 1", ("80", "(int) a")),
    ("-a = 2", ("80", "-a")),
    ("a + b = 2", ("15", "a + b")),
    ("(pointP)pp = 0", ("80", "(pointP)pp")),
    ("(row4)m34[0]", ("12", "(row4)m34[0]")),
    ("(ptpair)pts", ("12", "(ptpair)pts")),
    ("(volatile int)a", ("1", "volatile int)a (volatile is a reserved word that the evaluator's grammar does not take)")),
    ("a + (volatile int) b", ("1", "volatile int) b (volatile is a reserved word that the evaluator's grammar does not "
                                   "take)")),
    ("(register int)a", ("1", "register int)a (register is a reserved word that the evaluator's grammar does not "
                               "take)")),
]
# Refused by the evaluator, taken by the compiler.
EVALUATOR_ONLY = {
    "c": {"(volatile int)a", "a + (volatile int) b"},
    "c++": {"(volatile int)a", "a + (volatile int) b", "(a ? pt : pts[2]).x = 9", "(0 ? o1 : o2).in.h = 9",
            "(a, pt).x = 1", "(a ? a : b) = 1", "(i = 2) = 3", "(i += 1) -= 2", "++i = 10", "--i += 1", "(a, i)++"},
}


def program():
    body = []
    for k, text in enumerate(STATEMENTS):
        body.append(f"    reset(); {text}; dump({k});")
    for k, text in enumerate(VALUES):
        body.append(f"    reset(); printf(\"V %d %lld\\n\", {k}, (long long)({text}));")
    for k, text in enumerate(CONDITIONS):
        body.append(f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);")
    printer = """static void words(const void *p, size_t n)
{
    const unsigned int *w = (const unsigned int *)p;
    printf(" ");
    for (size_t k = 0; k < n / 4; ++k)
        printf("%08X", w[k]);
}
"""
    return saving_program(DECLARATIONS, LISTED, printer, [f"    words(&{n}, sizeof {n});" for n in LISTED], body,
                          ["    pp = &pts[1];", "    rp = &m34[1];", "    op = &o2;"])


def items(line):
    return " ".join(f"{n}={v}" for n, v in zip(LISTED, line.split()[2:]))


def generate(language, answers, stems):
    rows = answer_rows(answers, STATEMENTS, CONDITIONS, items, VALUES)
    for text, message in REFUSALS:
        if isinstance(message, dict):
            message = message[language]
        only = text in EVALUATOR_ONLY[language]
        if refused(language, text, DECLARATIONS, []) == only:
            sys.exit(f"{language}: {text}: the compiler {'refuses' if only else 'takes'} it")
        rows.append("\t".join(["R", text, *message]))
    for stem, program_language in stems:
        write_files(__file__, language, stem, None,
                    "I items | S statement items | C condition T|F | R refused text, message id, insert", rows,
                    DECLARATIONS, program_language, ["threads 1;", "mythread 0;"] if program_language == "upc" else [])


def answers(language):
    return answers_at_both_sizes(language, program())[0]


if __name__ == "__main__":
    generate("c", answers("c"), [("c_forms", "c"), ("upc_forms", "upc")])
    generate("c++", answers("c++"), [("cpp_forms", "c++")])
