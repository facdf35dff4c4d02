#!/usr/bin/env bash
# The CI time guard: a step that needs more minutes than are left before the
# run's limit does not run and prints "skipped: time"; a step that fits runs,
# prints when it started and its duration, and passes on its exit status.
#   CheckCiGuard.sh GUARD
set -uo pipefail
guard=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# The limit a run sets for itself (CI's own, or a longer one for a measured
# run) is not this test's: each case below sets its own.
unset NORVEXA_CI_LIMIT_MINUTES

# 40 minutes into a 90-minute run: 50 left.
late=$(( $(date +%s) - 40 * 60 ))
out=$(NORVEXA_CI_START=$late "$guard" late 51 touch "$work/ran") || fail "a skipped step failed the guard"
[[ "$out" =~ ^late:\ skipped:\ time\ \((49|50)\ minutes\ left,\ needs\ 51\)$ ]] || fail "late step printed '$out'"
[ ! -e "$work/ran" ] || fail "a step that does not fit ran"

out=$(NORVEXA_CI_START=$late "$guard" early 45 touch "$work/ran") || fail "a step in time failed"
[ -e "$work/ran" ] || fail "a step in time did not run"
[[ "$out" =~ ^early:\ started\ at\ minute\ 40\ .*$'\n'early:\ [0-9]+m[0-9][0-9]s$ ]] || fail "in-time step printed '$out'"

# The limit is the run's, not the guard's.
rm -f "$work/ran"
out=$(NORVEXA_CI_START=$late NORVEXA_CI_LIMIT_MINUTES=60 "$guard" shorter 21 touch "$work/ran")
[ ! -e "$work/ran" ] || fail "a step past a 60-minute limit ran: '$out'"

NORVEXA_CI_START=$(date +%s) "$guard" failing 1 sh -c 'exit 7' > "$work/out"
status=$?
[ "$status" -eq 7 ] || fail "a failing step gave status $status"
grep -q "^failing: [0-9]*m[0-9][0-9]s (failed, status 7)$" "$work/out" || fail "failing step printed '$(cat "$work/out")'"

out=$("$guard" nominutes touch "$work/ran" 2>&1)
[ $? -eq 2 ] || fail "a guard without minutes was taken: '$out'"
echo "ok"
