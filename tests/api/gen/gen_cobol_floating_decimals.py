#!/usr/bin/env python3
"""COBOL floating results meeting decimal receivers and decimal operands,
against GnuCOBOL.

A COBOL statement that computes in floating point from decimal values (a
floating literal such as 0.7E0, a power with a fractional exponent, and
arithmetic over these and decimal items) gives the decimal value a COBOL
program computes: 0.7E0 * 3 into S9(3)V999 is 2.100, 1.69 ** 0.5 into
S9V99 is 1.30, where the nearest binary values lie just below them. A
COMP-1 or COMP-2 item keeps its stored value, cut as a MOVE cuts (MOVE F2
TO R3V3 with F2 holding 0.7 is 0.699). Conditions compare the two sides at
one precision: 1.69 ** 0.5 = 1.3 holds.

Every statement and condition is run by cobc (GnuCOBOL 3.1.2) in one
program. A statement stores into a DISPLAY item of the receiver's picture
(or the edited receiver itself) and displays it; the digits shown are
turned into the receiver's bytes in its own usage (zoned, packed, binary,
national), an edited text into code page 1047. The COMP-1 and COMP-2 items
hold values GnuCOBOL reads exactly (0.5, 2.75) or whose hexadecimal
floating-point image and GnuCOBOL's IEEE image cut to the same digits in a
receiver (only such receivers take them), so that GnuCOBOL's IEEE items
answer for the debuggee's hexadecimal ones (GnuCOBOL's COMP-2 VALUE 0.22
holds 0.21999999999999997, a double below the nearest, so 0.22 is not
used). Arithmetic with such an item takes the exact value it holds, as
GnuCOBOL's does: FH * D3 with FH holding 0.5 and D3 0.7 is 0.35.

Writes ../data/cobol_floating_decimals.prog (the program) and
../data/cobol_floating_decimals.txt: I the initial items, S a statement and
the receiver's bytes after it, C a condition and T or F (tab-separated).
Run by loaded/CobolFloatingDecimalsTest.cpp.

Run: python3 gen_cobol_floating_decimals.py
"""
import os
import sys
import tempfile
from decimal import Decimal
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "gen"))
from cobol_oracle import cp1047, hfp, run_cobol  # noqa: E402

DATA = os.path.join(HERE, "..", "data")

# Receivers: name, picture, usage (Z zoned, P packed, B binary, N national
# with a leading separate sign, E edited), integer digits, decimals, signed.
RECEIVERS = [("R1V2", "S9V99", "Z", 1, 2, True), ("R3V3", "S9(3)V999", "Z", 3, 3, True),
             ("R3V15", "S9(3)V9(15)", "Z", 3, 15, True), ("R2V4", "S99V9(4)", "Z", 2, 4, True),
             ("U3V3", "9(3)V999", "Z", 3, 3, False), ("P5V2", "S9(5)V99", "P", 5, 2, True),
             ("P8V23", "S9(8)V9(23)", "P", 8, 23, True), ("B5V4", "S9(5)V9(4)", "B", 5, 4, True),
             ("B4V14", "S9(4)V9(14)", "B", 4, 14, True), ("N3V3", "S9(3)V999", "N", 3, 3, True),
             ("E1", "-ZZ9.999", "E", 3, 3, True), ("E2", "ZZ9.99-", "E", 3, 2, True)]
USAGE = {"Z": "", "P": " COMP-3", "B": " COMP", "N": " USAGE NATIONAL SIGN LEADING SEPARATE", "E": ""}
# Decimal operands: name, picture and usage, value.
OPERANDS = [("D3", "PIC S9(3)V999", "0.7"), ("DZ", "PIC S9V9", "1.5"), ("DP", "PIC S9(3)V99 COMP-3", "1.30"),
            ("DB", "PIC S9(3)V99 COMP", "2.25"), ("DN", "PIC S9(3)V9(3) USAGE NATIONAL SIGN LEADING SEPARATE", "1.728"),
            ("D0", "PIC S9(3)", "0")]
# Floating items: name, usage, value.
FLOATING = [("F2", "COMP-2", "0.7"), ("F1", "COMP-1", "1.3"), ("FH", "COMP-2", "0.5"), ("G2", "COMP-2", "2.75")]

# Short decimals whose powers to a fraction are short decimals again.
ROOTS = ["1.3", "1.2", "0.7", "0.5", "1.1", "2.5", "0.03", "1.05", "12.5", "0.9", "0.01", "1.728"]
FRACTIONS = [(1, 2), (3, 2), (5, 2), (-1, 2), (1, 4), (3, 4), (5, 4), (-3, 4)]
LITERALS = ["0.7E0", "1.3E0", "0.22E0", "1.728E0", "0.1E0", "2.675E0", "0.0001E0", "123.456E0", "9.99E0", "0.35E0",
            "7.0E-1", "0.0007E3", "-0.7E0", "-1.3E0", "5.005E0", "0.29E1", "-0.220E0"]
