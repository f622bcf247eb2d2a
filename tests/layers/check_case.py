#!/usr/bin/env python3
"""Runs check-layers on a copy of the fixture tree with one kind of fault put in, and compares its
exit code and its lines with the ones that fault must give.

  check_case.py CHECK_LAYERS FIXTURE CASE
"""

import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def append(text):
    return lambda content: content + text


def replace(old, new):
    def edit(content):
        # A fixture edited without its cases would otherwise test nothing.
        if old not in content:
            sys.exit(f"the fixture no longer holds {old!r}")
        return content.replace(old, new)
    return edit


NOT_ALLOWED = "which {}/README.md does not allow"

# case -> (file -> edit, exit code, lines printed)
CASES = {
    # Own-folder, root-relative and unbuilt moc includes, units nested in units, a subfolder that
    # is no unit, Qt and generator-expression links and a wrapped Depends line all pass.
    "clean": ({}, 0, [
        "check-layers: 6 units, 12 includes and 11 links between them, all allowed by their READMEs",
    ]),
    "upward_include": ({
        "src/link/Link.cpp": append('#include "app/Window.h"\n'),
        "src/link/detail/Frame.h": append("#include <app/Window.h>\n"),
    }, 1, [
        "src/link/Link.cpp: includes app/Window.h (src/app), " + NOT_ALLOWED.format("src/link"),
        "src/link/detail/Frame.h: includes app/Window.h (src/app), " + NOT_ALLOWED.format("src/link"),
    ]),
    "upward_link": ({
        "src/link/CMakeLists.txt": replace("PRIVATE demo_link_detail", "PRIVATE demo_link_detail demo_app"),
        "src/link/detail/CMakeLists.txt": replace("demo_codec)", "demo_codec $<$<CONFIG:Debug>:demo_app>)"),
    }, 1, [
        "src/link/CMakeLists.txt: links demo_app (src/app), " + NOT_ALLOWED.format("src/link"),
        "src/link/detail/CMakeLists.txt: links demo_app (src/app), " + NOT_ALLOWED.format("src/link"),
    ]),
    # Both READMEs allow it, so only the loop is wrong, and each side is told.
    "mutual": ({
        "src/link/README.md": replace("(the `Light`)", "(the `Light`), `readings/`"),
        "src/link/Link.cpp": append('#include "readings/Table.h"\n'),
    }, 1, [
        "src/link/Link.cpp: includes readings/Table.h (src/readings), "
        "but src/readings depends on src/link in turn (src/readings -> src/link)",
        "src/readings/Table.cpp: includes link/Link.h (src/link), "
        "but src/link depends on src/readings in turn (src/link -> src/readings)",
        "src/readings/CMakeLists.txt: links demo_link (src/link), "
        "but src/link depends on src/readings in turn (src/link -> src/readings)",
    ]),
    "loop_of_three": ({
        "src/link/README.md": replace("(the `Light`)", "(the `Light`), `tools/sim`"),
        "src/link/Link.cpp": append('#include "sim/Sim.h"\n'),
        "tools/sim/README.md": replace("Qt Core and", "`src/readings`, Qt Core and"),
        "tools/sim/Sim.h": append('#include "readings/Table.h"\n'),
    }, 1, [
        "src/link/Link.cpp: includes sim/Sim.h (tools/sim), "
        "but tools/sim depends on src/link in turn (tools/sim -> src/readings -> src/link)",
        "src/readings/Table.cpp: includes link/Link.h (src/link), "
        "but src/link depends on src/readings in turn (src/link -> tools/sim -> src/readings)",
        "src/readings/CMakeLists.txt: links demo_link (src/link), "
        "but src/link depends on src/readings in turn (src/link -> tools/sim -> src/readings)",
        "tools/sim/Sim.h: includes readings/Table.h (src/readings), "
        "but src/readings depends on tools/sim in turn (src/readings -> src/link -> tools/sim)",
    ]),
    "code_without_readme": ({
        "src/report/Report.cpp": append('#include "readings/Table.h"\n'),
        "src/store/README.md": append("# store\n\nThe database.\n"),
        "src/store/Store.h": append("#pragma once\n"),
        "src/main.cpp": append("int main() { return 0; }\n"),
    }, 1, [
        "src: holds code, which belongs in a folder with a README.md",
        "src/report: holds code but has no README.md with a Depends line",
        "src/store/README.md: has no Depends line, yet src/store holds code",
    ]),
    "unknown_folder": ({
        "src/app/README.md": replace("`readings/`", "`reading/`"),
    }, 1, [
        "src/app/README.md: `reading/` in its Depends line names no folder with a README.md",
        "src/app/Window.cpp: includes readings/Table.h (src/readings), " + NOT_ALLOWED.format("src/app"),
        "src/app/CMakeLists.txt: links demo_readings (src/readings), " + NOT_ALLOWED.format("src/app"),
    ]),
}


def main(check_layers, fixture, case):
    if case not in CASES:
        sys.exit(f"no case {case!r}; the cases are {', '.join(CASES)}")
    edits, expected_code, expected_lines = CASES[case]
    with tempfile.TemporaryDirectory() as work:
        tree = Path(work) / "tree"
        shutil.copytree(fixture, tree)
        for name, edit in edits.items():
            path = tree / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(edit(path.read_text() if path.exists() else ""))
        run = subprocess.run([sys.executable, check_layers, str(tree)], capture_output=True, text=True)
    print(run.stdout + run.stderr, end="")
    lines = run.stdout.splitlines()
    if run.returncode != expected_code or sorted(lines) != sorted(expected_lines):
        print(f"\nexpected exit code {expected_code} and these lines:", *expected_lines, sep="\n")
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    sys.exit(main(*sys.argv[1:]))
