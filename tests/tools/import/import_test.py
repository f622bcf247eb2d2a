#!/usr/bin/env python3
"""sonmetra-import run as a user runs it, on the shared Access files written by an independent
Access writer: every value imported is checked against the files' manifest, every refusal for its
one line, its exit status and the files it left alone, and damaged copies and a SIGKILL at random
moments for a destination that is as it was or holds whole groups."""

import hashlib
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest

IMPORT = os.environ["SONMETRA_IMPORT"]
NEWDB = os.environ["SONMETRA_NEWDB"]
VERSION = os.environ["SONMETRA_VERSION"]
FIXTURES = os.environ.get("SONMETRA_ACCESS_FIXTURES", "")
HAVE_FIXTURES = os.path.isfile(os.path.join(FIXTURES, "manifest.json"))
NEED_FIXTURES = unittest.skipUnless(
    HAVE_FIXTURES, f"the shared Access files were not found in {FIXTURES or '(no folder given)'}")


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


MANIFEST = json.loads(read_bytes(os.path.join(FIXTURES, "manifest.json"))) if HAVE_FIXTURES else {}

# The viewer's lock while its Data Management is open, held until standard input closes.
VIEWER_HOLD = """
import sqlite3, sys
viewer = sqlite3.connect(sys.argv[1], isolation_level=None)
for statement in ("PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"):
    viewer.execute(statement)
print("held", flush=True)
sys.stdin.read()
"""


def fixture(name):
    return os.path.join(FIXTURES, name)


def run(folder, *args):
    return subprocess.run([IMPORT, *args], cwd=folder, capture_output=True, timeout=300)


def snapshot(*paths):
    """Every file in the folders or files given, with its bytes' hash."""
    entries = {}
    for path in paths:
        names = sorted(os.listdir(path)) if os.path.isdir(path) else [""]
        for name in names:
            full = os.path.join(path, name) if name else path
            entries[full] = hashlib.sha256(read_bytes(full)).hexdigest()
    return entries


def manifest_table(file, table):
    return next(t for t in MANIFEST["files"][file]["tables"] if t["name"] == table)


def stored(db):
    """The groups and readings of a measurement database: {GID: (Time, Sen, Rem, Vel, Mat)} and
    {(GID, DID): Data}."""
    connection = sqlite3.connect(db)
    try:
        groups = {row[0]: row[1:] for row in connection.execute(
            "select GID, Time, Sen, Rem, Vel, Mat from [group]")}
        readings = {(g, d): v for g, d, v in connection.execute("select GID, DID, Data from data")}
        return groups, readings
    finally:
        connection.close()


def integer(text):
    return None if text is None else int(text)


def expected_groups(file):
    return {int(r["GID"]): (r["Time"], integer(r["Sen"]), r["Rem"], integer(r["Vel"]), r["Mat"])
            for r in manifest_table(file, "group")["rows"]}


def expected_reading(row, single):
    """The number stored for a manifest row: a Single's shortest decimal, a Double as stored."""
    if row["Data"] is None:
        return None
    return float(row["Data@shortest"] if single else row["Data"])


class Folder:
    def __init__(self, test):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.path = self.dir.name
        self.db = os.path.join(self.path, "Sm.mdb")

    def new_database(self, name="Sm.mdb"):
        subprocess.run([NEWDB, name], cwd=self.path, check=True, stdout=subprocess.DEVNULL)
        return self

    def sqlite(self, statement):
        connection = sqlite3.connect(self.db)
        connection.execute(statement)
        connection.commit()
        connection.close()
        return self

    def write(self, name, data):
        with open(os.path.join(self.path, name), "wb") as f:
            f.write(data)
        return os.path.join(self.path, name)


def summary_counts(stdout):
    """The left-out kinds of a summary with their counts: {"readings of no group": 2, ...}."""
    counts = {}
    for line in stdout.decode("utf-8").splitlines():
        if line.startswith("  "):
            count, rest = line.strip().split(" ", 1)
            counts[rest.split(":")[0]] = int(count)
    return counts


