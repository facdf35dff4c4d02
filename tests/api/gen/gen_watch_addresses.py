#!/usr/bin/env python3
"""The address and size of every node of a result tree, as the compilers lay
the variables out: the places a host sets watch points on.

Writes beside the test (../data), frozen:
  watch_c.prog, watch_cpp.prog, watch_cobol.prog, watch_fortran.prog
                       the program files (languages c, c++, cobol, fortran);
  watch_addresses.txt  one line per node of every variable's tree.

The variables nest structures, unions, arrays of structures, arrays of
arrays and bit fields (C), classes with several bases, a base met twice and
members of class type (C++), groups with tables in tables (COBOL) and
derived types with array components and arrays of derived types (Fortran),
and reach some of them through pointers.

C and C++: gcc and g++ (-funsigned-char) lay out each type: the size of
every type, the offset of every member in its structure and of every base
part in its class, read from the data of a compiled file (gcc -S) at -m64
and at -m32 -malign-double (no 32-bit program runs here; constant data
needs none; the target, and the simulated host with it, aligns 8-byte
numbers on 8-byte boundaries at 4-byte addresses too, which the option
asks of gcc). A
node's offset is the sum of these along its path, restarting at a
pointer's target; at -m64 a program also prints the offset of every node
taken at once (&o.cells[1][0].s[2] - &o) and the generator checks that the
sums agree. A bit field's node is the storage unit of its declared type
that holds its first bit, and its bytes from the unit's start through the
field's last bit (bits are taken from the unit's most significant end on,
in declaration order, by the big-endian target as by gcc from the least
significant end): the program sets the field's bits in a zeroed object and
finds them. Bit fields are of char, short and int types
only, which both address sizes lay out alike; the -m64 run stands for both.

COBOL: cobc (GnuCOBOL 3.1.2) prints the distance of every item and table
element from its record (ADDRESS OF through a pointer redefined as a
binary number) and its LENGTH OF. The record is the same at both sizes.

Fortran: gfortran prints LOC of every component and element minus LOC of
its variable, and its STORAGE_SIZE in bytes (the same at both sizes: no
pointer is a component).

Lines (tab-separated):
  <language> <bits> <path> <variable> <offset> <size>
<path> names a node by the steps a host takes from the root: ".m" member m,
":k" the k-th base part (from 0), "(k)" the k-th element the array query
hands out (from 1), "*" a pointer's target. <variable> is the variable the
node lies in and <offset> the node's distance from its start in bytes.

Run: python3 gen_watch_addresses.py  (needs gcc, g++, cobc and gfortran)
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# ---------------------------------------------------------------- C, C++
# A type: ("prim", c name) | ("agg", tag) ; aggregates below by tag:
# kind ("struct", "union", "class"), bases (tags), fields
# (type, name, dims, bit width or None).
C_AGGS = {
    "in": ("struct", [], [(("prim", "int"), "a", [], None), (("prim", "int"), "b", [], None)]),
    "out": ("struct", [], [(("prim", "int"), "x", [], None), (("agg", "in"), "i", [], None)]),
    "num": ("union", [], [(("prim", "int"), "i", [], None), (("prim", "char"), "b", [6], None),
                          (("prim", "double"), "d", [], None)]),
    "cell": ("struct", [], [(("prim", "char"), "c", [], None), (("prim", "double"), "d", [], None),
                            (("prim", "short"), "s", [3], None), (("agg", "num"), "n", [], None)]),
    "grid": ("struct", [], [(("prim", "char"), "tag", [], None), (("agg", "cell"), "cells", [2, 2], None),
                            (("agg", "in"), "pair", [3], None)]),
    "bf": ("struct", [], [(("prim", "char"), "c", [], None), (("prim", "unsigned"), "a", [], 3),
                          (("prim", "unsigned"), "b", [], 7), (("prim", "short"), "s", [], None),
                          (("prim", "int"), "w", [], 20), (("prim", "unsigned char"), "z", [], 2),
                          (("prim", "short"), "h", [], 9), (("prim", "int"), "t", [], 30)]),
    "bits": ("struct", [], [(("prim", "int"), "n", [], None), (("agg", "bf"), "row", [2], None),
                            (("agg", "bf"), "one", [], None)]),
}
# name, type, dims, pointer target (a variable) or None
C_VARS = [
    ("o", ("agg", "out"), [], None),
    ("m2", ("prim", "int"), [2, 3], None),
    ("cube", ("prim", "char"), [2, 3, 4], None),
    ("gr", ("agg", "grid"), [], None),
    ("bt", ("agg", "bits"), [], None),
    ("po", ("agg", "out"), [], "o"),
    ("pg", ("agg", "grid"), [], "gr"),
]

CPP_AGGS = {
    "A": ("struct", [], [(("prim", "int"), "a1", [], None), (("prim", "int"), "a2", [], None)]),
    "B2": ("struct", [], [(("prim", "int"), "b1", [], None), (("prim", "double"), "b2", [], None)]),
    "G": ("struct", ["B2", "A"], [(("prim", "int"), "g1", [], None)]),
    "a": ("class", [], [(("prim", "char"), "x", [], None)]),
    "b": ("class", [], [(("prim", "double"), "y", [], None)]),
    "c": ("class", ["a", "b"], [(("prim", "int"), "z", [], None)]),
    "d": ("struct", ["c"], [(("prim", "short"), "w", [], None), (("agg", "c"), "inner", [], None),
                           (("agg", "a"), "arr", [2], None)]),
    "left": ("class", ["a"], [(("prim", "int"), "l", [], None)]),
    "right": ("class", ["a"], [(("prim", "int"), "r", [], None)]),
    "both": ("class", ["left", "right"], [(("prim", "int"), "n", [], None)]),
    "wb": ("struct", ["A"], [(("prim", "unsigned"), "f", [], 3), (("prim", "unsigned"), "g", [], 5),
                            (("prim", "char"), "t", [], None), (("agg", "b"), "bb", [2], None)]),
    "holder": ("struct", [], [(("prim", "char"), "k", [], None), (("agg", "G"), "gs", [2], None),
                              (("agg", "both"), "inb", [], None)]),
}
CPP_VARS = [
    ("gobj", ("agg", "G"), [], None),
    ("dd", ("agg", "d"), [], None),
    ("bo", ("agg", "both"), [], None),
    ("wbo", ("agg", "wb"), [], None),
    ("ho", ("agg", "holder"), [], None),
    ("pb", ("agg", "both"), [], "bo"),
    ("ph", ("agg", "holder"), [], "ho"),
]


def c_type(t, cpp):
    if t[0] == "prim":
        return t[1]
    return t[1] if cpp else "struct " + t[1] if C_AGGS[t[1]][0] == "struct" else "union " + t[1]


def declarations(aggs, variables, cpp):
    lines = []
    for tag, (kind, bases, fields) in aggs.items():
        head = f"{kind} {tag}"
        if bases:
            head += " : " + ", ".join(("public " if kind == "class" else "") + b for b in bases)
        body = []
        if kind == "class":
            body.append("public:")
        for t, name, dims, width in fields:
            text = f"{c_type(t, cpp)} {name}" + "".join(f"[{n}]" for n in dims)
            if width is not None:
                text += f" : {width}"
            body.append(text + ";")
        lines.append(head + " { " + " ".join(body) + " };")
    for name, t, dims, target in variables:
        if target is None:
            lines.append(f"{c_type(t, cpp)} {name}" + "".join(f"[{n}]" for n in dims) + ";")
    for name, t, dims, target in variables:
        if target is not None:
            lines.append(f"{c_type(t, cpp)} *{name} = &{target};")
    return lines


def c_nodes(aggs, variables, cpp):
    """Every node: (path, variable, C expression of the node or None for a
    bit field, the step list), where a step is ("m", tag, name),
    ("b", derived tag, base tag), ("e", element count, element type, dims
    left) or ("bf", tag, name, type)."""
    out = []

    def walk(path, var, expr, t, dims, steps):
        out.append((path, var, expr, t, dims, steps))
        if dims:
            for k in range(1, dims[0] + 1):
                walk(f"{path}({k})", var, f"{expr}[{k - 1}]", t, dims[1:], steps + [("e", k - 1, t, dims[1:])])
            return
        if t[0] != "agg":
            return
        kind, bases, fields = aggs[t[1]]
        for i, b in enumerate(bases):
            # The part as a reference to its class.
            walk(f"{path}:{i}", var, f"(({b}&)({expr}))", ("agg", b), [], steps + [("b", t[1], b)])
        for ft, name, fdims, width in fields:
            if width is not None:
                out.append((f"{path}.{name}", var, None, ft, [], steps + [("bf", t[1], name, ft)]))
                continue
            walk(f"{path}.{name}", var, f"({expr}).{name}", ft, fdims, steps + [("m", t[1], name)])

    for name, t, dims, target in variables:
        if target is None:
            walk(name, name, name, t, dims, [])
        else:
            # The pointer node itself, then its target's tree.
            out.append((name, name, name, ("ptr",), [], []))
            walk(f"{name}*", target, f"(*{name})", t, dims, [])
    return out


def compile_data(cpp, source, flag):
    """The 32-bit words of the table t in the compiled source."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "layout." + ("cpp" if cpp else "c"))
        with open(path, "w") as f:
            f.write(source)
        asm = subprocess.run(["g++" if cpp else "gcc", *flag.split(), "-funsigned-char", "-w", "-S", "-o", "-", path],
                             check=True, capture_output=True, text=True).stdout
    words = []
    inside = False
    for line in asm.splitlines():
        if line == "t:":
            inside = True
            continue
        if inside:
            m = re.match(r"\s*\.long\s+(-?\d+)$", line)
            if not m:
                if re.match(r"\s*\.zero", line):
                    sys.exit("a layout value is not constant")
                break
            words.append(int(m.group(1)))
    return words


