#!/usr/bin/env bash
# The example host under valgrind's memory checker: norvexa-eval of an
# existing build reads each shipped sample (examples/*.prog) and evaluates a
# few expressions over it, the C sample's 64-bit integers and its
# floating-point values among them. Valgrind runs long double at the
# precision of double, so a program-file reader that took numbers through
# long double would lose digits or refuse them there. An error valgrind
# reports (scripts/valgrind.supp lists what it reports of the dynamic
# loader that is none), a definite leak, a sample the host cannot read or an
# answer other than the one expected fails the run. Where valgrind is not
# installed it prints "valgrind: skipped: valgrind is not installed" and
# succeeds.
#   scripts/valgrind.sh [BUILD_DIR]   (default build; built by scripts/test.sh)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
if ! command -v valgrind > /dev/null; then
  echo "valgrind: skipped: valgrind is not installed"
  exit 0
fi
eval_host=$build/bin/norvexa-eval
[ -x "$eval_host" ] || { echo "valgrind: $eval_host is not built" >&2; exit 1; }
failed=0
# run SAMPLE EXPECTED -- EXPRESSION...: EXPECTED is the values the
# expressions show, one per line, in order.
run() {
  local sample=$1 expected=$2 out values
  shift 3
  if ! out=$(valgrind --quiet --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
      --suppressions="$root/scripts/valgrind.supp" \
      "$eval_host" --program "$root/examples/$sample.prog" "$@" 2>&1); then
    printf '%s\n' "$out"
    echo "valgrind: the $sample sample failed"
    failed=1
    return
  fi
  values=$(printf '%s\n' "$out" | sed -n 's/^  value  *//p')
  if [ "$values" != "$expected" ]; then
    printf '%s\n' "$out"
    printf 'valgrind: the %s sample showed\n%s\ninstead of\n%s\n' "$sample" "$values" "$expected"
    failed=1
    return
  fi
  echo "valgrind: the $sample sample: $# expressions, clean"
}
run c "1
18446744073709551615
1
4000000000
+.30000000E+01
-.10000000000000000E+01
+.12500000000000000000E+01
{ 1, 5, -3 }
12" -- "a + b == 7" "huge" "huge == 0xFFFFFFFFFFFFFFFF" "u" "f * 2" "d * 4" "ld / 2" "bits" "a = b * 3" "nosuch"
run cpp "4
8" -- "sq.side" "ps->side * 2"
run cobol "+012.50
+.15000000000000000E+01
+.12500000000000000E+02" -- "FLD OF GRP" "RATE" "COMPUTE RATE = FLD OF GRP"
run fortran "+.30000000E+01
+.25000000000000000E+00
10" -- "x * 2" "d" "arr[1]"
run upc "6
50" -- "n * 2" "a[5]"
exit "$failed"
