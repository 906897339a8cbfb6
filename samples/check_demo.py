#!/usr/bin/env python3
"""Checks a Quorvane data folder such as samples/demo.

Usage: check_demo.py DIR

Verifies that the twelve month files and remind.qrv exist, are valid UTF-8, end every line with
CR LF, hold no empty line and only well-formed record lines (a ten-character line head and a
text), and that every day of a leap year has at least one birthday or special event that the
program shows on that day in every year. Prints what is wrong and exits with status 1 on
failure, 0 when all is well, 2 on a usage error.
"""

import sys
from pathlib import Path

MONTH_FILES = (
    "january.qrv", "february.qrv", "march.qrv", "april.qrv", "may.qrv", "june.qrv",
    "july.qrv", "august.qrv", "september.qrv", "october.qrv", "november.qrv", "december.qrv",
)
REMINDER_FILE = "remind.qrv"
HEAD_LENGTH = 10
WEEKDAY_MARKERS = "1234567"


def days_in_month(month):
    """Month length in a leap year, so that 29 February counts as a day of its own."""
    if month == 2:
        return 29
    return 30 if month in (4, 6, 9, 11) else 31


def two_digits(field, low, high):
    """The number in a two-digit field, or None unless it is all digits within low..high."""
    if len(field) != 2 or not field.isascii() or not field.isdigit():
        return None
    value = int(field)
    return value if low <= value <= high else None


