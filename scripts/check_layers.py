#!/usr/bin/env python3
"""Checks that the folders of src/ include only folders below them.

The order of the layers is written once, in README.md: the lines of the "Layout"
section's block that start with "src/NAME/", lowest first. A file may include its own
folder and any folder listed before it. Every include that points up is printed as
"FILE: includes FOLDER/... (LAYER), above FOLDER (LAYER)"; the exit status is 1 when
there is one, 2 when the layout cannot be read.

Usage: check_layers.py [REPOSITORY]   (default: the repository holding this script)
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"(([A-Za-z0-9_]+)/[^"]+)"')


def layer_order(readme: pathlib.Path) -> list[str]:
    text = readme.read_text(encoding="utf-8")
    section = re.search(r"^## Layout\n(.*?)(?=^## )", text, re.S | re.M)
    if not section:
        return []
    block = re.search(r"^```\n(.*?)^```", section.group(1), re.S | re.M)
    if not block:
        return []
    return re.findall(r"^src/([A-Za-z0-9_]+)/", block.group(1), re.M)


def violations(root: pathlib.Path, order: list[str]) -> list[str]:
    rank = {name: i for i, name in enumerate(order)}
    found = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        relative = path.relative_to(root)
        folder = relative.parts[1]
        if folder not in rank:
            found.append(f"{relative}: folder {folder} is not in the README's layout")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included, target = match.group(1), match.group(2)
            if target not in rank:
                found.append(f"{relative}:{number}: includes {target}/, which is not in the README's layout")
            elif rank[target] > rank[folder]:
                found.append(f"{relative}:{number}: includes {included} ({target}, layer "
                             f"{rank[target] + 1}), above {folder} (layer {rank[folder] + 1})")
    return found


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[1])
    order = layer_order(root / "README.md")
    if not order:
        print(f"{root / 'README.md'}: no src/ folders in the code block of its Layout section")
        return 2
    found = violations(root, order)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) point up; the layers, lowest first: {', '.join(order)}")
        return 1
    print(f"layers hold: {', '.join(order)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
