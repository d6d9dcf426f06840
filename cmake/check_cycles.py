#!/usr/bin/env python3
"""Fails when the directories of the tree include each other in a cycle that is not a known one.

Usage: check_cycles.py ROOT STAMP [--known "DIR DIR ..." ...]
ROOT: the source tree; STAMP: touched when the check passes. --known: one group of directories
per argument, a cycle that still exists and is being broken. A directory includes another when
one of its files includes a header of the other. The check fails on a cycle that runs outside
every known group, and on a known group that names a directory no longer in a cycle (the list
only shrinks: take it out)."""
import argparse
import os
import re
import sys
from collections import deque

TOPS = ("core", "app", "platform")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def include_graph(root):
    """directory -> {included directory: (file, line number, header)} (the first include seen)."""
    edges = {}
    for top in TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if not d.startswith("."))
            for name in sorted(files):
                if not name.endswith((".h", ".cpp", ".c")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                src = os.path.dirname(path)
                with open(os.path.join(root, path), errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        dst = os.path.dirname(m.group(1))
                        if dst and dst != src and dst.split("/")[0] in TOPS:
                            edges.setdefault(src, {}).setdefault(dst, (path, number, m.group(1)))
    return edges


def cycles(edges):
    """The strongly connected groups of more than one directory."""
    index, low, stack, on, groups = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        # Iterative Tarjan: the graph is small, but deep recursion is not worth the risk.
        work = [(v, iter(sorted(edges.get(v, {}))))]
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        while work:
            node, children = work[-1]
            advanced = False
            for w in children:
                if w not in index:
                    index[w] = low[w] = counter[0]
                    counter[0] += 1
                    stack.append(w)
                    on.add(w)
                    work.append((w, iter(sorted(edges.get(w, {})))))
                    advanced = True
                    break
                if w in on:
                    low[node] = min(low[node], index[w])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    w = stack.pop()
                    on.discard(w)
                    group.append(w)
                    if w == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    nodes = sorted(set(edges) | {d for targets in edges.values() for d in targets})
    for v in nodes:
        if v not in index:
            visit(v)
    return groups


def loop_through(edges, group, start, avoid_known):
    """The shortest loop from start back to it inside the group, preferring edges that leave
    every known group (so the message names the include that made the cycle new)."""
    inside = set(group)
    best = None
    for first in sorted(edges.get(start, {})):
        if first not in inside:
            continue
        previous = {first: start}
        queue = deque([first])
        while queue:
            v = queue.popleft()
            if v == start:
                break
            for w in sorted(edges.get(v, {})):
                if w in inside and w not in previous:
                    previous[w] = v
                    queue.append(w)
        if start not in previous:
            continue
        path = [start]
        v = start
        while True:
            v = previous[v]
            path.append(v)
            if v == start:
                break
        path.reverse()
        steps = list(zip(path, path[1:]))
        score = (not any(avoid_known(a, b) for a, b in steps), len(steps))
        if best is None or score < best[0]:
            best = (score, steps)
    return best[1] if best else []


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("stamp")
    parser.add_argument("--known", action="append", default=[])
    args = parser.parse_args()

    known = [set(group.split()) for group in args.known if group.split()]
    edges = include_graph(args.root)
    groups = cycles(edges)
    errors = []
    for group in groups:
        if any(set(group) <= k for k in known):
            continue
        outside = [d for d in group if not any(d in k for k in known)] or group

        def leaves_known(a, b):
            return not any(a in k and b in k for k in known)

        steps = loop_through(edges, group, outside[0], leaves_known)
        lines = [f"  {a} -> {b}: {edges[a][b][0]}:{edges[a][b][1]} includes {edges[a][b][2]}" for a, b in steps]
        errors.append(f"error: a new include cycle between {', '.join(group)}:\n" + "\n".join(lines) +
                      "\n  break it (an interface or a plain type on the lower floor, see docs/FLOORS.md);"
                      " the known cycles only shrink")
    in_cycles = {d for group in groups for d in group}
    for k in known:
        stale = sorted(k - in_cycles)
        if stale:
            errors.append(f"error: {', '.join(stale)} no longer in an include cycle: take "
                          f"{'it' if len(stale) == 1 else 'them'} out of the known cycles")
    if errors:
        print("\n".join(errors), file=sys.stderr)
        return 1
    with open(args.stamp, "w"):
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
