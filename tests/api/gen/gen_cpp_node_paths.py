#!/usr/bin/env python3
"""Members of the base parts of C++ objects, by their place in the object's
tree, with the value, offset and size g++ gives each: hierarchies where a
class between hides a member's name, a class that is a base twice through
two ways, several levels, a base that is also a base of another base; fixed
ones and random ones over 8 seeds.

Writes two frozen files beside the test (../data):
  cpp_node_paths.prog  the program file (language c++): the classes and
                       objects, every scalar a value of its own; a pointer
                       to an object and an array of objects in a holder;
  cpp_node_paths.txt   one line per scalar of every variable's tree:
      <variable> <path> <value> <object> <offset> <size>
  <path> is the way down the variable's tree as a host walks it: ":k" the
  k-th child of a class (its bases first, in order, from 0) where that
  child is a base part, a member's name, "[i]" an element (from 0), "*" a
  pointer's target. <object> is the variable the scalar lies in and
  <offset> the scalar's offset in it; a bit field has "-" for its offset
  and size. Where the scalar lies in a part that no C++ expression names
  (a base class the class holds a second time through another base: g++
  says "direct base inaccessible due to ambiguity"), <value>, <offset> and
  <size> are "-": its node's expression is null.

g++ reads every other scalar through a chain of static_cast, one base a
step, from the variable: static_cast<A&>(static_cast<L&>(d1)).x. The
members are int, short and bit fields of unsigned, whose layout is the same
at both address sizes; the program runs with -m64 and -m32, which must
agree.

Run: python3 gen_cpp_node_paths.py  (needs g++, with -m32 for the 32-bit run)
"""
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answers_at_both_sizes  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


class Klass:
    def __init__(self, name, bases, members, keyword="struct"):
        self.name = name
        self.bases = bases  # Klass, in order
        # (type, name, bit field width or 0, array count or 0); a type is a
        # scalar's name or a Klass.
        self.members = [tuple(m) + (0,) * (4 - len(m)) for m in members]
        self.keyword = keyword

    def declaration(self):
        bases = (" : " + ", ".join(b.name for b in self.bases)) if self.bases else ""
        members = " ".join(f"{t.name if isinstance(t, Klass) else t} {n}{f'[{c}]' if c else ''}"
                           f"{f' : {w}' if w else ''};" for t, n, w, c in self.members)
        return f"{self.keyword} {self.name}{bases} {{ {members} }}"


def ways(klass, part):
    """The ways from a class down to its parts of another class."""
    return 1 if klass is part else sum(ways(b, part) for b in klass.bases)


class Values:
    """Gives every scalar a value of its own."""

    def __init__(self):
        self.next = 1

    def take(self, kind, width):
        self.next += 1
        if width:
            return self.next % (1 << width)
        return self.next * (7 if kind == "int" else 1) + (100000 if kind == "int" else 0)


def initialiser(klass, values):
    items = [initialiser(b, values) for b in klass.bases]
    for t, _, w, c in klass.members[:1] if klass.keyword == "union" else klass.members:
        one = (lambda: initialiser(t, values)) if isinstance(t, Klass) else (lambda: str(values.take(t, w)))
        items.append("{" + ", ".join(one() for _ in range(c)) + "}" if c else one())
    return "{" + ", ".join(items) + "}"


def scalars(klass, path, chain, shown=True):
    """(path, C++ expression or None, bit field, value shown) of every
    scalar of an object of the class: path the tree's way down to it, chain
    the static_casts from the variable, None where a step is ambiguous. A
    union's members after its first are not shown: the debuggee's bytes are
    big-endian, the compiler's little-endian."""
    out = []
    for k, base in enumerate(klass.bases):
        step = None
        if chain is not None and ways(klass, base) == 1:
            step = lambda text, base=base, chain=chain: f"static_cast<{base.name}&>({chain(text)})"
        out += scalars(base, f"{path}/:{k}", step, shown)
    for m, (t, n, w, c) in enumerate(klass.members):
        seen = shown and (klass.keyword != "union" or m == 0)
        for i in range(c) if c else [None]:
            where = f"{path}/{n}" + (f"/[{i}]" if c else "")
            step = None if chain is None else (
                lambda text, chain=chain, n=n, i=i: f"{chain(text)}.{n}" + (f"[{i}]" if i is not None else ""))
            if isinstance(t, Klass):
                out += scalars(t, where, step, seen)
            else:
                out.append((where, step, w != 0, seen))
    return out


