#!/usr/bin/env python3
"""C++ classes with empty bases and members of empty classes, laid out as
g++ lays them out: two subobjects of one class never share an address, so
an empty base moves past another object of its class, and a member or a
base that holds one moves past the place where the two would meet.

Writes two frozen files beside the test (../data):
  cpp_empty_bases.prog  the program file the test reads into the simulated
                        host (DECLARATIONS below, language c++);
  cpp_empty_bases.txt   one line per row, in the form of c_answers.txt
                        (see gen_c_answers.py): every byte of every object
                        a statement left, and each size and offset as a
                        condition "expression == g++'s answer".

The classes: the fixed ones below (an empty base under a member of its
class, an empty base beside a base that holds it, chains of empty classes,
arrays of them), then hierarchies drawn from seeded random choices: each
class takes empty and non-empty bases and members of char, short, int, an
empty class, an array of one or another class. Every member and every base
part that is not ambiguous is located, every size asked, and every scalar
member stored into.

The program is compiled with g++ -funsigned-char -fwrapv -O0 for x86-64
and -m32 and run (where no 32-bit program runs, the 64-bit answers stand
for both); every answer is then checked at 32 bits as g++ -m32
-malign-double compiles it (static assertions, compiled only): the classes
hold no type whose alignment differs between the address sizes.

Run: python3 gen_cpp_empty_bases.py  (needs g++ with -m32)
"""
import os
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, answers_at_both_sizes, saving_program, write_files  # noqa: E402
from gen_cpp_base_stores import IMAGE_PRINTER, member_images  # noqa: E402

SEEDS = range(8)
SCALARS = [("char", 1), ("short", 2), ("int", 4)]


class Cls:
    def __init__(self, name, bases, members):
        self.name = name
        self.bases = bases          # Cls list
        self.members = members      # (name, type text, Cls or None, count or None, scalar size or None)

    def empty(self):
        return not self.members and all(b.empty() for b in self.bases)

    def base_counts(self, counts=None):
        """How many times each class is a base part (the class itself not)."""
        counts = {} if counts is None else counts
        for b in self.bases:
            counts[b.name] = counts.get(b.name, 0) + 1
            b.base_counts(counts)
        return counts

    def scalars(self, prefix=""):
        """The scalar members reachable by name alone in an object: own ones,
        then those of each base met once."""
        own = [m[0] for m in self.members if m[4] is not None]
        return own


def fixed():
    em = Cls("Em", [], [])
    e2 = Cls("E2", [em], [])
    e3 = Cls("E3", [e2], [])
    x = Cls("X", [em], [("e", "Em", em, None, None), ("a", "int", None, None, 4)])
    z = Cls("Z", [em], [("za", "int", None, None, 4)])
    w = Cls("W", [em, z], [("wc", "char", None, None, 1)])
    y = Cls("Y", [em, e2], [])
    v = Cls("V", [], [("va", "Em", em, 3, None)])
    u = Cls("U", [em], [("uv", "V", v, None, None), ("ui", "int", None, None, 4)])
    t = Cls("T", [e2], [("te", "Em", em, None, None), ("tf", "E2", e2, None, None), ("ts", "short", None, None, 2)])
    s = Cls("S", [e3, em], [("sc", "char", None, None, 1)])
    r = Cls("R", [z], [("re", "Em", em, None, None), ("rc", "char", None, None, 1)])
    q = Cls("Q", [], [("qe", "E2", e2, None, None), ("qx", "X", x, None, None), ("qc", "char", None, None, 1)])
    p = Cls("P", [e2, x], [("pe", "E3", e3, 2, None), ("ps", "short", None, None, 2)])
    return [em, e2, e3, x, z, w, y, v, u, t, s, r, q, p]


def drawn(seed):
    rnd = random.Random(seed)
    tag = f"G{seed}"
    empties = [Cls(f"{tag}E0", [], [])]
    empties.append(Cls(f"{tag}E1", [empties[0]], []))
    empties.append(Cls(f"{tag}E2", [empties[0]], []))
    classes = list(empties)
    full = []
    for k in range(6):
        name = f"{tag}C{k}"
        bases = []
        for _ in range(rnd.randint(0, 3)):
            pool = empties + full
            b = rnd.choice(pool)
            if b in bases:
                continue
            # A class of data may be a base part once only (its members stay
            # unambiguous); empty classes as often as chosen.
            trial = Cls("t", bases + [b], [])
            counts = trial.base_counts()
            if any(counts.get(f.name, 0) > 1 for f in full):
                continue
            bases.append(b)
        members = []
        for j in range(rnd.randint(0 if bases else 1, 4)):
            m = f"{name.lower()}_{j}"
            kind = rnd.random()
            if kind < 0.45:
                t, size = rnd.choice(SCALARS)
                members.append((m, t, None, None, size))
            else:
                c = rnd.choice(empties + full)
                count = rnd.choice([None, None, 2, 3])
                members.append((m, c.name, c, count, None))
        cls = Cls(name, bases, members)
        if cls.empty():
            members.append((f"{name.lower()}_x", "char", None, None, 1))
        full.append(cls)
        classes.append(cls)
    return classes


