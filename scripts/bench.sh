#!/usr/bin/env bash
# Runs the benchmarks of a build and prints their table: each figure's
# median CPU time, its ratio to the baseline measured in the same run, the
# figures derived from several (ours/libcob of the packed figures, the member
# chains' cost per level, the symbol search's growth) and, where valgrind is
# installed, the instructions of warm replays and of new expressions counted
# by callgrind; each beside its goal from bench/report.py's table and
# whether it is met. Then, where gdb is installed, the side by side with
# gdb (bench/gdb/side_by_side.sh).
#   scripts/bench.sh [BUILD_DIR]          full run (default build): 10
#                                         repetitions in random order, medians
#   scripts/bench.sh --smoke [BUILD_DIR]  every benchmark once with a tiny
#                                         minimum time: shows each one runs
#   scripts/bench.sh --instructions [BUILD_DIR]
#                                         only the callgrind instruction
#                                         counts (a Release build gives the
#                                         figures the goals mean)
# Absolute times mean something only from a full run on a quiet machine;
# the ratios compare runs. The instruction counts are the figures that fail
# the script (in both runs that count them): a goal of bench/report.py's
# table not met, or a count that failed, exits 1 and names the goal (CI runs
# --instructions). A time, a ratio of times or the side by side with gdb
# never fails it (they depend on the machine); a benchmark that reports an
# error does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
smoke=0
only_instructions=0
if [ "${1:-}" = "--smoke" ]; then
  smoke=1
  shift
elif [ "${1:-}" = "--instructions" ]; then
  only_instructions=1
  shift
fi
build=${1:-build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja
fi
results=$build/bench-results.json
instructions=$build/replay-instructions.json
if [ "$only_instructions" -eq 1 ]; then
  cmake --build "$build" --target norvexa_replay_count
else
  cmake --build "$build" --target norvexa_bench norvexa_replay_count
  if [ "$smoke" -eq 1 ]; then
    options=(--benchmark_min_time=0.001)
  else
    options=(--benchmark_repetitions="${NORVEXA_BENCH_REPETITIONS:-10}" --benchmark_min_time=0.2
             --benchmark_enable_random_interleaving=true
             --benchmark_report_aggregates_only=true)
  fi
  "$build/bin/norvexa_bench" "${options[@]}" --benchmark_out="$results" --benchmark_out_format=json
fi

# The instructions of warm replays and of new expressions, counted under
# callgrind: report.py --count runs norvexa_replay_count for every count its
# table of goals names.
measureInstructions() {
  python3 "$root/bench/report.py" --count "$build" "$instructions"
}
if [ "$only_instructions" -eq 1 ]; then
  command -v valgrind >/dev/null || { echo "the instruction counts need valgrind" >&2; exit 1; }
  measureInstructions
  exec python3 "$root/bench/report.py" --instructions "$instructions"
fi
args=("$results")
if [ "$smoke" -eq 0 ]; then
  if command -v valgrind >/dev/null; then
    measureInstructions
    args+=("$instructions")
  else
    echo "instruction counts: skipped, valgrind is not installed"
  fi
fi
echo
status=0
python3 "$root/bench/report.py" "${args[@]}" || status=$?
# Side by side with gdb, in a full run where gdb is installed.
if [ "$smoke" -eq 0 ]; then
  echo
  "$root/bench/gdb/side_by_side.sh" "$build" || status=$?
fi
exit "$status"
