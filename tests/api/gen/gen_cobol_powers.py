#!/usr/bin/env python3
"""COBOL COMPUTEs raising to a power with a fractional exponent, against
exact arithmetic.

A power whose exponent has decimals is computed in floating point. Where
both operands are decimals (literals, zoned, packed, national and binary
items with their scales) the receiver takes the decimal power of their
exact values, cut as a MOVE cuts, as a COBOL program computes it: the
oracle is Python's decimal at 200 digits, the exact power of the operands
as written, cut (decimals truncated, high-order digits dropped; a binary
receiver takes the cut digits). Every generated row is kept, also where
the power rounded to a long double would cut to other digits (1.69 ** 0.5
is 1.3 exactly, its nearest long double just below it): 48.5 ** 2.22 into
S9(3)V9(15), exact 525.18290842041872028..., is ...720. A negative base
has a power to a whole exponent written with decimals (-1.125 ** 33.0, of
the sign of its parity); a zero exponent gives 1 and a zero base 0.

Writes ../data/cobol_powers.prog (the program) and ../data/cobol_powers.txt,
lines (tab-separated):
  <statement> <receiver> <the receiver's bytes after it>
Run by loaded/CobolPowersTest.cpp.

Run: python3 gen_cobol_powers.py
"""
import math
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
             ("RV18", "PIC SV9(18)", 0, 18, True, "DISPLAY"),
             ("RU", "PIC 9(6)V9(4)", 6, 4, False, "DISPLAY"),
             ("P17", "PIC S9(12)V9(5) COMP-3", 12, 5, True, "COMP-3"),
             ("P31", "PIC S9(8)V9(23) COMP-3", 8, 23, True, "COMP-3"),
             ("B4", "PIC S9(5)V9(4) COMP", 5, 4, True, "COMP"),
             ("B8", "PIC S9(4)V9(14) COMP", 4, 14, True, "COMP")]
# Operand items: name, picture, value.
OPERANDS = [("B", "PIC 9(3)V999", "32.053"), ("E", "PIC 99V99", "10.71"), ("H", "PIC SV9(4)", "-.5000"),
            ("Q", "PIC S9(5)V9(3) COMP-3", "6.250"), ("BB", "PIC S9(4)V99 COMP", "48.50"),
            ("BE", "PIC S9V9(4) COMP", "2.2200"),
            ("NT", "PIC S9(3)V9(3) USAGE NATIONAL SIGN LEADING SEPARATE", "-1.125"),
            ("NB", "PIC 9(2)V9(6) USAGE NATIONAL", "1.000001"), ("N", "PIC S9(3)", "-8"),
            ("Z", "PIC S9(3)", "0"), ("PB", "PIC S9(15)V9(3) COMP-3", "123456789012345.678")]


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
        return x ** int(y) if x != 0 or y > 0 else None
    if x < 0:
        return None
    if x == 0:
        return Fraction(0) if y > 0 else None
    # Far beyond every receiver.
    if float(y) * math.log10(x) > 45:
        return None
    return Fraction(CTX.power(Decimal(base), Decimal(exponent)))


def image(digits, negative, signed, usage):
    if usage == "COMP-3":
        return packed(digits, negative)
    if usage == "COMP":
        size = 2 if len(digits) <= 4 else 4 if len(digits) <= 9 else 8
        n = -int(digits) if negative else int(digits)
        return (n % 2 ** (8 * size)).to_bytes(size, "big").hex().upper()
    return zoned(digits, negative, signed)


def operand_pairs():
    pairs = [("32.053", "10.71"), ("7", "20.5"), ("2", "0.5"), ("6.25", "0.5"), ("4", "1.5"), ("0.25", "-1.5"),
             ("10", "2.5"), ("1.0001", "99.99"), ("123.456", "-0.25"), ("0.001", "0.333"), ("B", "E"), ("B", "H"),
             ("Q", "0.5"), ("Q", "E"), ("2", "H"), ("99999", "3.7"), ("1.5", "-20.5"), ("17", "0.1"),
             ("48.5", "2.22"), ("BB", "2.22"), ("48.5", "BE"), ("BB", "BE"), ("NB", "E"), ("PB", "0.5"),
             ("PB", "-0.125"), ("2", "NT"), ("B", "NT"), ("N", "3.0"), ("N", "2.00"), ("Z", "2.5"), ("B", "0.0"),
             ("1", "-99.5"), ("0.5", "64.5"), ("1.000000001", "0.001"), ("1.69", "0.5"), ("1.44", "1.5"),
             ("0.0001", "0.5"), ("2.25", "-1.5"), ("Q", "1.5"), ("BE", "0.5")]
    items = [name for name, _, _ in OPERANDS if name not in ("N", "Z")]
    for _ in range(500):
        # Bases of 1 to 18 digits with 0 to 9 decimals, exponents of
        # magnitudes from 0.0001 to 60 with 1 to 4 decimals; now and then
        # an item of the program on either side.
        digits = random.randint(1, 18)
        base = format(Decimal(random.randint(1, 10**digits - 1)).scaleb(-random.randint(0, min(9, digits))), "f")
        places = random.randint(1, 4)
        exponent = format(Decimal(random.randint(-60 * 10**places, 60 * 10**places)).scaleb(-places), "f")
        if random.random() < 0.15:
            base = random.choice(items)
        elif random.random() < 0.15:
            exponent = random.choice(items)
        pairs.append((base, exponent))
    return pairs


def main():
    random.seed(9611)
    program = ["language cobol", "      * made by gen/gen_cobol_powers.py beside cobol_powers.txt; do not edit"]
    for name, picture, _, _, _, usage in RECEIVERS:
        program.append(f"77 {name} {picture} VALUE 0.")
    for name, picture, value in OPERANDS:
        program.append(f"77 {name} {picture} VALUE {value}.")
    items = {name: value for name, _, value in OPERANDS}
    rows = []
    seen = set()
    for base, exponent in operand_pairs():
        b = items.get(base, base)
        e = items.get(exponent, exponent)
        if (base, exponent) in seen:
            continue
        seen.add((base, exponent))
        exact = power(b, e)
        # No power (a negative base to a fraction, zero to a negative
        # power), or one far beyond every receiver.
        if exact is None or abs(exact) >= 10**40:
            continue
        for name, _, integers, decimals, signed, usage in RECEIVERS:
            digits = cut(exact, integers, decimals)
            negative = exact < 0 and int(digits) != 0 and signed
            rows.append(f"COMPUTE {name} = {base} ** {exponent}\t{name}\t{image(digits, negative, signed, usage)}")
    with open(os.path.join(DATA, "cobol_powers.prog"), "w") as f:
        f.write("\n".join(program) + "\n")
    with open(os.path.join(DATA, "cobol_powers.txt"), "w") as f:
        f.write("# generated by gen/gen_cobol_powers.py from Python's decimal; do not edit\n")
        f.write("# statement, receiver, the receiver's bytes after it (tab-separated)\n")
        f.write("\n".join(rows) + "\n")
    print(len(rows), "rows")


if __name__ == "__main__":
    main()
