#!/usr/bin/env python3
"""The three character types of C++ (plain char, signed char, unsigned
char) named as declared and meeting as g++ has them meet: each expression's
type as g++ names it (typeid, demangled) and its value; and so the other
arithmetic types that have a built-in index of their own (bool, short,
unsigned short, unsigned int, float, double, long double), an enumeration
and a typedef; and long, unsigned long, long long and unsigned long long,
which share their computation with int or long of their size.

Writes two frozen files beside the test (../data):
  cpp_char_types.prog  the program file the test reads into the simulated
                       host (DECLARATIONS below, language c++);
  cpp_char_types.txt   one line per expression: the expression, then for a
                       64-bit and a 32-bit program g++'s name of its type
                       and its value as a number (a character type's by its
                       code; no expression here takes its value from a
                       character literal, whose code differs between g++'s
                       ASCII and the debuggee's EBCDIC), then the names a
                       host of plain records gives at 64 and 32 bits.

A host of plain records describes a 64-bit program's long long as long and
a 32-bit program's long as int (one index serves both) and does not say that
it names integers as declared: every long long of a 64-bit program is named
long there, every long of a 32-bit program int (g++'s names so mapped), and
the values are the same.

Variables of each character type, of a class holding them, and pointers
to them; the expressions: each read alone, converted by casts, in
arithmetic (promoted to int), and in ?: with every pair of branches (one
type when both are of it, int when they differ, a character literal
beside a variable of plain char). The long integers alone, in arithmetic
with each other and with the narrower types, in ?:, in casts, as literals
of each suffix, an enumeration wider than 32 bits, a typedef, members,
elements and pointers; compound assignments by type (their value is not
compared: the test evaluates each text twice).

The program is compiled with g++ -funsigned-char -fwrapv -O0 for x86-64
(-m64) and run. Where no 32-bit program runs, the 32-bit answers come from
the program compiled for 32-bit x86 (-m32) without running it: each row's
type is the one g++ instantiates its row function with (read from the
assembly, demangled by c++filt), and each value is what gdb computes from
the program's initial data (gdb reads the file). gdb computes the 64-bit
program's values too: a row where they differ from g++'s has no 32-bit
value compared (the generator names them; none does as the table stands).
gdb's value is taken in the type g++ gives the row (gdb computes a cast to
char as signed and keeps the branch of a ?: as it is).

Run: python3 gen_cpp_char_types.py  (needs g++ with 32-bit libraries, gdb
and c++filt)
"""
import itertools
import os
import re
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
    # The integers that share their computation with another of their size.
    "long l = -5;",
    "unsigned long ul = 7;",
    "long long ll = -9;",
    "unsigned long long ull = 11;",
    "long l2 = 100000;",
    "typedef long long i64;",
    "i64 t64 = 12;",
    "typedef unsigned long word;",
    "word w = 13;",
    "struct L { long a; long long b; unsigned long c; unsigned long long d; } sl = {-1, -2, 3, 4};",
    "long *pl = &l;",
    "long long *pll = &ll;",
    "long al[2] = {21, -22};",
    "unsigned long long aull[2] = {31, 32};",
    "enum big { bsmall = 1, bhuge = 4294967296 } eb = bhuge;",
    "long cl = 1;",
    "long long cll = 2;",
    "unsigned long cul = 3;",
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
# The long integers: read alone, in arithmetic, literals, ?: and casts.
LONGS = ["l", "ul", "ll", "ull", "t64", "w", "sl.a", "sl.b", "sl.c", "sl.d", "*pl", "*pll", "al[1]", "aull[0]", "eb"]
EXPRESSIONS += LONGS
EXPRESSIONS += ["l + 1", "l + k", "k + l", "l * 2", "-l", "~ul", "+ll", "l + ul", "ul + l", "ll + 1", "ll + ll",
                "ll + l", "l + ll", "ull + ll", "ll + ull", "ul + ll", "ll + ul", "ul + ull", "l + u", "u + l",
                "ll + u", "ull + 1", "sh + l", "c + ll", "uc * ul", "l / 2", "ll % 4", "l << 1", "ll >> 1", "l2 >> 3",
                "ul - 8", "t64 + 1", "w + 1", "sl.a + sl.b", "sl.c * sl.d", "eb + 0", "eb + l", "l + fl", "ll + db",
                "ld - ull", "bo + l", "1L", "1LL", "1UL", "1ULL", "1l + 1", "l + 1LL", "ll + 1L", "k + 1L",
                "u + 1L", "2147483648", "4294967296", "0xFFFFFFFF", "l2 * l2", "l < ul", "ll == l", "!l",
                "sizeof(l)", "sizeof(ll)", "pl - pl", "*pl + *pll", "al[0] + aull[1]", "l && ll"]
