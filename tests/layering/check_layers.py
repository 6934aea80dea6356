#!/usr/bin/env python3
"""Fails when a folder of src/ reaches a layer it may not: by an #include of a
header of another folder, or by linking another folder's library."""
import pathlib
import re
import sys

# Each folder is one library; it may use itself and the folders listed here.
# Keep in step with the table in docs/ARCHITECTURE.md.
ALLOWED = {
    "platform/data": [],
    "platform/backends": ["platform/data"],
    "platform/widgets": [],
    "platform/report": ["platform/data", "platform/widgets"],
    "platform/spreadsheet": ["platform/data"],
    "session": ["platform/data"],
    "statements": ["session", "platform/data"],
    "import": ["statements", "session", "platform/data"],
    "registers": ["import", "session", "platform/data"],
    "framework": ["session", "platform/data", "platform/widgets", "platform/report",
                  "platform/spreadsheet"],
    "host": ["framework", "session", "platform/data", "platform/backends", "platform/widgets",
             "platform/report", "platform/spreadsheet"],
    "windows": ["host", "framework", "registers", "import", "statements", "session", "platform/data",
                "platform/backends", "platform/widgets", "platform/report", "platform/spreadsheet"],
    "module": ["windows", "host", "framework", "registers", "session", "platform/data", "platform/widgets"],
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r'orvik_add_library\(\s*(\w+)|add_library\(\s*(\w+)')
LINKED = re.compile(r'\b(orvik\w*)\b')


def folder_of(path, src):
    rel = path.relative_to(src).as_posix()
    for folder in sorted(ALLOWED, key=len, reverse=True):
        if rel.startswith(folder + "/"):
            return folder
    return None


def main(src):
    src = pathlib.Path(src)
    faults = []
    folders = {p.parent.relative_to(src).as_posix() for p in src.rglob("CMakeLists.txt")}
    for folder in sorted(folders - {".", "platform"} - set(ALLOWED)):
        faults.append(f"src/{folder}: a folder the layer table does not know")

    # Library name -> folder, from each folder's CMakeLists.txt.
    owner = {}
    for folder in ALLOWED:
        lists = src / folder / "CMakeLists.txt"
        if lists.exists():
            for m in LIBRARY.finditer(lists.read_text()):
                owner[m.group(1) or m.group(2)] = folder

    for folder, allowed in ALLOWED.items():
        reach = set(allowed) | {folder}
        base = src / folder
        if not base.exists():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp") or folder_of(path, src) != folder:
                continue
            for header in INCLUDE.findall(path.read_text(errors="replace")):
                target = folder_of(src / header, src)
                if target and target not in reach:
                    faults.append(f"{path.relative_to(src.parent)}: includes {header} ({target})")
        lists = base / "CMakeLists.txt"
        if lists.exists():
            # Only what follows LIBS or a target_link_libraries call links.
            text = lists.read_text()
            for block in re.findall(r'(?:LIBS|target_link_libraries\(\s*\w+)([^)]*)\)', text):
                for lib in LINKED.findall(block):
                    target = owner.get(lib)
                    if target and target not in reach:
                        faults.append(f"src/{folder}/CMakeLists.txt: links {lib} ({target})")

    for fault in faults:
        print(fault)
    print(f"{len(faults)} layering faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src"))
