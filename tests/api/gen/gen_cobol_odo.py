#!/usr/bin/env python3
"""What GnuCOBOL answers for groups that hold a table of OCCURS DEPENDING ON:
a group that holds the table's DEPENDING ON item too (G, and R2 whose table
lies in its subgroup S) is moved into at its largest length, whatever the
count says, and its count item receives the moved bytes; a group whose count
lies outside it (S, XG) is moved into at the length its count gives; every
group is sent, compared and measured (LENGTH OF) at the length its count
gives.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the records below: after the row's setup statements (if any), a condition
row displays T or F, a statement row displays the bytes of every record at
its largest length (REC, G, R2, XG, W, in that order). The bytes are turned
into the image a mainframe compiler gives (EBCDIC text and zoned digits; the
records hold DISPLAY items only, so every byte is text, LOW-VALUE and
HIGH-VALUE kept) and frozen into ../data/cobol_odo.txt, which
CobolOdoMovesTest.cpp runs through the entry points, in programs of 32- and
64-bit addresses, against a program file of the same records.

Lines of the table: "program <entry>" (the records, in program-file form),
then "cond|<group>|<text>|T or F|<setup>" and
"stmt|<group>|<text>|<hex>|<setup>", the setup, when not empty, being
statements separated by ";" run first; a row that a host of plain records
refuses (a move into any group that holds a table of OCCURS DEPENDING ON,
in its text or its setup: such records do not tell whether the group holds
the table's count too) ends with "|plain".

Besides the rows written out, every such group is moved into from literals
of every length from one byte to one past its largest length.
"""
import os
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import row_program, run_cobol  # noqa: E402

RECORD = [
    "       01 REC.",
    "          05 TX PIC X(20) VALUE 'ABCDEFGHIJKLMNOPQRST'.",
    "          05 NV PIC 9(4) VALUE 0.",
    "          05 CNTX PIC 9 VALUE 3.",
    "       01 G.",
    "          05 CNT PIC 9 VALUE 2.",
    "          05 HD PIC X VALUE 'H'.",
    "          05 DT PIC XX OCCURS 1 TO 5 DEPENDING ON CNT VALUE 'AB'.",
    "       01 R2.",
    "          05 RC PIC 99 VALUE 2.",
    "          05 S.",
    "             10 SHD PIC X VALUE 'S'.",
    "             10 SDT OCCURS 1 TO 4 DEPENDING ON RC.",
    "                15 SDA PIC X VALUE 'x'.",
    "                15 SDB PIC 9 VALUE 7.",
    "       01 XG.",
    "          05 XHD PIC X VALUE 'X'.",
    "          05 XDT PIC X OCCURS 1 TO 6 DEPENDING ON CNTX VALUE 'q'.",
    "       01 W.",
    "          05 WH PIC X VALUE 'W'.",
    "          05 WG.",
    "             10 WC PIC 9 VALUE 2.",
    "             10 WDT PIC X OCCURS 1 TO 4 DEPENDING ON WC VALUE 'w'.",
    "       01 Y.",
    "          05 YA.",
    "             10 YC PIC 9 VALUE 2.",
    "          05 YB.",
    "             10 YH PIC X VALUE 'Y'.",
    "             10 YDT PIC X OCCURS 1 TO 3 DEPENDING ON YC VALUE 'y'.",
]

# Each record and its largest length, in the order the answer holds them.
RECORDS = [("REC", 25), ("G", 12), ("R2", 11), ("XG", 7), ("W", 6), ("Y", 5)]

