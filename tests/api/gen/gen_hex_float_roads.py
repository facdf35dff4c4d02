#!/usr/bin/env python3
"""Decimal numbers and binary floating values stored into hexadecimal
floating point on every road: COBOL COMP-1 and COMP-2 items by MOVE, by
COMPUTE and by an update from text; C float, double and long double of a
program with hexadecimal floating point by assignment and by an update from
text; SQL FLOAT host variables (4 and 8 bytes) by an update from text.

Decimal literals and decimal text, with or without an exponent, are rounded
from their digits to the nearest value of the format, a tie to the even
fraction; a value that is already a binary or hexadecimal floating value
(another item's value) is cut to the format. A magnitude beyond the largest
value is refused and nothing is written; one below the smallest value is
zero. The oracle is Python's fractions, exact.

Writes ../data/hex_float_roads.txt, one row a line, tab-separated:
  program  road  variable  text  bytes
The 16-byte extended form (a C long double) is rounded the same way from
the digits, to its fraction of 28 hexadecimal digits.

program is cobol or c; road is program (text is a line of that program's
file), 
stmt (text is a statement), update (the variable's node changed from text)
or sql (an SQL host variable changed from text); bytes is the variable's
storage after the row in hexadecimal, or R for a refusal that writes
nothing. Every row starts from the program's initial storage. Run by
loaded/HexFloatRoadsTest.cpp.

Run: python3 gen_hex_float_roads.py
"""
import os
import random
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import hfp  # noqa: E402


def nearest(value, size):
    """The bytes of the value rounded to the nearest value of the format (a
    tie to the even fraction), or None when that lies beyond the largest:
    a refusal. Below the smallest once rounded it is a positive zero."""
    return hfp(value, size, rounded=True)


def nearest16(value):
    """The 16 bytes of the value rounded to the nearest extended value, a
    fraction of 28 hexadecimal digits (a tie to the even fraction): the high
    half holds the sign, the characteristic and the first 14 digits, the low
    half the sign, the characteristic less 14 (modulo 128) and the last 14.
    None beyond the largest; below the smallest once rounded, zero."""
    f = Fraction(value)
    if f == 0:
        return bytes(16)
    sign = 0x80 if f < 0 else 0
    f = abs(f)
    e = 0
    while f >= 1:
        f /= 16
        e += 1
    while f < Fraction(1, 16):
        f *= 16
        e -= 1
    scaled = f * 2 ** 112
    n = int(scaled)
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    if n == 2 ** 112:
        n //= 16
        e += 1
    if e + 64 > 127:
        return None
    if e + 64 < 0:
        return bytes(16)
    high, low = divmod(n, 2 ** 56)
    return (bytes([sign | (e + 64)]) + high.to_bytes(7, "big") + bytes([sign | ((e + 64 - 14) % 128)]) +
            low.to_bytes(7, "big"))


def hex_value(image):
    """The exact value of a hexadecimal floating-point image of 4 or 8 bytes."""
    fraction = Fraction(int.from_bytes(image[1:], "big"), 2 ** (8 * len(image) - 8))
    value = fraction * Fraction(16) ** ((image[0] & 0x7F) - 64)
    return -value if image[0] & 0x80 else value


def hexs(b):
    return b.hex().upper()


def cobol_literal(d):
    """A COBOL floating literal: a mantissa with a point, E, the exponent."""
    sign, digits, exp = d.as_tuple()
    text = "".join(map(str, digits))
    mantissa = text[0] + "." + (text[1:] or "0")
    e = exp + len(text) - 1
    return ("-" if sign else "") + mantissa + "E" + str(e)


def c_literal(d):
    sign, digits, exp = d.as_tuple()
    text = "".join(map(str, digits))
    mantissa = text[0] + "." + (text[1:] or "0")
    e = exp + len(text) - 1
    return ("-" if sign else "") + mantissa + "e" + str(e)


def values(rng):
    out = [Decimal(v) for v in ["2.5E10", "6103515.625", "16777215.5", "16777216.5", "0.1", "-0.3", "989826.9625",
                                "1", "-1", "0.0625", "7.2370051459731155E75", "7.2370055773322E75",
                                "7.2370055773322621E75", "7.3E75", "-8E75", "1E-80", "5.397605346934028E-79",
                                "5.4E-79", "-2.7E-79", "123456789012345678", "0.000001"]]
    # Ties of each format's last fraction bit, and a unit of the last digit
    # beside them.
    for _ in range(10):
        n = rng.randrange(1 << 23, 1 << 24)
        shift = rng.choice([0, 1, 2, -1, -2])
        tie = Fraction(2 * n + 1, 1 << 25) * Fraction(16) ** shift
        d = Decimal(tie.numerator) / Decimal(tie.denominator)
        if Fraction(d) == tie and len(d.as_tuple().digits) <= 17:
            out += [d, d + Decimal(1).scaleb(d.adjusted() - 20), d - Decimal(1).scaleb(d.adjusted() - 20)]
    for _ in range(10):
        n = rng.randrange(1 << 55, 1 << 56)
        tie = (2 * n + 1) << rng.choice([3, 7])
        out += [Decimal(tie), Decimal(tie + 1)]
    # Any digits at any exponent within the range.
    for _ in range(40):
        digits = str(rng.randrange(1, 10)) + "".join(rng.choice("0123456789") for _ in range(rng.randrange(0, 17)))
        out.append(Decimal(digits).scaleb(rng.randrange(-80, 60)) * rng.choice([1, -1]))
    return out


