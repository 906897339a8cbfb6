#!/usr/bin/env bash
# Builds Quorvane and starts the desktop program. Without a display it prints today's day in
# the terminal instead. Arguments go to the program (for example --demo).
#   QUORVANE_BUILD_DIR  the build folder (default: build/ in the source tree)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
quorvane_install_deps

build="${QUORVANE_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(quorvane-cli quorvane_catalogs) # the catalogs: the programs speak the user's language
# The desktop program is built whenever the build has the GUI (the default).
if grep -qx 'QUORVANE_WITH_GUI:BOOL=ON' "$build/CMakeCache.txt"; then
  targets+=(quorvane)
fi
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}" >/dev/null

if [ -x "$build/app/quorvane" ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$build/app/quorvane" "$@"
fi
if [ -x "$build/app/quorvane" ]; then
  echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): showing today's day here instead." >&2
else
  echo "The desktop program is not part of this build (QUORVANE_WITH_GUI is off): showing today's day here instead." >&2
fi
exec "$build/cli/quorvane-cli" show "$@"
