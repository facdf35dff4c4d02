#!/usr/bin/env python3
"""What COBOL stores for items whose picture holds P positions, left of the
digits (VPP9, VPPP99, SPP99, SVPP99) and right of them (99PP, S9PPP), in
DISPLAY, COMP-3 and COMP, moved, negated, divided and added into receivers
of every usage: DISPLAY, COMP-3, COMP and national with places, without
places, and with P positions themselves (COMP-1 and COMP-2 receivers,
whose last bit the conversion rounds, are items of the record only).

Every row's value is the exact one (Python's decimal module): the
operation's result cut toward zero to the receiver's places and to the
digits its picture holds (an unsigned receiver takes the magnitude, and a
zero is positive). GnuCOBOL 3.1.2 runs every row too, in one program (its
run is given a time limit: it hangs on some moves of P-scaled items); a row
whose DISPLAY GnuCOBOL answers with the same value is marked "cobc", any
other (GnuCOBOL cuts digits of P-scaled items it should keep, reads some of
them as zero, or does not answer) "decimal". The table,
../data/cobol_pscaled.txt, holds the record's mainframe image after each
statement and is run by CobolPScaledTest.cpp through the entry points in
programs of 32- and 64-bit addresses.

Lines of the table as in the other record tables (CobolRecordTable.h):
"program <entry>", then "stmt|<oracle>:<receiver>|<text>|<hex>|".
"""
import os
import subprocess
import sys
import tempfile
from decimal import Decimal, getcontext, ROUND_DOWN

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import hfp  # noqa: E402

getcontext().prec = 80

# name, picture, usage (D DISPLAY, P COMP-3, B COMP, N national, F4, F8),
# sign (None unsigned, T trailing embedded, LS/TS leading/trailing separate),
# digits, scale (the value is the stored digits times 10 ** scale), value.
SENDERS = [
    ("A1", "VPP9", "D", None, 1, -3, Decimal(".009")),
    ("A2", "VPP9", "P", None, 1, -3, Decimal(".007")),
    ("A3", "VPP9", "B", None, 1, -3, Decimal(".005")),
    ("B1", "VPPP99", "D", None, 2, -5, Decimal(".00012")),
    ("B2", "VPPP99", "P", None, 2, -5, Decimal(".00034")),
    ("B3", "VPPP99", "B", None, 2, -5, Decimal(".00056")),
    ("C1", "SPP99", "D", "T", 2, -4, Decimal("-.0012")),
    ("C2", "SPP99", "P", "T", 2, -4, Decimal(".0034")),
    ("C3", "SPP99", "B", "T", 2, -4, Decimal("-.0056")),
    ("D1", "SVPP99", "D", "T", 2, -4, Decimal("-.0078")),
    ("D2", "SVPP99", "P", "T", 2, -4, Decimal("-.0091")),
    ("D3", "SVPP99", "B", "T", 2, -4, Decimal(".0023")),
    ("E1", "99PP", "D", None, 2, 2, Decimal(1200)),
    ("E2", "S9PPP", "P", "T", 1, 3, Decimal(-7000)),
    ("E3", "9PP", "B", None, 1, 2, Decimal(300)),
]
RECEIVERS = [
    ("RZ", "S9(5)V9(6)", "D", "T", 11, -6),
    ("RP", "S9(5)V9(6)", "P", "T", 11, -6),
    ("RB", "S9(5)V9(6)", "B", "T", 11, -6),
    ("RN", "S9(5)V9(6)", "N", "LS", 11, -6),
    ("IZ", "S9(5)", "D", "T", 5, 0),
    ("IP", "9(5)", "P", None, 5, 0),
    ("NN", "9(5)", "N", None, 5, 0),
    ("QZ", "SPP99", "D", "T", 2, -4),
    ("QP", "SVPP9", "P", "T", 1, -3),
    ("QB", "SPP99", "B", "T", 2, -4),
    ("QS", "SPP99", "D", "LS", 2, -4),
    ("QT", "SVPP9", "D", "TS", 1, -3),
    ("QN", "SVPP99", "N", "TS", 2, -4),
    ("WP", "S9(3)PP", "P", "T", 3, 2),
    ("WN", "9PP", "N", None, 1, 2),
    ("F1", "", "F4", None, 0, 0),
    ("F2", "", "F8", None, 0, 0),
]
DIVISOR = ("P7", "9", "D", None, 1, 0, Decimal(7))
OPERATIONS = [
    ("MOVE {s} TO {r}", lambda v: v),
    ("COMPUTE {r} = - {s}", lambda v: -v),
    ("COMPUTE {r} = {s} / P7", lambda v: v / 7),
    ("COMPUTE {r} = {s} + {s}", lambda v: v + v),
]
USAGE = {"D": "", "P": " COMP-3", "B": " COMP", "N": " USAGE NATIONAL", "F4": "COMP-1", "F8": "COMP-2"}
SIGN = {None: "", "T": "", "LS": " SIGN LEADING SEPARATE", "TS": " SIGN TRAILING SEPARATE"}


def clause(picture, usage, sign):
    if usage in ("F4", "F8"):
        return USAGE[usage]
    return f"PIC {picture}{USAGE[usage]}{SIGN[sign]}"


def stored(value, digits, scale, signed):
    """The receiver's value: cut toward zero to its places and its digits."""
    units = (value / Decimal(10) ** scale).to_integral_value(rounding=ROUND_DOWN)
    units = abs(units) % 10 ** digits * (1 if units >= 0 else -1)
    if not signed:
        units = abs(units)
    return int(units)


