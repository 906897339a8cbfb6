#!/usr/bin/env bash
# quorvane --demo on a virtual X server: the main window opens on a copy of the demo almanac,
# and the user's settings file and data folders are exactly as they were after it closes (the
# D-Bus library may leave its own files under ~/.dbus).
#   demo_run.sh QUORVANE SEND_WINDOW_CLOSE
set -euo pipefail
program="$1"
closer="$2"
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
mkdir -p "$work/home/.config/Nevlan" "$work/home/.local/share" "$work/data" "$work/run"
chmod 700 "$work/run"
printf 'B%s1950 Grandmother\r\n' "$(date +%m%d)" >"$work/data/$(LC_ALL=C date +%B | tr '[:upper:]' '[:lower:]').qrv"
printf '[Config]\nQuorvDir=%s/data/\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"
before="$(cd "$work" && find home/.config home/.local data -type f -exec sha256sum {} + 2>/dev/null | sort)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share" \
  XDG_RUNTIME_DIR="$work/run" "$program" --demo 2>"$work/log" &
pid=$!
window=""
for _ in $(seq 1 150); do
  window="$(xdotool search --name "^Quorvane - " 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "FAIL: quorvane --demo ended without a window"; cat "$work/log"; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: no main window"; kill "$pid"; exit 1; }
sleep 0.5
"$closer" "$window"
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: quorvane --demo did not end after its window was closed"
  kill "$pid"
  exit 1
fi
after="$(cd "$work" && find home/.config home/.local data -type f -exec sha256sum {} + 2>/dev/null | sort)"
if [ "$before" != "$after" ]; then
  echo "FAIL: the user's files changed:"
  diff <(echo "$before") <(echo "$after") || true
  exit 1
fi
echo "PASS"
