#!/usr/bin/env python3
"""Tests of check_demo.py: the shipped demo passes, and each kind of damage is reported.

Run: python3 -m unittest discover -s samples -p 'test_*.py'
"""

import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import check_demo  # noqa: E402

DEMO = HERE / "demo"


def replace(old, new):
    def change(data):
        assert old in data, old
        return data.replace(old, new, 1)
    return change


# (name, file, change of the file's bytes, text expected in a problem)
DAMAGE = [
    ("bare LF line end", "march.qrv",
     replace(b"B03031847 Alexander Graham Bell\r\n", b"B03031847 Alexander Graham Bell\n"),
     "not CR LF"),
    ("no line end after the last line", "remind.qrv",
     lambda data: data[:-2], "does not end in CR LF"),
    ("invalid UTF-8", "june.qrv",
     replace(b"Yuki Sato", b"Yuki S\xe4to"), "not valid UTF-8"),
    ("byte order mark", "july.qrv", lambda data: b"\xef\xbb\xbf" + data, "byte order mark"),
    ("empty line", "april.qrv",
     replace(b"B04021805 Hans Christian Andersen\r\n",
             b"B04021805 Hans Christian Andersen\r\n\r\n"), "empty line"),
    ("head without text", "may.qrv", lambda data: data + b"B05211990 \r\n",
     "no text after"),
    ("head one character short", "october.qrv",
     replace(b"B10061988 Rebecca", b"B1006198 Rebecca"), "birth year"),
    ("wrong month field", "august.qrv",
     replace(b"B08011990 Kasia", b"B09011990 Kasia"), "month field '09' is not 08"),
    ("day beyond the month", "february.qrv",
     lambda data: data + b"B02301990 Nobody\r\n", "day field '30'"),
    ("reminder in a month file", "november.qrv",
     lambda data: data + b"R1101     Misplaced\r\n", "does not belong in a month file"),
    ("birthday in the reminder file", "remind.qrv",
     lambda data: data + b"B01011990 Misplaced\r\n", "does not belong in the reminder file"),
    ("continuation line apart from its entry", "september.qrv",
     replace(b"S09201986CReception", b"S09211986CReception"), "does not follow"),
    ("weekday marker on an event with a year", "december.qrv",
     replace(b"S12011955 Rosa", b"S120119552Rosa"), "an event with a year has marker '2'"),
    ("reminder until date that is no date", "remind.qrv",
     replace(b"R03100415 File", b"R03101341 File"), "display-until date '1341'"),
    ("any-month reminder without 00", "remind.qrv",
     replace(b"R00010005 Pay", b"R00010105 Pay"), "needs 00 before its to-day"),
    ("control character in the text", "january.qrv",
     replace(b"Isaac Newton", b"Isaac\x07Newton"), "control character"),
    ("further line with the first line's marker left before its C", "february.qrv",
     replace("S0214    CBook".encode(), "S0214    0CBook".encode()), "marker '0' before a text"),
    ("further reminder line with the first line's marker left", "remind.qrv",
     replace(b"R00010005 Pay the rent\r\nR00010005CCheck",
             b"R000100051Pay the rent\r\nR000100051CCheck"), "marker '1' before a text"),
    ("a day without an entry", "december.qrv",
     replace(b"B12290000 Mr. Olsen, the postman\r\n", b""), "on 12/29"),
    ("a day whose only entry has a weekday rule", "january.qrv",
     replace(b"B01161971 Hannah Weiss\r\n", b"S0116    2Monday only\r\n"), "on 01/16"),
]


class CheckDemoTest(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.folder = Path(self.scratch.name) / "demo"
        shutil.copytree(DEMO, self.folder)

    def tearDown(self):
        self.scratch.cleanup()

    def test_shipped_demo_passes(self):
        self.assertEqual(check_demo.check(DEMO), [])

    def test_each_damage_is_reported(self):
        for name, file_name, change, expected in DAMAGE:
            with self.subTest(name):
                shutil.rmtree(self.folder)
                shutil.copytree(DEMO, self.folder)
                path = self.folder / file_name
                path.write_bytes(change(path.read_bytes()))
                problems = check_demo.check(self.folder)
                self.assertTrue(any(expected in p for p in problems),
                                f"{expected!r} not in {problems}")
                self.assertTrue(all(p.startswith(file_name) for p in problems), problems)

    def test_missing_file_is_reported(self):
        (self.folder / "remind.qrv").unlink()
        self.assertEqual(len(check_demo.check(self.folder)), 1)

    def test_exit_status_and_message(self):
        script = str(HERE / "check_demo.py")
        good = subprocess.run([sys.executable, script, str(self.folder)],
                              capture_output=True, text=True)
        self.assertEqual(good.returncode, 0, good.stderr)
        (self.folder / "june.qrv").write_bytes(b"B06011926 Marilyn Monroe\n")
        bad = subprocess.run([sys.executable, script, str(self.folder)],
                             capture_output=True, text=True)
        self.assertEqual(bad.returncode, 1)
        self.assertIn("june.qrv:1: a line end that is not CR LF", bad.stderr)
        usage = subprocess.run([sys.executable, script], capture_output=True, text=True)
        self.assertEqual(usage.returncode, 2)


if __name__ == "__main__":
    unittest.main()
