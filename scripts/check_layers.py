#!/usr/bin/env python3
"""Checks the layer order of the source folders from their #include lines.

Each folder is one layer and includes only its own folder and the folders below it; a Qt-free
file (outside a qt/ subfolder) includes no qt/ file. Prints every include that breaks the order
and exits 1 when there is one.
"""
import pathlib
import re
import sys

# Bottom to top; the README's layout table lists the same order.
LAYERS = ["ports", "text", "store", "settings", "controls", "dayview", "editor", "exchange",
          "publish", "navigation", "app", "cli"]
RANK = {name: rank for rank, name in enumerate(LAYERS)}
# Folders that hold no product code, so no layer.
NOT_LAYERS = {"tests", "bench", "samples", "cmake", "packaging", "res", "help", "docs", "scripts", "po"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for folder in sorted(p for p in root.iterdir() if p.is_dir()):
        name = folder.name
        if name in RANK or name in NOT_LAYERS or name.startswith((".", "build")):
            continue
        if any(folder.rglob("*.cpp")) or any(folder.rglob("*.h")):
            faults.append(f"{name}/: holds code but has no place in the layer order")
    for layer in LAYERS:
        for path in sorted((root / layer).rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(root)
            is_qt = "qt" in relative.parts[1:-1]
            for target in INCLUDE.findall(path.read_text(encoding="utf-8", errors="replace")):
                parts = pathlib.PurePosixPath(target).parts
                if len(parts) < 2 or parts[0] not in RANK:
                    continue  # a generated header or a file beside the includer
                if RANK[parts[0]] > RANK[layer]:
                    faults.append(f"{relative}: includes {target} from the higher layer {parts[0]}/")
                elif not is_qt and "qt" in parts[1:-1]:
                    faults.append(f"{relative}: a Qt-free file includes the Qt adapter {target}")
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) break the layer order: {' < '.join(LAYERS)}")
        return 1
    print("Layer order holds: " + " < ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
