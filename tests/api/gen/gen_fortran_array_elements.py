#!/usr/bin/env python3
"""Elements of Fortran arrays of every element kind read, compared and
stored, as gfortran carries it out.

Writes beside the test (../data):
  fortran_array_elements.prog  the program file (ARRAYS and SCALARS below);
  fortran_array_elements.txt   one line per row (tab-separated):
    I <items>               the initial storage
    S <statement> <items>   every variable's bytes after the statement
    C <condition> T|F       the condition's truth
    R <text>                refused by gfortran (-std=f2018) and, at
                            validation, by the evaluator
    B <text>                a subscript outside its dimension's bounds:
                            gfortran -fcheck=bounds stops the program, the
                            evaluator refuses it when it evaluates and
                            writes nothing

The arrays: INTEGER of kinds 1, 2, 4 and 8, REAL of kinds 4, 8 and 16 (and
DOUBLE PRECISION), LOGICAL of kinds 1, 2, 4 and 8, COMPLEX of kinds 4, 8
and 16, CHARACTER of lengths 1 and 3; ranks 1 to 3, lower bounds 1, 0,
positive and negative, every element holding a value of its own. For each
array, its first, its last and an element in the middle (where one is) are
read into a scalar of the same kind and compared; each receives literals of
other kinds (5, -1, 5.5, -2.5, 0.1, 0.1d0, the ends of an INTEGER kind),
values of other arrays' elements and a value through a subscript computed
from a variable. After each statement every byte of every variable is
compared (the element named changes, nothing else). Constants outside the
element's range, a number into a LOGICAL and a subscript that is no
INTEGER (a LOGICAL, a relation, a REAL, a COMPLEX, a CHARACTER) are
refused (R). One below and one above each dimension's bounds, read and
stored (B).

The evaluator reads Fortran with the C grammar: subscripts in brackets,
the last dimension first (t3[1][2][-1] is t3(-1, 2, 1));
gen_fortran_answers.fortran_text() turns a row into Fortran. Bytes:
big-endian, element by element (a COMPLEX part by part), LOGICAL 1 for
.true., CHARACTER in EBCDIC (code page 037; the rows' letters are written
alike in 1047). No variable's size depends on the address size: the test
runs the rows in programs of 4- and 8-byte addresses.

Run: python3 gen_fortran_array_elements.py  (needs gfortran)
"""
import os
import re
import subprocess
import sys
import tempfile

from gen_fortran_answers import debuggee_bytes, fortran_text, run, statement_rows

