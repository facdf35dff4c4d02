#!/usr/bin/env python3
"""Fortran operations that mix a REAL(16) or COMPLEX(16) operand with every
INTEGER, REAL and COMPLEX kind, on either side, as gfortran types and
computes them.

Writes two frozen files beside the test (../data):
  fortran_wide_kinds.prog  the program file the test reads into the
                           simulated host (VARIABLES below);
  fortran_wide_kinds.txt   one line per row: the storage after a statement
                           that stores the operation into a receiver of its
                           result's kind, or the truth of sizeof of the
                           operation against the size gfortran gives it.

Each operand holds a value whose sums, differences and products are exact
in every kind, so that the bytes do not depend on the precision a REAL(16)
is computed at. No variable's size depends on the address size: the test
runs the same rows in programs of 32- and 64-bit addresses (gfortran for
-m32 is not installed here; a Fortran REAL(16) is 16 bytes at either).

Bytes: big-endian as the debuggee stores them (gfortran's Z editing of
each value), REAL(16) as IEEE binary128; COMPLEX the real part, then the
imaginary one.

Lines (tab-separated):
  I <items>               the initial storage (checked first)
  S <statement> <items>   the storage after the statement
  C <condition> T|F       the condition's truth
<items> is NAME=HEX for every variable, separated by blanks.

Run: python3 gen_fortran_wide_kinds.py  (needs gfortran)
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# name, Fortran type, bytes, initial value (Fortran text)
VARIABLES = [
    ("n1", "integer(kind=1)", 1, "3"),
    ("n2", "integer(kind=2)", 2, "-5"),
    ("n4", "integer(kind=4)", 4, "7"),
    ("n8", "integer(kind=8)", 8, "-9"),
    ("r4", "real(kind=4)", 4, "1.5"),
    ("r8", "real(kind=8)", 8, "-2.25d0"),
    ("r16", "real(kind=16)", 16, "2.5q0"),
    ("c4", "complex(kind=4)", 8, "(1.5, -2.0)"),
    ("c8", "complex(kind=8)", 16, "(-0.5d0, 4.0d0)"),
    ("c16", "complex(kind=16)", 32, "(3.0q0, 0.25q0)"),
    # the receivers of the results
    ("qr", "real(kind=16)", 16, "0.0q0"),
    ("qc", "complex(kind=16)", 32, "(0.0q0, 0.0q0)"),
]
WIDE = ["r16", "c16"]
OPERATORS = ["+", "-", "*"]


def operations():
    names = [name for name, *_ in VARIABLES if name not in ("qr", "qc")]
    out = []
    for wide in WIDE:
        for other in names:
            for op in OPERATORS:
                out.append(f"{other} {op} {wide}")
                if other != wide:
                    out.append(f"{wide} {op} {other}")
    return out


def receiver(operation):
    return "qc" if "c" in operation.replace("qc", "") else "qr"


def source(ops):
    decls = "\n".join(f"  {t} :: {n}" for n, t, *_ in VARIABLES)
    reset = "\n".join(f"    {n} = {v}" for n, _, _, v in VARIABLES)
    dump = "\n".join(f"    call part('{n}')\n    print '({'2' if t.startswith('complex') else ''}Z{2 * (s // 2 if t.startswith('complex') else s)}.{2 * (s // 2 if t.startswith('complex') else s)})', {n}"
                     for n, t, s, _ in VARIABLES)
    body = []
    for k, op in enumerate(ops):
        body.append(f"  call reset()\n  {receiver(op)} = {op}\n  print '(A,I0)', 'S ', {k}\n  call dump()")
        body.append(f"  print '(A,I0,A,I0)', 'C ', {k}, ' ', storage_size({op}) / 8")
    return f"""module vars
{decls}
contains
  subroutine reset()
{reset}
  end subroutine
  subroutine part(name)
    character(len=*) :: name
    print '(A)', name
  end subroutine
  subroutine dump()
{dump}
    print '(A)', 'end'
  end subroutine
end module
program wide
  use vars
  call reset()
  print '(A)', 'I'
  call dump()
{chr(10).join(body)}
end program
"""


def run(text):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "wide")
        with open(path + ".f90", "w") as f:
            f.write(text)
        subprocess.run(["gfortran", "-O0", path + ".f90", "-o", path], check=True, cwd=tmp)
        return subprocess.run([path], check=True, capture_output=True, text=True, cwd=tmp).stdout.splitlines()


def main():
    ops = operations()
    lines = run(source(ops))
    rows = []
    k = 0
    while k < len(lines):
        words = lines[k].split()
        if words[0] in ("I", "S"):
            items = []
            k += 1
            while lines[k].strip() != "end":
                name = lines[k].strip()
                items.append(f"{name}={''.join(lines[k + 1].split())}")
                k += 2
            k += 1
            if words[0] == "I":
                rows.append("I\t" + " ".join(items))
            else:
                op = ops[int(words[1])]
                rows.append(f"S\t{receiver(op)} = {op}\t" + " ".join(items))
        elif words[0] == "C":
            op = ops[int(words[1])]
            size = int(words[2])
            expected = 32 if receiver(op) == "qc" else 16
            if size != expected:
                sys.exit(f"{op}: gfortran gives {size} bytes")
            rows.append(f"C\tsizeof({op}) == {size}\tT")
            k += 1
        else:
            sys.exit(f"unexpected line {lines[k]}")
    generator = "gen/" + os.path.basename(__file__)
    with open(os.path.join(DATA, "fortran_wide_kinds.txt"), "w") as f:
        f.write(f"# generated by {generator} (gfortran -O0); do not edit\n")
        f.write("# I items | S statement items | C condition T|F (tab-separated)\n")
        f.write("\n".join(rows) + "\n")
    with open(os.path.join(DATA, "fortran_wide_kinds.prog"), "w") as f:
        f.write(f"language fortran\n! made by {generator} beside fortran_wide_kinds.txt; do not edit\n")
        f.write("\n".join(f"{t} :: {n} = {v}" for n, t, _, v in VARIABLES) + "\n")


if __name__ == "__main__":
    main()
