#!/usr/bin/env python3
"""Shared structures of UPC and pointers to them, beside an exact model of
UPC's layout.

Writes beside the test (../data): upc_shared.txt.

Element i of shared [B] T x[N] over THREADS threads lives on thread
(i / B) % THREADS at phase i % B, at place (i / B / THREADS) * B + i % B of
that thread's part (shared [] : every element on thread 0 at phase 0, at
place i). Every thread's part starts at the same address. A member of a
shared structure is shared data of indefinite block size in the thread that holds its element: its address is
that thread, phase 0, the element's address plus the member's offset. So is an array member and each of its
elements: &ps[k].v[j] is the member's address plus 4j, &ps[k].v the member's own, and ps[k].v taken as a
value is the address of its first element. A pointer to shared data has no size: sizeof of one is refused.

Each program (made by the test from THREADS, MYTHREAD and B) declares

    struct pt { int a; short s; double d; int v[3]; int b; };
    shared [B] struct pt ps[7] = {...};     member values below
    shared [B] struct pt *pp = &ps[0];
    shared [] int *pm;                      null

struct pt is 32 bytes (a 0, s 4, d 8, v 16, b 28) at both address sizes.
Element k holds a = 100k + 1, s = 100k + 2, d = 100k + 3.5,
v = {100k + 4, 100k + 5, 100k + 6}, b = 100k + 7.

Lines (tab-separated), one per expression:
  THREADS MYTHREAD B  expression  validation  evaluation  answer  [check  check-answer]
B is [] for indefinite block size. answer is
  fat:T:P:OFF  a pointer to shared data: thread T, phase P, the address of
               ps plus OFF bytes
  err:TEXT     the error text ends with TEXT
  or the value's text.
A row with a check is a store: the check expression is evaluated after it
in the same debuggee. A store the library refuses changes no byte.

Run: python3 gen_upc_shared.py
"""
import os
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "upc_shared.txt")

COUNT = 7
SIZE = 32
# member, offset, element count (an array member), value of element k
MEMBERS = [("a", 0, 1), ("s", 4, 1), ("d", 8, 1), ("v", 16, 3), ("b", 28, 1)]
CONFIGS = [(2, 0), (2, 1), (3, 1), (3, 2), (4, 3)]
FACTORS = [0, 1, 2, 3, 5]


def floating(value):
    """A double as representation 0 shows it: +.DDDDDDDDDDDDDDDDDE+NN."""
    d = Decimal(value)
    exponent = d.adjusted() + 1
    digits = (d.scaleb(-exponent)).quantize(Decimal(1).scaleb(-17))
    return f"+.{str(digits).split('.')[1]}E{'+' if exponent >= 0 else '-'}{abs(exponent):02d}"


def value_of(k, member, j=0):
    base = 100 * k
    return {"a": f"{base + 1}", "s": f"{base + 2}", "d": floating(f"{base + 3}.5"), "v": f"{base + 4 + j}",
            "b": f"{base + 7}"}[member]


