#!/usr/bin/env python3
"""What GnuCOBOL answers for hexadecimal and null-terminated literals that
hold zero bytes, moved into and compared with every kind of text receiver.

A zero byte is a character like any other: X'C100C2' is three bytes, Z'AB'
is A, B and a zero byte. Each row puts the zero byte at the start, in the
middle, at the end, alone or after the receiver's length, for an
alphanumeric item (one the literal fits, one it is cut to), an alphanumeric
edited item (its insertion blank) and a group, and compares the stored bytes
with the literal in either order. The rows are written in the debuggee's
EBCDIC; cobc runs the same literals in ASCII (each byte translated through
code page 037, whose zero byte, letters and blank are those of code page
1047) and the record's bytes it leaves are turned into the mainframe's image
and frozen into ../data/cobol_hex_literals.txt, which
CobolLiteralBytesTest.cpp runs through the entry points, in programs of 32-
and 64-bit addresses, against a program file of the same record.

Lines of the table as in the other record tables (CobolRecordTable.h):
"program <entry>", "cond|<fault>|<text>|T or F|<setup>" and
"stmt|<fault>|<text>|<hex>|<setup>".
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows, record_lines  # noqa: E402

EBCDIC = "cp037"

# level, name, clause, kind, length (the kinds of cobol_oracle.mainframe_image).
RECORD = [
    (5, "A4", "PIC X(4) VALUE 'WXYZ'", "X", 4),
    (5, "A2", "PIC X(2) VALUE 'QR'", "X", 2),
    (5, "AE", "PIC XXBX VALUE 'ABCD'", "X", 4),
    (5, "GR", "", "G", 0),
    (10, "G1", "PIC X(2) VALUE 'GG'", "X", 2),
    (10, "G2", "PIC X(3) VALUE 'HHH'", "X", 3),
    (5, "TAIL", "PIC X(4) VALUE 'TAIL'", "X", 4),
]

LITERALS = ["X'00C1C2'", "X'C100C2'", "X'C1C200'", "X'00'", "X'0000'", "X'C1C2C3C400'", "X'00C1C2C3C4C5'",
            "Z'A'", "Z'ABC'", "Z'ABCD'"]

ROWS = []
for literal in LITERALS:
    for receiver in ("A4", "A2", "AE", "GR"):
        ROWS.append(("stmt", 6, f"MOVE {literal} TO {receiver}"))
# The stored bytes equal the literal, the receiver's blanks after it; the
# zero byte orders below the blank and the letters in either code page.
ROWS += [
    ("cond", 6, "A4 = X'C100C2'", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "X'C100C2' = A4", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "A4 = X'C100C240'", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "A4 = X'C1'", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "A4 = X'C14040'", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "A4 < X'C140'", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "X'C100C3' > A4", "MOVE X'C100C2' TO A4"),
    ("cond", 6, "A4 = X'00C1C2'", "MOVE X'00C1C2' TO A4"),
    ("cond", 6, "A4 > X'00C1C2'", "MOVE X'00C1C2' TO A4"),
    ("cond", 6, "A4 = X'C1C2C300'", "MOVE X'C1C2C300' TO A4"),
    ("cond", 6, "A4 = X'C1C2C3'", "MOVE X'C1C2C300' TO A4"),
    ("cond", 6, "A4 = Z'AB'", "MOVE Z'AB' TO A4"),
    ("cond", 6, "Z'AB' = A4", "MOVE Z'AB' TO A4"),
    ("cond", 6, "A4 = 'AB'", "MOVE Z'AB' TO A4"),
    ("cond", 6, "A4 > 'AB'", "MOVE Z'AB' TO A4"),
    ("cond", 6, "GR = X'C100C2'", "MOVE X'C100C2' TO GR"),
    ("cond", 6, "GR = X'C140C2'", "MOVE X'C100C2' TO GR"),
    ("cond", 6, "G1 = X'0000'", "MOVE X'0000' TO G1"),
    ("cond", 6, "G1 = LOW-VALUES", "MOVE X'0000' TO G1"),
    ("cond", 6, "G1 = X'00'", "MOVE X'0000' TO G1"),
    ("cond", 6, "G1 = SPACES", "MOVE X'00' TO G1"),
]


def ascii_text(text):
    """The statement as cobc reads it: each X literal's bytes and each Z
    literal's characters in ASCII."""
    def hex_literal(m):
        return "X'" + bytes.fromhex(m.group(1)).decode(EBCDIC).encode("latin-1").hex().upper() + "'"
    return re.sub(r"X'([0-9A-F]*)'", hex_literal, text)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    layout = [(kind, length) for _, _, _, kind, length in RECORD]
    freeze_rows(os.path.join(here, "..", "data", "cobol_hex_literals.txt"), "gen_cobol_hex_literals.py",
                record_lines(RECORD), [], ROWS, layout, EBCDIC, ascii_text)


if __name__ == "__main__":
    main()
