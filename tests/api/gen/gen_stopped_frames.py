#!/usr/bin/env python3
"""C and C++ programs stopped inside functions, with the values gcc and g++
give every name visible in every frame of the call stack.

Writes frozen files beside the test (../data):
  stopped_frames/<name>.prog  each program as a program file: its globals,
                              its functions (parameters, automatics,
                              statics, labelled blocks that hide outer
                              names; a C++ member function of a class with
                              a base, and one of a base class stopped on an
                              object of a class derived from two), and its
                              frame lines, innermost first;
  stopped_frames.txt          one line per name visible in a frame.

Each program is also written as C (C++) and compiled with gcc (g++)
-funsigned-char -O0, for x86-64: main calls down the stack the frame lines
name (recursion included), each frame's function giving its automatics the
frame line's values where it stops, printing every name visible there (its
value, its size, and for a class member its offset in the object) and then
calling the next frame's function. The innermost prints and returns.

Lines (tab-separated):
  <program> <frame> <name> <value> <size> <declared> <expressions>
<declared> is where the name's storage is: "global", "static SCOPE",
"auto FRAME SCOPE" (in that frame's storage: this frame's, or for a name of
a nested function's host the host's frame), "member OBJECT OFFSET" (at
OFFSET in the object the frame line points this to), "static-member
CLASS::NAME" (a static data member, in its own storage) or, for this,
"this OBJECT" (its value is then this's offset in OBJECT: a base class's
member function on a derived object has this at its part); SCOPE is
"function" or "function at label".
<expressions> is 1 (0 for this) where the test evaluates expressions in the frame's own
context: every frame, since the program file gives each activation a
context of its own (an outer activation of a recursion among them), and an
expression's variable takes the first frame, from the context's own
activation outward, whose function declares it.

Run: python3 gen_stopped_frames.py  (needs gcc and g++)
"""
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


class Block:
    def __init__(self, label, body):
        self.label = label
        self.body = body  # declarations ("auto"|"static", type, name, value) and blocks


class Function:
    def __init__(self, name, params, body, result="int"):
        self.name = name
        self.params = params  # (type, name)
        self.body = body  # declarations, blocks and (C) nested functions
        self.result = result
        self.host = None
        self.host_label = None  # the host's block it is defined in (None: the host's body)
        self.adopt(body, None)

    def adopt(self, items, label):
        for d in items:
            if isinstance(d, Function):
                d.host, d.host_label = self, label
            elif isinstance(d, Block):
                self.adopt(d.body, d.label)


def all_functions(program):
    out = []

    def nested(items):
        for d in items:
            if isinstance(d, Function):
                yield d
            elif isinstance(d, Block):
                yield from nested(d.body)

    def walk(functions):
        for f in functions:
            out.append(f)
            walk(list(nested(f.body)))
    walk(program["functions"])
    return out