class Layout:
    def __init__(self, threads, mythread, factor):
        self.threads, self.mythread, self.factor = threads, mythread, factor

    def block(self):
        return self.factor if self.factor else COUNT

    def owner(self, i):
        return (i // self.block()) % self.threads

    def phase(self, i):
        return i % self.factor if self.factor else 0

    def place(self, i):
        b = self.block()
        return (i // b // self.threads) * b + i % b

    def element(self, i):
        return f"fat:{self.owner(i)}:{self.phase(i)}:{self.place(i) * SIZE}"

    def member(self, i, offset):
        # indefinite block size: phase 0 in the element's thread
        return f"fat:{self.owner(i)}:0:{self.place(i) * SIZE + offset}"

    def elsewhere(self, i):
        return f"err:thread {self.owner(i)} holds it, not the stopped thread {self.mythread}."

    def distance(self, i, j):
        # elements between ps[j] and ps[i] in the layout's order
        return i - j


def spellings(k, tail):
    """ps[k]<tail>, pp[k]<tail> and (pp + k)-><tail without its dot>."""
    arrow = tail[1:]
    return [f"ps[{k}]{tail}", f"pp[{k}]{tail}", f"(pp + {k})->{arrow}", f"(*(pp + {k})){tail}"]


def rows_for(threads, mythread, factor):
    lay = Layout(threads, mythread, factor)
    head = f"{threads}\t{mythread}\t{factor if factor else '[]'}"
    out = []

    def row(text, validation, evaluation, answer, check=None, check_answer=None):
        fields = [head, text, str(validation), str(evaluation), answer]
        if check is not None:
            fields += [check, check_answer]
        out.append("\t".join(fields))

    for k in range(COUNT):
        local = lay.owner(k) == mythread
        # The element's address, in every spelling, and stepping to it.
        for text in [f"&ps[{k}]", f"&pp[{k}]", f"pp + {k}", f"&*(pp + {k})", f"ps + {k}"]:
            row(text, 0, 0, lay.element(k))
        # Every member's address, and each element of the array member.
        for name, offset, count in MEMBERS:
            if count == 1:
                for text in spellings(k, f".{name}"):
                    row("&" + text, 0, 0, lay.member(k, offset))
            else:
                # The array member's own address, the address of each of its
                # elements, and the member taken as the pointer to its first
                # element, stepped to each.
                for text in spellings(k, f".{name}"):
                    row("&" + text, 0, 0, lay.member(k, offset))
                    row(text + " + 0", 0, 0, lay.member(k, offset))
                for j in range(count):
                    for text in spellings(k, f".{name}[{j}]"):
                        row("&" + text, 0, 0, lay.member(k, offset + 4 * j))
                    row(f"pp[{k}].{name} + {j}", 0, 0, lay.member(k, offset + 4 * j))
        # Reads of each member.
        for name, offset, count in MEMBERS:
            for j in range(count):
                tail = f".{name}" if count == 1 else f".{name}[{j}]"
                for text in spellings(k, tail):
                    row(text, 0, 0 if local else 10000, value_of(k, name, j) if local else lay.elsewhere(k))
        # Arithmetic and comparisons of members' addresses: a member's
        # pointer steps through its element's bytes in the same thread.
        row(f"&ps[{k}].a + 7", 0, 0, lay.member(k, 28))
        row(f"&pp[{k}].b - 7", 0, 0, lay.member(k, 0))
        row(f"&ps[{k}].b - &pp[{k}].a", 0, 0, "7")
        row(f"&(pp + {k})->b == &ps[{k}].a + 7", 0, 0, "1")
        # An array member's elements are addressed as the scalar members
        # are: stepped, compared and subtracted among them and with them.
        row(f"&ps[{k}].v[0] + 3 == &ps[{k}].b", 0, 0, "1")
        row(f"&ps[{k}].v[0] == &ps[{k}].b + 2", 0, 0, "0")
        row(f"&pp[{k}].v[2] - &ps[{k}].a", 0, 0, "6")
        row(f"&ps[{k}].v[1] == &ps[{k}].a + 5", 0, 0, "1")
        row(f"&ps[{k}].v[2] > &(pp + {k})->v[0]", 0, 0, "1")
        row(f"&ps[{k}].v[0] - &pp[{k}].v[2]", 0, 0, "-2")
        row(f"ps[{k}].v == &pp[{k}].v[0]", 0, 0, "1")
        row(f"(pp + {k})->v + 2 - ps[{k}].v", 0, 0, "2")
        row(f"&ps[{k}].v[2] - 1", 0, 0, lay.member(k, 20))
        row(f"&ps[{k}].v + 1", 0, 0, lay.member(k, 28))
        row(f"*&ps[{k}].v", 0, 0, lay.member(k, 16))
        # A pointer to shared data has no size; the member and its element
        # have theirs.
        for text in [f"&ps[{k}].v[1]", f"&pp[{k}].v", f"ps[{k}].v + 1", f"&ps[{k}].b"]:
            row(f"sizeof({text})", 11000, 0, f"err:The operation cannot be evaluated: sizeof({text})")
        row(f"sizeof pp[{k}].v", 0, 0, "12")
        row(f"sizeof ps[{k}].v[2]", 0, 0, "4")
        # Reads through the members' pointers.
        row(f"*&ps[{k}].b", 0, 0 if local else 10000, value_of(k, "b") if local else lay.elsewhere(k))
        for text, j in [(f"*(&pp[{k}].v[0] + 2)", 2), (f"*(ps[{k}].v + 1)", 1), (f"(*&(pp + {k})->v)[2]", 2),
                        (f"*&ps[{k}].v[0]", 0)]:
            row(text, 0, 0 if local else 10000, value_of(k, "v", j) if local else lay.elsewhere(k))
        # pm (shared [] int *) takes an element's address from every form.
        for text, offset in [(f"&ps[{k}].v[1]", 20), (f"pp[{k}].v", 16), (f"&(pp + {k})->v[2]", 24),
                             (f"&pp[{k}].b", 28)]:
            row(f"pm = {text}", 1003, 0, lay.member(k, offset), "pm", lay.member(k, offset))
        # Pointers to elements meet pp as pointers of one type.
        row(f"pp == &ps[{k}]", 0, 0, "1" if k == 0 else "0")
        row(f"pp != &ps[{k}]", 0, 0, "0" if k == 0 else "1")
        row(f"&ps[{k}] == pp + {k}", 0, 0, "1")
        row(f"&ps[{k}] - pp", 0, 0, str(lay.distance(k, 0)))
        row(f"pp - &ps[{k}]", 0, 0, str(lay.distance(0, k)))
        row(f"&ps[{k}] - &ps[{(k + 3) % COUNT}]", 0, 0, str(lay.distance(k, (k + 3) % COUNT)))
        row(f"&pp[{k}] - &ps[{COUNT - 1 - k}]", 0, 0, str(lay.distance(k, COUNT - 1 - k)))
        # Stores: pp takes an element's address; members are stored on the
        # thread that holds them and refused elsewhere.
        row(f"pp = &ps[{k}]", 1003, 0, lay.element(k), "pp", lay.element(k))
        row(f"pp = &pp[{k}]", 1003, 0, lay.element(k), "pp[0].a" if local else "&pp[0]",
            value_of(k, "a") if local else lay.element(k))
        for text, name, j in [(f"pp[{k}].b", "b", 0), (f"(pp + {k})->a", "a", 0), (f"ps[{k}].v[1]", "v", 1),
                              (f"pp[{k}].v[2]", "v", 2), (f"*(&(pp + {k})->v[0] + 1)", "v", 1),
                              (f"*(ps[{k}].v + 2)", "v", 2)]:
            check = f"ps[{k}].{name}" + (f"[{j}]" if name == "v" else "")
            if local:
                row(f"{text} = 99", 1003, 0, "99", check, "99")
            else:
                row(f"{text} = 99", 1003, 10000, lay.elsewhere(k), f"&ps[{k}]", lay.element(k))
    return out


def main():
    lines = [
        "# Generated by gen/gen_upc_shared.py: shared structures of UPC beside the layout model.",
        "# THREADS MYTHREAD B  expression  validation  evaluation  answer  [check  check-answer]",
    ]
    for threads, mythread in CONFIGS:
        for factor in FACTORS:
            lines += rows_for(threads, mythread, factor)
    with open(OUT, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    print(f"{len(lines) - 2} rows written to {os.path.normpath(OUT)}")


if __name__ == "__main__":
    main()
