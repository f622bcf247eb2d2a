#!/usr/bin/env python3
"""sonmetra-export run as a user runs it: on measurement databases made by sonmetra-newdb (and on
foreign files), its CSV read back with the csv module, its PDF with pdftotext, every refusal
checked for its one line, its exit status and the files it left alone."""

import csv
import hashlib
import io
import os
import sqlite3
import subprocess
import sys
import tempfile
import time
import unittest
from xml.etree import ElementTree

EXPORT = os.environ["SONMETRA_EXPORT"]
NEWDB = os.environ["SONMETRA_NEWDB"]
VERSION = os.environ["SONMETRA_VERSION"]

# Material and comments as technicians type them, and as the CSV must carry them.
AWKWARD_TEXTS = [
    'pipe "A", north',
    "two\nlines",
    "windows\r\nbreak",
    "钢管 壁厚",
    " leading and trailing ",
    "",
]


# The viewer's lock while its Data Management is open, held until standard input closes. With a
# second argument it is asked for once, without waiting, when a line comes on standard input; a
# refusal is printed instead.
VIEWER_HOLD = """
import sqlite3, sys
at_once = len(sys.argv) > 2
if at_once:
    sys.stdin.readline()
viewer = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0 if at_once else 5.0)
try:
    for statement in ("PRAGMA locking_mode = EXCLUSIVE", "BEGIN EXCLUSIVE", "COMMIT"):
        viewer.execute(statement)
except sqlite3.OperationalError as refusal:
    print(refusal, flush=True)
    sys.exit(1)
print("held", flush=True)
sys.stdin.read()
"""

# Another program reading the file, as a backup tool does: one read transaction, held until
# standard input closes.
READER_HOLD = """
import sqlite3, sys
reader = sqlite3.connect(sys.argv[1], isolation_level=None)
reader.execute("BEGIN")
reader.execute("select count(*) from [data]").fetchall()
print("reading", flush=True)
sys.stdin.read()
"""


def open_files(pid, prefix):
    """The files the process holds open whose paths begin with prefix."""
    fds = f"/proc/{pid}/fd"
    paths = []
    try:
        names = os.listdir(fds)
    except FileNotFoundError:  # the process has ended
        return []
    for fd in names:
        try:
            paths.append(os.readlink(os.path.join(fds, fd)))
        except FileNotFoundError:
            pass
    return [path for path in paths if path.startswith(prefix)]


def hold(test, script, db, *args):
    """Runs one of the holding scripts on db; it lets go when the test ends."""
    holder = subprocess.Popen([sys.executable, "-c", script, db, *args], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE)
    test.addCleanup(holder.wait)
    test.addCleanup(holder.stdin.close)
    return holder


def run(folder, *args, env=None):
    return subprocess.run([EXPORT, *args], cwd=folder, capture_output=True, timeout=120, env=env)


def headless_env():
    """No display and no platform named: the PDF must come all the same."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    return env


def read_csv(data):
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


def snapshot(folder):
    """Every entry of the folder with its bytes' hash and modification time."""
    entries = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and not os.path.islink(path):
            with open(path, "rb") as f:
                entries[name] = (hashlib.sha256(f.read()).hexdigest(), os.stat(path).st_mtime_ns)
        else:
            entries[name] = os.readlink(path) if os.path.islink(path) else "folder"
    return entries


