#!/usr/bin/env bash
# Starts quorvane on a virtual X server with its own home folder and a data directory holding
# today's birthday, waits for the main window "Quorvane - MM/DD/YY", closes it like a user and
# checks what the program saved.
#   start_and_close.sh QUORVANE SEND_WINDOW_CLOSE
set -euo pipefail

program="$1"
closer="$2"

if [ "${3:-}" != "--inside" ]; then
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config/Nevlan" "$work/data" "$work/run"
  chmod 700 "$work/run"
  month="$(LC_ALL=C date +%B | tr '[:upper:]' '[:lower:]')"
  printf 'B%s1950 Grandmother\r\n' "$(date +%m%d)" >"$work/data/$month.qrv"
  : >"$work/data/remind.qrv"
  printf '[Config]\nQuorvDir=%s/data/\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"
  # A virtual X server on a display number it picks itself (safe beside other test runs).
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "FAIL: the virtual X server did not start"; cat "$work/xvfb.log"; exit 1; }
  status=0
  DISPLAY=":$(tr -d '[:space:]' <"$work/display")" HOME="$work/home" \
    XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
    "$0" "$program" "$closer" --inside || status=$?
  [ "$status" -eq 0 ] || exit "$status"
  settings="$work/home/.config/Nevlan/Quorvane.conf"
  echo "--- saved settings"
  cat "$settings"
  fail=0
  for line in "QuorvDir=$work/data/" "WindowSizeX=600" "WindowSizeY=600" "WindowPlaceX=0" \
              "WindowPlaceY=0" "CustomBGColor0=16777215" "CustomBGColor15=16777215"; do
    grep -qxF "$line" "$settings" || { echo "FAIL: '$line' was not saved"; fail=1; }
  done
  grep -qE '^BGColor=[0-9]+$' "$settings" || { echo "FAIL: BGColor was not saved"; fail=1; }
  grep -qx '\[QuorvBarState\]' "$settings" || { echo "FAIL: the bar layout was not saved"; fail=1; }
  grep -q '^lfFaceName=' "$settings" && { echo "FAIL: an unchanged font was saved"; fail=1; }
  [ "$fail" -eq 0 ] && echo "PASS"
  exit "$fail"
fi

# Inside the virtual X server.
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$program" 2>"$log" &
pid=$!
expected="Quorvane - $(date +%m/%d/%y)"
window=""
for _ in $(seq 1 150); do
  window="$(xdotool search --name "^Quorvane - " 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || {
    echo "FAIL: quorvane ended before showing its window:"
    cat "$log"
    exit 1
  }
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no window titled '$expected'"; kill "$pid"; exit 1; }
title="$(xdotool getwindowname "$window")"
[ "$title" = "$expected" ] || { echo "FAIL: title '$title', expected '$expected'"; kill "$pid"; exit 1; }
echo "window $window: $title"

sleep 0.5
"$closer" "$window"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: quorvane did not end after its window was closed"
  kill "$pid"
  exit 1
fi
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: quorvane ended with status $status:"
  cat "$log"
  exit 1
fi