# Binary floating values held by items of the programs: 8-byte images.
HELD = {"GA": Decimal("0.1"), "GB": Decimal("-0.3"), "GC": Decimal("16777215.5"), "GD": Decimal("2.5E10")}


def main():
    rng = random.Random(20261214)
    lines = ["# Generated by gen/gen_hex_float_roads.py from Python's fractions; do not edit."]
    cobol = ["language cobol", "       01 REC.", "          05 F1 COMP-1 VALUE 0.", "          05 F2 COMP-2 VALUE 0."]
    c = ["language c", "floating hexadecimal;", "union img { unsigned char b[8]; double v; };", "float f;",
         "double d;", "long double q;"]
    for name, d in HELD.items():
        image = nearest(d, 8)
        cobol.append(f"          05 {name} COMP-2 VALUE X'{hexs(image)}'.")
        c.append(f"union img {name.lower()} = {{{{" + ", ".join(f"0x{b:02X}" for b in image) + "}};")
    cobol += ["       SQL SR TYPE 480 LENGTH 4 VALUE X'00000000'", "       SQL SD TYPE 480 LENGTH 8 VALUE X'0000000000000000'"]
    lines += ["program\tcobol\t" + line for line in cobol]
    lines += ["program\tc\t" + line for line in c]

    rows = []
    for d in values(rng):
        n4, n8 = nearest(d, 4), nearest(d, 8)
        lit = cobol_literal(d)
        for var, sql, image in (("F1", "SR", n4), ("F2", "SD", n8)):
            expect = hexs(image) if image is not None else "R"
            rows.append(("cobol", "stmt", var, f"MOVE {lit} TO {var}", expect))
            rows.append(("cobol", "stmt", var, f"COMPUTE {var} = {lit}", expect))
            rows.append(("cobol", "update", var, lit, expect))
            rows.append(("cobol", "sql", sql, str(d), expect))
        # A C literal is a double: one beyond a double's range is refused as
        # that double, whatever it is stored in.
        cl = c_literal(d)
        n16 = nearest16(d)
        for var, image in (("f", n4 if n8 is not None else None), ("d", n8), ("q", n16)):
            expect = hexs(image) if image is not None else "R"
            rows.append(("c", "stmt", var, f"{var} = {cl}", expect))
            rows.append(("c", "update", var, cl, expect))
    # Ties of the 16-byte fraction's last digit and the numbers beside them
    # (written with every digit, longer than any other format keeps), and
    # the edges of its range: C literals.
    with localcontext() as context:
        context.prec = 200
        # The largest value (16^63 - 16^35) from 36 digits, a number past it,
        # one that carries into a new leading digit, the smallest (16^-65)
        # and a number just below it.
        wide = [Decimal("7.23700557733226221397318656304299285E+75"), Decimal("7.237005577332262213973186563042994E75"),
                Decimal("0.99999999999999999999999999999999999999"),
                Decimal("5.39760534693402789086646991425024973194750022777267586563981E-79"),
                Decimal("5.397605346934027351105935220847E-79"), Decimal("0.1"), Decimal("-2.5E-10")]
        for _ in range(12):
            n = rng.randrange(1 << 108, 1 << 112)
            tie = Fraction(2 * n + 1, 1 << 113) * Fraction(16) ** rng.choice([0, 1, -1, 3])
            d = Decimal(tie.numerator) / Decimal(tie.denominator)
            assert Fraction(d) == tie
            step = Decimal(1).scaleb(d.adjusted() - 45)
            wide += [d, -d, d + step, d - step]
    for d in wide:
        image = nearest16(d)
        for road, text in (("stmt", f"q = {c_literal(d)}"), ("update", c_literal(d))):
            rows.append(("c", road, "q", text, hexs(image) if image is not None else "R"))
    # Values that are binary already are cut: an 8-byte item into 4 bytes.
    # An update whose text names an item takes that item's value; a longer
    # form holds the value as it is.
    for name, d in HELD.items():
        held = nearest(d, 8)
        image = hexs(held[:4])
        rows.append(("cobol", "stmt", "F1", f"MOVE {name} TO F1", image))
        rows.append(("cobol", "update", "F1", name, image))
        rows.append(("cobol", "update", "F2", name, hexs(held)))
        rows.append(("c", "stmt", "f", f"f = {name.lower()}.v", image))
        rows.append(("c", "update", "f", f"{name.lower()}.v", image))
        wide = hexs(nearest16(hex_value(held)))
        rows.append(("c", "stmt", "q", f"q = {name.lower()}.v", wide))
        rows.append(("c", "update", "q", f"{name.lower()}.v", wide))
    # Arithmetic beyond the range is refused, below it is zero; the 16-byte
    # form takes the same range.
    rows += [("c", "stmt", "q", "q = 8e75", "R"), ("c", "stmt", "q", "q = -1e76", "R"),
             ("c", "stmt", "q", "q = 1e-80", "00" * 16), ("c", "stmt", "d", "d = 1e300 * 10", "R"),
             ("c", "stmt", "f", "f = 1e300 * 10", "R"), ("c", "stmt", "d", "d = gd.v * 3e65", "R"),
             ("c", "stmt", "d", "d = ga.v * 1e-78", "00" * 8), ("cobol", "stmt", "F2", "COMPUTE F2 = GD * 3.0E65", "R")]

    seen = set()
    for r in rows:
        if r not in seen:
            seen.add(r)
            lines.append("\t".join(r))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "hex_float_roads.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
