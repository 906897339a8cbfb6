#!/usr/bin/env bash
# What a screen reader finds in quorvane: the program runs on a virtual X server with a private
# session bus and AT-SPI registry of its own, and a11y_tree.py opens its windows with the keys a
# user presses and reads them over AT-SPI. Skipped (77) when a tool is missing.
#   a11y_tree.sh QUORVANE
set -euo pipefail
here="$(dirname "${BASH_SOURCE[0]}")"
source "$here/x_session.sh"
program="$1"

# pyatspi's Debian package installs for the system's Python, which may not be first in PATH.
find_python() {
  local candidate
  for candidate in /usr/bin/python3 python3; do
    if command -v "$candidate" >/dev/null &&
      "$candidate" -c 'import gi; gi.require_version("Atspi", "2.0"); import pyatspi' 2>/dev/null; then
      command -v "$candidate"
      return 0
    fi
  done
  return 1
}

find_bus_launcher() {
  local candidate
  for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher \
    "$(command -v at-spi-bus-launcher || true)"; do
    [ -n "$candidate" ] && [ -x "$candidate" ] && { echo "$candidate"; return 0; }
  done
  return 1
}

if [ "${2:-}" != "--inside" ]; then
  x_session_require_tools 77
  for tool in dbus-run-session dbus-send timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  python="$(find_python)" || { echo "SKIP: python3-pyatspi is not installed"; exit 77; }
  launcher="$(find_bus_launcher)" || { echo "SKIP: at-spi2-core is not installed"; exit 77; }
  work="$(mktemp -d)"
  trap 'x_session_stop; rm -rf "$work"' EXIT
  trap 'exit 143' TERM INT # the exit trap runs when ctest's timeout ends the test
  mkdir -p "$work/home/.config/Nevlan" "$work/data" "$work/run"
  chmod 700 "$work/run"
  month="$(LC_ALL=C date +%B | tr '[:upper:]' '[:lower:]')"
  printf 'B%s1950 Grandmother\r\nE%s2020 Party\r\n' "$(date +%m%d)" "$(date +%m%d)" \
    >"$work/data/$month.qrv"
  printf 'R%s Water the plants\r\n' "$(date +%m%d)" >"$work/data/remind.qrv"
  printf '[Config]\nQuorvDir=%s/data/\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"
  # Files for the import previews.
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//a11y test//EN\r\nBEGIN:VEVENT\r\nUID:1\r\nDTSTART;VALUE=DATE:20261224\r\nSUMMARY:Party\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    >"$work/party.ics"
  printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada Example\r\nBDAY:1950-12-05\r\nEND:VCARD\r\n' \
    >"$work/contacts.vcf"
  before="$(cd "$work" && sha256sum data/* | sort)"
  x_session_start "$work"
  status=0
  # The session bus ends with the script it runs, and with it the AT-SPI buses.
  HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
    XDG_DATA_HOME="$work/home/.local/share" A11Y_PYTHON="$python" A11Y_LAUNCHER="$launcher" \
    A11Y_WORK="$work" timeout 170 dbus-run-session -- "$0" "$program" --inside || status=$?
  [ "$status" -eq 0 ] || exit "$status"
  # Every window was closed with Escape: nothing was imported or written.
  after="$(cd "$work" && sha256sum data/* | sort)"
  if [ "$before" != "$after" ]; then
    echo "FAIL: the almanac changed:"
    diff <(echo "$before") <(echo "$after") || true
    exit 1
  fi
  exit 0
fi

# On the private session bus.
launcher_pid=""
pid=""
cleanup() {
  [ -z "$pid" ] || { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  [ -z "$launcher_pid" ] || {
    kill "$launcher_pid" 2>/dev/null || true
    wait "$launcher_pid" 2>/dev/null || true
  }
}
trap cleanup EXIT
trap 'exit 143' TERM INT
# The AT-SPI bus and its registry, started before the program so that it finds them at once.
"$A11Y_LAUNCHER" --launch-immediately >"$A11Y_WORK/launcher.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 1 100); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' &&
    break
  kill -0 "$launcher_pid" 2>/dev/null || { echo "FAIL: the AT-SPI bus did not start"; cat "$A11Y_WORK/launcher.log"; exit 1; }
  sleep 0.1
done

log="$A11Y_WORK/quorvane.log"
# In the program's own language: the test finds some windows by their titles (Print is Qt's).
LC_ALL=C.UTF-8 LANG=C.UTF-8 LANGUAGE="" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$log" &
pid=$!
x_wait_for_main_window quorvane "$pid" "$log" 150 --onlyvisible
status=0
timeout 120 "$A11Y_PYTHON" "$here/a11y_tree.py" "$pid" "$window" "$A11Y_WORK" || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- the program's error output"
  cat "$log"
fi
exit "$status"
