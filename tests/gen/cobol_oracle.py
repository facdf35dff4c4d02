"""What the generators of the tests' tables share when GnuCOBOL is their
oracle: a COBOL program compiled by cobc and run, the hexadecimal
floating-point image of a number (the debuggee's COMP-1 and COMP-2), and
the mainframe image of a record GnuCOBOL holds, and the program that
answers one table row about such a record, and the table of such rows.

A generator in tests/<area>/gen/ imports it after
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
"""
import os
import struct
import subprocess
import sys
import tempfile
from fractions import Fraction


def run_cobol(source, work, flags=(), name="program"):
    """Compiles the COBOL source text with `cobc -x` and the flags in the
    folder work, runs the program and answers its standard output. A
    compilation or a run that fails stops the generator with cobc's or the
    program's messages."""
    src = os.path.join(work, name + ".cob")
    exe = os.path.join(work, name)
    with open(src, "w") as f:
        f.write(source)
    built = subprocess.run(["cobc", "-x", *flags, "-o", exe, src], capture_output=True, text=True)
    if built.returncode != 0:
        sys.exit(f"cobc failed on {src}:\n{built.stdout}{built.stderr}")
    run = subprocess.run([exe], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f"{exe} failed with status {run.returncode}:\n{run.stderr}")
    return run.stdout


_CP1047 = []


def cp1047(raw):
    """The bytes raw (Latin-1, as GnuCOBOL holds display text) in code page
    1047, byte by byte, by iconv's table."""
    if not _CP1047:
        done = subprocess.run(["iconv", "-f", "ISO-8859-1", "-t", "CP1047"], input=bytes(range(256)),
                              capture_output=True, check=True)
        if len(done.stdout) != 256:
            sys.exit("iconv gave no table of code page 1047")
        _CP1047.append(done.stdout)
    return bytes(_CP1047[0][c] for c in raw)


def display_image(raw, sign_at=None, keep=()):
    """The debuggee's bytes of a display item GnuCOBOL holds as raw: each
    byte in code page 1047 (a byte in keep as it is), and with sign_at
    ("first" or "last") a sign overpunched on that digit as the mainframe
    stores it (GnuCOBOL's 0x70 to 0x79, negative: zone D; 0x30 to 0x39:
    zone C)."""
    out = bytearray(c if c in keep else cp1047([c])[0] for c in raw)
    if sign_at is not None:
        i = len(raw) - 1 if sign_at == "last" else 0
        c = raw[i]
        if 0x70 <= c <= 0x79:
            out[i] = 0xD0 + (c - 0x70)
        elif 0x30 <= c <= 0x39:
            out[i] = 0xC0 + (c - 0x30)
    return bytes(out)


def hfp(x, size, rounded=False):
    """x (an int, float, Decimal or Fraction) in hexadecimal floating point
    of size bytes: sign bit, excess-64 exponent of 16, fraction. None when
    x is not exact in that many bytes, unless rounded: then the nearest
    value of the format (ties to an even fraction). A magnitude beyond the
    largest value is None; one below the smallest is None too, or zero when
    rounded. Size 16 is the extended form: a fraction of 28 hexadecimal
    digits, the first 14 after the sign and characteristic, the rest in a
    low half that repeats the sign with a characteristic 14 below (modulo
    128)."""
    f = Fraction(x)
    if f == 0:
        return bytes(size)
    sign = 0x80 if f < 0 else 0
    f = abs(f)
    e = 0
    while f >= 1:
        f /= 16
        e += 1
    while f < Fraction(1, 16):
        f *= 16
        e -= 1
    bits = 112 if size == 16 else size * 8 - 8
    scaled = f * 2 ** bits
    n = int(scaled)
    if scaled.denominator != 1:
        if not rounded:
            return None
        rest = scaled - n
        if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
            n += 1
        if n == 2 ** bits:
            n //= 16
            e += 1
    if e + 64 > 127:
        return None
    if e + 64 < 0:
        return bytes(size) if rounded else None
    if size == 16:
        high, low = divmod(n, 2 ** 56)
        return (bytes([sign | (e + 64)]) + high.to_bytes(7, "big") + bytes([sign | ((e + 64 - 14) % 128)]) +
                low.to_bytes(7, "big"))
    return bytes([sign | (e + 64)]) + n.to_bytes(size - 1, "big")


def hex_float_image(value, length):
    """The hexadecimal floating-point image of an exactly representable value."""
    image = hfp(value, length)
    if image is None:
        sys.exit(f"{value} is not exact in {length}-byte hexadecimal floating point")
    return image


