#!/usr/bin/env python3
"""What GnuCOBOL stores for negations, for moves into binary items and for
alphanumeric text moved into numeric items, over one record of every usage.

Three sweeps, each over every sender and receiver usage of the record:
  negation   unary minus of every operand kind (unsigned and signed zoned,
             packed and binary, COMP-1, COMP-2, literals, parenthesised
             expressions) as a COMPUTE source into every receiver usage
             (zoned, packed, binary, COMP-1, COMP-2, numeric edited), in
             comparisons and in products;
  binary     every sender usage (binary, packed, zoned, COMP-1, COMP-2,
             literals, products of 27 digits) into binary items of 2, 4 and
             8 bytes, signed and unsigned, with decimal places, at values
             near and past each receiver's limits;
  text       alphanumeric items and literals holding blanks (leading,
             trailing, between the digits), a sign and a point, into every
             numeric receiver usage.

One COBOL program holds the record and runs every row (cobc, GnuCOBOL
3.1.2): the record is restored, the row's setup statements run, then a
condition displays T or F, or a statement runs and the record's bytes are
displayed in hexadecimal. The bytes become the image a mainframe compiler
gives the same values (cobol_oracle.mainframe_image) and are frozen into
../data/cobol_receivers.txt, which CobolReceiversTest.cpp runs through the
entry points in programs of 32- and 64-bit addresses. The table has the
lines of the other record tables (CobolRecordTable.h): "program <entry>",
"extra <entry>" (items of the program file alone, after the record), then
"cond|<sweep>|<text>|T or F|" and "stmt|<sweep>|<text>|<hex>|".

Binary items have 3 digits or more (GnuCOBOL's default gives 1 and 2 digits
one byte). Needs `cobc` on the path.

    python3 tests/api/gen/gen_cobol_receivers.py
"""
import os
import re
import sys
import tempfile
from decimal import Decimal, getcontext

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import mainframe_image, run_cobol  # noqa: E402

# level 5 items of 01 REC: name, clause, kind (as mainframe_image takes it),
# length.
RECORD = [
    # Negation operands.
    ("A", "PIC 9(3) VALUE 6", "Z", 3),
    ("ZS", "PIC S9(3)V99 VALUE -12.25", "ZS", 5),
    ("FLD", "PIC S9(3)V99 VALUE 12.5", "ZS", 5),
    ("PU", "PIC 9(3) COMP-3 VALUE 7", "P", 2),
    ("PS", "PIC S9(5)V99 COMP-3 VALUE -123.75", "P", 4),
    ("BU", "PIC 9(4) COMP VALUE 1234", "B", 2),
    ("BS", "PIC S9(4) COMP VALUE -77", "B", 2),
    ("F1", "COMP-1 VALUE -0.5", "F4", 4),
    ("F2", "COMP-2 VALUE 2.5", "F8", 8),
    # Negation receivers.
    ("RZ", "PIC S9(5)V99 VALUE 0", "ZS", 7),
    ("RZU", "PIC 9(5) VALUE 0", "Z", 5),
    ("RP", "PIC S9(5)V99 COMP-3 VALUE 0", "P", 4),
    ("RB", "PIC S9(7) COMP VALUE 0", "B", 4),
    ("R1", "COMP-1 VALUE 0", "F4", 4),
    ("R2", "COMP-2 VALUE 0", "F8", 8),
    ("RE", "PIC -ZZZ9.99 VALUE '    0.00'", "X", 8),
    # Binary receivers: 2, 4 and 8 bytes, signed, unsigned, with places.
    ("B2S", "PIC S9(4) COMP VALUE 0", "B", 2),
    ("B2U", "PIC 9(4) COMP VALUE 0", "B", 2),
    ("B2F", "PIC S9(2)V99 COMP VALUE 0", "B", 2),
    ("B4S", "PIC S9(9) COMP VALUE 0", "B", 4),
    ("B4U", "PIC 9(8) COMP VALUE 0", "B", 4),
    ("B4F", "PIC S9(3)V9(5) COMP VALUE 0", "B", 4),
    ("B8S", "PIC S9(18) COMP VALUE 0", "B", 8),
    ("B8U", "PIC 9(18) COMP VALUE 0", "B", 8),
    ("B8F", "PIC S9(10)V9(8) COMP VALUE 0", "B", 8),
    ("B8G", "PIC S9V9(17) COMP VALUE 0", "B", 8),
    # Senders into binary, at or past the receivers' limits.
    ("SB8", "PIC S9(18) COMP VALUE -999999999999999999", "B", 8),
    ("SB4", "PIC S9(9) COMP VALUE 999999999", "B", 4),
    ("SB8F", "PIC S9(9)V9(9) COMP VALUE -987654321.123456789", "B", 8),
    ("SP31", "PIC S9(31) COMP-3 VALUE -1234567890123456789012345678901", "P", 16),
    ("SP17", "PIC S9(17) COMP-3 VALUE -12345678901234567", "P", 9),
    ("SPF", "PIC S9(9)V9(9) COMP-3 VALUE 123456789.987654321", "P", 10),
    ("SZ20", "PIC S9(20) VALUE -12345678901234567890", "ZS", 20),
    ("SZF", "PIC S9(12)V9(6) VALUE 987654321012.345678", "ZS", 18),
    ("SF2", "COMP-2 VALUE 123456789012.75", "F8", 8),
    ("SF2B", "COMP-2 VALUE 10000000000", "F8", 8),
    ("SF2N", "COMP-2 VALUE -1234567.5", "F8", 8),
    ("SF1", "COMP-1 VALUE 70000", "F4", 4),
    ("SF1N", "COMP-1 VALUE -65537.5", "F4", 4),
    # Alphanumeric senders holding blanks, a sign and a point.
    ("N9", "PIC 9(9) VALUE 1", "Z", 9),
    ("AN1", "PIC X(10) VALUE '12345'", "X", 10),
    ("AN2", "PIC X(6) VALUE '12 3'", "X", 6),
    ("AN3", "PIC X(6) VALUE '   42'", "X", 6),
    ("AN4", "PIC X(8) VALUE ' -1.5 '", "X", 8),
    ("AN5", "PIC X(4) VALUE SPACES", "X", 4),
    ("AN6", "PIC X(8) VALUE '+1 2.25'", "X", 8),
]

