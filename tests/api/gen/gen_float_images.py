#!/usr/bin/env python3
"""Writes ../data/float_images.txt: stored images of floating-point items in
each format (IEEE binary of 4, 8 and 16 bytes, hexadecimal floating point of
4, 8 and 16 bytes) with the texts of representation 1 (the stored bytes) and
representation 8 (the value) the library shows for them.

The value of each image is the long double the library decodes it to: exact
for 4- and 8-byte images; for 16-byte IEEE a normal number rounded to the
host's 64 significand bits, a subnormal exactly when the host's long double holds it (else
the numeric text is refused: "!inexact"); for 16-byte hexadecimal the sum of
its two halves rounded once to 64 bits. The digits of representation 8 are
glibc's "%.*LE" of that long double (printed by a program gcc compiles),
rewritten as sign, point, digits and exponent.

    python3 tests/api/gen/gen_float_images.py

Needs gcc on the path.
"""

import os
import subprocess
import sys
import tempfile
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "float_images.txt")

# (format, label, image in hexadecimal)
IMAGES = [
    ("ieee4", "one and a half", "3FC00000"),
    ("ieee4", "one tenth", "3DCCCCCD"),
    ("ieee4", "largest", "7F7FFFFF"),
    ("ieee4", "negative normal", "C2F6E979"),
    ("ieee4", "least normal", "00800000"),
    ("ieee4", "least subnormal", "00000001"),
    ("ieee4", "subnormal", "80400000"),
    ("ieee4", "plus zero", "00000000"),
    ("ieee4", "minus zero", "80000000"),
    ("ieee4", "plus infinity", "7F800000"),
    ("ieee4", "minus infinity", "FF800000"),
    ("ieee4", "quiet NaN", "7FC00000"),
    ("ieee4", "quiet NaN with payload", "FFC00001"),
    ("ieee4", "signalling NaN", "7F800001"),
    ("ieee4", "signalling NaN, top payload bit", "7FA00000"),
    ("ieee8", "one and a half", "3FF8000000000000"),
    ("ieee8", "one tenth", "3FB999999999999A"),
    ("ieee8", "largest", "7FEFFFFFFFFFFFFF"),
    ("ieee8", "negative normal", "C05EDD2F1A9FBE77"),
    ("ieee8", "least normal", "0010000000000000"),
    ("ieee8", "least subnormal", "0000000000000001"),
    ("ieee8", "subnormal", "8008000000000000"),
    ("ieee8", "plus zero", "0000000000000000"),
    ("ieee8", "minus zero", "8000000000000000"),
    ("ieee8", "plus infinity", "7FF0000000000000"),
    ("ieee8", "minus infinity", "FFF0000000000000"),
    ("ieee8", "quiet NaN", "7FF8000000000000"),
    ("ieee8", "quiet NaN with payload", "7FF8000000000001"),
    ("ieee8", "signalling NaN", "FFF4000000000001"),
    ("ieee8", "signalling NaN, low payload bit", "7FF0000000000001"),
    ("ieee16", "one", "3FFF0000000000000000000000000000"),
    ("ieee16", "one and 2**-112", "3FFF0000000000000000000000000001"),
    ("ieee16", "one tenth", "3FFB999999999999999999999999999A"),
    ("ieee16", "largest", "7FFEFFFFFFFFFFFFFFFFFFFFFFFFFFFF"),
    ("ieee16", "negative normal", "C005EDD2F1A9FBE76C8B4395810624DD"),
    ("ieee16", "least normal", "00010000000000000000000000000000"),
    ("ieee16", "subnormal 2**-16383", "00008000000000000000000000000000"),
    ("ieee16", "subnormal 2**-16387", "80000800000000000000000000000000"),
    ("ieee16", "least subnormal the host holds", "00000000000000000002000000000000"),
    ("ieee16", "subnormal the host holds, 63 bits", "00007FFFFFFFFFFFFFFE000000000000"),
    ("ieee16", "least subnormal", "00000000000000000000000000000001"),
    ("ieee16", "1.0e-4950, a subnormal", "000000000000000000057C9647E1A018"),
    ("ieee16", "subnormal with one bit too low", "00008000000000000001000000000000"),
    ("ieee16", "plus zero", "00000000000000000000000000000000"),
    ("ieee16", "minus zero", "80000000000000000000000000000000"),
    ("ieee16", "plus infinity", "7FFF0000000000000000000000000000"),
    ("ieee16", "minus infinity", "FFFF0000000000000000000000000000"),
    ("ieee16", "quiet NaN", "7FFF8000000000000000000000000000"),
    ("ieee16", "quiet NaN with payload", "7FFF8000000000000000000000000001"),
    ("ieee16", "signalling NaN", "7FFF0000000000000000000000000001"),
    ("ieee16", "signalling NaN, top payload bit", "FFFF4000000000000000000000000000"),
    ("hex4", "one", "41100000"),
    ("hex4", "minus one", "C1100000"),
    ("hex4", "a quarter", "40400000"),
    ("hex4", "unnormalised", "41010101"),
    ("hex4", "its normalised twin", "40101010"),
    ("hex4", "unnormalised, least", "00000001"),
    ("hex4", "least normalised", "00100000"),
    ("hex4", "largest", "7FFFFFFF"),
    ("hex4", "most negative", "FFFFFFFF"),
    ("hex4", "plus zero", "00000000"),
    ("hex4", "minus zero", "80000000"),
    ("hex4", "zero fraction, characteristic 45", "45000000"),
    ("hex8", "one", "4110000000000000"),
    ("hex8", "one tenth", "401999999999999A"),
    ("hex8", "unnormalised", "4101010101010101"),
    ("hex8", "its normalised twin", "4010101010101010"),
    ("hex8", "unnormalised, least", "0000000000000001"),
    ("hex8", "largest", "7FFFFFFFFFFFFFFF"),
    ("hex8", "most negative", "FFFFFFFFFFFFFFFF"),
    ("hex8", "plus zero", "0000000000000000"),
    ("hex8", "minus zero", "8000000000000000"),
    ("hex8", "zero fraction, characteristic 45", "4500000000000000"),
    ("hex16", "one", "41100000000000003300000000000000"),
    ("hex16", "one and 16**-28", "41100000000000003300000000000001"),
    ("hex16", "one tenth", "401999999999999932999999999999A0"),
    ("hex16", "unnormalised", "41010101010101013301010101010101"),
    ("hex16", "unnormalised low half only", "41000000000000003300000000000001"),
    ("hex16", "low half's own sign ignored", "4110000000000000B300000000000000"),
    ("hex16", "largest", "7FFFFFFFFFFFFFFF71FFFFFFFFFFFFFF"),
    ("hex16", "most negative", "FFFFFFFFFFFFFFFFF1FFFFFFFFFFFFFF"),
    ("hex16", "plus zero", "00000000000000000000000000000000"),
    ("hex16", "minus zero", "80000000000000008000000000000000"),
]

