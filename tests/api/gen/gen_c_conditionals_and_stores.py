#!/usr/bin/env python3
"""C's conditional operator over every pair of integer operand forms, and
the compound assignments, increments and decrements of every integer
receiver, at both address sizes, as gcc computes them.

Writes beside the test (../data), frozen:
  c_conditionals_and_stores.prog  the program file (language c): the
                                  variables of gen_c_usual_conversions.py,
                                  a _Bool, bit fields of char and _Bool
                                  type, and a variable of every integer type
                                  (and bit fields) at each end of its range;
  c_conditionals_and_stores.txt   one row per expression;
  cpp_conditionals.prog, .txt     the same program as C++ (bool for _Bool)
                                  and its conditionals beside g++ (see
                                  cpp_rows).

The operand forms are those of gen_c_usual_conversions.py (variables, bit
fields, enumeration variables, literals of every suffix and base, casts of
constants, enumerators) with the _Bool and the char and _Bool bit fields.
  V rows: every pair in 0 ? left : right and sizeof (1 ? left : right), and
          in turn a condition that is a variable, a bit field or an
          enumerator (its truth picks the operand);
  S rows: every receiver (a variable of every integer type, _Bool, the
          enumeration variables, bit fields) with every operand form in each
          of += -= *= /= %= <<= >>= &= |= ^=, and with floating operands
          (float and double variables, literals of each suffix) in += -= *=
          /=; every variable and bit field at an end of its range with some
          of those operands in each; ++ and -- before and after every
          receiver and every variable and bit field at an end of its range.
Rows whose value C leaves undefined (signed overflow in the type the
operands meet in, a shift by a count outside the promoted left operand's
width, a negative value shifted left, division by zero, a floating value
outside the receiver's range, long's taken at 4 bytes) are left out; the
conversion of an integer result into a narrower receiver is gcc's (modulo
its width), kept.

The answers: each expression's constant form (a variable replaced by a
constant of its type, a bit field by a constant of its promoted type, a
store by the cast of its operation into the receiver's type) is a static
initialiser compiled by gcc -funsigned-char for x86-64 and with -m32 (SSE
arithmetic; no 32-bit program has to run); a bit field receiver keeps the low bits of its
width. At 8-byte addresses a program runs every expression over the
variables themselves, and the two must agree.

Lines (tab-separated):
  V <expression> <answer at 8-byte addresses> <answer at 4-byte addresses>
    an answer being size:value, the value in decimal as its type reads it;
  S <statement> <receiver> <answer at 8-byte> <answer at 4-byte addresses>
    an answer being size:value/stored, the size and value of the
    statement's result and the value the receiver holds after it (a bit
    field's size is its width in bits, as 5b).

Run: python3 gen_c_conditionals_and_stores.py  (needs gcc and g++ with -m32)
"""
import os
import subprocess
import sys
import tempfile

import gen_c_usual_conversions as usual

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
NAME = "c_conditionals_and_stores"

VARIABLES = usual.VARIABLES + [("b", "_Bool", "1")]
# Floating operands of the compound assignments (+= -= *= /=): name or
# literal, the constant that stands for it.
FLOATING = [("f", "((float)(-2.5f))"), ("d", "((double)(1.5))"), ("0.5", "0.5"), ("1.5f", "1.5f"),
            ("-2.75", "-2.75"), ("1e3", "1e3"), ("0.25L", "0.25L"), ("3e9", "3e9")]
FLOATING_VARIABLES = [("f", "float", "-2.5f"), ("d", "double", "1.5")]
# Bit fields of char and _Bool type: name, declared type, width, value.
SMALL = [("b1", "_Bool", 1, "1"), ("uc4", "unsigned char", 4, "9"), ("sc3", "signed char", 3, "-2")]
# A variable of each type at each end of its range (the same at both
# address sizes: long's ends are those of 4-byte addresses).
LIMITS = [
    ("char", "c", "0", "255"), ("signed char", "sc", "-128", "127"), ("unsigned char", "uc", "0", "255"),
    ("short", "s", "-32768", "32767"), ("unsigned short", "us", "0", "65535"),
    ("int", "i", "-2147483648", "2147483647"), ("unsigned int", "u", "0", "4294967295"),
    ("long", "l", "-2147483648", "2147483647"), ("unsigned long", "ul", "0", "4294967295"),
    ("long long", "ll", "-9223372036854775808", "9223372036854775807"),
    ("unsigned long long", "ull", "0", "18446744073709551615"), ("_Bool", "b", "0", "1"),
]
# The bit fields of the usual table and SMALL at each end of their range.
# The unsigned ones wider than int wrap in their own width; a signed one
# wider than int is computed in its width, where an end of its range
# overflows.
LIMIT_FIELDS = [("u3", "unsigned", 3), ("s5", "int", 5), ("u32", "unsigned", 32), ("s20", "int", 20),
                ("b1", "_Bool", 1), ("uc4", "unsigned char", 4), ("sc3", "signed char", 3),
                ("u40", "unsigned long long", 40), ("u33", "unsigned long long", 33)]
