#!/usr/bin/env bash
# The main window closed maximised and started again comes back maximised, and restored it has
# exactly the normal size and place it had before, however often the user does it: under a real
# window manager (openbox, whose frame is thinner when maximised) and with none.
#   maximised_geometry.sh QUORVANE SEND_WINDOW_CLOSE SEND_WINDOW_MAXIMIZE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
program="$1"
closer="$2"
maximizer="$3"
x_session_require_tools 77
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
work="$(mktemp -d)"
wm_pid=""
trap '[ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true; x_session_stop; rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/Nevlan" "$work/data" "$work/run"
chmod 700 "$work/run"
for month in january february march april may june july august september october november \
             december remind; do
  : >"$work/data/$month.qrv"
done
settings="$work/home/.config/Nevlan/Quorvane.conf"
x_session_start "$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
  XDG_DATA_HOME="$work/home/.local/share"

# The window's client area as "x,y wxh", as the X server has it.
geometry() {
  xdotool getwindowgeometry "$1" |
    awk '/Position:/ { split($2, p, ","); pos = p[1] "," p[2] } /Geometry:/ { print pos " " $2 }'
}

# Waits until the geometry of `window` differs from `old` and holds still; prints it.
wait_for_new_geometry() {
  local window="$1" old="$2" now last="" same=0 _
  for _ in $(seq 1 100); do
    sleep 0.1
    now="$(geometry "$window")"
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; fi
    [ "$now" != "$old" ] && [ "$same" -ge 3 ] && { echo "$now"; return 0; }
    last="$now"
  done
  echo "$now"
}

start() {
  "$program" 2>>"$work/log" &
  pid=$!
  x_wait_for_main_window quorvane "$pid" "$work/log" 150 --onlyvisible
  # The window manager frames and places it: wait until that has settled.
  shown="$(wait_for_new_geometry "$window" "")"
}

close() {
  x_close_main_window quorvane "$pid" "$closer" "$window"
  wait "$pid" || { echo "FAIL: quorvane ended with an error"; cat "$work/log"; exit 1; }
}

placement() { grep -E '^Window(Size|Place)[XY]=|^WindowMaximized=' "$settings" | sort | tr '\n' ' '; }

fail=0
check() { # what expected actual
  [ "$2" = "$3" ] || { echo "FAIL: $1: '$3', expected '$2'"; fail=1; }
}

for wm in openbox none; do
  echo "--- window manager: $wm"
  printf '[Config]\nQuorvDir=%s/data/\nWindowSizeX=560\nWindowSizeY=575\nWindowPlaceX=30\nWindowPlaceY=40\nWindowMaximized=%s\n' \
    "$work" "$([ "$wm" = none ] && echo 1 || echo 0)" >"$settings"
  if [ "$wm" = openbox ]; then
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
      xdotool search --name '^Openbox$' >/dev/null 2>&1 && break
      sleep 0.1
    done
  fi
  start
  normal="$shown"
  echo "normal: $normal"
  if [ "$wm" = openbox ]; then
    "$maximizer" "$window" on
    maximised="$(wait_for_new_geometry "$window" "$normal")"
    echo "maximised: $maximised"
    [ "$maximised" != "$normal" ] || { echo "FAIL: the window manager did not maximise"; exit 1; }
  fi
  close
  saved="$(placement)"
  echo "saved: $saved"
  for cycle in 1 2 3; do
    start
    if [ "$wm" = openbox ]; then
      check "cycle $cycle: the start is maximised" "$maximised" "$shown"
      "$maximizer" "$window" off
      restored="$(wait_for_new_geometry "$window" "$maximised")"
      # A size correction may follow the window manager's restore.
      sleep 0.5
      restored="$(geometry "$window")"
      check "cycle $cycle: the restored window" "$normal" "$restored"
      "$maximizer" "$window" on
      wait_for_new_geometry "$window" "$restored" >/dev/null
    else
      check "cycle $cycle: the window" "$normal" "$shown"
    fi
    close
    check "cycle $cycle: the saved placement" "$saved" "$(placement)"
  done
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
    wm_pid=""
  fi
done
[ "$fail" -eq 0 ] && echo "PASS"
exit "$fail"
