#!/usr/bin/env python3
"""Casts of bit fields, promotions of enumerations, truth values (an int
in C, a bool in C++) and refused receivers in a C and a C++ program, as
gcc and g++ answer them.

Writes four frozen files beside the test (../data):
  c_answers.prog, cpp_answers.prog  the program files the test reads into
                                     the simulated host (DECLARATIONS below,
                                     language c and c++);
  c_answers.txt, cpp_answers.txt    one line per row: what a statement left
                                     in every variable, what a condition
                                     answered, or a text refused.

For the rows it writes a program with the same globals, a reset that gives
them their initial values and a dump of their bytes, that runs each
statement (or tests each condition) from the initial values and dumps
every variable after it; it is compiled with gcc (g++) -funsigned-char
-fwrapv -O0 for x86-64 and with -m32, and run: both address sizes must give
the same answers (no variable's size depends on it), which are frozen once.
Where no 32-bit program runs (no qemu-i386 either), the 64-bit answers
stand for both: no variable is a long, and an enumeration C++ promotes to
long at 8-byte addresses promotes to long long at 4-byte ones, of the same
value.

A refusal row is compiled on its own, in a function of its own, with
-Werror=int-conversion (g++: -Werror=write-strings): the compiler must refuse it, unless
the row is listed in EVALUATOR_ONLY (a text the compiler takes that the
evaluator must refuse: the evaluator holds a string literal itself, so its
address or its characters are no storage of the program). The test checks
that the evaluator refuses each at validation with the catalogue message
the row names (80: the receiver has no storage; 81: the value cannot be
stored in the receiver), and writes nothing.

Bytes: numbers big-endian as the debuggee stores them (the little-endian
images reversed); the bit fields of bits packed from the most significant
bit of their 4-byte unit down, in declaration order, as a big-endian
compiler lays them out (the simulated host does the same; the test checks
the initial storage first).

Lines (tab-separated):
  I <items>                  the initial storage
  S <statement> <items>      the storage after the statement
  C <condition> T|F          the condition's truth
  V <expression> <hex>       the bytes of the expression's value in its
                             own type (big-endian), which representation 1
                             shows
  R <text> <id> <inserts>    refused at validation with the message
<items> is NAME=HEX for the numbers, the enumerations and bits, separated
by blanks; the other variables (a character, the arrays, the pointer,
whose bytes differ between the address sizes) are compared unchanged.

Run: python3 gen_c_answers.py  (needs gcc and g++ with -m32)
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# name, C type, size, initial value (C text); a size of 0 marks a pointer,
# whose bytes are not compared (they differ between the address sizes).
SCALARS = [
    ("c", "char", 1, "'x'"),
    ("sc", "signed char", 1, "0"),
    ("uc", "unsigned char", 1, "0"),
    ("s", "short", 2, "0"),
    ("us", "unsigned short", 2, "0"),
    ("i", "int", 4, "7"),
    ("u", "unsigned int", 4, "0"),
    ("ll", "long long", 8, "0"),
    ("ull", "unsigned long long", 8, "0"),
    ("f", "float", 4, "0"),
    ("d", "double", 8, "0"),
]
# Bit fields of one 4-byte unit: name, declared type, width, initial value.
FIELDS = [("ready", "unsigned", 1, 1), ("mode", "unsigned", 3, 5), ("delta", "int", 4, -3), ("wide", "int", 20, -100000)]
# Enumerations: the type's text, the variable, its initial enumerator.
ENUMS = [
    ("enum colour { red, green = 5, blue }", "col", "blue"),
    ("enum big { b0, b1 = 0x80000000 }", "eb", "b1"),
    ("enum neg { n0 = -1, n1 }", "en", "n1"),
    ("enum huge { h0, h1 = 0x100000000 }", "eh", "h1"),
    ("enum mixed { m0 = -1, m1 = 0x100000000 }", "em", "m0"),
]
# Variables left out of the items (their bytes only compared unchanged):
# c holds a character, which the debuggee keeps in EBCDIC.
UNLISTED = {"c"}
OTHERS = [
    ("char name[8] = \"norvexa\";", "name"),
    ("int arr[3] = {1, 2, 3};", "arr"),
    ("char *cp = &name[1];", None),
]

# Statements: every variable's bytes compared after each (C and C++).
STATEMENTS = [
    # a signed bit field converted: its value, sign-extended, then cut
    "u = (unsigned)bits.delta", "us = (unsigned short)bits.delta", "uc = (unsigned char)bits.delta",
    "u = bits.delta + 0u", "ll = (long long)bits.delta", "ull = (unsigned long long)bits.delta",
    "i = (int)bits.delta", "s = (short)bits.delta", "sc = (signed char)bits.delta", "u = bits.delta",
    "us = bits.delta", "uc = bits.delta", "ull = bits.delta", "ll = bits.delta", "d = bits.delta",
    "f = (float)bits.delta", "u += bits.delta", "ull -= bits.delta", "i *= bits.delta", "us += bits.delta",
    "u = (unsigned)bits.wide", "ull = (unsigned long long)bits.wide", "us = (unsigned short)bits.wide",
    "ll = bits.wide", "u = (unsigned)bits.mode", "ull = (unsigned long long)bits.ready", "i = -bits.mode",
    "u = (unsigned)(bits.delta * 2)", "ll = (unsigned)bits.delta",
    # enumerations promoted: C by the underlying type, C++ by the values
    "ll = -col", "ll = col - 7", "ll = -eb", "ll = eb - 1", "ll = -en", "ll = en - 2", "ll = -eh", "ll = eh - 1",
    "ll = -em", "ll = em * 2", "u = col - 7", "ll = col / -2", "i = col", "ll = ~col", "ull = -col",
    # truth values (an int in C, a bool in C++) stored into every size, as
    # operands and as conditions
    "sc = i < 9", "uc = !i", "s = -(i > 3)", "us = i && u", "u = i || u", "ll = -(i == 7)", "ull = -(i != 7 || 1)",
    "f = i >= 7", "d = -(i <= 6 && i)", "i = (i < 9) + 1", "u = ~(i < 9)", "s = (ull == 0) * -7",
    "ll = (i > 3) + (u == 0) + !u", "i = (i < 9) ? 5 : 6", "bits.mode = i > 3", "bits.delta = -(i > 3)",
    "ll = sizeof(i < 9) + sizeof(!i) * 16 + sizeof(i && u) * 256 + sizeof(i == 7 || u) * 4096",
    "d = (i < 9) / 2.0", "ull = (i < 9) - 2", "i += i > 3", "ll = !bits.ready - !!bits.delta",
]
# Conditions: their truth compared; nothing may change.
CONDITIONS = [
    "(unsigned)bits.delta == 4294967293u", "(unsigned)bits.delta > 100", "(unsigned char)bits.delta == 253",
    "(unsigned short)bits.delta == 65533", "(unsigned long long)bits.delta == 18446744073709551613ull",
    "bits.delta < 0", "bits.delta + 0u > 100", "(long long)bits.delta == -3",
    "col > -1", "col - 7 < 0", "-col < 0", "eb > -1", "en > -1", "eh > -1", "em < 0", "em > -2",
    "sizeof(-col) == 4", "sizeof(-eh) == 8", "sizeof(col + 0) == 4",
    "sizeof(i < 9) == 4", "sizeof(!i) == sizeof(int)", "sizeof(-(i < 9)) == 4", "-(i < 9) < 0", "(i < 9) + 1 == 2",
    "!i == 0", "(i && u) == 0", "(i < 9) == (u == 0)", "~(i > 3) == -2",
]
# Expressions whose value's bytes in its own type are compared with the
# result's representation 1: a truth value is a 4-byte int in C, a 1-byte
# bool in C++.
VALUES = [
    "i < 9", "!i", "!u", "i && u", "i || u", "i == 7", "i != 7", "i >= 7", "i <= 6", "i > 3", "ll < 0", "f < d",
    "cp != 0", "!cp", "bits.delta < 0", "col == blue", "-(i < 9)", "(i < 9) + 1", "!(i < 9)", "(i < 9) == (u == 0)",
    "(i < 9) * 1ll", "(i > 3) ? i : u",
]
# Texts refused at validation, with the catalogue message the refusal shows
# and its inserts: the receiver as the evaluator writes it (80), the value
# and the receiver (81).
REFUSALS = [
    ("red = 1", "80", "red"), ("blue = col", "80", "blue"), ("red += 1", "80", "red"), ("red++", "80", "red"),
    ("--green", "80", "green"), ("c = \"a\"", "81", "\"a\"", "c"), ("uc = \"x\"", "81", "\"x\"", "uc"),
    ("i = \"abc\"", "81", "\"abc\"", "i"), ("ull = \"abc\" \"de\"", "81", "\"abc\" \"de\"", "ull"),
    ("cp = \"abc\"", "81", "\"abc\"", "cp"), ("(char)i = 1", "80", "(char)i"), ("-i = 2", "80", "-i"),
    ("+i = 2", "80", "+i"), ("c++ = 1", "80", "c++"), ("(int)u += 1", "80", "(int)u"),
    ("((unsigned)bits.delta)++", "80", "(unsigned)bits.delta"), ("\"abc\"[0] = 1", "80", "\"abc\"[0]"),
    ("*\"abc\" = 1", "80", "*\"abc\""),
]
# Refused by the evaluator, taken by the compiler (see the docstring).
EVALUATOR_ONLY = {
    "c": {"cp = \"abc\"", "\"abc\"[0] = 1", "*\"abc\" = 1"},
    "c++": set(),
}


def declarations(language):
    lines = []
    for name, ctype, _, value in SCALARS:
        lines.append(f"{ctype} {name} = {value};")
    fields = "; ".join(f"{t} {n} : {w}" for n, t, w, _ in FIELDS)
    values = ", ".join(str(v) for *_, v in FIELDS)
    lines.append(f"struct flags {{ {fields}; }} bits = {{{values}}};")
    for text, name, first in ENUMS:
        lines.append(f"{text} {name} = {first};")
    lines.extend(text for text, _ in OTHERS)
    return lines


def bits_image(values):
    word = 0
    at = 32
    for (_, _, width, _), value in zip(FIELDS, values):
        at -= width
        word |= (value & ((1 << width) - 1)) << at
    return word.to_bytes(4, "big").hex().upper()


def program(language):
    decls = "\n".join(declarations(language))
    enum_names = [name for _, name, _ in ENUMS]
    reset = [f"    {name} = {value};" for name, _, _, value in SCALARS]
    reset += [f"    bits.{n} = {v};" for n, _, _, v in FIELDS]
    reset += [f"    {name} = {first};" for _, name, first in ENUMS]
    reset += ["    memcpy(name, \"norvexa\", 8);", "    arr[0] = 1; arr[1] = 2; arr[2] = 3;"]
    dumps = [name for name, *_ in SCALARS] + enum_names
    body = []
    for k, text in enumerate(STATEMENTS):
        body.append(f"    reset(); {text}; dump({k});")
    for k, text in enumerate(CONDITIONS):
        body.append(f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);")
    for k, text in enumerate(VALUES):
        body.append(f"    reset(); {{ __typeof__({text}) t = ({text}); printf(\"V %d\", {k}); bytes(&t, sizeof t); "
                    f"printf(\"\\n\"); }}")
    dump_lines = "\n".join(f"    bytes(&{n}, sizeof {n});" for n in dumps)
    fields = "\n".join(f"    printf(\" %lld\", (long long)bits.{n});" for n, *_ in FIELDS)
    return f"""#include <stdio.h>
