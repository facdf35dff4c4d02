#!/usr/bin/env python3
"""Statements and conditions a debugger user types into a Fortran program,
as gfortran carries them out.

Writes three frozen files beside the test (../data):
  fortran_answers.prog  the program file the test reads into the simulated
                        host (DECLARATIONS below);
  fortran_answers.txt   one line per row: what the statement left in every
                        byte of every variable, or what the condition
                        answered, or a text both refuse;
  fortran_forms.txt     the same for character constants and constants at
                        their receiver's range (FORMS_* below), and texts
                        the evaluator refuses with its message beside
                        gfortran's answer.

For the rows it writes a Fortran module with the same variables, a reset
that gives them their initial values and a dump of their bytes, and a
program that runs each statement (or tests each condition) from the initial
values and dumps every variable after it; it is compiled with gfortran
-fwrapv -O0 and run. A refusal row is compiled on its own, in a program of
its own, with -std=f2018 (n = ok and ok = 1 are extensions gfortran takes
otherwise): gfortran must refuse it (the test checks that the evaluator
refuses it at validation and writes nothing).

The evaluator reads Fortran with the C grammar: subscripts in brackets,
the last dimension first (m[3][-1] is m(-1, 3)), && || ! for .and. .or.
.not., == and /= as Fortran writes them. The row texts are written that
way; fortran_text() turns them into Fortran for gfortran.

Bytes: numbers big-endian as the debuggee stores them (gfortran's
little-endian images reversed element by element), REAL(16) as IEEE
binary128, LOGICAL 1 for .true.; COMPLEX the real part, then the imaginary one;
CHARACTER in EBCDIC (code page 037; the
rows use letters, digits, blanks and . only, which code page 1047 writes
the same). Conditions that compare texts whose order differs between ASCII
and EBCDIC are left out (the debuggee collates in EBCDIC: the test checks
those against EBCDIC order by hand).

A POINTER (to a scalar) and an ALLOCATABLE (allocated) are read through:
their own storage is not compared (it holds an address, another in each),
their targets' is; a store into an ALLOCATABLE's elements is left out
(they lie apart from every variable).

No variable's size depends on the address size: the same answers hold for
the 32- and the 64-bit program (gfortran for -m32 is not installed here).

Lines of fortran_answers.txt (tab-separated):
  I <items>               the initial storage (checked first)
  S <statement> <items>   the storage after the statement
  C <condition> T|F       the condition's truth
  R <text>                refused by gfortran and by the evaluator
<items> is NAME=HEX for every variable, separated by blanks.

Run: python3 gen_fortran_answers.py  (needs gfortran)
"""
import os
import re
import subprocess
import sys
import tempfile

