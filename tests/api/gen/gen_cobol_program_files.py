#!/usr/bin/env python3
"""What GnuCOBOL stores for the clauses of program files that change how an
item receives a value: JUSTIFIED RIGHT on alphanumeric items, and P in
numeric-edited pictures (the scale of the edited value: ZZ9PP shows the
hundreds and up of what it receives, PP99+ the third and fourth places
after the point).

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below: a condition row displays T or F, a statement row the
bytes of the whole record after the statement. The bytes are turned into
the image a mainframe compiler gives the same values (EBCDIC text and zoned
digits) and frozen into ../data/cobol_program_files.txt, which
CobolProgramFilesTest.cpp runs through the entry points, in programs of 32-
and 64-bit addresses, against a program file of the same record: the
program file's records must give the library what the declarations say.

Lines of the table: "program <entry>" (the record, in program-file form),
"extra <entry>" (items of the program file alone), then
"cond|<item>|<text>|T or F|" and "stmt|<item>|<text>|<hex>|", the item
being the one whose clause the row shows. Needs `cobc` on the path.

    python3 tests/api/gen/gen_cobol_program_files.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows, record_lines  # noqa: E402

# level, name, clause, kind, length (kind as mainframe_image takes it: X
# text, Z zoned unsigned, ZS zoned signed).
RECORD = [
    (5, "J5", "PIC X(5) JUSTIFIED RIGHT VALUE 'AB'", "X", 5),
    (5, "K5", "PIC X(5) JUST VALUE 'AB'", "X", 5),
    (5, "J3", "PIC X(3) JUST RIGHT", "X", 3),
    (5, "S9", "PIC X(9) VALUE 'ABCDEFGHI'", "X", 9),
    (5, "D3", "PIC 999 VALUE 42", "Z", 3),
    (5, "E1", "PIC ZZ9PP VALUE SPACES", "X", 3),
    (5, "E2", "PIC ZZZPP VALUE SPACES", "X", 3),
    (5, "E3", "PIC $$$PP VALUE SPACES", "X", 3),
    (5, "E4", "PIC +ZZ9PP VALUE SPACES", "X", 4),
    (5, "E5", "PIC PP99+ VALUE SPACES", "X", 3),
    (5, "E6", "PIC PP99- VALUE SPACES", "X", 3),
    (5, "E7", "PIC $$$$PP VALUE SPACES", "X", 4),
    (5, "N5", "PIC 9(5) VALUE 12345", "Z", 5),
    (5, "SN", "PIC S9(5) VALUE -12345", "ZS", 5),
    (5, "FR", "PIC V9(5) VALUE .00123", "Z", 5),
    (5, "SF", "PIC SV9(6) VALUE -.000456", "ZS", 6),
]

ROWS = [
    # JUSTIFIED RIGHT: a shorter value is padded on the left, a longer one
    # cut on the left; a VALUE still fills from the left (the record's
    # initial bytes); JUST without RIGHT is the same.
    ("stmt", "J5", "MOVE 'ABC' TO J5"), ("stmt", "J5", "MOVE S9 TO J5"), ("stmt", "J5", "MOVE D3 TO J5"),
    ("stmt", "J5", "MOVE SPACES TO J5"), ("stmt", "J5", "MOVE 'ABCDE' TO J5"), ("stmt", "K5", "MOVE 'X' TO K5"),
    ("stmt", "J3", "MOVE S9 TO J3"), ("stmt", "J3", "MOVE K5 TO J3"),
    ("stmt", "S9", "MOVE J5 TO S9"), ("cond", "J5", "J5 = 'AB'"), ("cond", "J5", "J5 = K5"),
    ("cond", "J3", "J3 = SPACES"),
    # P at the end of a numeric-edited picture: the value's hundreds and
    # up; at its start: places after the point beyond the P's.
    ("stmt", "E1", "MOVE 12345 TO E1"), ("stmt", "E1", "MOVE 1 TO E1"), ("stmt", "E1", "MOVE N5 TO E1"),
    ("stmt", "E1", "MOVE 99 TO E1"), ("stmt", "E1", "MOVE 100 TO E1"), ("stmt", "E1", "COMPUTE E1 = N5 * 2"),
    ("stmt", "E2", "MOVE 12345 TO E2"), ("stmt", "E2", "MOVE 99 TO E2"), ("stmt", "E3", "MOVE 12345 TO E3"),
    ("stmt", "E7", "MOVE 12345 TO E7"), ("stmt", "E7", "MOVE 500 TO E7"), ("stmt", "E4", "MOVE SN TO E4"),
    ("stmt", "E4", "MOVE 12345 TO E4"), ("stmt", "E5", "MOVE .00123 TO E5"),
    ("stmt", "E5", "MOVE FR TO E5"), ("stmt", "E5", "MOVE .000123 TO E5"), ("stmt", "E5", "MOVE SF TO E5"),
    ("stmt", "E6", "MOVE -.00123 TO E6"), ("stmt", "E6", "MOVE SF TO E6"), ("stmt", "E6", "MOVE 0 TO E6"),
    ("stmt", "E6", "COMPUTE E6 = FR * 2"),
]

# National items GnuCOBOL does not hold as the mainframe does: the test
# gives their answers.
EXTRA = [
    "01 NJ PIC N(4) JUSTIFIED RIGHT VALUE N'AB'.",
    "01 NK PIC N(4) VALUE N'AB'.",
]

EBCDIC = "cp037"  # the letters, digits, blank, $ + - of code page 1047 are these
LAYOUT = [(kind, length) for _, _, _, kind, length in RECORD]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_program_files.txt"), "gen_cobol_program_files.py",
                record_lines(RECORD), EXTRA, ROWS, LAYOUT, EBCDIC)


if __name__ == "__main__":
    main()