ROWS = [
    # Into a group that holds its count: its largest length, the count
    # receiving the moved bytes, whatever the count held.
    ("stmt", "G", "MOVE 'xyz' TO G"),
    ("stmt", "G", "MOVE TX TO G"),
    ("stmt", "G", "MOVE '7ABCDEFGHIJKLMNOP' TO G", "MOVE 5 TO CNT"),
    ("stmt", "G", "MOVE 'xyz' TO G", "MOVE 9 TO CNT"),
    ("stmt", "G", "MOVE 'xyz' TO G", "MOVE 0 TO CNT"),
    ("stmt", "G", "MOVE SPACES TO G"),
    ("stmt", "G", "MOVE ZEROS TO G"),
    ("stmt", "G", "MOVE HIGH-VALUES TO G"),
    ("stmt", "G", "MOVE QUOTES TO G", "MOVE 9 TO CNT"),
    ("stmt", "G", "MOVE NV TO G"),
    ("stmt", "G", "MOVE XG TO G"),
    ("stmt", "G", "MOVE G TO G", "MOVE 'Q' TO HD"),
    ("stmt", "R2", "MOVE 'abcdefghijklmnop' TO R2"),
    ("stmt", "R2", "MOVE LOW-VALUES TO R2"),
    ("stmt", "R2", "MOVE S TO R2", "MOVE 3 TO RC"),
    ("stmt", "R2", "MOVE G TO R2"),
    # A subordinate group that holds its count, and the record holding it.
    ("stmt", "WG", "MOVE 'xyz' TO WG"),
    ("stmt", "WG", "MOVE 'xyz' TO WG", "MOVE 9 TO WC"),
    ("stmt", "W", "MOVE 'abcdefgh' TO W"),
    ("stmt", "WG", "MOVE WG TO TX", "MOVE 3 TO WC"),
    # Into a group whose count lies outside it: the length its count gives.
    ("stmt", "S", "MOVE 'abcdefghijklmnop' TO S"),
    ("stmt", "S", "MOVE SPACES TO S", "MOVE 1 TO RC"),
    ("stmt", "XG", "MOVE 'abcdefghij' TO XG", "MOVE 5 TO CNTX"),
    ("stmt", "XG", "MOVE G TO XG"),
    # Sent at the length its count gives.
    ("stmt", "G", "MOVE G TO TX"),
    ("stmt", "G", "MOVE G TO TX", "MOVE 5 TO CNT"),
    ("stmt", "R2", "MOVE R2 TO TX", "MOVE 4 TO RC"),
    ("stmt", "S", "MOVE S TO TX"),
    # Measured at the length its count gives.
    ("stmt", "G", "COMPUTE NV = LENGTH OF G"),
    ("stmt", "G", "COMPUTE NV = LENGTH OF G", "MOVE 5 TO CNT"),
    ("stmt", "R2", "COMPUTE NV = LENGTH OF R2 * 100 + LENGTH OF S", "MOVE 4 TO RC"),
    # Compared at the length its count gives.
    ("cond", "G", "G = '2HABAB'"),
    ("cond", "G", "G = '2HAB'"),
    ("cond", "G", "G = '2HABAB    '"),
    ("cond", "G", "G = '3HABABAB'", "MOVE 3 TO CNT"),
    ("cond", "G", "G = TX", "MOVE 'xyz' TO G; MOVE 1 TO CNT; MOVE '1yz' TO TX"),
    ("cond", "R2", "R2 = '02Sx7x7'"),
    ("cond", "S", "S = 'Sx7'", "MOVE 1 TO RC"),
    ("cond", "G", "G = SPACES", "MOVE SPACES TO G; MOVE 1 TO CNT"),
    ("cond", "G", "G < HIGH-VALUES", "MOVE HIGH-VALUES TO G; MOVE 1 TO CNT"),
    ("cond", "XG", "XG = 'Xqqq'"),
    ("cond", "XG", "XG = SPACES", "MOVE SPACES TO XG"),
    ("cond", "XG", "XG = ZEROS", "MOVE ZEROS TO XG; MOVE 4 TO CNTX; MOVE 'X' TO XDT(4); MOVE 3 TO CNTX"),
    # The count in a subordinate group beside the one that holds the table:
    # the record holds it, the table's group does not.
    ("stmt", "Y", "MOVE Y TO TX"),
    ("stmt", "YB", "MOVE G TO YB"),
    ("stmt", "YB", "MOVE YB TO TX", "MOVE 3 TO YC"),
]

# Every group that holds a table of OCCURS DEPENDING ON and its largest
# length: each is moved into from literals of every length up to one past
# it (the first characters digits, so that a count they reach is one).
GROUPS = {"G": 12, "R2": 11, "S": 9, "XG": 7, "W": 6, "WG": 5, "Y": 5, "YB": 4}
SENT = "1234ABCDEFGHIJKLMNOP"
for _group, _largest in GROUPS.items():
    for _n in range(1, _largest + 2):
        ROWS.append(("stmt", _group, f"MOVE '{SENT[:_n]}' TO {_group}"))


# A host of plain records tells neither whether a group holds its table's
# count nor the group's largest length: a move into any group that holds a
# table is refused there, with nothing written. Rows that make one, in their
# text or their setup, end with the field "plain".
def moves_into_group(statement):
    return statement.startswith("MOVE ") and statement.rsplit(" TO ", 1)[-1].strip() in GROUPS


def plain_differs(kind, text, setup):
    return any(moves_into_group(s) for s in setup) or (kind == "stmt" and moves_into_group(text))


def mainframe(raw):
    """The EBCDIC image of text bytes, LOW-VALUE and HIGH-VALUE kept."""
    return b"".join(bytes([b]) if b in (0x00, 0xFF) else bytes([b]).decode("ascii").encode("cp037") for b in raw)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["# Generated by gen/gen_cobol_odo.py from GnuCOBOL 3.1.2; do not edit."]
    lines += ["program " + line.strip() for line in RECORD]
    with tempfile.TemporaryDirectory() as work:
        for kind, group, text, *more in ROWS:
            setup = more[0] if more else ""
            statements = [s.strip() for s in setup.split(";") if s.strip()]
            source = row_program(RECORD, statements, kind, text, RECORDS)
            answer = run_cobol(source, work, ("-free",), "row").split()
            if kind == "stmt":
                if len(answer) != len(RECORDS):
                    sys.exit(f"{text}: {answer}")
                answer = mainframe(bytes.fromhex("".join(answer))).hex().upper()
            elif answer not in (["T"], ["F"]):
                sys.exit(f"{text}: {answer}")
            else:
                answer = answer[0]
            lines.append(f"{kind}|{group}|{text}|{answer}|{setup}" + ("|plain" if plain_differs(kind, text, statements) else ""))
    with open(os.path.join(here, "..", "data", "cobol_odo.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