# name, Fortran type, kind of element (i, r, l, c), element size, bounds, initial values
VARIABLES = [
    ("i1", "integer(kind=1)", "i", 1, None, ["100"]),
    ("s2", "integer(kind=2)", "i", 2, None, ["32767"]),
    ("k2", "integer(kind=2)", "i", 2, None, ["-7"]),
    ("n", "integer", "i", 4, None, ["3"]),
    ("imax", "integer", "i", 4, None, ["2147483647"]),
    ("big", "integer(kind=8)", "i", 8, None, ["9000000000"]),
    ("i8", "integer(kind=8)", "i", 8, None, ["-5"]),
    ("y", "real", "r", 4, None, ["0.1"]),
    ("x", "real", "r", 4, None, ["1.5"]),
    ("r4", "real", "r", 4, None, ["0.0"]),
    ("d", "double precision", "r", 8, None, ["0.25d0"]),
    ("r8", "real(8)", "r", 8, None, ["0.0d0"]),
    ("q", "real(16)", "r", 16, None, ["1.5"]),
    ("ok", "logical", "l", 4, None, [".true."]),
    ("no", "logical", "l", 4, None, [".false."]),
    ("l1", "logical(kind=1)", "l", 1, None, [".true."]),
    ("a", "character(len=4)", "c", 4, None, ["'abcd'"]),
    ("b", "character(len=4)", "c", 4, None, ["'efgh'"]),
    ("abc", "character(len=3)", "c", 3, None, ["'abc'"]),
    ("c1", "character(len=1)", "c", 1, None, ["'q'"]),
    ("name", "character(len=8)", "c", 8, None, ["'norvexa'"]),
    ("arr", "integer", "i", 4, "5", ["10", "20", "30", "40", "50"]),
    ("z", "integer", "i", 4, "0:4", ["100", "101", "102", "103", "104"]),
    ("m", "integer(kind=2)", "i", 2, "-2:0, 2:3", ["1", "2", "3", "4", "5", "6"]),
    ("t3", "integer", "i", 4, "2, 0:1, -1:0", ["1", "2", "3", "4", "5", "6", "7", "8"]),
    ("ra", "real", "r", 4, "0:2", ["0.5", "1.5", "2.5"]),
    ("la", "logical", "l", 4, "3", [".true.", ".false.", ".true."]),
    ("ca", "character(len=2)", "c", 2, "3", ["'ab'", "'cd'", "'ef'"]),
    ("c", "complex", "r", 4, None, ["(1.5, -2.0)"]),
    ("zc", "complex(kind=8)", "r", 8, None, ["(0.1d0, 1.0d0)"]),
    # no image of their own compared: a pointer's and an allocatable's
    # storage differs between the two (their targets and elements are)
    ("tn", "integer", "i", 4, None, ["7"]),
    ("ip", "integer, pointer", "p", 0, None, ["tn"]),
    ("tx", "real", "r", 4, None, ["2.5"]),
    ("rp", "real, pointer", "p", 0, None, ["tx"]),
    ("aa", "integer, allocatable", "a", 4, "0:2", ["7", "8", "9"]),
    ("np", "integer, pointer", "p", 0, None, ["null()"]),
    ("al", "integer, allocatable", "a", 4, None, []),
]
# Derived types, defined alike in the program file and for gfortran; the
# kind, element size and count of each component, to lay out its image.
TYPES = """\
type point
  integer :: x
  real :: y(2)
  character(len=3) :: tag
end type
"""
LAYOUTS = {"point": [("i", 4, 1), ("r", 4, 2), ("c", 1, 3)]}
VARIABLES.append(("pt", "type(point)", "s", 16, None, ["point(1, [2.5, -1.0], 'abc')"]))
# A POINTER of each kind the program file declares, and one to a derived
# type: each stands for its target (operators, components, stores, sizeof).
VARIABLES += [
    ("t1", "integer(kind=1)", "i", 1, None, ["100"]),
    ("bp", "integer(kind=1), pointer", "p", 0, None, ["t1"]),
    ("tk", "integer(kind=2)", "i", 2, None, ["-7"]),
    ("kp", "integer(kind=2), pointer", "p", 0, None, ["tk"]),
    ("t8", "integer(kind=8)", "i", 8, None, ["-9000000000"]),
    ("ep", "integer(kind=8), pointer", "p", 0, None, ["t8"]),
    ("td", "double precision", "r", 8, None, ["0.25d0"]),
    ("dp", "double precision, pointer", "p", 0, None, ["td"]),
    ("tq", "real(16)", "r", 16, None, ["1.5"]),
    ("qp", "real(16), pointer", "p", 0, None, ["tq"]),
    ("tl", "logical", "l", 4, None, [".true."]),
    ("lp", "logical, pointer", "p", 0, None, ["tl"]),
    ("tl1", "logical(kind=1)", "l", 1, None, [".false."]),
    ("l1p", "logical(kind=1), pointer", "p", 0, None, ["tl1"]),
    ("tp", "type(point)", "s", 16, None, ["point(-4, [0.5, 8.0], 'xyz')"]),
    ("pp", "type(point), pointer", "p", 0, None, ["tp"]),
    ("upp", "type(point), pointer", "p", 0, None, ["null()"]),
]
# The variables a pointer may point to.
TARGETS = {"tn", "tx", "t1", "tk", "t8", "td", "tq", "tl", "tl1", "tp"}
DUMPED = [v for v in VARIABLES if v[2] not in "pa"]

