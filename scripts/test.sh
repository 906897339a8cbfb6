#!/usr/bin/env bash
# Builds every configuration and runs all tests:
#   0. the README's run command on a fresh build folder, as a new user meets it;
#   1. the full program (core, command-line tool, desktop program) with its tests;
#   2. the same built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the core and the command-line tool alone, without the GUI toolkit;
#   4. the fuzz targets (clang, libFuzzer, ASan, UBSan), each run for a bounded time;
# with the layer order and the message catalogs checked first, clang-tidy over the release build
# and clang-format last.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/deps.sh"
quorvane_install_deps
jobs="$(nproc)"

configure_build_test() {
  local name="$1"; shift
  local ctest_args=()
  if [ "${1:-}" = "--ctest" ]; then ctest_args=($2); shift 2; fi
  local dir="$root/build-test/$name"
  echo "=== $name: configure and build"
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  # Warnings fail the build (QUORVANE_WARNINGS_AS_ERRORS), so a clean build is a warning-free one.
  cmake --build "$dir" -j"$jobs" >"$dir/build.log" 2>&1 || { cat "$dir/build.log"; return 1; }
  echo "=== $name: tests"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 1200 "${ctest_args[@]}")
}

# The layer order first: it needs no build and names the faulty include at once.
echo "=== layer order"
python3 "$root/scripts/check_layers.py"

# The message catalogs: extracted from the source as it is, every language complete, and no text
# a user reads left unmarked.
echo "=== translations"
bash "$root/scripts/check_translations.sh"

# The README's run command as a new user meets it: a fresh build folder, a clean home folder and
# a virtual display; the main window must open without a question.
echo "=== README run command"
rm -rf "$root/build-test/run-command"
bash "$root/tests/e2e/run_command.sh" "$root/build-test/run-command"

configure_build_test release -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "=== clang-tidy"
bash "$root/scripts/clang_tidy.sh" "$root/build-test/release"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  configure_build_test sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCH=OFF
configure_build_test core-only -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVANE_WITH_GUI=OFF -DQUORVANE_BUILD_BENCH=OFF
configure_build_test fuzz --ctest "-L fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DQUORVANE_FUZZ=ON -DQUORVANE_WITH_GUI=OFF -DQUORVANE_BUILD_BENCH=OFF \
  -DQUORVANE_FUZZ_SECONDS="${QUORVANE_FUZZ_SECONDS:-30}"

echo "=== clang-format"
cd "$root"
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h')
clang-format --dry-run --Werror $files
echo "All configurations passed."
