#!/usr/bin/env python3
"""Members of every integer and floating type reached through chains of
pointers, subscripts and member access, read and stored, as gcc and g++
answer them.

Writes beside the test (../data): c_member_chains.prog and .txt,
cpp_member_chains.prog and .txt (the same declarations and rows in C and
C++). A structure holds a member of each type (plain char unsigned), an
array of short and one of double; s is one, sa two, p points to sa[1] and pp
to p. Each member is reached as s.m, p->m, (*pp)->m, pp[0]->m, p[-1].m,
(&s)->m and (*p).m, stored from literals of other types (5, -1, 5.75,
200, 70000, 1e10 where it fits), compound-assigned, and read into receivers
of other types; the arrays are reached as s.arr[i], p->arr[i], *(s.arr + i),
(*pp)->darr[i] with &s.arr[2] differences. After each statement every byte
of every variable is compared (the member named changes, nothing else).

The members are ordered by falling size and padded by hand, so that the
layout is one at both address sizes and on both machines (gcc -m32 aligns
a double in a structure to 4 bytes, the debuggee to 8); long, long double
and pointers, whose sizes differ with the address size, are not among the
bytes compared: they are only read (w through wp and wpp, values that
answer alike at either size; p and pp).

Lines (tab-separated):
  I <items>               the initial storage
  S <statement> <items>   the storage after the statement
  C <condition> T|F       the condition's truth
<items> is NAME=HEX, big-endian, member by member.

Run: python3 gen_c_member_chains.py  (needs gcc and g++, -m32 where it runs)
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from gen_c_answers import answer_rows, answers_at_both_sizes, saving_program, write_files  # noqa: E402

# member, type, size, count (an array's elements), initial value(s) of sa[1]
MEMBERS = [
    ("ll", "long long", 8, 1), ("ull", "unsigned long long", 8, 1), ("d", "double", 8, 1),
    ("darr", "double", 8, 3), ("i", "int", 4, 1), ("u", "unsigned int", 4, 1), ("f", "float", 4, 1),
    ("sh", "short", 2, 1), ("us", "unsigned short", 2, 1), ("arr", "short", 2, 4), ("c", "char", 1, 1),
    ("sc", "signed char", 1, 1), ("uc", "unsigned char", 1, 1), ("pad", "char", 1, 5),
]
FIELDS = "; ".join(f"{t} {n}" + (f"[{k}]" if k > 1 else "") for n, t, _, k in MEMBERS)
INIT_S = "{-5, 6, 1.5, {0.25, -0.5, 0.75}, -7, 8, -2.5, -9, 10, {1, -2, 3, -4}, 11, -12, 13}"
INIT_A0 = "{100, 200, 3.5, {4.5, 5.5, 6.5}, 700, 800, 9.5, 1000, 1100, {12, 13, 14, 15}, 16, 17, 18}"
INIT_A1 = "{-100, 3000000000, -3.25, {1e100, -1e-100, 0.1}, 2147483647, 4294967295u, 0.1f, -32768, 65535, " \
          "{-1, 32767, -32768, 5}, 255, -128, 127}"
DECLARATIONS = [
    f"struct all {{ {FIELDS}; }};",
    f"struct all s = {INIT_S};",
    f"struct all sa[2] = {{{INIT_A0}, {INIT_A1}}};",
    "struct all *p = &sa[1];",
    "struct all **pp = &p;",
    "struct wide { long l; unsigned long ul; long double ld; };",
    "struct wide w = {-5, 7, 1.5L};",
    "struct wide *wp = &w;",
    "struct wide **wpp = &wp;",
    "int ix = 2;",
    "long long rll = 0;",
    "double rd = 0;",
    "float rf = 0;",
    "int ri = 0;",
    "unsigned char ruc = 0;",
]
DUMPED = [("s", "struct"), ("sa", "structs"), ("ix", 4), ("rll", 8), ("rd", 8), ("rf", 4), ("ri", 4), ("ruc", 1)]

# the spellings of one structure's member m, each naming sa[1] or s
CHAINS = ["p->{m}", "(*pp)->{m}", "pp[0]->{m}", "(*p).{m}", "p[-1].{m}", "(&s)->{m}", "s.{m}", "sa[1].{m}"]
SCALARS = [(n, t) for n, t, _, k in MEMBERS if k == 1]


def statements():
    out = []
    literals = ["5", "-1", "5.75", "200", "70000", "-0.5"]
    for n, t in SCALARS:
        floating = t in ("float", "double")
        for j, chain in enumerate(CHAINS):
            target = chain.format(m=n)
            # each spelling one literal, every literal over the spellings
            out.append(f"{target} = {literals[j % len(literals)]}")
        out += [f"p->{n} = 1e10" if floating else f"p->{n} = 0x7fffffff", f"(*pp)->{n} += 3",
                f"p[-1].{n} -= (*pp)->{n}", f"p->{n} = s.{n} * 2 + (*pp)->{n}", f"(*pp)->{n}++",
                f"--pp[0]->{n}", f"rd = p->{n} * 2 + s.{n}", f"rll = (*pp)->{n} - s.{n}",
                f"ruc = p->{n}" if not floating else f"rf = p->{n} / 3", f"s.{n} = sa[0].{n}"]
    # the arrays: subscripts, pointer arithmetic, differences of addresses
    out += [
        "s.arr[ix] = 9", "p->arr[ix] = -9", "(*pp)->arr[ix + 1] = 70000", "*(s.arr + ix) = 4", "*(p->arr + 3) = -4",
        "pp[0]->arr[0] = 1.75", "ri = s.arr[ix] * 2 + p->i", "ri = p->arr[ix] * 2 + s.i", "rll = &s.arr[3] - &s.arr[1]",
        "rll = &p->arr[1] - p->arr", "rll = (char *)&p->darr[2] - (char *)p", "ri = *(p->arr + ix) + *(s.arr + 1)",
        "s.darr[ix] = 0.1", "p->darr[0] = 1e300 * 10", "(*pp)->darr[ix - 1] = p->darr[ix] * 2",
        "rd = s.darr[ix] * 2 + p->darr[1]", "*(s.darr + ix) = -2", "rf = *(p->darr + ix)", "p->arr[ix] += s.arr[ix]",
        "(*pp)->arr[3]--", "rd = &(*pp)->darr[2] - &p->darr[0]", "rd = p->f * 2 + s.d", "rf = p->d",
        "p->f = p->darr[0]", "s.f = p->darr[1]", "p->i = s.f * 3", "p->ull = -1", "p->uc = -1", "p->sc = 255",
        "p->c = -1", "p->us = p->sh", "p->sh = p->us", "p->u = p->i * 2", "rll = p->ull + 1", "ri = p->c + p->sc",
        "p->ll = p->ull", "(&sa[0])->i = sa[1].arr[2] + p[-1].arr[3]",
        # long and long double, read only (their sizes follow the address size)
        "rd = wp->l * 2", "rll = (*wpp)->ul - wpp[0]->l", "rd = (*wpp)->ld * 3 + wp->l", "rf = wp->ld / 4",
        "p->i = (*wpp)->ld * 2", "p->darr[ix] = w.l + (*pp)->arr[ix]", "rll = wp->ld + p->sh",
    ]
    return out


def conditions():
    out = []
    for n, _ in SCALARS:
        out += [f"p->{n} == sa[1].{n}", f"(*pp)->{n} < s.{n}", f"pp[0]->{n} * 2 > p[-1].{n}"]
    out += [
        "p == &sa[1]", "*pp == p", "&p->arr[2] - &p->arr[0] == 2", "&(*pp)->darr[1] == &sa[1].darr[1]",
        "&s.arr[ix] == s.arr + ix", "*(s.arr + ix) == s.arr[ix]", "p->arr[ix] * 2 + s.i == 65529",
        "(*pp)->darr[2] == 0.1", "p->f == 0.1f", "p->f == 0.1", "p->darr[0] > 1e99", "p->ull > 0",
        "p->i + 1 < 0", "p->u + 1 == 0", "p->c == 255", "p->sc < 0", "(char *)&p->c - (char *)p == 72",
        "wp->l == -5", "(*wpp)->ul > wp->l", "wpp[0]->ld * 2 == 3", "(*wpp)->ld == 1.5L", "wp->l + p->i < 0",
        "(*wpp)->ld > p->f",
    ]
    return out


def printer():
    lines = ["static void bytes(const void *at, size_t n)", "{",
             "    const unsigned char *b = (const unsigned char *)at;", "    while (n-- > 0)",
             "        printf(\"%02X\", b[n]);", "}", "static void one(const struct all *a)", "{"]
    for n, _, size, count in MEMBERS:
        if count == 1:
            lines.append(f"    bytes(&a->{n}, {size});")
        else:
            lines.append(f"    for (int j = 0; j < {count}; ++j) bytes(&a->{n}[j], {size});")
    lines += ["}", ""]
    return "\n".join(lines)


def dumps():
    out = []
    for name, how in DUMPED:
        out.append(f"    printf(\" {name}=\");")
        if how == "struct":
            out.append(f"    one(&{name});")
        elif how == "structs":
            out.append(f"    one(&{name}[0]); one(&{name}[1]);")
        else:
            out.append(f"    bytes(&{name}, {how});")
    return out


def items(line):
    return " ".join(line.split()[2:])


def generate(language, stem):
    stmts, conds = statements(), conditions()
    body = [f"    reset(); {text}; dump({j});" for j, text in enumerate(stmts)]
    body += [f"    reset(); printf(\"C %d %d\\n\", {j}, ({text}) ? 1 : 0);" for j, text in enumerate(conds)]
    names = [name for name, _ in DUMPED]
    source = saving_program(DECLARATIONS, names, printer(), dumps(), body)
    source = source.replace("int main(void)\n{\n", "int main(void)\n{\n    if (sizeof(struct all) != 80) return 1;\n", 1)
    answers, runs = answers_at_both_sizes(language, source)
    rows = answer_rows(answers, stmts, conds, items)
    write_files(__file__, language, stem, runs, "I items | S statement items | C condition T|F", rows, DECLARATIONS)
    print(f"{language}: {len(stmts)} statements, {len(conds)} conditions", file=sys.stderr)


if __name__ == "__main__":
    generate("c", "c_member_chains")
    generate("c++", "cpp_member_chains")