# Statements: every variable's bytes compared after each.
STATEMENTS = [
    # CHARACTER: exactly the receiver's length, cut or blank-padded
    "a = \"123456\"", "a = \"xy\"", "a = \"wxyz\"", "a = b", "abc = name", "name = abc", "c1 = \"z\"",
    "c1 = 'z'", "a = c1", "name = \"a\"", "ca[2] = \"xyz\"", "ca[1] = abc", "abc = ca[3]", "ca[3] = name",
    "name = ca[2]", "a = \"\"",
    # INTEGER kinds: the larger operand kind, wrapping in it
    "n = s2 + s2", "n = -s2", "s2 = s2 + 1", "i1 = i1 + i1", "i1 = -i1", "k2 = k2 * 1000", "n = imax + 1",
    "big = big * 2", "i8 = big / n", "n = big", "n = i1 + s2", "s2 = i1 * i1", "i8 = s2 * s2", "n = k2 / 2",
    "i1 = k2", "s2 = -k2 - k2", "n = -i1 * i1",
    # REAL kinds and literals: default REAL 4 bytes, d double, q quad
    "r4 = y + 0.1", "r8 = 0.1", "r8 = 0.1d0", "d = 1.0/3.0", "d = 1.0d0/3", "r4 = big + 0.5",
    "r8 = big + 0.5", "r8 = big + 0.5d0", "r4 = n / 2", "r4 = n / 2.0", "x = x * y", "r8 = x * d",
    "n = x * 3", "n = -x * 3", "i8 = 2.5e9", "r4 = 16777217", "r8 = 16777217 * 1.0", "r8 = 16777217 * 1.0d0",
    "r4 = s2 + 0.5", "r8 = i1 * 0.1d0", "r8 = imax + 1.0", "r8 = imax + 1.0d0", "d = y", "r4 = d + 0.1",
    "q = 2.5q0", "q = x", "q = d * 4", "r8 = 1e-3", "r8 = 1d-3", "r4 = 0.3 - 0.1 - 0.2",
    # LOGICAL
    "ok = no", "ok = !ok", "ok = n > 2", "l1 = ok && no", "ok = a == b", "la[2] = ok || no", "l1 = la[1]",
    "no = name == \"norvexa\"", "ok = abc < name",
    # COMPLEX; a POINTER stands for its target; an ALLOCATABLE's elements
    "c = zc", "zc = c * 2", "c = c + 1", "zc = c - zc", "c = 3", "zc = -c", "c = c * c", "ip = 5", "tn = ip * 2",
    "rp = rp + 1", "tx = rp * ip", "n = ip + aa[2]", "r8 = rp / 2", "arr[1] = aa[0] - ip",
    # a derived type's components
    "pt.x = pt.x + n", "pt.y[2] = pt.y[1] * 2", "pt.tag = \"wxyz\"", "pt.tag = name", "n = pt.x * 3",
    "pt.tag = \"q\"", "abc = pt.tag", "r8 = pt.y[2] - 0.1",
    # a COMPLEX gives a REAL or an INTEGER its real part; a CHARACTER in
    # parentheses is its text
    "y = c", "r8 = zc", "r4 = zc", "n = c", "i8 = zc * 10", "a = (b)", "ok = (abc) == \"abc\"",
    # through a POINTER of each kind: its target is read and written
    "bp = bp + 100", "i1 = -bp", "kp = kp * kp", "n = kp + bp", "ep = ep * 2", "big = ep - kp", "dp = dp / 3",
    "r4 = dp + rp", "qp = qp / 3", "q = qp * dp", "lp = !lp", "ok = !lp", "l1p = !l1p", "no = !l1p && lp",
    "lp = l1p || no", "l1p = kp < 0", "pp.x = 9", "pp.x = pp.x * kp", "pp.y[2] = pp.y[1] + dp", "pp.y[1] = -ip",
    "pp.tag = \"ab\"", "pp.tag = name", "abc = pp.tag", "n = pp.x + pt.x", "pt.y[1] = pp.y[2]", "tp.x = ep",
    "pp.tag = pt.tag",
    # array elements with lower bounds 1, 0, -2 and 2, -1
    "arr[3] = arr[1] + arr[5]", "z[0] = z[4] - 1", "m[3][-1] = 7", "t3[0][1][2] = m[2][-2]", "ra[0] = ra[2] / 3",
    "arr[5] = m[3][0] * t3[-1][0][1]", "m[2][0] = -m[3][-2]", "la[3] = arr[2] == 20", "t3[-1][1][1] = z[4] / 3",
]

# Conditions: their truth compared; nothing may change.
CONDITIONS = [
    "y == 0.1", "0.1 + 0.2 == 0.3", "imax == 2147483646.0", "imax == 2147483646.0d0", "s2 + s2 < 0",
    "-i1 == -100", "i1 + i1 == -56", "1.0/3.0 == 0.333333343", "1.0d0/3 == 0.333333343", "d == 0.25",
    "x * 2 == 3", "big + 0.5 == 9000000000.0", "big + 0.5d0 == 9000000000.0d0", "y * 3 == 0.3",
    "y == 0.1d0", "d == 0.25d0", "q == 1.5", "q / 3 == 0.5", "n / 2 == 1", "-n / 2 == -1", "k2 * k2 == 49",
    "s2 + 1 == -32768", "-s2 - 2 == 32767", "i1 * 2 < 0", "big > imax", "x > y",
    "abc > name", "name == \"norvexa\"", "name == \"norvexa \"", "\"norvexa\" == name", "c1 == 'q'",
    "c1 == \"q\"", "abc < \"abd\"", "a /= b", "a == \"abcd\"", "abc == \"abc    \"", "abc /= \"ab\"",
    "ca[2] == \"cd\"", "ca[1] < ca[3]", "ca[2] == abc", "ok && !no", "!ok || no",
    "arr[2] == 20", "z[0] == 100", "m[2][-2] == 1", "m[3][0] == 6", "t3[0][1][2] == 8", "ra[1] == 1.5",
    "la[2]", "!la[1]", "arr[1] + arr[5] == 60", "m[3][-1] * 2 == 10",
    "c == c", "c * 2 == c + c", "c /= zc", "ip == 7", "ip + 1 == 8", "rp * 2 == 5", "rp > ip", "aa[0] == 7",
    "aa[2] - aa[1] == 1", "-ip < 0",
    "!lp", "!l1p", "!(!lp)", "lp && !l1p", "!lp || l1p", "-kp == 7", "bp + bp == -56", "ep < kp", "dp * 4 == 1",
    "qp == 1.5", "pp.x == -4", "pp.y[2] == 8", "pp.tag == \"xyz\"", "pp.tag > pt.tag", "pp.x + pt.x == -3",
    "sizeof(ip) == 4", "sizeof(rp) == 4", "sizeof(bp) == 1", "sizeof(kp) == 2", "sizeof(ep) == 8",
    "sizeof(dp) == 8", "sizeof(qp) == 16", "sizeof(lp) == 4", "sizeof(l1p) == 1", "sizeof(pp) == 16",
    "sizeof(upp) == 16", "sizeof(pp.x) == 4", "sizeof(pp.y) == 8", "sizeof(pp.tag) == 3",
    "pt.tag == \"abc\"", "pt.tag == abc", "pt.tag < \"abd\"", "pt.y[1] == 2.5", "pt.x + 1 == 2", "pt.y[2] < pt.x",
    # the empty text compares as blanks
    "a == \"\"", "\"\" == \"\"", "\"  \" == \"\"", "\"\" < abc", "(a) == \"abcd\"", "(abc) < name",
]

