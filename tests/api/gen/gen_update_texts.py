#!/usr/bin/env python3
"""Values changed from text (DbgUpdateTreeValue) beside what the same
assignment, or MOVE, stores: every scalar type the program files take in C,
C++, Fortran and COBOL, each updated with texts at and past the edges of its
range, of the wrong kind, and texts the language refuses.

Writes to ../data:
  update_texts_<lang>.prog  the program files (c, cpp, fortran, cobol);
  update_texts.txt          one row per update, tab-separated:
    U <lang> <variable> <text> <hex>   the update writes <hex> over the
                                       variable, and nothing else changes;
    X <lang> <variable> <text>         the update is refused and writes
                                       nothing.

The oracles: gcc and g++ (-funsigned-char -fwrapv) run `variable = text;`,
gfortran `variable = text` and cobc 3.1.2 (-std=default) `MOVE text TO
variable`, each from the program's initial values, and print the
variable's bytes (numbers big-endian, as the debuggee stores them; text in
code page 1047, a zoned sign digit overpunched as the mainframe stores it).
A text the compiler refuses when it is compiled alone is an X row. A
conversion C leaves undefined (a floating value whose integer part the
receiver cannot hold) is left out. Fortran CHARACTER text in no quotes is
the characters typed: its oracle is the text in quotes. The COBOL rows the
mainframe compiler refuses and GnuCOBOL takes (a figurative constant other
than ZERO into a numeric item, a literal of more than 31 digits)
are X rows (cobol_refused), with SPACE into a numeric item, which both
refuse. So are ALL with a literal, and text into a numeric-edited item,
which the evaluator does not take (README) where GnuCOBOL moves them. A
national item's oracle is cobc's display item of its digits, made UTF-16;
a COMP-1 or COMP-2 item's is cobc's binary value made hexadecimal.

Run: python3 gen_update_texts.py  (needs gcc, g++, gfortran, cobc, iconv)
"""
import math
from decimal import Decimal
import re
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "gen"))
from cobol_oracle import cp1047, display_image, hex_float_image, hfp  # noqa: E402
DATA = os.path.join(HERE, "..", "data")


def compiles(command, source, suffix):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "probe" + suffix)
        with open(path, "w") as f:
            f.write(source)
        done = subprocess.run(command + [path, "-o", os.path.join(tmp, "probe.o")], capture_output=True)
        return done.returncode == 0


def run_program(command, source, suffix):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "updates" + suffix)
        exe = os.path.join(tmp, "updates")
        with open(path, "w") as f:
            f.write(source)
        subprocess.run(command + [path, "-o", exe], check=True, capture_output=True)
        return subprocess.run([exe], check=True, capture_output=True, text=True).stdout.splitlines()


# ---- C and C++ ---------------------------------------------------------

# name, type in the program file, type for the compiler (C, C++), size,
# integer range (None: floating or bool)
C_SCALARS = [
    ("c", "char", "char", 1, (0, 255)),
    ("sc", "signed char", "signed char", 1, (-128, 127)),
    ("uc", "unsigned char", "unsigned char", 1, (0, 255)),
    ("s", "short", "short", 2, (-32768, 32767)),
    ("us", "unsigned short", "unsigned short", 2, (0, 65535)),
    ("i", "int", "int", 4, (-2**31, 2**31 - 1)),
    ("u", "unsigned int", "unsigned int", 4, (0, 2**32 - 1)),
    ("ll", "long long", "long long", 8, (-2**63, 2**63 - 1)),
    ("ull", "unsigned long long", "unsigned long long", 8, (0, 2**64 - 1)),
    ("f", "float", "float", 4, None),
    ("d", "double", "double", 8, None),
    ("b", "bool", "_Bool", 1, None),
    ("col", "enum colour", "enum colour", 4, (0, 2**32 - 1)),
]
C_TEXTS = ["0", "1", "-1", "2", "127", "128", "255", "256", "-129", "65535", "65536", "2147483647",
           "-2147483648", "4294967295", "9223372036854775807", "0x7F", "0.5", "-0.5", "2.75", "-2.75", "1e3",
           "1.5f", "2 * 3", "green", "\"ab\""]


