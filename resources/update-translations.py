#!/usr/bin/env python3
"""Refreshes the translation sources trans_en.ts, trans_ko.ts and trans_he.ts.

The captions of the UI descriptions (key "text" of each element of
resources/json/*.json) live only in JSON, where lupdate cannot see them.  This
script writes them as QT_TRANSLATE_NOOP lines into a scratch C++ file, each in
the context its form translates it with ("ui_" + the form name with its first
word in lower case; "ui_mainwindow" for the main window), together with the
row names, captions and choices of Setting.json in the context "SettingOpt",
and runs lupdate over that file and the viewer's own sources.  Entries whose
text is gone are dropped; new ones come in unfinished.

    resources/update-translations.py          refresh the .ts files
    resources/update-translations.py --check  exit 1 when a .ts file is stale
                                              or holds an unfinished entry

After a refresh, translate the new entries (Qt Linguist, or by hand in the
.ts files) and commit the three files.
"""

import argparse
import json
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

HERE = pathlib.Path(__file__).resolve().parent
TREE = HERE.parent
LANGUAGES = {"en": "en_US", "ko": "ko_KR", "he": "he_IL"}
# JSON files of the resource folder that are not UI descriptions.
NOT_FORMS = {"Setting.json", "configStr.json"}
# Forms that show their captions untranslated (the control bar's unit, speed
# and time marks).
UNTRANSLATED_FORMS = {"ControlView.json"}


def text_context(form):
    """Same rule as FormScheme::textContext."""
    if form == "MainWindow":
        return "ui_mainwindow"
    run = 0
    while run < len(form) and form[run].isupper():
        run += 1
    lowered = run
    if run > 1 and run < len(form) and form[run].islower():
        lowered = run - 1
    return "ui_" + form[:lowered].lower() + form[lowered:]


def c_string(text):
    out = []
    for ch in text:
        if ch in '\\"':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20:
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def first_member_pairs(pairs):
    """Keeps the first of duplicated keys, as the viewer's reader does."""
    result = {}
    for key, value in pairs:
        result.setdefault(key, value)
    return result


def description_texts():
    lines = []
    for path in sorted((HERE / "json").glob("*.json")):
        if path.name in NOT_FORMS or path.name in UNTRANSLATED_FORMS:
            continue
        form = path.stem
        with open(path, encoding="utf-8") as f:
            root = json.load(f, object_pairs_hook=first_member_pairs)
        if not isinstance(root, dict):
            sys.exit("%s: the root is not an object" % path)
        context = text_context(form)
        for name, element in root.items():
            if not isinstance(element, dict):
                continue
            text = element.get("text")
            if isinstance(text, str) and text:
                lines.append("QT_TRANSLATE_NOOP(%s, %s)  // %s.%s"
                             % (c_string(context), c_string(text), form, name))
    return lines


def setting_texts():
    """Row names, captions and choices of Setting.json, which the device pages
    translate in the context "SettingOpt"; texts without a letter stay as
    they are."""
    with open(HERE / "json" / "Setting.json", encoding="utf-8") as f:
        models = json.load(f)
    texts = []
    for categories in models.values():
        for rows in categories.values():
            for name, row in rows.items():
                texts.append(name)
                texts.append(row.get("text", ""))
                texts.extend(item.get("name", "") for item in row.get("item", []))
    seen = set()
    lines = []
    for text in texts:
        if text in seen or not re.search(r"[A-Za-z]", text):
            continue
        seen.add(text)
        lines.append("QT_TRANSLATE_NOOP(%s, %s)  // Setting.json" % (c_string("SettingOpt"), c_string(text)))
    return lines


def viewer_sources():
    sources = []
    for path in sorted((TREE / "viewer").rglob("*")):
        if path.suffix not in (".cpp", ".h"):
            continue
        if "tests" in path.relative_to(TREE / "viewer").parts:
            continue
        sources.append(str(path))
    return sources


def run_lupdate(lupdate, scratch, ts_dir):
    inputs = viewer_sources() + [str(scratch)]
    for lang, locale in LANGUAGES.items():
        ts = ts_dir / ("trans_%s.ts" % lang)
        subprocess.run([lupdate, "-silent", "-locations", "none", "-no-obsolete",
                        "-source-language", "en_US", "-target-language", locale]
                       + inputs + ["-ts", str(ts)], check=True)


def unfinished_entries(ts):
    text = ts.read_text(encoding="utf-8")
    bad = []
    for match in re.finditer(r"<message>(.*?)</message>", text, re.S):
        body = match.group(1)
        translation = re.search(r"<translation([^>]*)>(.*?)</translation>|<translation[^>]*/>",
                                body, re.S)
        if (translation is None or translation.group(2) in (None, "")
                or "unfinished" in (translation.group(1) or "")):
            source = re.search(r"<source>(.*?)</source>", body, re.S)
            bad.append(source.group(1) if source else body.strip())
    return bad


def find_lupdate(given):
    if given:
        return given
    for candidate in ("lupdate", "/usr/lib/qt5/bin/lupdate",
                      "/usr/lib/x86_64-linux-gnu/qt5/bin/lupdate"):
        found = shutil.which(candidate)
        if found:
            return found
    sys.exit("lupdate not found (package qttools5-dev-tools); pass --lupdate")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="do not write; fail when the .ts files are stale or unfinished")
    parser.add_argument("--lupdate", help="path of lupdate")
    args = parser.parse_args()
    lupdate = find_lupdate(args.lupdate)
    ts_dir = HERE / "translation"

    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        scratch = tmp / "description_texts.cpp"
        scratch.write_text("// Captions of the UI descriptions.\n"
                           + "\n".join(description_texts() + setting_texts()) + "\n", encoding="utf-8")
        if not args.check:
            run_lupdate(lupdate, scratch, ts_dir)
            for lang in LANGUAGES:
                left = unfinished_entries(ts_dir / ("trans_%s.ts" % lang))
                if left:
                    print("trans_%s.ts: %d entries to translate" % (lang, len(left)))
            return 0

        copy_dir = tmp / "ts"
        copy_dir.mkdir()
        for lang in LANGUAGES:
            shutil.copy(ts_dir / ("trans_%s.ts" % lang), copy_dir)
        run_lupdate(lupdate, scratch, copy_dir)
        failed = False
        for lang in LANGUAGES:
            name = "trans_%s.ts" % lang
            if (copy_dir / name).read_bytes() != (ts_dir / name).read_bytes():
                print("%s is stale: run resources/update-translations.py" % name)
                failed = True
            for source in unfinished_entries(ts_dir / name):
                print("%s: not translated: %s" % (name, source))
                failed = True
        if not failed:
            print("translations current: %s" % ", ".join(sorted(LANGUAGES)))
        return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
