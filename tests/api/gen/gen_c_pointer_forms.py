#!/usr/bin/env python3
"""The forms of &, *, [] and -> over pointers, pointers to pointers,
pointers to arrays, arrays of arrays and array members, void * arithmetic,
and C++ casts between a class and its bases, as gcc and g++ answer them.

Writes four frozen files beside the test (../data):
  c_pointer_forms.prog, cpp_pointer_forms.prog   the program files the test reads into the
                                 simulated host (DECLARATIONS below);
  c_pointer_forms.txt, cpp_pointer_forms.txt     one line per row.

Each row starts from the initial values. A statement's answer is every
variable's bytes after it; an address's answer is its byte offset from a
variable the row names (the evaluator's variables lie elsewhere than
gcc's); a pointer statement's answer is the offset its pointer holds after
it, every other variable unchanged. The rows are compiled with gcc (g++)
-funsigned-char -fwrapv -O0 and run (through gen_c_answers.run, at both
address sizes where a 32-bit program runs; no variable's layout and no
offset depends on the address size: the structures hold ints only).

Lines (tab-separated):
  I <items>                      the initial storage
  S <statement> <items>          the storage after the statement
  C <condition> T|F              the condition's truth
  A <expression> <var> <offset>  the address is &var plus offset bytes
  P <statement> <pointer> <var> <offset>
                                 after the statement the pointer holds
                                 &var plus offset bytes
  R <text> <id> <insert>         refused at validation with the message
<items> is NAME=HEX, the bytes of each variable that is no pointer, its
ints big-endian as the debuggee stores them.

The refusals are texts whose value the compiler refuses too (checked here:
each is compiled alone, its value used, and must fail), refused by the evaluator at validation with
the catalogue message the row names, naming what was typed.

Run: python3 gen_c_pointer_forms.py  (needs gcc and g++)
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
sys.path.insert(0, HERE)
from gen_c_answers import answers_at_both_sizes, compiler, write_files  # noqa: E402

# name, C type, the declaration, and the count of ints in the variable
# (None: a pointer, whose bytes are not compared).
COMMON = [
    ("typedef int myint;", None, None),
    ("typedef int row4[4];", None, None),
    ("struct point { int x; int y; } pts[3] = {{1, 2}, {3, 4}, {5, 6}};", "pts", 6),
    ("struct point pt = {7, 8};", "pt", 2),
    ("struct point *ptsp = &pts[0];", "ptsp", None),
    ("struct point *pp = &pt;", "pp", None),
    ("int a = 3;", "a", 1),
    ("int arr[5] = {10, 20, 30, 40, 50};", "arr", 5),
    ("int *p = &arr[1];", "p", None),
    ("int *q = &arr[3];", "q", None),
    ("int **pp2 = &p;", "pp2", None),
    ("int ***pp3 = &pp2;", "pp3", None),
    ("int m34[3][4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};", "m34", 12),
    ("row4 *pr = &m34[0];", "pr", None),
    ("struct inner { int h; int v[3]; };", None, None),
    ("struct outer { int k; struct inner in[2]; } o = {1, {{2, {3, 4, 5}}, {6, {7, 8, 9}}}};", "o", 9),
    ("struct outer *op = &o;", "op", None),
    ("struct rows { int arr[2][3]; };", None, None),
    ("struct holder { int t; struct rows in; } so = {1, {{{2, 3, 4}, {5, 6, 7}}}};", "so", 7),
]
C_ONLY = [
    ("void *vp = &arr[1];", "vp", None),
]
CPP_ONLY = [
    ("struct A { int a1; int a2; };", None, None),
    ("struct B2 { int b1; int b2; int b3; int b4; };", None, None),
    ("struct G : B2, A { int g1; } gobj = {{1, 2, 3, 4}, {5, 6}, 7};", "gobj", 7),
    ("G *pg = &gobj;", "pg", None),
    ("void *vq = &a;", "vq", None),
]

# & of * and [] in every spelling, over each kind of pointer and array:
# the expression, and the variable its address is counted from.
ADDRESSES = [
    ("&*p", "arr"), ("&p[0]", "arr"), ("&p[1]", "arr"), ("&*ptsp", "pts"), ("&ptsp[1]", "pts"), ("&*pp", "pt"),
    ("&pp[0]", "pt"), ("&*pp2", "p"), ("&pp2[0]", "p"), ("&**pp2", "arr"), ("&(*pp2)[1]", "arr"),
    ("&pp2[0][2]", "arr"), ("&*pp3", "pp2"), ("&**pp3", "p"), ("&***pp3", "arr"), ("&pp3[0][0][1]", "arr"),
    ("&pr[1]", "m34"), ("&*pr", "m34"), ("&pr[1][2]", "m34"), ("&(*pr)[2]", "m34"), ("&*pr[1]", "m34"),
    ("&**pr", "m34"), ("&m34[1]", "m34"), ("&*m34", "m34"), ("&*m34[1]", "m34"), ("&m34[2][3]", "m34"),
    ("&*(m34 + 2)", "m34"), ("&(*m34)[3]", "m34"), ("&**m34", "m34"), ("&m34", "m34"), ("&arr", "arr"),
    ("&*arr", "arr"), ("&arr[4]", "arr"), ("&pts[2]", "pts"), ("&*pts", "pts"), ("&pts[1].y", "pts"),
    ("&ptsp->y", "pts"), ("&ptsp[2].y", "pts"), ("&(*ptsp).y", "pts"), ("&*&pts[1]", "pts"), ("&o.in[1]", "o"),
    ("&*o.in", "o"), ("&o.in[1].v[2]", "o"), ("&*o.in[1].v", "o"), ("&op->in[1]", "o"), ("&*op->in", "o"),
    ("&so.in.arr[1]", "so"), ("&*so.in.arr[1]", "so"), ("&so.in.arr[1][2]", "so"), ("&*so.in.arr", "so"),
    ("&so.in", "so"), ("&*(&so)->in.arr", "so"),
    # -> on an array: the pointer to its first element
    ("&o.in->h", "o"), ("&op->in->v[2]", "o"), ("&pts->y", "pts"), ("&(o.in + 1)->v[1]", "o"),
    ("&(pts + 2)->x", "pts"),
]
C_ADDRESSES = [
    # void counts one byte
    ("(void *)p + 1", "arr"), ("(void *)p + 4", "arr"), ("(void *)p - 1", "arr"), ("1 + (void *)p", "arr"),
    ("vp + 3", "arr"), ("vp - 2", "arr"), ("&*vp", "arr"), ("&vp[3]", "arr"), ("(void *)q - 5", "arr"),
    ("&((void *)p)[6]", "arr"), ("(short *)vp + 1", "arr"),
]
CPP_ADDRESSES = [
    ("&*pg", "gobj"), ("&pg[0]", "gobj"), ("&*reinterpret_cast<A *>(pg)", "gobj"),
    # reinterpret_cast keeps the address; static_cast and C casts move it
    ("reinterpret_cast<A *>(pg)", "gobj"), ("static_cast<A *>(pg)", "gobj"), ("(A *)pg", "gobj"),
    ("reinterpret_cast<B2 *>(pg)", "gobj"), ("reinterpret_cast<G *>((A *)pg)", "gobj"),
    ("static_cast<G *>((A *)pg)", "gobj"), ("(G *)(A *)pg", "gobj"),
    ("reinterpret_cast<G *>(reinterpret_cast<A *>(pg))", "gobj"), ("&reinterpret_cast<A &>(gobj)", "gobj"),
    ("&static_cast<A &>(gobj)", "gobj"), ("&(A &)gobj", "gobj"), ("&reinterpret_cast<A *>(pg)->a2", "gobj"),
    ("&static_cast<A *>(pg)->a2", "gobj"), ("reinterpret_cast<A *>(&gobj)", "gobj"),
    ("&reinterpret_cast<A &>(gobj).a2", "gobj"), ("reinterpret_cast<A *>(pg) + 1", "gobj"),
]

STATEMENTS = [
    # -> on an array member
    "op->in->h = 5", "o.in->v[0] = -1", "pts->x = 9", "op->in->h += 2", "o.in->h++", "--op->in->v[2]",
    "(o.in + 1)->h = 11", "a = op->in->v[1]", "a = pts->y + o.in->h",
    # stores through & of * and []
    "*&*p = 4", "*&p[1] = 5", "(&ptsp[1])->x = 6", "*&**pp2 = 7", "(*&*pr)[1] = 8", "*&*m34[1] = 9",
    "*&*so.in.arr[1] = 10", "(&*pr)[1][0] = 11", "*&pp3[0][0][2] = 12",
    # a type name in a cast or sizeof stores as the same store without it
    "*(myint *)&a = 13", "a = sizeof(myint)", "a = (myint)14", "((struct point *)pp)->x = 15",
    "*(int *)&a = 16", "a = ((void)a, 17)",
]
C_STATEMENTS = [
    "*(int *)((void *)p + 4) = -2", "*(int *)(vp + 8) = -3", "a = (void *)q - (void *)p", "a = sizeof(void)",
    "a = vp - (void *)arr", "*(myint *)vp = 17",
]
CPP_STATEMENTS = [
    "reinterpret_cast<A *>(pg)->a1 = 5", "reinterpret_cast<A *>(pg)->a2 = -6", "static_cast<A *>(pg)->a1 = 5",
    "((A *)pg)->a2 = 6", "reinterpret_cast<A &>(gobj).a1 = 7", "static_cast<A &>(gobj).a2 = 8",
    "((A &)gobj).a1 = 9", "reinterpret_cast<B2 *>(pg)->b3 = 1", "reinterpret_cast<G *>((A *)pg)->b1 = 3",
    "static_cast<G *>((A *)pg)->b1 = 3", "reinterpret_cast<A *>(pg)->a1 += 1", "reinterpret_cast<A *>(pg)->a2++",
    "--reinterpret_cast<A &>(gobj).a1", "reinterpret_cast<A *>(&gobj)[1].a1 = 4", "a = reinterpret_cast<A *>(pg)->a2",
    "a = static_cast<A *>(pg)->a2", "pg->a1 = 10", "gobj.a2 = 11",
]

CONDITIONS = [
    "op->in->v[1] == 4", "o.in->h == 2", "pts->y == 2", "(o.in + 1)->h == 6", "op->in->v[2] == 5",
    "&*ptsp == ptsp", "&*pr == pr", "&pr[1] == pr + 1", "&*m34[1] == m34[1]", "*&*pr[1] == 5",
    "&**pp3 == &p", "&*so.in.arr[1] == so.in.arr[1]",
    # a value cast to void and dropped by a comma is read only
    "((void)a, a) == 3", "((void)(a + 1), (void)*p, a + 2) == 5",
]
C_CONDITIONS = [
    "sizeof(void) == 1", "(void *)q - (void *)p == 8", "vp - (void *)arr == 4", "(void *)p < (void *)q",
    "vp == (void *)p", "vp != (void *)q", "vp + 4 == (void *)&arr[2]", "vp >= (void *)arr", "sizeof *vp == 1",
    "(void *)p + 8 > (void *)q", "(void *)p - 4 <= (void *)arr",
]
CPP_CONDITIONS = [
    "reinterpret_cast<A *>(pg)->a1 == 1", "static_cast<A *>(pg)->a1 == 5", "reinterpret_cast<A &>(gobj).a2 == 2",
    "static_cast<A &>(gobj).a2 == 6", "(void *)reinterpret_cast<A *>(pg) == (void *)pg",
    "(void *)static_cast<A *>(pg) != (void *)pg",
]

# A pointer stored: the statement, the pointer, the variable its value is
# counted from.
C_POINTER_STORES = [
    ("vp += 4", "vp", "arr"), ("vp -= 1", "vp", "arr"), ("vp++", "vp", "arr"), ("++vp", "vp", "arr"),
    ("vp--", "vp", "arr"), ("--vp", "vp", "arr"), ("vp = vp + 2", "vp", "arr"), ("vp = (void *)q - 4", "vp", "arr"),
    ("p = &*p + 1", "p", "arr"), ("ptsp = &ptsp[2]", "ptsp", "pts"), ("p = *&*pp2", "p", "arr"),
]
CPP_POINTER_STORES = [
    ("p = &*p + 1", "p", "arr"), ("ptsp = &ptsp[2]", "ptsp", "pts"), ("pg = reinterpret_cast<G *>((A *)pg)", "pg",
                                                                       "gobj"),
]

# Refused by the compiler and at validation: text, message id, the name it
# shows.
C_REFUSALS = [
    ("*vp", "10", "vp"), ("vp[1]", "10", "vp"), ("*vp = 1", "10", "vp"), ("vp[0] = 1", "10", "vp"),
    ("a = *vp", "10", "vp"), ("arr->x", "7", "arr"),
]
CPP_REFUSALS = [
    ("*vq", "10", "vq"),
]


def declarations(language):
    extra = CPP_ONLY if language == "c++" else C_ONLY
    return [text for text, *_ in COMMON + extra]


def variables(language):
    extra = CPP_ONLY if language == "c++" else C_ONLY
    return [(name, ints) for _, name, ints in COMMON + extra if name is not None]


def program(language, addresses, statements, conditions, stores):
    decls = "\n".join(declarations(language))
    names = variables(language)
    saved = "\n".join(f"static unsigned char saved_{n}[sizeof {n}];" for n, _ in names)
    save = "\n".join(f"    memcpy(saved_{n}, &{n}, sizeof {n});" for n, _ in names)
    reset = "\n".join(f"    memcpy(&{n}, saved_{n}, sizeof {n});" for n, _ in names)
    dumps = "\n".join(f"    ints(\"{n}\", &{n}, {k});" for n, k in names if k is not None)
    body = []
    for k, (text, var) in enumerate(addresses):
        body.append(f"    reset(); printf(\"A %d %ld\\n\", {k}, (long)((char *)({text}) - (char *)&{var}));")
    for k, text in enumerate(statements):
        body.append(f"    reset(); {text}; printf(\"S %d\", {k}); dump();")
    for k, text in enumerate(conditions):
        body.append(f"    reset(); printf(\"C %d %d\\n\", {k}, ({text}) ? 1 : 0);")
    for k, (text, pointer, var) in enumerate(stores):
        body.append(f"    reset(); {text}; printf(\"P %d %ld\", {k}, (long)((char *){pointer} - (char *)&{var}));"
                    " dump();")
    return f"""#include <stdio.h>