class Folder:
    """A temporary folder with a measurement database made by the real sonmetra-newdb."""

    def __init__(self, test):
        self.dir = tempfile.TemporaryDirectory()
        test.addCleanup(self.dir.cleanup)
        self.path = self.dir.name
        self.db = os.path.join(self.path, "Sm.mdb")

    def new_database(self):
        subprocess.run([NEWDB, self.db], check=True, capture_output=True)
        return self

    def foreign_database(self):
        """The measurement tables as another tool makes them: no constraints, no triggers."""
        with sqlite3.connect(self.db) as c:
            c.execute("create table [group] (GID INTEGER, Time DATETIME, Sen TINYINT, Rem TEXT, "
                      "Vel SMALLINT, Mat TEXT)")
            c.execute("create table [data] (GID INTEGER, DID INTEGER, Data REAL)")
        return self

    def group(self, gid, time="2010-03-05 14:05:09", sen=1, rem="", vel=5920, mat="steel",
              readings=()):
        with sqlite3.connect(self.db) as c:
            c.execute("insert into [group] (GID, Time, Sen, Rem, Vel, Mat) values (?,?,?,?,?,?)",
                      (gid, time, sen, rem, vel, mat))
            c.executemany("insert into [data] (GID, DID, Data) values (?,?,?)",
                          [(gid, did, value) for did, value in enumerate(readings, start=1)])
        return self

    def write(self, name, data):
        with open(os.path.join(self.path, name), "wb") as f:
            f.write(data)


class ListTest(unittest.TestCase):
    def test_groups_as_the_grid_holds_them(self):
        folder = Folder(self).new_database()
        expected = [["ID", "Time", "Velocity (m/s)", "Sensor", "Material", "Comments", "Readings"]]
        cases = [
            # gid, stored time, sensor code, velocity, material, comments, readings
            (-5, "1999-12-31 23:59:59", 0, -32768, "cast iron", "negative number", [1.0]),
            (1, "2010-3-5 14:05:09", 1, 5920, "steel", "", [12.3, 8.05]),
            (2, "2010-03-05", 2, 3250, "aluminium", "date alone", []),
            (3, "2026-12-13 8:5", 3, 32767, "brass", "time without seconds", [0.0] * 25),
            (7, "2011-01-02 03:04:05", 200, 1, "unknown sensor", "code outside the table", [5.5]),
        ]
        iso = {-5: "1999-12-31 23:59:59", 1: "2010-03-05 14:05:09", 2: "2010-03-05 00:00:00",
               3: "2026-12-13 08:05:00", 7: "2011-01-02 03:04:05"}
        sensors = {0: "", 1: "5MHz", 2: "2MHz", 3: "10MHz", 200: ""}
        for k, text in enumerate(AWKWARD_TEXTS):
            cases.append((10 + k, "2012-6-7 1:02:03", 1, 5000, text, text, [1.5]))
            iso[10 + k] = "2012-06-07 01:02:03"
        for gid, time, sen, vel, mat, rem, readings in cases:
            folder.group(gid, time=time, sen=sen, vel=vel, mat=mat, rem=rem, readings=readings)
            expected.append([str(gid), iso[gid], str(vel), sensors[sen], mat, rem,
                             str(len(readings))])
        # NULLs a foreign tool may leave in columns the list only shows: empty fields.
        folder.group(99, time=None, sen=None, vel=None, mat=None, rem=None)
        expected.append(["99", "", "", "", "", "", "0"])

        before = snapshot(folder.path)
        result = run(folder.path, "list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        self.assertEqual(read_csv(result.stdout), expected)
        # RFC 4180: CR LF ends every record, the line breaks inside quoted fields stay as typed.
        self.assertTrue(result.stdout.startswith(b"ID,Time,Velocity (m/s),Sensor,Material,"
                                                 b"Comments,Readings\r\n"))
        self.assertTrue(result.stdout.endswith(b"99,,,,,,0\r\n"))
        self.assertEqual(snapshot(folder.path), before)

    def test_empty_database(self):
        folder = Folder(self).new_database()
        result = run(folder.path, "list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"ID,Time,Velocity (m/s),Sensor,Material,Comments,"
                                        b"Readings\r\n")

    def test_foreign_time_as_day_number(self):
        folder = Folder(self).foreign_database().group(4, time=40242.5869097222, readings=[1])
        result = run(folder.path, "list")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_csv(result.stdout)[1][1], "2010-03-05 14:05:09")


