#!/usr/bin/env python3
"""The header-guard rule the formatter cannot hold, checked over every header in git: one
scheme, the one CONTRIBUTING.md gives, and no two headers sharing a guard.

  house-rules.py [--fix] [ROOT]

Prints each header that breaks the rule and exits 1; --fix gives each header the house's guard.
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
    for line in bad:
        print(line)
    return 1 if bad else 0


if __name__ == "__main__":
    args = [a for a in sys.argv[1:] if a != "--fix"]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    sys.exit(check(root, "--fix" in sys.argv[1:]))