# Items of the program file only, after the record, which no row changes:
# text that is no number (the test's refusals) and national text holding
# blanks (GnuCOBOL holds national text otherwise than the mainframe does).
EXTRA = [
    "01 BADL PIC X(6) VALUE '12A4'.",
    "01 BADS PIC X(6) VALUE '12-4'.",
    "01 BADP PIC X(6) VALUE '1.2.3'.",
    "01 BADZ PIC X(4) VALUE LOW-VALUES.",
    "01 NSP PIC N(6) VALUE N' 1 2.5'.",
    "01 NBAD PIC N(3) VALUE N'1x2'.",
]

NEGATION_RECEIVERS = ["RZ", "RZU", "RP", "RB", "R1", "R2", "RE"]
NEGATED = ["A", "ZS", "PU", "PS", "BU", "BS", "F1", "F2", "5", "1.5", "(A + 1)", "(BU)", "(PU * 2)"]

BINARY_RECEIVERS = ["B2S", "B2U", "B2F", "B4S", "B4U", "B4F", "B8S", "B8U", "B8F", "B8G"]
BINARY_SENDERS = ["SB8", "SB4", "SB8F", "SP31", "SP17", "SPF", "SZ20", "SZF", "SF2", "SF2B", "SF2N", "SF1", "SF1N"]
# Literals near and past each receiver's limits.
BINARY_LITERALS = [
    ("9999", "B2S"), ("10000", "B2S"), ("-10001", "B2S"), ("-9999", "B2U"), ("99.995", "B2F"), ("-123.45", "B2F"),
    ("999999999", "B4S"), ("1999999999", "B4S"), ("-2147483649", "B4S"), ("99999999", "B4U"), ("123456789", "B4U"),
    ("999.999999", "B4F"), ("-4321.12345", "B4F"), ("999999999999999999", "B8S"), ("1000000000000000001", "B8S"),
    ("-9223372036854775809", "B8S"), ("18446744073709551617", "B8U"), ("999999999999999999", "B8U"),
    ("12345678901.123456789", "B8F"), ("-9.99999999999999999", "B8G"), ("12.5", "B8G"),
    ("123456789012345678901234567890", "B8S"), ("0.000000000000000001", "B8G"),
]

