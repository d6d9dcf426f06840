#!/usr/bin/env python3
"""Fails when a file of one directory includes a header of a directory it does not stand on.

Usage: check_floor.py ROOT DIR STAMP --allowed DIR... [--exception FILE:DIR ...]
ROOT: the source tree; DIR: the directory checked (relative to ROOT, its own files only, not its
subdirectories); STAMP: touched when every include is allowed. --allowed: the directories DIR
stands on (DIR itself is always allowed); --exception: an include of that directory which that
file may still make."""
import argparse
import os
import re
import sys

TOPS = ("core/", "platform/", "app/")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("dir")
    parser.add_argument("stamp")
    parser.add_argument("--allowed", nargs="*", default=[])
    parser.add_argument("--exception", nargs="*", default=[])
    args = parser.parse_args()

    allowed = set(args.allowed) | {args.dir}
    exceptions = {tuple(e.rsplit(":", 1)) for e in args.exception}
    here = os.path.join(args.root, args.dir)
    errors = []
    for name in sorted(os.listdir(here)):
        if not name.endswith((".h", ".cpp", ".c")):
            continue
        path = os.path.join(args.dir, name)
        with open(os.path.join(args.root, path), errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m or not m.group(1).startswith(TOPS):
                    continue
                target = os.path.dirname(m.group(1))
                if target in allowed or (path, target) in exceptions:
                    continue
                errors.append(f"{path}:{number}: error: includes {m.group(1)}, above the floor of "
                              f"{args.dir} (it stands on: {', '.join(sorted(args.allowed)) or 'nothing'}; "
                              f"see docs/FLOORS.md)")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    with open(args.stamp, "w"):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