# Texts gfortran refuses and the evaluator must refuse at validation.
REFUSED = [
    "abc = 5", "abc + 1", "abc == 1", "a = 5", "arr[1] = abc", "c1 + 1", "1 == name", "!n", "n == ok",
    "ok > no", "ok = x", "x = ok", "la[2] = arr[1]", "n = ok", "ok = 1", "0x1F", "ok + 1", "-ok", "abc = ok",
    "ok = abc", "a < 3.5",
    "ok = c", "c < zc", "c > 1", "1e40 == 1", "ip = ok", "ok = rp", "pt.tag + 1", "pt.tag = n", "pt.x = abc", "pt + 1",
    # a POINTER to a derived type is that type: no operator takes it, and
    # -> finds no pointer; a LOGICAL one takes no arithmetic
    "pp + 1", "!pp", "-pp", "pp->x", "pp->x = 1", "pp.tag = n", "!kp", "-lp", "lp + 1",
    # a CHARACTER is no number and no array of characters
    "-a", "+abc", "-pt.tag", "a[2]", "ca[1][1]", "pt.tag[1]", "arr[abc]", "a ? 1 : 2", "(int)a",
    "a++", "arr++", "pt.y++",
]


# fortran_forms.txt: Fortran forms the C grammar reads, and stores of
# constants. Statements and conditions with character constants in either
# quotes (a quote doubled inside, a backslash itself) and constants at the
# edges of their receiver's range, answered as gfortran answers them; then
# texts refused at validation, each with the evaluator's message and,
# beside it, gfortran's own answer: a constant the receiver's kind cannot
# hold, which gfortran refuses too (the generator checks that it does); a
# whole array as an operand and the comma of (1.5, -2.0), which gfortran
# reads as an array operation and a complex constant: answers the
# evaluator does not give.
FORMS_STATEMENTS = [
    "name = 'it''s'", "a = 'wxyz'", 'name = "say ""hi"""', "abc = 'x'", "a = ''", "ca[2] = 'q'",
    "name = 'a\\b'", "c1 = \"'\"", "c1 = ''''", "abc = \"a'b\"",
    # at the edges of the receiver's kind; a REAL constant is cut toward zero
    "i1 = 127", "i1 = -128", "k2 = -32768", "s2 = -32767 - 1", "n = 2147483647", "n = -2147483647 - 1",
    "i1 = 2 * 63", "i1 = -(-127)", "i1 = 127.9", "i1 = -128.9", "k2 = 32767.5", "r4 = 1d38", "r4 = -3.4d38",
    "ip = 2147483647", "m[3][-2] = -32768", "pt.x = -2147483647 - 1",
    # a value computed from variables wraps in the receiver, as it does when
    # gfortran's program runs
    "s2 = n * 40000", "i1 = n * 100", "k2 = s2 + s2",
]
FORMS_CONDITIONS = [
    "name == 'norvexa'", "'norvexa' == name", "a == 'abcd'", "abc < 'abd'", "'it''s' == \"it's\"",
    "\"say \"\"hi\"\"\" == 'say \"hi\"'", "'a\\b' == \"a\\b\"", "abc == 'abc'''", "a == ''", "ca[3] == 'ef'",
]
OPERATION = "ZEMT0015E The operation cannot be evaluated: "
COMMA = " (a complex constant or a list of values: a Fortran expression here takes neither)"
RANGES = {"INTEGER(1)": ": -128 to 127", "INTEGER(2)": ": -32768 to 32767", "INTEGER(4)": ": -2147483648 to 2147483647",
          "INTEGER(8)": ": -9223372036854775808 to 9223372036854775807"}


def out_of_range(statement, receiver, constant, kind):
    article = "an" if kind.startswith("I") else "a"
    return (f"{OPERATION}{statement} (the constant {constant} is outside the range of {receiver}, "
            f"{article} {kind}{RANGES.get(kind, '')})")


def overflows(operation, kind):
    return f"{OPERATION}{operation} (the constant operation overflows its kind, an {kind}{RANGES[kind]})"


