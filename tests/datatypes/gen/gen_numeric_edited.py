#!/usr/bin/env python3
"""Expected texts of MOVEs of numbers to numeric-edited pictures.

Writes a COBOL program that moves each value to an item of each picture from
four senders (the literal itself, a zoned item, a packed item and a binary
item, each PIC S9(12)V9(6)), displays the four results, compiles and runs
it with GnuCOBOL's cobc, checks that the four senders agree, turns the text
into EBCDIC and writes the table tests/datatypes/data/numeric_edited_cobol.txt:

    picture precision scale length mode value expected-hex oracle

precision, scale and length describe the item as its type record does:
digit positions, power of ten of the last digit, edited length in bytes.
mode is 'move' for a plain item and 'bwz' for an item with BLANK WHEN ZERO.
oracle is 'cobc' for GnuCOBOL's answer and 'rule' where GnuCOBOL is wrong
and the COBOL editing rules give the row (RULES below says why).

Every row is also edited by cobol_rules(), a model of the COBOL editing
rules written here (not the library's engine): where GnuCOBOL and the
model disagree, the row takes the model's text only in the classes of
picture named below where GnuCOBOL departs from the rules; any other
disagreement stops the generator.

Each picture gets the values of VALUES and its own: zero, the positive
value it truncates to zero, one unit of its last digit, and its largest
value with both signs. A negative value the picture cuts down to zero
edits as zero, positive (as GnuCOBOL edits it).

Run from the repository root:  python3 tests/datatypes/gen/gen_numeric_edited.py
"""
import decimal
import os
import re
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import run_cobol  # noqa: E402

# The pictures of numeric-edited items, each edited as a COBOL MOVE does.
VALUES = ["0", "5", "-5", "7", "-7", "12.34", "-12.34", "0.5", "-0.5", "0.05",
          "1234.56", "-1234.56", "99999.99", "123456789.12", "-987654321.98"]
PICTURES = [
    # Fixed insertion, suppression and sign symbols.
    "9(5)", "ZZ9V99", "ZZZ9", "Z(4)", "ZZ9.99", "ZZZ9.99CR", "ZZZ9.99DB",
    "ZZZ9.99cr", "ZZZ9.99db", "***9.99", "*(4).99", "**,**9.99", "-ZZ9.99",
    "+ZZ9.99", "ZZ9.99+", "ZZ9.99-", "9(5)-", "9(5)+", "ZZ,ZZ9", "ZZBZZ9",
    "99B99B99", "99/99/99", "9990", "990.99", "9B9/9,99.99", "ZZPP", "ZZ9PPP",
    "-9.99", "+9V99", "Z,ZZ9.99DB", "$9.99", "$9.99CR", "+$ZZ9.99", "-$ZZ9.99", "+$9.99",
    # A single '$' before check protection stays first.
    "$**9.99", "$***9.99", "$**,**9.99CR", "$*(4).99", "+$**9.99",
    # Floating strings.
    "$$$9.99", "$$,$$9.99", "$(5)9.99", "+++9", "+(4)9.99", "---9", "-(4)9.99",
    "--,--9.99", "++,++9.99", "$$$$.99", "+++.99", "---.99", "$$9PP",
    "$$$9.99CR", "$$$9.99DB", "$$,$$9.99-", "$$$9.99+", "$$B$$9.99",
    "++B++9",
    # A fixed sign before a floating currency string.
    "+$$$9.99", "-$$$9.99", "+$$9.99", "-$$,$$9", "+$(4).99", "-$$,$$$.$$",
    # Every digit position suppresses or floats, with and without a point.
    "ZZZZ", "ZZZ.ZZ", "Z(3)VZZ", "***.**", "***.**CR", "**,***.**", "$$$$.$$",
    "$$,$$$.$$", "+++.++", "---.--", "ZZ.ZZ-", "+ZZZ.ZZ", "ZZZ.ZZDB",
    "$***.**",
    # P scaling at the end (after a fixed or floating sign) or at the start
    # (before a trailing sign), where a negative value cut to zero shows as
    # the positive zero it is.
    "+ZZ9PP", "-ZZ9PP", "+9PP", "-99PP", "++9PP", "--9PP", "+++PP", "---PP",
    "+$$9PP", "PP99+", "PP99-", "PP99CR", "PP99DB", "PPP9DB", "PPP9CR",
    # A single '$' is a fixed insertion character whatever follows it.
    "$ZZ9.99", "$Z,ZZ9.99", "$ZZZZ", "$ZZ.ZZ", "-$ZZ9.99", "$ZZ9.99CR",
]