def c_value(text):
    """The number a text stands for, None for one that is no number."""
    try:
        return float(text.rstrip("f")) if any(ch in text for ch in ".e") and not text.startswith("0x") else None
    except ValueError:
        return None


def c_rows(language):
    cpp = language == "c++"
    names = [n for n, *_ in C_SCALARS]
    decls = ["enum colour { red, green = 5, blue };"]
    decls += [f"{(t if not cpp else t.replace('_Bool', 'bool'))} {n};" for n, _, t, _, _ in C_SCALARS]
    candidates = []
    for name, _, _, _, bounds in C_SCALARS:
        for text in C_TEXTS:
            value = c_value(text)
            if value is not None and bounds is not None:
                whole = math.trunc(value)
                if not bounds[0] <= whole <= bounds[1]:
                    continue  # undefined in C
            candidates.append((name, text))
    command = (["g++", "-x", "c++", "-c", "-Werror=write-strings"] if cpp else
               ["gcc", "-x", "c", "-std=gnu11", "-c", "-Werror=int-conversion"])
    command += ["-funsigned-char", "-fwrapv"]
    accepted, refused = [], []
    # g++ takes no number into an enumeration without a cast; a change from
    # text has no cast to offer and converts the number by the enumeration's
    # size, as the cast does.
    def stored(name, text):
        return f"({text})" if not (cpp and name == "col" and text != "green") else f"(colour)({text})"

    for name, text in candidates:
        probe = "\n".join(decls) + f"\nvoid probe(void) {{ {name} = {stored(name, text)}; }}\n"
        # The evaluator holds a string literal itself: its address is no
        # value of the program (gcc takes it for a bool).
        evaluator_only = text.startswith('"')
        (accepted if compiles(command, probe, ".src") and not evaluator_only else refused).append((name, text))
    body = []
    for k, (name, text) in enumerate(accepted):
        reset = " ".join(f"{n} = 0;" for n in names if n != "col") + " col = red;"
        body.append(f"    {reset} {name} = {stored(name, text)}; dump(&{name}, sizeof {name});")
    source = "#include <stdio.h>\n" + "\n".join(decls) + """
static void dump(const void *p, unsigned long n)
{
    const unsigned char *b = (const unsigned char *)p;
    while (n-- > 0)
        printf("%02X", b[n]);
    printf("\\n");
}
int main(void)
{
""" + "\n".join(body) + "\n    return 0;\n}\n"
    run = ["g++", "-x", "c++"] if cpp else ["gcc", "-x", "c", "-std=gnu11"]
    out = run_program(run + ["-funsigned-char", "-fwrapv", "-w"], source, ".src")
    lang = "cpp" if cpp else "c"
    rows = [("U", lang, n, t, h) for (n, t), h in zip(accepted, out)]
    rows += [("X", lang, n, t, "") for n, t in refused]
    program = ["enum colour { red, green = 5, blue } col = red;"]
    program += [f"{t} {n} = 0;" for n, t, *_ in C_SCALARS if n != "col"]
    return rows, program


# ---- Fortran -----------------------------------------------------------

# name, declaration, size, kind: i integer, r real, l logical, c character
F_SCALARS = [
    ("i1", "integer(kind=1)", 1, "i"),
    ("i2", "integer(kind=2)", 2, "i"),
    ("i4", "integer", 4, "i"),
    ("i8", "integer(kind=8)", 8, "i"),
    ("r4", "real", 4, "r"),
    ("r8", "real(8)", 8, "r"),
    ("l1", "logical(kind=1)", 1, "l"),
    ("l4", "logical", 4, "l"),
    ("ch", "character(len=5)", 5, "c"),
]
F_TEXTS = {
    "i": ["5", "-1", "127", "128", "-128", "-129", "32767", "32768", "2147483647", "2147483648",
          "9223372036854775807", "1.5", "-2.75", "2 * 3", "'ab'", "1 == 1"],
    "r": ["1.5", "-0.1", "3", "0.1d0", "2 * 3"],
    "l": ["1 == 1", "1 == 0", "1", "0", "5"],
    "c": ["'ab'", "\"ab\"", "ab", "'abcdefg'", "'it''s'", "5", "a b"],
}


