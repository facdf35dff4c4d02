#!/usr/bin/env python3
"""What GnuCOBOL answers for condition names (level 88) of groups: a group
is alphanumeric, compared with each value padded with spaces to the longer
of the two; several values, THRU ranges, figurative constants; condition
names of nested groups and of groups that are table elements, subscripted;
qualified by the groups that hold them; and SET condition TO TRUE, which
moves the first value into the group.

Each row is run by cobc (GnuCOBOL 3.1.2) in a program of its own that holds
the record below: a condition row displays T or F, a statement row the
bytes of the whole record after the statement. The bytes are turned into
the image a mainframe compiler gives the same values (EBCDIC text, zoned
digits) and frozen into ../data/cobol_group_conditions.txt, which
CobolGroupConditionsTest.cpp runs through the entry points, in programs of
32- and 64-bit addresses, against a program file of the same record.
Ranges hold letters, or digits, or spaces: the orders of ASCII and EBCDIC
agree there.

Needs `cobc` on the path.

    python3 tests/api/gen/gen_cobol_group_conditions.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import freeze_rows, record_lines  # noqa: E402

# level, name, clause, kind, length (kind as mainframe_image takes it: X
# text, Z zoned unsigned; None: a group or a condition name, whose bytes
# its items give; a table of groups is given whole, as text).
RECORD = [
    (5, "GRP", "", None, 0),
    (88, "G-AB", "VALUE 'AB'", None, 0),
    (88, "G-TWO", "VALUE 'ABC ' 'XYZW'", None, 0),
    (88, "G-RANGE", "VALUE 'AA' THRU 'AZ'", None, 0),
    (88, "G-MIX", "VALUE 'Q' 'B' THRU 'C' 'ZZZZ'", None, 0),
    (88, "G-OPEN", "VALUE 'M' THRU 'N' 'K'", None, 0),
    (88, "G-SPACE", "VALUE SPACES", None, 0),
    (88, "G-HIGH", "VALUE HIGH-VALUES", None, 0),
    (88, "G-LOW", "VALUE LOW-VALUES", None, 0),
    (88, "G-ZERO", "VALUE ZEROS", None, 0),
    (10, "G1", "PIC X(2) VALUE 'AB'", "X", 2),
    (10, "G2", "PIC X(2) VALUE SPACES", "X", 2),
    (88, "G2-SP", "VALUE SPACES", None, 0),
    (5, "NG", "", None, 0),
    (88, "NG-SET", "VALUE 'OK12'", None, 0),
    (88, "NG-DIG", "VALUE 'OK10' THRU 'OK19'", None, 0),
    (10, "INNER", "", None, 0),
    (88, "IN-OK", "VALUE 'OK'", None, 0),
    (88, "IN-NO", "VALUE 'NO'", None, 0),
    (15, "I1", "PIC X(2) VALUE 'OK'", "X", 2),
    (10, "N9", "PIC 99 VALUE 12", "Z", 2),
    (5, "TG", "OCCURS 3", "X", 6),
    (88, "T-AB", "VALUE 'AB'", None, 0),
    (88, "T-R", "VALUE 'A' THRU 'B'", None, 0),
    (10, "TA", "PIC X VALUE 'A'", None, 0),
    (10, "TB", "PIC X VALUE 'B'", None, 0),
    (5, "OT", "OCCURS 2", "X", 8),
    (10, "IT", "OCCURS 2", None, 0),
    (88, "IT-AB", "VALUE 'AB'", None, 0),
    (88, "IT-SP", "VALUE SPACE", None, 0),
    (15, "IA", "PIC X VALUE 'A'", None, 0),
    (15, "IB", "PIC X VALUE 'B'", None, 0),
    (5, "SUB", "PIC 9 VALUE 2", "Z", 1),
]

ROWS = [
    # A group against a shorter value: the value padded with spaces.
    ("cond", "value", "G-AB"), ("cond", "value", "G-AB", "MOVE 'X' TO G2(2:1)"),
    ("cond", "value", "G-AB", "MOVE 'AB' TO GRP"), ("cond", "value", "G-AB OF GRP", "MOVE 'AB' TO GRP"),
    ("cond", "value", "G-AB OF GRP OF REC"), ("cond", "value", "NOT G-AB"),
    ("cond", "value", "G-AB", "MOVE 'ABC' TO GRP"),
    # Several values.
    ("cond", "values", "G-TWO"), ("cond", "values", "G-TWO", "MOVE 'ABC' TO GRP"),
    ("cond", "values", "G-TWO", "MOVE 'XYZW' TO GRP"), ("cond", "values", "G-TWO", "MOVE 'XYZ' TO GRP"),
    ("cond", "values", "G-TWO", "MOVE 'ABCD' TO GRP"),
    # Ranges, bounds included, the bounds padded too.
    ("cond", "range", "G-RANGE"), ("cond", "range", "G-RANGE", "MOVE 'AA' TO GRP"),
    ("cond", "range", "G-RANGE", "MOVE 'A' TO GRP"), ("cond", "range", "G-RANGE", "MOVE 'AZ' TO GRP"),
    ("cond", "range", "G-RANGE", "MOVE 'AZA' TO GRP"), ("cond", "range", "G-RANGE", "MOVE 'AM' TO GRP"),
    ("cond", "range", "G-MIX", "MOVE 'Q' TO GRP"), ("cond", "range", "G-MIX", "MOVE 'BZZZ' TO GRP"),
    ("cond", "range", "G-MIX", "MOVE 'C' TO GRP"), ("cond", "range", "G-MIX", "MOVE 'CA' TO GRP"),
    ("cond", "range", "G-MIX", "MOVE 'ZZZZ' TO GRP"), ("cond", "range", "G-MIX", "MOVE 'ZZZ' TO GRP"),
    ("cond", "range", "G-OPEN", "MOVE 'K' TO GRP"), ("cond", "range", "G-OPEN", "MOVE 'MZ' TO GRP"),
    ("cond", "range", "G-OPEN", "MOVE 'N A' TO GRP"),
    # Figurative constants fill the whole group.
    ("cond", "figurative", "G-SPACE"), ("cond", "figurative", "G-SPACE", "MOVE SPACES TO GRP"),
    ("cond", "figurative", "G-SPACE", "MOVE SPACES TO G1"), ("cond", "figurative", "G-HIGH"),
    ("cond", "figurative", "G-HIGH", "MOVE HIGH-VALUES TO GRP"),
    ("cond", "figurative", "G-HIGH", "MOVE HIGH-VALUES TO G1"),
    ("cond", "figurative", "G-LOW", "MOVE LOW-VALUES TO GRP"), ("cond", "figurative", "G-LOW"),
    ("cond", "figurative", "G-ZERO", "MOVE ZEROS TO GRP"), ("cond", "figurative", "G-ZERO", "MOVE '0' TO GRP"),
    ("cond", "figurative", "G-ZERO", "MOVE '0000' TO GRP"),
    # Condition names of items within a group that has its own.
    ("cond", "nested", "G2-SP"), ("cond", "nested", "G2-SP OF GRP"), ("cond", "nested", "G2-SP OF G2 OF GRP"),
    ("cond", "nested", "NG-SET"), ("cond", "nested", "NG-SET", "MOVE 13 TO N9"),
    ("cond", "nested", "NG-DIG", "MOVE 13 TO N9"), ("cond", "nested", "NG-DIG", "MOVE 20 TO N9"),
    ("cond", "nested", "IN-OK"), ("cond", "nested", "IN-OK OF INNER OF NG"), ("cond", "nested", "IN-OK OF NG"),
    ("cond", "nested", "IN-NO"), ("cond", "nested", "IN-NO", "MOVE 'NO' TO I1"),
    ("cond", "nested", "IN-OK AND NG-SET"), ("cond", "nested", "IN-OK AND NOT G-AB OR G-SPACE"),
    # Groups that are table elements: the condition name takes the
    # subscripts of its group.
    ("cond", "table", "T-AB(1)"), ("cond", "table", "T-AB(2)", "MOVE 'XY' TO TG(2)"),
    ("cond", "table", "T-AB(SUB)", "MOVE 'XY' TO TG(2)"), ("cond", "table", "T-AB(3)", "MOVE 'XY' TO TG(2)"),
    ("cond", "table", "T-R(2)", "MOVE 'B' TO TG(2)"), ("cond", "table", "T-R(2)", "MOVE 'BA' TO TG(2)"),
    ("cond", "table", "T-R(SUB)", "MOVE 'A ' TO TG(2)"), ("cond", "table", "T-R(1) AND T-AB(3)"),
    ("cond", "table", "T-AB OF TG(2)"), ("cond", "table", "T-AB OF TG OF REC(3)"),
    ("cond", "table", "IT-AB(1, 2)"), ("cond", "table", "IT-AB(2, SUB)", "MOVE 'XY' TO IT(2, 2)"),
    ("cond", "table", "IT-SP(2, 1)", "MOVE SPACES TO IT(2, 1)"), ("cond", "table", "IT-SP(2, 2)", "MOVE SPACES TO IT(2, 1)"),
    ("cond", "table", "IT-AB OF IT OF OT(SUB, 1)"),
    # SET condition TO TRUE moves the first value into the group: padded,
    # a range's low bound, a figurative constant over the whole group.
    ("stmt", "set", "SET G-AB TO TRUE", "MOVE 'XYZW' TO GRP"), ("stmt", "set", "SET G-TWO TO TRUE"),
    ("stmt", "set", "SET G-RANGE TO TRUE"), ("stmt", "set", "SET G-MIX TO TRUE"), ("stmt", "set", "SET G-OPEN TO TRUE"),
    ("stmt", "set", "SET G-SPACE TO TRUE"), ("stmt", "set", "SET G-HIGH TO TRUE"), ("stmt", "set", "SET G-LOW TO TRUE"),
    ("stmt", "set", "SET G-ZERO TO TRUE"),
    ("stmt", "set", "SET G-AB OF GRP OF REC TO TRUE"), ("stmt", "set", "SET NG-SET TO TRUE", "MOVE SPACES TO NG"),
    ("stmt", "set", "SET IN-NO TO TRUE"), ("stmt", "set", "SET T-AB(2) TO TRUE", "MOVE SPACES TO TG(2)"),
    ("stmt", "set", "SET T-R(SUB) TO TRUE"), ("stmt", "set", "SET IT-SP(2, SUB) TO TRUE"),
    ("stmt", "set", "SET IT-AB(SUB, 1) TO TRUE", "MOVE SPACES TO OT(2)"),
]

# Records the test adds by hand: condition names of groups of one name in
# two records (qualified to be told apart), a record of OCCURS DEPENDING ON
# with condition names, and a group whose member and condition name share
# one name.
EXTRA = [
    "01 OTHER.",
    "05 OG.",
    "88 O-ZZ VALUE 'ZZ'.",
    "10 OX PIC XX VALUE 'ZZ'.",
    "01 THIRD.",
    "05 OG.",
    "88 O-ZZ VALUE 'ZZ'.",
    "10 OY PIC XX VALUE 'YY'.",
    "01 VREC.",
    "88 V-ONE VALUE '1X'.",
    "88 V-TWO VALUE '2XAB' THRU '2XAZ'.",
    "05 CNT PIC 9 VALUE 1.",
    "05 HD PIC X VALUE 'X'.",
    "05 DT PIC XX OCCURS 1 TO 5 DEPENDING ON CNT.",
    "01 DREC.",
    "05 DG.",
    "88 DUP VALUE 'AB'.",
    "10 DUP PIC XX VALUE 'AB'.",
]

LAYOUT = [(kind, length) for _, _, _, kind, length in RECORD if kind is not None]
EBCDIC = "cp037"  # the letters, digits, blank and point of code page 1047 are these


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    freeze_rows(os.path.join(here, "..", "data", "cobol_group_conditions.txt"), "gen_cobol_group_conditions.py",
                record_lines(RECORD), EXTRA, ROWS, LAYOUT, EBCDIC)


if __name__ == "__main__":
    main()
