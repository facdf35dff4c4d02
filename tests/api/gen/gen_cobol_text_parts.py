#!/usr/bin/env python3
"""What GnuCOBOL stores and answers for parts of items and for receivers
that place text on the right: a reference-modified sender moved into items
and table elements of every size (padded to the receiver), LENGTH OF a
reference-modified operand, figurative constants compared with a part of
an item, and JUSTIFIED RIGHT receivers fed by every category of sender,
groups included.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below: a condition row displays T or F, a statement row the
bytes of the whole record after the statement. The bytes are turned into
the image a mainframe compiler gives the same values (EBCDIC text, zoned
digits) and frozen into ../data/cobol_text_parts.txt, which
CobolTextPartsTest.cpp runs through the entry points, in programs of 32-
and 64-bit addresses, against a program file of the same record.

Needs `cobc` on the path.

    python3 tests/api/gen/gen_cobol_text_parts.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows, record_lines  # noqa: E402

# level, name, clause, kind, length (kind as mainframe_image takes it: X
# text, Z zoned unsigned, ZS zoned signed, P packed; None: a group, whose
# items follow it).
RECORD = [
    (5, "X3", "PIC X(3) VALUE 'abc'", "X", 3),
    (5, "X4", "PIC X(4) VALUE 'ghij'", "X", 4),
    (5, "T", "PIC X(3) OCCURS 2 VALUE 'tuv'", "X", 6),
    (5, "U", "PIC X(4) OCCURS 2 VALUE 'wxyz'", "X", 8),
    (5, "X1", "PIC X(5) VALUE 'klmno'", "X", 5),
    (5, "W", "PIC X(9) VALUE 'ABCDEFGHI'", "X", 9),
    (5, "NM", "PIC 9 VALUE 2", "Z", 1),
    (5, "GRP", "", None, 0),
    (10, "G1", "PIC X(2) VALUE 'AB'", "X", 2),
    (10, "G2", "PIC X VALUE 'C'", "X", 1),
    (5, "J6", "PIC X(6) JUST RIGHT", "X", 6),
    (5, "J2", "PIC X(2) JUST RIGHT", "X", 2),
    (5, "D3", "PIC 999 VALUE 42", "Z", 3),
    (5, "P3", "PIC 9(3) COMP-3 VALUE 123", "P", 2),
    (5, "E5", "PIC ZZ9.9 VALUE ' 12.5'", "X", 5),
    (5, "AE", "PIC XXBXX VALUE 'AB CD'", "X", 5),
]

ROWS = [
    # A part of an item sent into an item or table element is padded to
    # the receiver's length, whatever the size of the sender's whole item.
    ("stmt", "7", "MOVE X3(1:1) TO T(1)"), ("stmt", "7", "MOVE X4(1:2) TO U(1)"),
    ("stmt", "7", "MOVE T(1)(1:1) TO T(2)"), ("stmt", "7", "MOVE X3(2:) TO T(2)"),
    ("stmt", "7", "MOVE X3(1:2) TO U(2)"), ("stmt", "7", "MOVE X4(2:2) TO T(1)"),
    ("stmt", "7", "MOVE W(3:4) TO T(1)"), ("stmt", "7", "MOVE X3(1:1) TO X4"),
    ("stmt", "7", "MOVE X4(1:1) TO X3"), ("stmt", "7", "MOVE W(2:3) TO X1"),
    ("stmt", "7", "MOVE U(2)(2:2) TO U(1)"), ("stmt", "7", "MOVE T(NM)(NM:) TO U(NM)"),
    ("stmt", "7", "MOVE X3(NM:1) TO T(NM)"), ("stmt", "7", "MOVE X1(1:3) TO T(1)(2:2)"),
    ("stmt", "7", "MOVE X3(1:1) TO J6"), ("stmt", "7", "MOVE X4(2:2) TO J2"),
    ("stmt", "7", "MOVE T(2)(2:) TO J6"), ("stmt", "7", "MOVE X3(1:1) TO GRP"),
    ("stmt", "7", "MOVE X1(2:3) TO GRP"), ("stmt", "7", "MOVE X3(2:2) TO X3"),
    ("stmt", "7", "MOVE X3 TO J6(2:3)"), ("stmt", "7", "MOVE X4 TO J6(3:)"),
    ("cond", "7", "T(1)(1:1) = X3(3:1)"), ("cond", "7", "X3(1:1) = T(1)"),
    # LENGTH OF a part is the part's length, checked as its read is.
    ("cond", "8", "LENGTH OF W(3:7) = 7"), ("cond", "8", "LENGTH OF W(3:7) = 9"),
    ("cond", "8", "LENGTH OF T(2)(2:1) = 1"), ("cond", "8", "LENGTH OF T(2)(NM:) = 2"),
    ("cond", "8", "LENGTH OF X1(2:) = 4"), ("cond", "8", "LENGTH OF X1(NM:NM) = 2"),
    ("cond", "8", "LENGTH OF GRP(2:2) = 2"), ("cond", "8", "LENGTH OF D3(1:2) = 2"),
    ("cond", "8", "LENGTH OF W = 9"),
    ("stmt", "8", "COMPUTE D3 = LENGTH OF W(3:7)"), ("stmt", "8", "COMPUTE D3 = LENGTH OF X1(NM:) * 10"),
    # A figurative constant meets a part of an item at the part's length.
    ("cond", "9", "X1(1:1) = HIGH-VALUE", "MOVE HIGH-VALUES TO X1(1:1)"),
    ("cond", "9", "X1(1:1) NOT = HIGH-VALUE", "MOVE HIGH-VALUES TO X1(1:1)"),
    ("cond", "9", "X1(1:1) < HIGH-VALUE", "MOVE HIGH-VALUES TO X1(1:1)"),
    ("cond", "9", "X1(1:1) >= HIGH-VALUE", "MOVE HIGH-VALUES TO X1(1:1)"),
    ("cond", "9", "HIGH-VALUE = X1(1:1)", "MOVE HIGH-VALUES TO X1(1:1)"),
    ("cond", "9", "X1(1:2) = HIGH-VALUE", "MOVE HIGH-VALUES TO X1(1:1)"),
    ("cond", "9", "X1(2:2) = LOW-VALUE", "MOVE LOW-VALUES TO X1(2:2)"),
    ("cond", "9", "X1(2:2) > LOW-VALUE", "MOVE LOW-VALUES TO X1(2:2)"),
    ("cond", "9", "X1(2:3) = ZERO", "MOVE ZEROS TO X1(2:3)"),
    ("cond", "9", "X1(2:) = ZEROS", "MOVE ZEROS TO X1(2:3)"),
    ("cond", "9", "X1(2:3) <= ZERO", "MOVE ZEROS TO X1(2:3)"),
    ("cond", "9", "X1(1:3) = ZERO"), ("cond", "9", "X1(1:3) < HIGH-VALUE"),
    ("cond", "9", "T(2)(2:2) = ZEROS", "MOVE ZEROS TO T(2)(2:2)"),
    ("cond", "9", "T(NM)(NM:) = ZEROS", "MOVE ZEROS TO T(2)(2:2)"),
    ("cond", "9", "X1(1:2) = SPACES", "MOVE SPACES TO X1(1:2)"),
    ("cond", "9", "X1(1:3) = SPACES", "MOVE SPACES TO X1(1:2)"),
    # A JUSTIFIED RIGHT receiver places what it receives on the right,
    # whatever the sender: a group too. (A number longer than the receiver
    # is cut on the left, as COBOL cuts a justified receiver; GnuCOBOL cuts
    # it on the right: MOVE D3 TO J2 gives 04 there, 42 here. And ordered
    # comparisons of letters with digits, where ASCII and EBCDIC order them
    # differently, are left out.)
    ("stmt", "4", "MOVE GRP TO J6"), ("stmt", "4", "MOVE GRP TO J2"), ("stmt", "4", "MOVE X3 TO J6"),
    ("stmt", "4", "MOVE W TO J2"), ("stmt", "4", "MOVE W TO J6"), ("stmt", "4", "MOVE D3 TO J6"),
    ("stmt", "4", "MOVE P3 TO J6"), ("stmt", "4", "MOVE E5 TO J6"),
    ("stmt", "4", "MOVE E5 TO J2"), ("stmt", "4", "MOVE AE TO J6"), ("stmt", "4", "MOVE 'XY' TO J6"),
    ("stmt", "4", "MOVE 'LMNOPQRS' TO J6"), ("stmt", "4", "MOVE SPACES TO J6", "MOVE X3 TO J6"),
    ("stmt", "4", "MOVE ZEROS TO J2"), ("stmt", "4", "MOVE J6 TO J2", "MOVE GRP TO J6"),
    ("stmt", "4", "MOVE GRP TO X1"), ("stmt", "4", "MOVE GRP TO X4"),
    ("cond", "4", "J6 = '   ABC'", "MOVE GRP TO J6"), ("cond", "4", "J2 = 'BC'", "MOVE GRP TO J2"),
]

# National items GnuCOBOL does not hold as the mainframe does: the test
# gives their answers.
EXTRA = [
    "01 N1 PIC N(5) VALUE N'abcde'.",
    "01 NJ PIC N(4) JUSTIFIED RIGHT.",
    "01 NREC.",
    "05 NT PIC N(2) OCCURS 2 VALUE N'de'.",
    "01 OREC.",
    "05 G3 OCCURS 2.",
    "10 G3A PIC X(2) OCCURS 2.",
    "10 G3B PIC 9.",
    "05 TA PIC 9 VALUE 2.",
]

LAYOUT = [(kind, length) for _, _, _, kind, length in RECORD if kind is not None]
EBCDIC = "cp037"  # the letters, digits, blank and point of code page 1047 are these


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_text_parts.txt"), "gen_cobol_text_parts.py",
                record_lines(RECORD), EXTRA, ROWS, LAYOUT, EBCDIC)


if __name__ == "__main__":
    main()
