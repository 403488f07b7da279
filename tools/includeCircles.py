#!/usr/bin/env python3
"""Finds the include circles among the windows' units, from the tree's own #include lines.

A unit is a .cpp with its .h (same folder, same base name). A circle is a strongly connected
component of more than one unit. Prints every circle, largest first, and the files that include
the main window's header.

    tools/includeCircles.py [--max N]

With --max N the exit status is 1 when a circle holds more than N units, or a window folder's file
outside the top room (app/) includes the main window's header or anything of app/.
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The program's window folders, and the top room that opens them.
UI_FOLDERS = ["app", "platform/ui", "shell/ui", "ddd/ui", "registers/ui", "dayrecords/ui", "analysis/ui",
              "reports/ui", "inspections/ui"]
MAIN_WINDOW_HEADERS = ["app/mainWindow.h", "shell/ui/mainWindow.h"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def source_files():
    for folder in UI_FOLDERS:
        top = os.path.join(ROOT, folder)
        if not os.path.isdir(top):
            continue
        for name in sorted(os.listdir(top)):
            if name.endswith((".cpp", ".h")):
                yield f"{folder}/{name}"


def unit_of(path):
    return os.path.splitext(path)[0]


def includes_of(path):
    with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = []
    for name in INCLUDE.findall(text):
        # Includes are written from the root; a bare name is the including file's folder.
        candidate = name if "/" in name else f"{os.path.dirname(path)}/{name}"
        if os.path.exists(os.path.join(ROOT, candidate)):
            found.append(candidate)
    return found


def strongly_connected(nodes, edges):
    """Tarjan's algorithm, iterative."""
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = 0
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                result.append(sorted(component))
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--max", type=int,
                        help="fail when a circle holds more than this many units or a window includes the main window")
    args = parser.parse_args()

    files = list(source_files())
    units = sorted({unit_of(f) for f in files})
    edges = {}
    main_window_includers = []
    top_includers = []
    for f in files:
        for inc in includes_of(f):
            if inc in MAIN_WINDOW_HEADERS and unit_of(f) != unit_of(inc):
                main_window_includers.append(f)
            if inc.startswith("app/") and not f.startswith("app/"):
                top_includers.append(f)
            target = unit_of(inc)
            if target in units and target != unit_of(f):
                edges.setdefault(unit_of(f), set()).add(target)

    circles = sorted((c for c in strongly_connected(units, edges) if len(c) > 1), key=lambda c: (-len(c), c))
    print(f"{len(units)} units in {', '.join(UI_FOLDERS)}")
    if not circles:
        print("no include circles")
    for c in circles:
        print(f"circle of {len(c)} units:")
        for u in c:
            print(f"  {u}")
    print(f"{len(main_window_includers)} files include the main window's header:")
    for f in main_window_includers:
        print(f"  {f}")
    if args.max is None:
        return 0
    failed = False
    largest = max((len(c) for c in circles), default=0)
    if largest > args.max:
        print(f"largest circle holds {largest} units, more than {args.max}", file=sys.stderr)
        failed = True
    below_top = [f for f in main_window_includers if not f.startswith("app/")]
    if below_top:
        print(f"only app/ may include the main window's header: {', '.join(below_top)}", file=sys.stderr)
        failed = True
    if top_includers:
        print(f"nothing below app/ may include it: {', '.join(sorted(set(top_includers)))}", file=sys.stderr)
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
