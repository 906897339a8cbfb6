#!/usr/bin/env bash
# Remakes packaging/screenshots/main-window.png, the main-window picture the AppStream metadata
# shows in software centres: starts the built program on a virtual X server with its own home
# folder and a small almanac holding entries for today, and captures the window.
#   scripts/make-screenshot.sh [BUILD_DIR]      (default: build)
# Needs Xvfb, xdotool and ImageMagick's import (apt-get install xvfb xdotool imagemagick).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
program="$build/app/quorvane"
cli="$build/cli/quorvane-cli"
out="$root/packaging/screenshots/main-window.png"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
for binary in "$program" "$cli"; do
  [ -x "$binary" ] || { echo "$binary is not built" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home/.config/Nevlan" "$work/data" "$work/run"
chmod 700 "$work/run"

# The almanac: entries for today, written by the command-line tool in the program's own format.
today="$(date +%m/%d)"
year="$(date +%Y)"
add() { "$cli" add "$@" --dir "$work/data/" >/dev/null; }
add birthday "$today/$((year - 78))" "Grandmother Ellen"
add birthday "$today/$((year - 34))" "Tom Becker"
add birthday "$today/$((year - 9))" "Lena, our neighbours' daughter"
add event "$today/$((year - 6))" "Moved into the house on Elm Street"
add event "$today/$((year - 21))" "Wedding of Anna and Paul
Lakeside chapel, reception at the boat house"
add event "$today" --only-on today "Choir practice at 7 pm"
add reminder "$today" "Call Grandmother"
add reminder "$today" --until "$(date -d '+5 days' +%m/%d)" "Renew the car insurance"
# A window a little wider than the first start's 600 x 600, as software centres show it.
printf '[Config]\nQuorvDir=%s/data/\nWindowSizeX=800\nWindowSizeY=560\n' "$work" >"$work/home/.config/Nevlan/Quorvane.conf"

# A virtual X server on a display number it picks itself.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "the virtual X server did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' <"$work/display")"

# No session bus: a Quorvane the user has open must not take this start over, nor a start of
# the user's find this window.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run" \
  DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" "$program" 2>"$work/program.log" &
pid=$!
window=""
for _ in $(seq 1 150); do
  window="$(xdotool search --onlyvisible --name '^Quorvane - ' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { echo "quorvane ended early:" >&2; cat "$work/program.log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$window" ] || { echo "the main window did not appear" >&2; kill "$pid"; exit 1; }
sleep 2 # the splash goes and the day text is painted
mkdir -p "$(dirname "$out")"
import -window "$window" -strip "png:$out"
kill "$pid"
wait "$pid" 2>/dev/null || true
echo "$out: $(identify -format '%wx%h' "$out")"
