#!/usr/bin/env python3
"""What GnuCOBOL answers for COBOL arithmetic whose intermediate results drop
fraction digits or whose receivers cut high-order digits, and for numeric
literals of more than 31 digits that hold no more than 31 significant ones
(leading zeros, those that start a fraction without integer digits too,
zeros at the end of the fraction) or meet a floating-point item.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below; a condition row displays T or F, a statement row the bytes
of the whole record after the statement, turned into the image a mainframe
compiler gives the same values. Every statement row's receiver is checked
against Python's decimal module first (the exact value, cut toward zero to
the receiver's places and its picture's digits), so that no answer of the
compiler's own precision is frozen. The table, ../data/cobol_intermediates.txt,
is run by CobolIntermediatesTest.cpp through the entry points in programs of
32- and 64-bit addresses.

Lines of the table as in the other record tables (CobolRecordTable.h):
"program <entry>", then "cond|<item>|<text>|T or F|" and
"stmt|<item>|<text>|<hex>|", the item being the receiver checked.
"""
import os
import struct
import sys
from decimal import Decimal, getcontext, ROUND_DOWN

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows  # noqa: E402

getcontext().prec = 100

# name, clause, kind, length (kinds as in cobol_oracle.mainframe_image),
# and for a decimal receiver its digits and places.
RECORD = [
    ("PK", "PIC S9(5)V9(3) COMP-3 VALUE 1234.567", "P", 5, (8, 3)),
    ("BI", "PIC S9(4) COMP VALUE -7", "B", 2, None),
    ("R30", "PIC S9V9(30) COMP-3 VALUE 0", "P", 16, (31, 30)),
    ("R30Z", "PIC S9V9(30) VALUE 0", "ZS", 31, (31, 30)),
    ("P5", "PIC S9(5)V9(3) COMP-3 VALUE 0", "P", 5, (8, 3)),
    ("BIG2", "PIC 9(31) COMP-3 VALUE 9999999999999999999999999999999", "P", 16, None),
    ("R31", "PIC S9(31) COMP-3 VALUE 0", "P", 16, (31, 0)),
    ("RATE", "COMP-2 VALUE 1.5", "F8", 8, None),
    ("BQ", "PIC S9(2)V9(16) COMP VALUE -12.3456789012345678", "B", 8, None),
    ("BE", "PIC S9(18) COMP VALUE -999999999999999999", "B", 8, None),
    ("P2", "PIC S9(7)V99 COMP-3 VALUE 0", "P", 5, (9, 2)),
]
VALUES = {"PK": Decimal("1234.567"), "BI": Decimal(-7), "BIG2": Decimal(10 ** 31 - 1), "RATE": Decimal("1.5"),
          "BQ": Decimal("-12.3456789012345678"), "BE": Decimal(-999999999999999999)}

