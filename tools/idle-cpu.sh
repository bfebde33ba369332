#!/usr/bin/env bash
# idle-cpu.sh [SECONDS]: the CPU that the application's window uses while its menu sits still,
# beside Debian's gcompris-qt sitting in its own menu, both on one virtual display in the same
# run. Prints each one's CPU over SECONDS (10 by default), in cores, and their ratio.
# Needs build/bin/tales (cmake --build --preset release), Xvfb and gcompris-qt.
set -euo pipefail
seconds="${1:-10}"
root="$(cd "$(dirname "$0")/.." && pwd)"
tales="$root/build/bin/tales"
peer=/usr/games/gcompris-qt
for program in "$tales" "$peer" "$(command -v Xvfb)"; do
  [[ -x "$program" ]] || { echo "missing: $program" >&2; exit 1; }
done
# shellcheck source=tools/virtual-display.sh
source "$root/tools/virtual-display.sh"

"$tales" run --data-dir "$scratch/tales-data" >"$scratch/tales.log" 2>&1 &
tales_pid=$!
pids+=("$tales_pid")
HOME="$scratch/peer-home" XDG_RUNTIME_DIR="$scratch" "$peer" >"$scratch/peer.log" 2>&1 &
peer_pid=$!
pids+=("$peer_pid")
# Both reach their menus and settle.
sleep 8

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
tales_start=$(ticks "$tales_pid")
peer_start=$(ticks "$peer_pid")
sleep "$seconds"
tales_used=$(( $(ticks "$tales_pid") - tales_start ))
peer_used=$(( $(ticks "$peer_pid") - peer_start ))
hz=$(getconf CLK_TCK)
awk -v t="$tales_used" -v p="$peer_used" -v hz="$hz" -v s="$seconds" 'BEGIN {
  printf "tales run, menu still:   %.3f cores over %d s\n", t / hz / s, s
  printf "gcompris-qt, menu still: %.3f cores over %d s\n", p / hz / s, s
  if (p > 0) printf "ratio tales / gcompris-qt: %.4f\n", t / p
  else print "ratio: gcompris-qt used no measurable CPU"
}'
