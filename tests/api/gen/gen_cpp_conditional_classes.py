#!/usr/bin/env python3
"""The conditional operator over pointers to the classes of a hierarchy,
and over class objects, in a C++ program, as g++ answers them.

Writes two frozen files beside the test (../data):
  cpp_conditional_classes.prog  the program file (DECLARATIONS below);
  cpp_conditional_classes.txt   one line per row, in the form of
                                c_answers.txt (see gen_c_answers.py).

For every ordered pair of pointers of the hierarchy (to A, B, C, D : B, C,
DD : D, B, to void, and to D twice under other names), with a true and a
false condition: g++ gives the result the composite pointer type, the
pointer to the base where one class is a base of the other met once in
it (the other branch moved to its base part), void * beside void *. The
rows (V in the program, C rows "value == n" in the table) are the chosen
branch's distance in bytes from the object it points into, and the size of
what the result points to. A pair g++ refuses (classes neither of which is
a base of the other, or a base met twice) is an R row with the message
that says so; two class objects of different types are refused (g++
refuses unrelated ones; it takes a derived object beside its base as the
base part, which the evaluator refuses saying so: EVALUATOR_ONLY), and two
objects of one class are taken. A non-static member's size is taken through
an object (sizeof d1.D::d); named by its class alone outside a member
function of that class it is refused (g++ takes it in sizeof).

Run: python3 gen_cpp_conditional_classes.py  (needs g++)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_c_answers import answer_rows, refused, run, saving_program, write_files  # noqa: E402

DECLARATIONS = [
    "struct A { int a; };",
    "struct B { int y; };",
    "struct C { int c; };",
    "struct D : B, C { int d; } d1 = {{1}, {2}, 3}, d2 = {{4}, {5}, 6};",
    "struct DD : D, B { int e; } dd1 = {{{7}, {8}, 9}, {10}, 11};",
    "A a1 = {12};",
    "B b2 = {13};",
    "C c1 = {14};",
    "A *pa = &a1;",
    "B *pb = &b2;",
    "C *pc = &c1;",
    "D *pd = &d1;",
    "D *pd2 = &d2;",
    "DD *pdd = &dd1;",
    "void *pv = &c1;",
    "int t = 1;",
    "int f = 0;",
]

# Each pointer and the object it points to (its whole object).
POINTERS = [("pa", "a1"), ("pb", "b2"), ("pc", "c1"), ("pd", "d1"), ("pd2", "d2"), ("pdd", "dd1"), ("pv", "c1")]


def rows():
    values, refusals = [], []
    for p, p_obj in POINTERS:
        for q, q_obj in POINTERS:
            if p == q:
                continue
            text = f"t ? {p} : {q}"
            if refused("c++", text, DECLARATIONS, []):
                refusals.append(text)
                continue
            for cond, obj in (("t", p_obj), ("f", q_obj)):
                values.append(f"(char*)({cond} ? {p} : {q}) - (char*){'&' + obj}")
            if "pv" not in (p, q):
                values.append(f"sizeof(*(t ? {p} : {q}))")
    return values, refusals


VALUES, REFUSALS = rows()
# Objects: one class gives that class; two different ones are refused.
OBJECT_VALUES = ["(t ? d1 : d2).d", "(f ? d1 : d2).y", "(t ? b2 : b2).y"]
# A non-static member's size through an object; named by its class alone
# (which g++ takes in sizeof) it needs a member function of its class.
MEMBER_VALUES = ["sizeof d1.D::d", "sizeof d1.B::y", "sizeof(d1.C::c)", "sizeof dd1.D::d"]
MEMBER_REFUSALS = {"sizeof(D::d)": "D::d", "sizeof(B::y)": "B::y", "sizeof D::c": "D::c", "D::d + 1": "D::d"}
OBJECT_REFUSALS = ["t ? a1 : c1", "(t ? d1 : b2).y", "(t ? b2 : d1).y", "(f ? dd1 : d1).d"]
# Of those, g++ takes an object of a derived class beside one of its base
# (as a reference to the base part): the evaluator does not convert class
# objects, and refuses them saying so.
EVALUATOR_ONLY = {"(t ? d1 : b2).y", "(t ? b2 : d1).y", "(f ? dd1 : d1).d"}


def program():
    body = [f"    reset(); printf(\"V %d %ld\\n\", {k}, (long)({text}));"
            for k, text in enumerate(VALUES + OBJECT_VALUES + MEMBER_VALUES)]
    return saving_program(DECLARATIONS, ["d1"], "", [], body)


def message(text):
    """The refusal's message and inserts: the two branches, as written."""
    match = re.search(r"\w+ \? (\w+) : (\w+)", text)
    return ["286" if text in OBJECT_REFUSALS else "285", match.group(1), match.group(2)]


if __name__ == "__main__":
    for text in OBJECT_REFUSALS:
        if text not in EVALUATOR_ONLY and not refused("c++", text, DECLARATIONS, []):
            sys.exit(f"g++ takes {text}")
    answers = run("c++", program(), "-m64")
    # The initial row names the two conditions' storage (big-endian ints).
    table = answer_rows(answers, [], [], lambda line: "t=00000001 f=00000000", VALUES + OBJECT_VALUES + MEMBER_VALUES)
    table += ["\t".join(["R", text, *message(text)]) for text in REFUSALS + OBJECT_REFUSALS]
    table += ["\t".join(["R", text, "287", member]) for text, member in MEMBER_REFUSALS.items()]
    write_files(__file__, "c++", "cpp_conditional_classes", "-m64", "I items | C condition T | R text message inserts",
                table, DECLARATIONS)