def layout(aggs, cpp, flag, decls):
    """size of each type, offset of each member and base, by the compiler."""
    keys = []
    exprs = []
    for tag, (kind, bases, fields) in aggs.items():
        ct = c_type(("agg", tag), cpp)
        keys.append(("size", tag))
        exprs.append(f"sizeof({ct})")
        for b in bases:
            keys.append(("base", tag, b))
            exprs.append(f"(unsigned)((char*)&({b}&)dummy_{tag} - (char*)&dummy_{tag})")
        for ft, name, fdims, width in fields:
            if width is None:
                keys.append(("member", tag, name))
                exprs.append(f"(unsigned)((char*)&dummy_{tag}.{name} - (char*)&dummy_{tag})")
    for prim in ["int", "char", "short", "double", "unsigned", "unsigned char"]:
        keys.append(("size", prim))
        exprs.append(f"sizeof({prim})")
    keys.append(("size", "ptr"))
    exprs.append("sizeof(void*)")
    source = "\n".join(decls) + "\n"
    source += "".join(f"{c_type(('agg', tag), cpp)} dummy_{tag};\n" for tag in aggs)
    source += "unsigned t[] = {\n" + ",\n".join(f"(unsigned)({e})" for e in exprs) + "\n};\n"
    words = compile_data(cpp, source, flag)
    if len(words) != len(keys):
        sys.exit(f"{len(words)} layout values for {len(keys)} questions")
    return dict(zip(keys, words))