# name, Fortran type, kind of element (i integer, r real, l logical,
# x complex, c character), size of the element (of a COMPLEX: of one part;
# of a CHARACTER: 1), [(lower, upper)] per dimension, values column by column
ARRAYS = [
    ("b1", "integer(kind=1)", "i", 1, [(-2, 1)], ["11", "-12", "13", "-14"]),
    ("h2", "integer(kind=2)", "i", 2, [(0, 1), (-1, 1)], ["300", "-301", "302", "-303", "304", "32767"]),
    ("w4", "integer", "i", 4, [(-1, 0), (1, 2), (0, 1)],
     ["1000", "-2000", "3000", "-4000", "5000", "-6000", "7000", "2147483647"]),
    ("g8", "integer(kind=8)", "i", 8, [(-3, -1), (1, 2)], ["9000000000", "-2", "3", "-4", "5", "-9000000000"]),
    ("f4", "real", "r", 4, [(0, 1), (0, 1), (-1, 0)], ["0.5", "-1.25", "2.75", "3.5", "-4.5", "0.1", "6.125", "-7.0"]),
    ("f8", "real(8)", "r", 8, [(-1, 1)], ["0.1d0", "-2.5d0", "1.0d300"]),
    ("dp", "double precision", "r", 8, [(1, 2), (-1, 0)], ["1.5d0", "-0.25d0", "3.0d0", "4.5d0"]),
    ("fq", "real(16)", "r", 16, [(-1, 0)], ["1.5q0", "-2.5q0"]),
    ("l4", "logical", "l", 4, [(0, 1), (1, 2)], [".true.", ".false.", ".false.", ".true."]),
    ("l1", "logical(kind=1)", "l", 1, [(-1, 1)], [".false.", ".true.", ".false."]),
    ("l2", "logical(kind=2)", "l", 2, [(1, 2)], [".true.", ".false."]),
    ("l8", "logical(kind=8)", "l", 8, [(2, 3)], [".false.", ".true."]),
    ("k4", "complex", "x", 4, [(-1, 0)], ["(1.5, -2.0)", "(0.25, 3.0)"]),
    ("k8", "complex(kind=8)", "x", 8, [(1, 2), (0, 1)],
     ["(1.0d0, 2.0d0)", "(-3.5d0, 4.0d0)", "(5.0d0, -6.0d0)", "(0.1d0, 8.0d0)"]),
    ("kq", "complex(kind=16)", "x", 16, [(0, 1)], ["(0.5q0, 1.5q0)", "(-2.5q0, 3.5q0)"]),
    ("t3", "character(len=3)", "c", 3, [(-1, 1), (1, 2)], ["'abc'", "'def'", "'ghi'", "'jkl'", "'mno'", "'pqr'"]),
    ("t1", "character(len=1)", "c", 1, [(0, 2)], ["'x'", "'y'", "'z'"]),
]
# Scalars: receivers of the elements read (one of each kind) and si4, a
# subscript computed from a variable.
SCALARS = [
    ("si1", "integer(kind=1)", "i", 1, "0"), ("si2", "integer(kind=2)", "i", 2, "0"), ("si4", "integer", "i", 4, "1"),
    ("si8", "integer(kind=8)", "i", 8, "0"), ("sr4", "real", "r", 4, "0.0"), ("sr8", "real(8)", "r", 8, "0.0d0"),
    ("srq", "real(16)", "r", 16, "0.0q0"), ("sl4", "logical", "l", 4, ".false."),
    ("sl1", "logical(kind=1)", "l", 1, ".false."), ("sl2", "logical(kind=2)", "l", 2, ".false."),
    ("sl8", "logical(kind=8)", "l", 8, ".false."), ("sk4", "complex", "x", 4, "(0.0, 0.0)"),
    ("sk8", "complex(kind=8)", "x", 8, "(0.0d0, 0.0d0)"), ("skq", "complex(kind=16)", "x", 16, "(0.0q0, 0.0q0)"),
    ("st3", "character(len=3)", "c", 3, "'zzz'"), ("st1", "character(len=1)", "c", 1, "'q'"),
]
RECEIVER = {(kind, size): name for name, _, kind, size, _ in SCALARS}
INTEGER_RANGE = {1: (-128, 127), 2: (-32768, 32767), 4: (-2147483648, 2147483647),
                 8: (-9223372036854775808, 9223372036854775807)}


def integer_literal(v):
    """v as a literal: the smallest INTEGER(4) and INTEGER(8) as a
    difference (their digits alone are too big for the kind)."""
    return f"{v + 1} - 1" if v in (INTEGER_RANGE[4][0], INTEGER_RANGE[8][0]) else str(v)


def gfortran_text(text):
    """The row as gfortran reads it: a literal that no INTEGER(4) holds is an
    INTEGER(8) to the evaluator, and written with its kind for gfortran."""
    return re.sub(r"(?<![\w.])(\d+)(?![\w.])",
                  lambda m: m.group(1) + ("_8" if int(m.group(1)) > INTEGER_RANGE[4][1] else ""), fortran_text(text))