# Conditions taken by turns: each text, its truth.
CONDITIONS = {"i": True, "u3z": False, "ul": True, "col": True, "red": True, "b": True, "bits.s5": True,
              "sm.b1": True, "0x0": False, "lo.b1": False, "d": True, "0.0": False, "b_lo": False}
# The operands of the compound assignments into the variables at the ends
# of their ranges (and the floating ones).
LIMIT_OPERANDS = ["5", "5u", "(long long)-1", "(unsigned long)5", "0xFFFFFFFF", "18446744073709551615u", "i", "u",
                  "ll", "ull", "bits.s5", "sm.uc4", "b", "'\\5'", "red"]
COMPOUND = ["+=", "-=", "*=", "/=", "%=", "<<=", ">>=", "&=", "|=", "^="]
STEPS = ["++{}", "{}++", "--{}", "{}--"]

SIGNED = {"char": False, "signed char": True, "unsigned char": False, "short": True, "unsigned short": False,
          "int": True, "unsigned int": False, "unsigned": False, "long": True, "unsigned long": False,
          "long long": True, "unsigned long long": False, "_Bool": False}


def field_range(ctype, width):
    if ctype == "_Bool":
        return 0, 1
    if SIGNED[ctype]:
        return -(1 << (width - 1)), (1 << (width - 1)) - 1
    return 0, (1 << width) - 1


def declarations():
    lines = [f"{ctype} {name} = {value};" for name, ctype, value in VARIABLES]
    lines.append("unsigned u3z = 0;")
    lines += [f"{ctype} {name} = {value};" for name, ctype, value in FLOATING_VARIABLES]
    fields = "; ".join(f"{t} {n} : {w}" for n, t, w, _ in usual.FIELDS)
    values = ", ".join(v for *_, v in usual.FIELDS)
    lines.append(f"struct flags {{ {fields}; }} bits = {{{values}}};")
    fields = "; ".join(f"{t} {n} : {w}" for n, t, w, _ in SMALL)
    values = ", ".join(v for *_, v in SMALL)
    lines.append(f"struct small {{ {fields}; }} sm = {{{values}}};")
    lines.append(usual.wide_declaration())
    lines += usual.ENUMS
    for ctype, name, low, high in LIMITS:
        lines.append(f"{ctype} {name}_lo = {low}, {name}_hi = {high};")
    fields = "; ".join(f"{t} {n} : {w}" for n, t, w in LIMIT_FIELDS)
    low, high = (", ".join(str(field_range(t, w)[end]) for _, t, w in LIMIT_FIELDS) for end in (0, 1))
    lines.append(f"struct ends {{ {fields}; }} lo = {{{low}}}, hi = {{{high}}};")
    return lines


