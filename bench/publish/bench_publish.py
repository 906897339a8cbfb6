#!/usr/bin/python3
"""Times quorvane-cli publish of an almanac of N events (default 10^4) to a Radicale server on
127.0.0.1: the first run, which creates every event, and a run without change, which only reads
the calendar's listing. Prints the wall time and the HTTP requests of each run, counted from the
server's own log, the peak memory of the run without change (GNU time on the command itself),
and that run against `export-ical` of the same almanac to a real file (the events a publish
builds), run alternately. With several sizes (--events N 2N 4N) it adds how each figure grows.

  /usr/bin/python3 bench/publish/bench_publish.py --cli build/cli/quorvane-cli [--events N...]

Radicale's own cost of a PUT grows with the calendar's size (it reads the calendar's items to
keep UIDs unique), so the first run's time is mostly the server's and grows faster than the
number of events; the requests it needs do not: one per event, plus the listing.
"""
import argparse
import collections
import os
import resource
import shutil
import statistics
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


def timed(command, env, output, cpu=None):
    """Wall seconds of one run of `command`, its standard output to the file `output`; its CPU
    seconds (the client's own, not the server's) are appended to the list `cpu` when given."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with open(output, "w") as out:
        start = time.monotonic()
        result = subprocess.run(command, env=env, stdout=out, stderr=subprocess.PIPE, text=True)
        seconds = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if result.returncode != 0:
        sys.exit(f"{command[1]}: exit {result.returncode}: {result.stderr}")
    if cpu is not None:
        cpu.append(after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)
    return seconds


def peak_kib(command, env, output):
    """The peak memory of one run of `command` as GNU time reports it."""
    report = output + ".peak"
    with open(output, "w") as out:
        subprocess.run(["/usr/bin/time", "-f", "peak-kib %M", "-o", report] + command, env=env,
                       stdout=out, stderr=subprocess.DEVNULL, check=False)
    with open(report) as lines:
        return next(int(line.split()[1]) for line in lines if line.startswith("peak-kib"))


def measure(args, home, server, events):
    """The figures of one almanac of `events` events on a calendar of its own."""
    almanac = os.path.join(home, f"almanac-{events}")
    write_almanac(almanac, events)
    calendar = f"bench{events}"
    client = caldav.DAVClient(server.url, username="bench", password="bench-secret")
    client.principal().make_calendar(name=f"Bench {events}", cal_id=calendar)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"))
    publish = [args.cli, "publish", "--user", "bench", "--to",
               f"{server.url}bench/{calendar}/", "--dir", almanac]
    output = os.path.join(home, "output.txt")
    print(f"{events} events to {server.url}bench/{calendar}/")
    figures = {}
    for run in ("first run", "no change"):
        offset = server.log_size()
        seconds = timed(publish, env, output)
        requests = collections.Counter(m for m, _ in server.requests_since(offset))
        listed = ", ".join(f"{count} {method}" for method, count in sorted(requests.items()))
        print(f"  {run:10}  {seconds:8.2f} s  {sum(requests.values()):6} requests ({listed})")
        figures[run] = seconds
    # The run without change against writing the same events to a file, alternately.
    export = [args.cli, "export-ical", os.path.join(home, "export.ics"), "--dir", almanac]
    unchanged, exported, unchanged_cpu = [], [], []
    for _ in range(args.rounds):
        unchanged.append(timed(publish, env, output, unchanged_cpu))
        exported.append(timed(export, env, output))
    unchanged_median = statistics.median(unchanged)
    export_median = statistics.median(exported)
    peak = peak_kib(publish, env, output)
    print(f"  no change, median of {args.rounds}: {unchanged_median * 1e3:.0f} ms against "
          f"export-ical {export_median * 1e3:.0f} ms ({unchanged_median / export_median:.2f}x); "
          f"the client's CPU {statistics.median(unchanged_cpu) * 1e3:.0f} ms (the rest is the "
          f"server's); peak memory {peak} KiB")
    figures["median"] = unchanged_median
    figures["peak"] = peak
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", default=os.path.join(ROOT, "build", "cli", "quorvane-cli"))
    parser.add_argument("--events", type=int, nargs="+", default=[10_000])
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    end_cleanly_on_sigterm()

    home = tempfile.mkdtemp(prefix="quorvane-bench-publish-")
    server = RadicaleServer({"bench": "bench-secret"})
    try:
        os.makedirs(os.path.join(home, "config", "Nevlan"))
        with open(os.path.join(home, "config", "Nevlan", "Quorvane.conf"), "w") as conf:
            conf.write("[Settings]\nPasswordCommand=printf bench-secret\n")
        server.start()
        print(f"Radicale {server.folder}")
        results = [(events, measure(args, home, server, events)) for events in args.events]
        if len(results) > 1:
            base_events, base = results[0]
            for key, name in (("first run", "first run"), ("median", "no change"),
                              ("peak", "peak memory of no change")):
                steps = "; ".join(f"{events // base_events}x {figures[key] / base[key]:.2f}x"
                                  for events, figures in results)
                print(f"growth of {name}: {steps}")
    finally:
        server.close()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
