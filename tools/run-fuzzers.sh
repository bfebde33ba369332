#!/usr/bin/env bash
# Runs every libFuzzer harness of build-fuzz/bin for SECONDS each, side by side, on its seed
# corpus (read only) and a working corpus under build-fuzz/. Prints each harness's executions;
# a crash leaves its input in build-fuzz/crashes/ and fails the run.
set -euo pipefail
seconds="${1:?usage: run-fuzzers.sh SECONDS}"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$root/build-fuzz/bin"
work="$root/build-fuzz/fuzzing"
mkdir -p "$work" "$root/build-fuzz/crashes"

run_one() {
  local harness="$1" seconds="$2" root="$3" work="$4"
  local name
  name="$(basename "$harness" _fuzz)"
  mkdir -p "$work/$name"
  local log="$work/$name.log"
  if "$harness" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$root/build-fuzz/crashes/$name-" "$work/$name" "$root/fuzz/corpus/$name" \
    >"$log" 2>&1; then
    echo "$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$') executions, no crash"
  else
    echo "$name: FAILED, see $log"
    tail -30 "$log"
    return 1
  fi
}
export -f run_one
ls "$bin"/*_fuzz | xargs -P "$(nproc)" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$work"