class Receiver:
    """A receiver: its text, the C type of its value, its bit width where
    it is a bit field, its initial value."""

    def __init__(self, text, ctype, value, width=None):
        self.text, self.ctype, self.value, self.width = text, ctype, int(value), width

    def constant(self):
        """A constant of the type the receiver's value has in an operation."""
        if self.width is not None:
            return f"((__typeof__(+{self.text}))({self.value}))"
        return f"(({self.ctype})({self.value}))"

    def stored(self, text, floating=False):
        """The constant form of text's value stored into the receiver (a
        floating value into a bit field cut to an integer first)."""
        if self.width is None:
            return f"({self.ctype})({text})"
        if floating:
            return f"({'_Bool' if self.ctype == '_Bool' else 'long long'})({text})"
        return text

    def holds(self, text):
        """The constant condition that a floating value converts into the
        receiver (C leaves it undefined otherwise)."""
        if self.ctype == "_Bool":
            return "1"
        if self.width is not None:
            low, high = field_range(self.ctype, self.width)
        else:
            low, high = self.ctype_range()
        return f"({low - 1}.0L < ({text}) && ({text}) < {high + 1}.0L)"

    def ctype_range(self):
        """The range of the receiver's type (long's at both address sizes:
        the narrower, 4-byte one; enumerations that of int and unsigned)."""
        named = {"enum colour": "int", "enum pos": "unsigned int"}.get(self.ctype, self.ctype)
        low, high = next((int(lo), int(hi)) for t, _, lo, hi in LIMITS if t == named)
        return low, high

    def kept(self, answer):
        """The value a bit field keeps of answer (size, signed, value), its
        size its width in bits (as 3b)."""
        size, signed, value = answer
        if self.width is None:
            return size, signed, value
        if self.ctype == "_Bool":
            return "1b", False, int(value != 0)
        low, _ = field_range(self.ctype, self.width)
        bits = value & ((1 << self.width) - 1)
        if low < 0 and bits >> (self.width - 1):
            bits -= 1 << self.width
        return f"{self.width}b", low < 0, bits


def receivers():
    out = [Receiver(name, ctype, value) for name, ctype, value in VARIABLES]
    out += [Receiver(f"bits.{n}", t, v, w) for n, t, w, v in usual.FIELDS]
    out += [Receiver(f"sm.{n}", t, v, w) for n, t, w, v in SMALL]
    out += [Receiver(f"wd.{n}", t, v, w) for n, t, w, v in usual.WIDE]
    out += [Receiver("col", "enum colour", 9), Receiver("pv", "enum pos", 7)]
    return out


def limit_receivers():
    out = []
    for ctype, name, low, high in LIMITS:
        out += [Receiver(f"{name}_lo", ctype, low), Receiver(f"{name}_hi", ctype, high)]
    for n, t, w in LIMIT_FIELDS:
        low, high = field_range(t, w)
        out += [Receiver(f"lo.{n}", t, low, w), Receiver(f"hi.{n}", t, high, w)]
    return out


def forms():
    out = usual.forms(wide=False) + [("b", "((_Bool)(1))")]
    out += [(f"sm.{n}", f"((__typeof__(+sm.{n}))({v}))") for n, _, _, v in SMALL]
    return out + usual.wide_forms()


def conditional_rows(fs):
    """(text, constant form) of each V row."""
    rows = []
    turns = usual.Turns()
    for left, lconst in fs:
        for right, rconst in fs:
            rows.append((f"0 ? {left} : {right}", f"0 ? {lconst} : {rconst}"))
            rows.append((f"sizeof (1 ? {left} : {right})", f"sizeof (1 ? {lconst} : {rconst})"))
            condition = list(CONDITIONS)[turns.next(left, right) % len(CONDITIONS)]
            rows.append((f"{condition} ? {left} : {right}", f"{int(CONDITIONS[condition])} ? {lconst} : {rconst}"))
    return rows


