#!/usr/bin/env python3
"""What GnuCOBOL answers for elements of tables of every size: tables just
past 1,990 bytes (which could not be subscripted), tables of more than 1 MB,
a table in a table of more than 1 MB, and a table of OCCURS DEPENDING ON of
up to 1.2 MB.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the records below: after the row's setup statements (if any), a condition
row displays T or F, a statement row displays the bytes of REC after the
statement. The bytes are turned into the image a mainframe compiler gives
(EBCDIC text, zoned digits) and frozen into ../data/cobol_tables.txt, which
CobolTablesTest.cpp runs through the entry points, in programs of 32- and
64-bit addresses, against a program file of the same records: every byte of
REC is compared with the compiler's, every other byte must be as the setup
left it.

Lines of the table: "program <entry>" (the records, in program-file form),
then "cond|<size>|<text>|T or F|<setup>" and "stmt|<size>|<text>|<hex>|<setup>",
the size being that of the table the row reaches; the setup, when not
empty, is statements separated by ";" run first.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows  # noqa: E402

RECORD = [
    "       01 REC.",
    "          05 NV PIC 9(7) VALUE 0.",
    "          05 S2 PIC 99 VALUE 0.",
    "          05 SUB PIC 9(7) VALUE 1.",
    "          05 CNT PIC 9(7) VALUE 3.",
    "          05 TX PIC X(4) VALUE SPACES.",
    "          05 CNT2 PIC 9 VALUE 2.",
    "       01 G1.",
    "          05 B PIC 9 OCCURS 1991 VALUE 3.",
    "       01 G2.",
    "          05 C PIC 99 OCCURS 996 VALUE 7.",
    "       01 G3.",
    "          05 E OCCURS 200.",
    "             10 E1 PIC X(10) VALUE 'ABCDEFGHIJ'.",
    "             10 E2 PIC 9 VALUE 5.",
    "       01 BIGT.",
    "          05 BG PIC 9 OCCURS 1048577 VALUE 4.",
    "       01 NEST.",
    "          05 NR OCCURS 1100.",
    "             10 NC PIC 99 OCCURS 500 VALUE 6.",
    "       01 OD.",
    "          05 OD-HD PIC X(2) VALUE 'HD'.",
    "          05 OD-T PIC 9 OCCURS 1 TO 1200000 DEPENDING ON CNT.",
    "       01 OD2.",
    "          05 OD2-HD PIC X VALUE 'H'.",
    "          05 OD2-R OCCURS 1 TO 5 DEPENDING ON CNT2.",
    "             10 OD2-C PIC 9 OCCURS 3.",
]

# REC's items: NV, S2, SUB, CNT zoned; TX text; CNT2 zoned.
LAYOUT = [("Z", 7), ("Z", 2), ("Z", 7), ("Z", 7), ("X", 4), ("Z", 1)]

LAST = "MOVE 1200000 TO CNT; MOVE 9 TO OD-T(1200000)"

ROWS = [
    # Just past 1,990 bytes: 1,991 one-byte elements, 996 of two bytes, 200
    # of eleven (a group).
    ("cond", "1991", "B(2) = 3"),
    ("cond", "1991", "B(1991) = 3"),
    ("stmt", "1991", "MOVE B(1991) TO NV"),
    ("stmt", "1991", "COMPUTE NV = B(SUB) + B(1990)", "MOVE 1991 TO SUB"),
    ("cond", "1992", "C(996) = 7"),
    ("stmt", "1992", "MOVE C(996) TO S2"),
    ("stmt", "1992", "COMPUTE NV = C(2) * C(995)"),
    ("cond", "2200", "E1(200) = 'ABCDEFGHIJ'"),
    ("stmt", "2200", "MOVE E1(200) TO TX"),
    ("stmt", "2200", "MOVE E2(SUB) TO NV", "MOVE 200 TO SUB"),
    # More than 1 MB.
    ("cond", "1048577", "BG(1048577) = 4"),
    ("stmt", "1048577", "MOVE BG(SUB) TO NV", "MOVE 1048577 TO SUB"),
    ("stmt", "1048577", "COMPUTE NV = BG(1) + BG(524289) + BG(1048577)"),
    ("cond", "1048577", "BG(1048577) = 7", "MOVE 7 TO BG(1048577)"),
    # A table in a table, 1.1 MB.
    ("cond", "1100000", "NC(1100, 500) = 6"),
    ("stmt", "1100000", "COMPUTE NV = NC(1100, 500) + NC(1, 1) + NC(SUB, 499)", "MOVE 1099 TO SUB"),
    ("stmt", "1100000", "MOVE NC(1100, 500) TO S2", "MOVE 42 TO NC(1100, 500)"),
    # OCCURS DEPENDING ON, up to 1.2 MB.
    ("cond", "1200000", "OD-T(1200000) = 9", LAST),
    ("stmt", "1200000", "MOVE OD-T(1200000) TO NV", LAST),
    ("stmt", "1200000", "MOVE OD-T(CNT) TO S2", LAST),
    ("stmt", "1200000", "COMPUTE NV = LENGTH OF OD", LAST),
    ("stmt", "1200000", "COMPUTE NV = LENGTH OF OD-T", "MOVE 654321 TO CNT"),
    ("stmt", "1200000", "COMPUTE NV = LENGTH OF OD"),
    # A table in a table of OCCURS DEPENDING ON.
    ("stmt", "15", "COMPUTE NV = LENGTH OF OD2 * 10", "MOVE 5 TO CNT2"),
    ("stmt", "15", "MOVE OD2-C(5, 3) TO S2", "MOVE 5 TO CNT2; MOVE 8 TO OD2-C(5, 3)"),
    ("stmt", "15", "MOVE OD2-C(2, 3) TO S2", "MOVE 7 TO OD2-C(2, 3)"),
    # A group holding such a table against a figurative constant and text,
    # at the length its count gives.
    ("cond", "15", "OD2 = SPACES"),
    ("cond", "15", "OD2 = 'H000000'"),
    ("cond", "15", "OD2 = 'H000000 '"),
    ("cond", "15", "OD2 = ZEROS", "MOVE '0' TO OD2-HD"),
    ("cond", "15", "OD2 = ZEROS", "MOVE '0' TO OD2-HD; MOVE 3 TO CNT2"),
    ("cond", "15", "OD2 = ZEROS", "MOVE '0' TO OD2-HD; MOVE 1 TO CNT2; MOVE 5 TO OD2-C(1, 2)"),
]

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_tables.txt"), "gen_cobol_tables.py", RECORD, [], ROWS, LAYOUT,
                "cp037")
