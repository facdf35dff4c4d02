#!/usr/bin/env python3
"""Integers and long double values stored into the hexadecimal floating
point of a C program (`floating hexadecimal;`), by assignment and by an
update from text: the exact model of the rule, in Python's fractions.

- An integer (a literal of any suffix, a variable of any width, signed or
  not, a value converted for arithmetic) becomes the nearest value of the
  hexadecimal format from the exact integer, a tie to the even fraction:
  `f = 16777231` stores 47100001, `d = 1152921504606846952` stores
  4FFFFFFFFFFFFFFE.
- Arithmetic is done in the host's long double (a 64-bit significand, each
  operand as the host holds it, the result rounded to the nearest long
  double): a result of float or double type is cut to its format; a long
  double result is held by the 16-byte format as it is.
- A long double value (a 16-byte variable read into the host's long double,
  or a long double result) stored into 4 or 8 bytes is cut from the long
  double itself, with no double between them: `d = q` with q holding 28
  digits of 1/3 stores 4055555555555555.
- A double value converted to float is cut too.

- The program's word (the version record's floating forms, which the
  simulated host gives for `floating hexadecimal;`): a floating constant is
  a value of its suffix's hexadecimal type with that format's range
  (`f = 1e40f` stores 621D632A, `8e75f` is refused as too large, `1e-80f`
  is zero), a cast to float, double or long double gives that hexadecimal
  type, and arithmetic with no hexadecimal operand (`r = i * 0.7`) follows
  the rule above: the int converted to the operation's type (nearest), the
  constant rounded from its digits, the long double result cut. A host that
  leaves the reserved word zero (plain records) keeps IEEE constants and
  casts: a float constant held to IEEE single's range (refused beyond it),
  `i * 0.7` computed in IEEE double and its result cut, `(float)i` an IEEE
  float cut. Where the two differ a row carries the plain records' answer
  as a sixth field.

Writes ../data/hex_float_c_types.txt, in the form of hex_float_roads.txt:
the program's lines (`program<TAB>c<TAB>line`), then rows
  c  road  variable  text  bytes
road stmt (text is a statement), update (the variable's node changed
from text) or init (text is the variable's initialiser in the program); bytes is the variable's storage after the row in hexadecimal,
or R for a refusal that writes nothing. Every row starts from the program's
initial storage. Run by loaded/HexFloatRoadsTest.cpp.

Run: python3 gen_hex_float_c_types.py
"""
import os
import random
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gen"))
from cobol_oracle import hfp  # noqa: E402

SIZE = {"f": 4, "d": 8, "r": 8, "q": 16}


def hexs(b):
    return b.hex().upper()


def hex_value(image):
    """The exact value of a hexadecimal floating-point image (4, 8 or 16
    bytes; the 16-byte form's low half continues the fraction)."""
    if len(image) == 16:
        fraction = Fraction((int.from_bytes(image[1:8], "big") << 56) | int.from_bytes(image[9:16], "big"), 2 ** 112)
    else:
        fraction = Fraction(int.from_bytes(image[1:], "big"), 2 ** (8 * len(image) - 8))
    value = fraction * Fraction(16) ** ((image[0] & 0x7F) - 64)
    return -value if image[0] & 0x80 else value


def long_double(x):
    """x rounded to the nearest value of the host's long double (64
    significant bits, a tie to even); the exponent never leaves its range
    here."""
    return binary(x, 64)


def cut(x, size):
    """x cut to a size-byte hexadecimal float (the fraction's extra digits
    dropped); None beyond the largest value; a positive zero below the
    smallest."""
    x = Fraction(x)
    if x == 0:
        return bytes(size)
    sign = 0x80 if x < 0 else 0
    m = abs(x)
    e = 0
    while m >= 1:
        m /= 16
        e += 1
    while m < Fraction(1, 16):
        m *= 16
        e -= 1
    bits = 112 if size == 16 else size * 8 - 8
    n = int(m * 2 ** bits)
    if e + 64 > 127:
        return None
    if e + 64 < 0:
        return bytes(size)
    if size == 16:
        high, low = divmod(n, 2 ** 56)
        return (bytes([sign | (e + 64)]) + high.to_bytes(7, "big") + bytes([sign | ((e + 64 - 14) % 128)]) +
                low.to_bytes(7, "big"))
    return bytes([sign | (e + 64)]) + n.to_bytes(size - 1, "big")


