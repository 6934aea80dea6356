#!/usr/bin/env python3
"""Fails when a source file of src/ declares a namespace other than its
folder's: each folder is one namespace, named after the folder (src/platform/data
is data::). Allowed besides: the unnamed namespace, names grouped inside the
folder's own namespace (statements::records), and blocks that only declare
classes of another folder ahead of use (namespace data { class DataSet; })."""
import pathlib
import re
import sys

TOKENS = re.compile(r'R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\''
                    r'|//[^\n]*|/\*.*?\*/|^[ \t]*#[^\n]*', re.S | re.M)
FORWARD = re.compile(r'^(?:(?:class|struct|union|enum(?:\s+class|\s+struct)?)\s+\w+(?:\s*:\s*[\w:]+)?\s*;\s*)*$')


def code_of(text):
    """The text with comments, strings and preprocessor lines blanked out."""
    return TOKENS.sub(lambda m: '""' if m.group().startswith(('"', 'R"')) else ' ', text)


def namespace_blocks(code):
    """(name, body) of every namespace block at file scope."""
    blocks, depth, i = [], 0, 0
    head = re.compile(r'\b(?:inline\s+)?namespace\b\s*([\w:]*)\s*\{')
    while i < len(code):
        c = code[i]
        if depth == 0:
            m = head.match(code, i)
            if m:
                start = m.end()
                level, j = 1, start
                while j < len(code) and level:
                    level += {'{': 1, '}': -1}.get(code[j], 0)
                    j += 1
                blocks.append((m.group(1), code[start:j - 1]))
                i = j
                continue
        depth += {'{': 1, '}': -1}.get(c, 0)
        i += 1
    return blocks


def forward_only(body):
    inner = namespace_blocks(body)
    rest = re.sub(r'\b(?:inline\s+)?namespace\b\s*[\w:]*\s*\{', ' ', body)
    for _, b in inner:
        if not forward_only(b):
            return False
        rest = rest.replace(b, ' ', 1)
    rest = rest.replace('}', ' ')
    return bool(FORWARD.match(rest.strip()))


def main(src):
    src = pathlib.Path(src)
    faults = []
    folders = sorted({p.parent for p in src.rglob("CMakeLists.txt")} - {src})
    for folder in folders:
        own = folder.name
        for path in sorted(folder.glob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for name, body in namespace_blocks(code_of(path.read_text(errors="replace"))):
                if name == "" or name.split("::")[0] == own or forward_only(body):
                    continue
                faults.append(f"{path.relative_to(src.parent)}: namespace {name} in the folder of {own}::")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} namespace faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src"))
