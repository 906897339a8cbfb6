# Shared by the end-to-end scripts: a virtual X server of their own and the wait for the
# program's main window. Source it after `set -euo pipefail`; every failure prints a FAIL line
# and ends the script.

# Ends the script with `missing_status` when Xvfb or xdotool is missing (77 tells ctest the
# test was skipped; a script run outside ctest fails instead).
x_session_require_tools() {
  local missing_status="$1" verdict="FAIL"
  [ "$missing_status" -ne 77 ] || verdict="SKIP"
  local tool
  for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$verdict: $tool is not installed"; exit "$missing_status"; }
  done
}

# Starts a virtual X server on a display number it picks itself (safe beside other test runs),
# waits until it accepts a connection and exports DISPLAY. Its files go to the folder `work`;
# x_session_stop ends it.
x_session_start() {
  local work="$1"
  # -noreset: by default the server resets when its last client leaves, and a client that
  # connects while it does (the program, right after the readiness probe below) is dropped.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" \
    2>"$work/xvfb.log" &
  x_session_pid=$!
  local _
  for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "FAIL: the virtual X server did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
  # The program must meet this X server, whatever platform the calling shell chose for Qt.
  unset QT_QPA_PLATFORM
  # Nor may it meet another test's program (or the user's) on a session bus and hand its start
  # over to it: it gets an address where no bus answers. A script that needs a bus runs its
  # program under a dbus-run-session of its own, which sets the address again.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus"
  # The display number comes before the server is sure to take clients on a busy machine: the
  # program starts only once a client has really connected.
  for _ in $(seq 1 200); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
    kill -0 "$x_session_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: the virtual X server on $DISPLAY accepted no connection"
  cat "$work/xvfb.log"
  exit 1
}

# Safe to call from an exit trap, also when the server never started.
x_session_stop() {
  [ -n "${x_session_pid:-}" ] || return 0
  kill "$x_session_pid" 2>/dev/null || true
  wait "$x_session_pid" 2>/dev/null || true
  x_session_pid=""
}

# Waits up to `tries` tenths of a second for a window titled "Quorvane - ..." and keeps its id
# in `window`. `what` names the process `pid` in the messages; its error output `log` is shown
# when it ends first. Further arguments go to `xdotool search` (for example --onlyvisible).
x_wait_for_main_window() {
  local what="$1" pid="$2" log="$3" tries="$4"
  shift 4
  window=""
  local _
  for _ in $(seq 1 "$tries"); do
    window="$(xdotool search "$@" --name "^Quorvane - " 2>/dev/null | head -n 1 || true)"
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "FAIL: $what ended without its main window:"; cat "$log"; exit 1; }
    sleep 0.1
  done
  echo "FAIL: $what showed no main window"
  cat "$log"
  kill "$pid" 2>/dev/null || true
  exit 1
}

# Closes `window` the way a user does (with the tool `closer`) and waits up to ten seconds for
# the process `pid` to end.
x_close_main_window() {
  local what="$1" pid="$2" closer="$3" window="$4"
  sleep 0.5
  "$closer" "$window"
  local _
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "FAIL: $what did not end after its window was closed"
  kill "$pid" 2>/dev/null || true
  exit 1
}
