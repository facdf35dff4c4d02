#!/usr/bin/env bash
# Times the road's C expressions in gdb (its Python parse_and_eval on a
# stopped C program holding the same variables) and in our evaluator, in one
# run, and prints the ratios gdb/ours beside their goals (side_by_side.py
# says how). Where gdb or gcc is missing, or gdb cannot stop the program,
# it says so and exits 0.
#   bench/gdb/side_by_side.sh [BUILD_DIR]      (default build, Release)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build=$root/$build ;; esac
for tool in gdb gcc; do
  if ! command -v "$tool" >/dev/null; then
    echo "side by side with gdb: skipped, $tool is not installed"
    exit 0
  fi
done
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target norvexa_replay_count >/dev/null
exec python3 "$root/bench/gdb/side_by_side.py" "$build"
