#!/usr/bin/env python3
"""Prints the table of a benchmark run (Google Benchmark's JSON output):
each figure's median CPU time (steadier than wall time on a shared
machine), its ratio to the baseline of the same run, and beside it the goal
it has in GOALS and whether the figure meets it; then the figures derived
from several benchmarks (ratios ours/libcob, cost per level, growth) and the
instructions counted by callgrind, each beside its goal. Exits 1 when a
benchmark reported an error (such as libcob's result differing from ours)
or when an instruction goal is not met (or its count failed), naming each
missed goal; a time, a ratio of times or a derived figure of times never
fails it (they depend on the machine; the instruction counts do not).

    report.py RESULTS.json [INSTRUCTIONS.json]
    report.py --instructions INSTRUCTIONS.json   the instruction rows alone
    report.py --count BUILD_DIR INSTRUCTIONS.json
        counts, under callgrind, the instructions of every count GOALS names
        (norvexa_replay_count of the build) and writes them
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import namedtuple

# What callgrind counts: one run of norvexa_replay_count's loop. mode "warm":
# one evaluation of a validated expression and the release of its result;
# "cold": a new expression whole (build, validation, first evaluation,
# release); "format": one showing of an evaluated result (its root node
# made and formatted, each element of an array too, the nodes released).
# program: the road's "c", "cobol" or "fortran" program, or "chain:N" (x
# holding structs nested N deep); "locals": one locals view of a C main
# with N int locals (program "locals:N") built, refreshed, walked as a host
# shows it (each variable's value asked and its root node formatted) and
# freed; "members": one new result of a struct s of N int members (program
# "members:N") whose first K members (the text) a host shows (its root made,
# the members counted, each of the first K asked for, formatted and given
# back, the root given back). Programs "array:N" hold an array big of N
# ints.
Count = namedtuple("Count", "mode program text")


def warm(text, program="c"):
    return Count("warm", program, text)


def cold(text, program="c"):
    return Count("cold", program, text)


def shown(text, program="c"):
    return Count("format", program, text)


def view(variables):
    return Count("locals", "locals:%d" % variables, "view")


def members(size, shown):
    return Count("members", "members:%d" % size, "%d" % shown)


def elements(size):
    return shown("big", "array:%d" % size)


def chain(levels):
    return cold("x" + ".m" * levels + ".v", "chain:%d" % levels)


def cast(stars):
    return cold("(int" + "*" * stars + ")0")


# A new expression's goals: a + b's is 18,000 instructions, 53,600 before
# the work, so a new expression must cost 2.98 times less; the goals of the
# others are their counts before the work (on main, Release, before the
# benchmarks' host answered a new expression's calls quietly) divided by the
# same factor.
COLD_FACTOR = 53600 / 18000


def cold_goal(before):
    return int(round(before / COLD_FACTOR, -2))


# A locals view's goal per variable (built, refreshed, each value asked and
# its root node formatted, freed): before the work 19,500 instructions at
# 250 variables and 261,000 at 10,000 (RelWithDebInfo), as each name was
# compared with every name before it and each value looked for in every
# view; after it about 15,000 at both.
LOCALS_PER_VARIABLE = 20000


# The goals, one table. Each row: what the goal is read from, how, and the
# limit the figure must not pass. Kinds:
#   time      a benchmark's median, in ns, under the limit
#   libcob    every "/ours/" benchmark matching the pattern, divided by its
#             "/libcob/" twin, at most the limit
#   perlevel  the benchmark's median divided by its argument (the levels),
#             at every argument at most limit times that at the smallest
#   perelement  the same, the argument counting elements
#   growth    the median at the largest argument at most limit times that
#             at the smallest
#   instructions  callgrind's instructions of one run of a Count, at most
#             the limit (None: the figure alone)
#   relative  a Count's instructions at most limit times those of another
#             Count of the same run: (count, reference, limit)
#   note      a line printed among the instruction rows
#   perunit   Counts of growing size, their instructions per unit (less
#             those of a base Count, if any) at most the limit, and at the
#             largest size at most `growth` times at the smallest:
#             (unit, {size: count}, base, limit, growth)
#   held      the bytes of heap one run of a Count ("format" or "members")
#             leaves held while the host keeps its result, per unit at most
#             the limit: (count, units, unit, limit)
GOALS = [
    ("time", "RoadWarm/c_sum", 2000),
    ("time", "RoadCold/c_sum", 50000),
    # The first 100 elements of a 1,000,000-element array, formatted.
    ("time", "TreeFirst100Of1000000", 1000000),
    ("libcob", r"^Packed\w+/ours/", 0.5),
    ("perlevel", "MemberChainCold", 1.5),
    ("perlevel", "MemberChainWarm", 1.5),
    # Expanding an array of n elements: each element costs the same at
    # 100,000 as at 1,000.
    ("perelement", "TreeExpand", 1.5),
    ("time", "PointerDeclarators/1000", 50e6),
    # The library's search for the last of 100 and of 100,000 names.
    ("growth", "SymbolSearch", 1.5),
    # Warm replays.
    ("instructions", warm("1 + 2"), None),
    ("instructions", warm("a + b"), 4000),
    ("instructions", warm("p->x"), None),
    ("instructions", warm("s.arr[i] * 2 + p->x"), 15000),
    ("instructions", warm("x" + ".m" * 10 + ".v", "chain:10"), None),
    # A load through pointers costs at most twice a + b; a constant's value,
    # a Fortran array's element and a COBOL COMPUTE of a COMP-2 field with a
    # literal at most three times.
    ("relative", warm("p->x"), warm("a + b"), 2),
    ("relative", warm("pp->x"), warm("a + b"), 2),
    ("relative", warm("1 + 2"), warm("a + b"), 3),
    ("relative", warm("arr[2]", "fortran"), warm("a + b"), 3),
    ("relative", warm("m[2][1] = 5", "fortran"), warm("a + b"), 3),
    # A COBOL floating result carries the decimal value a decimal receiver
    # or comparison takes (a COMP-2 field times a literal asks whether its
    # long double result is exact, and makes the decimal only when asked):
    # at most 3.2 times.
    ("relative", warm("COMPUTE RATE = RATE * 2", "cobol"), warm("a + b"), 3.2),
    # Showing a 20-character text and a 5-element array costs at most ten
    # times showing a number.
    ("relative", shown("NAME OF GRP", "cobol"), shown("a"), 10),
    ("relative", shown("arr", "fortran"), shown("a"), 10),
    # A COBOL replay costs at most twice the matching C replay.
    ("relative", warm("QTY + QTY", "cobol"), warm("a + b"), 2),
    ("relative", warm("PRICE * QTY + TAX", "cobol"), warm("b * i + a"), 2),
    ("relative", warm("COMPUTE TOTAL = PRICE * QTY + TAX", "cobol"), warm("a = b * i + a"), 2),
    # New expressions, whole.
    ("note", "new expressions: a + b at most 18,000; the others their counts before the work / %.2f"
     % COLD_FACTOR),
    ("instructions", cold("a"), cold_goal(37349)),
    ("instructions", cold("a + b"), 18000),
    ("instructions", cold("p->x"), cold_goal(89508)),
    ("instructions", cold("s.arr[i] * 2 + p->x"), cold_goal(160929)),
    # A member chain's new expression per level (the whole divided by the
    # levels), and linear in the levels.
    ("perunit", "level", {10: chain(10), 100: chain(100)}, None, 12000, 1.5),
    # A cast's cost per `*` (less that of (int)0), linear in the stars.
    ("perunit", "star", {10: cast(10), 100: cast(100)}, cast(0), None, 1.5),
    # A locals view per variable, linear in the variables.
    ("perunit", "variable", {250: view(250), 10000: view(10000)}, None, LOCALS_PER_VARIABLE, 1.5),
    # Every element of an array shown again (each element asked for,
    # formatted, given back): linear in the elements. Nodes the host gave
    # back are let go, so what a showing leaves held while the result is
    # kept is a few bytes per element shown (before the work 1,269).
    ("perunit", "element", {1000: elements(1000), 100000: elements(100000)}, None, 9000, 1.5),
    ("held", elements(100000), 100000, "element shown", 40),
    # The first 100 members of a new result of a 10,000-member structure:
    # the members are counted and only those asked for are made (before the
    # work 22.5 million instructions, 36% of showing all 10,000, and 1,198
    # bytes held per member).
    ("relative", members(10000, 100), members(10000, 10000), 0.15),
    ("held", members(10000, 100), 10000, "member", 64),
]

# Goals set and still missed on this tree, each named by the text the
# report gives it: printed "not met" beside their figures, they do not fail
# the step until the work that meets them lands (then the row comes out of
# this list, so a later miss fails).
STILL_MISSED = set()

# Why a family's rows stop where they do, printed under its figures.
CHAIN_NOTE = ("top row %d levels: an expression nests at most 256 syntax-tree levels, "
              "and a deeper chain is refused at build")
NOTES = {"MemberChainCold": CHAIN_NOTE, "MemberChainWarm": CHAIN_NOTE}


def verdict(met):
    return "met" if met else "not met"


def medians_of(run):
    medians = {}
    errors = []
    for b in run["benchmarks"]:
        name = b.get("run_name", b["name"])
        if b.get("error_occurred"):
            errors.append("%s: %s" % (name, b.get("error_message", "error")))
            continue
        # A run with repetitions reports aggregates; a single run reports
        # its one figure.
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("run_type") == "aggregate" or name not in medians:
            # A figure timed by hand (manual time) is its real time; its CPU
            # time holds what lies outside the timed part.
            t = b["real_time"] if name.endswith("/manual_time") else b["cpu_time"]
            medians[name] = t * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return medians, errors


def by_argument(medians, family):
    """The medians of one family (name/ARG[/manual_time]) by argument."""
    figures = {}
    for name, t in medians.items():
        m = re.match(r"^%s/(\d+)(/manual_time)?$" % re.escape(family), name)
        if m:
            figures[int(m.group(1))] = t
    return dict(sorted(figures.items()))


def count_label(count):
    text = count.text
    m = re.match(r"^chain:(\d+)$", count.program)
    view_size = re.match(r"^locals:(\d+)$", count.program)
    size = re.match(r"^(?:array|members):(\d+)$", count.program)
    if m:
        text = "x.m...m.v, %s levels" % m.group(1)
    elif view_size:
        text = "of %s variables" % view_size.group(1)
    elif size and count.mode == "members":
        text = "%s of %s" % (count.text, size.group(1))
    elif size:
        text = "%s, %s elements" % (count.text, size.group(1))
    elif count.program != "c":
        text = "%s %s" % (count.program.upper(), text)
    # A long run of one declarator: its length.
    text = re.sub(r"\*{4,}", lambda run: "*x%d" % len(run.group(0)), text)
    return "%s %s" % (count.mode, text)


def count_key(count):
    return "%s %s: %s" % (count.mode, count.program, count.text)


def counts_of_goals():
    """Every Count the goals read, each once, in the table's order."""
    counts = []
    for goal in GOALS:
        if goal[0] == "instructions":
            found = [goal[1]]
        elif goal[0] == "relative":
            found = [goal[2], goal[1]]
        elif goal[0] == "perunit":
            found = ([goal[3]] if goal[3] else []) + list(goal[2].values())
        elif goal[0] == "held":
            found = [goal[1]]
        else:
            found = []
        counts += [c for c in found if c not in counts]
    return counts


