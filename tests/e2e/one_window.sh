#!/usr/bin/env bash
# One window for the user's almanac, on a virtual X server and a private session bus: a second
# start given a data file (by a path relative to its own working folder) hands it to the open
# window and ends at once, and that window takes the focus and shows the file's folder and
# month; `--new-window` opens a second window.
#   one_window.sh QUORVANE SEND_WINDOW_CLOSE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
program="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
closer="$2"

if [ "${3:-}" != "--inside" ]; then
  x_session_require_tools 77
  command -v dbus-run-session >/dev/null || { echo "SKIP: dbus-run-session is not installed"; exit 77; }
  work="$(mktemp -d)"
  trap 'x_session_stop; rm -rf "$work"' EXIT
  trap 'exit 143' TERM INT # the exit trap runs when ctest's timeout ends the test
  mkdir -p "$work/home/.config/Nevlan" "$work/data" "$work/other" "$work/run"
  chmod 700 "$work/run"
  printf '[Config]\nQuorvDir=%s/data/\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"
  : >"$work/data/$(LC_ALL=C date +%B | tr '[:upper:]' '[:lower:]').qrv"
  : >"$work/data/remind.qrv"
  : >"$work/other/remind.qrv"
  x_session_start "$work"
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
    WORK="$work" timeout 100 dbus-run-session -- "$0" "$program" "$closer" --inside
  exit $?
fi

# On the private session bus.
first="" second=""
cleanup() {
  local pid
  for pid in $first $second; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
trap cleanup EXIT
visible_windows() { xdotool search --onlyvisible --name "^Quorvane - " 2>/dev/null | wc -l; }

# The data file handed over: next month's, in another folder. The window shows today's day
# number in that month of this year (the month's last day when it is shorter).
year="$(date +%Y)" month="$((10#$(date +%m) % 12 + 1))" today="$((10#$(date +%d)))"
last="$((10#$(date -d "$year-$month-01 +1 month -1 day" +%d)))"
day="$((today < last ? today : last))"
name="$(LC_ALL=C date -d "$year-$month-01" +%B | tr '[:upper:]' '[:lower:]').qrv"
printf 'B%02d%02d1950 Grandmother\r\n' "$month" "$day" >"$WORK/other/$name"
expected="Quorvane - $(printf '%02d/%02d/%s' "$month" "$day" "${year:2:2}") - other/"

"$program" 2>"$WORK/first.log" &
first=$!
x_wait_for_main_window quorvane "$first" "$WORK/first.log" 150 --onlyvisible
main="$window"

status=0
(cd "$WORK/other" && timeout 15 "$program" "$name") 2>"$WORK/second.log" || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the second start ended with status $status:"; cat "$WORK/second.log"; exit 1; }
title=""
for _ in $(seq 1 100); do
  title="$(xdotool getwindowname "$main")"
  [ "$title" = "$expected" ] && break
  sleep 0.1
done
[ "$title" = "$expected" ] || { echo "FAIL: the open window shows '$title', expected '$expected'"; exit 1; }
[ "$(visible_windows)" -eq 1 ] || { echo "FAIL: the second start left a window of its own"; exit 1; }
# Without a window manager nothing gave the window the focus before: it came forward itself.
focus="$(xdotool getwindowfocus 2>/dev/null || true)"
[ "$focus" = "$main" ] || { echo "FAIL: the open window did not take the focus ('$focus', not $main)"; exit 1; }
echo "handed over: $title"

"$program" --new-window 2>"$WORK/new.log" &
second=$!
for _ in $(seq 1 150); do
  [ "$(visible_windows)" -eq 2 ] && break
  kill -0 "$second" 2>/dev/null || { echo "FAIL: --new-window ended:"; cat "$WORK/new.log"; exit 1; }
  sleep 0.1
done
[ "$(visible_windows)" -eq 2 ] || { echo "FAIL: --new-window opened no second window"; exit 1; }
other="$(xdotool search --onlyvisible --name "^Quorvane - " | grep -vx "$main" | head -n 1)"
x_close_main_window "quorvane --new-window" "$second" "$closer" "$other"
second=""
x_close_main_window quorvane "$first" "$closer" "$main"
first=""
echo "PASS"
