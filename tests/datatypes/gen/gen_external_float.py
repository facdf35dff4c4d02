#!/usr/bin/env python3
"""Expected values of external floating-point items, read and written.

GnuCOBOL 3.1.2 is no oracle here: it refuses a '-' mantissa sign and an
implied point in these pictures, and it moves +0.00000 into PIC +9.99E+99
for 99900. The oracle is exact decimal arithmetic (Python's decimal):

- an item's value is exactly the decimal its characters show;
- read into a fixed-point item of p digits and s decimals, the digits
  beyond either end are cut off (a MOVE), and a value cut to zero has no
  sign;
- a number written into a picture of n integer and m fraction digits keeps
  its first n + m significant digits, dropped and not rounded, with the
  exponent that puts the point after the n-th; a decimal number keeps its
  own digits, a binary floating-point number (a literal is a double, COMP-1
  a float) the shortest digits that read back as the same number;
- an exponent beyond two digits is refused.

Writes tests/datatypes/data/external_float.txt, rows of two kinds:

    read  picture text digits decimals expected fits
    write picture source value expected

text and expected are the item's characters with '_' for a blank; source
is decimal, double or float; fits is 1 when no integer digit is cut off.

Run from the repository root:  python3 tests/datatypes/gen/gen_external_float.py
"""
import decimal
import os
import random
import re
import struct

decimal.getcontext().prec = 400

PICTURES = [
    "+9.99E+99", "-9V999E-99", "+99.99E+99", "-9(5).9(3)E+99", "+9(3)V9(2)E-99",
    "+.9(6)E+99", "-9(17).9E+99", "+9(9).9(9)E+99", "-9E-99", "+9(2)V9(16)E+99",
]
TARGETS = [(9, 0), (9, 4), (18, 9), (5, 0), (12, 6)]


def expand(picture):
    return re.sub(r"9\((\d+)\)", lambda m: "9" * int(m.group(1)), picture)


def shape(picture):
    """(mantissa sign, n, point, m, exponent sign) of a picture."""
    e = expand(picture)
    m = re.fullmatch(r"([+-])(9*)([.,V]?)(9*)E([+-])99", e)
    if not m:
        raise SystemExit(f"bad picture {picture}")
    return m.group(1), len(m.group(2)), m.group(3), len(m.group(4)), m.group(5)


def text_of(picture, negative, digits, exponent):
    sign, n, point, m, esign = shape(picture)
    out = "-" if negative else ("+" if sign == "+" else "_")
    out += digits[:n] + ("" if point == "V" else point) + digits[n:n + m]
    out += "E" + ("-" if exponent < 0 else ("+" if esign == "+" else "_"))
    return out + f"{abs(exponent):02d}"


def value_of(picture, text):
    sign, n, point, m, esign = shape(picture)
    t = text.replace("_", " ")
    body = t[1:t.index("E")].replace(".", "").replace(",", "")
    exponent = int(t[t.index("E") + 2:])
    if t[t.index("E") + 1] == "-":
        exponent = -exponent
    v = decimal.Decimal(int(body)).scaleb(exponent - m)
    return -v if t[0] == "-" else v


def fixed(value, p, s):
    """The value cut into p digits with s decimals, as text."""
    units = int((abs(value) * (decimal.Decimal(10) ** s)).to_integral_value(rounding=decimal.ROUND_DOWN))
    units %= 10 ** p
    whole, frac = divmod(units, 10 ** s)
    text = str(whole) + ("." + str(frac).zfill(s) if s else "")
    return ("-" if value < 0 and units != 0 else "") + text


def edited(picture, digits, point_power, negative):
    """digits: the significant digits of the value (no leading zero), the
    first of them at power point_power; edited into the picture, or None
    when the exponent does not fit."""
    sign, n, point, m, esign = shape(picture)
    mantissa = (digits + "0" * (n + m))[:n + m]
    exponent = point_power + 1 - n
    if abs(exponent) > 99:
        return None
    return text_of(picture, negative, mantissa, exponent)


def edited_decimal(picture, value):
    if value == 0:
        # Zero prints as 0.000...E+00: its exponent puts the point after n.
        return edited(picture, "0", 0, False)
    sign, digits, exp = value.normalize().as_tuple()
    text = "".join(map(str, digits))
    return edited(picture, text, exp + len(text) - 1, value < 0)


def shortest(x, single):
    if x == 0:
        return decimal.Decimal(0)
    for p in range(1, 18):
        s = f"{x:.{p - 1}e}"
        back = struct.unpack(">f", struct.pack(">f", float(s)))[0] if single else float(s)
        if back == x:
            return decimal.Decimal(s)
    return decimal.Decimal(repr(x))


def main():
    rnd = random.Random(85)
    rows = []
    for pic in PICTURES:
        sign, n, point, m, esign = shape(pic)
        mantissas = ["9" * (n + m), ("1" + "0" * (n + m))[:n + m], ("156" + "0" * (n + m))[:n + m],
                     "".join(rnd.choice("0123456789") for _ in range(n + m))]
        for mant in mantissas:
            for exponent in (0, 1, -1, 2, -2, 4, -5, 9, -9, 17, -17, 99, -99):
                for negative in (False, True):
                    text = text_of(pic, negative, mant, exponent)
                    value = value_of(pic, text)
                    p, s = TARGETS[(len(rows)) % len(TARGETS)]
                    fits = int(abs(value) < decimal.Decimal(10) ** (p - s))
                    rows.append(f"read {pic} {text} {p} {s} {fixed(value, p, s)} {fits}")
        # Written from decimal numbers of every size and from floats.
        decimals = ["0", "12.25", "12.259", "-0.015625", "-0.0156", "99900", "2.5", "-123456789.123456789",
                    "0.000000001", "999999999999999999", "-1", "0.0000000000000000000000000007",
                    "1234567890123456789012345.678", "-99999999999999999999999999999"]
        doubles = [5.0e-30, 1.0e99, 12.259, 1.2259e1, -0.0156, 0.1, 2.0 / 3.0, 1.0e-99, 9.99e99, 1.0e100,
                   -123.456e-7, 3.4028234663852886e38]
        floats = [0.1, 12.259, -1.5e-10, 3.0e38, 7.0]
        for v in decimals:
            got = edited_decimal(pic, decimal.Decimal(v))
            rows.append(f"write {pic} decimal {v} {got or 'refused'}")
        for x in doubles:
            got = edited_decimal(pic, shortest(x, False))
            rows.append(f"write {pic} double {repr(x)} {got or 'refused'}")
        for x in floats:
            f = struct.unpack(">f", struct.pack(">f", x))[0]
            got = edited_decimal(pic, shortest(f, True))
            rows.append(f"write {pic} float {repr(f)} {got or 'refused'}")

    header = ["# kind picture ... (see tests/datatypes/gen/gen_external_float.py)",
              "# read picture text digits decimals expected-fixed-point fits",
              "# write picture source value expected-text ('_' a blank)"]
    path = os.path.join(os.path.dirname(__file__), "..", "data", "external_float.txt")
    with open(path, "w") as f:
        f.write("\n".join(header + rows) + "\n")


if __name__ == "__main__":
    main()
