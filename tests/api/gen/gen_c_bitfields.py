#!/usr/bin/env python3
"""Bit fields of every integer type, width and position, and bool bit
fields, read, compared, formatted and stored in C (and the bool fields in
C++), as gcc and g++ answer them.

Writes beside the test (../data), frozen:
  c_bitfields.prog, cpp_bitfields.prog   the program files (language c, c++);
  c_bitfields32.txt, c_bitfields64.txt   the C rows at 4- and 8-byte addresses;
  cpp_bitfields32.txt, cpp_bitfields64.txt  the C++ rows.

Every field f lies in a structure of its own between two neighbours of its
type, lo (the bits before it in its unit) and hi (the bits after it), each
holding a pattern the stores must keep:
    struct t_N { T lo : p; T f : w; T hi : r; } vN;
for T each of signed/unsigned char, plain char, short, unsigned short, int,
signed int, unsigned int, long, unsigned long, long long, unsigned long
long, at widths from 1 to the unit's and positions at the unit's start,
its end and between (long: within 32 bits, so that both address sizes lay
it out alike), and bool fields of one bit after an unsigned field of p
bits. A signed field starts at 100..01 (1 bit: -1), an unsigned one at
100..01 (1 bit: 1), a bool one at 0 and at 1 by turns.

gcc (g++) -funsigned-char -fwrapv -O0 runs every statement from the initial
values and prints the values of the receiver's fields and of the scalars
after it, and the truth of every condition. The bytes are laid out here as
a big-endian compiler lays them out (and the simulated host does): a field
takes the next bits from the most significant bit of the structure on,
unless they would cross the end of a unit of its declared type, and then
starts the next unit. A long is 8 bytes at 8-byte addresses, 4 at 4-byte
ones: its structure's size differs, its bits do not; where no 32-bit
program runs here, the 64-bit values stand for both (no value read or
stored depends on the size of long: its fields are at most 32 bits wide).

Lines (tab-separated):
  I <items>                        the initial storage
  S <statement> <items>            the storage after the statement
  C <condition> T|F                the condition's truth
  V <text> <decimal> <hex> <octal> <binary>
                                   the field's value in the default
                                   representation, in representation 2 and in
                                   the tree; representations 1, 3 and 4 show
                                   the field's bits
<items> is NAME=HEX: every structure and scalar in I, the receiver's
structure and the scalars in S (the test compares every other byte
unchanged).

A store into a bool field gives 0 or 1 only where the host's integer record
carries the bool mark: a host of plain records (the suite's second run of
the tables) stores the value cut to the field's bit, as a store into an
unsigned char field of one bit does. Where that answer differs, the S row
has a fourth field: the items after the statement with plain records, from
gcc (g++) running the same statement on the field declared so.

Run: python3 gen_c_bitfields.py  (needs gcc and g++)
"""
import os
import struct as packing
import sys

from gen_c_answers import run

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# C type, bits of its unit at 8-byte addresses (and at 4-byte ones), signed.
TYPES = [
    ("signed char", 8, 8, True),
    ("unsigned char", 8, 8, False),
    ("char", 8, 8, False),
    ("short", 16, 16, True),
    ("unsigned short", 16, 16, False),
    ("int", 32, 32, True),
    ("signed int", 32, 32, True),
    ("unsigned int", 32, 32, False),
    ("long", 64, 32, True),
    ("unsigned long", 64, 32, False),
    ("long long", 64, 64, True),
    ("unsigned long long", 64, 64, False),
]
# Scalars the statements store into: name, C type, bytes.
SCALARS = [("ll", "long long", 8), ("ull", "unsigned long long", 8), ("u", "unsigned int", 4),
           ("d", "double", 8)]
SCALAR_INIT = {"ll": "0", "ull": "0", "u": "0", "d": "0.25"}
# Positions of the bool fields (after an unsigned field of that many bits).
BOOL_POSITIONS = [0, 3, 7, 8, 13, 31]