DIGITS = {4: 7, 8: 16, 16: 19}


def round64(value):
    """A nonzero positive Fraction rounded to 64 significant bits, to nearest
    with ties to even: (significand, exponent) with value = m * 2**e."""
    e = value.numerator.bit_length() - value.denominator.bit_length()
    while Fraction(2) ** e > value:
        e -= 1
    while Fraction(2) ** (e + 1) <= value:
        e += 1
    scaled = value / Fraction(2) ** (e - 63)
    m = scaled.numerator // scaled.denominator
    rest = scaled - m
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and m % 2 == 1):
        m += 1
    if m == 1 << 64:
        m >>= 1
        e += 1
    return m, e - 63


def decode(fmt, image):
    """What the library decodes: ("number", negative, m, e) for (-1)**s * m *
    2**e exactly (m < 2**64), ("zero", negative), ("inf", negative),
    ("nan", negative) or ("inexact",)."""
    bits = int(image, 16)
    size = len(image) // 2
    negative = bits >> (8 * size - 1) == 1
    if fmt.startswith("ieee"):
        exp_bits, frac_bits = {4: (8, 23), 8: (11, 52), 16: (15, 112)}[size]
        biased = (bits >> frac_bits) & ((1 << exp_bits) - 1)
        fraction = bits & ((1 << frac_bits) - 1)
        bias = (1 << (exp_bits - 1)) - 1
        if biased == (1 << exp_bits) - 1:
            return ("inf", negative) if fraction == 0 else ("nan", negative)
        if biased == 0 and fraction == 0:
            return ("zero", negative)
        if biased == 0:
            # A 16-byte subnormal: exact in the host's units (2^-16445), or
            # from 2^-16383 up rounded to them (to nearest, ties to even);
            # otherwise refused.
            if size == 16 and fraction % (1 << 49) != 0 and fraction < (1 << 111):
                return ("inexact",)
            if size == 16:
                m, rest = fraction >> 49, fraction & ((1 << 49) - 1)
                if rest > 1 << 48 or (rest == 1 << 48 and m & 1):
                    m += 1
                return ("number", negative, m, 1 - bias - frac_bits + 49)
            return ("number", negative, fraction, 1 - bias - frac_bits)
        significand = (1 << frac_bits) | fraction
        exponent = biased - bias - frac_bits
        if size == 16:
            # Rounded to the 64 significand bits of the host's long double
            # (to nearest, ties to even), as gcc converts a __float128; a
            # value that would round past the host's largest keeps its top
            # 64 bits.
            m, e = round64(Fraction(significand) * Fraction(2) ** exponent)
            if e + 63 > 16383:
                m, e = significand >> 49, exponent + 49
            return ("number", negative, m, e)
        return ("number", negative, significand, exponent)
    # Hexadecimal floating point.
    if size in (4, 8):
        fbits = 24 if size == 4 else 56
        characteristic = (bits >> fbits) & 0x7F
        fraction = bits & ((1 << fbits) - 1)
        if fraction == 0:
            return ("zero", negative)
        return ("number", negative, fraction, 4 * (characteristic - 64) - fbits)
    high = bits >> 64
    low = bits & ((1 << 64) - 1)
    characteristic = (high >> 56) & 0x7F
    hf = high & ((1 << 56) - 1)
    lf = low & ((1 << 56) - 1)
    if hf == 0 and lf == 0:
        return ("zero", negative)
    exponent = 4 * (characteristic - 64)
    value = Fraction(hf) * Fraction(2) ** (exponent - 56) + Fraction(lf) * Fraction(2) ** (exponent - 112)
    m, e = round64(value)
    return ("number", negative, m, e)