def type_size(lay, t, dims):
    n = lay[("size", t[1] if t[0] != "ptr" else "ptr")]
    for d in dims:
        n *= d
    return n


def bitfield_units(aggs, cpp, decls):
    """The offset of the unit holding each bit field's first bit, in its
    structure, from an -m64 run."""
    fields = [(tag, name, ft) for tag, (_, _, fs) in aggs.items() for ft, name, _, w in fs if w is not None]
    body = []
    for tag, name, ft in fields:
        ct = c_type(("agg", tag), cpp)
        body.append(f"{{ {ct} v; memset(&v, 0, sizeof v); v.{name} = -1; unsigned char* p = (unsigned char*)&v;"
                    f" unsigned i = 0; while (p[i / 8] >> (i % 8) & 1) == 0) ++i;"
                    f" unsigned w = 0; while (i + w < 8 * sizeof v && (p[(i + w) / 8] >> ((i + w) % 8) & 1)) ++w;"
                    f" unsigned u = 8 * (unsigned)sizeof({ft[1]});"
                    f" printf(\"%u %u\\n\", i / u * (u / 8), (i % u + w + 7) / 8); }}")
    body = [b.replace("while (p", "while ((p") for b in body]
    source = "#include <stdio.h>\n#include <string.h>\n" + "\n".join(decls) + "\nint main(void) {\n" + \
        "\n".join(body) + "\nreturn 0; }\n"
    values = iter(run_program(cpp, source))
    return {(tag, name): (int(next(values)), int(next(values))) for tag, name, _ in fields}