def widths(bits):
    return sorted({1, 2, 3, bits // 2 + 1, bits - 1, bits})


def positions(bits, width):
    return sorted({p for p in (0, (bits - width) // 2 | 1, bits - width) if 0 <= p and p + width <= bits})


def signed_value(v, w):
    v &= (1 << w) - 1
    return v - (1 << w) if v >> (w - 1) else v


class Field:
    def __init__(self, ctype, width, is_signed, value):
        self.ctype, self.width, self.signed, self.value = ctype, width, is_signed, value


class Struct:
    """One structure variable: its name, fields (lo, f, hi or lo, on, hi),
    unit bits at 64 and 32, and what its field f is."""

    def __init__(self, name, fields, units, target, kind):
        self.name, self.fields, self.units, self.target, self.kind = name, fields, units, target, kind

    def declaration(self, plain=False):
        members = "; ".join(f"{'unsigned char' if plain and f.ctype == 'bool' else f.ctype} {n} : {f.width}"
                            for n, f in self.fields)
        values = ", ".join(str(f.value) if f.ctype != "bool" else ("true" if f.value else "false")
                           for _, f in self.fields)
        return f"struct {self.name}_t {{ {members}; }} {self.name} = {{{values}}};"

    def image(self, values, bits):
        """The big-endian bytes for the fields' values."""
        # Layout: each field in its declared unit (bits of that unit at this
        # address size), from the most significant bit on.
        pos = 0
        align = 1
        placed = []
        for (n, f), unit in zip(self.fields, self.units[bits]):
            if pos // unit != (pos + f.width - 1) // unit:
                pos = (pos + unit - 1) // unit * unit
            placed.append((pos, f.width, values[n]))
            pos += f.width
            align = max(align, unit // 8)
        size = (pos + 7) // 8
        size = (size + align - 1) // align * align
        word = 0
        for at, width, value in placed:
            word |= (value & ((1 << width) - 1)) << (size * 8 - at - width)
        return word.to_bytes(size, "big").hex().upper()


def structures():
    out = []
    k = 0
    for ctype, bits64, bits32, is_signed in TYPES:
        bits = min(bits64, bits32)
        for w in widths(bits):
            for p in positions(bits, w):
                r = bits - p - w
                if w == 1:
                    init = -1 if is_signed else 1
                else:
                    init = signed_value((1 << (w - 1)) | 1, w) if is_signed else (1 << (w - 1)) | 1
                fields = []
                if p:
                    fields.append(("lo", Field(ctype, p, is_signed, -1 if is_signed else (1 << p) - 1)))
                fields.append(("f", Field(ctype, w, is_signed, init)))
                if r:
                    pattern = int(("10" * 32)[:r], 2)
                    fields.append(("hi", Field(ctype, r, is_signed, signed_value(pattern, r) if is_signed else pattern)))
                units = {64: [bits64] * len(fields), 32: [bits32] * len(fields)}
                out.append(Struct(f"v{k}", fields, units, (ctype, w, p, is_signed), "int"))
                k += 1
    return out


def bool_structures():
    out = []
    for k, p in enumerate(BOOL_POSITIONS):
        fields = []
        if p:
            fields.append(("lo", Field("unsigned", p, False, (1 << p) - 1)))
        fields.append(("on", Field("bool", 1, False, k % 2)))
        fields.append(("hi", Field("unsigned", 3, False, 5)))
        units = {b: [32 if f.ctype != "bool" else 8 for _, f in fields] for b in (32, 64)}
        out.append(Struct(f"b{k}", fields, units, ("bool", 1, p, False), "bool"))
    return out


def int_rows(s):
    """Statements and conditions on the field f of s."""
    ctype, w, p, is_signed = s.target
    v = s.name
    top = (1 << (w - 1)) - 1 if is_signed else (1 << w) - 1
    bottom = -(1 << (w - 1)) if is_signed else 0
    lit = lambda n: f"{n}" if -(1 << 31) <= n < (1 << 31) else (f"{n}ULL" if n > 0 else f"({n + 1}LL - 1)")
    statements = [
        f"ll = {v}.f", f"ll = {v}.f + 0", f"u = (unsigned){v}.f", f"ull = (unsigned long long){v}.f",
        f"d = {v}.f",
        f"{v}.f = -1", f"{v}.f = 1", f"{v}.f = {lit(top)}", f"{v}.f = {lit(bottom)}", f"{v}.f += 1",
        f"{v}.f -= 3", f"{v}.f++", f"{v}.f = 0x5A5A5A5A5A5A5A5AULL",
        # a floating value truncated into the field's range (out of it the
        # conversion is undefined)
        f"{v}.f = {'-' if is_signed else ''}{'1.5' if w == 1 else '2.75'}",
        f"ll = ({v}.f = -1)",
    ]
    conditions = [f"{v}.f < 0", f"{v}.f + 0 < 0", f"{v}.f == {lit(s.fields[[n for n, _ in s.fields].index('f')][1].value)}",
                  f"(unsigned){v}.f > 0", f"{v}.f > {v}.lo" if p else f"{v}.f > 0"]
    return statements, conditions


def bool_rows(s, language):
    v = s.name
    statements = [f"{v}.on = 2", f"{v}.on = 0.5", f"{v}.on = 4", f"{v}.on = 0", f"{v}.on = -1", f"{v}.on = d",
                  f"{v}.on = 256", f"{v}.on = 0x100000000ULL", f"{v}.on = -0.0", f"{v}.on += 1", f"{v}.on -= 1",
                  f"{v}.on -= 2", f"{v}.on *= 2", f"{v}.on |= 2", f"{v}.on &= 2", f"{v}.on ^= 3", f"{v}.on <<= 1",
                  f"{v}.on += 0.5", f"ll = {v}.on + 0", f"ll = ({v}.on = 2)"]
    if language == "c":
        statements += [f"{v}.on++", f"++{v}.on", f"{v}.on--", f"--{v}.on"]
    conditions = [f"{v}.on == 1", f"{v}.on > 0", f"{v}.on + 1 == 2"]
    return statements, conditions


def declarations(language, structs, plain=False):
    lines = [f"{t} {n} = {SCALAR_INIT[n]};" for n, t, _ in SCALARS]
    lines += [s.declaration(plain) for s in structs]
    return lines


def program(language, structs, statements, conditions, plain=False):
    decls = "\n".join(declarations(language, structs, plain))
    reset = [f"    {n} = {SCALAR_INIT[n]};" for n, _, _ in SCALARS]
    for s in structs:
        for n, f in s.fields:
            reset.append(f"    {s.name}.{n} = {f.value if f.ctype != 'bool' else int(f.value)};")
    body = []
    for k, (s, text) in enumerate(statements):
        fields = " ".join(f'printf(" %lld", (long long){s.name}.{n});' for n, _ in s.fields)
        body.append(f"    reset(); {text}; printf(\"S %d\", {k}); {fields} dump();")
    for k, (s, text) in enumerate(conditions):
        body.append(f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);")
    head = "#include <stdio.h>\n#include <string.h>\n" + ("#include <stdbool.h>\n" if language == "c" else "")
    return f"""{head}{decls}
static void reset(void)
{{
{chr(10).join(reset)}
}}
static void dump(void)
{{
    printf(" | %lld %llu %u %.17g\\n", ll, ull, u, d);
}}
int main(void)
{{
{chr(10).join(body)}
    return 0;
}}
"""


def scalar_items(words):
    ll, ull, u, d = int(words[0]), int(words[1]), int(words[2]), float(words[3])
    return [f"ll={(ll & (2**64 - 1)):016X}", f"ull={ull:016X}", f"u={u:08X}",
            f"d={packing.pack('>d', d).hex().upper()}"]


def value_row(s, bits):
    """The V row of a field: its decimal value and its bits."""
    ctype, w, p, is_signed = s.target
    name = "f" if s.kind == "int" else "on"
    value = dict(s.fields)[name].value
    raw = int(value) & ((1 << w) - 1)
    octal = "0" + format(raw, "o") if raw != 0 else "0"
    return "\t".join(["V", f"{s.name}.{name}", str(int(value)), "0x" + format(raw, "X").zfill((w + 3) // 4),
                      octal, format(raw, "b").zfill(w)])


def generate(language, stem):
    structs = bool_structures() if language == "c++" else structures() + bool_structures()
    statements, conditions = [], []
    for s in structs:
        st, co = int_rows(s) if s.kind == "int" else bool_rows(s, language)
        statements += [(s, t) for t in st]
        conditions += [(s, t) for t in co]
    source = program(language, structs, statements, conditions)
    answers = run(language, source, "-m64")
    answers32 = run(language, source, "-m32")
    if answers is None:
        sys.exit(f"{language}: the 64-bit program does not run")
    runs = "-m64 and -m32" if answers32 is not None else "-m64, no 32-bit run"
    if answers32 is None:
        print(f"{language}: no 32-bit program runs here; the 64-bit values stand for both", file=sys.stderr)
        answers32 = answers
    # The same statements on bool fields declared unsigned char: a host of
    # plain records stores so.
    plain_source = program(language, structs, statements, conditions, plain=True)
    plain_answers = run(language, plain_source, "-m64")
    plain_answers32 = run(language, plain_source, "-m32") or plain_answers
    for bits, lines, plain_lines in ((64, answers, plain_answers), (32, answers32, plain_answers32)):
        initial = {s.name: s.image({n: f.value for n, f in s.fields}, bits) for s in structs}
        first = scalar_items([SCALAR_INIT["ll"], SCALAR_INIT["ull"], SCALAR_INIT["u"], SCALAR_INIT["d"]])
        rows = ["I\t" + " ".join(first + [f"{n}={img}" for n, img in initial.items()])]
        def items_of(s, words):
            bar = words.index("|")
            values = {n: int(x) for (n, _), x in zip(s.fields, words[2:bar])}
            return " ".join([f"{s.name}={s.image(values, bits)}"] + scalar_items(words[bar + 1:]))

        for line, plain_line in zip(lines, plain_lines):
            words = line.split()
            if words[0] == "S":
                s, text = statements[int(words[1])]
                items = items_of(s, words)
                plain_items = items_of(s, plain_line.split())
                rows.append(f"S\t{text}\t{items}" + (f"\t{plain_items}" if plain_items != items else ""))
            else:
                rows.append(f"C\t{conditions[int(words[1])][1]}\t{'T' if words[2] == '1' else 'F'}")
        rows += [value_row(s, bits) for s in structs]
        generator = "gen/" + os.path.basename(__file__)
        tool = "g++" if language == "c++" else "gcc"
        with open(os.path.join(DATA, f"{stem}{bits}.txt"), "w") as f:
            f.write(f"# generated by {generator} ({tool} -funsigned-char -fwrapv, {runs}); do not edit\n")
            f.write("# I items | S statement items | C condition T|F | V text decimal hex octal binary"
                    " (tab-separated)\n")
            f.write("\n".join(rows) + "\n")
    with open(os.path.join(DATA, stem + ".prog"), "w") as f:
        f.write(f"language {language}\n// made by gen/{os.path.basename(__file__)} beside {stem}32.txt and "
                f"{stem}64.txt; do not edit\n")
        f.write("\n".join(declarations(language, structs)) + "\n")


if __name__ == "__main__":
    generate("c", "c_bitfields")
    generate("c++", "cpp_bitfields")
