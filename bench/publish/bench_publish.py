#!/usr/bin/python3
"""Times quorvane-cli publish of an almanac of N events (default 10^4) to a Radicale server on
127.0.0.1: the first run, which creates every event, and a run without change, which only reads
the calendar's listing. Prints the wall time and the HTTP requests of each run, counted from the
server's own log.

  /usr/bin/python3 bench/publish/bench_publish.py --cli build/cli/quorvane-cli [--events N]

Radicale's own cost of a PUT grows with the calendar's size (it reads the calendar's items to
keep UIDs unique), so the first run's time is mostly the server's and grows faster than the
number of events; the requests it needs do not: one per event, plus the listing.
"""
import argparse
import collections
import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "publish"))
import caldav  # noqa: E402
from radicale_server import RadicaleServer, end_cleanly_on_sigterm  # noqa: E402

MONTHS = ["january", "february", "march", "april", "may", "june", "july", "august",
          "september", "october", "november", "december"]


def write_almanac(folder, events):
    """`events` birthdays spread over the year, one calendar event each."""
    os.makedirs(folder)
    lines = {month: [] for month in range(1, 13)}
    for n in range(events):
        month, day = n % 12 + 1, n // 12 % 28 + 1
        lines[month].append(f"B{month:02d}{day:02d}{1930 + n % 90} Person number {n}\r\n")
    for month in range(1, 13):
        with open(os.path.join(folder, MONTHS[month - 1] + ".qrv"), "w", newline="") as out:
            out.writelines(lines[month])
    open(os.path.join(folder, "remind.qrv"), "w").close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "cli", "quorvane-cli"))
    parser.add_argument("--events", type=int, default=10_000)
    args = parser.parse_args()
    end_cleanly_on_sigterm()

    home = tempfile.mkdtemp(prefix="quorvane-bench-publish-")
    server = RadicaleServer({"bench": "bench-secret"})
    try:
        almanac = os.path.join(home, "almanac")
        write_almanac(almanac, args.events)
        os.makedirs(os.path.join(home, "config", "Nevlan"))
        with open(os.path.join(home, "config", "Nevlan", "Quorvane.conf"), "w") as conf:
            conf.write("[Settings]\nPasswordCommand=printf bench-secret\n")
        server.start()
        client = caldav.DAVClient(server.url, username="bench", password="bench-secret")
        client.principal().make_calendar(name="Bench", cal_id="bench")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
        print(f"{args.events} events to {server.url}bench/bench/ (Radicale {server.folder})")
        for run in ("first run", "no change"):
            offset = server.log_size()
            start = time.monotonic()
            result = subprocess.run([args.cli, "publish", "--user", "bench", "--to",
                                     server.url + "bench/bench/", "--dir", almanac],
                                    env=env, capture_output=True, text=True)
            seconds = time.monotonic() - start
            if result.returncode != 0:
                sys.exit(f"{run}: exit {result.returncode}: {result.stderr}")
            requests = collections.Counter(m for m, _ in server.requests_since(offset))
            listed = ", ".join(f"{count} {method}" for method, count in sorted(requests.items()))
            print(f"{run:10}  {seconds:8.2f} s  {sum(requests.values()):6} requests ({listed})")
            print("            " + result.stdout.strip())
    finally:
        server.close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
