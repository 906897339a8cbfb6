#!/usr/bin/env bash
# quorvane --demo on a virtual X server: the main window opens on a copy of the demo almanac,
# and the user's settings file and data folders are exactly as they were after it closes (the
# D-Bus library may leave its own files under ~/.dbus).
#   demo_run.sh QUORVANE SEND_WINDOW_CLOSE
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"
program="$1"
closer="$2"
x_session_require_tools 77
work="$(mktemp -d)"
trap 'x_session_stop; rm -rf "$work"' EXIT
mkdir -p "$work/home/.config/Nevlan" "$work/home/.local/share" "$work/data" "$work/run"
chmod 700 "$work/run"
printf 'B%s1950 Grandmother\r\n' "$(date +%m%d)" >"$work/data/$(LC_ALL=C date +%B | tr '[:upper:]' '[:lower:]').qrv"
printf '[Config]\nQuorvDir=%s/data/\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"
before="$(cd "$work" && find home/.config home/.local data -type f -exec sha256sum {} + 2>/dev/null | sort)"
x_session_start "$work"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_RUNTIME_DIR="$work/run" "$program" --demo 2>"$work/log" &
pid=$!
x_wait_for_main_window "quorvane --demo" "$pid" "$work/log" 150
x_close_main_window "quorvane --demo" "$pid" "$closer" "$window"
after="$(cd "$work" && find home/.config home/.local data -type f -exec sha256sum {} + 2>/dev/null | sort)"
if [ "$before" != "$after" ]; then
  echo "FAIL: the user's files changed:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "PASS"