class CsvTest(unittest.TestCase):
    # Stored value, as written; what the viewer saves has two decimals, what others store keeps
    # its own digits.
    READINGS = [
        (12.3, "12.30"),
        (8.05, "8.05"),
        (12.345, "12.345"),
        (0.0, "0.00"),
        (655.35, "655.35"),
        (0.005, "0.005"),
        (-1.5, "-1.50"),
        (1e-7, "0.0000001"),
        (7, "7.00"),
        (123456789.125, "123456789.125"),
    ]

    def test_readings_as_stored(self):
        folder = Folder(self).new_database()
        folder.group(5, readings=[value for value, _ in self.READINGS])
        folder.group(6, readings=[99.0])  # another group's readings stay out
        expected = [["No.", "Thickness (mm)"]] + [
            [str(k), text] for k, (_, text) in enumerate(self.READINGS, start=1)]

        to_stdout = run(folder.path, "csv", "5")
        self.assertEqual(to_stdout.returncode, 0, to_stdout.stderr)
        self.assertEqual(read_csv(to_stdout.stdout), expected)
        for (value, _), row in zip(self.READINGS, read_csv(to_stdout.stdout)[1:]):
            self.assertEqual(float(row[1]), value)

        to_file = run(folder.path, "csv", "5", "-o", "readings.csv")
        self.assertEqual(to_file.returncode, 0, to_file.stderr)
        self.assertEqual(to_file.stdout, b"")
        with open(os.path.join(folder.path, "readings.csv"), "rb") as f:
            self.assertEqual(f.read(), to_stdout.stdout)

    def test_numbered_in_order_of_their_numbers(self):
        folder = Folder(self).foreign_database().group(8)
        with sqlite3.connect(folder.db) as c:
            c.executemany("insert into [data] values (8, ?, ?)", [(30, 3.0), (10, 1.0), (20, 2.0)])
        result = run(folder.path, "csv", "8")
        self.assertEqual(read_csv(result.stdout)[1:], [["1", "1.00"], ["2", "2.00"], ["3", "3.00"]])

    def test_group_without_readings(self):
        folder = Folder(self).new_database().group(9)
        result = run(folder.path, "csv", "9")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"No.,Thickness (mm)\r\n")

    def test_output_replaced_whole(self):
        folder = Folder(self).new_database().group(1, readings=[1.25])
        folder.write("out.csv", b"an older export, much longer than the new one\r\n" * 100)
        result = run(folder.path, "--db", "Sm.mdb", "-o", "out.csv", "csv", "1")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(folder.path, "out.csv"), "rb") as f:
            self.assertEqual(f.read(), b"No.,Thickness (mm)\r\n1,1.25\r\n")
        self.assertEqual(sorted(os.listdir(folder.path)), ["Sm.mdb", "out.csv"])


def pdf_words(path):
    """(page, word, xMin, yMin) of every word, from pdftotext -bbox."""
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, check=True,
                          text=True).stdout
    root = ElementTree.fromstring(html)
    words = []
    for number, page in enumerate(root.iter("{http://www.w3.org/1999/xhtml}page"), start=1):
        for word in page.iter("{http://www.w3.org/1999/xhtml}word"):
            words.append((number, word.text, float(word.get("xMin")), float(word.get("yMin"))))
    return words