def image(usage, sign, digits, units):
    """The mainframe bytes of a decimal item holding units (a signed int)."""
    text = str(abs(units)).rjust(digits, "0")
    negative = units < 0
    if usage == "D":
        zoned = bytes(0xF0 | int(d) for d in text)
        if sign == "T":
            zoned = zoned[:-1] + bytes([(0xD0 if negative else 0xC0) | int(text[-1])])
        elif sign == "LS":
            zoned = bytes([0x60 if negative else 0x4E]) + zoned
        elif sign == "TS":
            zoned = zoned + bytes([0x60 if negative else 0x4E])
        return zoned
    if usage == "P":
        nibbles = text.rjust(digits + (1 - digits % 2), "0") + ("F" if sign is None else "D" if negative else "C")
        return bytes.fromhex(nibbles)
    if usage == "B":
        size = 2 if digits <= 4 else 4 if digits <= 9 else 8
        return units.to_bytes(size, "big", signed=True)
    if usage == "N":
        units_ = "".join("00" + "%02X" % (0x30 + int(d)) for d in text)
        mark = "002D" if negative else "002B"
        return bytes.fromhex((mark if sign == "LS" else "") + units_ + (mark if sign == "TS" else ""))
    sys.exit("no image for " + usage)


def float_image(usage, value):
    # Rounded to the nearest fraction of the format (14 or 6 hex digits).
    return hfp(value, 4 if usage == "F4" else 8, rounded=True)


def item_image(item, value):
    name, picture, usage, sign, digits, scale = item[:6]
    if usage in ("F4", "F8"):
        return float_image(usage, value)
    return image(usage, sign, digits, stored(value, digits, scale, sign is not None))


def record_lines():
    lines = ["01 REC."]
    for name, picture, usage, sign, digits, scale, value in SENDERS + [DIVISOR]:
        lines.append(f"05 {name} {clause(picture, usage, sign)} VALUE {value}.")
    for name, picture, usage, sign, digits, scale in RECEIVERS:
        lines.append(f"05 {name} {clause(picture, usage, sign)} VALUE 0.")
    return lines


def cobol_answers(rows):
    """GnuCOBOL's DISPLAY of the receiver after each row, None where it
    does not answer."""
    program = ["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. PSCALED.", "       DATA DIVISION.",
               "       WORKING-STORAGE SECTION."]
    program += ["       " + ("   " if not line.startswith("01") else "") + line for line in record_lines()]
    program += ["       PROCEDURE DIVISION."]
    for text, receiver in rows:
        program += [f"           {text}", f"           DISPLAY {receiver}"]
    program += ["           STOP RUN."]
    with tempfile.TemporaryDirectory() as work:
        src = os.path.join(work, "pscaled.cob")
        exe = os.path.join(work, "pscaled")
        with open(src, "w") as f:
            f.write("\n".join(program) + "\n")
        built = subprocess.run(["cobc", "-x", "-free", "-o", exe, src], capture_output=True, text=True)
        if built.returncode != 0:
            sys.exit(f"cobc failed:\n{built.stdout}{built.stderr}")
        try:
            run = subprocess.run([exe], capture_output=True, text=True, timeout=60)
            out = run.stdout
        except subprocess.TimeoutExpired as e:
            out = (e.stdout or b"").decode() if isinstance(e.stdout, bytes) else (e.stdout or "")
    answers = out.split("\n")
    return [answers[i] if i < len(answers) - 1 else None for i in range(len(rows))]


def as_decimal(text):
    t = text.strip()
    if not t:
        return None
    negative = t.startswith("-") or t.endswith("-")
    t = t.strip("+-")
    try:
        v = Decimal(t)
    except Exception:
        return None
    return -v if negative else v


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, "..", "data", "cobol_pscaled.txt")
    items = SENDERS + [DIVISOR]
    initial = {name: value for name, _, _, _, _, _, value in items}
    for r in RECEIVERS:
        initial[r[0]] = Decimal(0)
    rows = []
    for s in SENDERS:
        for text, op in OPERATIONS:
            # COMP-1 and COMP-2 receivers hold the value rounded in the
            # last bit by the conversion: they are items of the record (the
            # zero tests use them) but no rows of this table.
            for r in RECEIVERS:
                if r[2] not in ("F4", "F8"):
                    rows.append((text.format(s=s[0], r=r[0]), r, op(s[6])))
    answers = cobol_answers([(t, r[0]) for t, r, _ in rows])
    lines = ["# Generated by gen/gen_cobol_pscaled.py from GnuCOBOL 3.1.2 and Python's decimal; do not edit."]
    lines += ["program " + line for line in record_lines()]
    agreed = 0
    for (text, receiver, value), answer in zip(rows, answers):
        name, picture, usage, sign, digits, scale = receiver
        want = value if usage in ("F4", "F8") else Decimal(stored(value, digits, scale, sign is not None)) * Decimal(
            10) ** scale
        got = as_decimal(answer) if answer is not None else None
        if usage in ("F4", "F8"):
            same = got is not None and (want == 0 and got == 0 or want != 0 and abs((got - want) / want) < Decimal("1e-6"))
        else:
            same = got is not None and got == want
        agreed += 1 if same else 0
        record = b""
        for item in items:
            record += item_image(item, item[6])
        for r in RECEIVERS:
            record += item_image(r, value if r is receiver else Decimal(0))
        lines.append(f"stmt|{'cobc' if same else 'decimal'}:{name}|{text}|{record.hex().upper()}|")
    with open(target, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(rows)} rows, {agreed} answered alike by GnuCOBOL")


if __name__ == "__main__":
    main()