def mainframe_image(raw, layout, ebcdic):
    """The image a mainframe compiler gives the record whose bytes under
    GnuCOBOL are raw. layout holds each item's (kind, length): X text (made
    EBCDIC in the codec ebcdic, LOW-VALUE and HIGH-VALUE bytes kept), Z and
    ZS zoned digits (ZS signed), P and B kept as they are, F8 and F4 binary
    floating point made hexadecimal."""
    out = b""
    at = 0
    for kind, length in layout:
        piece = raw[at:at + length]
        at += length
        if kind == "X":
            # LOW-VALUE and HIGH-VALUE bytes are the same in EBCDIC.
            out += b"".join(bytes([c]) if c in (0x00, 0xFF) else bytes([c]).decode("ascii").encode(ebcdic)
                            for c in piece)
        elif kind in ("Z", "ZS"):
            digits = [b & 0x0F for b in piece]
            negative = kind == "ZS" and (piece[-1] & 0xF0) == 0x70
            zoned = bytes(0xF0 | d for d in digits)
            if kind == "ZS":
                zoned = zoned[:-1] + bytes([(0xD0 if negative else 0xC0) | digits[-1]])
            out += zoned
        elif kind in ("P", "B"):
            out += piece
        elif kind == "F8":
            out += hex_float_image(struct.unpack("<d", piece)[0], 8)
        elif kind == "F4":
            out += hex_float_image(struct.unpack("<f", piece)[0], 4)
    if at != len(raw):
        sys.exit(f"the record has {len(raw)} bytes, the layout {at}")
    return out


def row_program(record, setup, kind, text, dumps=(("REC", "LENGTH OF REC"),)):
    """The program that answers one row about the record (its lines, the
    01 REC group first): the setup statements run, then a condition
    displays T or F, or a statement runs and the record is displayed in
    hexadecimal. dumps, when given, names the items displayed instead, one
    line each, with the number of their bytes shown (a reference
    modification reaches past a group's current length)."""
    out = ["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. ROW.", "       DATA DIVISION.",
           "       WORKING-STORAGE SECTION."]
    out += record
    out += ["       01 I PIC 9(4) COMP.", "       01 N PIC 9(4) COMP.", "       01 HX PIC X(16) VALUE '0123456789ABCDEF'.",
            "       01 OUTL PIC X(512).", "       PROCEDURE DIVISION."]
    out += [f"           {statement}" for statement in setup]
    if kind == "cond":
        out += [f"           IF {text}", "              DISPLAY 'T'", "           ELSE", "              DISPLAY 'F'",
                "           END-IF"]
    else:
        out += [f"           {text}"]
        for item, length in dumps:
            out += ["           MOVE SPACES TO OUTL",
                    f"           PERFORM VARYING I FROM 1 BY 1 UNTIL I > {length}",
                    f"              COMPUTE N = FUNCTION ORD({item}(I:1)) - 1",
                    "              MOVE HX(N / 16 + 1:1) TO OUTL(2 * I - 1:1)",
                    "              MOVE HX(FUNCTION MOD(N, 16) + 1:1) TO OUTL(2 * I:1)",
                    "           END-PERFORM",
                    "           DISPLAY FUNCTION TRIM(OUTL)"]
    out += ["           STOP RUN."]
    return "\n".join(out) + "\n"


def record_lines(record, indent="       "):
    """The lines of the 01 REC group whose items are (level, name, clause,
    kind, length), each indented by its level."""
    lines = [indent + "01 REC."]
    for level, name, clause, _, _ in record:
        text = f"{level:02d} {name} {clause}".rstrip()
        lines.append(f"{indent}{'   ' * (level // 5)}{text}.")
    return lines


def freeze_rows(target, generator, record, extra, rows, layout, ebcdic, translate=None):
    """Writes the table of rows about the record (its lines, the 01 REC group
    first) to target: each row (kind, second field, text[, setup]) with
    GnuCOBOL's answer, T or F for a condition, the record's mainframe image
    after a statement. translate, when given, turns a statement or condition
    of the table into the text cobc runs (the table keeps it as written)."""
    translate = translate or (lambda text: text)
    lines = [f"# Generated by gen/{generator} from GnuCOBOL 3.1.2; do not edit."]
    lines += ["program " + line.strip() for line in record]
    lines += ["extra " + e for e in extra]
    with tempfile.TemporaryDirectory() as work:
        for kind, field, text, *more in rows:
            setup = more[0] if more else ""
            statements = [translate(s.strip()) for s in setup.split(";") if s.strip()]
            answer = run_cobol(row_program(record, statements, kind, translate(text)), work, ("-free",), "row").strip()
            if kind == "stmt":
                answer = mainframe_image(bytes.fromhex(answer), layout, ebcdic).hex().upper()
            elif answer not in ("T", "F"):
                sys.exit(f"{text}: {answer}")
            lines.append(f"{kind}|{field}|{text}|{answer}|{setup}")
    with open(target, "w") as f:
        f.write("\n".join(lines) + "\n")
