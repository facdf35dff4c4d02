#!/usr/bin/env bash
# Runs an optional CI step only while there is time for it: the step starts
# only when the minutes left before the run's limit (NORVEXA_CI_LIMIT_MINUTES,
# default 90, counted from NORVEXA_CI_START, seconds since the epoch, which
# .ci/run sets when it begins) are at least MINUTES, what the step costs at
# most (on 2 cores from an empty build folder). A step that starts prints its
# duration; one that does not prints "skipped: time" with the minutes left
# and needed. A started step that fails fails the guard with the step's own
# status.
#   scripts/ci-guard.sh NAME MINUTES COMMAND [ARGUMENTS...]
set -uo pipefail
if [ $# -lt 3 ] || ! [[ "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 NAME MINUTES COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
name=$1
needed=$2
shift 2
start=${NORVEXA_CI_START:-$(date +%s)}
limit=$(( ${NORVEXA_CI_LIMIT_MINUTES:-90} * 60 ))
now=$(date +%s)
left=$(( limit - (now - start) ))
if [ "$left" -lt $(( needed * 60 )) ]; then
  [ "$left" -lt 0 ] && left=0
  echo "$name: skipped: time ($(( left / 60 )) minutes left, needs $needed)"
  exit 0
fi
echo "$name: started at minute $(( (now - start) / 60 )) ($(( left / 60 )) minutes left, needs at most $needed)"
"$@"
status=$?
took=$(( $(date +%s) - now ))
printf '%s: %dm%02ds' "$name" $(( took / 60 )) $(( took % 60 ))
[ "$status" -eq 0 ] && echo || echo " (failed, status $status)"
exit "$status"