def too_big(named, literal, minus):
    before = " is read before the minus in front of it, and" if minus else ""
    return (f"{OPERATION}{named} (the literal {literal}{before} is too big for its kind, "
            f"an INTEGER(8){RANGES['INTEGER(8)']})")


SYNTAX = "ZEMT0001E The expression has a syntax error at: "
LOGICAL = (" (a logical constant is not read here: write a relation that holds, such as 1 == 1, for .true. and "
           "one that does not, such as 1 /= 1, for .false.)")


def whole_array(operation, array):
    return f"{OPERATION}{operation} ({array} is a whole array: it has no value in an operation, name one of its elements)"


# Constants out of the receiver's range that gfortran stores wrapped.
GFORTRAN_WRAPS = {"imax = 2147483647 + 1"}
# The text, and the evaluator's message.
FORMS_REFUSED = [
    # constants the receiver's kind cannot hold (gfortran refuses them)
    ("s2 = 40000", out_of_range("s2 = 40000", "s2", "40000", "INTEGER(2)")),
    ("k2 = -40000", out_of_range("k2 = -40000", "k2", "-40000", "INTEGER(2)")),
    ("i1 = 200", out_of_range("i1 = 200", "i1", "200", "INTEGER(1)")),
    ("i1 = -129", out_of_range("i1 = -129", "i1", "-129", "INTEGER(1)")),
    ("n = 3000000000", out_of_range("n = 3000000000", "n", "3000000000", "INTEGER(4)")),
    # gfortran folds this exactly, then wraps it silently in the receiver's
    # own kind (into another kind it refuses it, as i1 = 127 + 1): refused
    # here as a constant operation that overflows its kind
    ("imax = 2147483647 + 1", overflows("2147483647 + 1", "INTEGER(4)")),
    ("i1 = 100 + 100", out_of_range("i1 = 100 + 100", "i1", "200", "INTEGER(1)")),
    ("i1 = 2 * 64", out_of_range("i1 = 2 * 64", "i1", "128", "INTEGER(1)")),
    ("i1 = -(-128)", out_of_range("i1 = -(-128)", "i1", "128", "INTEGER(1)")),
    ("i1 = 300.0", out_of_range("i1 = 300.0", "i1", "300.0", "INTEGER(1)")),
    ("k2 = -32769.0", out_of_range("k2 = -32769.0", "k2", "-32769.0", "INTEGER(2)")),
    ("n = 1e10", out_of_range("n = 1e10", "n", "1e10", "INTEGER(4)")),
    ("i8 = 1e19", out_of_range("i8 = 1e19", "i8", "1e19", "INTEGER(8)")),
    ("r4 = 1d300", out_of_range("r4 = 1d300", "r4", "1d300", "REAL(4)")),
    ("rp = -1d39", out_of_range("rp = -1d39", "rp", "-1d39", "REAL(4)")),
    ("ip = 3000000000", out_of_range("ip = 3000000000", "ip", "3000000000", "INTEGER(4)")),
    ("arr[2] = 2147483648", out_of_range("arr[2] = 2147483648", "arr[2]", "2147483648", "INTEGER(4)")),
    ("m[2][-1] = 32768", out_of_range("m[2][-1] = 32768", "m[2][-1]", "32768", "INTEGER(2)")),
    ("pt.x = -3000000000", out_of_range("pt.x = -3000000000", "pt.x", "-3000000000", "INTEGER(4)")),
    # a COMPLEX by the kind of its parts
    ("c = 1d39", out_of_range("c = 1d39", "c", "1d39", "COMPLEX(4)")),
    # a subscript is an INTEGER, never a LOGICAL
    ("arr[ok]", OPERATION + "arr[ok] (a subscript is an integer: ok is not)"),
    ("n = z[1 == 1]", OPERATION + "z[1 == 1] (a subscript is an integer: 1 == 1 is not)"),
    # each operator's constant result into INTEGER(1) and INTEGER(2)
    ("k2 = 32767 + 1", out_of_range("k2 = 32767 + 1", "k2", "32768", "INTEGER(2)")),
    ("k2 = -32768 - 1", out_of_range("k2 = -32768 - 1", "k2", "-32769", "INTEGER(2)")),
    ("s2 = 200 * 200", out_of_range("s2 = 200 * 200", "s2", "40000", "INTEGER(2)")),
    ("k2 = -(-32768)", out_of_range("k2 = -(-32768)", "k2", "32768", "INTEGER(2)")),
    ("i1 = 256 / 2", out_of_range("i1 = 256 / 2", "i1", "128", "INTEGER(1)")),
    ("i1 = -128 - 1", out_of_range("i1 = -128 - 1", "i1", "-129", "INTEGER(1)")),
    # the comma: C's operator, which Fortran has not; (1.5, -2.0) is a
    # complex constant to gfortran
    ("c - (1.5, -2.0)", OPERATION + "1.5, -2.0" + COMMA),
    ("(1.5, -2.0)", OPERATION + "1.5, -2.0" + COMMA),
    ("c = (1.5, -2.0)", OPERATION + "1.5, -2.0" + COMMA),
    ("n = (1, 2)", OPERATION + "1, 2" + COMMA),
    ("arr[1, 2]", OPERATION + "1, 2" + COMMA),
    ("(n, 2)", OPERATION + "n, 2" + COMMA),
    # a whole array in an operation (to gfortran an array of results), or
    # sent to a scalar
    ("arr == arr", whole_array("arr == arr", "arr")),
    ("arr - z", whole_array("arr - z", "arr")),
    ("z - arr", whole_array("z - arr", "z")),
    ("arr + 1", whole_array("arr + 1", "arr")),
    ("1 + arr", whole_array("1 + arr", "arr")),
    ("arr == 10", whole_array("arr == 10", "arr")),
    ("20 < arr", whole_array("20 < arr", "arr")),
    ("-arr", whole_array("-arr", "arr")),
    ("+ra", whole_array("+ra", "ra")),
    ("!la", whole_array("!la", "la")),
    ("la && ok", whole_array("la && ok", "la")),
    ("ok || la", whole_array("ok || la", "la")),
    ("ra * x", whole_array("ra * x", "ra")),
    ("m / 2", whole_array("m / 2", "m")),
    ("aa + 1", whole_array("aa + 1", "aa")),
    ("aa == aa", whole_array("aa == aa", "aa")),
    ("pt.y * 2", whole_array("pt.y * 2", "pt.y")),
    ("ca == \"ab\"", whole_array("ca == \"ab\"", "ca")),
    ("n = arr", whole_array("n = arr", "arr")),
    ("x = ra", whole_array("x = ra", "ra")),
    ("ok = la", whole_array("ok = la", "la")),
    ("(int)arr", whole_array("(int)arr", "arr")),
    # a constant operation computed in its kind (the larger of its operands';
    # a literal is an INTEGER(4) where one holds it, else an INTEGER(8)) that
    # overflows it is refused, never wrapped, whatever the receiver
    ("big = 2147483647 + 1", overflows("2147483647 + 1", "INTEGER(4)")),
    ("i8 = -2147483647 - 2", overflows("-2147483647 - 2", "INTEGER(4)")),
    ("big = 65536 * 32768", overflows("65536 * 32768", "INTEGER(4)")),
    ("big = -(-2147483647 - 1)", overflows("-(-2147483647 - 1)", "INTEGER(4)")),
    ("big = (-2147483647 - 1) / -1", overflows("(-2147483647 - 1) / -1", "INTEGER(4)")),
    ("i1 = (2147483647 + 1) / 16777216", overflows("2147483647 + 1", "INTEGER(4)")),
    ("k2 = 100000 * 100000 / 100000", overflows("100000 * 100000", "INTEGER(4)")),
    ("x = 2147483647 + 1", overflows("2147483647 + 1", "INTEGER(4)")),
    ("n == 2147483647 + 1", overflows("2147483647 + 1", "INTEGER(4)")),
    ("big = 9223372036854775807 + 1", overflows("9223372036854775807 + 1", "INTEGER(8)")),
    ("big = -9223372036854775807 - 2", overflows("-9223372036854775807 - 2", "INTEGER(8)")),
    ("big = 4294967296 * 4294967296", overflows("4294967296 * 4294967296", "INTEGER(8)")),
    ("big = 3037000500 * 3037000500", overflows("3037000500 * 3037000500", "INTEGER(8)")),
    ("big = 2147483647 * 4294967298 + 2147483647 * 4294967298", overflows(
        "2147483647 * 4294967298 + 2147483647 * 4294967298", "INTEGER(8)")),
    # the literal is read before the minus written in front of it
    ("big = -9223372036854775808", too_big("-9223372036854775808", "9223372036854775808", True)),
    ("big = 9223372036854775808", too_big("9223372036854775808", "9223372036854775808", False)),
    ("i8 = 1 - 9223372036854775808", too_big("9223372036854775808", "9223372036854775808", False)),
    # the forms of another syntax the grammar does not read: a component
    # after %, a logical constant, the power operator
    ("pt%x", SYNTAX + "pt%x (a component is written after a point here: pt.x)"),
    ("n = pt%x + 1", SYNTAX + "pt%x + 1 (a component is written after a point here: pt.x)"),
    ("ok = .true.", SYNTAX + ".true." + LOGICAL),
    ("ok = .FALSE.", SYNTAX + ".FALSE." + LOGICAL),
    ("la[2] = .false. && ok", SYNTAX + ".false." + LOGICAL),
    ("n = 2 ** 3", SYNTAX + "** 3 (the power operator ** is not read here)"),
    ("big = 2_8 * 3", "ZEMT0009E The literal 2_8 is not valid."),
]