# The fixed hierarchies.
def fixed():
    classes, objects = [], []

    def cls(name, bases, members, keyword="struct"):
        k = Klass(name, bases, [(t, n) if isinstance(n, str) else (t, *n) for t, n in members], keyword)
        classes.append(k)
        return k

    # A class between hides the name: C's x hides A's and B's in D.
    a = cls("A", [], [("int", "x")])
    b = cls("B", [], [("int", "x")])
    c = cls("C", [a, b], [("int", "x")])
    d = cls("D", [c], [("int", "y")])
    objects.append((d, "d1"))
    # A base twice through two ways: L's A and R's A; L hides A's x in Lh.
    l2 = cls("L", [a], [("int", "l")])
    r2 = cls("R", [a], [("short", "r")])
    objects.append((cls("DD", [l2, r2], [("int", "x")]), "dd"))
    lh = cls("Lh", [a], [("int", "x")])
    rh = cls("Rh", [a], [("short", "x"), ("unsigned", ("bx", 5))])
    objects.append((cls("DH", [lh, rh], [("int", "y")]), "dh"))
    # A base also a base of another base: DA's own A is named by nothing.
    objects.append((cls("DA", [a, l2], [("int", "z")]), "da"))
    # Several levels: the base twice deep down, hidden on one way only.
    m = cls("M", [], [("int", "x"), ("unsigned", ("f", 3))])
    p = cls("P", [m], [("short", "p")])
    q = cls("Q", [m], [("int", "x")])
    n = cls("N", [p, q], [("int", "n")])
    o = cls("O", [n, c], [("short", "o")])
    objects.append((cls("T", [o, m], [("int", "x")]), "t1"))
    objects.append((cls("U", [n], [("int", "u")]), "u1"))
    # Members of class type, unions and arrays in a base held twice: named
    # through the part, then as members of it.
    inner = cls("In", [lh], [("short", "k")])
    un = cls("Un", [], [("int", "ui"), ("short", "us")], "union")
    ba = cls("BA", [], [("int", "x"), (inner, "in"), (un, "un"), ("short", ("arr", 0, 2))])
    bb = cls("BB", [ba], [("int", "x")])
    bc = cls("BC", [ba], [("int", "y")])
    objects.append((cls("BD", [bb, bc], [(inner, "own")]), "bd"))
    return classes, objects


def random_hierarchy(seed):
    rng = random.Random(seed)
    while True:
        classes = []
        for k in range(rng.randint(6, 9)):
            count = rng.choice([0, 1, 1, 2, 2, 2]) if classes else 0
            bases = rng.sample(classes, min(count, len(classes)))
            names = rng.sample(["x", "y", "z", f"m{k}"], rng.randint(1, 2))
            members = [("short" if rng.random() < 0.3 else "int", name, 0) for name in names]
            if rng.random() < 0.2:
                members.append(("unsigned", f"b{k}", rng.randint(1, 9)))
            classes.append(Klass(f"S{seed}_{k}", bases, members))
        last = classes[-1]
        if last.bases and len(scalars(last, "", lambda t: t)) <= 60:
            break
    objects = [(last, f"r{seed}")]
    if classes[-2].bases:
        objects.append((classes[-2], f"q{seed}"))
    return classes, objects


def main():
    declarations, rows, reads = [], [], []
    values = Values()
    hierarchies = [fixed()] + [random_hierarchy(seed) for seed in range(1, 9)]
    holder_done = False
    for classes, objects in hierarchies:
        by_class = {k: [n for kk, n in objects if kk is k] for k in classes}
        for k in classes:
            text = k.declaration()
            inits = [f"{n} = {initialiser(k, values)}" for n in by_class[k]]
            declarations.append(text + (" " + ", ".join(inits) if inits else "") + ";")
        for klass, name in objects:
            for path, chain, bit, shown in scalars(klass, name, lambda t: t):
                reads.append((name, path, None if chain is None else chain(name), bit, name, shown))
        if not holder_done:
            # A pointer to an object, and objects in an array of a holder.
            holder_done = True
            klass, name = objects[0]
            declarations.append(f"{klass.name} *p{name} = &{name};")
            for path, chain, bit, shown in scalars(klass, f"p{name}/*", lambda t: t):
                reads.append((f"p{name}", path, None if chain is None else chain(name), bit, name, shown))
            dh = next(k for k, n in objects if n == "dh")
            declarations.append(f"struct Holder {{ short k; {dh.name} in[2]; }} ho = "
                                f"{{{values.take('short', 0)}, {{{initialiser(dh, values)}, "
                                f"{initialiser(dh, values)}}}}};")
            for i in range(2):
                for path, chain, bit, shown in scalars(dh, f"ho/in/[{i}]", lambda t: t):
                    reads.append(("ho", path, None if chain is None else chain(f"ho.in[{i}]"), bit, "ho", shown))
    body = []
    for variable, path, expression, bit, object_, shown in reads:
        if expression is None:
            continue
        if bit:
            body.append(f'    printf("%s\\t%lld\\t-\\t-\\n", "{path}", (long long)({expression}));')
        else:
            body.append(f'    printf("%s\\t%lld\\t%lld\\t%zu\\n", "{path}", (long long)({expression}), '
                        f"(long long)((const char *)&({expression}) - (const char *)&{object_}), "
                        f"sizeof({expression}));")
    source = "#include <stdio.h>\n" + "\n".join(declarations) + "\nint main(void)\n{\n" + "\n".join(body) + \
        "\n    return 0;\n}\n"
    answers, runs = answers_at_both_sizes("c++", source)
    read = {}
    for line in answers:
        path, value, offset, size = line.split("\t")
        read[path] = (value, offset, size)
    table = [f"# generated by gen/{os.path.basename(__file__)} (g++ -funsigned-char -fwrapv, {runs}); do not edit",
             "# variable path value object offset size (tab-separated)"]
    for variable, path, expression, bit, object_, shown in reads:
        value, offset, size = read[path] if expression is not None else ("-", "-", "-")
        value = value if shown or expression is None else "?"
        table.append("\t".join([variable, path, value, object_, offset, size]))
    with open(os.path.join(DATA, "cpp_node_paths.txt"), "w") as f:
        f.write("\n".join(table) + "\n")
    with open(os.path.join(DATA, "cpp_node_paths.prog"), "w") as f:
        f.write(f"language c++\n// made by gen/{os.path.basename(__file__)} beside cpp_node_paths.txt; do not edit\n")
        f.write("\n".join(declarations) + "\n")
    print(f"{len(table) - 2} rows", file=sys.stderr)


if __name__ == "__main__":
    main()