def fortran_text(kind, text, size=0):
    """The constant a CHARACTER update takes for text typed in no quotes. A
    real constant typed for a REAL(8) stays as typed: without a d exponent
    it is a default REAL, as in the assignment (0.1 stores the REAL 0.1)."""
    if kind != "c" or (len(text) >= 2 and text[0] in "'\"" and text[-1] == text[0]):
        return text
    return "'" + text.replace("'", "''") + "'"


def fortran_rows():
    decls = [f"  {d} :: {n}" for n, d, _, _ in F_SCALARS]
    accepted, refused = [], []
    for name, _, size, kind in F_SCALARS:
        for text in F_TEXTS[kind]:
            # A literal beyond INTEGER(4) is an INTEGER(8) to the evaluator,
            # where gfortran refuses it: not this table's.
            if name == "i8" and text.isdigit() and int(text) > 2**31 - 1:
                continue
            probe = "program probe\n  implicit none\n" + "\n".join(decls) + \
                    f"\n  {name} = {fortran_text(kind, text, size)}\nend program\n"
            # Standard Fortran: no LOGICAL from a number, nor a number
            # from a LOGICAL (gfortran's extensions).
            if compiles(["gfortran", "-std=f2018", "-c", "-ffree-form"], probe, ".f90"):
                accepted.append((name, kind, text, size))
            else:
                refused.append((name, text))
    body = []
    for name, kind, text, size in accepted:
        reset = "i1 = 0; i2 = 0; i4 = 0; i8 = 0; r4 = 0; r8 = 0; l1 = .false.; l4 = .false.; ch = 'abcde'"
        body.append(f"  {reset}\n  {name} = {fortran_text(kind, text, size)}\n  call dump(transfer({name}, b))")
    source = "program updates\n  implicit none\n" + "\n".join(decls) + """
  integer(kind=1) :: b(1)
""" + "\n".join(body) + """
contains
  subroutine dump(bytes)
    integer(kind=1), intent(in) :: bytes(:)
    integer :: k
    do k = 1, size(bytes)
      write (*, '(Z2.2)', advance='no') bytes(k)
    end do
    write (*, *)
  end subroutine
end program
"""
    out = run_program(["gfortran", "-ffree-form"], source, ".f90")
    rows = []
    for (name, kind, text, _), line in zip(accepted, out):
        raw = bytes.fromhex(line.strip())
        stored = cp1047(raw) if kind == "c" else raw[::-1]
        rows.append(("U", "fortran", name, text, stored.hex().upper()))
    rows += [("X", "fortran", n, t, "") for n, t in refused]
    program = [f"{d} :: {n} = {'.false.' if k == 'l' else chr(39) + 'abcde' + chr(39) if k == 'c' else '0'}"
               for n, d, _, k in F_SCALARS]
    return rows, program


# ---- COBOL -------------------------------------------------------------