#include <string.h>
{decls}
{saved}
static void reset(void)
{{
{reset}
}}
static void ints(const char *name, const void *at, int count)
{{
    const unsigned char *b = (const unsigned char *)at;
    printf(" %s=", name);
    for (int i = 0; i < count; ++i)
        printf("%02X%02X%02X%02X", b[4 * i + 3], b[4 * i + 2], b[4 * i + 1], b[4 * i]);
}}
static void dump(void)
{{
{dumps}
    printf("\\n");
}}
int main(void)
{{
{save}
    printf("I -1");
    dump();
{chr(10).join(body)}
    return 0;
}}
"""


def refused(language, text):
    # The value is used, as a debugger shows it (C takes *vp as a statement).
    source = "\n".join(declarations(language)) + f"\nvoid probe(void) {{ long v_ = (long)({text}); (void)v_; }}\n"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "probe.src")
        with open(path, "w") as f:
            f.write(source)
        done = subprocess.run([*compiler(language), "-funsigned-char", "-c", path, "-o", os.path.join(tmp, "p.o")],
                              capture_output=True, text=True)
        return done.returncode != 0


def generate(language, stem):
    cpp = language == "c++"
    addresses = ADDRESSES + (CPP_ADDRESSES if cpp else C_ADDRESSES)
    statements = STATEMENTS + (CPP_STATEMENTS if cpp else C_STATEMENTS)
    conditions = CONDITIONS + (CPP_CONDITIONS if cpp else C_CONDITIONS)
    stores = CPP_POINTER_STORES if cpp else C_POINTER_STORES
    source = program(language, addresses, statements, conditions, stores)
    answers, runs = answers_at_both_sizes(language, source)
    rows = []
    for line in answers:
        words = line.split()
        kind, k = words[0], int(words[1])
        if kind == "I":
            rows.append("I\t" + " ".join(words[2:]))
        elif kind == "S":
            rows.append(f"S\t{statements[k]}\t" + " ".join(words[2:]))
        elif kind == "C":
            rows.append(f"C\t{conditions[k]}\t{'T' if words[2] == '1' else 'F'}")
        elif kind == "A":
            text, var = addresses[k]
            rows.append(f"A\t{text}\t{var}\t{words[2]}")
        else:
            text, pointer, var = stores[k]
            rows.append(f"P\t{text}\t{pointer}\t{var}\t{words[2]}\t" + " ".join(words[3:]))
    for text, *message in CPP_REFUSALS if cpp else C_REFUSALS:
        if not refused(language, text):
            sys.exit(f"{language}: {text}: the compiler takes it")
        rows.append("\t".join(["R", text, *message]))
    write_files(__file__, language, stem, runs,
                "I items | S statement items | C condition T|F | A expression var offset |"
                " P statement pointer var offset items | R refused text, message id, insert", rows,
                declarations(language))

if __name__ == "__main__":
    generate("c", "c_pointer_forms")
    generate("c++", "cpp_pointer_forms")
