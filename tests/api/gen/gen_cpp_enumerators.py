#!/usr/bin/env python3
"""C++ enumerators and variables of enumerations whose values cross every
promotion boundary, in unary and binary operators and comparisons, as g++
answers them.

Writes two frozen files beside the test (../data):
  cpp_enumerators.prog  the program file the test reads into the simulated
                        host (DECLARATIONS below, language c++);
  cpp_enumerators.txt   one line per row, in the form of c_answers.txt (see
                        gen_c_answers.py).

An enumerator is of its enumeration's type, which promotes to the first of
int, unsigned int, long, unsigned long, long long and unsigned long long
that holds all its values: at INT_MAX, just past it, at UINT_MAX, just past
it, up to LONG_MAX, and with negative enumerators below INT_MIN or beside
values past INT_MAX. (A program file holds enumerators up to LONG_MAX.)
Each enumeration's extreme enumerators and a variable holding one are
negated, complemented, added to, compared and stored; a value whose size
would differ between the address sizes is not asked (an enumeration that
promotes to long at 8-byte addresses promotes to long long at 4-byte ones:
8 bytes either way).

The program is compiled with g++ -funsigned-char -fwrapv -O0 for x86-64
and -m32 and run (the 64-bit answers stand for both where no 32-bit program
runs here). Bytes big-endian, as the debuggee keeps them.

Run: python3 gen_cpp_enumerators.py  (needs g++ with -m32)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, answers_at_both_sizes, write_files  # noqa: E402
import gen_cpp_base_stores  # noqa: E402

# tag, (low enumerator, value), (high enumerator, value), variable
ENUMS = [
    ("EInt", ("ia", "-2147483647 - 1"), ("ib", "2147483647"), "vi"),
    ("EUns", ("ua", "0"), ("ub", "2147483648"), "vu"),
    ("EUmax", ("ma", "0"), ("mb", "4294967295"), "vm"),
    ("ELong", ("la", "0"), ("lb", "4294967296"), "vl"),
    ("ENegU", ("na", "-1"), ("nb", "2147483648"), "vn"),
    ("ENegW", ("wa", "-2147483649"), ("wb", "5"), "vw"),
    ("EWide", ("xa", "0"), ("xb", "5000000000"), "vx"),
    ("ELmax", ("ya", "-9223372036854775807"), ("yb", "9223372036854775807"), "vy"),
]


def enum_decl(tag, low, high, var):
    # The program file reads a negative value as a minus and a number.
    low_text = "-2147483648" if low[1] == "-2147483647 - 1" else low[1]
    return f"enum {tag} {{ {low[0]} = {low_text}, {high[0]} = {high[1]} }} {var} = {high[0]};"


DECLARATIONS = [enum_decl(*e) for e in ENUMS] + [
    "long long ll = 0;",
    "unsigned long long ull = 0;",
    "int i = 0;",
    "unsigned int u = 0;",
    "double d = 0;",
]
LISTED = [(var, [""]) for *_, var in ENUMS] + [(n, [""]) for n in ("ll", "ull", "i", "u", "d")]

STATEMENTS = []
CONDITIONS = []
for tag, (lo, _), (hi, _), var in ENUMS:
    for x in (lo, hi, var):
        STATEMENTS += [f"ll = -{x}", f"ull = -{x}", f"ll = ~{x}", f"ll = {x} + 1", f"ll = {x} - 1", f"ll = {x} / -2",
                       f"ull = {x} * 3", f"ll = {x} >> 1", f"d = -{x}", f"i = {x}", f"u = -{x}", f"ll = +{x}",
                       f"ll = {x} % 7", f"ull = {x} - 1u", f"ll = {x} - 1ll", f"ll += {x}", f"ull -= {x}"]
        CONDITIONS += [f"-{x} < 0", f"{x} - 1 < 0", f"~{x} < 0", f"{x} > -1", f"{x} + 1 > 0", f"-{x} > 0u",
                       f"{x} == {var}", f"{x} < 1ll", f"{x} - 1u > 0", f"sizeof(-{x}) == sizeof(-{var})",
                       f"sizeof({x}) == sizeof({tag})", f"sizeof({x} + 0) == 4", f"!{x}"]
    STATEMENTS += [f"{var} = {lo}", f"ll = {lo} - {hi}", f"ll = {hi} - {lo}", f"ll = {var} - {lo}"]
    CONDITIONS += [f"{lo} < {hi}", f"{lo} - {hi} < 0", f"{var} > {lo}", f"{lo} - {var} < 0"]


def program():
    gen_cpp_base_stores.DECLARATIONS = DECLARATIONS
    gen_cpp_base_stores.LISTED = LISTED
    gen_cpp_base_stores.STATEMENTS = STATEMENTS
    gen_cpp_base_stores.CONDITIONS = CONDITIONS
    return gen_cpp_base_stores.program()


if __name__ == "__main__":
    answers, runs = answers_at_both_sizes("c++", program())
    # The items of LISTED, which program() handed to gen_cpp_base_stores.
    write_files(__file__, "c++", "cpp_enumerators", runs, "I items | S statement items | C condition T|F",
                answer_rows(answers, STATEMENTS, CONDITIONS, gen_cpp_base_stores.items), DECLARATIONS)