def fortran_text(text):
    """The row's text as Fortran writes it."""
    # subscripts: name[a][b][c] -> name(c, b, a)
    def subscripts(match):
        parts = re.findall(r"\[([^\]]*)\]", match.group(2))
        return match.group(1) + "(" + ", ".join(reversed(parts)) + ")"
    out = re.sub(r"([A-Za-z_][A-Za-z0-9_]*)((?:\[[^\]]*\])+)", subscripts, text)
    # a component: pt.x -> pt%x
    out = re.sub(r"(?<=[A-Za-z0-9_\)])\.(?=[A-Za-z_])", "%", out)
    out = out.replace("&&", " .and. ").replace("||", " .or. ")
    out = re.sub(r"!(?!=)", " .not. ", out)
    out = re.sub(r"\b0x([0-9A-Fa-f]+)", r"0x\1", out)
    return out


def gfortran_answer(text, tmp, k):
    """What gfortran makes of a refused row: the error it refuses it with,
    or what it prints (after a statement, the receiver)."""
    probe = fortran_text(text)
    assignment = re.match(r"^\s*([A-Za-z_][A-Za-z0-9_()\-, %]*?)\s*=[^=]", probe)
    body = f"  {probe}\n  print *, {assignment.group(1)}" if assignment else f"  print *, {probe}"
    source = module() + f"program form\n  use vars\n  implicit none\n  call reset()\n{body}\nend program\n"
    path = os.path.join(tmp, f"f{k}.f90")
    with open(path, "w") as f:
        f.write(source)
    exe = os.path.join(tmp, f"f{k}")
    built = subprocess.run(["gfortran", "-std=f2018", "-O0", "-ffree-line-length-none", path, "-o", exe],
                           capture_output=True, text=True, cwd=tmp)
    if built.returncode != 0:
        errors = [line for line in built.stderr.splitlines() if line.startswith("Error:")]
        error = errors[0][len("Error: "):] if errors else "refused"
        error = re.sub(r"\. This check can be disabled.*$", "", error)
        return "refuses it: " + re.sub(r" at \(\d\)", "", error)
    printed = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    return "prints " + " ".join(printed.split())


