#!/usr/bin/env python3
"""Numbers are read and written in the C locale whatever locale the host sets: the sources of the
library, the utility libraries and the example hosts (Engine/, platform/, testhost/, examples/) read
and write floating-point text only through clocale_numbers (services/CLocaleNumbers.h). Checked over
every C and C++ source in git:

- no call of a reader that follows the process's locale: strtod, strtof, strtold, atof, their wide
  forms, and std::stod, std::stof, std::stold;
- no string literal holding a floating-point conversion (%f, %e, %g, %a in any form, as printf,
  scanf and the trace's format strings take them), nor a conversion with the ' flag, which groups
  digits by the locale's rule.

Integer conversions (%d, %x, strtol, strtoull...) do not depend on the locale and pass. Comments
are not code. The one source allowed is CLocaleNumbers.cpp, the helpers themselves, which pin the C
locale around these calls.

  locale-numbers.py [ROOT]

Prints each use and exits 1 when there is one.
"""
import os
import re
import subprocess
import sys

FOLDERS = ("Engine/", "platform/", "testhost/", "examples/")
SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp", ".inc")
# The helpers: the only place the locale-following calls run, under the C locale.
ALLOWED = {"Engine/eval/common/services/CLocaleNumbers.cpp"}

READERS = re.compile(r"(?<![A-Za-z0-9_])(?:std::)?(strtod|strtof|strtold|atof|wcstod|wcstof|wcstold|stod|stof|stold)"
                     r"\s*\(")
# A printf-style conversion: flags, width, precision, length, conversion.
CONVERSION = re.compile(r"%(?P<flags>[-+ #0']*)(?:\d+|\*)?(?:\.(?:\d+|\*)?)?(?:hh|h|ll|l|L|q|j|z|t)?"
                        r"(?P<conversion>[A-Za-z%])")
FLOATING = set("aAeEfFgG")
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"')


def without_comments(text):
    """The text with each comment blanked, line breaks kept; strings stay."""
    def blank(m):
        s = m.group(0)
        return re.sub(r"[^\n]", " ", s) if s.startswith("/") else s
    return COMMENT.sub(blank, text)


def format_faults(literal):
    """What is wrong with the conversions of a string literal's text."""
    faults = []
    for m in CONVERSION.finditer(literal):
        conversion = m.group("conversion")
        end = m.end()
        # A name that starts with % and a capital (COBOL's %EPA, %ADDRESS)
        # is no conversion.
        bare = m.end() - m.start() == 2
        if bare and conversion.isupper() and end < len(literal) and literal[end].isupper():
            continue
        if conversion in FLOATING:
            faults.append(f"the floating-point conversion {m.group(0)}")
        elif "'" in m.group("flags"):
            faults.append(f"the grouping conversion {m.group(0)}")
    return faults


def uses(text):
    """(line, what) of each locale-following reader or conversion in the code."""
    code = without_comments(text)
    found = []
    for number, line in enumerate(code.split("\n"), 1):
        for m in READERS.finditer(STRING.sub('""', line)):
            found.append((number, f"{m.group(1)}, which follows the locale"))
        for literal in STRING.findall(line):
            for fault in format_faults(literal[1:-1]):
                found.append((number, fault))
    return found


def check(root):
    files = subprocess.run(["git", "-C", root, "ls-files", *FOLDERS], check=True, capture_output=True,
                           text=True).stdout.split()
    bad = []
    for path in files:
        if not path.endswith(SUFFIXES) or path in ALLOWED:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for number, what in uses(text):
            bad.append(f"{path}:{number}: {what}: read and write numbers through clocale_numbers "
                       "(services/CLocaleNumbers.h)")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sys.exit(check(root))