#include <string.h>
{decls}
static void reset(void)
{{
{chr(10).join(reset)}
}}
static void bytes(const void *p, size_t n)
{{
    const unsigned char *b = (const unsigned char *)p;
    printf(" ");
    while (n-- > 0)
        printf("%02X", b[n]);
}}
static void dump(int k)
{{
    printf("S %d", k);
{dump_lines}
    printf(" |");
{fields}
    printf("\\n");
}}
int main(void)
{{
    reset();
    dump(-1);
{chr(10).join(body)}
    return 0;
}}
"""


def saving_program(declarations, names, printer, dumps, body, reset_extra=()):
    """The source of a program over the declarations that keeps the named
    variables' bytes at its start (save) and puts them back (reset, then the
    lines of reset_extra); printer holds the functions dump's lines call;
    dump(k) prints "S k", the dumps' lines and a line end. main prints the
    start as row -1, then runs the lines of body."""
    newline = "\n"
    # A qualified name (a C++ static member, S::n) keeps its copy under a
    # plain identifier.
    kept = {n: "saved_" + n.replace("::", "_") for n in names}
    saves = newline.join(f"static unsigned char {kept[n]}[sizeof {n}];" for n in names)
    save = newline.join(f"    memcpy({kept[n]}, &{n}, sizeof {n});" for n in names)
    restore = newline.join([f"    memcpy((void *)&{n}, {kept[n]}, sizeof {n});" for n in names] + list(reset_extra))
    return f"""#include <stdio.h>