def main():
    decls = declarations()
    fs = forms()
    sizes = ("-m64", "-m32 -msse2 -mfpmath=sse")

    # V rows.
    vrows = conditional_rows(fs)
    vanswers = {flag: usual.compiled_rows([c for _, c in vrows], flag, decls) for flag in sizes}
    ran = usual.run_rows([t for t, _ in vrows], decls)
    for k, (text, _) in enumerate(vrows):
        if ran[k] != vanswers["-m64"][k]:
            sys.exit(f"{text}: the program reads {ran[k]}, the constants give {vanswers['-m64'][k]}")

    # S rows: (statement, receiver, the constant form of its result, the
    # constant form of the value stored, the operation's operands and
    # operator where C may leave it undefined); floating, the condition
    # that a floating row's value converts into its receiver.
    srows = []
    floating = {}

    def compound(r, operands):
        for right, rconst in operands:
            for op in COMPOUND:
                operation = f"{r.constant()} {op[:-1]} {rconst}"
                srows.append((f"{r.text} {op} {right}", r, r.stored(operation), r.stored(operation),
                              (r.constant(), op[:-1], rconst)))
        for right, rconst in FLOATING:
            for op in COMPOUND[:4]:
                operation = f"{r.constant()} {op[:-1]} {rconst}"
                floating[len(srows)] = r.holds(operation)
                srows.append((f"{r.text} {op} {right}", r, r.stored(operation, True), r.stored(operation, True),
                              None))

    for r in receivers():
        compound(r, fs)
    for r in limit_receivers():
        compound(r, [f for f in fs if f[0] in LIMIT_OPERANDS])
    for r in receivers() + limit_receivers():
        for step in STEPS:
            sign = "+" if "++" in step else "-"
            operation = f"{r.constant()} {sign} 1"
            after = r.stored(operation)
            result = after if step.startswith(sign * 2) else r.constant()
            srows.append((step.format(r.text), r, result, after, (r.constant(), sign, "1")))

    keep = [True] * len(srows)
    answers = {}
    for flag in sizes:
        kept = sorted(floating)
        for k, (_, _, holds) in zip(kept, usual.compiled_rows([floating[k] for k in kept], flag, decls)):
            keep[k] = keep[k] and holds == 1
        operands = sorted({x for *_, check in srows if check for x in (check[0], check[2])})
        promoted = dict(zip(operands, usual.compiled_rows([f"+{x}" for x in operands], flag, decls)))
        # A shift's count outside its range is no constant: such rows go
        # before the others are compiled.
        for k, (*_, check) in enumerate(srows):
            if check and check[1] in ("<<", ">>") and not usual.defined(check[1], promoted[check[0]],
                                                                         promoted[check[2]], None):
                keep[k] = False
        live = [k for k in range(len(srows)) if keep[k] and k not in floating]
        common = usual.compiled_rows([f"{srows[k][4][0]} + {srows[k][4][2]}" for k in live], flag, decls)
        for k, c in zip(live, common):
            lc, op, rc = srows[k][4]
            if not usual.defined(op, promoted[lc], promoted[rc], c):
                keep[k] = False
    for flag in sizes:
        answers[flag] = {}
        live = [k for k in range(len(srows)) if keep[k]]
        results = usual.compiled_rows([srows[k][2] for k in live], flag, decls)
        stored = usual.compiled_rows([srows[k][3] for k in live], flag, decls)
        for k, a, s in zip(live, results, stored):
            r = srows[k][1]
            answers[flag][k] = (r.kept(a), r.kept(s))
    live = [k for k in range(len(srows)) if keep[k]]
    ran = run_stores([srows[k] for k in live], decls)
    for k, got in zip(live, ran):
        r = srows[k][1]
        (size, signed, value), (_, _, after) = answers["-m64"][k]
        want = (value & (1 << 64) - 1, after & (1 << 64) - 1)
        if got != want:
            sys.exit(f"{srows[k][0]}: the program gives {got}, the constants {want}")

    out = [f"V\t{text}\t{a[0]}:{a[2]}\t{b[0]}:{b[2]}"
           for (text, _), a, b in zip(vrows, vanswers["-m64"], vanswers[sizes[1]])]
    for k in live:
        text, r = srows[k][0], srows[k][1]
        fields = []
        for flag in sizes:
            (size, _, value), (_, _, after) = answers[flag][k]
            fields.append(f"{size}:{value}/{after}")
        out.append(f"S\t{text}\t{r.text}\t" + "\t".join(fields))
    with open(os.path.join(DATA, f"{NAME}.txt"), "w") as f:
        f.write(f"# generated by gen/{os.path.basename(__file__)} (gcc -funsigned-char, -m64 and -m32); "
                "do not edit\n")
        f.write("# V expression, size:value at 8- and 4-byte addresses; S statement, receiver, "
                "size:value/stored at 8- and 4-byte addresses (tab-separated)\n")
        f.write("\n".join(out) + "\n")
    with open(os.path.join(DATA, f"{NAME}.prog"), "w") as f:
        f.write(f"language c\n// made by gen/{os.path.basename(__file__)} beside {NAME}.txt; do not edit\n")
        f.write("\n".join(decls) + "\n")
    print(f"{len(vrows)} conditionals, {len(live)} stores, {len(srows) - len(live)} left out as undefined",
          file=sys.stderr)
    write_cpp(sizes)


