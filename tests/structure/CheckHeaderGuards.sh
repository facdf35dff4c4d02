#!/usr/bin/env bash
# The header-guard check: headers with the house's guards pass; one with
# another scheme, and one with #pragma once, fail and are named; --fix gives
# the first the house's guard. A member whose name starts with an underscore
# fails and is named with its line; the same name in a comment or a string,
# and the C run-time's own, pass.
#   CheckHeaderGuards.sh HEADER_GUARDS
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
git -C "$work" init -q
mkdir -p "$work/Engine/eval/common/tree" "$work/Engine/eval/include" "$work/testhost/inprocess" "$work/platform/plomkit/include/plomkit"
guarded() { printf '#ifndef %s\n#define %s\n\nint %s;\n\n#endif // %s\n' "$2" "$2" "$3" "$2" > "$work/$1"; }
guarded Engine/eval/common/tree/Good.h NORVEXA_TREE_GOOD_H good
guarded Engine/eval/include/Shared.h NORVEXA_SHARED_H shared
guarded testhost/inprocess/Fixture.h NORVEXA_TESTHOST_INPROCESS_FIXTURE_H fixture
guarded platform/plomkit/include/plomkit/Tool.h PLOMKIT_TOOL_H tool
git -C "$work" add -A
out=$(python3 "$check" "$work") || fail "headers with the house's guards failed: $out"
guarded testhost/Other.h OTHER_H other
printf '#pragma once\n\nint once;\n' > "$work/testhost/Once.h"
git -C "$work" add -A
out=$(python3 "$check" "$work") && fail "headers out of the scheme passed"
expected="testhost/Once.h: header guard none, the house's is NORVEXA_TESTHOST_ONCE_H
testhost/Other.h: header guard OTHER_H, the house's is NORVEXA_TESTHOST_OTHER_H"
[ "$out" = "$expected" ] || fail "the check printed '$out'"
python3 "$check" --fix "$work" > /dev/null
[ "$(grep -c NORVEXA_TESTHOST_OTHER_H "$work/testhost/Other.h")" = 3 ] || fail "--fix made: $(cat "$work/testhost/Other.h")"
rm "$work/testhost/Once.h"
git -C "$work" add -A
python3 "$check" "$work" > /dev/null || fail "the fixed header failed"
cat > "$work/Engine/eval/common/tree/Named.h" <<'EOF'
#ifndef NORVEXA_TREE_NAMED_H
#define NORVEXA_TREE_NAMED_H

// _comment is prose
class Named {
    const char* text_ = "_string";
    int _id;
};
inline void clear() { _clearfp(); }

#endif
EOF
git -C "$work" add -A
out=$(python3 "$check" "$work") && fail "a member named _id passed"
[ "$out" = "Engine/eval/common/tree/Named.h:7: the name _id starts with an underscore" ] || fail "the check printed '$out'"
sed -i 's/int _id;/int id_;/' "$work/Engine/eval/common/tree/Named.h"
python3 "$check" "$work" > /dev/null || fail "the renamed member failed"
echo "ok"