#include <string.h>
{newline.join(declarations)}
{saves}
static void save(void)
{{
{save}
}}
static void reset(void)
{{
{restore}
}}
{printer.rstrip(newline)}
static void dump(int k)
{{
    printf("S %d", k);
{newline.join(dumps)}
    printf("\\n");
}}
int main(void)
{{
    save();
    dump(-1);
{newline.join(body)}
    return 0;
}}
"""


def compiler(language):
    return ["g++", "-x", "c++"] if language == "c++" else ["gcc", "-x", "c", "-std=gnu11"]


def run(language, source, flag):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "answers")
        with open(path + ".src", "w") as f:
            f.write(source)
        subprocess.run([*compiler(language), flag, "-funsigned-char", "-fwrapv", "-O0", "-w", path + ".src", "-o",
                        path], check=True)
        for runner in ([], ["qemu-i386"]):
            try:
                done = subprocess.run([*runner, path], check=True, capture_output=True, text=True)
                return done.stdout.splitlines()
            except OSError:
                pass
        # Neither the kernel nor qemu-i386 runs a 32-bit program here.
        return None


def answers_at_both_sizes(language, source):
    """The output lines of the program at 64-bit addresses, which the 32-bit
    run must repeat where one runs, and the runs' description."""
    answers = run(language, source, "-m64")
    answers32 = run(language, source, "-m32")
    if answers32 is None:
        print(f"{language}: no 32-bit program runs here; the 64-bit answers stand for both", file=sys.stderr)
    elif answers32 != answers:
        sys.exit(f"{language}: the 32- and 64-bit answers differ")
    return answers, "-m64 and -m32" if answers32 is not None else "-m64, no 32-bit run"


