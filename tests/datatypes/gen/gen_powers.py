#!/usr/bin/env python3
"""Powers with fractional exponents, against exact arithmetic: of long
doubles (the floating-point items' power) and of packed decimals (the
decimal operands' power).

Long doubles (x87 80-bit: 64-bit significand, exponents down to
the subnormal unit 2^-16445) against exact arithmetic.

The oracle is Python's decimal at 200 digits with an unbounded exponent
range: base and exponent are exact binary values, the power (exp(y ln x),
or the exact product for a whole exponent below 200) is computed at 200
digits and rounded once to the nearest long double (ties to even) with
exact fractions. Rows cover fractional and whole exponents of both signs,
bases near 1, results near the largest long double, among the subnormals
and past both ends, exact powers (9 ** 1.5, 2 ** 64), and whole powers
that fall exactly halfway between two long doubles (3 ** 41), where the
tie goes to the even significand.

Writes ../data/long_double_powers.txt, lines (space-separated):
  <base> <exponent> <power>
each value written as <sign><16 hex digits of the significand>p<binary
exponent of its last bit> (or inf).

Packed decimals: a base and an exponent with decimals raised into a
31-digit result of 0 to 12 places, T = the exact power truncated to those
places (a MOVE's cut), its low 31 digits kept; the oracle is exact
fractions for a whole exponent (3.0) and Python's decimal power at 200
digits otherwise (which gives exact powers exactly: 6.25 ** 0.5 is 2.5). A
T of more than 31 digits is a size error; a negative base with a fraction
in its exponent has no power. Writes ../data/packed_powers.txt, lines
(space-separated):
  <base> <exponent> <places> <T's digits with sign, or size, or nopower>

Both read by LongDoublePowerTest.cpp.

Run: python3 gen_long_double_powers.py
"""
import os
import random
from decimal import Decimal, Context, ROUND_HALF_EVEN
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "long_double_powers.txt")
PACKED_OUT = os.path.join(HERE, "..", "data", "packed_powers.txt")

CTX = Context(prec=200, Emax=10**9, Emin=-10**9, rounding=ROUND_HALF_EVEN)
SUBNORMAL_UNIT = -16445
LARGEST = 16383  # the binary exponent of the largest normal's leading bit


def to_long_double(q):
    """The nearest long double to the positive fraction q: (significand,
    exponent of its last bit), or None for an overflow."""
    if q == 0:
        return (0, 0)
    e = q.numerator.bit_length() - q.denominator.bit_length()
    while Fraction(2) ** e > q:
        e -= 1
    while Fraction(2) ** (e + 1) <= q:
        e += 1
    shift = max(e - 63, SUBNORMAL_UNIT)
    scaled = q / Fraction(2) ** shift
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    if m == 2 ** 64:
        m, shift = 2 ** 63, shift + 1
    if m and shift + 63 > LARGEST:
        return None
    return (m, shift)


def text(sign, m, shift):
    if m == 0:
        return f"{sign}0000000000000000p0"
    return f"{sign}{m:016X}p{shift}"


def exact(sign, m, shift):
    v = Fraction(m) * Fraction(2) ** shift
    return -v if sign == "-" else v


def to_decimal(v):
    return CTX.divide(Decimal(v.numerator), Decimal(v.denominator))


def row(x, y):
    """x and y are (sign, m, shift) long doubles; the base is positive or a
    negative with a whole exponent."""
    xv = exact(*x)
    yv = exact(*y)
    whole = yv.denominator == 1
    assert xv > 0 or whole
    if xv == 0 or yv == 0:
        return None
    if whole and abs(yv) < 200 and abs(xv) ** abs(yv) < Fraction(2) ** 20000 and \
            abs(xv) ** abs(yv) > Fraction(2) ** -20000:
        q = abs(xv) ** abs(int(yv))
        if yv < 0:
            q = 1 / q
    else:
        p = CTX.exp(CTX.multiply(to_decimal(yv), CTX.ln(to_decimal(abs(xv)))))
        # Far past either end of the format: an infinity, or zero.
        q = Fraction(10) ** 5000 if p.adjusted() > 5000 else Fraction(0) if p.adjusted() < -5000 else Fraction(p)
    sign = "-" if xv < 0 and whole and yv.numerator % 2 != 0 else ""
    r = to_long_double(q)
    result = f"{sign}inf" if r is None else text(sign, *r)
    return f"{text(*x)} {text(*y)} {result}"


def ld(value):
    """The nearest long double to a decimal string or fraction."""
    q = Fraction(Decimal(value)) if isinstance(value, str) else Fraction(value)
    sign = "-" if q < 0 else ""
    m, shift = to_long_double(abs(q))
    return (sign, m, shift)


