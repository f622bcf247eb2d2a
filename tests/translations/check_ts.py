#!/usr/bin/env python3
"""Checks the committed translation against the sources.

  check_ts.py LUPDATE TS_FILE SOURCE_LIST

SOURCE_LIST names the sources, one a line, and the include folders as "-I folder" lines. lupdate
runs over them into a copy of TS_FILE: a text new or changed in the sources makes the copy differ
from the committed file. The committed file must hold no unfinished, vanished or obsolete entry,
and each translation must keep its source's placeholders (%1, [PAGE#]) and carriage returns, which
the program fills in or the message boxes break lines at.
"""

import difflib
import html
import os
import re
import shutil
import subprocess
import sys
import tempfile

MESSAGE = re.compile(r"<message>(.*?)</message>", re.S)
SOURCE = re.compile(r"<source>(.*?)</source>", re.S)
TRANSLATION = re.compile(r"<translation([^>]*)>(.*?)</translation>|<translation([^>]*)/>", re.S)
PLACEHOLDERS = re.compile(r"%\d+|\[[A-Z#]+\]")
CARRIAGE_RETURN = '<byte value="xd"/>'


def text(xml):
    return html.unescape(xml.replace(CARRIAGE_RETURN, "\r"))


def faults_of(ts):
    faults = []
    for block in MESSAGE.findall(ts):
        source = text(SOURCE.search(block).group(1))
        found = TRANSLATION.search(block)
        if not found:
            faults.append(f"no translation: {source!r}")
            continue
        attributes = found.group(1) or found.group(3) or ""
        kind = re.search(r'type="(\w+)"', attributes)
        if kind:
            faults.append(f"{kind.group(1)}: {source!r}")
            continue
        translation = text(found.group(2) or "")
        if not translation:
            faults.append(f"empty translation: {source!r}")
        elif sorted(PLACEHOLDERS.findall(source)) != sorted(PLACEHOLDERS.findall(translation)):
            faults.append(f"placeholders differ: {source!r} -> {translation!r}")
        elif source.count("\r") != translation.count("\r"):
            faults.append(f"carriage returns differ: {source!r} -> {translation!r}")
    return faults


def main(lupdate, ts_file, source_list):
    with open(ts_file, encoding="utf-8") as f:
        committed = f.read()
    faults = faults_of(committed)

    with tempfile.TemporaryDirectory() as folder:
        updated_file = os.path.join(folder, os.path.basename(ts_file))
        shutil.copyfile(ts_file, updated_file)
        run = subprocess.run([lupdate, "-silent", "-locations", "none", "@" + source_list,
                              "-ts", updated_file], capture_output=True, text=True)
        if run.returncode != 0:
            faults.append(f"lupdate failed: {run.stderr.strip()}")
        else:
            with open(updated_file, encoding="utf-8") as f:
                updated = f.read()
            if updated != committed:
                diff = difflib.unified_diff(committed.splitlines(), updated.splitlines(),
                                            "committed", "from the sources", lineterm="", n=1)
                faults.append("the sources' texts differ from the committed file "
                              "(run the update_translations target and translate):\n" +
                              "\n".join(list(diff)[:60]))

    for fault in faults:
        print(fault)
    print(f"{len(MESSAGE.findall(committed))} entries, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
