#!/usr/bin/env python3
"""The two rules the formatter cannot hold, checked over every header in git: one header-guard
scheme, the one CONTRIBUTING.md gives, with no two headers sharing a guard; and no name in a
header's code that starts with an underscore and a lower-case letter (`_name`), the platform's
own C run-time functions apart.

  header-guards.py [--fix] [ROOT]

Prints each header that breaks a rule and exits 1; --fix gives each header the house's guard
(names are left to the developer).
"""
import os
import re
import subprocess
import sys


def expected_guard(path):
    parts = path.split("/")
    stem = os.path.splitext(parts[-1])[0].upper()
    folders = parts[:-1]
    if folders[:2] == ["platform", "plomkit"]:
        return f"PLOMKIT_{stem}_H"
    if folders[:2] == ["platform", "vosdecn"]:
        return f"VOSDECN_{stem}_H"
    if folders == ["Engine", "eval", "include"]:
        return f"NORVEXA_{stem}_H"
    if folders[:3] == ["Engine", "eval", "common"] and len(folders) >= 4:
        return f"NORVEXA_{folders[3].upper()}_{stem}_H"
    if folders[:2] == ["Engine", "eval"] and len(folders) >= 3:
        return f"NORVEXA_{folders[2].upper()}_{stem}_H"
    prefix = "_".join(f.upper() for f in folders)
    return f"NORVEXA_{prefix}_{stem}_H" if prefix else f"NORVEXA_{stem}_H"


# The C run-time's own names a header may call on Windows.
RUNTIME_NAMES = {"_clearfp", "_controlfp", "_putenv_s"}
LEADING_UNDERSCORE = re.compile(r"(?<![A-Za-z0-9_])_[a-z][A-Za-z0-9_]*")
# Comments, string and character literals: what is not code.
NOT_CODE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)


def underscored_names(text):
    """(line, name) of each name in the code that starts with an underscore and a lower-case letter."""
    code = NOT_CODE.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    found = []
    for number, line in enumerate(code.split("\n"), 1):
        for name in LEADING_UNDERSCORE.findall(line):
            if name not in RUNTIME_NAMES:
                found.append((number, name))
    return found


GUARD = re.compile(r"^#ifndef\s+(\w+)\s*\n#define\s+(\w+)\s*$", re.M)

def check(root, fix):
    files = subprocess.run(["git", "-C", root, "ls-files", "*.h"], check=True, capture_output=True,
                           text=True).stdout.split()
    bad = []
    owners = {}
    for path in files:
        owners.setdefault(expected_guard(path), []).append(path)
    for guard, paths in sorted(owners.items()):
        if len(paths) > 1:
            bad.append(f"{', '.join(paths)}: two headers would share the guard {guard}")
    for path in files:
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        want = expected_guard(path)
        m = GUARD.search(text)
        if "#pragma once" in text or not m or m.group(1) != m.group(2) or m.group(1) != want:
            got = m.group(1) if m else "none"
            if fix and m and m.group(1) == m.group(2) and "#pragma once" not in text:
                text = re.sub(r"\b%s\b" % re.escape(m.group(1)), want, text)
                with open(full, "w", encoding="utf-8") as f:
                    f.write(text)
            else:
                bad.append(f"{path}: header guard {got}, the house's is {want}")
        for number, name in underscored_names(text):
            bad.append(f"{path}:{number}: the name {name} starts with an underscore")
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--fix"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sys.exit(check(root, "--fix" in sys.argv[1:]))
