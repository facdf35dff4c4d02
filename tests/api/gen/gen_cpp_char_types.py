#!/usr/bin/env python3
"""The three character types of C++ (plain char, signed char, unsigned
char) named as declared and meeting as g++ has them meet: each expression's
type as g++ names it (typeid, demangled) and its value; and so the other
arithmetic types that have a built-in index of their own (bool, short,
unsigned short, unsigned int, float, double, long double), an enumeration
and a typedef.

Writes two frozen files beside the test (../data):
  cpp_char_types.prog  the program file the test reads into the simulated
                       host (DECLARATIONS below, language c++);
  cpp_char_types.txt   one line per expression: the expression, g++'s name
                       of its type, and its value as a number (a character
                       type's by its code; no expression here takes its
                       value from a character literal, whose code differs
                       between g++'s ASCII and the debuggee's EBCDIC).

Variables of each character type, of a class holding them, and pointers
to them; the expressions: each read alone, converted by casts, in
arithmetic (promoted to int), and in ?: with every pair of branches (one
type when both are of it, int when they differ, a character literal
beside a variable of plain char).

The program is compiled with g++ -funsigned-char -fwrapv -O0 for x86-64 and
run; no type or value depends on the address size (a 32-bit program is
compiled too, where no 32-bit program runs, to see that it builds).

Run: python3 gen_cpp_char_types.py  (needs g++)
"""
import itertools
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

DECLARATIONS = [
    "char c = 0x81;",
    "signed char sc = -3;",
    "unsigned char uc = 200;",
    "char c2 = 0xF1;",
    "int k = 1;",
    "int z = 0;",
    "struct H { char hc; signed char hs; unsigned char hu; } h = {0x82, -7, 250};",
    "char *pc = &c;",
    "unsigned char *puc = &uc;",
    # The neighbouring types with a built-in index of their own, and an
    # enumeration and a typedef.
    "bool bo = true;",
    "short sh = -5;",
    "unsigned short us = 65000;",
    "unsigned u = 7;",
    "float fl = 2;",
    "double db = 3;",
    "long double ld = 4;",
    "enum colour { red, green } col = green;",
    "typedef short small;",
    "small sm = 3;",
]
VARIABLES = ["c", "sc", "uc", "c2", "h.hc", "h.hs", "h.hu", "*pc", "*puc"]
CHARS = ["c", "sc", "uc", "h.hc", "h.hs", "h.hu"]

EXPRESSIONS = list(VARIABLES)
EXPRESSIONS += [f"({t}){v}" for t in ("char", "signed char", "unsigned char") for v in ("c", "sc", "uc", "k")]
EXPRESSIONS += ["c + uc", "c - sc", "uc * 2", "-c", "~uc", "c + c2", "sc + 1", "+c", "c / sc", "uc % 7"]
for a, b in itertools.product(CHARS, CHARS):
    EXPRESSIONS += [f"k ? {a} : {b}", f"z ? {a} : {b}"]
EXPRESSIONS += ["k ? c : 'a'", "k ? uc : 'a'", "k ? sc : 'a'", "k ? c : c2", "z ? c2 : c", "k ? h.hc : c",
                "k ? c : 1", "k ? uc : 1", "k ? *pc : uc", "k ? *puc : *pc"]
# The neighbours: each read alone, promoted, converted and in ?:. long and
# long long are not here: they share their index with another integer of
# their size (the README lists how they are named).
EXPRESSIONS += ["bo", "sh", "us", "u", "fl", "db", "ld", "col", "sm", "bo + 1", "k ? sh : us", "k ? bo : bo",
                "k ? sh : sh", "fl + 1", "fl + db", "ld + 1", "k ? fl : db", "k ? col : col", "col + 1", "(short)k",
                "(bool)k", "(float)k", "u + k", "sm + 1", "k ? sm : sh", "k ? c : sh", "k ? uc : bo", "c + fl",
                "(unsigned short)sc", "(long double)uc", "sh / 2", "us * 2", "k ? ld : 1"]
# The type alone: a character literal's value is its code in the code page.
TYPE_ONLY = ["'a'", "z ? c : 'a'", "z ? 'b' : 'a'"]


def program():
    lines = ["#include <cstdio>", "#include <cxxabi.h>", "#include <typeinfo>", "#include <cstdlib>"]
    lines += DECLARATIONS
    lines += ["template <class T> static void row(const char *text, const T &value, bool withValue)", "{",
              "    char *name = abi::__cxa_demangle(typeid(T).name(), 0, 0, 0);",
              "    if (withValue)",
              "        std::printf(\"%s\\t%s\\t%lld\\n\", text, name, (long long)value);",
              "    else",
              "        std::printf(\"%s\\t%s\\t-\\n\", text, name);",
              "    std::free(name);", "}", "int main()", "{"]
    for e in EXPRESSIONS:
        lines.append(f"    row(\"{e}\", {e}, true);")
    for e in TYPE_ONLY:
        lines.append(f"    row(\"{e}\", {e}, false);")
    lines += ["    return 0;", "}"]
    return "\n".join(lines) + "\n"


def main():
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "types.cpp")
        with open(src, "w") as f:
            f.write(program())
        flags = ["-funsigned-char", "-fwrapv", "-O0", "-w"]
        subprocess.run(["g++", *flags, "-m64", src, "-o", src + ".64"], check=True)
        subprocess.run(["g++", *flags, "-m32", "-c", src, "-o", src + ".o32"], check=True)
        out = subprocess.run([src + ".64"], check=True, capture_output=True, text=True).stdout
    with open(os.path.join(DATA, "cpp_char_types.txt"), "w") as f:
        f.write("# generated by gen/gen_cpp_char_types.py (g++ -funsigned-char -fwrapv, -m64); do not edit\n")
        f.write("# expression | g++'s name of its type | its value, - where not compared (tab-separated)\n")
        f.write(out)
    with open(os.path.join(DATA, "cpp_char_types.prog"), "w") as f:
        f.write("language c++\n// made by gen/gen_cpp_char_types.py beside cpp_char_types.txt; do not edit\n")
        f.write("\n".join(DECLARATIONS) + "\n")


if __name__ == "__main__":
    main()
