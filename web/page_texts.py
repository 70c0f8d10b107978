#!/usr/bin/env python3
"""Writes the page with its own texts in every language of the game's table.

page_texts.py LOCALIZATION_XML PAGE_IN PAGE_OUT KEY...

The page shows a few words before the game has loaded (the loading bar's label, the message of
a second tab). They are keys of assets/Localization.xml like the game's texts; this puts those
keys, in every language the table has, into the page where it says /*@PAGE_TEXTS@*/, as a
JavaScript object {"EN": {"Key": "text", ...}, "DE": ...}. A key missing in a language is left
out there, so the page falls back to English for it.
"""
import json
import sys
import xml.etree.ElementTree as ET


def main():
    table, page_in, page_out, *keys = sys.argv[1:]
    root = ET.parse(table).getroot()
    found = {}
    for key in root.iter("Key"):
        name = key.get("name")
        if name in keys:
            found[name] = {child.tag: (child.text or "") for child in key}
    missing = [k for k in keys if k not in found or "EN" not in found[k]]
    if missing:
        sys.exit(f"{table}: no English text for {', '.join(missing)}")
    languages = []
    for key in root.iter("Key"):
        for child in key:
            if child.tag not in languages:
                languages.append(child.tag)
    texts = {lang: {k: found[k][lang] for k in keys if lang in found[k]} for lang in languages}
    with open(page_in, encoding="utf-8") as f:
        page = f.read()
    marker = "/*@PAGE_TEXTS@*/"
    if page.count(marker) != 1:
        sys.exit(f"{page_in}: expected one {marker}")
    page = page.replace(marker, json.dumps(texts, ensure_ascii=False, sort_keys=True))
    with open(page_out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
