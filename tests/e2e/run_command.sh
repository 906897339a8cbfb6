#!/usr/bin/env bash
# The README's run command as a new user meets it: ./scripts/run.sh on a fresh build folder, a
# clean home folder and a display. The main window "Quorvane - MM/DD/YY" must appear without any
# question, the data folder must be ~/.local/share/Quorvane/ with its files, and nothing may be
# written into the current folder or the top of the home folder.
#   run_command.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="$1"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done
work="$(mktemp -d)"
mkdir -p "$work/home" "$work/cwd" "$work/run"
chmod 700 "$work/run"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "FAIL: the virtual X server did not start"; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

(cd "$work/cwd" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/run" QUORVANE_BUILD_DIR="$build" "$root/scripts/run.sh" \
  >"$work/run.log" 2>&1) &
pid=$!
expected="Quorvane - $(date +%m/%d/%y)"
window=""
# The first run builds the program: allow for it.
for _ in $(seq 1 9000); do
  window="$(xdotool search --onlyvisible --name "^Quorvane - " 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: run.sh ended without the main window:"; cat "$work/run.log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the main window did not appear"; cat "$work/run.log"; exit 1; }
title="$(xdotool getwindowname "$window")"
[ "$title" = "$expected" ] || { echo "FAIL: the main window is '$title', expected '$expected'"; exit 1; }
echo "window $window: $title"
# No question or message (a window titled "Quorvane") may stand beside it; the splash is gone.
sleep 1
others="$(xdotool search --onlyvisible --name "^Quorvane$" 2>/dev/null || true)"
[ -z "$others" ] || { echo "FAIL: another window asks or tells something"; exit 1; }

fail=0
data="$work/home/.local/share/Quorvane"
for file in january.qrv december.qrv remind.qrv; do
  [ -f "$data/$file" ] || { echo "FAIL: $data/$file was not created"; fail=1; }
done
[ -z "$(ls -A "$work/cwd")" ] || { echo "FAIL: files in the current folder:"; ls -A "$work/cwd"; fail=1; }
stray="$(cd "$work/home" && find . -maxdepth 1 -type f)"
[ -z "$stray" ] || { echo "FAIL: files at the top of the home folder: $stray"; fail=1; }
settings="$work/home/.config/Nevlan/Quorvane.conf"
grep -qxF "QuorvDir=$data/" "$settings" || { echo "FAIL: QuorvDir is not $data/"; cat "$settings"; fail=1; }
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
