#!/usr/bin/env python3
"""C++ static data members named every way a C++ program names them, as g++
answers them.

Writes two frozen files beside the test (../data):
  cpp_static_members.prog  the program file the test reads into the
                           simulated host (DECLARATIONS below, language c++);
  cpp_static_members.txt   one line per row, in the form of c_answers.txt
                           (see gen_c_answers.py): every byte of every
                           object and every static member's storage a
                           statement left, a condition's truth, or a text
                           refused with its message.

Classes with static members const and not, of several types (an array and
a structure among them), declared in the class itself, inherited from a
base, from a base's base, from the base both sides of a diamond hold, and
in a union. Each is read through the class (S::n, D::S::n), an object
(s.n), an object's base (m.Q::n), a pointer (p->n, p->Q::n), and stored
through each: one storage, wherever it is named from, and no byte of any
object changes. A static member named through a base that is ambiguous in
the object (w.S::n with S in W twice) or is no base of it (e.S::n) is
refused, as g++ refuses it.

The program is compiled with g++ -funsigned-char -fwrapv -O0 for x86-64
and -m32 and run (the 64-bit answers stand for both where no 32-bit program
runs here: no listed item's size depends on the address size). Bytes: each
scalar big-endian as the debuggee keeps it (gen_cpp_base_stores.py's image).

Run: python3 gen_cpp_static_members.py  (needs g++)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, answers_at_both_sizes, refused, saving_program, write_files  # noqa: E402
from gen_cpp_base_stores import IMAGE_PRINTER, member_images  # noqa: E402

DECLARATIONS = [
    "struct S { static int cnt; static const int k = 5; int v; } s1 = {3};",
    "int S::cnt = 12;",
    "struct D : S { static long long w; static const short ks = -4; int z; } d1 = {{7}, 8};",
    "long long D::w = -9;",
    "struct Q : S { static unsigned char uc; int q; };",
    "unsigned char Q::uc = 200;",
    "struct M : Q { static short sh; int m; } m1 = {{{5}, 6}, 7};",
    "short M::sh = -300;",
    # S twice in W: its static members are one storage all the same.
    "struct L2 : S { int l; };",
    "struct R2 : S { int r; };",
    "struct W : L2, R2 { static int wn; int w; } w1 = {{{1}, 2}, {{3}, 4}, 5};",
    "int W::wn = 30;",
    "struct A { static int arr[3]; short s; } a1 = {7};",
    "int A::arr[3] = {1, 2, 3};",
    "union U { static int un; int i; unsigned char c[4]; } u1 = {0x41424344};",
    "int U::un = 6;",
    "struct P { int x; int y; };",
    "struct H { static P origin; int h; } h1 = {4};",
    "P H::origin = {1, 2};",
    "struct E { static int n; int e; } e1 = {9};",
    "int E::n = 4;",
    "S *ps = &s1;",
    "M *pm = &m1;",
    "W *pw = &w1;",
    "D *pd = &d1;",
]

# name, the scalar members whose bytes are big-endian (as C++ expressions
# after the name; "" is the item itself).
LISTED = [
    ("s1", [".v"]),
    ("d1", [".v", ".z"]),
    ("m1", [".v", ".q", ".m"]),
    ("w1", [".L2::v", ".l", ".R2::v", ".r", ".w"]),
    ("a1", [".s"]),
    ("u1", [".i"]),
    ("h1", [".h"]),
    ("e1", [".e"]),
    ("S::cnt", [""]),
    ("D::w", [""]),
    ("Q::uc", [""]),
    ("M::sh", [""]),
    ("W::wn", [""]),
    ("A::arr", ["[0]", "[1]", "[2]"]),
    ("U::un", [""]),
    ("H::origin", [".x", ".y"]),
    ("E::n", [""]),
]

# Every name of S::cnt: through the class, a derived class, an object, an
# object's base part, a pointer, both sides of the diamond.
CNT = ["S::cnt", "D::cnt", "M::cnt", "M::Q::cnt", "W::cnt", "W::S::cnt", "s1.cnt", "d1.cnt", "d1.S::cnt",
       "d1.D::cnt", "m1.cnt", "m1.Q::cnt", "m1.S::cnt", "m1.Q::S::cnt", "w1.cnt", "w1.L2::cnt", "w1.R2::cnt",
       "w1.W::cnt", "ps->cnt", "ps->S::cnt", "pm->cnt", "pm->Q::cnt", "pm->M::cnt", "pw->L2::cnt", "(*pw).R2::cnt",
       "pd->cnt", "(&m1)->Q::cnt"]

# Values compared with g++'s (rows "value == answer").
VALUES = CNT + [
    "S::k", "s1.k", "D::k", "D::ks", "d1.ks", "pd->ks", "pd->S::k", "S::k + D::ks", "D::w", "d1.w", "pd->w",
    "Q::uc", "m1.uc", "pm->Q::uc", "M::sh", "m1.sh", "pm->sh", "W::wn", "w1.wn", "pw->wn", "w1.W::wn",
    "A::arr[1]", "a1.arr[2]", "a1.arr[0] + A::arr[2]", "a1.s", "U::un", "u1.un", "u1.i", "u1.c[0] + u1.c[1] + u1.c[2] + u1.c[3]", "H::origin.y",
    "h1.origin.x", "(&h1)->origin.y", "h1.h", "E::n", "e1.n",
    "sizeof(S)", "sizeof s1.cnt", "sizeof(D)", "sizeof D::w", "sizeof d1.ks", "sizeof(M)", "sizeof(W)",
    "sizeof(A)", "sizeof a1.arr", "sizeof A::arr[0]", "sizeof(U)", "sizeof(H)", "sizeof h1.origin", "sizeof(E)",
    "(char *)&d1.z - (char *)&d1", "(char *)&m1.m - (char *)&m1", "(char *)&w1.w - (char *)&w1",
]
CONDITIONS = [f"&{name} == &S::cnt" for name in CNT] + [
    "&d1.w == &D::w", "&pm->sh == &M::sh", "&w1.W::wn == &W::wn", "&a1.arr[1] == &A::arr[1]",
    "&u1.un == &U::un", "&h1.origin == &H::origin", "(void *)&s1.cnt != (void *)&s1", "&e1.n == &E::n",
]
# Statements: every listed item's bytes compared after each.
STATEMENTS = [
    "S::cnt = 13", "s1.cnt += 2", "d1.S::cnt = -1", "pm->Q::cnt = 20", "w1.L2::cnt = 21", "(*pw).R2::cnt *= 3",
    "m1.Q::S::cnt = 22", "M::Q::cnt = 23", "W::S::cnt = 24", "D::w = 100", "d1.w -= 1", "pd->w = 0x123456789",
    "Q::uc = 7", "m1.uc += 100", "M::sh = 300", "pm->sh = -1", "w1.wn = 31", "pw->W::wn = 32", "A::arr[0] = 9",
    "a1.arr[2]++", "U::un = 60", "u1.un = 61", "u1.i = 62", "H::origin.x = -5", "h1.origin.y = 8", "E::n = 44",
    "e1.n = 45", "s1.v = S::cnt", "m1.m = M::sh", "w1.w = w1.wn + W::wn",
]
# Texts refused at validation, with the catalogue message and its inserts.
REFUSALS = [
    ("w1.S::cnt", ("218", "S", "W")),
    ("w1.L2::S::cnt", ("218", "S", "W")),
    ("pw->S::cnt", ("218", "S", "W")),
    ("(*pw).S::cnt = 1", ("218", "S", "W")),
    ("w1.S::v", ("218", "S", "W")),
    ("e1.S::cnt", ("220", "S", "E")),
    ("e1.S::v", ("220", "S", "E")),
    ("m1.E::n", ("220", "E", "M")),
    ("s1.D::w", ("220", "D", "S")),
    ("ps->M::sh", ("220", "M", "S")),
    ("h1.E::n = 2", ("220", "E", "H")),
]


def program():
    body = [f"    reset(); {text}; dump({k});" for k, text in enumerate(STATEMENTS)]
    body += [f"    reset(); printf(\"V %d %lld\\n\", {k}, (long long)({text}));" for k, text in enumerate(VALUES)]
    body += [f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);" for k, text in enumerate(CONDITIONS)]
    return saving_program(DECLARATIONS, [n for n, _ in LISTED], IMAGE_PRINTER, member_images(LISTED), body,
                          ["    ps = &s1;", "    pm = &m1;", "    pw = &w1;", "    pd = &d1;"])


def items(line):
    return " ".join(f"{n}={v}" for (n, _), v in zip(LISTED, line.split()[2:]))


if __name__ == "__main__":
    answers, runs = answers_at_both_sizes("c++", program())
    rows = answer_rows(answers, STATEMENTS, CONDITIONS, items, VALUES)
    for text, message in REFUSALS:
        if not refused("c++", text, DECLARATIONS, []):
            sys.exit(f"g++ takes {text}")
        rows.append("\t".join(["R", text, *message]))
    write_files(__file__, "c++", "cpp_static_members", runs,
                "I items | S statement items | C condition T|F | R refused text, message id, inserts", rows,
                DECLARATIONS)
