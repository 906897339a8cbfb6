#!/usr/bin/env bash
# Starts quorvane on a virtual X server with its own home folder and a data directory holding
# today's birthday, waits for the main window "Quorvane - MM/DD/YY", closes it like a user and
# checks what the program saved.
#   start_and_close.sh QUORVANE SEND_WINDOW_CLOSE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

program="$1"
closer="$2"

if [ "${3:-}" != "--inside" ]; then
  x_session_require_tools 77
  work="$(mktemp -d)"
  trap 'x_session_stop; rm -rf "$work"' EXIT
  mkdir -p "$work/home/.config/Nevlan" "$work/data" "$work/run"
  chmod 700 "$work/run"
  month="$(LC_ALL=C date +%B | tr '[:upper:]' '[:lower:]')"
  printf 'B%s1950 Grandmother\r\n' "$(date +%m%d)" >"$work/data/$month.qrv"
  : >"$work/data/remind.qrv"
  printf '[Config]\nQuorvDir=%s/data/\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"
  x_session_start "$work"
  status=0
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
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
  # No background colour was chosen: the next start follows the desktop's theme again.
  grep -q '^BGColor=' "$settings" && { echo "FAIL: a background colour nobody chose was saved"; fail=1; }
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
x_wait_for_main_window quorvane "$pid" "$log" 150
title="$(xdotool getwindowname "$window")"
[ "$title" = "$expected" ] || { echo "FAIL: title '$title', expected '$expected'"; kill "$pid"; exit 1; }
echo "window $window: $title"

x_close_main_window quorvane "$pid" "$closer" "$window"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "FAIL: quorvane ended with status $status:"
  cat "$log"
  exit 1
fi