class Checker:
    """Collects the problems of one data folder as "file:line: message" texts."""

    def __init__(self, directory):
        self.directory = Path(directory)
        self.problems = []
        self.line_count = 0

    def problem(self, name, number, message):
        where = f"{name}:{number}" if number else name
        self.problems.append(f"{where}: {message}")

    def read_lines(self, name):
        """The file's lines without their CR LF ends, or None when it cannot be read at all."""
        path = self.directory / name
        try:
            raw = path.read_bytes()
        except OSError as error:
            self.problem(name, 0, f"cannot be read ({error.strerror or error})")
            return None
        if raw.startswith(b"\xef\xbb\xbf"):
            # The program takes the first byte of a line as its kind letter.
            self.problem(name, 0, "begins with a byte order mark")
        try:
            text = raw.decode("utf-8")
        except UnicodeDecodeError as error:
            line = raw[: error.start].count(b"\n") + 1
            self.problem(name, line, f"not valid UTF-8 (byte {error.start})")
            return None
        if not text:
            return []
        if text.endswith("\r\n"):
            text = text[:-2]
        else:
            self.problem(name, text.count("\n") + 1, "the last line does not end in CR LF")
        lines = text.split("\r\n")
        for number, line in enumerate(lines, 1):
            if "\r" in line or "\n" in line:
                self.problem(name, number, "a line end that is not CR LF")
        return lines

    def check_common(self, name, number, line):
        """Rules shared by every line; False when the line is too broken to look at its head."""
        if not line:
            self.problem(name, number, "empty line (the program stops reading at it)")
            return False
        if len(line) <= HEAD_LENGTH:
            self.problem(name, number, "no text after the ten-character line head")
            return False
        if not line[:HEAD_LENGTH].isascii():
            self.problem(name, number, "the line head holds a character that is not ASCII")
            return False
        if any(ord(c) < 32 and c != "\t" or ord(c) == 127 for c in line[HEAD_LENGTH:]):
            self.problem(name, number, "the text holds a control character")
        return True

    def check_continuation(self, name, number, line, previous):
        if previous is None or previous[:9] != line[:9]:
            self.problem(name, number,
                         "continuation line does not follow a line of the same entry")

    def check_stray_marker(self, name, number, line, previous):
        """A further line typed with the first line's marker still in column 9 ("0C..."): the
        program reads it as a new entry whose text begins with a stray "C". Such a line repeats
        the head of the line before it and its text begins with "C" and a letter that is not
        lower case, as a further line's "C" before its own capitalised text would."""
        text = line[HEAD_LENGTH:]
        if (previous is not None and previous[:HEAD_LENGTH] == line[:HEAD_LENGTH]
                and text.startswith("C") and len(text) > 1 and not text[1].islower()):
            self.problem(name, number, f"marker {line[9]!r} before a text beginning with 'C': "
                                       f"a further line has 'C' in column 9, not in column 10")

    def check_month_line(self, name, month, number, line, previous):
        kind, marker, year = line[0], line[9], line[5:9]
        if kind not in "BS":
            self.problem(name, number, f"kind {kind!r} does not belong in a month file")
            return
        if line[1:3] != f"{month:02d}":
            self.problem(name, number, f"month field {line[1:3]!r} is not {month:02d}")
        if two_digits(line[3:5], 1, days_in_month(month)) is None:
            self.problem(name, number, f"day field {line[3:5]!r} is not a day of the month")
        if marker == "C":
            self.check_continuation(name, number, line, previous)
        else:
            self.check_stray_marker(name, number, line, previous)
        has_year = year.isascii() and year.isdigit()
        if kind == "B":
            if not has_year:
                self.problem(name, number, f"birth year {year!r} is not four digits")
            if marker not in " C":
                self.problem(name, number, f"birthday marker {marker!r} is not ' ' or 'C'")
        elif has_year:
            if marker not in " C":
                self.problem(name, number,
                             f"an event with a year has marker {marker!r}, not ' ' or 'C'")
        elif year == "    ":
            if marker not in " C0" + WEEKDAY_MARKERS:
                self.problem(name, number, f"event marker {marker!r} is not ' ', 0-7 or 'C'")
        else:
            self.problem(name, number, f"event year {year!r} is neither four digits nor blank")

    def check_reminder_line(self, name, number, line, previous):
        kind, marker = line[0], line[9]
        if kind != "R":
            self.problem(name, number, f"kind {kind!r} does not belong in the reminder file")
            return
        start_month, start_day, until = line[1:3], line[3:5], line[5:9]
        if start_month == "00":
            if until[:2] != "00":
                self.problem(name, number, "an any-month reminder needs 00 before its to-day")
            if two_digits(start_day, 1, 31) is None or two_digits(until[2:], 1, 31) is None:
                self.problem(name, number, "any-month days are not both 01 to 31")
        else:
            month = two_digits(start_month, 1, 12)
            if month is None:
                self.problem(name, number, f"start month {start_month!r} is not 01 to 12")
            elif two_digits(start_day, 1, days_in_month(month)) is None:
                self.problem(name, number, f"start day {start_day!r} is not a day of the month")
            if until != "    ":
                until_month = two_digits(until[:2], 1, 12)
                if until_month is None or two_digits(
                        until[2:], 1, days_in_month(until_month)) is None:
                    self.problem(name, number, f"display-until date {until!r} is not a date")
        if marker == "C":
            self.check_continuation(name, number, line, previous)
        elif marker not in " 0" + WEEKDAY_MARKERS:
            self.problem(name, number, f"reminder marker {marker!r} is not ' ', 0-7 or 'C'")
        else:
            self.check_stray_marker(name, number, line, previous)

    def check_file(self, name, check_line):
        lines = self.read_lines(name)
        if lines is None:
            return []
        self.line_count += len(lines)
        previous = None
        for number, line in enumerate(lines, 1):
            if self.check_common(name, number, line):
                check_line(name, number, line, previous)
                previous = line
            else:
                previous = None
        return lines

    def check_coverage(self, name, month, lines):
        """Every day needs a first line that the day loader shows whatever the year."""
        shown = set()
        for line in lines:
            if len(line) <= HEAD_LENGTH:
                continue
            kind, marker = line[0], line[9]
            if (kind == "B" and marker == " ") or (kind == "S" and marker in " 0"):
                shown.add(line[3:5])
        for day in range(1, days_in_month(month) + 1):
            if f"{day:02d}" not in shown:
                self.problem(name, 0, f"no birthday or special event shown every year on "
                                      f"{month:02d}/{day:02d}")

    def run(self):
        if not self.directory.is_dir():
            self.problem(str(self.directory), 0, "is not a folder")
            return self.problems
        for month, name in enumerate(MONTH_FILES, 1):
            lines = self.check_file(
                name, lambda n, number, line, prev, m=month:
                self.check_month_line(n, m, number, line, prev))
            if (self.directory / name).is_file():
                self.check_coverage(name, month, lines)
        self.check_file(REMINDER_FILE, self.check_reminder_line)
        return self.problems


def check(directory):
    """The problems found in a data folder; an empty list when it is in order."""
    return Checker(directory).run()


def main(argv):
    if len(argv) == 2 and argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0
    if len(argv) != 2:
        print("usage: check_demo.py DIR", file=sys.stderr)
        return 2
    checker = Checker(argv[1])
    problems = checker.run()
    if problems:
        for text in problems:
            print(text, file=sys.stderr)
        print(f"{argv[1]}: {len(problems)} problem(s) found", file=sys.stderr)
        return 1
    print(f"{argv[1]}: {len(MONTH_FILES) + 1} files, {checker.line_count} lines, "
          f"every day of the year has an entry")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