def statement_rows(source_module, statements, conditions, images_of, tmp, name, spelled=None):
    """The I row, an S row per statement and a C row per condition of a
    program over source_module that runs each statement (tests each
    condition) from the initial values; images_of turns a dump line into
    the row's items, spelled the row's text into Fortran (fortran_text)."""
    spelled = spelled or fortran_text
    body = [f"program {name}", "  use vars", "  implicit none", "  call reset()", "  call dump()"]
    for text in statements:
        body += ["  call reset()", f"  {spelled(text)}", "  call dump()"]
    for text in conditions:
        body += ["  call reset()", f"  if ({spelled(text)}) then", "    write (*, '(A)') 'T'", "  else",
                 "    write (*, '(A)') 'F'", "  end if"]
    body.append("end program")
    lines = run(source_module + "\n".join(body) + "\n", tmp, name)
    if lines is None:
        sys.exit(f"gfortran refused the {name} program")
    lines = iter(lines)
    rows = ["I\t" + images_of(next(lines))]
    rows += [f"S\t{text}\t{images_of(next(lines))}" for text in statements]
    rows += [f"C\t{text}\t{next(lines).strip()}" for text in conditions]
    return rows


def forms(tmp):
    """The lines of fortran_forms.txt."""
    out = ["# generated by gen/gen_fortran_answers.py (gfortran -fwrapv); do not edit",
           "# I items | S statement items | C condition T|F | R refused text, message, gfortran's answer"]
    out += statement_rows(module(), FORMS_STATEMENTS, FORMS_CONDITIONS, images, tmp, "forms")
    for k, (text, message) in enumerate(FORMS_REFUSED):
        answer = gfortran_answer(text, tmp, k)
        if "is outside the range" in message and not answer.startswith("refuses") and text not in GFORTRAN_WRAPS:
            sys.exit(f"gfortran accepts {text!r}: {answer}")
        out.append(f"R\t{text}\t{message}\t{answer}")
    return out


def declarations():
    lines = ["language fortran",
             "! made by gen/gen_fortran_answers.py beside fortran_answers.txt; do not edit"]
    lines += TYPES.splitlines()
    for name, ftype, kind, _, bounds, values in VARIABLES:
        shape = f"({bounds})" if bounds else ""
        if kind == "a" and not bounds:
            lines.append(f"{ftype} :: {name}(:)")
            continue
        value = values[0] if not bounds else "[" + ", ".join(values) + "]"
        lines.append(f"{ftype} :: {name}{shape} {'=>' if kind == 'p' else '='} {value}")
    return "\n".join(lines) + "\n"