# name, PIC clause, size, numeric, sign position of an embedded zoned sign,
# and the clause cobc is given where it holds the item otherwise than the
# mainframe does (a national item: its digits one byte each, made UTF-16
# below)
COB_ITEMS = [
    ("N3", "PIC 9(3)", 3, True, None, None),
    ("Z3", "PIC S9(3)", 3, True, "last", None),
    ("P52", "PIC S9(3)V99 COMP-3", 3, True, None, None),
    ("B4", "PIC S9(4) COMP", 2, True, None, None),
    ("E6", "PIC ZZ9.99", 6, True, None, None),
    ("NN", "PIC 9(3) USAGE NATIONAL", 6, True, None, "PIC 9(3)"),
    ("NE", "PIC ZZ9.99 USAGE NATIONAL", 12, True, None, "PIC ZZ9.99"),
    ("F4", "COMP-1", 4, True, None, None),
    ("F8", "COMP-2", 8, True, None, None),
    ("X5", "PIC X(5)", 5, False, None, None),
    ("A5", "PIC XXBXX", 5, False, None, None),
]
FIGURATIVE = ["ZERO", "ZEROS", "ZEROES", "SPACE", "SPACES", "HIGH-VALUE", "HIGH-VALUES", "LOW-VALUE", "LOW-VALUES",
              "QUOTE", "QUOTES", "ALL 'x'", "ALL '1'"]
COB_TEXTS = ["12", "-7", "1234", "12.345", "0", "'12'", "'AB'", "'ABCDEFG'", *FIGURATIVE,
             "12345678901234567890123456789012", "0000000000000000000000000000000012"]
FIGURATIVE_NOT_DIGITS = {"HIGH-VALUE", "HIGH-VALUES", "QUOTE", "QUOTES", "LOW-VALUE", "LOW-VALUES", "SPACE",
                         "SPACES"}


def cobol_refused(item, text):
    """Refused by the mainframe compiler, where GnuCOBOL moves: a
    figurative constant that is no digit into a number, text that is no
    number into a number, a literal of more than 31 significant digits.
    Refused by the evaluator where GnuCOBOL moves (the README's limits):
    ALL with a literal, text into a numeric-edited item."""
    name, pic, _, numeric, _, _ = item
    if numeric and (text in FIGURATIVE_NOT_DIGITS or text in ("'AB'", "'ABCDEFG'")):
        return True
    if text.startswith("ALL ") or (numeric and "Z" in pic and text.startswith("'")):
        return True
    digits = text.lstrip("-+").replace(".", "")
    return digits.isdigit() and len(digits.lstrip("0")) > 31


def cobol_stored(item, raw, text):
    name, pic, size, numeric, sign_at, held = item
    if pic in ("COMP-1", "COMP-2"):
        if re.fullmatch(r"[-+]?[0-9]*\.?[0-9]+", text):
            # A decimal number rounded from its digits to the nearest
            # hexadecimal float (ties to even), not through cobc's binary
            # double, which drops the low digit of an 8-byte fraction.
            return hfp(Decimal(text), size, rounded=True)
        # Binary floating point made hexadecimal (every value here is exact).
        return hex_float_image(struct.unpack("<f" if size == 4 else "<d", raw)[0], size)
    if "COMP" in pic:
        return raw
    if "NATIONAL" in pic:
        return b"".join(bytes([0, c]) for c in raw)
    # HIGH-VALUE is the highest byte in either code.
    return display_image(raw, sign_at, (0xFF,) if text.startswith("HIGH-VALUE") else ())