def insertion_pictures():
    """Each insertion, sign and currency symbol beside each of Z, *, B, 0,
    /, the comma and the point: fixed ones before and after, floating
    strings followed by them and with them inside, and the simple insertion
    characters inside and just after runs of suppressed positions."""
    out = []
    for s in ("$", "+", "-"):
        for body in ("ZZ9.99", "**9.99", "B99.99", "0Z9.99", "/Z9", "Z,ZZ9", ".99", "ZZ.ZZ", "**.**"):
            out.append(s + body)
    for s in ("+", "-", "CR", "DB"):
        for body in ("ZZ9.99", "**9.99", "99B", "990", "99/", "Z,ZZ9", "ZZ.ZZ", "**.**", "ZZB99"):
            out.append(body + s)
    for f in ("$$$", "+++", "---"):
        for tail in ("9.99", "B9.99", "09.99", "/9.99", ",999.99", ".99", "0.99", "B.99", "." + f[:2]):
            out.append(f + tail)
        for ins in "B0/,":
            out.append(f[:2] + ins + f[:2] + "9")
            out.append(f[:2] + ins + f[:2] + ".99")
    for z in "Z*":
        for ins in "B0/,":
            out.append(z * 2 + ins + z * 2 + "9")
            out.append(z * 3 + ins + "9")
            out.append(z * 2 + "9" + ins + "99")
            out.append(z * 2 + ins + z + "." + z * 2)
            out.append(ins + z * 3 + "9")
        out.append(z * 3 + "." + z + "B" + z)
    return [p for p in out if p not in PICTURES]


PICTURES += insertion_pictures()
# Pictures that also get BLANK WHEN ZERO.
BWZ_PICTURES = ["ZZ9.99", "9(5)", "$$$9.99", "---9", "ZZZ9.99CR", "+(4)9.99", "+$$$9.99"]
BWZ_VALUES = ["0", "0.001", "12.34", "-12.34"]

# Where GnuCOBOL 3.1.2 is wrong: a fixed sign before a currency symbol
# ('+$$$9.99', '-$ZZ9.99') shows no sign of its own ('+$$$9.99' with -12.34
# gives '+ $12.34', '-$$$9.99' with 12.34 '- $12.34') and takes one digit
# too many when the value overflows. The COBOL rule: the fixed sign takes
# the first position ('+' and '-' for a '+', a space and '-' for a '-') and
# the rest of the picture edits as it does alone, which GnuCOBOL gets right;
# a text of spaces only (a zero into a picture that suppresses every digit)
# stays spaces.
def leading_sign(picture):
    return picture[0] in "+-" and picture[1:2] == "$"


def rule_text(picture, value, rest_text):
    if rest_text.strip() == "":
        return " " * (len(rest_text) + 1)
    negative = decimal.Decimal(value) < 0 and not cut_to_zero(picture, value)
    return ("-" if negative else ("+" if picture[0] == "+" else " ")) + rest_text


# A negative value cut down to zero is zero, positive: it edits as zero
# does. GnuCOBOL keeps the minus of a value whose low digits were cut for a
# sign at the end of the picture ('ZZ9.99-' with -0.001 gives '  0.00-',
# 'PP99CR' with -0.00001 '00CR') where a sign at the start shows the zero
# positive ('+ZZ9.99' gives '+  0.00'), and cut high digits always do.
#
# GnuCOBOL also edits a value that a picture with no '9' cuts down to zero
# as digits ('ZZ.ZZ-' with 0.001 gives '  .00 '): the COBOL rule makes it
# the text of zero, all spaces (or asterisks but the point).
def all_suppress(picture):
    e = expand(picture).upper()
    return "9" not in e and any(c in e for c in "Z*") or ("9" not in e and re.search(r"([+$-])\1", e))


def expand(picture):
    out = []
    i = 0
    while i < len(picture):
        c = picture[i]
        m = re.match(r"\((\d+)\)", picture[i + 1:])
        if m:
            out.append(c * int(m.group(1)))
            i += 1 + len(m.group(0))
        else:
            out.append(c)
            i += 1
    return "".join(out)


def shape(picture):
    """(precision, scale, length) of a picture as the engine edits it."""
    e = expand(picture).upper()
    floating = None
    for c in e:
        if c in "+-$" and e.count(c) >= 2:
            floating = c
            break
    digits_before = digits_after = p_before = p_lead = 0
    after = False
    seen_float = False
    for c in e:
        if c in ".V":
            after = True
            continue
        digit = c in "9Z*"
        if c == floating:
            if seen_float:
                digit = True
            seen_float = True
        if c == "P":
            if after or (digits_before == 0):
                p_lead += 1
            else:
                p_before += 1
            continue
        if digit:
            if after:
                digits_after += 1
            else:
                digits_before += 1
    precision = digits_before + digits_after
    # P before the digits scales them all below the point (PP99 is .PP99).
    scale = p_before if p_before else -(precision + p_lead if p_lead else digits_after)
    length = len(e) - e.count("V") - e.count("P")
    return precision, scale, length