TEXT_SENDERS = ["AN1", "AN2", "AN3", "AN4", "AN5", "AN6"]
TEXT_RECEIVERS = ["N9", "RZ", "RZU", "RP", "RB", "B4F", "R1", "R2"]
TEXT_LITERALS = ["'12 3'", "' 7 '", "'    '", "'-4 5.5'", "' 1 2 3 4 5 6 7 8 9 0'"]


def rows():
    out = []
    # Negation as a COMPUTE source, into every receiver.
    for operand in NEGATED:
        for receiver in NEGATION_RECEIVERS:
            out.append(("stmt", "negation", f"COMPUTE {receiver} = - {operand}"))
    # In products and sums.
    for text in ["COMPUTE RZ = FLD * - 1", "COMPUTE RP = - A * 2", "COMPUTE RB = A * - BU", "COMPUTE RZ = PU + - A",
                 "COMPUTE R2 = - A / 4", "COMPUTE RE = 10 - - A", "COMPUTE RZ = - (1 + 1)",
                 "COMPUTE RB = - BU - BU"]:
        out.append(("stmt", "negation", text))
    # In comparisons, on either side.
    for text in ["A = - 6", "A > - 6", "- A = -6", "- A < 0", "- A < A", "- PU = -7", "- BU < 0", "BU > - BU",
                 "- ZS > 0", "- BS = 77", "- F2 < 0", "FLD * - 1 < 0", "- (A + 1) = -7", "0 > - A"]:
        out.append(("cond", "negation", text))
    # Every sender into every binary receiver.
    for sender in BINARY_SENDERS:
        for receiver in BINARY_RECEIVERS:
            out.append(("stmt", "binary", f"MOVE {sender} TO {receiver}"))
    for literal, receiver in BINARY_LITERALS:
        out.append(("stmt", "binary", f"MOVE {literal} TO {receiver}"))
    for text in ["COMPUTE B8S = SB8 * SB4", "COMPUTE B8U = SB8 * SB4", "COMPUTE B8F = SB8 * SB4",
                 "COMPUTE B4S = SP17 + 1", "COMPUTE B2F = SPF * 10", "COMPUTE B8G = SF2N / 3",
                 "COMPUTE B4U = SB8 - SB4"]:
        out.append(("stmt", "binary", text))
    # Alphanumeric text into every numeric receiver. GnuCOBOL converts a
    # literal when it compiles, reading a blank as a zero: the decision is
    # its answer for an item, so the program moves the literal into an item
    # of its length first. Ten digits are no COMP-1 value (it rounds where
    # the hexadecimal format truncates).
    for sender in TEXT_SENDERS + TEXT_LITERALS:
        for receiver in TEXT_RECEIVERS:
            if receiver == "R1" and sender.count(" ") > 9:
                continue
            text = f"MOVE {sender} TO {receiver}"
            if sender in TEXT_LITERALS:
                held = literal_item(sender)
                out.append(("stmt", "text", text, [f"MOVE {sender} TO {held}", f"MOVE {held} TO {receiver}"]))
            else:
                out.append(("stmt", "text", text))
    return out


def literal_item(literal):
    """The item of the COBOL program alone that holds a text literal."""
    return f"LIT{TEXT_LITERALS.index(literal)}"


# ---- the exact answer of a move into a binary item ---------------------------

def binary_receiver(name):
    """Digits, decimal places, signedness and length of a binary item."""
    clause, length = next((c, n) for item, c, _, n in RECORD if item == name)
    m = re.match(r"PIC (S?)([9()0-9]*)(?:V([9()0-9]*))? ", clause)

    def count(nines):
        return sum(int(n or 1) for n in re.findall(r"9(?:\((\d+)\))?", nines or ""))

    places = count(m.group(3))
    return count(m.group(2)) + places, places, m.group(1) == "S", length


def value_of(sender):
    """The value of a sender item (its VALUE clause) or of a literal."""
    for item, clause, _, _ in RECORD:
        if item == sender:
            return Decimal(clause.split("VALUE ")[1])
    return Decimal(sender)


def exact_binary(sender, receiver):
    """The bytes a move of the sender into the binary receiver stores: the
    value cut toward zero to the receiver's places, then to its digits."""
    getcontext().prec = 80
    digits, places, signed, length = binary_receiver(receiver)
    value = value_of(sender)
    scaled = int((abs(value) * 10 ** places).to_integral_value(rounding="ROUND_DOWN")) % 10 ** digits
    if signed and value < 0:
        scaled = -scaled
    return scaled.to_bytes(length, "big", signed=True)