def cobc_item(item):
    """The item's clause and size as cobc holds it."""
    name, pic, size, _, _, held = item
    return (held, size // 2) if held else (pic, size)


def cobol_rows():
    cells, refused = [], []
    for item in COB_ITEMS:
        name, pic, _, numeric, _, _ = item
        for text in COB_TEXTS:
            # A literal of more than 31 digits, which the evaluator takes as
            # a floating value (README), is converted through binary
            # floating point: not this table's.
            if pic.startswith("COMP-") and text.startswith("123456789"):
                continue
            if not numeric and text.startswith("000"):
                continue  # moved as written (cobc) or as its value: not this table's
            if cobol_refused(item, text):
                refused.append((name, text))
            else:
                cells.append((item, text))
    data = []
    for item in COB_ITEMS:
        name, (pic, size) = item[0], cobc_item(item)
        data += [f"       01 {name}G.", f"          05 {name} {pic}.",
                 f"       01 {name}B REDEFINES {name}G PIC X({size})."]
    data += ["       01 I PIC 99."]
    proc = []
    for item, text in cells:
        name, numeric, size = item[0], item[3], cobc_item(item)[1]
        initial = "ZERO" if numeric else "SPACES"
        proc += [f"           MOVE {initial} TO {name}",
                 f"           MOVE {text} TO {name}",
                 f"           PERFORM VARYING I FROM 1 BY 1 UNTIL I > {size}",
                 f"             DISPLAY FUNCTION ORD({name}B(I:1)) \" \" WITH NO ADVANCING",
                 "           END-PERFORM",
                 "           DISPLAY \" \""]
    def program_text(moves):
        return "\n".join(["       IDENTIFICATION DIVISION.", "       PROGRAM-ID. UPDATES.", "       DATA DIVISION.",
                          "       WORKING-STORAGE SECTION.", *data, "       PROCEDURE DIVISION.", *moves,
                          "           STOP RUN.", ""])

    # A MOVE cobc refuses is an X row: its line number in cobc's errors.
    head = 5 + len(data) + 1
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "updates.cob")
        with open(path, "w") as f:
            f.write(program_text(proc))
        done = subprocess.run(["cobc", "-x", "-std=default", "-O0", path, "-o", os.path.join(tmp, "updates")],
                              capture_output=True, text=True)
    bad = set()
    for line in done.stderr.splitlines():
        parts = line.split(":")
        if len(parts) > 2 and "error" in line and parts[1].strip().isdigit():
            bad.add((int(parts[1]) - head - 1) // 6)
    refused += [(cells[k][0][0], cells[k][1]) for k in sorted(bad)]
    cells = [c for k, c in enumerate(cells) if k not in bad]
    proc = [line for k in range(len(proc) // 6) if k not in bad for line in proc[6 * k:6 * k + 6]]
    out = run_program(["cobc", "-x", "-std=default", "-O0"], program_text(proc), ".cob")
    rows = []
    for (item, text), line in zip(cells, out):
        raw = bytes(int(x) - 1 for x in line.split())
        rows.append(("U", "cobol", item[0], text, cobol_stored(item, raw, text).hex().upper()))
    rows += [("X", "cobol", n, t, "") for n, t in refused]
    program = [f"       77 {n} {pic} VALUE {'ZERO' if numeric else 'SPACES'}." for n, pic, _, numeric, _, _ in COB_ITEMS]
    return rows, program


def main():
    rows = []
    only = os.environ.get("ONLY")
    makers = [("c", "c", lambda: c_rows("c")), ("cpp", "c++", lambda: c_rows("c++")),
              ("fortran", "fortran", fortran_rows), ("cobol", "cobol", cobol_rows)]
    for stem, language, maker in makers:
        if only and stem != only:
            continue
        made, program = maker()
        rows += made
        comment = "      *" if language == "cobol" else "//" if language != "fortran" else "!"
        with open(os.path.join(DATA, f"update_texts_{stem}.prog"), "w") as f:
            f.write(f"language {language}\n{comment} made by gen/gen_update_texts.py beside update_texts.txt;"
                    " do not edit\n")
            f.write("\n".join(program) + "\n")
    if only:
        out = os.path.join(DATA, "update_texts.txt")
        kept = [line.rstrip("\n").split("\t") for line in open(out) if not line.startswith("#")]
        rows = [tuple(r) for r in kept if r[1] != ("cpp" if only == "cpp" else only)] + rows
        lang_order = ["c", "cpp", "fortran", "cobol"]
        rows.sort(key=lambda r: lang_order.index(r[1]))
    with open(os.path.join(DATA, "update_texts.txt"), "w") as f:
        f.write("# generated by gen/gen_update_texts.py (gcc, g++ -funsigned-char -fwrapv; gfortran; "
                "cobc -std=default); do not edit\n")
        f.write("# U lang variable text stored-hex | X lang variable text (refused, nothing written)\n")
        for row in rows:
            f.write("\t".join(row).rstrip("\t") + "\n")


if __name__ == "__main__":
    main()