LITERAL_FORMS = ["MOVE {L} TO {R}", "COMPUTE {R} = {L}", "COMPUTE {R} = {L} + 0", "COMPUTE {R} = {L} * 3",
                 "COMPUTE {R} = {L} + 0.1E0", "COMPUTE {R} = {L} - 0.05", "COMPUTE {R} = {L} / 4",
                 "COMPUTE {R} = 3 * {L}", "COMPUTE {R} = DZ * {L}", "COMPUTE {R} = {L} * DP",
                 "COMPUTE {R} = - {L}", "COMPUTE {R} = {L} * DN + D3"]
COMBINED = ["1.44 ** 1.5 * 3", "1.69 ** 0.5 + 0.7E0", "1.21 ** 0.5 * 1.1E0", "2.25 ** 0.5 / 3", "(0.7E0 * 3) ** 2",
            "0.49 ** 0.5 * 3", "1.69 ** 0.5 - 1.3", "DB ** 0.5 * DZ", "DB ** 1.5", "DN ** 0.5 * 2", "1.0201 ** 0.5",
            "0.0001 ** 0.5", "1.69 ** 0.5 * 0.7E0 * 3", "(1.44 ** 0.5) ** 3", "0.7E0 * 3 / 7.0E-1"]
FLOAT_FORMS = ["MOVE {F} TO {R}", "COMPUTE {R} = {F} * 3", "COMPUTE {R} = {F} + 0.7E0", "COMPUTE {R} = {F} + 0",
               "COMPUTE {R} = {F} * D3"]
# Conditions: a floating side, decimal sides meeting it.
CONDITIONS = [("1.69 ** 0.5", ["1.3", "1.29", "1.31", "DP"]), ("0.7E0", ["D3", "0.7", "0.69", "0.701"]),
              ("0.7E0 * 3", ["2.1", "2.09"]), ("1.44 ** 1.5", ["1.728", "DN"]), ("0.0001 ** 0.5", ["0.01"]),
              ("1.3E0", ["DP", "1.3"]), ("0.22E0", ["0.22"]), ("1.728E0", ["DN", "1.728"]),
              ("DB ** 0.5", ["DZ", "1.5"]), ("1.44 ** 1.5 * 3", ["5.184"]), ("F2", ["0.7", "D3"]),
              ("FH", ["0.5", "0.7E0"]), ("F2 * 3", ["2.1"])]
RELATIONS = ["=", "NOT =", "<", ">", "<=", ">="]


def exact_float(value, usage):
    """The value a floating item holds, exactly: its IEEE image under
    GnuCOBOL and its hexadecimal image in the debuggee."""
    import struct
    ieee = Fraction(struct.unpack("<f" if usage == "COMP-1" else "<d",
                                  struct.pack("<f" if usage == "COMP-1" else "<d", float(value)))[0])
    image = hfp(Fraction(Decimal(value)), 4 if usage == "COMP-1" else 8, rounded=True)
    size = len(image)
    sign = -1 if image[0] & 0x80 else 1
    exponent = (image[0] & 0x7F) - 64
    fraction = Fraction(int.from_bytes(image[1:], "big"), 256 ** (size - 1))
    return ieee, sign * fraction * Fraction(16) ** exponent


def cut_digits(value, integers, decimals):
    scaled = abs(value) * 10 ** decimals
    t = scaled.numerator // scaled.denominator
    return t % 10 ** (integers + decimals)


def image(digits_value, negative, receiver, text=None):
    name, picture, usage, integers, decimals, signed = receiver
    if usage == "E":
        return cp1047(text.encode("latin-1")).hex().upper()
    digits = str(digits_value).zfill(integers + decimals)
    negative = negative and signed and digits_value != 0
    if usage == "Z":
        zone = "D" if negative else "C" if signed else "F"
        return "".join("F" + d for d in digits[:-1]) + zone + digits[-1]
    if usage == "P":
        if len(digits) % 2 == 0:
            digits = "0" + digits
        return digits + ("D" if negative else "C")
    if usage == "B":
        size = 2 if len(digits) <= 4 else 4 if len(digits) <= 9 else 8
        n = -digits_value if negative else digits_value
        return (n % 2 ** (8 * size)).to_bytes(size, "big").hex().upper()
    return ("002D" if negative else "002B") + "".join("00" + format(0x30 + int(d), "02X") for d in digits)


def statements():
    rows = []
    receivers = {r[0]: r for r in RECEIVERS}
    for root in ROOTS:
        r = Decimal(root)
        for k, q in FRACTIONS:
            base = r ** q
            exponent = Decimal(k) / Decimal(q)
            text_base = format(base.normalize(), "f")
            text_exponent = format(exponent.normalize(), "f")
            if len(text_base.replace(".", "").lstrip("0")) > 18:
                continue
            for name in receivers:
                rows.append(f"COMPUTE {name} = {text_base} ** {text_exponent}")
    for literal in LITERALS:
        for form in LITERAL_FORMS:
            for name in ("R3V3", "R1V2", "U3V3", "P5V2", "B5V4", "N3V3", "E1", "E2", "R3V15", "P8V23"):
                rows.append(form.format(L=literal, R=name))
    for expression in COMBINED:
        for name in receivers:
            rows.append(f"COMPUTE {name} = {expression}")
    for item, usage, value in FLOATING:
        # Only receivers where the item's IEEE image (GnuCOBOL's) and its
        # hexadecimal image (the debuggee's) cut alike, alone, tripled and
        # with 0.7 or D3 added or multiplied: GnuCOBOL answers for the
        # debuggee there alone.
        ieee, hexadecimal = exact_float(value, usage)
        near = [lambda x: x, lambda x: x * 3, lambda x: x + Fraction(7, 10), lambda x: x * Fraction(7, 10)]
        for form in FLOAT_FORMS:
            for name, r in receivers.items():
                if all(cut_digits(f(ieee), r[3], r[4]) == cut_digits(f(hexadecimal), r[3], r[4]) for f in near):
                    rows.append(form.format(F=item, R=name))
    return rows