# The literals each kind of element receives (5.5 into an INTEGER is cut
# toward zero; 0.1 is a default REAL wherever it goes), and those refused.
LITERALS = {
    "i": ["5", "-1", "5.5", "-2.5", "0.1d0"],
    "r": ["5", "-1", "5.5", "0.1", "0.1d0", "-2.5e-3"],
    "l": ["1 == 1", "1 /= 1", "si4 > 0"],
    "x": ["5", "-1", "5.5", "0.1d0", "-0.1"],
    "c": ['"w"', '"wxyz"', '""', "'ab'"],
}
REFUSED_LITERALS = {"l": ["1", "0"], "c": ["5"]}
REAL_TOO_BIG = {4: ["1d39", "-3.5d38"], 8: ["1q309"], 16: []}


def positions(bounds):
    """The first element, the last, and one in the middle where one is:
    subscripts in Fortran's order."""
    first = [lo for lo, _ in bounds]
    last = [hi for _, hi in bounds]
    out = [first, last]
    if len(bounds) == 1:
        lo, hi = bounds[0]
        if hi - lo >= 2:
            out.append([lo + 1])
    else:
        # neither first nor last: alternate ends, inner dimensions' middle
        middle = [(hi if k % 2 == 0 else lo) if hi - lo < 2 else lo + 1 for k, (lo, hi) in enumerate(bounds)]
        if middle not in out:
            out.append(middle)
    return out


def subscript(name, sub):
    """name[s_n]...[s_1], the row's spelling of name(s_1, ..., s_n)."""
    return name + "".join(f"[{s}]" for s in reversed(sub))


def value_index(bounds, sub):
    """The column-major position of the element."""
    at, stride = 0, 1
    for (lo, hi), s in zip(bounds, sub):
        at += (s - lo) * stride
        stride *= hi - lo + 1
    return at


def rows():
    statements, conditions, refused, outside = [], [], [], []
    for name, _, kind, size, bounds, values in ARRAYS:
        places = positions(bounds)
        receiver = RECEIVER[(kind, size if kind != "c" else len(values[0]) - 2)]
        for sub in places:
            element = subscript(name, sub)
            value = values[value_index(bounds, sub)]
            # read into a scalar of its own kind, and into another
            statements.append(f"{receiver} = {element}")
            if kind in "ir":
                # into a REAL: an INTEGER(8) rounded, a REAL widened (REAL(16) holds every REAL(8))
                statements.append(f"sr8 = {element}" if kind == "i" or size == 16 else f"srq = {element}")
                conditions += [f"{element} == {value}", f"{element} < 0"]
            elif kind == "x":
                statements.append(f"sr8 = {element}")
                conditions.append(f"{element} == {element} * 1")
            elif kind == "l":
                conditions += [element, f"!{element}"]
            else:
                conditions += [f"{element} == {value.replace(chr(39), chr(34))}", f"{element} < \"m\""]
            for literal in LITERALS[kind]:
                statements.append(f"{element} = {literal}")
            if kind == "i":
                lo, hi = INTEGER_RANGE[size]
                statements += [f"{element} = {integer_literal(lo)}", f"{element} = {integer_literal(hi)}"]
                if size < 8:
                    refused += [f"{element} = {hi + 1}", f"{element} = {lo - 1}"]
            for literal in REFUSED_LITERALS.get(kind, []):
                refused.append(f"{element} = {literal}")
            if kind in "rx":
                refused += [f"{element} = {literal}" for literal in REAL_TOO_BIG[size]]
        # every dimension one below and one above its bounds, the others at
        # their first; read and stored
        for k, (lo, hi) in enumerate(bounds):
            for wrong in (lo - 1, hi + 1):
                sub = [b[0] for b in bounds]
                sub[k] = wrong
                element = subscript(name, sub)
                # to gfortran, the subscripts in a variable the compiler does not see
                hidden = f"{name}({', '.join(f'ix({j + 1})' for j in range(len(bounds)))})"
                setting = f"ix(1:{len(sub)}) = [{', '.join(str(s) for s in sub)}]"
                outside += [(element, f"{setting}; print *, {hidden}"),
                            (f"{element} = {LITERALS[kind][0]}", f"{setting}; {hidden} = {gfortran_text(LITERALS[kind][0])}")]
    # elements into elements of other kinds (an INTEGER(2) wraps into an
    # INTEGER(1), as gfortran -fwrapv's program does); subscripts computed
    # from a variable (si4 holds 1)
    statements += [
        "b1[1] = h2[-1][0]", "h2[1][1] = w4[1][2][0]", "w4[0][1][-1] = g8[2][-1]", "g8[1][-3] = f4[0][0][1]",
        "f4[-1][1][1] = f8[-1]", "f8[1] = k8[1][2]", "dp[-1][1] = fq[0]", "fq[-1] = w4[1][2][0]",
        "k4[0] = k8[0][2]", "k8[1][1] = kq[1]", "kq[0] = dp[0][2]", "l8[3] = l1[0]", "l1[-1] = l4[2][1]",
        "l2[2] = l8[3]", "t3[2][1] = t1[2]", "t1[0] = t3[1][-1]",
        "f8[si4] = 2.5", "f8[-si4] = f8[si4 - 1]", "w4[si4 - 1][si4 + 1][-si4] = 42", "t3[si4 + 1][si4] = \"uv\"",
        "k8[si4][si4 + 1] = sk8", "b1[si4 - 3] = b1[si4]",
    ]
    # a LOGICAL is no subscript (a REAL, a COMPLEX and a CHARACTER neither)
    refused += ["f8[1 == 1]", "f8[l4[1][0]]", "f8[sl1] = 1", "w4[1][!sl4][0] = 2", "si4 = b1[l1[0]]", "f8[0.5]",
                "k4[sk4]", "t1[st1] = \"a\""]
    for text in ["f8[si4 + 1] = 1", "f8[-si4 - 1]", "w4[si4][si4 + 2][0] = 1", "t1[si4 + 2]"]:
        fortran = gfortran_text(text)
        outside.append((text, fortran if "=" in text else f"print *, {fortran}"))
    return statements, conditions, refused, outside


