#!/usr/bin/env bash
# Usage: run_fuzzer.sh TARGET SEED_DIR SECONDS — runs a libFuzzer target for a bounded time on a
# scratch copy of its seeds and prints its execution count.
set -euo pipefail
target="$1"
seeds="$2"
seconds="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/corpus"
cp -r "$seeds"/. "$work/corpus/" 2>/dev/null || true
cd "$work"
# Scratch folders of the target go below the work folder, so that even a crash leaves none behind.
export TMPDIR="$work"
"$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=4096 -print_final_stats=1 \
  -artifact_prefix="$work/" "$work/corpus" 2>"$work/log" || {
  tail -n 60 "$work/log"
  for crash in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
    [ -f "$crash" ] && { echo "input ($crash):"; od -c "$crash" | head -n 20; }
  done
  exit 1
}
grep -E "stat::number_of_executed_units|stat::peak_rss_mb|cov:" "$work/log" | tail -n 3