def run_program(cpp, source, extra=()):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "p." + ("cpp" if cpp else "c"))
        with open(path, "w") as f:
            f.write(source)
        subprocess.run(["g++" if cpp else "gcc", "-m64", "-funsigned-char", "-w", *extra, path, "-o", path + ".x"],
                       check=True)
        return subprocess.run([path + ".x"], check=True, capture_output=True, text=True).stdout.split()


def c_rows(language, aggs, variables, cpp):
    decls = declarations(aggs, variables, cpp)
    nodes = c_nodes(aggs, variables, cpp)
    units = bitfield_units(aggs, cpp, decls)
    # Every node's offset taken at once, at -m64, to check the sums.
    direct = [n for n in nodes if n[2] is not None and n[3] != ("ptr",)]
    source = "#include <stdio.h>\n" + "\n".join(decls) + "\nint main(void) {\n" + "".join(
        f"printf(\"%u\\n\", (unsigned)((char*)&{expr} - (char*)&{var}));\n" for _, var, expr, _, _, _ in direct) + \
        "return 0; }\n"
    at_once = dict(zip([n[0] for n in direct], map(int, run_program(cpp, source))))
    rows = []
    for bits, flag in ((64, "-m64"), (32, "-m32 -malign-double")):
        lay = layout(aggs, cpp, flag, decls)
        for path, var, expr, t, dims, steps in nodes:
            offset = 0
            for step in steps:
                if step[0] == "m":
                    offset += lay[("member", step[1], step[2])]
                elif step[0] == "b":
                    offset += lay[("base", step[1], step[2])]
                elif step[0] == "e":
                    offset += step[1] * type_size(lay, step[2], step[3])
                else:
                    offset += units[(step[1], step[2])][0]
            if bits == 64 and path in at_once and at_once[path] != offset:
                sys.exit(f"{path}: the sum {offset} is not the offset {at_once[path]}")
            size = units[steps[-1][1:3]][1] if steps and steps[-1][0] == "bf" else type_size(lay, t, dims)
            rows.append(f"{language}\t{bits}\t{path}\t{var}\t{offset}\t{size}")
    return decls, rows


# ---------------------------------------------------------------- COBOL
# level, name, picture clause text or None for a group, occurs
COBOL_ITEMS = [
    (1, "REC", None, 0),
    (5, "HDR", "PIC X(3)", 0),
    (5, "TAB", None, 4),
    (10, "T1", "PIC 9(3)", 0),
    (10, "T2", "PIC S9(5) COMP-3", 0),
    (10, "SUB", None, 2),
    (15, "S1", "PIC X(2)", 0),
    (15, "S2", "PIC 9(4) COMP", 0),
    (5, "GRP", None, 0),
    (10, "G1", "PIC X", 0),
    (10, "G2", "PIC S9(9) COMP", 0),
    (10, "G3", "PIC 99", 3),
    (10, "INNER", None, 0),
    (15, "I1", "PIC S9(3)V99 COMP-3", 2),
    (15, "I2", "PIC X(4)", 0),
    (5, "TAIL", "PIC X(5)", 0),
]


def cobol_tree():
    """Items as nested nodes: (name, picture, occurs, children)."""
    root = None
    stack = []
    for level, name, pic, occurs in COBOL_ITEMS:
        node = (name, pic, occurs, [])
        while stack and stack[-1][0] >= level:
            stack.pop()
        if stack:
            stack[-1][1][3].append(node)
        else:
            root = node
        stack.append((level, node))
    return root