# A program: its language, globals (type, name, value), classes (text as
# written in both), functions and frames (function, block label or None,
# {name: value}), innermost first; the outermost is main.
PROGRAMS = [
    dict(name="c_recursion", language="c",
         globals=[("int", "g", 99), ("int", "x", 1), ("short", "s", -2), ("long", "n", 123456789012)],
         classes=[],
         functions=[
             Function("fact", [("int", "n")], [
                 ("static", "int", "calls", 3),
                 ("auto", "int", "r", 1),
                 Block("deeper", [("auto", "int", "x", 7), ("auto", "long", "g", -40000000000)]),
             ]),
             Function("main", [], [
                 ("auto", "int", "x", 5),
                 ("auto", "int", "a", 11),
                 ("static", "short", "s", 55),
                 Block("inner", [
                     ("auto", "int", "x", 70),
                     ("auto", "unsigned char", "b", 200),
                     Block("core", [("auto", "int", "a", -11)]),
                 ]),
             ]),
         ],
         frames=[("fact", "deeper", {"n": 1, "x": 9}), ("fact", None, {"n": 2, "r": 2}),
                 ("fact", "deeper", {"n": 3, "r": 6, "g": 8}), ("main", "core", {"b": 3, "a": -12})]),
    dict(name="c_calls", language="c",
         globals=[("int", "depth", 4), ("int", "total", 1000), ("short", "w", 7)],
         classes=[],
         functions=[
             Function("leaf", [("short", "w"), ("long", "total")], [
                 ("auto", "int", "k", 3),
                 Block("a", [("auto", "short", "k", -3), Block("b", [("auto", "long", "w", 5000000000)])]),
             ]),
             Function("middle", [("int", "depth")], [
                 ("static", "int", "seen", 12),
                 ("auto", "int", "k", 21),
                 Block("m", [("static", "int", "depth", 77)]),
             ]),
             Function("main", [], [("auto", "int", "argc", 1), ("auto", "int", "k", 2)]),
         ],
         frames=[("leaf", "b", {"total": -5, "k": 4}), ("middle", "m", {"k": 22}), ("middle", None, {"depth": 2}),
                 ("main", None, {})]),
    dict(name="c_nested", language="c",
         globals=[("int", "k", 1), ("int", "j", 2), ("int", "q", 3)],
         classes=[],
         functions=[
             Function("outer", [("int", "n")], [
                 ("auto", "int", "k", 5),
                 ("static", "int", "s", 55),
                 ("auto", "short", "q", 30),
                 Function("inner", [("int", "j")], [
                     ("auto", "int", "m", 10),
                     Block("blk", [("auto", "int", "k", 3)]),
                 ]),
             ]),
             Function("main", [], [("auto", "int", "n", 40)]),
         ],
         frames=[("inner", "blk", {"j": 1, "k": 4}), ("inner", None, {"j": 2, "m": 20}), ("outer", None, {"n": 6}),
                 ("main", None, {})]),
    # Nested functions defined inside blocks of their hosts: nest in a block
    # of f, deep in a block of nest. Their views list their own automatics
    # and their hosts' statics; a host's automatics (in its own frame) are
    # read by expressions only.
    dict(name="c_nested_blocks", language="c",
         globals=[("int", "a", 1), ("int", "b", 2), ("long", "c", 3), ("short", "t", 4)],
         classes=[],
         functions=[
             Function("f", [("int", "n")], [
                 ("auto", "long", "a", 2837),
                 ("static", "int", "s", 41),
                 Block("blk", [
                     ("auto", "int", "b", 864),
                     ("static", "short", "t", 12),
                     Block("core", [
                         ("auto", "short", "u", -300),
                         Function("nest", [("int", "p")], [
                             ("auto", "int", "c", 7),
                             Block("in", [
                                 ("auto", "short", "a", -5),
                                 ("auto", "unsigned char", "e", 200),
                                 Function("deep", [], [("auto", "long", "d", -123456789012)]),
                             ]),
                         ]),
                     ]),
                 ]),
             ]),
             Function("main", [], [("auto", "int", "m", 1)]),
         ],
         frames=[("deep", None, {"d": 6}), ("nest", "in", {"p": 1, "c": 9, "a": -6}),
                 ("nest", None, {"p": 2, "c": 8}), ("f", "core", {"a": 2931, "b": 865, "n": 3, "u": -301}),
                 ("main", None, {})]),
    dict(name="cpp_member", language="c++",
         globals=[("int", "m", 88), ("int", "z", 77), ("int", "g", 99), ("int", "d", 66)],
         classes=["struct Base { int m; int z; };",
                  "struct D : Base { int m; int d; } obj = {{1, 2}, 3, 4}, other = {{5, 6}, 7, 8};"],
         functions=[
             Function("D::f", [("int", "k")], [
                 ("static", "int", "z", 9),
                 ("auto", "int", "t", 21),
                 Block("inner", [("auto", "int", "d", 5), ("auto", "short", "g", -1)]),
             ]),
             Function("main", [], [("auto", "int", "m", 13), Block("b", [("auto", "int", "k", 14)])]),
         ],
         frames=[("D::f", "inner", {"this": "&other", "k": 6}), ("D::f", None, {"this": "&obj", "t": 31}),
                 ("main", "b", {})],
         members={"D": ["m", "d"], "Base": ["m", "z"]}, bases={"D": ["Base"], "Base": []}),
    # A member function of the second base of a class, stopped on an object
    # of the derived class: its this is the object's B part (obj1 plus B's
    # offset), m is B's, sb B's static member; D::f on the same object sees
    # D's m and both bases' other members.
    dict(name="cpp_base_member", language="c++",
         globals=[("int", "m", 88), ("int", "q", 5), ("int", "a", 66)],
         classes=["class A { public: int a; int m; };", "class B { public: int m; static int sb; };",
                  "int B::sb = 77;",
                  "class D : public A, public B { public: int m; int d; } obj1 = {{1, 2}, {21}, 3, 4};"],
         functions=[
             Function("B::h", [("int", "q")], [("auto", "int", "t", 6)]),
             Function("D::f", [("int", "k")], [("auto", "short", "q", 7)]),
             Function("main", [], [("auto", "int", "n", 1)]),
         ],
         frames=[("B::h", None, {"this": "&obj1", "q": 20}), ("D::f", None, {"this": "&obj1", "k": 2}),
                 ("main", None, {})],
         members={"D": ["m", "d"], "A": ["a", "m"], "B": ["m"]}, bases={"D": ["A", "B"], "A": [], "B": []},
         statics={"B": ["sb"]}),
]


