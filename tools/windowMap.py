#!/usr/bin/env python3
"""Prints the map of the long-lived windows as a Markdown table: the menu entry or button that opens each,
its typed global, its class, the file it lives in and its window title. Read from the sources themselves
(the start-up registry's keep(Global, new TClass) lines, the main window's actions and the classes' headers),
so it stays true when files move: run it from the checkout's root and paste its table into CONTRIBUTING.md."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
sources = [p for p in root.glob("*/**/*.cpp") if "build" not in p.parts[len(root.parts)] and "tests" not in p.parts]
headers = [p for p in root.glob("*/**/*.h") if "build" not in p.parts[len(root.parts)] and "tests" not in p.parts]


def find_one(name):
    for p in sources:
        if p.name == name:
            return p
    sys.exit(f"{name} not found")


factory = find_one("windowFactory.cpp").read_text()
globals_ = dict(re.findall(r"keep\((\w+), new (\w+)\)", factory))  # global -> class

class_file = {}
for h in headers:
    text = h.read_text(errors="replace")
    for cls in re.findall(r"^class (T\w+)\b[^;]*$", text, re.M):
        class_file.setdefault(cls, h)


def title_of(cls):
    h = class_file.get(cls)
    if not h:
        return ""
    for f in (h.with_suffix(".cpp"), h):
        if f.exists():
            m = re.search(r'setWindowTitle\((?:QStringLiteral|tr|QString::fromUtf8)?\(?"([^"]*)"', f.read_text())
            if m:
                return m.group(1)
    return ""


main = find_one("mainWindow.cpp").read_text()
bodies = {}
for m in re.finditer(r"^void TForm1::(\w+)\(\)(?: (\{[^\n]*\})$|\n(\{.*?\n\}))", main, re.S | re.M):
    bodies[m.group(1)] = m.group(2) or m.group(3)
opened_by = {}

# The menu path of each action: "QMenu *x = parent->addMenu(...)" and "add(x, "ActionName")" in buildMenus.
menu_path = {"bar": ""}
for var, parent, caption in re.findall(r'QMenu \*(\w+) = (\w+)->addMenu\(QStringLiteral\("([^"]*)"\)\)', main):
    menu_path[var] = (menu_path.get(parent, "") + " › " if menu_path.get(parent) else "") + caption
action_menu = {name: menu_path.get(var, "") for var, name in re.findall(r'add\((\w+), "(\w+)"\)', main)}


def statements(text, opener):
    """The whole calls that start with opener, to their closing parenthesis."""
    for m in re.finditer(re.escape(opener), text):
        depth, i = 0, m.start() + opener.index("(")
        while i < len(text):
            depth += {"(": 1, ")": -1}.get(text[i], 0)
            if depth == 0:
                yield text[m.start():i + 1]
                break
            i += 1


for call in statements(main, "addAction(QStringLiteral("):
    captions = re.findall(r'QStringLiteral\("([^"]*)"\)', call)
    if len(captions) < 2:
        continue
    body = call
    for called in re.findall(r"(\w+)\(\)", call):
        body += bodies.get(called, "")
    names = set(re.findall(r'win\("(\w+)"\)', body)) | {g for g in globals_ if re.search(rf"\b{g}\b", body)}
    names |= {g for g in globals_ if re.search(rf"\bEnsure{g}\(", body)}
    entry = captions[1].replace("&", "")
    if action_menu.get(captions[0]):
        entry = action_menu[captions[0]] + " › " + entry
    for g in names:
        opened_by.setdefault(g, []).append(entry)

print("| Opened from | Global | Class | File | Title |")
print("|---|---|---|---|---|")
for g, cls in sorted(globals_.items(), key=lambda kv: str(class_file.get(kv[1], ""))):
    f = class_file.get(cls)
    rel = f.relative_to(root).with_suffix("") if f else ""
    print(f"| {', '.join(dict.fromkeys(opened_by.get(g, []))) or '(from another window)'} | `{g}` | `{cls}` | `{rel}` | {title_of(cls) or '—'} |")