def main():
    random.seed(96)
    cases = []
    named = [("32.053", "10.71"), ("7", "20.5"), ("2", "0.5"), ("4", "0.5"), ("9", "1.5"), ("0.25", "1.5"),
             ("6.25", "-0.5"), ("2", "64"), ("3", "41"), ("3", "-41"), ("10", "0.3"), ("1.0000001", "1e15"),
             ("0.9999999", "1e12"), ("1e4000", "1.2"), ("1e-4000", "1.2"), ("1e-4900", "1.005"),
             ("2", "16383.999"), ("2", "16384"), ("2", "-16445"), ("2", "-16445.5"), ("2", "-16446"),
             ("2", "-16400.25"), ("123.456", "-2.5"), ("1.5", "1000.1"), ("0.5", "0.5"), ("17", "3.25")]
    for b, e in named:
        cases.append((ld(b), ld(e)))
    # 4294967297 ** 2 lies halfway between two long doubles.
    cases.append((ld(4294967297), ld(2)))
    # Negative bases with whole exponents.
    for b, e in [("-2", "3"), ("-2", "64"), ("-1.5", "-7"), ("-1", "1e30"), ("-10", "4931")]:
        cases.append((ld(b), ld(e)))
    for _ in range(300):
        b = Decimal(random.randint(1, 10**9)) * Decimal(10) ** random.randint(-12, 6)
        e = Decimal(random.randint(-4000, 4000)) / Decimal(random.choice([7, 10, 100, 1000, 3]))
        cases.append((ld(str(b)), ld(e)))
    for _ in range(100):
        # Results spread over the whole range: base near 10, exponents
        # up to about 4940 in magnitude.
        b = Decimal(random.randint(2, 10**6)) / Decimal(10**5)
        e = Fraction(random.randint(-49400, 49320), 10) / Fraction(Decimal(b).ln(CTX) / Decimal(10).ln(CTX))
        cases.append((ld(str(b)), ld(e)))
    lines = ["# generated by gen/gen_long_double_powers.py from Python's decimal at 200 digits; do not edit",
             "# base exponent power: <sign><significand, 16 hex digits>p<exponent of its last bit>"]
    for x, y in cases:
        r = row(x, y)
        if r is not None:
            lines.append(r)
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows into {OUT}")
    packed_table()


def packed_row(base, exponent, places):
    x = Decimal(base)
    y = Decimal(exponent)
    if y == y.to_integral_value():
        if x == 0 and y <= 0:
            return None
        q = Fraction(x) ** int(y)
    elif x < 0:
        return "nopower"
    elif x == 0:
        return None if y < 0 else "+0"
    else:
        q = Fraction(CTX.power(x, y))
    scaled = q * 10 ** places
    t = abs(scaled.numerator) // scaled.denominator
    if len(str(t)) > 31:
        return "size"
    return ("-" if q < 0 else "+") + str(t)


def packed_table():
    random.seed(961)
    cases = [("32.053", "10.71", 0), ("7", "20.5", 0), ("7", "20.5", 12), ("4", "0.5", 9), ("6.25", "0.5", 3),
             ("0.25", "1.5", 5), ("1.21", "0.5", 4), ("0.0016", "0.25", 2), ("1024", "0.1", 0), ("100", "1.5", 0),
             ("0.000001", "0.5", 6), ("2", "0.5", 12), ("2", "-0.5", 12), ("10", "30.5", 0), ("10", "31.5", 0),
             ("-8.0", "3.0", 2), ("-8", "2.00", 0), ("-8", "0.5", 2), ("-2.5", "-3.0", 6), ("0", "2.5", 3),
             ("9.99", "0.00", 2), ("123456789.123", "1.5", 4), ("0.5", "100.5", 12), ("999999999", "3.4", 0)]
    for _ in range(150):
        base = str(Decimal(random.randint(1, 10**random.randint(1, 9))) / Decimal(10) ** random.randint(0, 6))
        exponent = str(Decimal(random.randint(-400, 400)) / Decimal(10) ** random.randint(1, 3))
        cases.append((base, exponent, random.randint(0, 12)))
    lines = ["# generated by gen/gen_powers.py from Python's decimal at 200 digits and exact fractions; do not edit",
             "# base exponent places T (31 digits, truncated to the places) or size or nopower"]
    for base, exponent, places in cases:
        r = packed_row(base, exponent, places)
        if r is not None:
            lines.append(f"{base} {exponent} {places} {r}")
    with open(PACKED_OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows into {PACKED_OUT}")


if __name__ == "__main__":
    main()