def fortran_value(kind, size, v):
    """v as a constant of the element's kind, for gfortran."""
    if kind == "i":
        return f"{v}_{size}"
    if kind == "l":
        return f"{v}_{size}"
    if kind == "x":
        re_, im = v[1:-1].split(",")
        return f"cmplx({fortran_real(re_.strip(), size)}, {fortran_real(im.strip(), size)}, kind={size})"
    if kind == "r":
        return fortran_real(v, size)
    return v


def fortran_real(v, size):
    if v.endswith("q0"):
        return v[:-2] + "_16"
    if size == 16:
        return v.replace("d0", "") + "_16"
    if size == 4 and "d" not in v and "e" not in v:
        return v + "e0"
    return v


def declarations():
    lines = ["language fortran", "! made by gen/gen_fortran_array_elements.py beside fortran_array_elements.txt;",
             "! do not edit"]
    for name, ftype, _, _, bounds, values in ARRAYS:
        shape = ", ".join(f"{lo}:{hi}" for lo, hi in bounds)
        lines.append(f"{ftype} :: {name}({shape}) = [{', '.join(values)}]")
    for name, ftype, _, _, value in SCALARS:
        lines.append(f"{ftype} :: {name} = {value}")
    return "\n".join(lines) + "\n"


def module():
    lines = ["module vars", "  implicit none"]
    for name, ftype, _, _, bounds, _ in ARRAYS:
        lines.append(f"  {ftype} :: {name}({', '.join(f'{lo}:{hi}' for lo, hi in bounds)})")
    for name, ftype, *_ in SCALARS:
        lines.append(f"  {ftype} :: {name}")
    lines += ["contains", "  subroutine reset()"]
    for name, _, kind, size, _, values in ARRAYS:
        items = ", ".join(fortran_value(kind, size, v) for v in values)
        lines.append(f"    {name} = reshape([{items}], shape({name}))")
    for name, _, kind, size, value in SCALARS:
        lines.append(f"    {name} = {fortran_value(kind, size, value)}")
    lines += ["  end subroutine", "  subroutine hx(bytes)", "    integer(1), intent(in) :: bytes(:)",
              "    integer :: k", "    do k = 1, size(bytes)",
              "      write (*, '(Z2.2)', advance='no') iand(int(bytes(k)), 255)", "    end do",
              "    write (*, '(A)', advance='no') ' '", "  end subroutine", "  subroutine dump()"]
    for name, *_ in ARRAYS + SCALARS:
        lines.append(f"    call hx(transfer({name}, [integer(1) ::]))")
    lines += ["    write (*, '(A)') ''", "  end subroutine", "end module"]
    return "\n".join(lines) + "\n"


