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
jobs=${NORVEXA_JOBS:-$(nproc)}
# The files to look at: neither table fragments nor generated sources, whose
# first three lines say "do not edit" (the words may be cut by a line end
# and the comment marks), read in one pass over every file.
mapfile -t generated < <(printf '%s\0' "${files[@]}" | xargs -0 -r awk '
  function decide() {
    t = tolower(text)
    gsub(/\/\/|\/\*|\*\//, "", t)
    gsub(/[ \t\r]+/, " ", t)
    if (t ~ /do not edit/) print name
  }
  FNR == 1 { if (name != "") decide(); name = FILENAME; text = "" }
  FNR <= 3 { text = text " " $0 }
  FNR == 3 { decide(); name = ""; nextfile }
  END { if (name != "") decide() }')
declare -A skip
for f in "${generated[@]}"; do skip[$f]=1; done
checked=()
for f in "${files[@]}"; do
  case "$f" in *.inc) continue ;; esac
  [ -n "${skip[$f]:-}" ] || checked+=("$f")
done
[ ${#checked[@]} -gt 0 ] || exit 0

out=0
if [ "$fix" -eq 1 ]; then
  # Formats each file out of format in place. clang-format 14 needs a second
  # pass on a few declarations (a function pointer member that must wrap)
  # before its output is stable.
  fix_files() {
    local f
    for f in "$@"; do
      "$format" --style="file:$root/.clang-format" "$f" | cmp -s "$f" - && continue
      for _ in 1 2 3; do
        "$format" --style="file:$root/.clang-format" -i "$f"
        "$format" --style="file:$root/.clang-format" "$f" | cmp -s "$f" - && break
      done
      echo "formatted: ${f#"$root"/}"
    done
  }
  export -f fix_files
  export format root
  printf '%s\0' "${checked[@]}" | xargs -0 -r -n 16 -P "$jobs" bash -c 'fix_files "$@"' fix_files || out=1
  exit "$out"
fi
# Checks the files in batches shared among the processors (one clang-format
# a batch: starting it costs more than formatting most files); each file out
# of format is named once.
report=$(mktemp)
trap 'rm -f "$report"' EXIT
printf '%s\0' "${checked[@]}" |
  xargs -0 -r -n 48 -P "$jobs" "$format" --style="file:$root/.clang-format" --dry-run --Werror 2>"$report" || out=1
if [ "$out" -ne 0 ]; then
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' "$report" |
    sort -u | sed "s|^$root/||; s|^|out of format: |"
  # Anything else clang-format said (a file it could not read) is shown.
  grep -v 'code should be clang-formatted' "$report" | grep -E '^[^ ].*: (error|warning):' || true
  echo "format-check: files out of format; scripts/format-check.sh --fix formats them" >&2
fi
exit "$out"