def conditions():
    rows = []
    for side, others in CONDITIONS:
        for other in others:
            for relation in RELATIONS:
                rows.append(f"{side} {relation} {other}")
                rows.append(f"{other} {relation} {side}")
    return rows


def main():
    receivers = {r[0]: r for r in RECEIVERS}

    declarations = []
    for name, picture, usage, _, _, _ in RECEIVERS:
        declarations.append((name, f"PIC {picture}{USAGE[usage]}", "" if usage == "E" else " VALUE 0"))
    for name, clause, value in OPERANDS:
        declarations.append((name, clause, f" VALUE {value}"))
    for name, usage, value in FLOATING:
        declarations.append((name, usage, f" VALUE {value}"))

    program = ["language cobol",
               "      * made by gen/gen_cobol_floating_decimals.py beside cobol_floating_decimals.txt; do not edit"]
    program += [f"       77 {n} {c}{v}." for n, c, v in declarations]
    # Receivers GnuCOBOL has no picture for (external floating point,
    # national ones): CobolFloatingDecimalsTest.cpp pins their edits of the
    # exact decimal.
    program += ["       77 XF PIC -9.999E-99.", "       77 XN PIC -9.999E-99 USAGE NATIONAL.",
                "       77 NE PIC -ZZ9.999 USAGE NATIONAL."]

    # The cobc program: the receivers as DISPLAY twins (edited as they are),
    # national operands as DISPLAY ones.
    source = ["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. FLOATDEC.", "       DATA DIVISION.",
              "       WORKING-STORAGE SECTION."]
    for name, picture, usage, _, _, _ in RECEIVERS:
        source.append(f"       77 {name} PIC {picture}{'' if usage == 'E' else ' VALUE 0'}.")
    for name, clause, value in OPERANDS:
        clause = clause.replace(" USAGE NATIONAL SIGN LEADING SEPARATE", "")
        source.append(f"       77 {name} {clause} VALUE {value}.")
    for name, usage, value in FLOATING:
        source.append(f"       77 {name} {usage} VALUE {value}.")
    source.append("       PROCEDURE DIVISION.")
    stmts = statements()
    conds = conditions()
    for text in stmts:
        receiver = text.split()[1] if text.startswith("COMPUTE") else text.split()[-1]
        source.append(f"           MOVE ZERO TO {receiver}")
        source.append(f"           {text}")
        source.append(f"           DISPLAY {receiver}")
    for text in conds:
        source += [f"           IF {text}", "              DISPLAY 'T'", "           ELSE", "              DISPLAY 'F'",
                   "           END-IF"]
    source.append("           STOP RUN.")
    with tempfile.TemporaryDirectory() as work:
        lines = run_cobol("\n".join(source) + "\n", work, (), "floatdec").split("\n")

    def initial_image(name):
        for r in RECEIVERS:
            if r[0] == name:
                return image(0, False, r, " " * len(r[1]))
        return None

    out = ["# generated by gen/gen_cobol_floating_decimals.py from GnuCOBOL 3.1.2; do not edit",
           "# I items | S statement items | C condition T|F (tab-separated)"]
    out.append("I\t" + " ".join(f"{r[0]}={initial_image(r[0])}" for r in RECEIVERS))
    at = 0
    for text in stmts:
        shown = lines[at]
        at += 1
        name = text.split()[1] if text.startswith("COMPUTE") else text.split()[-1]
        r = receivers[name]
        if r[2] == "E":
            out.append(f"S\t{text}\t{name}={image(0, False, r, shown)}")
            continue
        s = shown.strip()
        negative = s.startswith("-")
        digits = int(s.lstrip("+-").replace(".", ""))
        out.append(f"S\t{text}\t{name}={image(digits, negative, r)}")
    for text in conds:
        answer = lines[at].strip()
        at += 1
        if answer not in ("T", "F"):
            sys.exit(f"{text}: {answer}")
        out.append(f"C\t{text}\t{answer}")
    with open(os.path.join(DATA, "cobol_floating_decimals.prog"), "w") as f:
        f.write("\n".join(program) + "\n")
    with open(os.path.join(DATA, "cobol_floating_decimals.txt"), "w") as f:
        f.write("\n".join(out) + "\n")
    print(len(stmts), "statements,", len(conds), "conditions")


if __name__ == "__main__":
    main()