def exact_where_wrapped(text, image):
    """A move into a binary item whose value needs more than 64 bits once
    scaled wraps in GnuCOBOL too (the fault the sweep shows): there the
    table takes the exact answer. Answers the image and whether it did."""
    m = re.match(r"MOVE (\S+) TO (B\w+)$", text)
    if not m:
        return image, False
    at = 0
    for item, _, _, length in RECORD:
        if item == m.group(2):
            break
        at += length
    want = exact_binary(m.group(1), m.group(2))
    if image[at:at + len(want)] == want:
        return image, False
    return image[:at] + want + image[at + len(want):], True


def record_lines():
    lines = ["       01 REC."]
    for name, clause, _, _ in RECORD:
        lines.append(f"          05 {name} {clause}.")
    return lines


def program(table):
    size = sum(length for _, _, _, length in RECORD)
    out = ["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. RECEIVERS.", "       DATA DIVISION.",
           "       WORKING-STORAGE SECTION."]
    out += record_lines()
    out += [f"       01 {literal_item(t)} PIC X({len(t) - 2})." for t in TEXT_LITERALS]
    out += [f"       01 REC-K PIC X({size}).", "       01 I PIC 9(4) COMP.", "       01 N PIC 9(4) COMP.",
            "       01 HX PIC X(16) VALUE '0123456789ABCDEF'.", f"       01 OUTL PIC X({2 * size}).",
            "       PROCEDURE DIVISION.", "           MOVE REC TO REC-K"]
    for n, (kind, _, text, *run) in enumerate(table):
        out += ["           MOVE REC-K TO REC", f"           DISPLAY 'ROW {n}'"]
        if kind == "cond":
            out += [f"           IF {text}", "              DISPLAY 'T'", "           ELSE",
                    "              DISPLAY 'F'", "           END-IF"]
        else:
            out += [f"           {statement}" for statement in (run[0] if run else [text])]
            out += ["           PERFORM DUMP-REC"]
    out += ["           STOP RUN.", "       DUMP-REC.", "           MOVE SPACES TO OUTL",
            "           PERFORM VARYING I FROM 1 BY 1 UNTIL I > LENGTH OF REC",
            "              COMPUTE N = FUNCTION ORD(REC(I:1)) - 1",
            "              MOVE HX(N / 16 + 1:1) TO OUTL(2 * I - 1:1)",
            "              MOVE HX(FUNCTION MOD(N, 16) + 1:1) TO OUTL(2 * I:1)",
            "           END-PERFORM",
            "           DISPLAY FUNCTION TRIM(OUTL)",
            "           ."]
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    table = rows()
    layout = [(kind, length) for _, _, kind, length in RECORD]
    with tempfile.TemporaryDirectory() as work:
        output = run_cobol(program(table), work, ("-free",), "receivers").split("\n")
    lines = ["# Generated by gen/gen_cobol_receivers.py from GnuCOBOL 3.1.2; do not edit."]
    lines += ["program " + line.strip() for line in record_lines()]
    lines += ["extra " + entry for entry in EXTRA]
    at = 0
    exact = 0
    for n, (kind, sweep, text, *_) in enumerate(table):
        if output[at].strip() != f"ROW {n}":
            sys.exit(f"row {n} ({text}): {output[at]}")
        answer = output[at + 1].strip()
        at += 2
        if kind == "stmt":
            image = mainframe_image(bytes.fromhex(answer), layout, "cp037")
            wrapped = False
            if sweep == "binary":
                image, wrapped = exact_where_wrapped(text, image)
            if wrapped:
                sweep = "binary-exact"
                exact += 1
                print(f"exact answer: {text}", file=sys.stderr)
            answer = image.hex().upper()
        elif answer not in ("T", "F"):
            sys.exit(f"{text}: {answer}")
        lines.append(f"{kind}|{sweep}|{text}|{answer}|")
    with open(os.path.join(here, "..", "data", "cobol_receivers.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(table)} rows, {exact} of them the exact answer where GnuCOBOL wraps", file=sys.stderr)


if __name__ == "__main__":
    main()