def definition(c):
    bases = (" : " + ", ".join(b.name for b in c.bases)) if c.bases else ""
    members = " ".join(f"{t} {m}{'' if n is None else f'[{n}]'};" for m, t, _, n, _ in c.members)
    return f"struct {c.name}{bases} {{ {members} }};"


CLASSES = fixed()
for s in SEEDS:
    CLASSES += drawn(s)

OBJECTS = [c for c in CLASSES if not c.empty()]
DECLARATIONS = [definition(c) for c in CLASSES] + [f"{c.name} o{c.name};" for c in OBJECTS]

# Each object's image with its own scalar members big-endian (the others
# stay zero: no statement stores into them).
LISTED = [(f"o{c.name}", [f".{m}" for m in c.scalars()]) for c in OBJECTS]
LISTED = [(n, m) for n, m in LISTED if m] + [(n, []) for n, m in LISTED if not m]

VALUES = [f"sizeof({c.name})" for c in CLASSES]
for c in OBJECTS:
    o = f"o{c.name}"
    for m, _, _, _, _ in c.members:
        VALUES.append(f"(char *)&{o}.{m} - (char *)&{o}")
    counts = c.base_counts()
    for b in sorted(counts):
        if counts[b] == 1:
            VALUES.append(f"(char *)({b} *)&{o} - (char *)&{o}")

STATEMENTS = []
for c in OBJECTS:
    for k, (m, t, _, _, size) in enumerate(c.scalars() and [x for x in c.members if x[4] is not None]):
        value = {1: "0x5A", 2: "-2", 4: "0x1234567"}[size]
        STATEMENTS.append(f"o{c.name}.{m} = {value}")


def program():
    # The printer's buffer takes the largest object here.
    printer = IMAGE_PRINTER.replace("unsigned char b[64];", "unsigned char b[4096];")
    body = [f"    reset(); {text}; dump({k});" for k, text in enumerate(STATEMENTS)]
    body += [f"    reset(); printf(\"V %d %lld\\n\", {k}, (long long)({text}));" for k, text in enumerate(VALUES)]
    return saving_program(DECLARATIONS, [n for n, _ in LISTED], printer, member_images(LISTED), body)


def items(line):
    return " ".join(f"{n}={v}" for (n, _), v in zip(LISTED, line.split()[2:]))


def check_at_32_bits(answers):
    """Compiles every value with g++ -m32 -malign-double -O2 -S, where each
    folds to a constant stored into its slot of an array, and compares them
    with the answers: the 32-bit layout must give the same ones."""
    source = "\n".join(DECLARATIONS + ["void values(long *v)", "{"] +
                       [f"    v[{k}] = (long)({text});" for k, text in enumerate(VALUES)] + ["}"]) + "\n"
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "layout32.cpp")
        with open(path, "w") as f:
            f.write(source)
        subprocess.run(["g++", "-std=c++20", "-m32", "-malign-double", "-funsigned-char", "-O2", "-w", "-S", path,
                        "-o", path + ".s"], check=True)
        stored = {}
        for line in open(path + ".s"):
            m = re.match(r"\s*movl\s+\$(-?\d+),\s*(-?\d*)\(%e[a-z]+\)", line)
            if m:
                stored[int(m.group(2) or "0") // 4] = int(m.group(1))
    expected = {int(w[1]): int(w[2]) for w in (line.split() for line in answers) if w[0] == "V"}
    if set(stored) != set(expected):
        sys.exit("the 32-bit values could not all be read back from g++'s assembly")
    for k, value in expected.items():
        if stored[k] != value:
            sys.exit(f"at 32 bits {VALUES[k]} is {stored[k]}, at 64 bits {value}")


if __name__ == "__main__":
    answers, runs = answers_at_both_sizes("c++", program())
    check_at_32_bits(answers)
    rows = answer_rows(answers, STATEMENTS, [], items, VALUES)
    write_files(__file__, "c++", "cpp_empty_bases", runs,
                "I items | S statement items | C condition T|F", rows, DECLARATIONS)