def cobol_declarations():
    lines = ["       WORKING-STORAGE SECTION."]
    for level, name, pic, occurs in COBOL_ITEMS:
        text = f"       {' ' * (level // 5 * 2)}{level:02d} {name}"
        if pic:
            text += " " + pic
        if occurs:
            text += f" OCCURS {occurs}"
        lines.append(text + ".")
    return lines


def cobol_nodes():
    """(path, COBOL reference, count) of every node of the record's tree:
    the node is count items from the one referenced on."""
    out = []

    def walk(node, path, quals, subs):
        name, pic, occurs, children = node
        ref_name = " OF ".join([name] + quals)
        if occurs:
            # The whole table: its first element's place, all its elements.
            out.append((path, ref_name + f"({', '.join(map(str, subs + [1]))})", occurs))
            for k in range(1, occurs + 1):
                element_subs = subs + [k]
                element_ref = ref_name + f"({', '.join(map(str, element_subs))})"
                out.append((f"{path}({k})", element_ref, 1))
                for child in children:
                    walk(child, f"{path}({k}).{child[0]}", [name] + quals, element_subs)
            return
        out.append((path, ref_name + (f"({', '.join(map(str, subs))})" if subs else ""), 1))
        for child in children:
            walk(child, f"{path}.{child[0]}", [name] + quals, subs)

    walk(cobol_tree(), "REC", [], [])
    return out


def cobol_rows():
    nodes = cobol_nodes()
    data = cobol_declarations()[1:]
    proc = []
    for path, ref, _ in nodes:
        proc += [f"           SET P TO ADDRESS OF {ref}",
                 "           COMPUTE D = PN - BASE-ADDRESS",
                 f"           MOVE LENGTH OF {ref} TO L",
                 "           DISPLAY D \" \" L"]
    source = "\n".join([
        "       IDENTIFICATION DIVISION.",
        "       PROGRAM-ID. WATCH.",
        "       DATA DIVISION.",
        "       WORKING-STORAGE SECTION.",
        "       01 P USAGE POINTER.",
        "       01 PN REDEFINES P PIC 9(18) COMP-5.",
        "       01 BASE-ADDRESS PIC 9(18) COMP-5.",
        "       01 D PIC 9(9).",
        "       01 L PIC 9(9).",
        *data,
        "       PROCEDURE DIVISION.",
        "           SET P TO ADDRESS OF REC",
        "           MOVE PN TO BASE-ADDRESS",
        *proc,
        "           STOP RUN.",
    ]) + "\n"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "watch.cob")
        with open(path, "w") as f:
            f.write(source)
        subprocess.run(["cobc", "-x", "-o", path + ".x", path], check=True)
        lines = subprocess.run([path + ".x"], check=True, capture_output=True, text=True).stdout.splitlines()
    rows = []
    for bits in (64, 32):
        for (path, _, count), line in zip(nodes, lines):
            offset, size = map(int, line.split())
            rows.append(f"cobol\t{bits}\t{path}\tREC\t{offset}\t{size * count}")
    return data, rows


# ---------------------------------------------------------------- Fortran
F_TYPES = [
    ("pt", [("integer", "x", []), ("real", "xy", [2]), ("character(len=3)", "tag", [])]),
    ("box", [("integer(kind=2)", "k", []), ("type(pt)", "corner", [2]), ("real(8)", "m", [2, 3]),
             ("integer(kind=1)", "flags", [3])]),
]
# name, type, bounds as (lower, upper) per dimension
F_VARS = [
    ("p", "type(pt)", []),
    ("bx", "type(box)", []),
    ("arr", "integer", [(1, 3)]),
    ("m", "real", [(1, 2), (1, 3)]),
    ("z", "integer", [(0, 4)]),
    ("pts", "type(pt)", [(-1, 1)]),
]


