# Runs inside gdb (gdb -batch -x THIS PROGRAM): stops the program in
# stop_here, then times gdb.parse_and_eval of each expression named in the
# environment's NORVEXA_GDB_ROWS (a JSON list), its value fetched (int()),
# and writes to NORVEXA_GDB_OUT a JSON object: each expression's median
# nanoseconds per evaluation over several timed rounds (wall clock).
import json
import os
import time

import gdb

ROUNDS = 9
PER_ROUND = 2000

gdb.execute("set pagination off")
gdb.execute("set confirm off")
gdb.execute("break stop_here")
gdb.execute("run")

medians = {}
for text in json.loads(os.environ["NORVEXA_GDB_ROWS"]):
    for _ in range(200):
        int(gdb.parse_and_eval(text))
    rounds = []
    for _ in range(ROUNDS):
        start = time.perf_counter()
        for _ in range(PER_ROUND):
            int(gdb.parse_and_eval(text))
        rounds.append((time.perf_counter() - start) / PER_ROUND * 1e9)
    medians[text] = sorted(rounds)[ROUNDS // 2]
with open(os.environ["NORVEXA_GDB_OUT"], "w") as f:
    json.dump(medians, f)
gdb.execute("kill")
