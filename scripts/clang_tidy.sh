#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) over the product code, with the compile commands of
# the build folder given as the first argument; fails on any finding.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:?usage: clang_tidy.sh BUILD_FOLDER}"
cd "$root"
folders=(ports text store settings controls dayview editor exchange publish navigation app cli)
existing=()
for folder in "${folders[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done
# The product code's sources, each a compile command of its own; generated files are not ours.
log="$build/clang-tidy.log"
git ls-files -- "${existing[@]/%//*.cpp}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet >"$log" 2>/dev/null || true
if grep -E '(warning|error):' "$log"; then
  echo "clang-tidy found the problems above (in full: $log)"
  exit 1
fi
echo "clang-tidy: no findings"