def floating_symbol(picture):
    """The symbol of the picture's floating string ('$', '+' or '-'), or
    None: the first of them the picture holds twice or more."""
    e = expand(picture).upper()
    for c in e:
        if c in "+-$" and e.count(c) >= 2:
            return c
    return None


def insertion_in_run(picture):
    """Whether a simple insertion character '0' or '/' stands inside a
    run of suppressed ('Z', '*') or floating positions or just after it:
    the COBOL rules suppress (or replace) it with the run until the first
    significant digit, where GnuCOBOL writes it (and, after a floating
    string, moves the floating symbol left of it); or any insertion
    character stands inside such a run after the point, where GnuCOBOL
    writes a zero over it ('ZZZ.ZBZ' with 0.05 gives '   .005')."""
    e = expand(picture).upper()
    runs = "Z*" + (floating_symbol(picture) or "")
    return (re.search("[" + re.escape(runs) + "][B0/,]*[0/]", e) is not None or leading_insertion(picture) or
            re.search(r"[.V][Z*]*[B0/][Z*]", e) is not None)


def leading_insertion(picture):
    """Whether the picture starts with simple insertion characters before a
    run of suppressed positions: they are no part of the run and are
    written as they are, where GnuCOBOL suppresses them with it."""
    return re.match(r"[B0/,]+[Z*]", expand(picture).upper()) is not None


def cobol_rules(picture, value, bwz=False):
    """The text the COBOL editing rules give for the value moved into the
    picture: fixed insertion of a single '$' and of a sign at either end
    (CR, DB); zero suppression and replacement ('Z', '*') up to the first
    nonzero digit or the point, the simple insertion characters (B, 0, /
    and the comma) inside the run or just after it suppressed or replaced
    with it; floating insertion ('$$', '++', '--'): the symbol placed just
    left of the first nonzero digit or the point, whichever is further
    left, the positions and insertion characters before it spaces; a zero
    into a picture whose digit positions all suppress or float: spaces, or
    asterisks but the point; BLANK WHEN ZERO: spaces."""
    e = expand(picture)
    p, s, _ = shape(picture)
    units = int(abs(decimal.Decimal(value)).scaleb(-s)) % (10 ** p)
    digits = str(units).zfill(p) if p else ""
    negative = decimal.Decimal(value) < 0 and units != 0
    floating = floating_symbol(picture)
    float_char = {"$": "$", "+": "-" if negative else "+", "-": "-" if negative else " "}.get(floating)
    out = []
    nxt = iter(digits)
    fill = " "
    leading = True
    in_run = False
    float_seen = False
    placed = False
    point = False

    def place():
        nonlocal placed
        if out:
            out[-1] = float_char
        placed = True

    i = 0
    while i < len(e):
        c = e[i]
        u = c.upper()
        if c == "9":
            if floating and float_seen and leading and not placed:
                place()
            out.append(next(nxt))
            leading = False
        elif u in "Z*" and c != "z":
            fill = " " if u == "Z" else "*"
            in_run = True
            d = next(nxt)
            if leading and d == "0" and not point:
                out.append(fill)
            else:
                out.append(d)
                leading = False
        elif floating and c == floating:
            if not float_seen:
                float_seen = in_run = True
                out.append(" ")
            else:
                d = next(nxt)
                if leading and d == "0" and not point:
                    out.append(" ")
                else:
                    if leading and not placed:
                        place()
                    out.append(d)
                    leading = False
        elif c in "+-":
            out.append("-" if negative else ("+" if c == "+" else " "))
        elif c == "$":
            out.append("$")
        elif u in ".V":
            if floating and float_seen and leading and not placed:
                place()
            if u == ".":
                out.append(".")
            point = True
            leading = False
        elif c in "B0/,":
            if leading and in_run:
                out.append(" " if floating and float_seen and fill == " " else fill)
            else:
                out.append(" " if c == "B" else c)
        elif u == "P":
            pass
        elif u in "CD":
            out.append(("CR" if u == "C" else "DB") if negative else "  ")
            i += 1
        else:
            sys.exit(f"no rule for '{c}' in {picture}")
        i += 1
    text = "".join(out)
    if units == 0 and (bwz or all_suppress(picture)):
        if bwz or fill == " " or floating:
            return " " * len(text)
        return "".join("." if ch == "." else "*" for ch in text)
    return text


def cut_to_zero(picture, value):
    """True when the picture keeps none of the value's non-zero digits."""
    p, s, _ = shape(picture)
    units = int(abs(decimal.Decimal(value)).scaleb(-s))
    return units % (10 ** p) == 0


