#!/usr/bin/env python3
"""Installs a build tree into a staging folder and checks it as a desktop would see it.

  test_install.py BUILD_DIR SOURCE_DIR VERSION

Runs `cmake --install BUILD_DIR --prefix /usr` with DESTDIR set to a fresh temporary folder, then
checks the programs, the desktop entry, the AppStream metainfo, the icon, the man pages, the
Debian changelog and the menu launcher, which is run with HOME set to a temporary folder.
"""

import configparser
import gzip
import os
import pathlib
import shlex
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

BUILD, SOURCE, VERSION = sys.argv[1:4]
PREFIX = "/usr"
APP_ID = "org.sonmetra.Sonmetra"

# Every program the package installs in bin/, each with its man page.
PROGRAMS = [
    "sonmetra",
    "sonmetra-newdb",
    "sonmetra-export",
    "sonmetra-import",
    "sonmetra-ports",
    "sonmetra-gauge-sim",
]

SQLITE_HEADER = b"SQLite format 3\0"


def content(path):
    """The bytes of the file at path, or None where there is none."""
    return pathlib.Path(path).read_bytes() if os.path.exists(path) else None


def without_display(environment):
    """The environment with no display of any kind, as on a server or in a plain terminal."""
    return {k: v for k, v in environment.items()
            if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="packaging-")
        cls.destdir = os.path.join(cls.work, "destdir")
        install = subprocess.run(
            ["cmake", "--install", BUILD, "--prefix", PREFIX],
            env=dict(os.environ, DESTDIR=cls.destdir), capture_output=True, text=True)
        if install.returncode != 0:
            raise RuntimeError("cmake --install failed:\n" + install.stdout + install.stderr)
        cls.root = cls.destdir + PREFIX

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def staged(self, installed_path):
        """Where a path of the installed system lies in the staging folder."""
        self.assertTrue(os.path.isabs(installed_path), installed_path)
        return self.destdir + installed_path

    def man_page(self, program):
        return os.path.join(self.root, "share/man/man1", program + ".1.gz")

    def desktop_entry(self):
        path = os.path.join(self.root, "share/applications", APP_ID + ".desktop")
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        with open(path, encoding="utf-8") as f:
            entry.read_file(f)
        return path, entry["Desktop Entry"]

    def metainfo(self):
        path = os.path.join(self.root, "share/metainfo", APP_ID + ".metainfo.xml")
        return path, ElementTree.parse(path).getroot()

    # --- the programs and their man pages

    def test_bin_holds_exactly_the_programs(self):
        self.assertEqual(sorted(os.listdir(os.path.join(self.root, "bin"))), sorted(PROGRAMS))

    def test_programs_answer_version_and_help_without_a_display(self):
        environment = dict(without_display(os.environ), LC_ALL="C")
        for program in PROGRAMS:
            path = os.path.join(self.root, "bin", program)
            with self.subTest(program=program):
                self.assertTrue(os.access(path, os.X_OK), path + " is not executable")
                version = subprocess.run([path, "--version"], env=environment,
                                         capture_output=True, text=True, timeout=30)
                self.assertEqual((version.returncode, version.stdout, version.stderr),
                                 (0, f"{program} {VERSION}\n", ""))
                usage = subprocess.run([path, "--help"], env=environment,
                                       capture_output=True, text=True, timeout=30)
                self.assertEqual((usage.returncode, usage.stderr), (0, ""))
                self.assertTrue(usage.stdout.startswith("Usage: "), usage.stdout)
                self.assertIn(program, usage.stdout.splitlines()[0])

    def test_programs_speak_the_language_of_the_locale_or_of_lang(self):
        base = {k: v for k, v in without_display(os.environ).items()
                if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
        cases = [
            ("LANG zh_CN", dict(base, LANG="zh_CN.UTF-8"), [], "用法"),
            ("LC_ALL zh_TW over LANG en", dict(base, LC_ALL="zh_TW.UTF-8", LANG="en_US.UTF-8"), [],
             "用法"),
            ("LC_ALL C over LANG zh_CN", dict(base, LC_ALL="C", LANG="zh_CN.UTF-8"), [], "Usage: "),
            ("--lang zh_CN in C", dict(base, LC_ALL="C"), ["--lang", "zh_CN"], "用法"),
            ("--lang en in zh_CN", dict(base, LANG="zh_CN.UTF-8"), ["--lang=en"], "Usage: "),
        ]
        for program in PROGRAMS:
            for name, environment, options, first in cases:
                with self.subTest(program=program, case=name):
                    usage = subprocess.run([os.path.join(self.root, "bin", program), *options,
                                            "--help"], env=environment, capture_output=True,
                                           text=True, timeout=30)
                    self.assertEqual((usage.returncode, usage.stderr), (0, ""))
                    self.assertTrue(usage.stdout.startswith(first), usage.stdout)

    def test_one_man_page_per_program_parsing_without_warnings(self):
        pages = sorted(os.listdir(os.path.join(self.root, "share/man/man1")))
        self.assertEqual(pages, sorted(p + ".1.gz" for p in PROGRAMS))
        for program in PROGRAMS:
            with self.subTest(program=program):
                with gzip.open(self.man_page(program), "rt", encoding="utf-8") as f:
                    source = f.read()
                title = source.splitlines()[0]
                self.assertTrue(title.startswith(".TH " + program.upper().replace("-", "\\-")),
                                title)
                self.assertIn(f'"Sonmetra {VERSION}"', title)
                self.assertIn("\n.SH NAME\n" + program.replace("-", "\\-") + " \\- ", source)
                rendered = subprocess.run(["groff", "-man", "-ww", "-z", "-Tutf8"], input=source,
                                          capture_output=True, text=True)
                self.assertEqual((rendered.returncode, rendered.stderr), (0, ""))

    # --- the desktop entry, the icon and the metainfo

    def test_desktop_entry_is_valid_and_points_at_installed_files(self):
        path, entry = self.desktop_entry()
        validation = subprocess.run(["desktop-file-validate", path], capture_output=True, text=True)
        self.assertEqual((validation.returncode, validation.stdout + validation.stderr), (0, ""))

        command = shlex.split(entry["Exec"])
        launcher = self.staged(command[0])
        self.assertTrue(os.access(launcher, os.X_OK), entry["Exec"])
        self.assertTrue(launcher.startswith(os.path.join(self.root, "libexec") + os.sep), launcher)
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertTrue(os.path.isfile(os.path.join(
            self.root, "share/icons/hicolor/scalable/apps", entry["Icon"] + ".svg")))
        self.assertIn("Science", entry["Categories"].split(";"))

    def test_icon_is_a_square_svg(self):
        root = ElementTree.parse(os.path.join(
            self.root, "share/icons/hicolor/scalable/apps", APP_ID + ".svg")).getroot()
        self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        _, _, width, height = root.get("viewBox").split()
        self.assertEqual(width, height)

    def test_desktop_entry_and_metainfo_speak_chinese(self):
        _, entry = self.desktop_entry()
        for key in ("Name", "GenericName", "Comment", "Keywords"):
            with self.subTest(key=key):
                self.assertRegex(entry.get(key + "[zh_CN]", ""), "[\u4e00-\u9fff]")
        _, component = self.metainfo()
        chinese = "{http://www.w3.org/XML/1998/namespace}lang"
        for tag in ("name", "summary"):
            with self.subTest(tag=tag):
                self.assertTrue(any(e.get(chinese) == "zh-CN" for e in component.iter(tag)))
        for screenshot in component.iter("screenshot"):
            with self.subTest(screenshot=screenshot.findtext("image")):
                self.assertEqual(sorted(c.get(chinese, "") for c in screenshot.iter("caption")),
                                 ["", "zh-CN"])

    def test_metainfo_is_valid_and_names_this_package(self):
        path, component = self.metainfo()
        validation = subprocess.run(["appstreamcli", "validate", "--no-net", path],
                                    capture_output=True, text=True)
        self.assertEqual(validation.returncode, 0, validation.stdout + validation.stderr)

        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), APP_ID + ".desktop")
        self.assertEqual(sorted(b.text for b in component.iter("binary")), sorted(PROGRAMS))
        self.assertEqual(component.find("releases/release").get("version"), VERSION)
        for image in component.iter("image"):
            with self.subTest(screenshot=image.text):
                self.assertTrue(os.path.isfile(
                    os.path.join(SOURCE, "docs", os.path.basename(image.text))))

    def test_debian_changelog_starts_with_this_version(self):
        with gzip.open(os.path.join(self.root, "share/doc/sonmetra/changelog.gz"), "rt") as f:
            first = f.readline()
        self.assertTrue(first.startswith(f"sonmetra ({VERSION}) "), first)
        self.assertTrue(os.path.isfile(os.path.join(self.root, "share/doc/sonmetra/copyright")))

    # --- the launcher the menu entry starts

    def launcher(self):
        _, entry = self.desktop_entry()
        return self.staged(shlex.split(entry["Exec"])[0])

    def fresh_home(self):
        home = tempfile.mkdtemp(prefix="home-", dir=self.work)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        environment = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime)
        return home, environment

    def assert_empty_database(self, path):
        with open(path, "rb") as f:
            self.assertEqual(f.read(len(SQLITE_HEADER)), SQLITE_HEADER)
        connection = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
        try:
            tables = {row[0] for row in connection.execute(
                "select name from sqlite_master where type = 'table'")}
            self.assertLessEqual({"group", "data"}, tables)
            self.assertEqual(connection.execute("select count(*) from [group]").fetchone(), (0,))
        finally:
            connection.close()

    def test_launcher_prepares_the_folder_and_leaves_what_is_there(self):
        def nothing(home):
            pass

        def folder_alone(home):
            os.mkdir(os.path.join(home, "Sonmetra"))

        def database(home):
            folder_alone(home)
            path = os.path.join(home, "Sonmetra", "Sm.mdb")
            pathlib.Path(path).write_bytes(SQLITE_HEADER + b"a database with its saved groups")
            os.utime(path, (1_000_000_000, 1_000_000_000))

        def folder(home):
            os.makedirs(os.path.join(home, "Sonmetra", "Sm.mdb"))
            pathlib.Path(home, "Sonmetra", "Sm.mdb", "inside").write_text("kept")

        def link_to_nowhere(home):
            folder_alone(home)
            os.symlink(os.path.join(home, "elsewhere", "Sm.mdb"),
                       os.path.join(home, "Sonmetra", "Sm.mdb"))

        def link_to_database(home):
            folder_alone(home)
            target = os.path.join(home, "shared.mdb")
            pathlib.Path(target).write_bytes(SQLITE_HEADER + b"the shared database")
            os.symlink(target, os.path.join(home, "Sonmetra", "Sm.mdb"))

        def folder_on_unmounted_drive(home):
            os.symlink(os.path.join(home, "drive", "Sonmetra"), os.path.join(home, "Sonmetra"))

        def file_named_like_the_folder(home):
            pathlib.Path(home, "Sonmetra").write_text("notes")

        def snapshot(path):
            """What stands at path, down to the bytes and the time stamp."""
            if os.path.islink(path):
                return ("link", os.readlink(path), content(path))
            if os.path.isdir(path):
                return ("folder", sorted(os.listdir(path)))
            return ("file", os.stat(path).st_mtime_ns, content(path))

        # A desktop notification is recorded by a notify-send of this test's own, one argument
        # a line.
        notifier = tempfile.mkdtemp(prefix="notifier-", dir=self.work)
        pathlib.Path(notifier, "notify-send").write_text(
            "#!/bin/sh\nprintf '%s\\n' \"$@\" >> \"$NOTIFIED\"\n")
        os.chmod(os.path.join(notifier, "notify-send"), 0o755)

        # (case, what stands in the home folder before the first start, whether the launcher
        # is to create the database, why it refuses to start the viewer ({home} for the home
        # folder) or None)
        cases = [
            ("first start", nothing, True, None),
            ("folder without database", folder_alone, True, None),
            ("existing database", database, False, None),
            ("folder named Sm.mdb", folder, False, None),
            ("dangling link named Sm.mdb", link_to_nowhere, False, None),
            ("link to a database", link_to_database, False, None),
            ("folder a link to an unmounted drive", folder_on_unmounted_drive, False,
             "{home}/Sonmetra is a link to {home}/drive/Sonmetra, which is not there. Connect "
             "or mount the drive it is on, then start Sonmetra again."),
            ("file in the folder's place", file_named_like_the_folder, False,
             "The working folder {home}/Sonmetra cannot be made: File exists."),
        ]
        for case, prepare, creates, refusal in cases:
            with self.subTest(case=case):
                home, environment = self.fresh_home()
                prepare(home)
                notified = os.path.join(home, "runtime", "notified")
                # The system's own words in a refusal, as mkdir gives them, in one language.
                environment.update(NOTIFIED=notified, LC_ALL="C",
                                   PATH=notifier + os.pathsep + environment["PATH"])
                database_path = os.path.join(home, "Sonmetra", "Sm.mdb")
                # A refused start leaves the folder, even a link to nowhere, as it stands.
                watched = os.path.join(home, "Sonmetra") if refusal else database_path
                before = None if creates else snapshot(watched)

                # --version reaches the viewer only when the arguments are passed on.
                started = subprocess.run([self.launcher(), "--version"],
                                         env=without_display(environment),
                                         capture_output=True, text=True, timeout=30)
                if refusal:
                    reason = refusal.format(home=home)
                    self.assertEqual((started.returncode, started.stdout, started.stderr),
                                     (1, "", f"sonmetra: {reason}\n"))
                    self.assertEqual(content(notified).decode().splitlines(), [
                        "--app-name=Sonmetra", f"--icon={APP_ID}", "--urgency=critical",
                        "Sonmetra cannot start", reason])
                else:
                    self.assertEqual((started.returncode, started.stdout, started.stderr),
                                     (0, f"sonmetra {VERSION}\n", ""))
                    self.assertIsNone(content(notified))
                if creates:
                    self.assert_empty_database(database_path)
                else:
                    self.assertEqual(snapshot(watched), before)
                # Nothing but the working folder lands in the home folder's root.
                self.assertEqual(sorted(set(os.listdir(home)) - {"runtime", "shared.mdb"}),
                                 ["Sonmetra"])

    def test_launcher_runs_the_installed_viewer_in_the_folder(self):
        home, environment = self.fresh_home()
        viewer = subprocess.Popen([self.launcher()], env=environment,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        try:
            # The launcher execs the viewer, so the process becomes the viewer where it stands.
            expected = (os.path.join(self.root, "bin", "sonmetra"), os.path.join(home, "Sonmetra"))
            seen = None
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and viewer.poll() is None:
                try:
                    seen = (os.readlink(f"/proc/{viewer.pid}/exe"),
                            os.readlink(f"/proc/{viewer.pid}/cwd"))
                except FileNotFoundError:
                    break
                if seen == expected:
                    break
                time.sleep(0.05)
            if viewer.poll() is not None:
                self.fail("the viewer ended with status %d: %r"
                          % (viewer.returncode, viewer.communicate()))
            self.assertEqual(seen, expected)
            self.assert_empty_database(os.path.join(home, "Sonmetra", "Sm.mdb"))
        finally:
            if viewer.poll() is None:
                viewer.send_signal(signal.SIGTERM)
            viewer.communicate(timeout=30)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