Z = "0"
ROWS = [
    # A quotient whose integer digits fit: the receiver's picture cuts them,
    # no size error; the intermediate keeps the receiver's 30 places.
    ("stmt", "R30", "COMPUTE R30 = PK / BI", "PK / BI"),
    ("stmt", "R30", "COMPUTE R30 = PK / 7", "PK / 7"),
    ("stmt", "R30Z", "COMPUTE R30Z = PK / BI", "PK / BI"),
    ("stmt", "R30", "COMPUTE R30 = PK / BI + 1", "PK / BI + 1"),
    ("stmt", "R30", "COMPUTE R30 = 1 / 3", "Decimal(1) / 3"),
    ("stmt", "R30", "COMPUTE R30 = BI / 3", "BI / 3"),
    ("stmt", "R31", "COMPUTE R31 = BIG2 / 3", "BIG2 / 3"),
    ("stmt", "R31", "COMPUTE R31 = BIG2 / BI", "BIG2 / BI"),
    ("stmt", "P5", "COMPUTE P5 = PK / BI", "PK / BI"),
    ("stmt", "P5", "COMPUTE P5 = PK * 1000 / BI", "PK * 1000 / BI"),
    ("stmt", "P5", "COMPUTE P5 = PK * PK", "PK * PK"),
    # Binary (and literal) operands of at most 18 digits divided in binary:
    # a divisor raised to the dividend's 16 places past 64 bits leaves a
    # zero quotient, not the low bits of the raised divisor's (0.03).
    ("stmt", "P2", "COMPUTE P2 = BQ / BE", "BQ / BE"),
    ("stmt", "P2", "COMPUTE P2 = BE / 999999999999 * BQ / BE", None),
    ("stmt", "P2", "COMPUTE P2 = BQ / 999999999999", "BQ / 999999999999"),
    ("stmt", "P2", "COMPUTE P2 = -12.3456789012345678 / 999999999999999999",
     "Decimal('-12.3456789012345678') / 999999999999999999"),
    ("stmt", "P2", "COMPUTE P2 = BQ / 9", "BQ / 9"),
    ("stmt", "P2", "COMPUTE P2 = BQ / -7", "BQ / -7"),
    # (PK / BI < -176.366 is left out: a condition's intermediate keeps the
    # places of its operands, three here, as the mainframe compiler's does.)
    ("cond", "", "PK / BI > -176.367", None),
    # Literals of more than 31 digits of which no more than 31 count.
    ("stmt", "P5", "MOVE " + Z * 12 + "12.5" + Z * 22 + " TO P5", "Decimal('12.5')"),
    ("stmt", "P5", "MOVE -" + Z * 27 + "1234.567" + Z * 4 + " TO P5", "Decimal('-1234.567')"),
    ("stmt", "R31", "COMPUTE R31 = " + Z * 37 + "1 + 1", "Decimal(2)"),
    ("stmt", "R31", "COMPUTE R31 = BIG2 - " + Z * 7 + "9" * 31, "Decimal(0)"),
    ("stmt", "R30", "MOVE ." + "3" * 30 + Z * 7 + " TO R30", "Decimal('." + "3" * 30 + "')"),
    ("cond", "", "PK = " + Z * 25 + "1234.5670000", None),
    ("cond", "", "PK < " + Z * 25 + "1234.5670001", None),
    # A quotient of 31 integer digits fits (one of 32 is a size error).
    ("stmt", "R31", "COMPUTE R31 = BIG2 / 1.0", "BIG2"),
    # Without integer digits the zeros that start a fraction do not count:
    # the literal keeps its exact value, cut by the receiver.
    ("stmt", "P5", "MOVE 0." + Z * 33 + "1 TO P5", "Decimal(0)"),
    ("stmt", "R30", "MOVE ." + Z * 5 + "1234567890123456789012345678 TO R30",
     "Decimal('." + Z * 5 + "1234567890123456789012345678')"),
    ("cond", "", "P5 = 0." + Z * 33 + "1", None),
    ("cond", "", "P5 < 0." + Z * 33 + "1", None),
    ("cond", "", "PK > -." + Z * 34 + "7", None),
    # Literals of more than 31 significant digits meet floating point.
    ("stmt", "RATE", "MOVE 1." + Z * 35 + "1 TO RATE", None),
    ("stmt", "RATE", "COMPUTE RATE = RATE + 1." + Z * 35 + "1", None),
    ("cond", "", "RATE < 3.14159265358979323846264338327950288", None),
    ("cond", "", "3.14159265358979323846264338327950288 > RATE", None),
]


def record_lines(indent="       "):
    return [indent + "01 REC."] + [f"{indent}   05 {name} {clause}." for name, clause, _, _, _ in RECORD]


def receiver_image(name, value):
    """The bytes of a decimal receiver holding value cut to its picture."""
    kind, length, (digits, places) = next((k, n, s) for nm, _, k, n, s in RECORD if nm == name)
    cut = value.quantize(Decimal(1).scaleb(-places), rounding=ROUND_DOWN)
    units = int(abs(cut).scaleb(places)) % 10 ** digits
    text = str(units).rjust(digits, "0")
    negative = cut < 0 and units != 0
    if kind == "P":
        nibbles = text.rjust(2 * length - 1, "0") + ("D" if negative else "C")
        return nibbles
    zoned = "".join("F" + d for d in text[:-1]) + ("D" if negative else "C") + text[-1]
    return zoned


def check(rows_file):
    """Each statement row's receiver against the exact value (decimal)."""
    offsets = {}
    at = 0
    for name, _, _, length, _ in RECORD:
        offsets[name] = (at, length)
        at += length
    names = {k: v for k, v in VALUES.items()}
    with open(rows_file) as f:
        lines = [l.rstrip("\n").split("|") for l in f if l.startswith("stmt|")]
    for (kind, item, text, exact), line in zip([r for r in ROWS if r[0] == "stmt"], lines):
        if exact is None:
            continue
        value = eval(exact, {"Decimal": Decimal}, names)
        at, length = offsets[item]
        got = line[3][2 * at:2 * (at + length)]
        want = receiver_image(item, value)
        if got != want:
            sys.exit(f"{text}: GnuCOBOL gives {got}, the exact value cut gives {want}")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "data", "cobol_intermediates.txt")
    layout = [(kind, length) for _, _, kind, length, _ in RECORD]
    rows = [(kind, item, text) for kind, item, text, _ in ROWS]
    freeze_rows(target, "gen_cobol_intermediates.py", record_lines(), [], rows, layout, "cp037")
    check(target)


if __name__ == "__main__":
    main()