@NEED_FIXTURES
class FixtureTest(unittest.TestCase):
    """Each Access file imported into a new database, value by value as its manifest says."""

    def import_into_new(self, file):
        folder = Folder(self)
        before = snapshot(fixture(file))
        result = run(folder.path, fixture(file))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(snapshot(fixture(file)), before)
        return folder, result

    def test_small_files(self):
        # legacy-accdb holds legacy-small's content in the ACE 12 (Access 2007) format.
        for file, content in (("legacy-small.mdb", "legacy-small.mdb"),
                              ("legacy-accdb.accdb", "legacy-accdb.accdb")):
            with self.subTest(file):
                folder, result = self.import_into_new(file)
                groups, readings = stored(folder.db)
                self.assertEqual(groups, expected_groups(content))
                expected = {(int(r["GID"]), int(r["DID"])): expected_reading(r, True)
                            for r in manifest_table(content, "data")["rows"]}
                self.assertEqual(readings, expected)
                self.assertEqual(
                    result.stdout.decode(),
                    f"Imported 4 groups with 138 readings from {file} into Sm.mdb.\n"
                    "Group numbers (kept): 1-3, 7\nLeft out: nothing.\n")
                # What the grid's two decimals show, and no more digits than that.
                for key, value in ((1, 1), 12.3), ((1, 2), 8.05), ((1, 4), 655.35), ((1, 5), 0.8):
                    self.assertEqual(readings[key], value)
                self.assertEqual(len(groups[3][2]), 50)

    def test_edge_values_and_rows_left_out(self):
        folder, result = self.import_into_new("legacy-edge.mdb")
        groups, readings = stored(folder.db)
        # NULLs and empty texts apart, the 1850 date with its time of day, the zero day, the
        # negative and the largest group number, Sen 255, Vel 32767.
        self.assertEqual(groups, expected_groups("legacy-edge.mdb"))
        self.assertEqual(groups[3][0], "1850-06-15 08:30:00")
        self.assertEqual((groups[3][2], groups[3][4]), (None, ""))
        # The Double readings as stored; the first of the two readings numbered 5 is kept; the
        # NULL reading stays NULL.
        kept = {}
        for row in manifest_table("legacy-edge.mdb", "data")["rows"]:
            if row["DID"] is None or row["GID"] == "99":
                continue
            kept.setdefault((int(row["GID"]), int(row["DID"])), expected_reading(row, False))
        self.assertEqual(readings, kept)
        self.assertEqual(readings[(1, 5)], 2.5)
        self.assertIsNone(readings[(1, 9)])
        self.assertEqual(readings[(1, 4)], 1e-7)
        self.assertEqual(summary_counts(result.stdout), {
            "reading without a reading number": 1,
            "readings of no group": 2,
            "reading with the number of a reading before it": 1,
        })
        text = result.stdout.decode()
        self.assertIn("  2 readings of no group: group 99 reading 1, group 99 reading 2\n", text)
        self.assertIn("  1 reading with the number of a reading before it: group 1 reading 5\n",
                      text)
        self.assertIn("  1 reading without a reading number: group 1 reading (none)\n", text)
        self.assertIn("Group numbers (kept): -5, 1-3, 2147483647\n", text)

    def test_large_file(self):
        folder, result = self.import_into_new("legacy-large.mdb")
        groups, readings = stored(folder.db)
        self.assertEqual(len(groups), 501)
        self.assertEqual(groups[2], ("2020-01-01 10:00:02", 2, "组 2", 3074, "钢-2"))
        expected = {}
        for did in range(1, 65536):
            expected[(1, did)] = float("%.2f" % ((80 + ((did - 1) * 13) % 65456) / 100))
        for gid in range(2, 502):
            for did in range(1, 101):
                expected[(gid, did)] = float("%.2f" % ((100 + (gid * 31 + did * 17) % 2000) / 100))
        self.assertEqual(readings, expected)
        checksums = manifest_table("legacy-large.mdb", "data")["checksums"]
        self.assertEqual(sum(round(v * 100) for v in readings.values()),
                         int(checksums["sum_Data@2dp_in_hundredths"]))
        self.assertIn("Imported 501 groups with 115535 readings", result.stdout.decode())

    def test_numbered_on_after_the_largest(self):
        folder = Folder(self)
        self.assertEqual(run(folder.path, fixture("legacy-small.mdb")).returncode, 0)
        result = run(folder.path, fixture("legacy-edge.mdb"))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Group numbers: -5 -> 8, 1-3 -> 9-11, 2147483647 -> 12\n",
                      result.stdout.decode())
        groups, readings = stored(folder.db)
        edge = expected_groups("legacy-edge.mdb")
        for old, new in ((-5, 8), (1, 9), (2, 10), (3, 11), (2147483647, 12)):
            self.assertEqual(groups[new], edge[old])
        self.assertEqual(groups[7], expected_groups("legacy-small.mdb")[7])
        self.assertEqual(readings[(12, 65535)], 1234.5678)
        self.assertEqual(readings[(9, 3)], 12.345)

    def test_another_sonmetra_database(self):
        folder = Folder(self)
        self.assertEqual(run(folder.path, fixture("legacy-edge.mdb"), "--db", "old.mdb").returncode, 0)
        self.assertEqual(run(folder.path, fixture("legacy-small.mdb")).returncode, 0)
        before = snapshot(os.path.join(folder.path, "old.mdb"))
        result = run(folder.path, "old.mdb")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(snapshot(os.path.join(folder.path, "old.mdb")), before)
        self.assertEqual(summary_counts(result.stdout), {})
        groups, readings = stored(folder.db)
        old_groups, old_readings = stored(os.path.join(folder.path, "old.mdb"))
        renumbered = dict(zip(sorted(old_groups), range(8, 13)))
        self.assertEqual({renumbered[g]: v for g, v in old_groups.items()},
                         {g: v for g, v in groups.items() if g >= 8})
        self.assertEqual({(renumbered[g], d): v for (g, d), v in old_readings.items()},
                         {k: v for k, v in readings.items() if k[0] >= 8})

    def test_dry_run(self):
        folder = Folder(self)
        result = run(folder.path, fixture("legacy-edge.mdb"), "--dry-run")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(os.listdir(folder.path), [])
        self.assertTrue(result.stdout.startswith(
            b"Dry run: nothing was written.\nWould import 5 groups with 10 readings"))
        self.assertEqual(summary_counts(result.stdout)["readings of no group"], 2)
        folder.new_database()
        run(folder.path, fixture("legacy-small.mdb"))
        before = snapshot(folder.path)
        result = run(folder.path, fixture("legacy-small.mdb"), "--dry-run")
        self.assertIn(b"Group numbers: 1-3 -> 8-10, 7 -> 11\n", result.stdout)
        self.assertEqual(snapshot(folder.path), before)

    def test_progress(self):
        folder = Folder(self)
        result = run(folder.path, fixture("legacy-large.mdb"), "--progress")
        self.assertEqual(result.returncode, 0, result.stderr)
        lines = result.stdout.decode().splitlines()
        progress = [int(line.split()[1]) for line in lines if line.startswith("progress ")]
        self.assertEqual(progress, sorted(set(progress)))  # rising, each value once
        self.assertEqual((progress[0], progress[-1]), (0, 100))
        self.assertGreater(len(progress), 5)
        self.assertTrue(lines[len(progress)].startswith("Imported 501 groups"))