class PdfTest(unittest.TestCase):
    def test_report_of_a_group(self):
        folder = Folder(self).new_database()
        readings = [10 + k * 0.25 for k in range(81)]
        folder.group(4, time="2010-3-5 14:05:09", sen=2, vel=5920, mat="钢管", rem="north, \"A\"",
                     readings=readings)
        before = snapshot(folder.path)
        result = run(folder.path, "pdf", "4", "-o", "report.pdf", env=headless_env())
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout + result.stderr, b"")
        after = snapshot(folder.path)
        self.assertEqual(after.pop("report.pdf") is not None, True)
        self.assertEqual(after, before)

        words = pdf_words(os.path.join(folder.path, "report.pdf"))
        self.assertEqual({page for page, *_ in words}, {1, 2})
        text = " ".join(word for _, word, *_ in words)
        for expected in ["Data Report", "Sonmetra for THICKNESS GUAGE", "Total Page: 2",
                         "Sensor: 2MHz", "Velocity: 5920 m/s", "Material: 钢管",
                         "Comments: north, \"A\"", "Time: 2010-3-5 14:05:09"]:
            self.assertIn(expected, text)
        place = {(page, word): (x, y) for page, word, x, y in words}
        # Eighty rows a page in four columns of twenty, down and then across; reading 81 alone
        # on page 2, where reading 1 stands on page 1.
        self.assertIn((2, "[81]"), place)
        self.assertEqual(place[(2, "[81]")][1], place[(1, "[1]")][1])
        self.assertAlmostEqual(place[(2, "[81]")][0], place[(1, "[1]")][0], delta=10)
        self.assertLess(place[(1, "[1]")][1], place[(1, "[2]")][1])
        self.assertEqual(place[(1, "[1]")][1], place[(1, "[21]")][1])
        self.assertLess(place[(1, "[1]")][0], place[(1, "[21]")][0])
        self.assertLess(place[(1, "Report")][1], place[(1, "[1]")][1])
        rows = [word for page, word, *_ in words if word.endswith("]") and word.startswith("[")]
        self.assertEqual(sorted(rows), sorted(f"[{k}]" for k in range(1, 82)))
        self.assertIn("10.0", text)  # reading 1 with one decimal, as the report writes it
        self.assertIn("30.0", text)  # reading 81