def declarations(scope_body):
    return [d for d in scope_body if isinstance(d, tuple)]


def scope_name(function, label):
    return function.name if label is None else f"{function.name} at {label}"


def block_path(function, label):
    """The blocks from the function's body down to the labelled block."""
    def walk(body, path):
        for d in body:
            if isinstance(d, Block):
                if d.label == label:
                    return path + [d]
                found = walk(d.body, path + [d])
                if found:
                    return found
        return None
    return [] if label is None else walk(function.body, [])


def visible(program, function, label):
    """Every name visible where the frame stopped, innermost declaration
    first: name -> (declared, type, the function that declares it). A
    nested function sees its host's names where it is defined (declared
    before it, in the host's body or in the host's blocks around it)."""
    names = {}
    while function is not None:
        scopes = [(function.body, None)] + [(b.body, b.label) for b in block_path(function, label)]
        for body, lab in reversed(scopes):
            for kind, typ, name, _ in declarations(body):
                names.setdefault(name, (f"{'static' if kind == 'static' else 'auto'} {scope_name(function, lab)}", typ,
                                        function))
        for typ, name in function.params:
            names.setdefault(name, (f"auto {function.name}", typ, function))
        function, label = function.host, function.host_label
    function = None
    return names


def visible_in_frame(program, function, label):
    names = visible(program, function, label)
    if "::" in function.name:
        names.setdefault("this", (f"auto {function.name}", "pointer", function))

        def members(klass):
            # The class's own members, then its bases' in order (the
            # programs' bases share no visible name).
            for member in program["members"][klass]:
                names.setdefault(member, ("member", "int", None))
            for member in program.get("statics", {}).get(klass, []):
                names.setdefault(member, (f"static-member {klass}::{member}", "int", None))
            for base in program["bases"][klass]:
                members(base)
        members(function.name.split("::")[0])
    for typ, name, _ in program["globals"]:
        names.setdefault(name, ("global", typ, None))
    # A static data member's storage is a variable of the file, named
    # through its class.
    for klass, statics in program.get("statics", {}).items():
        for member in statics:
            names.setdefault(f"{klass}::{member}", ("global", "int", None))
    return names


def definition(f, indent, stop=None):
    """A function's definition as C writes it; with stop, the code each of
    its scopes runs where a frame stops there, and a return."""
    params = ", ".join(f"{t} {n}" for t, n in f.params) or "void"
    return ([f"{indent}{f.result} {f.name}({params}) {{"] + body(f, f.body, None, indent + "    ", stop) +
            ([f"{indent}    return 0;"] if stop else []) + [f"{indent}}}"])


def body(function, items, label, indent, stop):
    code = []
    for d in items:
        if isinstance(d, Block):
            code.append(f"{indent}{d.label}: {{")
            code += body(function, d.body, d.label, indent + "    ", stop)
            code.append(f"{indent}}}")
        elif isinstance(d, Function):
            code += definition(d, indent, stop)
        else:
            kind, typ, name, value = d
            code.append(f"{indent}{'static ' if kind == 'static' else ''}{typ} {name} = {value};")
    if stop:
        code += stop(function, label, indent)
    return code


def program_file(program):
    lines = [f"language {program['language']}",
             "// Generated by tests/api/gen/gen_stopped_frames.py: do not edit."]
    for typ, name, value in program["globals"]:
        lines.append(f"{typ} {name} = {value};")
    lines += program["classes"]

    for f in program["functions"]:
        lines += definition(f, "")
    for function, label, values in program["frames"]:
        line = f"frame {function}" + (f" at {label}" if label else "")
        if values:
            line += ": " + ", ".join(f"{n} = {v}" for n, v in values.items())
        lines.append(line + ";")
    return "\n".join(lines) + "\n"


