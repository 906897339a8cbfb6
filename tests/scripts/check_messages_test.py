#!/usr/bin/env python3
"""check_messages.py on a small source tree: which literals it reports, with which line, and
which it leaves alone (marked ones, names inside the program, listed exceptions)."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

SCRIPT = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(__file__), "..", "..", "scripts", "check_messages.py")


def Run(root, *files):
    result = subprocess.run([sys.executable, SCRIPT, "--root", root, *files],
                            capture_output=True, text=True, check=False)
    reported = [line for line in result.stdout.splitlines() if not line[0].isdigit()]
    return result.returncode, reported


class CheckMessagesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def Write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as source:
            source.write(textwrap.dedent(text).lstrip("\n"))
        return full

    def test_reports_unmarked_texts_with_their_lines(self):
        path = self.Write("exchange/qt/Dialog.cpp", """
            Dialog::Dialog() {
                setWindowTitle(QStringLiteral("Options"));
                auto* merge = new QPushButton(QStringLiteral("&Merge"), this);
                prompter.ShowMessage("Unable to read " + name + ".", MessageIcon::Stop);
                label->setText(QStringLiteral("Connecting..."));
            }
            QString Head() { return QStringLiteral("Birthday"); }
            const std::string note = "The file was left "
                                     "as it was.";
            """)
        code, reported = Run(self.root, path)
        self.assertEqual(code, 1)
        self.assertEqual(reported, [
            'exchange/qt/Dialog.cpp:2: "Options"',
            'exchange/qt/Dialog.cpp:3: "&Merge"',
            'exchange/qt/Dialog.cpp:4: "Unable to read "',
            'exchange/qt/Dialog.cpp:5: "Connecting..."',
            'exchange/qt/Dialog.cpp:7: "Birthday"',
            'exchange/qt/Dialog.cpp:8: "The file was left as it was."',
        ])

    def test_leaves_marked_texts_and_names_alone(self):
        qt = self.Write("publish/qt/Marked.cpp", """
            #include "some folder/with spaces.h"
            // "A comment that says: Unable to read the file."
            /* "Another comment, over
               two lines." */
            Marked::Marked() {
                setWindowTitle(QtTr("Publish to Calendar Server"));
                label->setText(QtTrFormat("Connected to {1} now.", {name}));
                head = QtTrIn("Sunday", "S");
                setObjectName(QStringLiteral("Publish Dialog Name"));
                qDebug() << "loading the calendar list now" << count;
                server_->setPlaceholderText(QStringLiteral("https://calendar.example.org/"));
                QSettings settings(QStringLiteral("Nevlan"), QStringLiteral("Quorvane"));
                file = QStringLiteral("remind.qrv");
                stamp = QStringLiteral("%1: %2").arg(time, text);
            }
            """)
        core = self.Write("cli/Help.cpp", """
            const char* kKinds[] = {QV_MESSAGE("Special event"), QV_MESSAGE("Reminder")};
            std::string Count(unsigned long n) {
                return FormatMessage(TrPlural("{1} entry was added.", "{1} entries were added.", n),
                                     {std::to_string(n)});
            }
            const char* kExample = "quorvane-cli show tomorrow";
            const char* kSynopsis = "reminder MM/DD [--until MM/DD] [--only-on WEEKDAY] TEXT";
            const char* kShell = "exec \\"$0\\" --notify";
            std::string m = Tr("Unable to write " "the file.");
            """)
        self.assertEqual(Run(self.root, qt, core), (0, []))

    def test_listed_exceptions_are_not_reported(self):
        path = self.Write("app/qt/Frame.cpp", """
            Frame::Frame() { setWindowTitle(QStringLiteral("Quorvane")); }
            Other::Other() { setWindowTitle(QStringLiteral("Find in Almanac")); }
            """)
        self.Write("scripts/untranslated_texts.txt", """
            # The program's name.
            app/qt/*.cpp  "Quorvane"
            """)
        self.assertEqual(Run(self.root, path), (1, ['app/qt/Frame.cpp:2: "Find in Almanac"']))


if __name__ == "__main__":
    unittest.main()
