#!/usr/bin/env bash
# Checks the C and C++ sources of the repository against .clang-format with
# clang-format 14 and fails, naming each file out of format, when one is.
# With --fix it formats those files in place instead. Left alone: the table
# fragments (*.inc) and generated sources ("do not edit" in their first
# three lines), which their generators write.
#   scripts/format-check.sh [--fix] [FILE...]   (default: every tracked
#                                                 *.c, *.cpp and *.h)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
fix=0
if [ "${1:-}" = "--fix" ]; then
  fix=1
  shift
fi
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || "$root/scripts/setup-debian.sh" clang-format-14
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(cd "$root" && git ls-files '*.c' '*.cpp' '*.h' | sed "s|^|$root/|")
fi
# Checks (or with --fix formats) each file given; fails when one was out
# of format. The files are shared among the processors by xargs below.
check_files() {
  local f status=0
  for f in "$@"; do
    case "$f" in *.inc) continue ;; esac
    # "do not edit" may be cut by a line end and the comment marks.
    head -n 3 "$f" | sed 's|//||g; s|/\*||g; s|\*/||g' | tr -s ' \n' '  ' | grep -qi "do not edit" && continue
    if ! "$format" --style="file:$root/.clang-format" "$f" | cmp -s "$f" -; then
      if [ "$fix" -eq 1 ]; then
        # clang-format 14 needs a second pass on a few declarations (a
        # function pointer member that must wrap) before its output is stable.
        for _ in 1 2 3; do
          "$format" --style="file:$root/.clang-format" -i "$f"
          "$format" --style="file:$root/.clang-format" "$f" | cmp -s "$f" - && break
        done
        echo "formatted: ${f#"$root"/}"
      else
        echo "out of format: ${f#"$root"/}"
        status=1
      fi
    fi
  done
  return "$status"
}
export -f check_files
export format root fix
out=0
printf '%s\0' "${files[@]}" | xargs -0 -r -n 16 -P "${NORVEXA_JOBS:-$(nproc)}" bash -c 'check_files "$@"' check_files || out=1
if [ "$out" -ne 0 ]; then
  echo "format-check: files out of format; scripts/format-check.sh --fix formats them" >&2
fi
exit "$out"
