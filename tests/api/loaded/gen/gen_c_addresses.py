#!/usr/bin/env python3
"""Addresses of elements of member arrays, rows of arrays of arrays and
steps of enumerations, as gcc answers them.

The declarations below (those of the fixture in ../RoadCAddressesTest.cpp,
at the same offsets) are compiled by gcc for x86-64 and with -m32, plain
char unsigned. Each expression is printed as a long long; each statement
is run on fresh values, its value printed (a pointer's as the byte offset
from the object a row names) and then the probe after it: the receiver's
value, or a pointer's byte offset from that object. The answers of both
address sizes are frozen into ../RoadCAddressGcc.inc.

Run: python3 gen_c_addresses.py  (needs gcc with -m32)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "compiler", "gen"))
from gcc_runs import output_of  # noqa: E402

DECLARATIONS = r"""
struct obj { int tag0; int vals[4]; char tag[6]; };
union word { unsigned int i; unsigned char b[4]; };
enum colour { red, green = 5, blue };
struct obj o;
struct obj *po;
union word un;
int m2[2][3];
int *q;
enum colour col;
static void init(void)
{
    struct obj fresh = {1, {10, 20, 30, 40}, "abcde"};
    o = fresh;
    po = &o;
    un.i = 0xC1C2C3C4u;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            m2[r][c] = 3 * r + c + 1;
    q = &m2[0][0];
    col = blue;
}
"""

EXPRESSIONS = [
    "*(m2[1] + 2)", "(m2[1] + 2) - m2[1]", "*(m2[1] - 1)", "m2[1] == &m2[1][0]", "*(*(m2 + 1) + 2)",
    "m2[1] + 1 == &m2[1][1]", "&un.b[3] - un.b", "&un.b[1] == un.b + 1", "o.vals == &o.vals[0]",
    "po->vals != &po->vals[1]", "(char *)&o.tag[2] - o.tag", "*&o.vals[1]", "&o.vals[3] - &o.vals[1]",
    "(char *)&po->vals[2] - (char *)po", "&o.vals[1] > o.vals", "*(o.vals + 2)", "&po->vals[2] == o.vals + 2",
    "*&po->vals[3]", "col + 1",
]

# statement, the probe after it (an int receiver, or a pointer as
# "pointer - object"), and whether the statement's value is a pointer.
STATEMENTS = [
    ("col++", "col", False), ("++col", "col", False), ("col--", "col", False), ("--col", "col", False),
    ("col += 1", "col", False),
    ("*(m2[1] + 2) = -1", "m2[1][2]", False), ("m2[1][0] = *(m2[0] + 2)", "m2[1][0]", False),
    ("q = m2[1] - 1", "q - m2", True), ("q = m2[1] + 2", "q - m2", True), ("q = m2[1]", "q - m2", True),
    ("q = &o.vals[1]", "q - o", True), ("q = &po->vals[3]", "q - o", True),
    ("*&o.vals[2] = 7", "o.vals[2]", False), ("o.vals[1] += o.vals[2]", "o.vals[1]", False),
]


def offset_of(probe):
    pointer, base = probe.split(" - ")
    return f"(long long)((char *){pointer} - (char *)&{base})"


def program():
    lines = ["#include <stdio.h>", DECLARATIONS, "int main(void) {"]
    for e in EXPRESSIONS:
        lines.append(f"  init(); printf(\"%lld\\n\", (long long)({e}));")
    for text, probe, pointer in STATEMENTS:
        lines.append("  init();")
        if pointer:
            lines.append(f"  {text}; printf(\"0\\n\");")
            lines.append(f"  printf(\"%lld\\n\", {offset_of(probe)});")
        else:
            lines.append(f"  printf(\"%lld\\n\", (long long)({text}));")
            lines.append(f"  printf(\"%lld\\n\", (long long)({probe}));")
    lines.append("  return 0; }")
    return "\n".join(lines) + "\n"


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    source = program()
    wide = [int(v) for v in output_of(source, "addresses", ["-m64", "-funsigned-char"])]
    narrow = [int(v) for v in output_of(source, "addresses", ["-m32", "-funsigned-char"])]
    rows = ["// Made by gen/gen_c_addresses.py from gcc's answers; do not edit.",
            "// expression or statement, value (8-byte, 4-byte addresses), probe after it, probe's answer"]
    n = len(EXPRESSIONS)
    for k, e in enumerate(EXPRESSIONS):
        rows.append(f"    {{{quoted(e)}, false, {wide[k]}, {narrow[k]}, nullptr, 0, 0}},")
    for k, (text, probe, pointer) in enumerate(STATEMENTS):
        at = n + 2 * k
        rows.append(f"    {{{quoted(text)}, {'true' if pointer else 'false'}, {wide[at]}, {narrow[at]}, {quoted(probe)}, "
                    f"{wide[at + 1]}, {narrow[at + 1]}}},")
    with open(os.path.join(here, "..", "RoadCAddressGcc.inc"), "w") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
