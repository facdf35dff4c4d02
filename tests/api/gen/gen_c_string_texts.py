#!/usr/bin/env python3
"""Every byte of a C character array shown as text reads back, through a C
compiler, as the bytes it shows.

Writes ../data/c_string_texts.tsv: representation, the array's first byte
and second byte (hexadecimal; the third is its NUL), the text the library
shows for the array, and the bytes gcc makes of that text as a string
literal (hexadecimal). The array is char s[3] in a C program of code page
037, each first byte 00 to FF followed by a hexadecimal digit letter, a
decimal digit and a letter that is no hexadecimal digit:

- representation 23, the program's text: each byte converted from code
  page 037 (Python's cp037) to UTF-8, or, without a printable form (a C0 or
  C1 control, DEL), the escape \\xNN of the stored byte; a backslash and a
  double quote escaped; the text between a literal's quotes (a text that
  ends at once: "").
- representation 6, the evaluator's own set: a quoted literal whose
  printable ASCII characters stand as themselves, 7 to 13 as \\a \\b \\t \\n
  \\v \\f \\r, every other byte \\xNN; a backslash and a double quote
  escaped.

In both a hexadecimal escape followed by a hexadecimal digit ends the
literal, which goes on after a blank ("\\x01" "A"): C reads every
hexadecimal digit after \\x as part of the escape. gcc compiles each text
as the initializer of an unsigned char array and prints its bytes; the
generator fails unless they are the bytes the text stands for (the stored
byte of an escape, the UTF-8 form of a converted character).

Run: python3 gen_c_string_texts.py  (needs gcc)
"""
import os
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "c_string_texts.tsv")
HEX = "0123456789abcdefABCDEF"
# Second bytes: in code page 037 'A', '7' and 'g'; in ASCII the same.
SECOND = {23: [0xC1, 0xF7, 0x87], 6: [0x41, 0x37, 0x67]}
NAMED = {7: "\\a", 8: "\\b", 9: "\\t", 10: "\\n", 11: "\\v", 12: "\\f", 13: "\\r"}


def printable(cp):
    return not (cp < 0x20 or 0x7F <= cp <= 0x9F)


def piece(rep, byte):
    """The text of one byte and the bytes it stands for."""
    if rep == 23:
        ch = bytes([byte]).decode("cp037")
        if not printable(ord(ch)):
            return "\\x%02x" % byte, bytes([byte])
        shown = "\\" + ch if ch in "\\\"" else ch
        return shown, ch.encode("utf-8")
    if 0x20 <= byte < 0x7F:
        ch = chr(byte)
        return ("\\" + ch if ch in "\\\"" else ch), bytes([byte])
    if byte in NAMED:
        return NAMED[byte], bytes([byte])
    return "\\x%02x" % byte, bytes([byte])


def text(rep, first, second):
    """The shown text and the bytes it stands for."""
    if first == 0:
        return '""', b""
    out, stands = "", b""
    escaped = False
    for byte in (first, second):
        shown, meant = piece(rep, byte)
        if escaped and shown[0] in HEX:
            out += '" "'
        out += shown
        stands += meant
        escaped = shown.startswith("\\x")
    return ('"' + out + '"' if rep == 6 else out), stands


def literal(rep, shown):
    return shown if rep == 6 or shown == '""' else '"' + shown + '"'


def main():
    rows = []
    for rep in (23, 6):
        for first in range(256):
            for second in SECOND[rep]:
                shown, stands = text(rep, first, second)
                # The text view (23) shows a double quote as itself, as the
                # user typed it; such a text is no C literal to read back.
                if rep == 23 and '\\"' in shown:
                    continue
                rows.append((rep, first, second, shown, stands))
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "texts.c")
        with open(source, "w", encoding="utf-8") as f:
            f.write("#include <stdio.h>\n")
            for i, (rep, _, _, shown, _) in enumerate(rows):
                f.write("static const unsigned char t%d[] = %s;\n" % (i, literal(rep, shown)))
            f.write("int main(void) {\n")
            for i in range(len(rows)):
                f.write('  for (unsigned j = 0; j + 1 < sizeof t%d; ++j) printf("%%02X", t%d[j]);\n' % (i, i))
                f.write('  printf("\\n");\n')
            f.write("  return 0;\n}\n")
        program = os.path.join(tmp, "texts")
        subprocess.run(["gcc", "-std=gnu11", "-finput-charset=UTF-8", "-fexec-charset=UTF-8", "-o", program,
                        source], check=True)
        read = subprocess.run([program], check=True, capture_output=True, text=True).stdout.splitlines()
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("# representation\tfirst byte\tsecond byte\ttext shown\tbytes gcc reads from it\n")
        for (rep, first, second, shown, stands), got in zip(rows, read):
            if got != stands.hex().upper():
                raise SystemExit("%d %02X %02X %s reads as %s, not %s" % (rep, first, second, shown, got,
                                                                          stands.hex().upper()))
            f.write("%d\t%02X\t%02X\t%s\t%s\n" % (rep, first, second, shown, got))


if __name__ == "__main__":
    main()