def module():
    lines = ["module vars", "  implicit none"] + ["  " + t for t in TYPES.splitlines()]
    for name, ftype, kind, _, bounds, _ in VARIABLES:
        shape = f"({bounds})" if bounds else ""
        if kind == "a":
            shape = "(:)"
        lines.append(f"  {ftype}{', target' if name in TARGETS else ''} :: {name}{shape}")
    lines += ["contains", "  subroutine reset()"]
    for name, ftype, kind, size, bounds, values in VARIABLES:
        if kind == "p":
            lines.append(f"    {name} => {values[0]}")
            continue
        if kind == "a":
            lines.append(f"    if (allocated({name})) deallocate({name})")
            if not bounds:
                continue
            lines.append(f"    allocate({name}({bounds}))")
            lines.append(f"    {name} = [{', '.join(v + '_' + str(size) for v in values)}]")
            continue
        if kind == "s":
            lines.append(f"    {name} = {values[0]}")
            continue
        if values[0].startswith("("):
            re_, im = values[0][1:-1].split(",")
            lines.append(f"    {name} = cmplx({re_.strip()}, {im.strip()}, kind={size})")
            continue
        def literal(v):
            if kind == "i":
                return f"{v}_{size}"
            if kind == "r" and size == 16:
                return v + "_16"
            if kind == "r" and size == 4:
                return v + "e0" if "e" not in v and "d" not in v else v
            return v
        if bounds:
            lines.append(f"    {name} = reshape([{', '.join(literal(v) for v in values)}], shape({name}))")
        else:
            lines.append(f"    {name} = {literal(values[0])}")
    lines += ["  end subroutine", "  subroutine hx(bytes)", "    integer(1), intent(in) :: bytes(:)",
              "    integer :: k", "    do k = 1, size(bytes)",
              "      write (*, '(Z2.2)', advance='no') iand(int(bytes(k)), 255)", "    end do",
              "    write (*, '(A)', advance='no') ' '", "  end subroutine", "  subroutine dump()"]
    for name, *_ in DUMPED:
        lines.append(f"    call hx(transfer({name}, [integer(1) ::]))")
    lines += ["    write (*, '(A)') ''", "  end subroutine", "end module"]
    return "\n".join(lines) + "\n"


def run(source, tmp, name, flags=()):
    path = os.path.join(tmp, name + ".f90")
    with open(path, "w") as f:
        f.write(source)
    exe = os.path.join(tmp, name)
    built = subprocess.run(["gfortran", *flags, "-fwrapv", "-O0", "-ffree-line-length-none", path, "-o", exe],
                           capture_output=True, text=True, cwd=tmp)
    if built.returncode != 0:
        return None
    return subprocess.run([exe], check=True, capture_output=True, text=True).stdout.splitlines()


def images(line):
    """NAME=HEX items of a dump line, big-endian, text in EBCDIC."""
    words = line.split()
    assert len(words) == len(DUMPED), line
    items = []
    for (name, ftype, kind, size, _, _), raw in zip(DUMPED, words):
        data = bytes.fromhex(raw)
        if kind == "s":
            # component by component at its alignment; padding zero
            out = bytearray(len(data))
            at = 0
            for part, size_, count in LAYOUTS[ftype[5:-1]]:
                at = (at + size_ - 1) // size_ * size_
                piece = data[at:at + size_ * count]
                piece = debuggee_bytes(piece, part, size_)
                out[at:at + len(piece)] = piece
                at += size_ * count
            data = bytes(out)
        else:
            data = debuggee_bytes(data, kind, size)
        items.append(f"{name}={data.hex().upper()}")
    return " ".join(items)


def debuggee_bytes(data, kind, size):
    """gfortran's image of a value as the debuggee stores it: text in EBCDIC,
    anything else big-endian, size bytes at a time."""
    if kind == "c":
        return data.decode("ascii").encode("cp037")
    return b"".join(data[k:k + size][::-1] for k in range(0, len(data), size))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data = os.path.join(here, "..", "data")
    out = ["# generated by gen/gen_fortran_answers.py (gfortran -fwrapv); do not edit",
           "# I items | S statement items | C condition T|F | R refused text (tab-separated)"]
    with tempfile.TemporaryDirectory() as tmp:
        out += statement_rows(module(), STATEMENTS, CONDITIONS, images, tmp, "answers")
        for k, text in enumerate(REFUSED):
            probe = fortran_text(text)
            statement = probe if re.match(r"^\s*[A-Za-z_][A-Za-z0-9_()\-, ]*=[^=]", probe) else f"print *, {probe}"
            if run(module() + f"program refused\n  use vars\n  {statement}\nend program\n", tmp, f"r{k}", ["-std=f2018"]) is not None:
                sys.exit(f"gfortran accepts {text!r}")
            out.append(f"R\t{text}")
        form_lines = forms(tmp)
    with open(os.path.join(data, "fortran_answers.txt"), "w") as f:
        f.write("\n".join(out) + "\n")
    with open(os.path.join(data, "fortran_forms.txt"), "w") as f:
        f.write("\n".join(form_lines) + "\n")
    with open(os.path.join(data, "fortran_answers.prog"), "w") as f:
        f.write(declarations())
    print(f"{len(out)} lines", file=sys.stderr)


if __name__ == "__main__":
    main()
