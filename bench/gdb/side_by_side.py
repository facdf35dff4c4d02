#!/usr/bin/env python3
"""Times the same expressions in gdb and in our evaluator, in one run, and
prints each row's times and the ratios gdb/ours beside their goals.

    side_by_side.py BUILD_DIR

gdb's side: a C program holding the road's variables (bench/RoadPrograms.h:
a, b, i, struct holder s, the pointer p to it, and x, structs nested 10
deep), compiled with gcc -g -O0 and stopped in gdb; gdb's Python
parse_and_eval of each row, its value fetched (gdb_parse_and_eval.py).
Ours: the build's norvexa_replay_count --time on the same variables in the
benchmarks' simulated host, a new expression whole (build, validation,
first evaluation, release) and a warm replay (an evaluation of a validated
expression and the release of its result). Each figure is the median of
three passes over the rows, gdb's and ours in turn, each pass's figure the
median of several timed rounds (wall clock). Goals: a new expression at least 3 times
faster than gdb's parse_and_eval on every row, a warm replay at least 10
times. Where gdb or gcc is missing, or gdb cannot stop the program, it
says so and exits 0.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

CHAIN_LEVELS = 10
CHAIN = "x" + ".m" * CHAIN_LEVELS + ".v"
# (label, expression, our program)
ROWS = [
    ("a + b", "a + b", "c"),
    ("s.arr[i] * 2 + p->x", "s.arr[i] * 2 + p->x", "c"),
    ("p->x", "p->x", "c"),
    ("a", "a", "c"),
    ("x.m...m.v, %d levels" % CHAIN_LEVELS, CHAIN, "chain:%d" % CHAIN_LEVELS),
]
PASSES = 3
NEW_GOAL = 3
WARM_GOAL = 10


def c_program():
    """The road's C variables and the chain, stopped in stop_here."""
    text = """int a = 3;
int b = 4;
int i = 2;
struct holder { int arr[4]; int x; } s = {{1, 2, 3, 4}, 5};
struct holder *p = &s;
struct point { int x; char c; } pt = {4, 'b'};
struct point *pp = &pt;
struct t0 { int v; };
"""
    for k in range(1, CHAIN_LEVELS + 1):
        text += "struct t%d { struct t%d m; };\n" % (k, k - 1)
    text += "struct t%d x;\n" % CHAIN_LEVELS
    text += """void stop_here(void) {}
int main(void)
{
    stop_here();
    return a + b + i + s.x + p->x + %s;
}
""" % CHAIN
    return text


def compiled(scratch):
    source = os.path.join(scratch, "road.c")
    program = os.path.join(scratch, "road")
    with open(source, "w") as f:
        f.write(c_program())
    subprocess.run(["gcc", "-g", "-O0", "-o", program, source], check=True)
    return program


def gdb_times(scratch, program):
    out = os.path.join(scratch, "gdb.json")
    env = dict(os.environ, NORVEXA_GDB_ROWS=json.dumps([row[1] for row in ROWS]), NORVEXA_GDB_OUT=out)
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "gdb_parse_and_eval.py")
    done = subprocess.run(["gdb", "-nx", "-batch", "-x", script, program], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0 or not os.path.exists(out):
        # Such as a machine that does not let gdb trace a process.
        sys.stderr.write(done.stdout)
        return None
    with open(out) as f:
        return json.load(f)


def our_time(build, text, program, cold):
    command = [os.path.join(build, "bin", "norvexa_replay_count"), "--time", "--program", program]
    if cold:
        command.append("--cold")
    command += [text, "2000" if cold else "20000"]
    done = subprocess.run(command, stdout=subprocess.PIPE, text=True, check=True)
    return float(done.stdout.strip())


def median(figures):
    return sorted(figures)[len(figures) // 2]


def verdict(met):
    return "met" if met else "not met"


def main(build):
    for tool in ("gdb", "gcc"):
        if shutil.which(tool) is None:
            print("side by side with gdb: skipped, %s is not installed" % tool)
            return 0
    # Passes of every row, gdb's and ours in turn, so that a change of
    # the machine's load falls on both; each figure the median of its passes.
    passes = {text: ([], [], []) for _, text, _ in ROWS}
    with tempfile.TemporaryDirectory() as scratch:
        program = compiled(scratch)
        for _ in range(PASSES):
            theirs = gdb_times(scratch, program)
            if theirs is None:
                print("side by side with gdb: skipped, gdb could not stop the program")
                return 0
            for _, text, ours in ROWS:
                passes[text][0].append(theirs[text])
                passes[text][1].append(our_time(build, text, ours, True))
                passes[text][2].append(our_time(build, text, ours, False))
    print("%-24s %10s %10s %8s %-13s %9s %9s  %s"
          % ("row (ns, medians)", "gdb", "new expr", "gdb/new", "goal", "warm", "gdb/warm", "goal"))
    for label, text, _ in ROWS:
        g, new, warm = (median(figures) for figures in passes[text])
        print("%-24s %10.0f %10.0f %8.2f %-13s %9.0f %9.1f  %s"
              % (label, g, new, g / new, ">=%d: %s" % (NEW_GOAL, verdict(g / new >= NEW_GOAL)), warm, g / warm,
                 ">=%d: %s" % (WARM_GOAL, verdict(g / warm >= WARM_GOAL))))
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(os.path.abspath(sys.argv[1])))