for a, b in itertools.product(["l", "ul", "ll", "ull", "k", "u"], repeat=2):
    EXPRESSIONS += [f"k ? {a} : {b}"]
EXPRESSIONS += ["z ? l : ll", "k ? t64 : ll", "k ? w : ul", "k ? sl.a : l", "k ? *pl : l2", "k ? l : 1",
                "k ? ll : 1", "k ? l : 1LL", "k ? eb : eb", "k ? eb : l", "k ? al[0] : l", "k ? l : sh",
                "k ? c : l", "k ? ull : uc", "k ? l : db"]
EXPRESSIONS += [f"({t}){v}" for t in ("long", "unsigned long", "long long", "unsigned long long")
                for v in ("k", "l", "ul", "ll", "ull", "sc", "fl")]
EXPRESSIONS += ["(int)l", "(int)ll", "(short)l", "(char)l", "(unsigned)ll", "(long int)k", "(long long int)k",
                "(signed long)k", "(unsigned long int)k", "(long double)ll", "(i64)k", "(word)l", "(bool)ll"]
# The type alone: a character literal's value is its code in the code page;
# a compound assignment is evaluated twice by the test.
TYPE_ONLY = ["'a'", "z ? c : 'a'", "z ? 'b' : 'a'"]
STORES = ["cl += 1", "cl *= 2", "cl -= ll", "cll += 1", "cll += l", "cll <<= 1", "cul -= 9", "cul += ull",
          "cl = ll", "cll = ul", "++cl", "cll--", "cul++"]
TYPE_ONLY += STORES


def plain_name(name, bits):
    """g++'s name of a type as a host of plain records has it named: one
    index serves long long and long at 64 bits, long and int at 32."""
    if bits == 64:
        return re.sub(r"\blong long\b", "long", name)
    return re.sub(r"(?<!long )\blong\b(?! long| double)", "int", name)


def program(declarations):
    lines = ["#include <cstdio>", "#include <cxxabi.h>", "#include <typeinfo>", "#include <cstdlib>",
             "#include <type_traits>"]
    lines += declarations
    lines += ["template <class T> static void row(const char *text, const T &value, bool withValue)", "{",
              "    char *name = abi::__cxa_demangle(typeid(T).name(), 0, 0, 0);",
              "    if (!withValue)",
              "        std::printf(\"%s\\t%s\\t-\\n\", text, name);",
              "    else if (std::is_integral<T>::value && std::is_unsigned<T>::value &&",
              "             (unsigned long long)value > 0x7FFFFFFFFFFFFFFFULL)",
              "        std::printf(\"%s\\t%s\\t%lluu\\n\", text, name, (unsigned long long)value);",
              "    else",
              "        std::printf(\"%s\\t%s\\t%lld\\n\", text, name, (long long)value);",
              "    std::free(name);", "}", "int main()", "{"]
    for e in EXPRESSIONS:
        lines.append(f"    row(\"{e}\", {e}, true);")
    for e in TYPE_ONLY:
        if e in STORES:
            # Each store starts from the initial values, as the test's rows do.
            target = re.sub(r"[^a-z]", "", e.split("=")[0]) if "=" in e else re.sub(r"[^a-z]", "", e)
            lines.append(f"    {{ auto kept = {target}; row(\"{e}\", {e}, false); {target} = kept; }}")
        else:
            lines.append(f"    row(\"{e}\", {e}, false);")
    lines += ["    return 0;", "}"]
    return "\n".join(lines) + "\n"


def run(tmp, name, declarations, bits):
    src = os.path.join(tmp, name + ".cpp")
    with open(src, "w") as f:
        f.write(program(declarations))
    flags = ["-funsigned-char", "-fwrapv", "-O0", "-w"]
    subprocess.run(["g++", *flags, f"-m{bits}", src, "-o", src + ".run"], check=True)
    out = subprocess.run([src + ".run"], check=True, capture_output=True, text=True).stdout
    rows = [line.split("\t") for line in out.splitlines()]
    assert all(len(r) == 3 for r in rows), out
    return rows


def gdb_values(executable, rows):
    """gdb's value of each value row's expression over the program's
    initial data (no process runs), as (long long); None where gdb has
    none."""
    script = []
    for text, _, value in rows:
        script.append(f"print (long long)({text})" if value != "-" else "print 0")
    path = executable + ".gdb"
    with open(path, "w") as f:
        f.write("\n".join(script) + "\n")
    out = subprocess.run(["gdb", "-batch", "-nx", "-x", path, executable], capture_output=True, text=True).stdout
    values = {}
    for line in out.splitlines():
        m = re.match(r"\$(\d+) = (-?\d+)$", line)
        if m:
            values[int(m.group(1)) - 1] = int(m.group(2))
    return [values.get(i) for i in range(len(rows))]


