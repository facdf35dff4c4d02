#!/usr/bin/env python3
"""The usual arithmetic conversions of C over every pair of integer operand
forms, at both address sizes, as gcc computes them.

Writes beside the test (../data), frozen:
  c_usual_conversions.prog  the program file (language c): a variable of
                            every integer type, bit fields, enumerations;
  c_usual_conversions.txt   one row per expression.

The operand forms: the variables (each signed one negative, each unsigned
one large), bit fields of at most 32 bits, an enumeration variable with no
negative enumerator (gcc gives it unsigned int), literals of every suffix
and base (whose types depend on the size of long), casts of constants and
enumerators. Every pair meets in +, /, %, <, >= and != and in a
conditional (1 ? left : right, which has the common type); the other
operators (-, *, &, |, ^, <=, >, ==, << and >>) take the pairs by turns.
Rows whose value C leaves undefined (signed overflow, a shift by a count
outside the promoted left operand's width, a negative value shifted left)
are left out.

The answers: every expression is a static initialiser of a row of four
unsigned words (the value's low and high 32 bits, its size, whether its
type is signed), the variables replaced by constants of their types (a bit
field by a constant of its promoted type), compiled by gcc -funsigned-char
for x86-64 and with -m32 into an object whose data is read back, so that
no program has to run at 4-byte addresses. At 8-byte addresses the same
rows are also computed by a program that reads the variables themselves,
and the two must agree.

Lines (tab-separated):
  <expression> <answer at 8-byte addresses> <answer at 4-byte addresses>
an answer being size:value, the value in decimal as its type reads it.

Run: python3 gen_c_usual_conversions.py  (needs gcc with -m32)
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# name, C type, initial value (fits the type at both address sizes).
VARIABLES = [
    ("c", "char", "120"),
    ("sc", "signed char", "-5"),
    ("uc", "unsigned char", "200"),
    ("s", "short", "-2"),
    ("us", "unsigned short", "60000"),
    ("i", "int", "-7"),
    ("u", "unsigned int", "4000000000"),
    ("l", "long", "-2000000000"),
    ("ul", "unsigned long", "4000000000"),
    ("ll", "long long", "-9000000000000"),
    ("ull", "unsigned long long", "18446744073709551000"),
]
# Bit fields of one structure: name, declared type, width, value.
FIELDS = [("u3", "unsigned", 3, "5"), ("s5", "int", 5, "-3"), ("u32", "unsigned", 32, "4000000001"),
          ("s20", "int", 20, "-100000")]
# Bit fields wider than int, of a second structure: C computes with each in
# an integer of its own width (an unsigned one wraps there). The signed ones
# are small, so that no operation overflows their width (which C leaves
# undefined) and no shift count reaches it.
WIDE = [("u40", "unsigned long long", 40, "1099511627775"), ("s40", "long long", 40, "-3"),
        ("u33", "unsigned long long", 33, "8589934591"), ("s63", "long long", 63, "-5")]
ENUMS = ["enum colour { red = -4, green = 9 } col = green;", "enum pos { p0, p1 = 7 } pv = p1;"]
# Enumeration variables: name, the C text of a constant of its type.
ENUM_VARIABLES = [("col", "((enum colour)9)"), ("pv", "((enum pos)7)")]
LITERALS = ["5", "5u", "5l", "5UL", "5lu", "5ll", "5ULL", "0x5", "05", "0xFFFFFFFF", "4294967295",
            "0xFFFFFFFFFFFFFFFF", "18446744073709551615u", "9223372036854775807", "0x8000000000000000",
            "2147483648", "0x80000000", "3000000000u", "4294967296u", "'\\5'", "0xFFFFFFFFul",
            "01777777777777777777777"]
CASTS = ["(unsigned long)5", "(long)-5", "(long long)-1", "(unsigned)7", "(unsigned long long)3", "(short)-3",
         "(unsigned char)200", "(unsigned short)60000", "(unsigned long)-1"]
ENUMERATORS = ["red", "green", "p1"]

ALWAYS = ["+", "/", "%", "<", ">=", "!="]
BY_TURNS = ["-", "*", "&", "|", "^", "<=", ">", "==", "<<", ">>"]


def forms(wide=True):
    """Each operand form: its text in the expression, the constant that
    stands for it in an initialiser (the wide bit fields last, unless left
    out)."""
    out = [(name, f"(({ctype})({value}))") for name, ctype, value in VARIABLES]
    out += [(f"bits.{name}", f"((__typeof__(+bits.{name}))({value}))") for name, _, _, value in FIELDS]
    out += ENUM_VARIABLES
    out += [(text, text) for text in LITERALS + CASTS + ENUMERATORS]
    return out + (wide_forms() if wide else [])


def wide_forms():
    return [(f"wd.{name}", f"((__typeof__(+wd.{name}))({value}))") for name, _, _, value in WIDE]


def is_wide(form):
    return form.startswith("wd.")


class Turns:
    """Takes the pairs of forms by turns, a pair with a wide bit field on
    its own count, so that the other pairs keep their turns."""

    def __init__(self):
        self.counts = [0, 0]

    def next(self, left, right):
        k = 1 if is_wide(left) or is_wide(right) else 0
        self.counts[k] += 1
        return self.counts[k] - 1


def declarations():
    lines = [f"{ctype} {name} = {value};" for name, ctype, value in VARIABLES]
    fields = "; ".join(f"{t} {n} : {w}" for n, t, w, _ in FIELDS)
    values = ", ".join(v for *_, v in FIELDS)
    lines.append(f"struct flags {{ {fields}; }} bits = {{{values}}};")
    lines.append(wide_declaration())
    return lines + ENUMS


def wide_declaration():
    fields = "; ".join(f"{t} {n} : {w}" for n, t, w, _ in WIDE)
    values = ", ".join(v for *_, v in WIDE)
    return f"struct wide {{ {fields}; }} wd = {{{values}}};"


def expressions():
    """(expression text, its constant form, the left form, operator,
    the right form) for every row before the undefined ones are dropped."""
    fs = forms()
    rows = []
    turns = Turns()
    for left, lconst in fs:
        for right, rconst in fs:
            ops = ALWAYS + [BY_TURNS[turns.next(left, right) % len(BY_TURNS)]]
            for op in ops:
                rows.append((f"{left} {op} {right}", f"{lconst} {op} {rconst}", left, op, right))
            rows.append((f"1 ? {left} : {right}", f"1 ? {lconst} : {rconst}", left, "?", right))
    return rows


ROW = ("#define ROW(E) {{ (unsigned)(unsigned long long)(E), (unsigned)((unsigned long long)(E) >> 32), "
       "sizeof(E), ((__typeof__(E))-1) < 0 }}")


def source(texts, with_main, decls=None):
    newline = "\n"
    body = ",\n".join(f"    ROW({t})" for t in texts)
    main = ""
    if with_main:
        main = ("int main(void) {\n    struct R *r = rows();\n    for (unsigned k = 0; k < COUNT; ++k)\n"
                "        printf(\"%u %u %u %u\\n\", r[k].lo, r[k].hi, r[k].size, r[k].sign);\n    return 0;\n}\n")
        init = f"static struct R *rows(void) {{\n    static struct R r[COUNT];\n    struct R t[] = {{\n{body}\n    }};\n" \
               "    memcpy(r, t, sizeof t);\n    return r;\n}\n"
    else:
        init = f"struct R table[] = {{\n{body}\n}};\n"
    return f"""#include <stdio.h>