def expect(image):
    return hexs(image) if image is not None else "R"


# The program's integer variables: name, C type, bytes, signed.
INTEGER_TYPES = [("c", "signed char", 1, True), ("uc", "unsigned char", 1, False), ("s", "short", 2, True),
                 ("us", "unsigned short", 2, False), ("i", "int", 4, True), ("u", "unsigned int", 4, False),
                 ("ll", "long long", 8, True), ("ull", "unsigned long long", 8, False)]


def integer_values(rng, size, signed):
    lo = -(1 << (8 * size - 1)) if signed else 0
    hi = (1 << (8 * size - 1)) - 1 if signed else (1 << (8 * size)) - 1
    out = {lo, hi, 0, 1, min(hi, 100)}
    if signed:
        out.add(-1)
    # Beside each format's last fraction bit: a tie, one above, one below,
    # at a few exponents.
    for bits in (24, 56):
        for shift in (1, 3, 8):
            top = 1 << (bits + shift)
            if top > hi:
                break
            for n in (top + (1 << shift) // 2, top + (1 << shift) // 2 + 1, top + (1 << shift) // 2 - 1,
                      top + 3 * (1 << shift) // 2, top - 1):
                for v in (n, -n):
                    if lo <= v <= hi:
                        out.add(v)
    for _ in range(3):
        v = rng.randrange(lo, hi + 1)
        out.add(v)
    return sorted(out)


def integer_literal(v):
    """A C literal of v with the suffix that gives it a type that holds it
    (its sign an operator: -9223372036854775808 has no literal)."""
    magnitude = abs(v)
    if magnitude <= 0x7FFFFFFF:
        text = str(magnitude)
    elif magnitude <= 0x7FFFFFFFFFFFFFFF:
        text = str(magnitude) + "LL"
    else:
        text = str(magnitude) + "ULL"
    return ("-" if v < 0 else "") + text


def binary(x, bits):
    """x rounded to the nearest binary value of bits significant bits (a
    tie to even); the exponent is never out of range here."""
    x = Fraction(x)
    if x == 0:
        return x
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    unit = Fraction(2) ** (e - bits + 1)
    n, rest = divmod(x, unit)
    if rest * 2 > unit or (rest * 2 == unit and n % 2 == 1):
        n += 1
    return sign * n * unit


def ieee_single(x):
    """x as an IEEE single from its exact value: None where the reader
    refuses a constant (rounds to an infinity, or to zero from a nonzero
    value); subnormals keep fewer bits."""
    x = Fraction(x)
    if x == 0:
        return x
    big = Fraction(2) ** 128 - Fraction(2) ** 103
    if abs(x) >= big:
        return None
    if abs(x) < Fraction(2) ** -126:
        unit = Fraction(2) ** -149
        n, rest = divmod(abs(x), unit)
        if rest * 2 > unit or (rest * 2 == unit and n % 2 == 1):
            n += 1
        if n == 0:
            return None
        return (n * unit) * (1 if x > 0 else -1)
    return binary(x, 24)


def word_rows(rng, program, rows, held, names):
    """Constants of every suffix near and beyond both ranges, casts, and
    arithmetic of an int and a constant with no hexadecimal operand,
    compound assignments: the hexadecimal answer, and where it differs the
    answer of a host that does not give the program's word."""
    own_size = {"f": 4, "": 8, "L": 16}
    cast_size = {"float": 4, "double": 8, "long double": 16}

    def text_of(value):
        """A decimal spelling of value with an exponent: value = m * 10^k."""
        k = 0
        while (value * Fraction(10) ** -k).denominator != 1:
            k -= 1
        while k >= 0 and (value * Fraction(10) ** -(k + 1)).denominator == 1:
            k += 1
        m = value * Fraction(10) ** -k
        return f"{m.numerator}e{k}" if k else f"{m.numerator}.0"

    def add(target, text, hexadecimal, plain):
        if hexadecimal == plain:
            rows.append(("stmt", target, text, hexadecimal))
        else:
            rows.append(("stmt", target, text, hexadecimal, plain))

    def constant(value, suffix):
        """A constant's own hexadecimal value (None beyond the range)."""
        image = hfp(value, own_size[suffix], rounded=True)
        return None if image is None else hex_value(image)

    def into(value, size):
        """A value of one hexadecimal type converted to another (nearest:
        a constant's or an integer's value), as image text."""
        return expect(None if value is None else hfp(value, size, rounded=True))

    # Near and beyond both ranges: the largest magnitude is about 7.237e75,
    # the smallest 16^-65 (about 5.4e-79).
    edges = [Fraction(72, 10) * 10 ** 75, Fraction(7237, 1000) * 10 ** 75, Fraction(724, 100) * 10 ** 75,
             Fraction(8) * 10 ** 75, Fraction(1, 1) * 10 ** 76, Fraction(1) * 10 ** 40, Fraction(34, 10) * 10 ** 38,
             Fraction(35, 10) * 10 ** 38, Fraction(55, 10) / 10 ** 79, Fraction(54, 10) / 10 ** 79,
             Fraction(1) / 10 ** 79, Fraction(1) / 10 ** 80, Fraction(1) / 10 ** 50, Fraction(1) / 10 ** 45,
             Fraction(1) / 10 ** 38, Fraction(1, 10), Fraction(16777217), Fraction(7, 10)]
    for value in list(edges):
        edges.append(-value)
    for value in edges:
        for suffix in ("f", "", "L"):
            text = text_of(value) + suffix
            own = constant(value, suffix)
            # Without the word a float constant is IEEE single's: refused
            # beyond its range, else its digits rounded as here.
            refused = suffix == "f" and ieee_single(value) is None
            for target in ("f", "d", "q"):
                hexadecimal = into(own, SIZE[target])
                add(target, f"{target} = {text}", hexadecimal, "R" if refused else hexadecimal)
            # A cast of the constant: the constant's type, then the cast's
            # type (nearest), then the receiver's.
            for ctype, csize in cast_size.items():
                cast = None if own is None else hfp(own, csize, rounded=True)
                for target in ("f", "d"):
                    hexadecimal = into(None if cast is None else hex_value(cast), SIZE[target])
                    if refused:
                        plain = "R"
                    elif csize == 4 and abs(value) < 1 and ieee_single(value) is None:
                        # An IEEE float cast of a value below its range is a
                        # zero of the value's sign, which the store keeps.
                        zero = bytearray(SIZE[target])
                        zero[0] = 0x80 if value < 0 else 0
                        plain = hexs(bytes(zero))
                    else:
                        # Without the word the cast keeps the digits at the
                        # narrower of the two widths.
                        first = hfp(value, min(own_size[suffix], csize), rounded=True)
                        plain = into(None if first is None else hex_value(first), SIZE[target])
                    add(target, f"{target} = ({ctype}){text}", hexadecimal, plain)

    # A held value near the top of the range cast to float (a double
    # holding 7e75 is a float's too).
    for k, value in enumerate((Fraction(7) * 10 ** 75, Fraction(-7) * 10 ** 75, Fraction(1) / 10 ** 78)):
        image = hfp(value, 8, rounded=True)
        var = f"edge{k}"
        program.append(f"union i8 {var} = {{{{" + ", ".join(f"0x{b:02X}" for b in image) + "}};")
        names.append(var)
        held[var] = (hex_value(image), 8)
        exact = hex_value(image)
        for target in ("f", "d", "q"):
            image_cast = cut(exact, 4)
            hexadecimal = expect(None if image_cast is None else cut(hex_value(image_cast), SIZE[target]))
            rows.append(("stmt", target, f"{target} = (float){var}.v", hexadecimal))

    # Integer variables cast to each floating type and met by a constant.
    ints = {"ia": ("int", 7), "ib": ("int", -5), "ic": ("int", 123456789), "id": ("int", 16777231),
            "ie": ("int", -2147483647), "la": ("long long", 1152921504606846977),
            "lb": ("long long", -9007199254740993)}
    for var, (ctype, v) in ints.items():
        program.append(f"{ctype} {var} = {v};")
        names.append(var)
    for var, (ctype, v) in ints.items():
        for cname, csize in cast_size.items():
            # Hexadecimal: the nearest value of the cast's type. Plain: an
            # IEEE float or double of the integer (a long double holds it),
            # cut.
            cast = hex_value(hfp(v, csize, rounded=True))
            ieee = binary(v, 24) if csize == 4 else binary(v, 53) if csize == 8 else Fraction(v)
            for target in ("f", "d", "q"):
                tsize = SIZE[target]
                # The cast's value converted to the receiver: wider holds it,
                # narrower cuts it.
                hexadecimal = expect(cut(cast, tsize))
                plain = expect(cut(ieee, tsize))
                add(target, f"{target} = ({cname}){var}", hexadecimal, plain)

    ops = {"+": lambda a, b: a + b, "-": lambda a, b: a - b, "*": lambda a, b: a * b, "/": lambda a, b: a / b}
    constants = [Fraction(7, 10), Fraction(1, 10), Fraction(-9, 10), Fraction(3), Fraction(25, 10 ** 6),
                 Fraction(123456789, 1000), Fraction(333333333333333333, 10 ** 27)]

    def spelled(value):
        return text_of(value) if value.denominator != 1 else str(value.numerator) + ".0"

    def hex_operation(v, c, suffix, op, swapped):
        """i op c of the hexadecimal rule: the operation's type of the
        constant's, i converted to it (nearest), the constant rounded from
        its digits, the long double result cut to a float or double."""
        size = own_size[suffix]
        a = hex_value(hfp(v, size, rounded=True))
        b = hex_value(hfp(c, size, rounded=True))
        a, b = long_double(a), long_double(b)
        if swapped:
            a, b = b, a
        result = long_double(ops[op](a, b))
        if size < 16:
            typed = cut(result, size)
            return None if typed is None else hex_value(typed)
        return result

    def ieee_operation(v, c, suffix, op, swapped):
        """The same in IEEE binary: float and double operations rounded to
        their format, long double ones in the host's long double."""
        if suffix == "f":
            a, b = binary(v, 24), ieee_single(c)
            rounded = lambda x: binary(long_double(x), 24)  # noqa: E731
        elif suffix == "":
            a, b = binary(v, 53), binary(c, 53)
            rounded = lambda x: binary(x, 53)  # noqa: E731
        else:
            a, b = Fraction(v), long_double(c)
            rounded = long_double
        if swapped:
            a, b = b, a
        return rounded(ops[op](a, b))

    for var, (ctype, v) in ints.items():
        for c in constants:
            for suffix in ("f", "", "L"):
                for op in ops:
                    swapped = rng.random() < 0.3
                    text_c = spelled(c) + suffix
                    target = rng.choice(["f", "d", "r", "q"])
                    tsize = SIZE[target]
                    hexadecimal = hex_operation(v, c, suffix, op, swapped)
                    plain = ieee_operation(v, c, suffix, op, swapped)
                    text = f"{target} = {text_c} {op} {var}" if swapped else f"{target} = {var} {op} {text_c}"
                    add(target, text, expect(None if hexadecimal is None else cut(hexadecimal, tsize)),
                        expect(cut(plain, tsize)))

    # Compound assignments: into a hexadecimal variable (its own operand
    # makes the operation hexadecimal whatever the host says), and into an
    # int (the operation's result cut toward zero).
    for var, (value, size) in list(held.items()):
        if not var.startswith(("hf", "hd")):
            continue
        for c in (Fraction(7, 10), Fraction(-1, 10), Fraction(3)):
            for suffix in ("f", ""):
                for op in ("+=", "-=", "*=", "/="):
                    csize = own_size[suffix]
                    osize = max(size, csize)
                    a = long_double(hex_value(hfp(value, osize, rounded=True)))
                    b = long_double(hex_value(hfp(c, csize, rounded=True)))
                    result = long_double(ops[op[0]](a, b))
                    typed = cut(result, osize)
                    image = None if typed is None else cut(hex_value(typed), size)
                    rows.append(("stmt", var, f"{var}.v {op} {spelled(c)}{suffix}", expect(image)))
    for var, (ctype, v) in ints.items():
        if ctype != "int":
            continue
        for c in (Fraction(7, 10), Fraction(-25, 10)):
            for suffix in ("f", "", "L"):
                for op in ("+=", "*="):
                    h = hex_operation(v, c, suffix, op[0], False)
                    p = ieee_operation(v, c, suffix, op[0], False)

                    # A result beyond int's range is C's undefined
                    # conversion: not a row.
                    if not all(-(1 << 31) <= int(x) < (1 << 31) for x in (h, p)):
                        continue

                    def as_int(x):
                        n = int(x)  # toward zero
                        return (n & 0xFFFFFFFF).to_bytes(4, "big").hex().upper()

                    add(var, f"{var} {op} {spelled(c)}{suffix}", as_int(h), as_int(p))


def main():
    rng = random.Random(20261215)
    lines = ["# Generated by gen/gen_hex_float_c_types.py from Python's fractions; do not edit."]
    program = ["language c", "floating hexadecimal;", "union i4 { unsigned char b[4]; float v; };",
               "union i8 { unsigned char b[8]; double v; };", "union i16 { unsigned char b[16]; long double v; };",
               "float f;", "double d;", "double r;", "long double q;"]
    rows = []
    names = []

    # Integer variables, one per value, and integer literals.
    integers = {}
    for name, ctype, size, signed in INTEGER_TYPES:
        for k, v in enumerate(integer_values(rng, size, signed)):
            var = f"{name}{k}"
            integers[var] = v
            program.append(f"{ctype} {var} = {v};")
    for var, v in integers.items():
        for target in ("f", "d", "q"):
            size = SIZE[target]
            image = hfp(v, size, rounded=True)
            rows.append(("stmt", target, f"{target} = {var}", expect(image)))
            if v != -(1 << 63):
                rows.append(("stmt", target, f"{target} = {integer_literal(v)}", expect(image)))
        # An update from the integer's text, and from the variable's name.
        for target in ("f", "d"):
            image = hfp(v, SIZE[target], rounded=True)
            if v >= 0:
                rows.append(("update", target, str(v), expect(image)))
            rows.append(("update", target, var, expect(image)))

    # Hexadecimal values held by the program: 4-, 8- and 16-byte images.
    held4 = [hfp(Fraction(n, 7), 4, rounded=True) for n in (1, -3, 100)]
    held8 = [hfp(Fraction(1, 10), 8, rounded=True), hfp(Fraction(-9, 10), 8, rounded=True),
             hfp(Fraction(2, 3), 8, rounded=True), hfp(Fraction(123456789, 1000), 8, rounded=True)]
    held16 = [hfp(Fraction(1, 3), 16, rounded=True), hfp(Fraction(-2, 3), 16, rounded=True),
              hfp(Fraction(1, 10), 16, rounded=True), hfp(Fraction(22, 7), 16, rounded=True)]
    for _ in range(6):
        value = Fraction(rng.randrange(1, 10 ** 28), 10 ** rng.randrange(10, 40)) * rng.choice([1, -1])
        held16.append(hfp(value, 16, rounded=True))
    for _ in range(4):
        held8.append(hfp(Fraction(rng.randrange(1, 10 ** 17), 10 ** rng.randrange(5, 30)), 8, rounded=True))
    held = {}
    for prefix, images, union in (("hf", held4, "i4"), ("hd", held8, "i8"), ("hq", held16, "i16")):
        for k, image in enumerate(images):
            var = f"{prefix}{k}"
            held[var] = (hex_value(image), len(image))
            program.append(f"union {union} {var} = {{{{" + ", ".join(f"0x{b:02X}" for b in image) + "}};")
            names.append(var)

    def kind(size):
        return {4: "float", 8: "double", 16: "long double"}[size]

    def value_of(var):
        value, size = held[var]
        # A 16-byte value is read into the host's long double.
        return long_double(value) if size == 16 else value

    # Stores and conversions of each held value into every width.
    for var, (value, size) in held.items():
        for target in ("f", "d", "q"):
            tsize = SIZE[target]
            # The same type stores the image as it is; any other the value
            # as the host holds it, cut (exact when wider).
            image = cut(value_of(var), tsize) if tsize != size else cut(value, tsize)
            rows.append(("stmt", target, f"{target} = {var}.v", expect(image)))
            if target != "q":
                rows.append(("update", target, f"{var}.v", expect(image)))

    # Arithmetic of two held values, of an integer and a held value: the
    # usual arithmetic conversions give the operation's type (an integer
    # converted to it rounded to its nearest value), the host's long double
    # computes, the result is cut to a float or double type, then converted
    # (cut) to the receiver.
    ops = {"+": lambda a, b: a + b, "-": lambda a, b: a - b, "*": lambda a, b: a * b, "/": lambda a, b: a / b}
    operands = list(held)
    int_operands = [v for v in integers if integers[v] != 0 and abs(integers[v]) < (1 << 62)]
    for _ in range(260):
        op = rng.choice(list(ops))
        left = rng.choice(operands)
        if rng.random() < 0.3:
            right = rng.choice(int_operands)
            rsize = 0
        else:
            right = rng.choice(operands)
            rsize = held[right][1]
        lsize = held[left][1]
        size = max(lsize, rsize)
        lv = long_double(value_of(left))
        if rsize == 0:
            rv = hex_value(hfp(integers[right], size, rounded=True))
            rv = long_double(rv)
            rtext = right
        else:
            rv = long_double(value_of(right))
            rtext = f"{right}.v"
        if rv == 0 and op == "/":
            continue
        result = long_double(ops[op](lv, rv))
        # The operation's type: float and double results cut to it; a long
        # double one held as it is.
        if size < 16:
            typed = cut(result, size)
            if typed is None:
                continue
            result = hex_value(typed)
        target = rng.choice(["f", "d", "r", "q"])
        tsize = SIZE[target]
        image = cut(result, tsize)
        text = f"{target} = {left}.v {op} {rtext}" if rng.random() < 0.8 else f"{target} = {rtext} {op} {left}.v"
        if text.startswith(f"{target} = {rtext}"):
            # The operands swapped: the same value for + and *, recomputed
            # for - and /.
            if op in "-/":
                if lv == 0 and op == "/":
                    continue
                result = long_double(ops[op](rv, lv))
                if size < 16:
                    typed = cut(result, size)
                    if typed is None:
                        continue
                    result = hex_value(typed)
                image = cut(result, tsize)
        rows.append(("stmt", target, text, expect(image)))

    # Initialisers of every floating type, as the program file gives them:
    # a constant of each suffix (its own type's value rounded from its
    # digits, then widened or rounded to the variable's nearest value), an
    # integer, signed zeros, a value below the smallest magnitude.
    decimals = [Fraction(1, 10), Fraction(-9, 10), Fraction(16777215) + Fraction(1, 2), Fraction(-25, 10 ** 10),
                Fraction(314159265358979323846264338327950288, 10 ** 35), Fraction(1, 10 ** 79),
                Fraction(-1, 10 ** 80), Fraction(72, 10) * 10 ** 75]
    for _ in range(30):
        decimals.append(Fraction(rng.randrange(1, 10 ** rng.randrange(1, 36)), 10 ** rng.randrange(0, 40)) *
                        rng.choice([1, -1]))

    def decimal_text(value):
        # Enough digits to be exact: value = n / 10^k.
        k = 0
        while (value * 10 ** k).denominator != 1:
            k += 1
        n = abs(value.numerator * 10 ** k // value.denominator)
        digits = str(n).rjust(k + 1, "0")
        text = digits[:len(digits) - k] + "." + (digits[len(digits) - k:] or "0")
        return ("-" if value < 0 else "") + text

    inits = []
    for value in decimals:
        for suffix, own in (("", 8), ("f", 4), ("L", 16)):
            # A float constant has the hexadecimal format's range, as it has
            # in an expression.
            image = hfp(value, own, rounded=True)
            if image is None:
                continue
            for ctype, size in (("float", 4), ("double", 8), ("long double", 16)):
                widened = hfp(hex_value(image), size, rounded=True)
                if widened is None:
                    continue
                inits.append((ctype, decimal_text(value) + suffix, hexs(widened)))
    for n in (16777231, -16777231, 9007199254740993, 1152921504606846952, 0, -1):
        for ctype, size in (("float", 4), ("double", 8), ("long double", 16)):
            inits.append((ctype, str(n), hexs(hfp(n, size, rounded=True))))
    for text, negative in (("-0.0", True), ("0.0", False), ("-0.0f", True), ("-0.0L", True)):
        for ctype, size in (("float", 4), ("double", 8), ("long double", 16)):
            image = bytearray(size)
            if negative:
                image[0] = 0x80
                if size == 16:
                    image[8] = 0x80
            inits.append((ctype, text, hexs(bytes(image))))
    for k, (ctype, text, image) in enumerate(inits):
        program.append(f"{ctype} init{k} = {text};")
        rows.append(("init", f"init{k}", text, image))

    word_rows(rng, program, rows, held, names)

    names = ["f", "d", "r", "q"] + names
    lines += ["program\tc\t" + line for line in program]
    lines.append("names\tc\t" + " ".join(names))
    seen = set()
    for r in rows:
        if r not in seen:
            seen.add(r)
            lines.append("\t".join(("c",) + r))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "hex_float_c_types.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(seen)} rows", file=sys.stderr)


if __name__ == "__main__":
    main()
