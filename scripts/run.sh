#!/usr/bin/env bash
# Builds Quorvane and starts the desktop program. Without a display it prints today's day in
# the terminal instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
quorvane_install_deps

build="$root/build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target quorvane-cli $(cmake --build "$build" --target help | grep -qw quorvane && echo quorvane) >/dev/null

if [ -x "$build/app/quorvane" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/quorvane" "$@"
fi
if [ -x "$build/app/quorvane" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): showing today's day here instead." >&2
else
  echo "The desktop program is not built yet: showing today's day here instead." >&2
fi
exec "$build/cli/quorvane-cli" show "$@"
