#!/usr/bin/env bash
# The locale check: sources that read and write numbers through the C-locale
# helpers, or with integer conversions only, pass; each reader that follows
# the locale, each floating-point or grouping conversion in a format string
# fails and is named with its line, in each folder the check covers. The same
# words in comments, inside other strings and in COBOL's special registers
# (%EPA), and the helpers' own source, pass.
#   CheckLocaleNumbers.sh LOCALE_NUMBERS
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
git -C "$work" init -q
mkdir -p "$work/Engine/eval/common/services" "$work/testhost" "$work/examples/eval" "$work/platform/plomkit/src" \
  "$work/tests"
cat > "$work/Engine/eval/common/services/Clean.cpp" <<'EOF'
// strtod and "%Lf" in a comment are prose; so is /* sscanf("%g") */.
#include "services/CLocaleNumbers.h"
long double read(const char* text, char** end) { return clocale_numbers::toLongDouble(text, end); }
int count(char* out, long long n) { return std::snprintf(out, 32, "%lld items, 0x%08x, 100%%", n, 7u); }
bool special(const char* t) { return std::strcmp(t, "%EPA") == 0 || std::strcmp(t, "%ADDRESS") == 0; }
const char* words = "strtod(text) is a word in a string";
long base = std::strtol("12", nullptr, 10);
EOF
# The helpers themselves call the C library under the C locale.
printf 'long double f(const char* t, char** e) { return std::strtold(t, e); }\n' \
  > "$work/Engine/eval/common/services/CLocaleNumbers.cpp"
# Outside the folders the check covers.
printf 'double d = std::strtod("1.5", nullptr);\n' > "$work/tests/Elsewhere.cpp"
git -C "$work" add -A
out=$(python3 "$check" "$work") || fail "clean sources failed: $out"
cat > "$work/testhost/Reader.cpp" <<'EOF'
double a = std::stod(text);
float b = strtof(text, &end);
int n = std::sscanf(text, "%Le%c", &value, &extra);
EOF
cat > "$work/examples/eval/Writer.cpp" <<'EOF'
void show(double v) {
    std::printf("%.3f and %'d\n", v, 1000);
}
EOF
printf 'double x = atof(s);\n' > "$work/platform/plomkit/src/Atof.c"
git -C "$work" add -A
out=$(python3 "$check" "$work") && fail "locale-following readers and writers passed"
expected="examples/eval/Writer.cpp:2: the floating-point conversion %.3f
examples/eval/Writer.cpp:2: the grouping conversion %'d
platform/plomkit/src/Atof.c:1: atof, which follows the locale
testhost/Reader.cpp:1: stod, which follows the locale
testhost/Reader.cpp:2: strtof, which follows the locale
testhost/Reader.cpp:3: the floating-point conversion %Le"
got=$(printf '%s\n' "$out" | sed 's/: read and write numbers through .*$//')
[ "$got" = "$expected" ] || fail "the check printed '$out'"
echo "ok"