def printed(rows):
    """glibc's "%.*LE" of each decoded number, from a program gcc compiles."""
    lines = []
    for digits, (kind, negative, m, e) in rows:
        lines.append("    show(%d, %d, %dULL, %d);" % (digits, 1 if negative else 0, m, e))
    program = r"""
#include <math.h>
#include <stdio.h>
static void show(int digits, int negative, unsigned long long m, int e)
{
    long double v = ldexpl((long double)m, e);
    if (negative)
        v = -v;
    printf("%.*LE\n", digits, v);
}
int main(void)
{
""" + "\n".join(lines) + "\n    return 0;\n}\n"
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "p.c")
        binary = os.path.join(work, "p")
        with open(source, "w") as f:
            f.write(program)
        subprocess.run(["gcc", "-O0", "-o", binary, source, "-lm"], check=True)
        out = subprocess.run([binary], check=True, capture_output=True, text=True).stdout
    return out.split("\n")[: len(rows)]


def comp_form(text):
    """[sign]d.dddE+-xx as sign "." digits "E" sign exponent raised by one."""
    sign = "-" if text.startswith("-") else "+"
    body = text.lstrip("+-")
    mantissa, exponent = body.split("E")
    digits = mantissa.replace(".", "")
    exp = int(exponent)
    width = len(exponent.lstrip("+-"))
    if set(digits) != {"0"}:
        exp += 1
    exp_digits = str(abs(exp)).rjust(width, "0")
    return "%s.%sE%s%s" % (sign, digits, "-" if exp < 0 else "+", exp_digits)


def special(kind, negative):
    word = {"zero": None, "inf": "INF", "nan": "NAN"}[kind]
    return ("-" if negative else "") + word


def main():
    rows = []
    numbers = []
    for fmt, label, image in IMAGES:
        size = len(image) // 2
        d = decode(fmt, image)
        rows.append((fmt, label, image, size, d))
        if d[0] == "number":
            numbers.append((DIGITS[size], d))
    texts = iter(printed(numbers))
    with open(OUT, "w") as out:
        out.write("# Written by tests/api/gen/gen_float_images.py; do not edit.\n")
        out.write("# format|what|stored image|representation 1|representation 8 (!inexact: refused)\n")
        for fmt, label, image, size, d in rows:
            if size == 16:
                rep1 = "X'%s' X'%s'" % (image[:16], image[16:])
            else:
                rep1 = "X'%s'" % image
            if d[0] == "number":
                rep8 = comp_form(next(texts))
            elif d[0] == "zero":
                rep8 = ("-" if d[1] else "+") + "." + "0" * (DIGITS[size] + 1) + "E+00"
            elif d[0] == "inexact":
                rep8 = "!inexact"
            else:
                rep8 = special(d[0], d[1])
            out.write("%s|%s|%s|%s|%s\n" % (fmt, label, image, rep1, rep8))
    print("wrote", os.path.normpath(OUT), len(rows), "rows")


if __name__ == "__main__":
    sys.exit(main())
