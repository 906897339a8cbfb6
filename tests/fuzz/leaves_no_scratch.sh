#!/usr/bin/env bash
# Usage: leaves_no_scratch.sh TARGET SEEDS — runs a fuzz target's seed replay with a temporary
# folder of its own and fails when anything of the run stays in it.
set -euo pipefail
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
TMPDIR="$tmp" "$1" "$2" >/dev/null
left="$(ls -A "$tmp")"
if [ -n "$left" ]; then
  echo "left behind in the temporary folder: $left"
  exit 1
fi