def print_instruction_goals(instructions):
    """The callgrind rows of GOALS, each beside its goal; answers the goals
    not met (a count that failed is not met)."""
    missed = []

    def get(count):
        return instructions.get(count_key(count))

    def judge(label, met):
        if not met:
            missed.append(label)
        return verdict(met)

    print("%-48s %12s  %s" % ("instructions (callgrind, per run)", "value", "goal"))
    printed = set()
    for goal in GOALS:
        kind = goal[0]
        if kind == "note":
            print(goal[1])
        elif kind == "instructions":
            printed.add(goal[1])
            _, count, limit = goal
            n = get(count)
            if n is None:
                print("%-48s %12s  not measured" % (count_label(count), "-"))
                if limit is not None:
                    missed.append("%s: not measured" % count_label(count))
            elif limit is None:
                print("%-48s %12d" % (count_label(count), n))
            else:
                print("%-48s %12d  at most %d: %s"
                      % (count_label(count), n, limit, judge("%s at most %d" % (count_label(count), limit), n <= limit)))
        elif kind == "relative":
            _, count, reference, limit = goal
            n, r = get(count), get(reference)
            if reference not in printed:
                printed.add(reference)
                print("%-48s %12s" % (count_label(reference), "-" if r is None else "%d" % r))
            label = "%s at most %gx %s" % (count_label(count), limit, reference.text)
            if n is None or not r:
                print("%-48s %12s  at most %gx %s: not measured" % (count_label(count), "-", limit, reference.text))
                missed.append(label + ": not measured")
            else:
                print("%-48s %12d  %.2fx %s, at most %gx: %s"
                      % (count_label(count), n, n / r, reference.text, limit, judge(label, n <= limit * r)))
        elif kind == "held":
            _, count, units, unit, limit = goal
            n = instructions.get(held_key(count))
            label = "heap held, %s" % count_label(count)
            if n is None:
                print("%-48s %12s  not measured" % (label, "-"))
                missed.append("%s: not measured" % label)
            else:
                per = n / units
                print("%-48s %12d  %.1f bytes per %s, at most %d: %s"
                      % (label, n, per, unit, limit, judge("%s at most %d bytes per %s" % (label, limit, unit),
                                                          per <= limit)))
        elif kind == "perunit":
            _, unit, sized, base, limit, growth = goal
            b = get(base) if base else 0
            if base:
                print("%-48s %12s" % (count_label(base), "-" if b is None else "%d" % b))
            per = {}
            for size, count in sorted(sized.items()):
                n = get(count)
                if n is None or b is None:
                    print("%-48s %12s  not measured" % (count_label(count), "-"))
                    missed.append("%s: not measured" % count_label(count))
                    continue
                per[size] = (n - b) / size
                print("%-48s %12d" % (count_label(count), n))
            if not per:
                continue
            smallest = min(per)
            for size, p in per.items():
                label = "  per %s at %d%s" % (unit, size, " (less the base)" if base else "")
                goals = []
                if limit is not None:
                    goals.append("at most %d: %s" % (limit, judge(label.strip() + " at most %d" % limit, p <= limit)))
                if size != smallest:
                    g = p / per[smallest]
                    goals.append("%.2fx that at %d, at most %gx: %s"
                                 % (g, smallest, growth,
                                    judge("%s at most %gx that at %d" % (label.strip(), growth, smallest), g <= growth)))
                elif limit is None:
                    goals.append("the base of the growth")
                print("%-48s %12.0f  %s" % (label, p, "; ".join(goals)))
    return missed