def images(line):
    """NAME=HEX items of a dump line: big-endian, text in EBCDIC."""
    variables = [(v[0], v[2], v[3]) for v in ARRAYS + SCALARS]
    words = line.split()
    assert len(words) == len(variables), line
    items = [f"{name}={debuggee_bytes(bytes.fromhex(raw), kind, size).hex().upper()}"
             for (name, kind, size), raw in zip(variables, words)]
    return " ".join(items)


def gfortran_refuses(text, tmp, k):
    """Whether gfortran refuses text: by the standard (-std=f2018: a number
    into a LOGICAL is an extension it takes otherwise), or, where the text
    holds a q exponent (itself an extension), by its own range checks."""
    source = module() + f"program refused\n  use vars\n  {gfortran_text(text)}\nend program\n"
    return run(source, tmp, f"r{k}", [] if re.search(r"\dq", text) else ["-std=f2018"]) is None


def gfortran_stops(outside, tmp):
    """Each text outside its bounds stops a program built with
    -fcheck=bounds."""
    body = ["program outside", "  use vars", "  implicit none", "  integer :: row, ix(3)", "  character(len=8) :: arg",
            "  call reset()", "  call get_command_argument(1, arg)", "  read (arg, *) row", "  select case (row)"]
    for k, (_, fortran) in enumerate(outside):
        body += [f"  case ({k})", f"    {fortran}"]
    body += ["  end select", "  call dump()", "end program"]
    path = os.path.join(tmp, "outside.f90")
    with open(path, "w") as f:
        f.write(module() + "\n".join(body) + "\n")
    exe = os.path.join(tmp, "outside")
    subprocess.run(["gfortran", "-fcheck=bounds", "-O0", "-ffree-line-length-none", path, "-o", exe], check=True,
                   capture_output=True, cwd=tmp)
    for k, (text, _) in enumerate(outside):
        ran = subprocess.run([exe, str(k)], capture_output=True, text=True)
        if ran.returncode == 0 or "Fortran runtime error" not in ran.stderr:
            sys.exit(f"gfortran -fcheck=bounds runs {text!r}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, "..", "data")
    statements, conditions, refused, outside = rows()
    out = ["# generated by gen/gen_fortran_array_elements.py (gfortran -fwrapv); do not edit",
           "# I items | S statement items | C condition T|F | R refused text | B text outside its bounds"]
    with tempfile.TemporaryDirectory() as tmp:
        out += statement_rows(module(), statements, conditions, images, tmp, "answers", gfortran_text)
        for k, text in enumerate(refused):
            if not gfortran_refuses(text, tmp, k):
                sys.exit(f"gfortran accepts {text!r}")
            out.append(f"R\t{text}")
        gfortran_stops(outside, tmp)
        out += [f"B\t{text}" for text, _ in outside]
    with open(os.path.join(data, "fortran_array_elements.txt"), "w") as f:
        f.write("\n".join(out) + "\n")
    with open(os.path.join(data, "fortran_array_elements.prog"), "w") as f:
        f.write(declarations())
    print(f"{len(statements)} statements, {len(conditions)} conditions, {len(refused)} refused, "
          f"{len(outside)} outside", file=sys.stderr)


if __name__ == "__main__":
    main()
