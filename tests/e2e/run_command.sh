#!/usr/bin/env bash
# The README's run command as a new user meets it: ./scripts/run.sh on a fresh build folder, a
# clean home folder and a display. The main window "Quorvane - MM/DD/YY" must appear without any
# question, the data folder must be ~/.local/share/Quorvane/ with its files, and nothing may be
# written into the current folder or the top of the home folder.
#   run_command.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
source "$root/tests/e2e/x_session.sh"
build="$1"

x_session_require_tools 1
work="$(mktemp -d)"
mkdir -p "$work/home" "$work/cwd" "$work/run"
chmod 700 "$work/run"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  x_session_stop
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
x_session_start "$work"

(cd "$work/cwd" && env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/run" QUORVANE_BUILD_DIR="$build" "$root/scripts/run.sh" \
  >"$work/run.log" 2>&1) &
pid=$!
expected="Quorvane - $(date +%m/%d/%y)"
# The first run builds the program: allow for it.
x_wait_for_main_window "run.sh" "$pid" "$work/run.log" 9000 --onlyvisible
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