def fortran_nodes():
    """(path, variable, Fortran designator) of every node."""
    comps = dict(F_TYPES)
    out = []

    def walk(path, var, ref, ftype, bounds):
        # An array's place and size are its elements' (below).
        out.append((path, var, None if bounds else ref))
        if bounds:
            # The array query walks the last dimension first.
            *rest, (lo, hi) = bounds
            for k in range(1, hi - lo + 2):
                sub = lo + k - 1
                walk_section(f"{path}({k})", var, ref, ftype, rest, [sub])
            return
        if ftype.startswith("type("):
            for ct, name, dims in comps[ftype[5:-1]]:
                walk(f"{path}.{name}", var, f"{ref}%{name}", ct, [(1, n) for n in dims])

    def walk_section(path, var, ref, ftype, rest, subs):
        if rest:
            *more, (lo, hi) = rest
            out.append((path, var, None))
            for k in range(1, hi - lo + 2):
                walk_section(f"{path}({k})", var, ref, ftype, more, [lo + k - 1] + subs)
            return
        walk(path, var, f"{ref}({', '.join(map(str, subs))})", ftype, [])

    for name, ftype, bounds in F_VARS:
        walk(name, name, name, ftype, bounds)
    return out


def fortran_rows():
    decls = []
    for tname, comps in F_TYPES:
        decls.append(f"type {tname}")
        for ct, name, dims in comps:
            decls.append(f"  {ct} :: {name}" + (f"({', '.join(map(str, dims))})" if dims else ""))
        decls.append("end type")
    for name, ftype, bounds in F_VARS:
        decls.append(f"{ftype} :: {name}" + (f"({', '.join(f'{lo}:{hi}' for lo, hi in bounds)})" if bounds else ""))
    nodes = fortran_nodes()
    body = []
    for path, var, ref in nodes:
        if ref is not None:
            body.append(f"print '(I0, 1X, I0)', loc({ref}) - loc({var}), storage_size({ref}) / 8")
    source = "program watch\n" + "\n".join(decls) + "\n" + "\n".join(body) + "\nend program\n"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "watch.f90")
        with open(path, "w") as f:
            f.write(source)
        subprocess.run(["gfortran", "-o", path + ".x", path], check=True)
        lines = subprocess.run([path + ".x"], check=True, capture_output=True, text=True).stdout.splitlines()
    answers = iter(lines)
    known = {}
    for path, var, ref in nodes:
        if ref is not None:
            known[path] = tuple(map(int, next(answers).split()))
    # An array, and a row of a multi-dimensional one (the elements of the
    # last dimension's subscript), starts at its first element and holds
    # them all (the rows of an array come after their elements, and are
    # filled in first).
    for path, var, ref in reversed(nodes):
        if ref is None:
            firsts = [v for k, v in known.items() if k.startswith(path + "(")]
            offset = min(v[0] for v in firsts)
            known[path] = (offset, max(v[0] + v[1] for v in firsts) - offset)
    rows = []
    for bits in (64, 32):
        for path, var, ref in nodes:
            offset, size = known[path]
            rows.append(f"fortran\t{bits}\t{path}\t{var}\t{offset}\t{size}")
    return decls, rows


def write_program(name, language, lines):
    with open(os.path.join(DATA, name), "w") as f:
        f.write(f"language {language}\n")
        comment = "*" if language == "cobol" else "!" if language == "fortran" else "//"
        prefix = "      " if language == "cobol" else ""
        f.write(f"{prefix}{comment} made by gen/gen_watch_addresses.py beside watch_addresses.txt; do not edit\n")
        f.write("\n".join(lines) + "\n")


def main():
    c_decls, c_table = c_rows("c", C_AGGS, C_VARS, False)
    cpp_decls, cpp_table = c_rows("c++", CPP_AGGS, CPP_VARS, True)
    cobol_decls, cobol_table = cobol_rows()
    fortran_decls, fortran_table = fortran_rows()
    write_program("watch_c.prog", "c", c_decls)
    write_program("watch_cpp.prog", "c++", cpp_decls)
    write_program("watch_cobol.prog", "cobol", ["       WORKING-STORAGE SECTION."] + cobol_decls)
    write_program("watch_fortran.prog", "fortran", fortran_decls)
    with open(os.path.join(DATA, "watch_addresses.txt"), "w") as f:
        f.write("# generated by gen/gen_watch_addresses.py (gcc, g++ -funsigned-char at -m64 and -m32, "
                "cobc 3.1.2, gfortran); do not edit\n")
        f.write("# language bits path variable offset size (tab-separated)\n")
        for row in c_table + cpp_table + cobol_table + fortran_table:
            f.write(row + "\n")


if __name__ == "__main__":
    main()
