#!/usr/bin/env python3
"""What GnuCOBOL answers for condition names under OCCURS items, for COBOL
arithmetic near 31 digits, and for floating-point values moved or computed
into fixed-point items.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below: after the row's setup statements (if any), a condition row
displays T or F, a statement row displays the bytes of the whole record after
the statement. The bytes are turned into the image a mainframe compiler gives
the same values (EBCDIC text and zoned digits, hexadecimal floating point;
packed and big-endian binary as they are) and frozen into
../data/cobol_occurs_digits.txt, which CobolOccursDigitsTest.cpp runs through
the entry points, in programs of 32- and 64-bit addresses, against a program
file of the same record.

Every floating-point value of the record is exact in binary and in
hexadecimal floating point (2.75, -0.125, ...): a cut toward zero then gives
the same digits in both, and a rounding would give others.

Lines of the table: "program <entry>" (the record, in program-file form),
"extra <entry>" (items the program file adds after the record, which
GnuCOBOL does not hold as the mainframe does: national digits, external
floating point; the test checks moves with them by hand), then
"cond|<item>|<text>|T or F|<setup>" and "stmt|<item>|<text>|<hex>|<setup>".
The item is 4, 5 or 6, the item of the fault the row shows; the setup, when
not empty, is statements separated by ";" run first.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows  # noqa: E402

# level, name, clause, kind, length: kind says how the bytes become the
# mainframe's: X text, Z zoned (unsigned), ZS zoned signed trailing, P
# packed, F4 and F8 floating point, G a group (its members carry the bytes).
# Level 88 entries follow their item (kind and length unused).
RECORD = [
    (5, "RATE", "COMP-2 VALUE 2.75", "F8", 8),
    (5, "NRATE", "COMP-2 VALUE -2.75", "F8", 8),
    (5, "Q", "COMP-2 VALUE -0.125", "F8", 8),
    (5, "R1", "COMP-1 VALUE 2.75", "F4", 4),
    (5, "A", "PIC 9(3) VALUE 0", "Z", 3),
    (5, "SA", "PIC S9(3) VALUE 0", "ZS", 3),
    (5, "D2", "PIC S9V99 VALUE 0", "ZS", 3),
    (5, "P2", "PIC S9(3)V99 COMP-3 VALUE 0", "P", 3),
    (5, "PU", "PIC 9(3) COMP-3 VALUE 0", "P", 2),
    (5, "E2", "PIC ZZ9.99- VALUE '  0.00 '", "X", 7),
    (5, "BIG", "PIC S9(31) COMP-3 VALUE -9999999999999999999999999999999", "P", 16),
    (5, "BIG2", "PIC 9(31) COMP-3 VALUE 9999999999999999999999999999999", "P", 16),
    (5, "R31", "PIC S9(31) COMP-3 VALUE 0", "P", 16),
    (5, "SUB", "PIC 9 VALUE 2", "Z", 1),
    (5, "FLAG-CH", "PIC X OCCURS 3 VALUE 'Y'", "X", 3),
    (88, "FLAG-ON", "VALUE 'Y'", "", 0),
    (88, "FLAG-OFF", "VALUES 'N', 'X' THRU 'Z'", "", 0),
    (5, "LV", "PIC 99 OCCURS 4 VALUE 5", "Z", 8),
    (88, "LV-LOW", "VALUES 0 THRU 4, 9", "", 0),
    (88, "LV-MID", "VALUES 5 THRU 8", "", 0),
    (5, "T2", "", "G", 0),
    (10, "ROW", "OCCURS 2", "G", 0),
    (15, "CELL", "PIC 9 OCCURS 3 VALUE 4", "Z", 6),
    (88, "CELL-HI", "VALUES 7 THRU 9", "", 0),
    (5, "TAIL", "PIC X(4) VALUE 'TAIL'", "X", 4),
]

EXTRA = [
    "01 NAT PIC 9(3) USAGE NATIONAL VALUE 0.",
    "01 NAT2 PIC 9V99 USAGE NATIONAL VALUE 0.",
    "01 EF PIC +9.99E+99 VALUE '+2.75E+00'.",
    "01 EFN PIC +9.999E+99 VALUE '-1.125E+00'.",
]

ROWS = [
    # 4: a condition name of a table's item, tested per occurrence: one
    # value, several values and THRU ranges, alphanumeric and numeric, a
    # table in a table, a variable subscript.
    ("cond", 4, "FLAG-ON(1)"), ("cond", 4, "FLAG-ON(2)", "MOVE 'N' TO FLAG-CH(2)"),
    ("cond", 4, "FLAG-ON(3)", "MOVE 'N' TO FLAG-CH(2)"), ("cond", 4, "FLAG-OFF(2)", "MOVE 'N' TO FLAG-CH(2)"),
    ("cond", 4, "FLAG-OFF(1)", "MOVE 'Z' TO FLAG-CH(1)"), ("cond", 4, "FLAG-OFF(1)", "MOVE 'W' TO FLAG-CH(1)"),
    ("cond", 4, "NOT FLAG-ON(3)", "MOVE 'X' TO FLAG-CH(3)"), ("cond", 4, "FLAG-ON(SUB)", "MOVE 'A' TO FLAG-CH(2)"),
    ("cond", 4, "FLAG-ON(SUB + 1)", "MOVE 'A' TO FLAG-CH(2)"),
    ("cond", 4, "LV-MID(1)"), ("cond", 4, "LV-LOW(1)"), ("cond", 4, "LV-LOW(3)", "MOVE 9 TO LV(3)"),
    ("cond", 4, "LV-LOW(4)", "MOVE 3 TO LV(4)"), ("cond", 4, "LV-MID(4)", "MOVE 3 TO LV(4)"),
    ("cond", 4, "LV-MID(3)", "MOVE 8 TO LV(3)"), ("cond", 4, "LV-LOW(2)", "MOVE 10 TO LV(2)"),
    ("cond", 4, "CELL-HI(2, 3)"), ("cond", 4, "CELL-HI(2, 3)", "MOVE 8 TO CELL(2, 3)"),
    ("cond", 4, "CELL-HI(1, 3)", "MOVE 8 TO CELL(2, 3)"), ("cond", 4, "CELL-HI(SUB, SUB)", "MOVE 9 TO CELL(2, 2)"),
    ("cond", 4, "FLAG-ON(1) AND LV-MID(2) AND NOT CELL-HI(1, 1)"),
    ("stmt", 4, "SET FLAG-OFF(2) TO TRUE"), ("stmt", 4, "SET LV-LOW(3) TO TRUE"),
    ("stmt", 4, "SET CELL-HI(1, 2) TO TRUE"),
    # 5: results of 31 digits, and comparisons of 31-digit items with
    # literals of decimal places (no digit of either dropped).
    ("stmt", 5, "COMPUTE R31 = BIG + 1"), ("stmt", 5, "COMPUTE R31 = BIG2 - 1"), ("stmt", 5, "COMPUTE R31 = BIG / 3"),
    ("stmt", 5, "COMPUTE R31 = BIG2 * 1"), ("stmt", 5, "COMPUTE R31 = BIG2 - 9999999999999999999999999999998"),
    ("stmt", 5, "COMPUTE R31 = BIG + BIG2"), ("cond", 5, "BIG < BIG2"),
    ("cond", 5, "BIG = -9999999999999999999999999999999"), ("cond", 5, "BIG = -999999999999999999999999999999.0"),
    ("cond", 5, "BIG2 > 999999999999999999999999999999.5"), ("cond", 5, "BIG < -999999999999999999999999999999.5"),
    ("cond", 5, "BIG2 - 1 < BIG2"),
    # 6: a floating-point value into packed, zoned and edited receivers is
    # cut toward zero, by MOVE and by COMPUTE of a floating expression.
    ("stmt", 6, "MOVE RATE TO A"), ("stmt", 6, "MOVE NRATE TO SA"), ("stmt", 6, "MOVE Q TO D2"),
    ("stmt", 6, "MOVE RATE TO P2"), ("stmt", 6, "MOVE Q TO P2"), ("stmt", 6, "MOVE NRATE TO PU"),
    ("stmt", 6, "MOVE R1 TO A"), ("stmt", 6, "MOVE RATE TO E2"), ("stmt", 6, "MOVE Q TO E2"),
    ("stmt", 6, "MOVE Q TO A"), ("stmt", 6, "MOVE Q TO SA"), ("stmt", 6, "COMPUTE A = RATE"),
    ("stmt", 6, "COMPUTE A = RATE * 2"), ("stmt", 6, "COMPUTE SA = NRATE * 3"), ("stmt", 6, "COMPUTE D2 = Q / 2"),
    ("stmt", 6, "COMPUTE P2 = RATE / 8"), ("stmt", 6, "COMPUTE E2 = NRATE / 8"), ("stmt", 6, "COMPUTE A = R1 + 0.5"),
    ("stmt", 6, "COMPUTE PU = RATE * RATE"), ("stmt", 6, "COMPUTE SA = Q * 8 - 0.5"),
]

EBCDIC = "cp037"  # the letters, digits and blank of code page 1047 are these
# Each item of the record that holds bytes: its kind and length.
LAYOUT = [(kind, length) for level, _, _, kind, length in RECORD if level != 88]


def record_lines(indent="       "):
    lines = [indent + "01 REC."]
    for level, name, clause, _, _ in RECORD:
        text = f"{level:02d} {name} {clause}".rstrip()
        depth = 5 if level == 88 else level
        lines.append(f"{indent}{'   ' * (depth // 5)}{'   ' if level == 88 else ''}{text}.")
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_occurs_digits.txt"), "gen_cobol_occurs_digits.py", record_lines(), EXTRA, ROWS, LAYOUT, EBCDIC)


if __name__ == "__main__":
    main()