def c_source(program):
    """The program as C or C++: main calls down the frames; each frame
    prints what it sees where it stops, then calls the next one in."""
    frames = program["frames"]
    functions = {f.name: f for f in all_functions(program)}
    out = ["#include <stdio.h>", "#include <stddef.h>"]
    for typ, name, value in program["globals"]:
        out.append(f"{typ} {name} = {value};")
    cpp = program["language"] == "c++"
    if cpp:
        # The member functions are declared in their class (after its
        # access label).
        for text in program["classes"]:
            for f in program["functions"]:
                if "::" in f.name:
                    klass, member = f.name.split("::")
                    params = ", ".join(f"{t} {n}" for t, n in f.params)
                    text = re.sub(rf"^((?:struct|class) {klass}\b[^{{]*\{{(?: public:)?)",
                                  rf"\1 {f.result} {member}({params});", text)
            out.append(text)
    out.append(f"static int level = {len(frames) - 1};")
    for f in program["functions"]:
        if "::" not in f.name and f.name != "main":
            params = ", ".join(f"{t} {n}" for t, n in f.params) or "void"
            out.append(f"{f.result} {f.name}({params});")

    def stop(function, label, indent):
        code = []
        names = visible_in_frame(program, function, label)
        for k, (fname, flabel, values) in enumerate(frames):
            if fname != function.name or flabel != label:
                continue
            code.append(f"{indent}if (level == {k}) {{")
            for n, v in values.items():
                if n == "this":
                    continue
                code.append(f"{indent}    {n} = {v};")
            for n, (declared, typ, _) in sorted(names.items()):
                if n == "this":
                    # this: its offset in the object the frame line names.
                    code.append(f'{indent}    printf("{k}\\tthis\\t%lld\\t%zu\\t0\\n", '
                                f"(long long)((char *)this - (char *){values['this']}), sizeof this);")
                    continue
                offset = f"(long long)((char *)&{n} - (char *){values['this']})" if declared == "member" else "0LL"
                code.append(f'{indent}    printf("{k}\\t{n}\\t%lld\\t%zu\\t%lld\\n", (long long){n}, sizeof {n}, '
                            f"{offset});")
            if k > 0:
                callee, _, callee_values = frames[k - 1]
                code.append(f"{indent}    level = {k - 1};")
                args = ", ".join("0" for _ in functions[callee].params)
                if "::" in callee:
                    target = callee_values["this"].lstrip("&")
                    code.append(f"{indent}    {target}.{callee.split('::')[1]}({args});")
                else:
                    code.append(f"{indent}    {callee}({args});")
            code.append(f"{indent}}}")
        return code

    for f in program["functions"]:
        out += definition(f, "", stop)
    return "\n".join(out) + "\n"


def run(program):
    compiler = ["g++", "-x", "c++"] if program["language"] == "c++" else ["gcc", "-x", "c", "-std=gnu11"]
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "p.src")
        binary = os.path.join(tmp, "p")
        with open(source, "w") as f:
            f.write(c_source(program))
        subprocess.run([*compiler, "-funsigned-char", "-O0", "-w", source, "-o", binary], check=True)
        done = subprocess.run([binary], check=True, capture_output=True, text=True)
    return [line.split("\t") for line in done.stdout.splitlines()]


def rows(program):
    frames = program["frames"]
    functions = {f.name: f for f in all_functions(program)}
    out = []
    for k, name, value, size, offset in run(program):
        k = int(k)
        fname, label, _ = frames[k]
        declared, _, owner = visible_in_frame(program, functions[fname], label)[name]
        if name == "this":
            # Its value is the object's address plus the offset: read in
            # the frame, not by the table's expressions.
            out.append("\t".join([program["name"], str(k), name, value, size,
                                   f"this {frames[k][2]['this'].lstrip('&')}", "0"]))
            continue
        if declared == "member":
            declared = f"member {frames[k][2]['this'].lstrip('&')} {offset}"
        elif declared.startswith("auto "):
            # The first frame, from this one outward, of the declaring function.
            frame = next(j for j in range(k, len(frames)) if frames[j][0] == owner.name)
            declared = f"auto {frame} {declared[5:]}"
        out.append("\t".join([program["name"], str(k), name, value, size, declared, "1"]))
    return out


def main():
    folder = os.path.join(DATA, "stopped_frames")
    os.makedirs(folder, exist_ok=True)
    table = ["# Generated by tests/api/gen/gen_stopped_frames.py: do not edit.",
             "# program\tframe\tname\tvalue\tsize\tdeclared\texpressions"]
    for program in PROGRAMS:
        with open(os.path.join(folder, program["name"] + ".prog"), "w") as f:
            f.write(program_file(program))
        table += rows(program)
    with open(os.path.join(DATA, "stopped_frames.txt"), "w") as f:
        f.write("\n".join(table) + "\n")
    print(f"{len(table) - 2} rows", file=sys.stderr)


if __name__ == "__main__":
    main()
