#!/usr/bin/env python3
"""Stores into bit fields that lie in a base-class part of a C++ object,
through every route a member is stored by, as g++ answers them.

Writes two frozen files beside the test (../data):
  cpp_base_bitfields.prog  the program file the test reads into the
                           simulated host (DECLARATIONS below, language c++);
  cpp_base_bitfields.txt   one line per row, in the form of c_answers.txt
                           (see gen_c_answers.py): every byte of every object
                           a statement left, or a condition's truth.

The hierarchies: a class E of a signed char and bit fields of 5, 3 and 1
(bool) bits, the second base of F (after P, an int); a class Q of a short,
a field of 21 bits and one of 33 bits (an 8-byte unit), two levels below S;
and for each integer type, width and position of a sweep, a class B_k of
three fields (lo, f, hi: the bits before and after f hold patterns the
store must keep) as the second base of D_k. Every field is stored through
the object, its base qualifier, a pointer, compound operators, ++ and --
(a name alone in a member function reaches the same store: the program
file tests of stopped frames show it).

The program is compiled with g++ -funsigned-char -fwrapv -O0 and run at
-m64 and -m32. Each object is printed as the debuggee keeps it: every
scalar member's bytes reversed (big-endian), every bit field's bits placed
from the most significant bit of the object at the bit position g++ gives
it (found by setting the field's bits alone in a zeroed copy), as a
big-endian compiler lays the fields out (the simulated host does the same;
the test checks the initial storage first).

Run: python3 gen_cpp_base_bitfields.py  (needs g++ with -m32)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, answers_at_both_sizes, saving_program, write_files  # noqa: E402

# Integer types of the sweep: C++ type, bits of its unit (within 32 bits
# for long, so that both address sizes lay it out alike), signed.
SWEEP_TYPES = [
    ("signed char", 8, True),
    ("unsigned char", 8, False),
    ("short", 16, True),
    ("unsigned short", 16, False),
    ("int", 32, True),
    ("unsigned", 32, False),
    ("long long", 64, True),
    ("unsigned long long", 64, False),
]


def sweep():
    """(k, type, unit, signed, lo, width, hi) for each swept field: widths 1,
    half the unit and the whole unit less one, at the unit's start and
    after a few bits."""
    cases = []
    for ctype, unit, signed in SWEEP_TYPES:
        for width in sorted({1, unit // 2, unit - 1}):
            for lo in sorted({1, unit - width - 1} - {0}):
                if lo < 1 or lo + width >= unit:
                    continue
                cases.append((len(cases), ctype, unit, signed, lo, width, unit - lo - width))
    return cases


def field_values(signed, width):
    """A value the field holds, one beyond it (cut to the width), and -1."""
    top = (1 << (width - 1)) - 1 if signed else (1 << width) - 1
    return [top if width > 1 else 1, top + 2, -1]


def sweep_declarations():
    lines = []
    for k, ctype, _unit, signed, lo, width, hi in sweep():
        lo_v = -1 if signed else 1
        hi_v = -1 if signed else (1 << hi) - 1
        lines.append(f"struct B{k} {{ {ctype} lo : {lo}; {ctype} f : {width}; {ctype} hi : {hi}; }};")
        lines.append(f"struct D{k} : P, B{k} {{ char d; }} d{k} = {{{{{k}}}, {{{lo_v}, 0, {hi_v}}}, 5}};")
        lines.append(f"D{k} *pd{k} = &d{k};")
    return lines


DECLARATIONS = [
    "struct P { int a; };",
    "struct E { signed char e; unsigned u : 5; int v : 3; bool bf : 1; };",
    "struct F : P, E { short f; } f1 = {{1}, {-9, 20, 3, false}, 7};",
    "F *pf = &f1;",
    "struct Q { short q; unsigned p : 21; long long w : 33; };",
    "struct R : Q { unsigned char r : 3; };",
    "struct S : P, R { int s; } s1 = {{2}, {{3, 1000, -5}, 6}, 4};",
    "S *ps = &s1;",
] + sweep_declarations()

# name, its scalar members and its bit fields (as C++ expressions after the
# object's name).
LISTED = [
    ("f1", [".a", ".e", ".f"], [".u", ".v", ".bf"]),
    ("s1", [".a", ".q", ".s"], [".p", ".w", ".r"]),
] + [(f"d{k}", [".a", ".d"], [".lo", ".f", ".hi"]) for k, *_ in sweep()]


def stores(obj, pointer, base, field, value):
    """Every route of a store of value into field of obj (evaluator text,
    g++ text)."""
    forms = [f"{obj}.{field} = {value}", f"{obj}.{base}::{field} = {value}", f"{pointer}->{field} = {value}",
             f"(*{pointer}).{base}::{field} = {value}", f"{obj}.{field} += {value}", f"{obj}.{field} ^= {value}",
             f"++{obj}.{field}", f"{obj}.{field}--", f"--{pointer}->{base}::{field}"]
    if field == "bf":
        # C++ steps no bool.
        forms = [f for f in forms if "++" not in f and "--" not in f]
    return [(f, f) for f in forms]


def statements():
    rows = []
    for field, value in [("u", 8), ("u", 33), ("v", -1), ("v", 5), ("bf", 1)]:
        rows += stores("f1", "pf", "E", field, value)
    rows += [("f1.e = 100", "f1.e = 100"), ("f1.f = -3", "f1.f = -3"), ("f1.bf = 0", "f1.bf = 0")]
    for field, value in [("p", 1048577), ("p", -1), ("w", -4294967296), ("w", 1234567890123), ("r", 7), ("r", 9)]:
        base = "R" if field == "r" else "Q"
        rows += stores("s1", "ps", base, field, value)
        if base == "Q":
            rows.append((f"s1.R::{field} = {value}", f"s1.R::{field} = {value}"))
    for k, _ctype, _unit, signed, _lo, width, _hi in sweep():
        for value in field_values(signed, width):
            rows += [(f"d{k}.f = {value}", f"d{k}.f = {value}"), (f"d{k}.B{k}::f = {value}", f"d{k}.B{k}::f = {value}"),
                     (f"pd{k}->f = {value}", f"pd{k}->f = {value}")]
        rows += [(f"d{k}.f += 3", f"d{k}.f += 3"), (f"pd{k}->B{k}::f |= 1", f"pd{k}->B{k}::f |= 1"),
                 (f"--d{k}.f", f"--d{k}.f")]
    return rows


STATEMENTS = statements()
CONDITIONS = [
    "f1.u == 20", "f1.E::u == 20", "pf->v == 3", "f1.bf == false", "f1.e == -9",
    "s1.p == 1000", "s1.w == -5", "ps->R::r == 6", "d5.f == 0", "pd30->B30::hi == 1",
]


# Prints an object's bytes as the debuggee keeps them: each scalar member's
# bytes reversed, each bit field's bits from the most significant bit on,
# at the bit position g++ gives it.
IMAGE_PRINTER = r"""// The field's bits alone set in a zeroed copy of the object: where g++
// keeps them, bit i of the object being bit i % 8 of byte i / 8.
static void fieldBits(const unsigned char *copy, size_t n, int *at, int *width)
{
    *at = -1;
    *width = 0;
    for (size_t i = 0; i < 8 * n; ++i)
        if (copy[i / 8] >> (i % 8) & 1) {
            if (*at < 0)
                *at = (int)i;
            ++*width;
        }
}
static void image(const void *p, size_t n, const size_t spans[][2], int count, const int fields[][2], int nfields)
{
    unsigned char b[64], out[64];
    memcpy(b, p, n);
    memcpy(out, p, n);
    for (int k = 0; k < count; ++k)
        for (size_t i = 0; i < spans[k][1]; ++i)
            out[spans[k][0] + i] = b[spans[k][0] + spans[k][1] - 1 - i];
    /* Every field's bits cleared where g++ keeps them (bit i % 8 from the
       least significant bit of byte i / 8), then set from the most
       significant bit on. */
    for (int k = 0; k < nfields; ++k)
        for (int i = fields[k][0]; i < fields[k][0] + fields[k][1]; ++i)
            out[i / 8] &= (unsigned char)~(1 << (i % 8));
    for (int k = 0; k < nfields; ++k) {
        const int at = fields[k][0], width = fields[k][1];
        for (int j = 0; j < width; ++j) {
            const int from = at + j;                /* bit j of the value, little-endian */
            const int to = at + width - 1 - j;      /* its place counted from the MSB */
            if (b[from / 8] >> (from % 8) & 1)
                out[to / 8] |= (unsigned char)(0x80 >> (to % 8));
        }
    }
    printf(" ");
    for (size_t i = 0; i < n; ++i)
        printf("%02X", out[i]);
}
"""


def member_images(listed):
    images = []
    for n, scalars, fields in listed:
        spans = ", ".join(f"{{(size_t)((const char *)&{n}{m} - (const char *)&{n}), sizeof {n}{m}}}"
                          for m in scalars)
        probes = "\n".join(
            f"      {{ decltype({n}) t; memset((void *)&t, 0, sizeof t); t{m} = {'true' if m == '.bf' else '-1'};"
            f" fieldBits((const unsigned char *)&t, sizeof t, &fields[{i}][0], &fields[{i}][1]); }}"
            for i, m in enumerate(fields))
        images.append(f"    {{ const size_t spans[][2] = {{{spans}}};\n"
                      f"      int fields[{len(fields)}][2];\n{probes}\n"
                      f"      image(&{n}, sizeof {n}, spans, {len(scalars)}, fields, {len(fields)}); }}")
    return images


def program():
    body = [f"    reset(); {gxx}; dump({k});" for k, (_, gxx) in enumerate(STATEMENTS)]
    body += [f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);" for k, text in enumerate(CONDITIONS)]
    declarations = DECLARATIONS
    return saving_program(declarations, [n for n, *_ in LISTED], IMAGE_PRINTER, member_images(LISTED), body)


def items(line):
    return " ".join(f"{n}={v}" for (n, *_), v in zip(LISTED, line.split()[2:]))


if __name__ == "__main__":
    answers, runs = answers_at_both_sizes("c++", program())
    write_files(__file__, "c++", "cpp_base_bitfields", runs, "I items | S statement items | C condition T|F",
                answer_rows(answers, [text for text, _ in STATEMENTS], CONDITIONS, items),
                DECLARATIONS)