# The integer types by name: bytes (0: the address size's long), signed.
INTEGERS = {"bool": (1, False), "char": (1, False), "signed char": (1, True), "unsigned char": (1, False),
            "short": (2, True), "unsigned short": (2, False), "int": (4, True), "unsigned int": (4, False),
            "long": (0, True), "unsigned long": (0, False), "long long": (8, True),
            "unsigned long long": (8, False)}


def as_text(value, name, bits):
    """gdb's value as the row function prints it for a type g++ names so:
    gdb takes the branch of a ?: as it is, which the type of the whole
    converts (an integer of another width or sign)."""
    if name in INTEGERS:
        size, signed = INTEGERS[name]
        width = 8 * (size or bits // 8)
        if name == "bool":
            value = 1 if value else 0
        value %= 1 << width
        if signed and value >= 1 << (width - 1):
            value -= 1 << width
    if value > 0x7FFFFFFFFFFFFFFF:
        return f"{value}u"
    return str(value)


def narrow_rows(tmp, wide):
    """The 32-bit rows: g++'s types from the assembly of the -m32 program,
    gdb's values from its file."""
    src = os.path.join(tmp, "narrow.cpp")
    with open(src, "w") as f:
        f.write(program(DECLARATIONS))
    flags = ["-funsigned-char", "-fwrapv", "-O0", "-w", "-g", "-no-pie"]
    subprocess.run(["g++", *flags, "-m32", "-S", src, "-o", src + ".s"], check=True)
    subprocess.run(["g++", *flags, "-m32", src, "-o", src + ".run"], check=True)
    calls = []
    with open(src + ".s") as f:
        for line in f:
            m = re.match(r"\s*call\s+(_Z3row\S*)", line)
            if m:
                calls.append(m.group(1))
    demangled = subprocess.run(["c++filt"], input="\n".join(calls), capture_output=True, text=True,
                               check=True).stdout.splitlines()
    names = [re.match(r"void row<(.*)>\(char const\*, .* const&, bool\)$", d).group(1) for d in demangled]
    assert len(names) == len(wide), (len(names), len(wide))
    # gdb beside g++ at 64 bits: where they differ, gdb's 32-bit value is
    # not taken.
    wide_src = os.path.join(tmp, "wide.cpp")
    subprocess.run(["g++", *flags, "-m64", wide_src, "-o", wide_src + ".gdbrun"], check=True)
    wide_gdb = gdb_values(wide_src + ".gdbrun", wide)
    narrow_gdb = gdb_values(src + ".run", wide)
    rows = []
    for (text, wide_name, value), name, at64, at32 in zip(wide, names, wide_gdb, narrow_gdb):
        if value == "-":
            rows.append([text, name, "-"])
        elif at64 is None or at32 is None or as_text(at64, wide_name, 64) != value:
            print(f"gdb and g++ differ at 64 bits: {text}: {at64} {value}", file=sys.stderr)
            rows.append([text, name, "-"])
        else:
            rows.append([text, name, as_text(at32, name, 32)])
    return rows


def main():
    with tempfile.TemporaryDirectory() as tmp:
        wide = run(tmp, "wide", DECLARATIONS, 64)
        narrow = narrow_rows(tmp, wide)
    lines = []
    for w, n in zip(wide, narrow):
        assert w[0] == n[0]
        lines.append("\t".join([w[0], w[1], w[2], n[1], n[2], plain_name(w[1], 64), plain_name(n[1], 32)]))
    with open(os.path.join(DATA, "cpp_char_types.txt"), "w") as f:
        f.write("# generated by gen/gen_cpp_char_types.py (g++ -funsigned-char -fwrapv, -m64 and -m32); do not edit\n")
        f.write("# expression | -m64: g++'s name of its type, its value (- where not compared) | -m32: the same |"
                " the names over plain records at 64 and 32 bits (tab-separated)\n")
        f.write("\n".join(lines) + "\n")
    with open(os.path.join(DATA, "cpp_char_types.prog"), "w") as f:
        f.write("language c++\n// made by gen/gen_cpp_char_types.py beside cpp_char_types.txt; do not edit\n")
        f.write("\n".join(DECLARATIONS) + "\n")


if __name__ == "__main__":
    main()