# C++'s own rule: two branches of one type give a value of that type (c ? s
# : s is a short, c ? c : c a char). Left out of the C++ rows: bit fields
# (beside a branch of its declared type, a bit field makes the conditional
# an lvalue bit field, of which g++ takes no size), and a plain char beside
# an unsigned char (c ? c : uc is an int; the host describes the program's
# plain char as unsigned char, so that it looks like c ? c : c).
PLAIN_CHARS = {"c", "'\\5'"}
UNSIGNED_CHARS = {"uc", "(unsigned char)200"}


def cpp_rows(fs):
    """(text, constant form) of each C++ V row."""
    rows = []
    for left, lconst in fs:
        for right, rconst in fs:
            if {left, right} & PLAIN_CHARS and {left, right} & UNSIGNED_CHARS or "." in left or "." in right:
                continue
            rows.append((f"0 ? {left} : {right}", f"0 ? {lconst} : {rconst}"))
            rows.append((f"sizeof (1 ? {left} : {right})", f"sizeof (1 ? {lconst} : {rconst})"))
    return rows


def cpp_declarations():
    return [line.replace("_Bool", "bool") for line in declarations()]


def write_cpp(sizes):
    decls = cpp_declarations()
    fs = [(t, c.replace("_Bool", "bool")) for t, c in forms()]
    rows = cpp_rows(fs)
    answers = {flag: usual.compiled_rows([c for _, c in rows], flag, decls, usual.CXX) for flag in sizes}
    ran = usual.run_rows([t for t, _ in rows], decls, usual.CXX)
    for k, (text, _) in enumerate(rows):
        if ran[k] != answers[sizes[0]][k]:
            sys.exit(f"C++ {text}: the program reads {ran[k]}, the constants give {answers[sizes[0]][k]}")
    out = [f"V\t{text}\t{a[0]}:{a[2]}\t{b[0]}:{b[2]}"
           for (text, _), a, b in zip(rows, answers[sizes[0]], answers[sizes[1]])]
    with open(os.path.join(DATA, f"cpp_conditionals.txt"), "w") as f:
        f.write(f"# generated by gen/{os.path.basename(__file__)} (g++ -funsigned-char, -m64 and -m32); "
                "do not edit\n")
        f.write("# V expression, size:value at 8- and 4-byte addresses (tab-separated)\n")
        f.write("\n".join(out) + "\n")
    with open(os.path.join(DATA, "cpp_conditionals.prog"), "w") as f:
        f.write(f"language c++\n// made by gen/{os.path.basename(__file__)} beside cpp_conditionals.txt; "
                "do not edit\n")
        f.write("\n".join(decls) + "\n")
    print(f"{len(rows)} C++ conditionals", file=sys.stderr)


def run_stores(rows, decls):
    """(result, stored value) of each statement, each modulo 2**64, run at
    8-byte addresses over the variables, every row from the initial
    values."""
    resets = [f"    {name} = {value};" for name, _, value in VARIABLES]
    resets += [f"    {name}_lo = {low}; {name}_hi = {high};" for _, name, low, high in LIMITS]
    resets += [f"    bits.{n} = {v};" for n, _, _, v in usual.FIELDS]
    resets += [f"    sm.{n} = {v};" for n, _, _, v in SMALL]
    resets += [f"    wd.{n} = {v};" for n, _, _, v in usual.WIDE]
    resets += [f"    lo.{n} = {field_range(t, w)[0]}; hi.{n} = {field_range(t, w)[1]};" for n, t, w in LIMIT_FIELDS]
    resets += ["    col = green; pv = p1;"]
    body = "\n".join(f"    reset(); v = (unsigned long long)({text}); "
                     f"printf(\"%llu %llu\\n\", v, (unsigned long long)({r.text}));" for text, r, *_ in rows)
    newline = "\n"
    program = f"""#include <stdio.h>
{newline.join(decls)}
static void reset(void) {{
{newline.join(resets)}
}}
int main(void) {{
    unsigned long long v;
{body}
    return 0;
}}
"""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "stores.c")
        exe = os.path.join(tmp, "stores")
        with open(src, "w") as f:
            f.write(program)
        subprocess.run(["gcc", "-m64", "-std=gnu11", "-funsigned-char", "-O0", "-w", src, "-o", exe], check=True)
        out = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    return [tuple(int(w) for w in line.split()) for line in out.splitlines()]


if __name__ == "__main__":
    main()