def own_values(picture):
    """Zero, the value the picture truncates to zero, one unit and the
    largest value with both signs, and the negative values it cuts to zero:
    the one under its last digit and, where it scales by P, the largest
    under its last digit."""
    p, s, _ = shape(picture)
    unit = decimal.Decimal(1).scaleb(s)
    tiny = decimal.Decimal(1).scaleb(s - 1)
    largest = (decimal.Decimal(10 ** p - 1)).scaleb(s)
    values = ["0", f"{tiny:f}", f"{unit:f}", f"-{unit:f}", f"{largest:f}", f"-{largest:f}"]
    if tiny >= decimal.Decimal("0.000001"):
        values.append(f"-{tiny:f}")
    if "P" in expand(picture).upper() and s > 0:
        values.append(f"-{unit - 1:f}")
    return values


def main():
    cases = []
    for pic in PICTURES:
        seen = set()
        for v in VALUES + own_values(pic):
            if v in seen:
                continue
            seen.add(v)
            cases.append((pic, v, "move"))
    for pic in BWZ_PICTURES:
        for v in BWZ_VALUES:
            cases.append((pic, v, "bwz"))

    lines = ["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. EDITGEN.",
             "       DATA DIVISION.", "       WORKING-STORAGE SECTION.",
             "       01 WZ PIC S9(12)V9(6).",
             "       01 WP PIC S9(12)V9(6) COMP-3.",
             "       01 WB PIC S9(12)V9(6) COMP-5."]
    for n, (pic, v, mode) in enumerate(cases):
        clause = " BLANK WHEN ZERO" if mode == "bwz" else ""
        lines.append(f"       01 E{n} PIC {pic}{clause}.")
        if leading_sign(pic):
            lines.append(f"       01 R{n} PIC {pic[1:]}{clause}.")
        else:
            lines.append(f"       01 R{n} PIC X.")
    lines.append("       PROCEDURE DIVISION.")
    for n, (pic, v, mode) in enumerate(cases):
        lines.append(f"           MOVE {v} TO E{n} WZ WP WB.")
        lines.append(f"           DISPLAY \"<\" E{n} \">\".")
        for sender in ("WZ", "WP", "WB"):
            lines.append(f"           MOVE {sender} TO E{n}.")
            lines.append(f"           DISPLAY \"<\" E{n} \">\".")
        if leading_sign(pic):
            lines.append(f"           MOVE {v} TO R{n}.")
        lines.append(f"           DISPLAY \"<\" R{n} \">\".")
    lines.append("           STOP RUN.")

    with tempfile.TemporaryDirectory() as tmp:
        out = run_cobol("\n".join(lines) + "\n", tmp, name="editgen")
    results = [line[1:-1] for line in out.splitlines()]
    if len(results) != 5 * len(cases):
        sys.exit("unexpected output")

    disagreements = []
    table = ["# picture precision scale length mode value expected-hex oracle",
             "# MOVE of the value (from a literal, zoned, packed and binary item alike) to PIC picture,",
             "# text in EBCDIC; oracle cobc: GnuCOBOL's answer; rule: the COBOL editing rules where it is wrong."]
    for n, (pic, v, mode) in enumerate(cases):
        texts = results[5 * n:5 * n + 4]
        if len(set(texts)) != 1:
            sys.exit(f"senders disagree on {pic} {v}: {texts}")
        text = texts[0]
        oracle = "cobc"
        if leading_sign(pic):
            fixed = rule_text(pic, v, results[5 * n + 4])
            if fixed != text:
                text, oracle = fixed, "rule"
        if mode == "move" and v == "0":
            zero_text = text
        if mode == "move" and all_suppress(pic) and cut_to_zero(pic, v) and text != zero_text:
            text, oracle = zero_text, "rule"
        if mode == "move" and v.startswith("-") and cut_to_zero(pic, v) and text != zero_text:
            text, oracle = zero_text, "rule"
        rules = cobol_rules(pic, v, mode == "bwz")
        if rules != text:
            if not insertion_in_run(pic):
                disagreements.append(f"{pic} {mode} {v}: GnuCOBOL '{text}', the rules '{rules}'")
            text, oracle = rules, "rule"
        ebcdic = text.encode("cp037")
        p, s, length = shape(pic)
        if len(ebcdic) != length:
            sys.exit(f"length of {pic}: {len(ebcdic)} against {length}")
        table.append(f"{pic} {p} {s} {length} {mode} {v} {ebcdic.hex().upper()} {oracle}")
    if disagreements:
        sys.exit("GnuCOBOL and the rules disagree outside the known classes:\n" + "\n".join(disagreements))
    path = os.path.join(os.path.dirname(__file__), "..", "data", "numeric_edited_cobol.txt")
    with open(path, "w") as f:
        f.write("\n".join(table) + "\n")


if __name__ == "__main__":
    main()