class RefusalTest(unittest.TestCase):
    """Each bad source or destination: one line on stderr that says which, exit status 1, and the
    source and the destination byte for byte as they were (or no destination at all)."""

    def check_refused(self, folder, args, message, status=1, files=()):
        before = snapshot(folder.path, *files)
        result = run(folder.path, *args)
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stdout, b"")
        lines = result.stderr.decode("utf-8").splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("sonmetra-import: "), lines[0])
        self.assertIn(message, lines[0])
        self.assertEqual(snapshot(folder.path, *files), before)

    @NEED_FIXTURES
    def test_sources_that_are_not_measurement_databases(self):
        cases = [
            ("not-ours.mdb", "not-ours.mdb holds no measurement groups: it has no table [group] "
                             "(its tables: customers, orders)"),
            ("missing-data.mdb", "missing-data.mdb holds no measurement groups: it has no table "
                                 "[data] (its tables: group)"),
            ("wrong-types.mdb", "wrong-types.mdb: column Time of table [group] is Text, not a "
                                "date and time"),
        ]
        for file, message in cases:
            for destination in ("new", "existing"):
                with self.subTest(file, destination=destination):
                    folder = Folder(self)
                    if destination == "existing":
                        folder.new_database()
                    self.check_refused(folder, [fixture(file)], message, files=[fixture(file)])

    def test_sources_of_no_kind(self):
        cases = [
            ("no such file", None, "nothing.mdb was not found"),
            ("text file", b"GID;Time\r\n1;2010\r\n", "is not a database"),
            ("empty file", b"", "is empty"),
            ("Access header only", b"\x00\x01\x00\x00Standard Jet DB\x00\x01" + b"\x5a" * 4075,
             "nothing.mdb is damaged: it ends part-way through (4096 bytes)"),
            ("SQLite without our tables", "create table notes (t)",
             "nothing.mdb holds no measurement groups: its table [group] cannot be read"),
        ]
        for name, content, message in cases:
            with self.subTest(name):
                folder = Folder(self).new_database()
                if isinstance(content, bytes):
                    folder.write("nothing.mdb", content)
                elif content:
                    connection = sqlite3.connect(os.path.join(folder.path, "nothing.mdb"))
                    connection.execute(content)
                    connection.close()
                self.check_refused(folder, ["nothing.mdb"], message)

    @NEED_FIXTURES
    def test_destinations_that_cannot_take_groups(self):
        access = read_bytes(fixture("legacy-small.mdb"))
        cases = [
            ("Access file", lambda f: f.write("Sm.mdb", access),
             "Sm.mdb in %s is a Microsoft Access (Jet) database"),
            ("SQLite without our tables",
             lambda f: f.sqlite("create table notes (t)"),
             "Sm.mdb is not a Sonmetra measurement database (no such table: group)"),
            ("text file", lambda f: f.write("Sm.mdb", b"notes\n"), "is not a database"),
            ("the source itself", lambda f: f.new_database(), "is the database to import into"),
            ("numbers used up",
             lambda f: f.new_database().sqlite("insert into [group] (GID) values (2147483647)"),
             "The group numbers of the destination end at 2147483647: 4 more groups would go "
             "beyond 2147483647; nothing was imported."),
        ]
        for name, make, message in cases:
            with self.subTest(name):
                folder = Folder(self)
                make(folder)
                source = "Sm.mdb" if name == "the source itself" else fixture("legacy-small.mdb")
                self.check_refused(folder, [source], message.replace("%s", folder.path))

    @NEED_FIXTURES
    def test_held_by_the_viewer(self):
        folder = Folder(self).new_database()
        viewer = subprocess.Popen([sys.executable, "-c", VIEWER_HOLD, folder.db],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.addCleanup(viewer.wait)
        self.addCleanup(viewer.stdout.close)
        self.addCleanup(viewer.stdin.close)
        self.assertEqual(viewer.stdout.readline(), b"held\n")
        for args in ([fixture("legacy-small.mdb")], [fixture("legacy-small.mdb"), "--dry-run"]):
            with self.subTest(args=args):
                self.check_refused(folder, args,
                                   "The database file Sm.mdb is in use by another program")
        viewer.stdin.close()
        viewer.wait()
        self.assertEqual(run(folder.path, fixture("legacy-small.mdb")).returncode, 0)

    @NEED_FIXTURES
    def test_damaged_copies(self):
        """Cut and byte-flipped copies of legacy-large: refused with a clear line and nothing
        written, or, where the damage touched only values, imported whole. Never a crash, never
        a hang (the program's own time limit ends a stuck read), never half a group."""
        original = read_bytes(fixture("legacy-large.mdb"))
        page = 4096
        copies = [(f"cut at {n}", original[:n]) for n in
                  (page * 2, page * 40, page * 300, len(original) // 2,
                   len(original) - page, 1000000, len(original) - 1)]
        chance = random.Random(24)
        for k in range(12):
            flipped = bytearray(original)
            for _ in range(chance.randint(1, 30)):
                where = chance.randrange(len(flipped)) if k % 2 else chance.randrange(page * 8)
                flipped[where] ^= chance.randrange(1, 256)
            copies.append((f"flipped {k}", bytes(flipped)))
        for name, data in copies:
            with self.subTest(name):
                folder = Folder(self).new_database()
                run(folder.path, fixture("legacy-small.mdb"))
                folder.write("damaged.mdb", data)
                before = snapshot(folder.path)
                result = run(folder.path, "damaged.mdb")
                self.assertIn(result.returncode, (0, 1), result.stderr)
                if result.returncode == 1:
                    lines = result.stderr.decode().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertIn("damaged.mdb", lines[0])
                    self.assertEqual(snapshot(folder.path), before)
                    continue
                groups, readings = stored(folder.db)
                first = result.stdout.decode().split("\n")[0].split()
                imported_groups, imported_readings = int(first[1]), int(first[4])
                self.assertEqual(len(groups), 4 + imported_groups)
                self.assertEqual(len(readings), 138 + imported_readings)
                connection = sqlite3.connect(folder.db)
                self.assertEqual(connection.execute("pragma integrity_check").fetchone(), ("ok",))
                connection.close()

    def test_reading_that_never_finishes(self):
        """A source whose reading blocks for good (here a named pipe that a writer holds open and
        never writes to) ends at the program's own time limit with one line, nothing written."""
        folder = Folder(self).new_database()
        pipe = os.path.join(folder.path, "stuck.mdb")
        os.mkfifo(pipe)
        writer = os.open(pipe, os.O_RDWR)
        self.addCleanup(os.close, writer)
        before = snapshot(folder.db)
        result = run(folder.path, "stuck.mdb")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertEqual(result.stderr.decode(),
                         "sonmetra-import: stuck.mdb is damaged: reading it did not finish.\n")
        self.assertEqual(snapshot(folder.db), before)

    def test_wrong_usage(self):
        folder = Folder(self)
        cases = [
            ([], "no source database given"),
            (["a.mdb", "b.mdb"], "one source database at a time"),
            (["a.mdb", "--colour"], "Unknown option 'colour'"),
            (["a.mdb", "--db"], "Missing value after '--db'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.check_refused(folder, args, message, status=2)

    def test_help_and_version(self):
        folder = Folder(self)
        for args in (["--help"], ["-h"]):
            result = run(folder.path, *args)
            self.assertEqual(result.returncode, 0)
            self.assertTrue(result.stdout.startswith(
                b"Usage: sonmetra-import SOURCE [--db PATH] [--dry-run] [--progress]\n"))
        for args in (["--version"], ["-v"]):
            result = run(folder.path, *args)
            self.assertEqual(result.returncode, 0)
            self.assertEqual(result.stdout.decode(), f"sonmetra-import {VERSION}\n")
        self.assertEqual(os.listdir(folder.path), [])


@NEED_FIXTURES
class CrashTest(unittest.TestCase):
    """An import killed by SIGKILL at random moments: the destination holds what it held, or
    that and every imported group whole; SQLite's journal undoes the rest at the next open."""

    def test_killed_at_random_moments(self):
        folder = Folder(self).new_database()
        self.assertEqual(run(folder.path, fixture("legacy-small.mdb")).returncode, 0)
        original = stored(folder.db)
        started = time.monotonic()
        self.assertEqual(run(folder.path, fixture("legacy-large.mdb"), "--db", "timed.mdb")
                         .returncode, 0)
        whole = time.monotonic() - started
        chance = random.Random(7)
        outcomes = set()
        for k in range(12):
            with self.subTest(k):
                child = subprocess.Popen([IMPORT, fixture("legacy-large.mdb")], cwd=folder.path,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                time.sleep(chance.uniform(0, whole * 1.2))
                child.send_signal(signal.SIGKILL)
                child.wait()
                groups, readings = stored(folder.db)
                connection = sqlite3.connect(folder.db)
                self.assertEqual(connection.execute("pragma integrity_check").fetchone(), ("ok",))
                connection.close()
                if len(groups) == len(original[0]):
                    self.assertEqual((groups, readings), original)
                    outcomes.add("as it was")
                    continue
                outcomes.add("imported")
                # Every group added, each with all its readings; the next run adds on after them.
                added = {g for g in groups if g not in original[0]}
                self.assertEqual(len(added) % 501, 0)
                counts = {}
                for (g, _), _ in readings.items():
                    counts[g] = counts.get(g, 0) + 1
                big = sorted(g for g in added if counts.get(g) == 65535)
                self.assertEqual(len(big), len(added) // 501)
                self.assertTrue(all(counts.get(g) == 100 for g in added if g not in big))


if __name__ == "__main__":
    unittest.main()
