"""quorvane-cli publish against a real Radicale server on 127.0.0.1: what the calendar holds is
read back with an independent CalDAV client (python3-caldav) and expanded with
recurring-ical-events, then compared day by day with quorvane-cli upcoming."""
import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import caldav
import icalendar
import recurring_ical_events

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from radicale_server import CuttingProxy, RacingProxy, RadicaleServer, free_port  # noqa: E402

CLI = os.environ["QUORVANE_CLI"]
DEMO = os.environ["QUORVANE_DEMO"]
USER, PASSWORD = "anna", "Corr3ct-Horse"
KINDS = {"Birthday": "birthday", "Special event": "event", "Reminder": "reminder"}


class PublishToRadicale(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.home = tempfile.mkdtemp(prefix="quorvane-publish-")
        cls.data = os.path.join(cls.home, "almanac")
        shutil.copytree(DEMO, cls.data)
        cls.server = RadicaleServer({USER: PASSWORD})
        cls.server.start()
        cls.client = caldav.DAVClient(cls.server.url, username=USER, password=PASSWORD)
        cls.calendar = cls.client.principal().make_calendar(name="Almanac", cal_id="almanac")
        cls.calendar_url = cls.server.url + USER + "/almanac/"

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.home, ignore_errors=True)

    def run_cli(self, *args, password_command=f"printf {PASSWORD}", data=None, stdout=None):
        config = os.path.join(self.home, "config", "Nevlan")
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, "Quorvane.conf"), "w") as conf:
            conf.write("[Settings]\n")
            if password_command:
                conf.write(f"PasswordCommand={password_command}\n")
        env = dict(os.environ, HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"))
        if stdout is not None:
            return subprocess.run([CLI, *args, "--dir", data or self.data], env=env,
                                  stdout=stdout, stderr=subprocess.PIPE, text=True, timeout=300)
        return subprocess.run([CLI, *args, "--dir", data or self.data], env=env,
                              capture_output=True, text=True, timeout=300)

    def publish(self, *args, **kwargs):
        return self.run_cli("publish", "--user", USER, *args, **kwargs)

    def exported_uids(self, data=None):
        calendar = self.run_cli("export-ical", data=data).stdout
        return set(re.findall(r"^UID:(.*)\r?$", calendar, re.MULTILINE))

    def server_uids(self):
        return {str(event.icalendar_instance.walk("VEVENT")[0]["UID"])
                for event in self.calendar.events()}

    def sent(self, offset):
        return [(method, path) for method, path in self.server.requests_since(offset)
                if method in ("PUT", "DELETE")]

    def almanac_and_calendar(self, cal_id, name, month, text, count):
        """A data folder of its own with `count` yearly events in `month` ("TEXT 1" ...), and a
        new empty calendar on the server: the folder and the calendar's URL."""
        data = os.path.join(self.home, cal_id)
        os.makedirs(data)
        for n in range(1, count + 1):
            added = self.run_cli("add", "event", f"{month:02d}/{n:02d}", "--only-on", "today",
                                 f"{text} {n}", data=data)
            self.assertEqual(added.returncode, 0, added.stderr)
        self.client.principal().make_calendar(name=name, cal_id=cal_id)
        return data, self.server.url + USER + "/" + cal_id + "/"

    def upcoming_by_day(self, start, days):
        out = self.run_cli("upcoming", "--from", start, "--days", str(days)).stdout
        by_day = {}
        for line in out.splitlines():
            if line.startswith("\t") or not line:
                continue
            date, kind, text = line.split("\t", 2)
            if kind == "birthday":
                text = re.sub(r" \(turns \d+\)$", "", text)
            by_day.setdefault(date, []).append((kind, text))
        return by_day

    def calendar_by_day(self, first, last):
        by_day = {}
        for resource in self.calendar.events():
            for event in recurring_ical_events.of(resource.icalendar_instance).between(
                    first, last + datetime.timedelta(days=1)):
                uid = str(event["UID"])
                if not uid.endswith("@quorvane"):
                    continue
                kind = KINDS[str(event["CATEGORIES"].cats[0])]
                text = str(event["SUMMARY"])
                text = (re.sub(r" \(born \d+\)$", "", text) if kind == "birthday"
                        else re.sub(r"^On this day in \d+: ", "", text))
                start = event["DTSTART"].dt
                end = event["DTEND"].dt
                day = start
                while day < end:
                    if first <= day <= last:
                        by_day.setdefault(day.isoformat(), []).append((kind, text))
                    day += datetime.timedelta(days=1)
        return by_day

    def test_1_publishes_the_demo_almanac_and_a_client_sees_the_same_days(self):
        # The server's address is enough: discovery finds the user's only calendar.
        result = self.publish("--to", self.server.url)
        self.assertEqual(result.returncode, 0, result.stderr)
        uids = self.exported_uids()
        self.assertIn(f"Published to {self.calendar_url}: {len(uids)} events created, "
                      "0 removed, 0 left as they are.", result.stdout)
        self.assertEqual(self.server_uids(), uids)

        # Every day of 2027 and of the leap year 2028.
        expected = self.upcoming_by_day("2027-01-01", 365)
        expected.update(self.upcoming_by_day("2028-01-01", 366))
        shown = self.calendar_by_day(datetime.date(2027, 1, 1), datetime.date(2028, 12, 31))
        self.assertGreater(len(expected), 700)
        day = datetime.date(2027, 1, 1)
        differences = []
        while day <= datetime.date(2028, 12, 31):
            key = day.isoformat()
            if sorted(expected.get(key, [])) != sorted(shown.get(key, [])):
                differences.append((key, sorted(expected.get(key, [])),
                                    sorted(shown.get(key, []))))
            day += datetime.timedelta(days=1)
        self.assertEqual(differences[:5], [], f"{len(differences)} days differ")

    def test_2_a_second_run_without_change_sends_nothing(self):
        offset = self.server.log_size()
        result = self.publish("--to", self.calendar_url)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(": 0 events created, 0 removed,", result.stdout)
        self.assertEqual(self.sent(offset), [])
        # A summary that cannot be written is an error like any other command's.
        with open("/dev/full", "w") as full:
            result = self.publish("--to", self.calendar_url, "--dry-run", stdout=full)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("quorvane-cli publish: the output could not be written: the disk is full.",
                      result.stderr)

    def test_3_add_edit_delete_change_exactly_those_events_and_a_foreign_event_stays(self):
        foreign = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                   "BEGIN:VEVENT\r\nUID:dentist-4711@elsewhere.example\r\n"
                   "DTSTAMP:20261201T090000Z\r\nDTSTART:20270315T090000Z\r\n"
                   "DTEND:20270315T100000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        self.calendar.save_event(foreign)
        before = self.exported_uids()

        add = self.run_cli("add", "birthday", "03/04/1999", "Nadia Okafor")
        self.assertEqual(add.returncode, 0, add.stderr)
        delete = self.run_cli("delete", "2027-01-03", "J. R. R. Tolkien")
        self.assertEqual(delete.returncode, 0, delete.stderr)
        # An edit as the desktop program's editor makes it: the entry's line is rewritten.
        path = os.path.join(self.data, "march.qrv")
        with open(path, "rb") as month:
            text = month.read()
        line = re.search(rb"^B\d{8}[^\r\n]*", text, re.MULTILINE).group(0)
        with open(path, "wb") as month:
            month.write(text.replace(line, line + b" (edited)", 1))
        after = self.exported_uids()
        created, removed = after - before, before - after
        self.assertTrue(created and removed)

        dry = self.publish("--dry-run", "--to", self.calendar_url)
        self.assertEqual(dry.returncode, 0, dry.stderr)
        self.assertEqual({line.split("\t")[1] for line in dry.stdout.splitlines()
                          if line.startswith("create\t")}, created)
        self.assertEqual({line.split("\t")[1][:-4] for line in dry.stdout.splitlines()
                          if line.startswith("remove\t")}, removed)

        offset = self.server.log_size()
        result = self.publish("--to", self.calendar_url)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(f": {len(created)} event{'s' if len(created) != 1 else ''} created, "
                      f"{len(removed)} removed, {len(after) - len(created)} left", result.stdout)
        sent = self.sent(offset)
        name = lambda path: path.rsplit("/", 1)[1].replace("%40", "@")[:-4]  # noqa: E731
        self.assertEqual(sorted(name(p) for m, p in sent if m == "PUT"), sorted(created))
        self.assertEqual(sorted(name(p) for m, p in sent if m == "DELETE"), sorted(removed))
        self.assertEqual(self.server_uids(), after | {"dentist-4711@elsewhere.example"})

    def test_4_failures_exit_2_with_their_message_and_never_show_the_password(self):
        closed_port = f"http://127.0.0.1:{free_port()}/"
        cases = [
            ("wrong password", dict(password_command="printf Wr0ng-Secret"), self.calendar_url,
             "refused the login (HTTP 401)"),
            ("no password", dict(password_command=None), self.calendar_url,
             "refused the login (HTTP 401)"),
            ("failing password command", dict(password_command="exit 3"), self.calendar_url,
             "the password command failed (exit status 3)"),
            ("no server", {}, closed_port, "cannot reach the server at " + closed_port),
            ("an address book", {}, self.server.url + USER + "/contacts/", "is not a calendar"),
            ("not a CalDAV URL", {}, "ftp://127.0.0.1/", "must begin with https:// or http://"),
            ("plain HTTP to another machine", {}, "http://calendar.example.org/",
             "the login would travel unencrypted to http://calendar.example.org/"),
        ]
        self.client.request(
            self.server.url + USER + "/contacts/", "MKCOL",
            '<?xml version="1.0"?><d:mkcol xmlns:d="DAV:" '
            'xmlns:card="urn:ietf:params:xml:ns:carddav"><d:set><d:prop><d:resourcetype>'
            "<d:collection/><card:addressbook/></d:resourcetype></d:prop></d:set></d:mkcol>")
        for name, options, url, message in cases:
            with self.subTest(name):
                offset = self.server.log_size()
                result = self.publish("--to", url, **options)
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn(message, result.stderr)
                self.assertEqual(self.sent(offset), [])
                for secret in ("Wr0ng-Secret", PASSWORD):
                    self.assertNotIn(secret, result.stdout + result.stderr)
        # A password on the command line is refused before anything is sent.
        result = self.publish("--password", "x", "--to", self.calendar_url)
        self.assertEqual(result.returncode, 2)
        self.assertIn("never given on the command line", result.stderr)

    def test_5_a_cut_connection_and_a_stopped_server_then_the_next_run_completes(self):
        small, small_url = self.almanac_and_calendar("small", "Small", 5, "Spring day", 6)

        # Two calendars now: the server's address alone does not say which one.
        several = self.publish("--to", self.server.url, data=small)
        self.assertEqual(several.returncode, 2)
        self.assertIn("several calendars; choose one with --to URL", several.stderr)
        self.assertIn(self.calendar_url, several.stderr)
        self.assertIn(small_url, several.stderr)

        with CuttingProxy(self.server.port, "PUT", cut_at=3) as proxy:
            cut = self.publish("--to", proxy.url + USER + "/small/", data=small)
        self.assertEqual(cut.returncode, 2, cut.stdout + cut.stderr)
        self.assertIn("was cut", cut.stderr)
        self.assertIn("2 events were created", cut.stderr)

        self.server.stop()
        try:
            down = self.publish("--to", small_url, data=small)
        finally:
            self.server.start()
        self.assertEqual(down.returncode, 2)
        self.assertIn("cannot reach the server", down.stderr)

        done = self.publish("--to", small_url, data=small)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn(": 4 events created, 0 removed, 2 left as they are.", done.stdout)
        small_calendar = self.client.calendar(url=small_url)
        self.assertEqual({str(e.icalendar_instance.walk("VEVENT")[0]["UID"])
                          for e in small_calendar.events()}, self.exported_uids(small))

    def test_6_a_conflict_is_read_again_and_retried_once_then_reported(self):
        racy, racy_url = self.almanac_and_calendar("racy", "Racy", 6, "Water the plants", 3)
        # A resource the other program creates first: read again, it is left as it is.
        with RacingProxy(self.server.port, USER, PASSWORD, "PUT", races=1) as proxy:
            once = self.publish("--to", proxy.url + USER + "/racy/", data=racy)
        self.assertEqual(once.returncode, 0, once.stdout + once.stderr)
        self.assertIn(": 2 events created, 0 removed, 1 left as they are.", once.stdout)

        # A resource the other program changes each time before it is removed: reported.
        deleted = self.run_cli("delete", "2027-06-02", "Water the plants 2", data=racy)
        self.assertEqual(deleted.returncode, 0, deleted.stderr)
        with RacingProxy(self.server.port, USER, PASSWORD, "DELETE", races=2) as proxy:
            twice = self.publish("--to", proxy.url + USER + "/racy/", data=racy)
        self.assertEqual(twice.returncode, 2, twice.stdout + twice.stderr)
        self.assertIn("was changed by another program while publishing (HTTP 412), also on the "
                      "second try; publish again.", twice.stderr)
        summaries = sorted(str(e.icalendar_instance.walk("VEVENT")[0]["SUMMARY"])
                           for e in self.client.calendar(url=racy_url).events())
        self.assertEqual(summaries, ["Water the plants 3", "Written by another program",
                                     "Written by another program"])

if __name__ == "__main__":
    unittest.main(verbosity=2)
