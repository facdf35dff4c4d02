#!/usr/bin/env python3
"""Stores into the base-class part of a C++ object, and the global
qualifier ::, in a C++ program, as g++ answers them.

Writes two frozen files beside the test (../data):
  cpp_base_stores.prog  the program file the test reads into the simulated
                        host (DECLARATIONS below, language c++);
  cpp_base_stores.txt   one line per row, in the form of c_answers.txt (see
                        gen_c_answers.py): every byte of every object a
                        statement left, or a condition's truth.

Hierarchy shapes: a class whose tail padding a derived class fills with a
member of 1, 2, 4 or 8 bytes, bases with bases of their own, an empty
base. Each base part is assigned in every form
(through a cast pointer, static_cast to a reference, a C-style reference
cast, a reference member's base) from an object of the base's type whose
members differ from the receiver's: g++ writes the base's members only,
never the tail padding where the derived class keeps its own.

The program is compiled with g++ -funsigned-char -fwrapv -O0 for x86-64
and -m32 and run (the 64-bit answers stand for both where no 32-bit program
runs here: no member's size depends on the address size). It prints each
object's bytes with the offset and size of each of its scalar members,
read through the members themselves, so that each scalar is written
big-endian as the debuggee keeps it; the bytes between them (padding) as
they are. The simulated host lays the classes out as g++ does: the test
checks the initial storage first.

Run: python3 gen_cpp_base_stores.py  (needs g++ with -m32)
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, answers_at_both_sizes, saving_program, write_files  # noqa: E402

DECLARATIONS = [
    "int g = 5;",
    # A derived member in its base's tail padding: C is 8 bytes, a at 0 and c
    # at 4, and E keeps e1 at 6, inside C's 8; a store into E's C part
    # writes bytes 0 to 5 and leaves e1 alone.
    "class A { public: int a; };",
    "class C : public A { public: short c; };",
    "class E : public C { public: char e1; } e = {{{1}, 2}, 3};",
    "C c0 = {{9}, 8};",
    "E *pe = &e;",
    # A base of its own base's tail: a long long, then one member of 1, 2,
    # 4 and 8 bytes after each level.
    "struct Q { long long q; char r; };",
    "struct Q1 : Q { char s; };",
    "struct Q2 : Q1 { short t; };",
    "struct Q3 : Q2 { int u; } q3 = {{{{11, 12}, 13}, 14}, 15};",
    "struct Q8 : Q2 { long long w; } q8 = {{{{21, 22}, 23}, 24}, 25};",
    "Q q0 = {-1, -2};",
    "Q1 q10 = {{-3, -4}, -5};",
    "Q2 q20 = {{{-6, -7}, -8}, -9};",
    "Q3 *pq3 = &q3;",
    # A base whose tail padding a member of each size fills or does not.
    "struct H : A { char hc; };",
    "struct H1 : H { char m1; } h1 = {{{31}, 32}, 33};",
    "struct H2 : H { short m2; } h2 = {{{41}, 42}, 43};",
    "struct H4 : H { int m4; } h4 = {{{51}, 52}, 53};",
    "struct H8 : H { long long m8; } h8 = {{{61}, 62}, 63};",
    "H hh0 = {{-10}, -11};",
    # An empty base below a class whose tail padding a derived class fills.
    "struct Z { };",
    "struct ZB : Z { int x; char y; } zb = {{}, 71, 72};",
    "struct ZC : ZB { char z; } zc = {{{}, 81, 82}, 83};",
    "ZB zb0 = {{}, -12, -13};",
]

# name, the scalar members whose bytes are big-endian (as C++ expressions
# after the object's name; "" is the object itself).
LISTED = [
    ("g", [""]),
    ("e", [".a", ".c", ".e1"]),
    ("c0", [".a", ".c"]),
    ("q3", [".q", ".r", ".s", ".t", ".u"]),
    ("q8", [".q", ".r", ".s", ".t", ".w"]),
    ("h1", [".a", ".hc", ".m1"]),
    ("h2", [".a", ".hc", ".m2"]),
    ("h4", [".a", ".hc", ".m4"]),
    ("h8", [".a", ".hc", ".m8"]),
    ("zb", [".x", ".y"]),
    ("zc", [".x", ".y", ".z"]),
]


def base_forms(obj, pointer, base, source):
    """Every spelling of a store of source into the base part of obj."""
    forms = [f"*({base}*)&{obj} = {source}", f"static_cast<{base}&>({obj}) = {source}",
             f"({base}&){obj} = {source}", f"*static_cast<{base}*>(&{obj}) = {source}"]
    if pointer:
        forms += [f"*({base}*){pointer} = {source}", f"static_cast<{base}&>(*{pointer}) = {source}"]
    return forms


STATEMENTS = (
    base_forms("e", "pe", "C", "c0") + base_forms("e", "pe", "A", "c0") +
    base_forms("q3", "pq3", "Q", "q0") + base_forms("q3", "pq3", "Q1", "q10") + base_forms("q3", "pq3", "Q2", "q20") +
    base_forms("q8", None, "Q1", "q10") + base_forms("q8", None, "Q2", "q20") +
    base_forms("h1", None, "H", "hh0") + base_forms("h2", None, "H", "hh0") + base_forms("h4", None, "H", "hh0") +
    base_forms("h8", None, "H", "hh0") + base_forms("h1", None, "A", "hh0") +
    base_forms("zc", None, "ZB", "zb0") +
    [
        # Whole objects and members: their padding is theirs.
        "c0 = e", "e = *pe", "q3.t = q20.t", "((Q1&)q3).s = 99",
        # The global qualifier starts the look-up in the file's scope.
        "::g = 40", "::g += ::g", "::e.e1 = 7", "((::C*)pe)->c = 6", "*(::C*)pe = ::c0",
    ])
CONDITIONS = [
    "::g == 5", "::g + 1 == 6", "sizeof(::A) == 4", "sizeof(::E) == 8", "sizeof ::e == 8", "((::A*)pe)->a == 1",
    "(::C*)pe == (C*)pe", "::e.e1 == 3", "sizeof(Q1) == 16", "sizeof(Q3) == 16", "sizeof(H1) == 8",
    "sizeof(H8) == 16", "sizeof(ZC) == 12",
]


# Prints an object's bytes with each scalar member's bytes reversed: the
# big-endian image the debuggee keeps.
IMAGE_PRINTER = """// The object's bytes with each scalar member's bytes reversed: big-endian.
static void image(const void *p, size_t n, const size_t spans[][2], int count)
{
    unsigned char b[64];
    memcpy(b, p, n);
    for (int k = 0; k < count; ++k)
        for (size_t i = 0; i < spans[k][1] / 2; ++i) {
            unsigned char t = b[spans[k][0] + i];
            b[spans[k][0] + i] = b[spans[k][0] + spans[k][1] - 1 - i];
            b[spans[k][0] + spans[k][1] - 1 - i] = t;
        }
    printf(" ");
    for (size_t i = 0; i < n; ++i)
        printf("%02X", b[i]);
}
"""


def member_images(listed):
    """The dump lines that print each listed object's image (name, the
    scalar members after it)."""
    images = []
    for n, members in listed:
        spans = ", ".join(f"{{(size_t)((const char *)&{n}{m} - (const char *)&{n}), sizeof {n}{m}}}" for m in members)
        images.append(f"    {{ const size_t spans[][2] = {{{spans}}};\n"
                      f"      image(&{n}, sizeof {n}, spans, {len(members)}); }}")
    return images


def program():
    body = [f"    reset(); {text}; dump({k});" for k, text in enumerate(STATEMENTS)]
    body += [f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);" for k, text in enumerate(CONDITIONS)]
    return saving_program(DECLARATIONS, [n for n, _ in LISTED], IMAGE_PRINTER, member_images(LISTED), body)


def items(line):
    return " ".join(f"{n}={v}" for (n, _), v in zip(LISTED, line.split()[2:]))


if __name__ == "__main__":
    answers, runs = answers_at_both_sizes("c++", program())
    write_files(__file__, "c++", "cpp_base_stores", runs, "I items | S statement items | C condition T|F",
                answer_rows(answers, STATEMENTS, CONDITIONS, items), DECLARATIONS)