def report_missed(missed):
    """Names each instruction goal not met; 1 when there is one that
    STILL_MISSED does not list."""
    failing = [label for label in missed if label not in STILL_MISSED]
    for label in missed:
        print("instruction goal not met: " + label + ("" if label in failing else " (known, not yet failing)"))
    return 1 if failing else 0


def instructions_only(instructions_path):
    with open(instructions_path) as f:
        return report_missed(print_instruction_goals(json.load(f)))


def held_key(count):
    return "held " + count_key(count)


def program_options(count):
    """The options of norvexa_replay_count that make one run of count."""
    if count.mode == "cold":
        return ["--cold"]
    if count.mode == "format":
        return ["--format"]
    if count.mode == "locals":
        return ["--locals"]
    if count.mode == "members":
        return ["--members", count.text]
    return []


def program_expression(count):
    return "s" if count.mode == "members" else count.text


def measure_held(build, count):
    """The bytes of heap one run of count leaves held while its result is
    kept (norvexa_replay_count --held); None when the program failed."""
    program = os.path.join(build, "bin", "norvexa_replay_count")
    done = subprocess.run([program] + program_options(count) + ["--held", "--program", count.program,
                                                                program_expression(count), "1"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    if done.returncode != 0:
        return None
    try:
        return int(done.stdout.split()[-1])
    except (ValueError, IndexError):
        return None


def count_instructions(build, count, runs=(2, 12)):
    """Instructions of one run of count: callgrind over two runs of
    norvexa_replay_count of different lengths, the difference of the totals
    over the difference of the lengths (the setup and the first runs drop
    out). None when the program failed."""
    program = os.path.join(build, "bin", "norvexa_replay_count")
    if count.mode == "cold":
        toggles = ["--toggle-collect=norvexa_new_expression"]
        options = ["--cold"]
    elif count.mode == "format":
        toggles = ["--toggle-collect=norvexa_format_tree"]
        options = ["--format"]
        # A large array's showing is counted over few runs.
        size = re.match(r"^array:(\d+)$", count.program)
        runs = (1, 3) if size and int(size.group(1)) >= 1000 else (20, 120)
    elif count.mode == "locals":
        toggles = ["--toggle-collect=norvexa_locals_view"]
        options = ["--locals"]
        runs = (1, 3)
    elif count.mode == "members":
        toggles = ["--toggle-collect=norvexa_show_members"]
        options = program_options(count)
        runs = (1, 3)
    else:
        toggles = ["--toggle-collect=DbgEvaluateExpr", "--toggle-collect=DbgFreeEvalResultInfo"]
        options = []
        runs = (20, 120)
    totals = []
    with tempfile.TemporaryDirectory() as scratch:
        for n in runs:
            out = os.path.join(scratch, "callgrind.out")
            done = subprocess.run(["valgrind", "--tool=callgrind", "--collect-atstart=no"] + toggles +
                                  ["--callgrind-out-file=" + out, program] + options +
                                  ["--program", count.program, program_expression(count), str(n)],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if done.returncode != 0:
                return None
            with open(out) as f:
                text = f.read()
            m = re.search(r"^totals: *(\d+)", text, re.M) or re.search(r"^summary: *(\d+)", text, re.M)
            if not m:
                return None
            totals.append(int(m.group(1)))
    return (totals[1] - totals[0]) // (runs[1] - runs[0])


def count_all(build, instructions_path):
    """Counts every Count of GOALS (three at a time) and writes them."""
    counts = counts_of_goals()
    with concurrent.futures.ThreadPoolExecutor(max_workers=3) as pool:
        figures = list(pool.map(lambda c: count_instructions(build, c), counts))
    result = {count_key(c): n for c, n in zip(counts, figures) if n is not None}
    for goal in GOALS:
        if goal[0] == "held":
            n = measure_held(build, goal[1])
            if n is None:
                print("norvexa_replay_count --held failed for %s" % count_key(goal[1]), file=sys.stderr)
            else:
                result[held_key(goal[1])] = n
    with open(instructions_path, "w") as f:
        json.dump(result, f, indent=2)
    for c, n in zip(counts, figures):
        if n is None:
            print("norvexa_replay_count failed for %s" % count_key(c), file=sys.stderr)
    return 0


def main(path, instructions_path=None):
    with open(path) as f:
        medians, errors = medians_of(json.load(f))
    instructions = {}
    if instructions_path:
        with open(instructions_path) as f:
            instructions = json.load(f)
    time_goals = {goal[1]: goal[2] for goal in GOALS if goal[0] == "time"}

    baseline = medians.get("Baseline")
    print("%-40s %14s %10s  %s" % ("benchmark", "median ns", "/baseline", "goal"))
    for name in sorted(medians, key=lambda n: (n != "Baseline", n)):
        t = medians[name]
        ratio = "%10.2f" % (t / baseline) if baseline else "%10s" % "-"
        goal = ""
        if name in time_goals:
            limit = time_goals[name]
            goal = "under %g us: %s" % (limit / 1000, verdict(t < limit))
        print("%-40s %14.1f %s  %s" % (name, t, ratio, goal))
    for goal in GOALS:
        kind, pattern, limit = (tuple(goal) + (None, None))[:3]
        if kind == "time" and pattern not in medians:
            print("%-40s %14s %10s  under %g us: not measured" % (pattern, "-", "", limit / 1000))

    print()
    print("%-40s %14s  %s" % ("derived figure", "value", "goal"))
    for goal in GOALS:
        kind, pattern, limit = (tuple(goal) + (None, None))[:3]
        if kind == "libcob":
            rows = [n for n in sorted(medians) if re.search(pattern, n)]
            for name in rows:
                theirs = medians.get(name.replace("/ours/", "/libcob/"))
                label = name.replace("/ours/", "/") + " ours/libcob"
                if theirs:
                    r = medians[name] / theirs
                    print("%-40s %14.2f  at most %.2f: %s" % (label, r, limit, verdict(r <= limit)))
                else:
                    print("%-40s %14s  at most %.2f: not measured" % (label, "-", limit))
            if not rows:
                print("%-40s %14s  at most %.2f: not measured" % (pattern, "-", limit))
        elif kind in ("perlevel", "perelement"):
            unit = "level" if kind == "perlevel" else "element"
            figures = by_argument(medians, pattern)
            if not figures:
                print("%-40s %14s  not measured" % ("%s per %s" % (pattern, unit), "-"))
                continue
            first = min(figures)
            base = figures[first] / first
            for count, t in figures.items():
                per = t / count
                print("%-40s %11.1f ns  %.2fx the cost at %d %ss, at most %.2fx: %s"
                      % ("%s/%d per %s" % (pattern, count, unit), per, per / base, first, unit, limit,
                         verdict(per / base <= limit)))
            if pattern in NOTES:
                print("%-40s %14s  %s" % ("", "", NOTES[pattern] % max(figures)))
        elif kind == "growth":
            figures = by_argument(medians, pattern)
            if len(figures) < 2:
                print("%-40s %14s  not measured" % (pattern + " growth", "-"))
                continue
            small, large = min(figures), max(figures)
            g = figures[large] / figures[small]
            print("%-40s %14.2f  at %d over at %d, at most %.2f: %s"
                  % (pattern + " growth", g, large, small, limit, verdict(g <= limit)))
    missed = []
    if instructions:
        print()
        missed = print_instruction_goals(instructions)
    for e in errors:
        print("error: " + e)
    return 1 if report_missed(missed) or errors else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--count":
        sys.exit(count_all(sys.argv[2], sys.argv[3]))
    if len(sys.argv) == 3 and sys.argv[1] == "--instructions":
        sys.exit(instructions_only(sys.argv[2]))
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None))
