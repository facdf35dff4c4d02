#!/usr/bin/env python3
"""What GnuCOBOL answers for COBOL statements and conditions a programmer
tries on tables, floating items, edited receivers and packed quotients.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below: after the row's setup statements (if any), a condition row
displays T or F, a statement row displays the bytes of the whole record after
the statement (every item, the items after the receiver included). The bytes
are turned into the image a mainframe compiler gives the same values (EBCDIC
text and zoned digits, hexadecimal floating point; packed and big-endian
binary as they are) and frozen into ../data/cobol_users.txt, which
CobolUsersTest.cpp runs through the entry points, in programs of 32- and
64-bit addresses, against a program file of the same record.

Lines of the table: "program <entry>" (the record, in program-file form),
"extra <entry>" (items the program file adds after the record, which no row
may change: GnuCOBOL keeps no image of them), then
"cond|<fault>|<text>|T or F|<setup>" and "stmt|<fault>|<text>|<hex>|<setup>".
The fault is the number of the fault the row shows (0: a neighbouring case);
the setup, when not empty, is statements separated by ";" run first.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows, record_lines  # noqa: E402

# level, name, clause, kind, length: kind says how the bytes become the
# mainframe's: X text, Z zoned (unsigned), ZS zoned signed trailing, P
# packed, B binary, F4 and F8 floating point, G a group (its members carry
# the bytes).
RECORD = [
    (5, "F2", "COMP-2 VALUE -0.125", "F8", 8),
    (5, "F1", "COMP-1 VALUE -0.5", "F4", 4),
    (5, "F25", "COMP-2 VALUE -2.5", "F8", 8),
    (5, "BS", "PIC S9(4) COMP VALUE 7", "B", 2),
    (5, "B9", "PIC S9(9) COMP VALUE 7", "B", 4),
    (5, "AMT", "PIC S9(5)V99 COMP-3 VALUE -123.45", "P", 4),
    (5, "A", "PIC 9(3) VALUE 6", "Z", 3),
    (5, "ZS", "PIC S9(3)V99 VALUE -12.34", "ZS", 5),
    (5, "EDITED", "PIC ZZ,ZZ9.99 VALUE '    12.50'", "X", 9),
    (5, "E3", "PIC ZZZ9.99 VALUE '   1.00'", "X", 7),
    (5, "BU", "PIC 9(4) COMP VALUE 1234", "B", 2),
    (5, "AL", "PIC X(5) VALUE 'HELLO'", "X", 5),
    (5, "P1", "PIC S9(3)V9 COMP-3 VALUE 0", "P", 3),
    (5, "P3", "PIC S9(3)V999 COMP-3 VALUE 0", "P", 4),
    (5, "TINY", "PIC S9V9(9) COMP-3 VALUE -0.000000003", "P", 6),
    (5, "BIG", "PIC S9(11) COMP-3 VALUE 24005703824", "P", 6),
    (5, "SM", "PIC S9V9(8) COMP-3 VALUE -0.00000036", "P", 5),
    (5, "ONE", "PIC S9 COMP-3 VALUE 1", "P", 1),
    (5, "RATE", "COMP-2 VALUE 0", "F8", 8),
    (5, "RATE1", "COMP-1 VALUE 0", "F4", 4),
    (5, "SUB", "PIC 9(2) VALUE 2", "Z", 2),
    (5, "TBL", "PIC 99 OCCURS 3 INDEXED BY IX JX VALUE 5", "Z", 6),
    (5, "SEP", "PIC S9(3) VALUE -42", "ZS", 3),
    (5, "T2", "", "G", 0),
    (10, "ROW", "OCCURS 2 INDEXED BY RX", "G", 0),
    (15, "CELL", "PIC 9 OCCURS 3 INDEXED BY CX VALUE 4", "Z", 6),
    (5, "TAIL", "PIC X(4) VALUE 'TAIL'", "X", 4),
]

# Items of the program file only, after the record (national text GnuCOBOL
# does not hold as the mainframe does, items no row stores into): the
# refusals and the sweep of moves read them.
EXTRA = [
    "01 NX PIC N(3) VALUE N'abc'.",
    "01 N3 PIC N(3) VALUE N'123'.",
    "01 GNUM.",
    "   05 GN PIC X(8) VALUE '00000045'.",
    "01 AX PIC X(4) VALUE 'AB12'.",
    "01 EF PIC +9.9E+99 VALUE '+1.5E+01'.",
    "01 IDX INDEX.",
]

ROWS = [
    # 1: subscripts within their table, literal, variable, expression, both
    # dimensions of a table in a table (those outside are refused: the test
    # holds them).
    ("stmt", 1, "MOVE 99 TO TBL(3)"), ("stmt", 1, "MOVE 1 TO TBL(1)"), ("stmt", 1, "MOVE 7 TO TBL(SUB)"),
    ("stmt", 1, "MOVE 8 TO TBL(SUB + 1)"), ("stmt", 1, "COMPUTE A = TBL(3) + 1"),
    ("stmt", 1, "MOVE 9 TO CELL(2, 3)"), ("stmt", 1, "MOVE 9 TO CELL(SUB, 1)"),
    ("stmt", 1, "MOVE 9 TO CELL(1, SUB + 1)"), ("cond", 1, "TBL(SUB) = 5"), ("cond", 1, "CELL(2, 3) = 4"),
    # Index names (INDEXED BY): SET from a number, an item and another index
    # name, then used as subscripts and compared.
    ("cond", 0, "IX = 3", "SET IX TO 3"), ("cond", 0, "IX = 5", "SET IX TO TBL(1)"),
    ("cond", 0, "JX = 2", "SET IX TO 2;SET JX TO IX"), ("cond", 0, "IX < JX", "SET IX TO 1;SET JX TO SUB"),
    ("stmt", 1, "MOVE 7 TO TBL(IX)", "SET IX TO 3"), ("stmt", 1, "MOVE 8 TO TBL(JX)", "SET IX TO 2;SET JX TO IX"),
    ("stmt", 1, "COMPUTE A = TBL(IX) + 1", "SET IX TO SUB"), ("cond", 1, "TBL(IX) = 5", "SET IX TO 2"),
    ("stmt", 1, "MOVE 9 TO CELL(RX, CX)", "SET RX TO 2;SET CX TO SUB"),
    ("stmt", 1, "MOVE 9 TO CELL(RX, 3)", "SET RX TO 1"),
    # An index name set before or just past its table names that
    # occurrence (0, -2, 4) in comparisons and in SET of another index.
    ("cond", 0, "IX = 0", "SET IX TO 0"), ("cond", 0, "IX < 1", "SET IX TO 0"),
    ("cond", 0, "JX = 0", "SET IX TO 0;SET JX TO IX"), ("cond", 0, "IX = -2", "SET IX TO -2"),
    ("cond", 0, "IX < JX", "SET IX TO -2;SET JX TO 0"), ("cond", 0, "IX = 4", "SET IX TO 4"),
    ("cond", 0, "IX > 3", "SET IX TO 4"), ("cond", 0, "RX = 0", "SET CX TO 0;SET RX TO CX"),
    # 2: a negative COMP-1 or COMP-2 fraction into signed binary drops the
    # fraction toward zero.
    ("stmt", 2, "MOVE F2 TO BS"), ("stmt", 2, "MOVE F2 TO B9"), ("stmt", 2, "COMPUTE BS = F2"),
    ("stmt", 2, "MOVE F1 TO B9"), ("stmt", 2, "COMPUTE B9 = F1"), ("stmt", 0, "MOVE F25 TO BS"),
    ("stmt", 0, "COMPUTE B9 = F25"),
    # 5: statements that validated and then failed.
    # An index name takes LENGTH OF as an occurrence, and gives its
    # occurrence to floating and edited receivers.
    ("cond", 5, "IX = 5", "SET IX TO LENGTH OF AL"), ("cond", 5, "JX = 5", "MOVE LENGTH OF AL TO JX"),
    ("stmt", 5, "MOVE IX TO RATE", "SET IX TO 3"), ("stmt", 5, "COMPUTE RATE1 = IX", "SET IX TO 2"),
    ("stmt", 5, "MOVE IX TO EDITED", "SET IX TO 3"), ("stmt", 5, "COMPUTE E3 = JX", "SET JX TO 2"),
    ("stmt", 5, "COMPUTE E3 = LENGTH OF AL"), ("stmt", 5, "MOVE LENGTH OF AL TO E3"),
    ("stmt", 5, "MOVE LENGTH OF AL TO EDITED"), ("stmt", 0, "MOVE '12' TO RATE"), ("stmt", 0, "MOVE '4' TO F1"),
    # 6: COMPUTE into a numeric-edited receiver keeps its decimal places.
    ("stmt", 6, "COMPUTE EDITED = A / 7"), ("stmt", 6, "COMPUTE E3 = BU / 7"), ("stmt", 6, "COMPUTE E3 = A / 7 + 1"),
    ("stmt", 6, "COMPUTE EDITED = BU / 3"), ("stmt", 0, "COMPUTE P3 = A / 7"),
    # 8: a floating item and a decimal item compare in the floating format.
    ("cond", 8, "RATE = AMT", "MOVE AMT TO RATE"), ("cond", 8, "AMT = RATE", "MOVE AMT TO RATE"),
    ("cond", 8, "RATE < AMT", "MOVE AMT TO RATE"), ("cond", 8, "RATE > AMT", "MOVE AMT TO RATE"),
    ("cond", 8, "RATE1 = AMT", "MOVE AMT TO RATE1"), ("cond", 8, "AMT = RATE1", "MOVE AMT TO RATE1"),
    ("cond", 8, "RATE1 = ZS", "MOVE ZS TO RATE1"), ("cond", 8, "ZS = RATE1", "MOVE ZS TO RATE1"),
    ("cond", 8, "RATE = ZS", "MOVE ZS TO RATE"), ("cond", 0, "RATE < ZS", "MOVE AMT TO RATE"),
    ("cond", 0, "F2 = -0.125"), ("cond", 0, "F1 < AMT"),
    # 9: a packed quotient that truncates to zero is a positive zero.
    ("stmt", 9, "COMPUTE P1 = TINY / BIG"), ("stmt", 9, "COMPUTE P3 = SM / ONE"), ("stmt", 9, "COMPUTE P3 = SM / 1"),
    ("stmt", 0, "COMPUTE P1 = SM / ONE"), ("stmt", 0, "COMPUTE P3 = AMT / BIG"),
]

EBCDIC = "cp037"  # the letters, digits and blank of code page 1047 are these
# Each item of the record as the image takes it: its kind and length.
LAYOUT = [(kind, length) for _, _, _, kind, length in RECORD]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_users.txt"), "gen_cobol_users.py", record_lines(RECORD), EXTRA, ROWS, LAYOUT, EBCDIC)


if __name__ == "__main__":
    main()
