#!/usr/bin/env python3
"""Fills orvik_es.ts and orvik_en.ts from glossary.tsv.

glossary.tsv has one text per line: Portuguese source, Spanish, English,
separated by tabs (the "&" of an accelerator included). Run it after
`cmake --build <dir> --target update_translations` has added new sources:
every unfinished message whose source is in the glossary gets its translation
and is marked finished; finished ones are kept, since a context may word a
text differently from the glossary. The script lists the sources it found no
translation for.
"""
import csv
import html
import pathlib
import re
import sys

HERE = pathlib.Path(__file__).resolve().parent


def load_glossary():
    table = {}
    with open(HERE / "glossary.tsv", encoding="utf-8", newline="") as f:
        for row in csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE):
            if not row or row[0].startswith("#"):
                continue
            if len(row) != 3:
                sys.exit(f"glossary.tsv: expected 3 columns: {row}")
            pt, es, en = (c.replace("\\n", "\n").replace("\\r", "\r") for c in row)
            table[pt] = {"es": es, "en": en}
    return table


MESSAGE = re.compile(r"(<message[^>]*>\s*<source>)(.*?)(</source>.*?)<translation[^>]*?(?:/>|>.*?</translation>)",
                     re.S)


UNFINISHED = re.compile(r'<translation[^>]*type="unfinished"|<translation\s*/>|<translation>\s*</translation>')


def unescape(text):
    return html.unescape(text)


def escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))


def fill(language, glossary):
    """Edits the catalogue in place, keeping lupdate's own layout."""
    path = HERE / f"orvik_{language}.ts"
    text = path.read_text(encoding="utf-8")
    missing = []

    def replace(match):
        if not UNFINISHED.search(match.group(0)):
            return match.group(0)
        source = unescape(match.group(2))
        entry = glossary.get(source)
        if entry is None:
            missing.append(source)
            return match.group(0)
        return (match.group(1) + match.group(2) + match.group(3)
                + "<translation>" + escape(entry[language]) + "</translation>")

    path.write_text(MESSAGE.sub(replace, text), encoding="utf-8")
    return missing


def main():
    glossary = load_glossary()
    missing = set()
    for language in ("es", "en"):
        missing.update(fill(language, glossary))
    for source in sorted(missing):
        print(f"no translation: {source!r}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
