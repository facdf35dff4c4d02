#!/usr/bin/env python3
"""What GnuCOBOL answers for condition names (level 88) of elementary items
of every kind: zoned decimal with and without sign and decimal places (the
sign trailing, or leading and separate), packed and binary items, text
items with values shorter than the item, THRU ranges with negative bounds,
several values and ranges in one clause, figurative constants, items that
are table elements (subscripted by a literal or a data name); and SET
condition TO TRUE, which moves the first value into the item.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below: a condition row displays T or F, a statement row the
bytes of the whole record after the statement. The bytes are turned into
the image a mainframe compiler gives the same values (EBCDIC text, zoned
digits) and frozen into ../data/cobol_item_conditions.txt, which
CobolItemConditionsTest.cpp runs through the entry points, in programs of
32- and 64-bit addresses, against a program file of the same record. Text
ranges hold letters alone: the orders of ASCII and EBCDIC agree there.

Needs `cobc` on the path.

    python3 tests/api/gen/gen_cobol_item_conditions.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows, record_lines  # noqa: E402

# level, name, clause, kind, length (kind as mainframe_image takes it: X
# text, Z zoned unsigned, ZS zoned signed, P packed, B binary; None: a
# condition name).
RECORD = [
    (5, "N1", "PIC S9(3)V99 VALUE -1.50", "ZS", 5),
    (88, "N1-NEG", "VALUE -999.99 THRU -0.01", None, 0),
    (88, "N1-ONE", "VALUE 1.5 2.25 -1.5", None, 0),
    (88, "N1-ZERO", "VALUE ZERO", None, 0),
    (88, "N1-MIX", "VALUE 5 THRU 7.5 -3 100 THRU 200", None, 0),
    (5, "U2", "PIC 99 VALUE 7", "Z", 2),
    (88, "U2-LOW", "VALUE 0 THRU 9", None, 0),
    (88, "U2-ODD", "VALUE 1 3 5 7 9 11 THRU 15", None, 0),
    (5, "P3", "PIC S9(5) COMP-3 VALUE 12345", "P", 3),
    (88, "P3-BIG", "VALUE 10000 THRU 99999", None, 0),
    (88, "P3-NEG", "VALUE -99999 THRU -1", None, 0),
    (88, "P3-SET", "VALUE -42", None, 0),
    (5, "P4", "PIC 9(4)V9 COMP-3 VALUE 12.5", "P", 3),
    (88, "P4-HALF", "VALUE 0.5 12.5", None, 0),
    (88, "P4-R", "VALUE 0.1 THRU 0.9", None, 0),
    (5, "B4", "PIC S9(4) COMP VALUE -2", "B", 2),
    (88, "B4-NEG", "VALUE -9999 THRU -1", None, 0),
    (88, "B4-TWO", "VALUE 2 -2", None, 0),
    (5, "B9", "PIC 9(9) COMP VALUE 123456789", "B", 4),
    (88, "B9-MAX", "VALUE 999999999", None, 0),
    (88, "B9-R", "VALUE 100000000 THRU 200000000", None, 0),
    (5, "BV", "PIC S9(3)V9 COMP VALUE -12.5", "B", 2),
    (88, "BV-SET", "VALUE -0.5 THRU 0.5", None, 0),
    (5, "X5", "PIC X(5) VALUE 'HELLO'", "X", 5),
    (88, "X5-H", "VALUE 'HELLO' 'WORLD'", None, 0),
    (88, "X5-R", "VALUE 'A' THRU 'M'", None, 0),
    (88, "X5-SP", "VALUE SPACES", None, 0),
    (88, "X5-HI", "VALUE HIGH-VALUES", None, 0),
    (88, "X5-LO", "VALUE LOW-VALUE", None, 0),
    (88, "X5-Z", "VALUE ZEROS", None, 0),
    (88, "X5-SHORT", "VALUE 'HE'", None, 0),
    (5, "A3", "PIC A(3) VALUE 'ABC'", "X", 3),
    (88, "A3-ABC", "VALUE 'ABC' 'XYZ'", None, 0),
    (5, "TN", "PIC 99 OCCURS 3 VALUE 5", "Z", 6),
    (88, "TN-FIVE", "VALUE 5", None, 0),
    (88, "TN-R", "VALUE 10 THRU 20", None, 0),
    (5, "TP", "PIC S9(3) COMP-3 OCCURS 2 VALUE -7", "P", 4),
    (88, "TP-NEG", "VALUE -999 THRU -1", None, 0),
    (88, "TP-SET", "VALUE 8", None, 0),
    (5, "TX", "PIC XX OCCURS 2 VALUE 'AB'", "X", 4),
    (88, "TX-AB", "VALUE 'AB'", None, 0),
    (88, "TX-R", "VALUE 'B' THRU 'C'", None, 0),
    (5, "SL", "PIC S9(3) SIGN LEADING SEPARATE VALUE -12", "X", 4),
    (88, "SL-NEG", "VALUE -999 THRU -1", None, 0),
    (88, "SL-SET", "VALUE -7", None, 0),
    (5, "ST", "PIC S9(3) SIGN TRAILING VALUE -12", "ZS", 3),
    (88, "ST-SET", "VALUE 34 -1", None, 0),
    (5, "SUB", "PIC 9 VALUE 2", "Z", 1),
]

ROWS = [
    # Zoned decimal with a sign and decimal places: values of every scale.
    ("cond", "zoned", "N1-NEG"), ("cond", "zoned", "N1-ONE"), ("cond", "zoned", "N1-ZERO"),
    ("cond", "zoned", "N1-NEG", "MOVE -0.01 TO N1"), ("cond", "zoned", "N1-NEG", "MOVE 0 TO N1"),
    ("cond", "zoned", "N1-NEG", "MOVE -999.99 TO N1"), ("cond", "zoned", "N1-ONE", "MOVE 2.25 TO N1"),
    ("cond", "zoned", "N1-ONE", "MOVE 2.2 TO N1"), ("cond", "zoned", "N1-ZERO", "MOVE ZERO TO N1"),
    ("cond", "zoned", "N1-MIX", "MOVE 7.5 TO N1"), ("cond", "zoned", "N1-MIX", "MOVE 7.51 TO N1"),
    ("cond", "zoned", "N1-MIX", "MOVE -3 TO N1"), ("cond", "zoned", "N1-MIX", "MOVE 150.25 TO N1"),
    ("cond", "zoned", "N1-MIX", "MOVE 4.99 TO N1"),
    ("cond", "zoned", "U2-LOW"), ("cond", "zoned", "U2-ODD"), ("cond", "zoned", "U2-LOW", "MOVE 10 TO U2"),
    ("cond", "zoned", "U2-ODD", "MOVE 13 TO U2"), ("cond", "zoned", "U2-ODD", "MOVE 10 TO U2"),
    ("cond", "zoned", "U2-ODD", "MOVE 16 TO U2"),
    # Packed decimal.
    ("cond", "packed", "P3-BIG"), ("cond", "packed", "P3-NEG"), ("cond", "packed", "P3-NEG", "MOVE -1 TO P3"),
    ("cond", "packed", "P3-NEG", "MOVE -99999 TO P3"), ("cond", "packed", "P3-BIG", "MOVE 9999 TO P3"),
    ("cond", "packed", "P3-SET", "MOVE -42 TO P3"), ("cond", "packed", "P3-SET", "MOVE 42 TO P3"),
    ("cond", "packed", "P4-HALF"), ("cond", "packed", "P4-HALF", "MOVE 0.5 TO P4"),
    ("cond", "packed", "P4-R", "MOVE 0.5 TO P4"), ("cond", "packed", "P4-R", "MOVE 1 TO P4"),
    # Binary.
    ("cond", "binary", "B4-NEG"), ("cond", "binary", "B4-TWO"), ("cond", "binary", "B4-TWO", "MOVE 2 TO B4"),
    ("cond", "binary", "B4-TWO", "MOVE 3 TO B4"), ("cond", "binary", "B4-NEG", "MOVE 0 TO B4"),
    ("cond", "binary", "B9-MAX"), ("cond", "binary", "B9-R"), ("cond", "binary", "B9-MAX", "MOVE 999999999 TO B9"),
    ("cond", "binary", "B9-R", "MOVE 200000001 TO B9"), ("cond", "binary", "BV-SET"),
    ("cond", "binary", "BV-SET", "MOVE -0.5 TO BV"), ("cond", "binary", "BV-SET", "MOVE 0.6 TO BV"),
    # Text: shorter values padded with spaces, ranges, figurative constants.
    ("cond", "text", "X5-H"), ("cond", "text", "X5-R"), ("cond", "text", "X5-SP"), ("cond", "text", "X5-SHORT"),
    ("cond", "text", "X5-H", "MOVE 'WORLD' TO X5"), ("cond", "text", "X5-H", "MOVE 'WORL' TO X5"),
    ("cond", "text", "X5-R", "MOVE 'M' TO X5"), ("cond", "text", "X5-R", "MOVE 'MA' TO X5"),
    ("cond", "text", "X5-R", "MOVE 'A' TO X5"), ("cond", "text", "X5-SP", "MOVE SPACES TO X5"),
    ("cond", "text", "X5-HI", "MOVE HIGH-VALUES TO X5"), ("cond", "text", "X5-HI"),
    ("cond", "text", "X5-LO", "MOVE LOW-VALUES TO X5"), ("cond", "text", "X5-Z", "MOVE ZEROS TO X5"),
    ("cond", "text", "X5-Z", "MOVE '0' TO X5"), ("cond", "text", "X5-SHORT", "MOVE 'HE' TO X5"),
    ("cond", "text", "A3-ABC"), ("cond", "text", "A3-ABC", "MOVE 'XY' TO A3"),
    # Table elements.
    ("cond", "table", "TN-FIVE(1)"), ("cond", "table", "TN-FIVE(SUB)", "MOVE 15 TO TN(2)"),
    ("cond", "table", "TN-R(SUB)", "MOVE 15 TO TN(2)"), ("cond", "table", "TN-R(3)", "MOVE 15 TO TN(2)"),
    ("cond", "table", "TP-NEG(2)"), ("cond", "table", "TP-NEG(SUB)", "MOVE 0 TO TP(2)"),
    ("cond", "table", "TP-SET(1)", "MOVE 8 TO TP(1)"), ("cond", "table", "TX-AB(SUB)"),
    ("cond", "table", "TX-R(1)", "MOVE 'C' TO TX(1)"), ("cond", "table", "TX-R(2)", "MOVE 'CA' TO TX(2)"),
    ("cond", "table", "TX-R(2) OR TX-AB(1)"), ("cond", "table", "TN-FIVE OF TN(3)"),
    # Separate and trailing signs.
    ("cond", "sign", "SL-NEG"), ("cond", "sign", "SL-SET", "MOVE -7 TO SL"), ("cond", "sign", "SL-NEG", "MOVE 7 TO SL"),
    ("cond", "sign", "ST-SET"), ("cond", "sign", "ST-SET", "MOVE -1 TO ST"), ("cond", "sign", "ST-SET", "MOVE 34 TO ST"),
    # SET condition TO TRUE moves the first value (a range's low bound).
    ("stmt", "set", "SET N1-NEG TO TRUE"), ("stmt", "set", "SET N1-ONE TO TRUE"), ("stmt", "set", "SET N1-ZERO TO TRUE"),
    ("stmt", "set", "SET N1-MIX TO TRUE"), ("stmt", "set", "SET U2-ODD TO TRUE"), ("stmt", "set", "SET P3-NEG TO TRUE"),
    ("stmt", "set", "SET P3-SET TO TRUE"), ("stmt", "set", "SET P4-HALF TO TRUE"), ("stmt", "set", "SET P4-R TO TRUE"),
    ("stmt", "set", "SET B4-NEG TO TRUE"), ("stmt", "set", "SET B4-TWO TO TRUE"), ("stmt", "set", "SET B9-MAX TO TRUE"),
    ("stmt", "set", "SET BV-SET TO TRUE"), ("stmt", "set", "SET X5-R TO TRUE"), ("stmt", "set", "SET X5-HI TO TRUE"),
    ("stmt", "set", "SET X5-LO TO TRUE"), ("stmt", "set", "SET X5-Z TO TRUE"), ("stmt", "set", "SET X5-SHORT TO TRUE"),
    ("stmt", "set", "SET A3-ABC TO TRUE", "MOVE 'QQ' TO A3"), ("stmt", "set", "SET TN-R(SUB) TO TRUE"),
    ("stmt", "set", "SET TP-NEG(1) TO TRUE"), ("stmt", "set", "SET TP-SET(SUB) TO TRUE"),
    ("stmt", "set", "SET TX-R(2) TO TRUE"), ("stmt", "set", "SET SL-SET TO TRUE"), ("stmt", "set", "SET SL-NEG TO TRUE"),
    ("stmt", "set", "SET ST-SET TO TRUE", "MOVE 0 TO ST"),
]

# National items, which GnuCOBOL does not hold as the mainframe does: the
# test gives their answers.
EXTRA = [
    "01 NREC.",
    "05 NA PIC N(3) VALUE N'abc'.",
    "88 NA-ABC VALUE N'abc'.",
    "88 NA-R VALUE N'a' THRU N'b'.",
    "88 NA-SP VALUE SPACES.",
    "88 NA-SHORT VALUE N'ab'.",
    "05 ND PIC S9(3)V9 USAGE NATIONAL SIGN LEADING SEPARATE VALUE -12.5.",
    "88 ND-NEG VALUE -999.9 THRU -0.1.",
    "88 ND-SET VALUE 7.5.",
]

LAYOUT = [(kind, length) for _, _, _, kind, length in RECORD if kind is not None]
EBCDIC = "cp037"  # the letters, digits, blank and point of code page 1047 are these


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_item_conditions.txt"), "gen_cobol_item_conditions.py",
                record_lines(RECORD), EXTRA, ROWS, LAYOUT, EBCDIC)


if __name__ == "__main__":
    main()