class TrendTest(unittest.TestCase):
    """Groups as surveys of one component: the Trend window's table as CSV, its report as PDF."""

    def surveys(self):
        # Given out of time order; 2016-01-01, 2020-01-01 and 2024-01-01 are 1461 days (4.0 years
        # of 365.25 days) apart. Group 5 has no time.
        folder = Folder(self).new_database()
        folder.group(9, time="2024-01-01 00:00:00", rem="riser", readings=[9.00, 7.00])
        folder.group(3, time="2016-01-01 00:00:00", rem="riser", readings=[10.00, 8.00])
        folder.group(7, time="2020-01-01 00:00:00", rem="riser", readings=[9.60, 7.50])
        folder.group(5, time=None, readings=[9.00, 7.00])
        return folder

    def test_csv(self):
        folder = self.surveys()
        before = snapshot(folder.path)
        result = run(folder.path, "trend", "9", "3", "7", "--tmin", "7", "--max-interval", "5",
                     "-o", "riser.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(os.path.join(folder.path, "riser.csv"), "rb") as f:
            data = f.read()
        self.assertIn(b"\r\n", data)
        rows = read_csv(data)
        self.assertEqual(rows[0], ["Point", "2016-01-01 group 3 (mm)", "2020-01-01 group 7 (mm)",
                                   "2024-01-01 group 9 (mm)", "Loss (mm)",
                                   "Long-term rate (mm/year)", "Short-term rate (mm/year)",
                                   "Rate used (mm/year)", "Remaining life (years)",
                                   "Next inspection", "Flag"])
        # Point 1: long (10.00 - 9.00) / 8 = 0.125, short (9.60 - 9.00) / 4 = 0.150; life
        # (9.00 - 7.00) / 0.15 = 13.3, half of it beyond 5 years: 1826.25 days on, 2028-12-31.
        # Point 2: 7.00 is the minimum: life 0, due on the day of the last survey.
        self.assertEqual(rows[1], ["1", "10.00", "9.60", "9.00", "1.00", "0.125", "0.150", "0.150",
                                   "13.3", "2028-12-31", ""])
        self.assertEqual(rows[2], ["2", "8.00", "7.50", "7.00", "1.00", "0.125", "0.125", "0.125",
                                   "0.0", "2024-01-01", ""])
        self.assertEqual(len(rows), 3)
        after = snapshot(folder.path)
        after.pop("riser.csv")
        self.assertEqual(after, before)
        # Without -o it goes to standard output, the same bytes.
        result = run(folder.path, "trend", "3", "7", "9", "--tmin", "7", "--max-interval", "5")
        self.assertEqual(result.stdout, data)

    def test_pdf(self):
        folder = self.surveys()
        result = run(folder.path, "trend", "3", "7", "9", "--tmin", "7.5", "-o", "riser.pdf",
                     env=headless_env())
        self.assertEqual(result.returncode, 0, result.stderr)
        text = " ".join(word for _, word, *_ in pdf_words(os.path.join(folder.path, "riser.pdf")))
        # Point 1: life (9.00 - 7.50) / 0.15 = 10, next in 5 years (1826.25 days): 2028-12-31;
        # point 2 below 7.50.
        for expected in ["Trend Report", "Total Page: 1", "Groups: 3, 7, 9",
                         "Minimum thickness: 7.50 mm", "Maximum interval: 10 years",
                         "Worst point: 2,", "below minimum", "10.0 2028-12-31"]:
            self.assertIn(expected, text)

    def test_refused(self):
        folder = self.surveys()
        cases = [
            (["trend", "3", "-o", "t.csv"], "trend takes two or more group numbers", 2),
            (["trend", "3", "4", "-o", "t.csv"], "There is no group 4", 1),
            (["trend", "3", "5", "-o", "t.pdf"], "Group 5 has no test time", 1),
            (["trend", "3", "7", "--tmin", "7,5", "-o", "t.csv"],
             "the minimum thickness \"7,5\" is not a number above 0", 2),
            (["trend", "3", "7", "--max-interval", "0", "-o", "t.csv"],
             "the maximum interval \"0\" is not a number above 0", 2),
            (["csv", "3", "--tmin", "7"], "--tmin and --max-interval belong to trend", 2),
        ]
        for args, message, status in cases:
            with self.subTest(args=args):
                RefusalTest.check_refused(self, folder, args, message, status=status)


class RefusalTest(unittest.TestCase):
    """Each bad input: one line on stderr that says which, exit status 1, nothing written."""

    def check_refused(self, folder, args, message, status=1):
        before = snapshot(folder.path)
        result = run(folder.path, *args, env=headless_env())
        self.assertEqual(result.returncode, status, result.stderr)
        self.assertEqual(result.stdout, b"")
        lines = result.stderr.decode("utf-8").splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertTrue(lines[0].startswith("sonmetra-export: "), lines[0])
        self.assertIn(message, lines[0])
        self.assertEqual(snapshot(folder.path), before)

    def test_bad_database(self):
        jet = b"\x00\x01\x00\x00Standard Jet DB" + b"\x5a" * 2029
        cases = [
            ("missing file", lambda f: None, "was not found in"),
            ("Access file", lambda f: f.write("Sm.mdb", jet),
             "Microsoft Access (Jet) database, which sonmetra-export does not read. Convert it "
             "first: sonmetra-import Sm.mdb --db NEW.mdb"),
            ("text file", lambda f: f.write("Sm.mdb", b"GID;Time\r\n1;2010\r\n"),
             "is not a database"),
            ("empty file", lambda f: f.write("Sm.mdb", b""), "is empty"),
            ("SQLite without our tables",
             lambda f: sqlite3.connect(f.db).execute("create table notes (t)").connection.commit(),
             "not a measurement database: it has no table [group]"),
            ("SQLite without a column",
             lambda f: sqlite3.connect(f.db).executescript(
                 "create table [group] (GID, Time, Sen, Rem, Mat); create table data (GID, DID, Data)"),
             "its table [group] has no column Vel"),
        ]
        for name, make, message in cases:
            for args in (["list"], ["csv", "1"], ["pdf", "1", "-o", "r.pdf"]):
                with self.subTest(name, args=args):
                    folder = Folder(self)
                    make(folder)
                    self.check_refused(folder, args, message)

    def test_no_such_group(self):
        folder = Folder(self).new_database().group(1, readings=[1.0])
        for args in (["csv", "2"], ["pdf", "2", "-o", "r.pdf"], ["csv", "-1", "-o", "r.csv"]):
            with self.subTest(args=args):
                self.check_refused(folder, args, "There is no group")

    def test_held_by_the_viewer(self):
        folder = Folder(self).new_database().group(1, readings=[1.0])
        # Another process, holding the file as the viewer's Data Management does while it is
        # open. (Not this one: reading the file here to compare it would drop its locks.)
        viewer = hold(self, VIEWER_HOLD, folder.db)
        self.assertEqual(viewer.stdout.readline(), b"held\n")
        for args in (["list"], ["csv", "1"], ["pdf", "1", "-o", "r.pdf"]):
            with self.subTest(args=args):
                self.check_refused(folder, args, "is in use by another program")
        viewer.stdin.close()
        viewer.wait()
        self.assertEqual(run(folder.path, "csv", "1").returncode, 0)

    def test_null_where_the_export_needs_a_value(self):
        cases = [
            ("reading", dict(readings=[1.0, None]), ["csv", "1"], "Reading 2 of group 1 has no value"),
            ("reading in the report", dict(readings=[None]), ["pdf", "1", "-o", "r.pdf"],
             "Could not convert variant of type (Null)"),
            ("velocity", dict(vel=None, readings=[1.0]), ["pdf", "1", "-o", "r.pdf"],
             "Group 1 has no velocity (its Vel is NULL)"),
            ("material", dict(mat=None, readings=[1.0]), ["pdf", "1", "-o", "r.pdf"],
             "Group 1 has no material (its Mat is NULL)"),
            ("test time", dict(time=None, readings=[1.0]), ["pdf", "1", "-o", "r.pdf"],
             "Group 1 has no test time (its Time is NULL)"),
        ]
        for name, row, args, message in cases:
            with self.subTest(name):
                folder = Folder(self).new_database().group(1, **row)
                self.check_refused(folder, args, message)
        foreign = Folder(self).foreign_database().group(None, readings=[])
        self.check_refused(foreign, ["list"], "has no ID (its GID is NULL)")

    def test_readings_that_are_no_thickness(self):
        folder = Folder(self).foreign_database()
        folder.group(1, readings=[1.0, "thick"])
        folder.group(2, readings=[1e300])
        folder.group(3, readings=[float("inf")])
        self.check_refused(folder, ["csv", "1"], "Reading 2 of group 1 is \"thick\", which is not a number")
        self.check_refused(folder, ["csv", "3"], "Reading 1 of group 3 is not a finite number")
        self.check_refused(folder, ["pdf", "2", "-o", "r.pdf"], "outside the range of a reading")

    def test_unwritable_output(self):
        folder = Folder(self).new_database().group(1, readings=[1.0])
        os.mkdir(os.path.join(folder.path, "folder"))
        folder.write("kept.csv", b"kept\r\n")
        cases = [
            (["csv", "1", "-o", "no/such/folder/r.csv"], "Cannot write no/such/folder/r.csv"),
            (["pdf", "1", "-o", "no/such/folder/r.pdf"], "Cannot write no/such/folder/r.pdf"),
            (["csv", "1", "-o", "folder"], "Cannot write folder"),
            (["csv", "1", "-o", "Sm.mdb"], "is the database itself"),
            (["list", "-o", "./Sm.mdb"], "is the database itself"),
            # A failure before anything is written leaves an earlier output as it was.
            (["csv", "7", "-o", "kept.csv"], "There is no group 7"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                self.check_refused(folder, args, message)


class CommandLineTest(unittest.TestCase):
    def test_help_and_version(self):
        folder = Folder(self)
        for args in (["--help"], ["-h"]):
            result = run(folder.path, *args, env=headless_env())
            self.assertEqual(result.returncode, 0)
            self.assertIn(b"sonmetra-export pdf GID -o FILE [--db PATH]", result.stdout)
            self.assertIn(b"sonmetra-export trend GID GID... [--tmin MM] [--max-interval YEARS]",
                          result.stdout)
        for args in (["--version"], ["-v"]):
            result = run(folder.path, *args, env=headless_env())
            self.assertEqual(result.returncode, 0)
            self.assertEqual(result.stdout.decode(), f"sonmetra-export {VERSION}\n")
        self.assertEqual(os.listdir(folder.path), [])

    def test_wrong_usage(self):
        folder = Folder(self).new_database().group(1)
        cases = [
            ([], "no command given"),
            (["show", "1"], "unknown command \"show\""),
            (["csv"], "csv takes one group number"),
            (["csv", "1", "2"], "csv takes one group number"),
            (["list", "1"], "list takes no group number"),
            (["csv", "one"], "\"one\" is not a whole number"),
            (["pdf", "1"], "pdf needs an output file (-o FILE)"),
            (["csv", "1", "--colour"], "Unknown option 'colour'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                RefusalTest.check_refused(self, folder, args, message, status=2)

    def test_database_elsewhere(self):
        folder = Folder(self).new_database().group(3, readings=[2.5])
        os.rename(folder.db, os.path.join(folder.path, "site A.mdb"))
        with tempfile.TemporaryDirectory() as elsewhere:
            result = run(elsewhere, "csv", "3", "--db", os.path.join(folder.path, "site A.mdb"))
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertEqual(read_csv(result.stdout), [["No.", "Thickness (mm)"], ["1", "2.50"]])
            self.assertEqual(os.listdir(elsewhere), [])


class SharingTest(unittest.TestCase):
    def test_read_beside_another_reader(self):
        folder = Folder(self).new_database().group(1, readings=[1.0, 2.0])
        reader = hold(self, READER_HOLD, folder.db)
        self.assertEqual(reader.stdout.readline(), b"reading\n")
        for args in (["list"], ["csv", "1"], ["pdf", "1", "-o", "r.pdf"]):
            with self.subTest(args=args):
                result = run(folder.path, *args)
                self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.isfile(os.path.join(folder.path, "r.pdf")))

    def test_file_let_go_before_the_report_is_drawn(self):
        # 820 pages: drawing them takes long enough to watch, reading them does not.
        folder = Folder(self).new_database().group(1, readings=[12.3] * 65535)
        out = os.path.join(folder.path, "out")
        os.mkdir(out)
        viewer = hold(self, VIEWER_HOLD, folder.db, "when asked")
        export = subprocess.Popen([EXPORT, "pdf", "1", "-o", os.path.join(out, "r.pdf")],
                                  cwd=folder.path, stderr=subprocess.PIPE)
        self.addCleanup(export.wait)
        # The output's temporary file (unnamed until it is complete) is opened once the reading is
        # done, and drawing begins.
        while not open_files(export.pid, out):
            self.assertIsNone(export.poll(), "the export ended before its drawing was seen")
            time.sleep(0.005)
        self.assertEqual(open_files(export.pid, folder.db), [])
        viewer.stdin.write(b"now\n")
        viewer.stdin.flush()
        self.assertEqual(viewer.stdout.readline(), b"held\n",
                         "the export still held the file while drawing")
        self.assertIsNone(export.poll(), "the export ended while the viewer's lock was taken")
        _, stderr = export.communicate(timeout=120)
        self.assertEqual(export.returncode, 0, stderr)
        self.assertEqual(os.listdir(out), ["r.pdf"])
        with open(os.path.join(out, "r.pdf"), "rb") as pdf:
            self.assertEqual(pdf.read(5), b"%PDF-")


if __name__ == "__main__":
    unittest.main()