#include <string.h>
{newline.join(decls or declarations())}
struct R {{ unsigned lo, hi, size, sign; }};
#define COUNT {len(texts)}
{ROW.format()}
{init}{main}"""


# The compiler of C, and of C++ (the same rows over C++'s types).
C = ("gcc", "-std=gnu11", ".c")
CXX = ("g++", "-std=gnu++17", ".cpp")


def compiled_rows(texts, flag, decls=None, compiler=C):
    """(size, signed, value) of each text as gcc computes it at an address
    size (flag: gcc's options for it, -m32 among them), from the data of an
    object whose table the texts initialise (over the declarations decls,
    this table's by default, compiled as C or as C++)."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "rows" + compiler[2])
        obj = os.path.join(tmp, "rows.o")
        raw = os.path.join(tmp, "rows.bin")
        with open(src, "w") as f:
            f.write(source(texts, False, decls))
        subprocess.run([compiler[0], *flag.split(), compiler[1], "-funsigned-char", "-O0", "-w", "-c", src, "-o", obj],
                       check=True)
        subprocess.run(["objcopy", "-O", "binary", "--only-section=.data", obj, raw], check=True)
        with open(raw, "rb") as f:
            data = f.read()
    # The variables come first; the table is the last 16 bytes a row.
    return decoded(struct.iter_unpack("<4I", data[len(data) - 16 * len(texts):]))


def decoded(words):
    out = []
    for lo, hi, size, sign in words:
        bits = 8 * size
        v = (lo | (hi << 32)) & ((1 << bits) - 1)
        if sign and v >> (bits - 1):
            v -= 1 << bits
        out.append((size, bool(sign), v))
    return out


def run_rows(texts, decls=None, compiler=C):
    """The same rows computed at 8-byte addresses by a program that reads
    the variables themselves."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "rows" + compiler[2])
        exe = os.path.join(tmp, "rows")
        with open(src, "w") as f:
            f.write(source(texts, True, decls))
        subprocess.run([compiler[0], "-m64", compiler[1], "-funsigned-char", "-O0", "-w", src, "-o", exe], check=True)
        out = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    return decoded(tuple(int(w) for w in line.split()) for line in out.splitlines())


def truncated_quotient(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def defined(op, left, right, common):
    """Whether C defines the value of left op right: left and right the
    promoted operands (size, signed, value), common the type they meet in."""
    lsize, lsigned, lvalue = left
    _, _, rvalue = right
    if op in ("<<", ">>"):
        if rvalue < 0 or rvalue >= 8 * lsize:
            return False
        return not (op == "<<" and lsigned and (lvalue < 0 or lvalue << rvalue >= 1 << (8 * lsize - 1)))
    if op in ("/", "%") and rvalue == 0:
        return False
    size, signed, _ = common
    if not signed:
        return True
    # Signed: both operands keep their values in the common type.
    exact = {"+": lambda a, b: a + b, "-": lambda a, b: a - b, "*": lambda a, b: a * b,
             "/": truncated_quotient, "%": truncated_quotient}.get(op)
    if exact is None:
        return True
    return -(1 << (8 * size - 1)) <= exact(lvalue, rvalue) < 1 << (8 * size - 1)


def main():
    fs = forms()
    promoted = {flag: dict(zip([t for t, _ in fs], compiled_rows([f"+{c}" for _, c in fs], flag)))
                for flag in ("-m64", "-m32")}
    every = expressions()
    # A shift's count outside its range is no constant: those rows go first.
    rows = [r for r in every
            if r[3] not in ("<<", ">>") or all(defined(r[3], p[r[2]], p[r[4]], None) for p in promoted.values())]
    answers, keep = {}, [True] * len(rows)
    for flag in ("-m64", "-m32"):
        answers[flag] = compiled_rows([r[1] for r in rows], flag)
        common = compiled_rows([f"{lc} + {rc}" for r in rows for lc, rc in [constants_of(r, fs)]], flag)
        for k, (_, _, left, op, right) in enumerate(rows):
            if not defined(op, promoted[flag][left], promoted[flag][right], common[k]):
                keep[k] = False
    ran = run_rows([r[0] for r in rows])
    for k, r in enumerate(rows):
        if keep[k] and ran[k] != answers["-m64"][k]:
            sys.exit(f"{r[0]}: the program reads {ran[k]}, the constants give {answers['-m64'][k]}")
    out = []
    for k, r in enumerate(rows):
        if keep[k]:
            a64, a32 = answers["-m64"][k], answers["-m32"][k]
            out.append(f"{r[0]}\t{a64[0]}:{a64[2]}\t{a32[0]}:{a32[2]}")
    with open(os.path.join(DATA, "c_usual_conversions.txt"), "w") as f:
        f.write(f"# generated by gen/{os.path.basename(__file__)} (gcc -funsigned-char, -m64 and -m32); "
                "do not edit\n")
        f.write("# expression, then size:value of its result at 8-byte and at 4-byte addresses (tab-separated)\n")
        f.write("\n".join(out) + "\n")
    with open(os.path.join(DATA, "c_usual_conversions.prog"), "w") as f:
        f.write("language c\n// made by gen/gen_c_usual_conversions.py beside c_usual_conversions.txt; "
                "do not edit\n")
        f.write("\n".join(declarations()) + "\n")
    print(f"{len(out)} rows, {len(every) - len(out)} left out as undefined", file=sys.stderr)


def constants_of(row, fs):
    table = dict(fs)
    return table[row[2]], table[row[4]]


if __name__ == "__main__":
    main()
