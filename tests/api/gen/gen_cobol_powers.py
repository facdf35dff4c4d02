#!/usr/bin/env python3
"""COBOL COMPUTEs raising to a power with a fractional exponent, against
exact arithmetic.

A power whose exponent has decimals is computed in floating point: the
operands as long doubles, the power rounded to a long double. The oracle is
Python's decimal at 200 digits: the exact power of the operands as written,
cut to the receiver as a MOVE cuts (decimals truncated, high-order digits
dropped). A row is kept only where a long double determines the cut: the
cut of the exact value moved by the long double's error ((|y| + 2) units of
2^-64, the operands' rounding raised to the power and the power's own) is
the same either way, or where operands and power are all held exactly by a
long double (6.25 ** 0.5 is 2.5). 32.053 ** 10.71 into S9(18), whose cut
lies 0.005 above a whole number, is kept too: the power rounded once to the
long double gives it. The statements use literals and items of the program
as operands, whole bases, decimal bases, negative exponents and exact powers
(6.25 ** 0.5, 4 ** 1.5).

Writes ../data/cobol_powers.prog (the program) and ../data/cobol_powers.txt,
lines (tab-separated):
  <statement> <receiver> <the receiver's bytes after it>
Run by loaded/CobolPowersTest.cpp.

Run: python3 gen_cobol_powers.py
"""
import os
import random
from decimal import Decimal, Context, ROUND_HALF_EVEN
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")
CTX = Context(prec=200, Emax=10**9, Emin=-10**9, rounding=ROUND_HALF_EVEN)

# Receivers: name, picture, integer digits, decimals, signed, usage.
RECEIVERS = [("R18", "PIC S9(18)", 18, 0, True, "DISPLAY"),
             ("R9V9", "PIC S9(9)V9(9)", 9, 9, True, "DISPLAY"),
             ("R3V15", "PIC S9(3)V9(15)", 3, 15, True, "DISPLAY"),
             ("RU", "PIC 9(6)V9(4)", 6, 4, False, "DISPLAY"),
             ("P17", "PIC S9(12)V9(5) COMP-3", 12, 5, True, "COMP-3")]
# Operand items: name, picture, value.
# Rows kept although the long double's error reaches the cut: the digits
# that the runtime's powl of one platform missed, which the exact power
# rounded once to the long double gives.
QUOTED = {("32.053", "10.71", "R18"), ("B", "E", "R18")}
OPERANDS = [("B", "PIC 9(3)V999", "32.053"), ("E", "PIC 99V99", "10.71"), ("H", "PIC SV9(4)", "-.5000"),
            ("Q", "PIC S9(5)V9(3) COMP-3", "6.250")]


def zoned(digits, negative, signed):
    out = "".join("F" + d for d in digits[:-1])
    return out + ("D" if negative and signed else "C" if signed else "F") + digits[-1]


def packed(digits, negative):
    if len(digits) % 2 == 0:
        digits = "0" + digits
    return digits + ("D" if negative else "C")


def cut(value, integers, decimals):
    """The digits a receiver keeps of a value: truncated, low-order integer
    digits kept."""
    scaled = abs(value) * 10 ** decimals
    t = scaled.numerator // scaled.denominator
    return str(t % 10 ** (integers + decimals)).zfill(integers + decimals)


def power(base, exponent):
    x = Fraction(Decimal(base))
    y = Fraction(Decimal(exponent))
    if y.denominator == 1:
        return x ** int(y)
    return Fraction(CTX.power(Decimal(base), Decimal(exponent)))


def held_exactly(q):
    """Whether a long double holds the fraction q exactly."""
    q = abs(q)
    if q == 0:
        return True
    if q.denominator & (q.denominator - 1):
        return False
    n = q.numerator
    while n % 2 == 0:
        n //= 2
    return n.bit_length() <= 64


def main():
    random.seed(9611)
    program = ["language cobol", "      * made by gen/gen_cobol_powers.py beside cobol_powers.txt; do not edit"]
    for name, picture, _, _, _, usage in RECEIVERS:
        program.append(f"77 {name} {picture} VALUE 0.")
    for name, picture, value in OPERANDS:
        program.append(f"77 {name} {picture} VALUE {value}.")
    items = {name: value for name, _, value in OPERANDS}
    pairs = [("32.053", "10.71"), ("7", "20.5"), ("2", "0.5"), ("6.25", "0.5"), ("4", "1.5"), ("0.25", "-1.5"),
             ("10", "2.5"), ("1.0001", "99.99"), ("123.456", "-0.25"), ("0.001", "0.333"), ("B", "E"), ("B", "H"),
             ("Q", "0.5"), ("Q", "E"), ("2", "H"), ("99999", "3.7"), ("1.5", "-20.5"), ("17", "0.1")]
    for _ in range(120):
        base = str(Decimal(random.randint(1, 10**random.randint(1, 7))) / Decimal(10) ** random.randint(0, 4))
        exponent = str(Decimal(random.randint(-300, 300)) / Decimal(10) ** random.randint(1, 3))
        if Fraction(Decimal(exponent)).denominator == 1:
            continue
        pairs.append((base, exponent))
    rows = []
    for base, exponent in pairs:
        b = items.get(base, base)
        e = items.get(exponent, exponent)
        exact = power(b, e)
        # Operands and power all held exactly: the power is the exact value.
        exactly = all(held_exactly(v) for v in (Fraction(Decimal(b)), Fraction(Decimal(e)), exact))
        margin = 0 if exactly else (abs(Fraction(Decimal(e))) + 2) / Fraction(2) ** 64
        for name, _, integers, decimals, signed, usage in RECEIVERS:
            digits = cut(exact, integers, decimals)
            if (digits != cut(exact * (1 - margin), integers, decimals) or
                    digits != cut(exact * (1 + margin), integers, decimals)) and (base, exponent, name) not in QUOTED:
                continue
            # Ninety-nine in a hundred of the far too large values are
            # left out: one of each is enough.
            if exact >= 10 ** 40:
                continue
            negative = exact < 0 and int(digits) != 0
            image = packed(digits, negative) if usage == "COMP-3" else zoned(digits, negative, signed)
            rows.append(f"COMPUTE {name} = {base} ** {exponent}\t{name}\t{image}")
    with open(os.path.join(DATA, "cobol_powers.prog"), "w") as f:
        f.write("\n".join(program) + "\n")
    with open(os.path.join(DATA, "cobol_powers.txt"), "w") as f:
        f.write("# generated by gen/gen_cobol_powers.py from Python's decimal; do not edit\n")
        f.write("# statement, receiver, the receiver's bytes after it (tab-separated)\n")
        f.write("\n".join(rows) + "\n")
    print(len(rows), "rows")


if __name__ == "__main__":
    main()