def answer_rows(answers, statements, conditions, items, values=()):
    """The table rows of a program's output lines: "S k ..." the I row
    (k -1) or the S row of statement k, with the items items(line) gives;
    "C k t" the C row of condition k, T where t is 1; "V k v" the C row
    "values[k] == v", true."""
    rows = []
    for line in answers:
        words = line.split()
        if words[0] == "S":
            k = int(words[1])
            rows.append(f"I\t{items(line)}" if k < 0 else f"S\t{statements[k]}\t{items(line)}")
        elif words[0] == "V":
            rows.append(f"C\t{values[int(words[1])]} == {words[2]}\tT")
        else:
            rows.append(f"C\t{conditions[int(words[1])]}\t{'T' if words[2] == '1' else 'F'}")
    return rows


def write_files(script, language, stem, runs, legend, rows, declarations, program_language=None, preamble=()):
    """The table stem.txt (its rows after a line naming the generator, the
    compiler of language and the runs where given, and a legend of the row
    kinds) and the program file stem.prog of the declarations (in
    program_language, language by default, after the preamble's lines),
    both in ../data."""
    generator = "gen/" + os.path.basename(script)
    tool = "g++" if language == "c++" else "gcc"
    how = f"{tool} -funsigned-char -fwrapv" + (f", {runs}" if runs is not None else "")
    with open(os.path.join(DATA, stem + ".txt"), "w") as f:
        f.write(f"# generated by {generator} ({how}); do not edit\n")
        f.write(f"# {legend} (tab-separated)\n")
        f.write("\n".join(rows) + "\n")
    with open(os.path.join(DATA, stem + ".prog"), "w") as f:
        f.write(f"language {program_language or language}\n// made by {generator} beside {stem}.txt; do not edit\n")
        f.writelines(line + "\n" for line in preamble)
        f.write("\n".join(declarations) + "\n")


def refused(language, text, lines=None, errors=None):
    """Whether the compiler refuses text in a function of its own after the
    declarations (DECLARATIONS' by default, with the refusals' warnings as
    errors)."""
    lines = declarations(language) if lines is None else lines
    source = "#include <string.h>\n" + "\n".join(lines) + f"\nvoid probe(void) {{ {text}; }}\n"
    if errors is None:
        errors = ["-Werror=write-strings"] if language == "c++" else ["-Werror=int-conversion"]
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "probe.src")
        with open(path, "w") as f:
            f.write(source)
        done = subprocess.run([*compiler(language), "-funsigned-char", *errors, "-c", path, "-o",
                               os.path.join(tmp, "probe.o")], capture_output=True, text=True)
        return done.returncode != 0


def items(line):
    words = line.split()
    bar = words.index("|")
    names = [name for name, *_ in SCALARS] + [name for _, name, _ in ENUMS]
    out = [f"{n}={v}" for n, v in zip(names, words[2:bar]) if n not in UNLISTED]
    out.insert(len(SCALARS) - len(UNLISTED), "bits=" + bits_image([int(w) for w in words[bar + 1:]]))
    return " ".join(out)


def generate(language, stem):
    source = program(language)
    answers, runs = answers_at_both_sizes(language, source)
    # "V k v" lines are this table's own V rows: a truth value's bytes.
    rows = []
    for line in answers:
        words = line.split()
        if words[0] == "V":
            rows.append(f"V\t{VALUES[int(words[1])]}\t{words[2]}")
        else:
            rows.extend(answer_rows([line], STATEMENTS, CONDITIONS, items))
    for text, *message in REFUSALS:
        only = text in EVALUATOR_ONLY[language]
        if refused(language, text) == only:
            sys.exit(f"{language}: {text}: the compiler {'refuses' if only else 'takes'} it")
        rows.append("\t".join(["R", text, *message]))
    write_files(__file__, language, stem, runs,
                "I items | S statement items | C condition T|F | V expression bytes of its value"
                " | R refused text, message id, inserts", rows,
                declarations(language))


if __name__ == "__main__":
    generate("c", "c_answers")
    generate("c++", "cpp_answers")
