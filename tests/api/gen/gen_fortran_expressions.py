#!/usr/bin/env python3
"""REAL and COMPLEX expressions of one to three operands over every kind (4,
8, 16), with values near each kind's limits, stored into a receiver of
every kind, as gfortran computes and stores them.

Each row is a random expression over the program's variables, stored by
`receiver = expression`; gfortran's stored bytes are the answer. A row is
marked by what its operations allow:
  exact     only operations each rounded once to their kind (REAL + - * /,
            COMPLEX + -, conversions): the same bytes;
  complex   a product or quotient with a COMPLEX operand: the evaluator
            computes each part in the host's long double and rounds it once
            to its kind, where gfortran rounds every step of the formula in
            the kind (a REAL operand taken as COMPLEX with a +0 imaginary
            part), so a part may differ by a few units of the kind's last
            place, and a part whose exact value underflows to zero is a zero
            of its own sign where gfortran's sum of underflowed steps may be
            +0. A row whose gfortran answer is itself more than that from the
            exact value rounded once (the formula's rounding magnified by
            cancellation) is left out: there a few units of difference in an
            inner step say nothing;
  zero      a divisor that its kind holds as zero (1.0e-38 / 1.0d308 in
            REAL(8)): the evaluator refuses the division where gfortran
            gives an infinity or NaN.
A row whose operation kind is 16 is computed in the host's long double (64
significand bits, README): it agrees with gfortran's 113 bits to 64.

Writes ../data/fortran_expressions.prog and ../data/fortran_expressions.txt,
lines (tab-separated):
  <statement> <the receiver's bytes after it, - for zero> <the operation kind> <exact|complex|zero>
Run by loaded/FortranComplexKindsTest.cpp.

Run: python3 gen_fortran_expressions.py  (needs gfortran)
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

# name, kind, complex, the Fortran value: near the largest, the smallest
# normal and subnormal magnitudes of each kind, and plain values.
VARIABLES = [
    ("a4", 4, False, "1.5"), ("b4", 4, False, "-3.0e38"), ("s4", 4, False, "1.0e-38"), ("d4", 4, False, "-7.0e-45"),
    ("z4", 4, True, "(3.0, 7.0)"), ("y4", 4, True, "(-1.5e-20, 2.25e30)"), ("g4", 4, True, "(1.0e38, -3.0e37)"),
    ("h4", 4, True, "(1.0e-38, -2.0e-39)"),
    ("a8", 8, False, "-0.75d0"), ("b8", 8, False, "1.0d308"), ("s8", 8, False, "3.0d-308"), ("d8", 8, False, "5.0d-320"),
    ("z8", 8, True, "(5.1d0, 3.5d0)"), ("t8", 8, True, "(1.0d300, -2.0d-300)"), ("u8", 8, True, "(3.0d-310, 1.0d-300)"),
    ("a16", 16, False, "0.1q0"), ("b16", 16, False, "-1.0q4900"), ("s16", 16, False, "1.0q-4900"),
    ("z16", 16, True, "(3.0q0, 7.0q0)"), ("g16", 16, True, "(1.0q4000, -2.0q3900)"),
    ("h16", 16, True, "(1.0q-4000, 3.0q-4100)"),
]
RECEIVERS = [("x4", 4, False), ("x8", 8, False), ("x16", 16, False), ("w4", 4, True), ("w8", 8, True),
             ("w16", 16, True)]
LITERALS = [("2", 4, False), ("0.5", 4, False), ("3.0d0", 8, False), ("1.0q-2", 16, False)]
OPERATORS = ["+", "-", "*", "/"]
# A part of a row with a COMPLEX product or quotient: units of the kind's
# last place allowed.
COMPLEX_UNITS = 4
# Significand bits and the exponent of the smallest normal, by kind.
FORMATS = {4: (24, -126, 8), 8: (53, -1022, 11), 16: (113, -16382, 15)}


def parse(text):
    """The exact value of a Fortran real constant as written (the kind's
    rounding applied by the caller)."""
    return Fraction(text.lower().replace("d", "e").replace("q", "e"))


def round_to(q, kind):
    """q rounded once to the nearest value of the kind (ties to even);
    None beyond its range."""
    bits, emin, _ = FORMATS[kind]
    if q == 0:
        return Fraction(0)
    sign = -1 if q < 0 else 1
    q = abs(q)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    e = max(e, emin)
    scale = Fraction(2) ** (bits - 1 - e)
    r = Fraction(round(q * scale)) / scale
    emax = (1 << (FORMATS[kind][2] - 1)) - 1
    if r >= Fraction(2) ** (emax + 1):
        return None
    return sign * r


def image_value(hexes, kind):
    """The value of a part's big-endian IEEE image; None for an infinity or
    NaN."""
    bits, _, ebits = FORMATS[kind]
    n = int(hexes, 16)
    width = 1 + ebits + bits - 1
    sign = -1 if n >> (width - 1) else 1
    exponent = (n >> (bits - 1)) & ((1 << ebits) - 1)
    fraction = n & ((1 << (bits - 1)) - 1)
    bias = (1 << (ebits - 1)) - 1
    if exponent == (1 << ebits) - 1:
        return None
    if exponent == 0:
        return sign * Fraction(fraction) * Fraction(2) ** (1 - bias - (bits - 1))
    return sign * Fraction(fraction + (1 << (bits - 1))) * Fraction(2) ** (exponent - bias - (bits - 1))


def units(got, want, kind):
    """The distance of two images of a part in units of its last bit."""
    g, w = int(got, 16), int(want, 16)
    width = 4 * len(got)
    if (g >> (width - 1)) != (w >> (width - 1)):
        return 0 if g == w else 1 << 200
    return abs(g - w)


class Node:
    """An expression: its text, kind, whether COMPLEX, its exact value (real
    and imaginary parts), its value as each operation rounded to its kind
    holds it, and whether a product or quotient has a COMPLEX operand."""

    def __init__(self, text, kind, cplx, value, held, compound):
        self.text, self.kind, self.cplx, self.value, self.held, self.compound = (text, kind, cplx, value, held,
                                                                                 compound)


def operand(values, held):
    if random.random() < 0.15:
        text, kind, cplx = random.choice(LITERALS)
        value = (parse(text), Fraction(0))
        return Node(text, kind, cplx, value, tuple(round_to(v, kind) for v in value), False)
    name, kind, cplx, _ = random.choice(VARIABLES)
    return Node(name, kind, cplx, values[name], values[name], False)


def apply(op, left, right):
    (a, b), (c, d) = left, right
    if op == "+":
        return (a + c, b + d)
    if op == "-":
        return (a - c, b - d)
    if op == "*":
        return (a * c - b * d, a * d + b * c)
    if c == 0 and d == 0:
        return None
    m = c * c + d * d
    return ((a * c + b * d) / m, (b * c - a * d) / m)


def combine(left, op, right):
    kind = max(left.kind, right.kind)
    cplx = left.cplx or right.cplx
    value = apply(op, left.value, right.value)
    held = None
    if left.held is not None and right.held is not None and None not in left.held and None not in right.held:
        held = apply(op, left.held, right.held)
        if held is not None:
            held = tuple(round_to(v, kind) for v in held)
    compound = left.compound or right.compound or (op in "*/" and cplx)
    text_left = left.text if " " not in left.text else f"({left.text})"
    text_right = right.text if " " not in right.text else f"({right.text})"
    node = Node(f"{text_left} {op} {text_right}", kind, cplx, value, held, compound)
    # A divisor that its kind holds as zero: the evaluator refuses the
    # division.
    node.zero_divisor = left.__dict__.get("zero_divisor", False) or right.__dict__.get("zero_divisor", False) or (
        op == "/" and right.held is not None and right.held == (0, 0))
    return node


def expression(values):
    count = random.randint(1, 3)
    node = operand(values, None)
    for _ in range(count - 1):
        other = operand(values, None)
        op = random.choice(OPERATORS)
        node = combine(node, op, other) if random.random() < 0.5 else combine(other, op, node)
        if node.value is None:
            return None
    return node


def main():
    random.seed(9696)
    values = {}
    for name, kind, cplx, text in VARIABLES:
        parts = text.strip("()").split(",") if cplx else [text, "0"]
        values[name] = tuple(round_to(parse(p.strip()), kind) for p in parts)
    statements = []
    seen = set()
    while len(statements) < 700:
        node = expression(values)
        if node is None or node.text in seen:
            continue
        seen.add(node.text)
        receivers = [r for r in RECEIVERS if r[2] or not node.cplx or random.random() < 0.2]
        name, rkind, rcplx = random.choice(receivers)
        statements.append((f"{name} = {node.text}", node, rkind, rcplx))
    body = []
    for k, (text, _, rkind, rcplx) in enumerate(statements):
        receiver = text.split()[0]
        body.append(f"  {text}; call show{receiver[0]}{rkind}({k}, {receiver})")
    shows = []
    for kind in (4, 8, 16):
        for cplx in (False, True):
            words = {4: 1, 8: 1, 16: 2}[kind] * (2 if cplx else 1)
            ikind = 4 if kind == 4 else 8
            count = words if kind != 4 else (2 if cplx else 1)
            fmt = f"{count}Z{2 * ikind}.{2 * ikind}"
            # A 16-byte part's two words are written high word first.
            order = ", ".join(f"b({i})" for i in ([2, 1, 4, 3][:count] if kind == 16 else range(1, count + 1)))
            shows.append(f"""  subroutine show{'w' if cplx else 'x'}{kind}(k, v)
    integer :: k
    {'complex' if cplx else 'real'}({kind}) :: v
    integer({ikind}) :: b({count})
    b = transfer(v, b)
    write(*,'(I0,1X,{fmt})') k, {order}
  end subroutine""")
    declarations = []
    for name, kind, cplx, text in VARIABLES:
        declarations.append(f"{'complex' if cplx else 'real'}({kind}) :: {name} = {text}")
    for name, kind, cplx in RECEIVERS:
        declarations.append(f"{'complex' if cplx else 'real'}({kind}) :: {name} = {'(0.0, 0.0)' if cplx else '0'}")
    source = ("program p\n" + "\n".join("  " + d for d in declarations) + "\n" + "\n".join(body) + "\ncontains\n" +
              "\n".join(shows) + "\nend program\n")
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "expr.f90")
        exe = os.path.join(tmp, "expr")
        with open(src, "w") as f:
            f.write(source)
        subprocess.run(["gfortran", "-O0", "-fno-range-check", src, "-o", exe], check=True)
        out = subprocess.run([exe], check=True, capture_output=True, text=True).stdout.split("\n")
    rows = []
    dropped = 0
    for line in out:
        if not line.strip():
            continue
        k, image = line.split()
        text, node, rkind, rcplx = statements[int(k)]
        kind = node.kind
        if getattr(node, "zero_divisor", False):
            rows.append(f"{text}\t-\t{kind}\tzero")
            continue
        if node.compound:
            # Left out where gfortran's own answer is more than the allowance
            # from the exact value rounded once to the receiver.
            parts = [node.value[0], node.value[1]] if rcplx else [node.value[0]]
            half = len(image) // len(parts)
            ill = False
            for p, exact in enumerate(parts):
                want = round_to(exact, rkind)
                got = image_value(image[p * half:(p + 1) * half], rkind)
                if want is None or got is None:
                    ill = True
                    continue
                if abs(got - want) > COMPLEX_UNITS * ulp(want, rkind):
                    ill = True
            if ill:
                dropped += 1
                continue
        rows.append(f"{text}\t{image}\t{kind}\t{'complex' if node.compound else 'exact'}")
    with open(os.path.join(DATA, "fortran_expressions.prog"), "w") as f:
        f.write("language fortran\n! made by gen/gen_fortran_expressions.py beside fortran_expressions.txt; "
                "do not edit\n")
        f.write("\n".join(declarations) + "\n")
    with open(os.path.join(DATA, "fortran_expressions.txt"), "w") as f:
        f.write("# generated by gen/gen_fortran_expressions.py (gfortran -O0); do not edit\n")
        f.write("# statement, the receiver's bytes after it, the operation kind, exact or complex "
                "(tab-separated)\n")
        f.write("\n".join(rows) + "\n")
    print(f"{len(rows)} rows, {dropped} ill-conditioned complex rows left out", file=sys.stderr)


def ulp(q, kind):
    bits, emin, _ = FORMATS[kind]
    q = abs(q)
    if q == 0:
        return Fraction(2) ** (emin - bits + 1)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** e > q:
        e -= 1
    return Fraction(2) ** (max(e, emin) - bits + 1)


if __name__ == "__main__":
    main()
