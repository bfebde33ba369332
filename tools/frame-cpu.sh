#!/usr/bin/env bash
# frame-cpu.sh [ROUNDS] [SECONDS]: the CPU that the application's window spends on each frame it
# presents, on the starry night page at rest, in the fish game and in the lamp's swelling glow,
# beside Debian's gcompris-qt playing its clickgame (swimming fish), all on one virtual display
# under Mesa's software GL (llvmpipe), as on a school laptop without a GPU driver. Both programs
# share the CPUs of CPUS (taskset's list, 0-3 by default; "all" for the whole machine). Each round
# measures each page for SECONDS (8 by default) beside the same clickgame; the last lines give the
# medians over the ROUNDS (3 by default) and the machine's load, since CPU time, not wall time, is
# what is counted.
# Needs build/bin/tales, Xvfb, xdotool, a C compiler and gcompris-qt.
set -euo pipefail
rounds="${1:-3}"
seconds="${2:-8}"
cpus="${CPUS:-0-3}"
root="$(cd "$(dirname "$0")/.." && pwd)"
tales="$root/build/bin/tales"
peer=/usr/games/gcompris-qt
for program in "$tales" "$peer" "$(command -v Xvfb)" "$(command -v xdotool)" "$(command -v cc)"; do
  [[ -x "$program" ]] || { echo "missing: $program" >&2; exit 1; }
done
# shellcheck source=tools/virtual-display.sh
source "$root/tools/virtual-display.sh"
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe

cc -shared -fPIC -O2 -o "$scratch/frame-counter.so" "$root/tools/frame-counter.c" -ldl
pinned=()
[[ "$cpus" == all ]] || pinned=(taskset -c "$cpus")

HOME="$scratch/peer-home" XDG_RUNTIME_DIR="$scratch" FRAME_COUNT_FILE="$scratch/peer.frames" \
  LD_PRELOAD="$scratch/frame-counter.so" "${pinned[@]}" "$peer" --launch clickgame --mute \
  --window --opengl-renderer >"$scratch/peer.log" 2>&1 &
peer_pid=$!
pids+=("$peer_pid")

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
frames() { tr -d ' ' <"$1" 2>/dev/null || echo 0; }
hz=$(getconf CLK_TCK)

# One page: its ms of CPU per presented frame, the peer's over the same time, and the load.
measure() {
  local scene="$1" play="$2"
  FRAME_COUNT_FILE="$scratch/tales.frames" LD_PRELOAD="$scratch/frame-counter.so" \
    "${pinned[@]}" "$tales" run --scene "$scene" --data-dir "$scratch/tales-data" \
    >"$scratch/tales.log" 2>&1 &
  local tales_pid=$!
  pids+=("$tales_pid")
  sleep 6
  if [[ -n "$play" ]]; then
    local window
    window="$(xdotool search --sync --name '^Tales$' | head -n1)"
    xdotool mousemove --window "$window" $play click 1
    sleep 3
  fi
  local t0 p0 tf0 pf0 t1 p1 tf1 pf1
  if ! kill -0 "$tales_pid" 2>/dev/null; then
    echo "tales stopped on $scene:" >&2
    tail -n 20 "$scratch/tales.log" >&2
    return 1
  fi
  t0=$(ticks "$tales_pid"); p0=$(ticks "$peer_pid")
  tf0=$(frames "$scratch/tales.frames"); pf0=$(frames "$scratch/peer.frames")
  sleep "$seconds"
  t1=$(ticks "$tales_pid"); p1=$(ticks "$peer_pid")
  tf1=$(frames "$scratch/tales.frames"); pf1=$(frames "$scratch/peer.frames")
  kill "$tales_pid"
  wait "$tales_pid" 2>/dev/null || true
  awk -v t=$((t1 - t0)) -v p=$((p1 - p0)) -v tf=$((tf1 - tf0)) -v pf=$((pf1 - pf0)) \
    -v hz="$hz" -v s="$seconds" -v load="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
    if (tf == 0 || pf == 0) { print "no frames presented" > "/dev/stderr"; exit 1 }
    printf "%.2f %.2f %.2f %.2f %d %d %s\n", 1e3 * t / hz / tf, 1e3 * p / hz / pf,
      t / hz / s, p / hz / s, tf / s, pf / s, load }'
}

sleep 10  # gcompris-qt opens its activity and settles
printf "%-12s %5s %12s %12s %7s %7s %7s %7s %6s\n" page round "tales ms/fr" "peer ms/fr" ratio \
  "tales c" "peer c" "fps t/p" load
for round in $(seq "$rounds"); do
  for page in StarryNight Fish Lamp; do
    play=""
    [[ "$page" == Fish ]] && play="755 525"  # the intro's play button
    [[ "$page" == Lamp ]] && play="640 457"  # the lamp's, which starts the glow swelling
    read -r tales_ms peer_ms tales_cores peer_cores tales_fps peer_fps load < <(measure "$page" "$play")
    printf "%-12s %5d %12.2f %12.2f %7.2f %7.2f %7.2f %3d/%-3d %6s\n" "$page" "$round" \
      "$tales_ms" "$peer_ms" "$(awk -v a="$tales_ms" -v b="$peer_ms" 'BEGIN { print a / b }')" \
      "$tales_cores" "$peer_cores" "$tales_fps" "$peer_fps" "$load" | tee -a "$scratch/rows"
  done
done
echo "medians over $rounds rounds, CPUs $cpus of $(nproc):"
for page in StarryNight Fish Lamp; do
  awk -v page="$page" 'BEGIN { n = 0 } $1 == page { t[n] = $3; p[n] = $4; r[n] = $5; l[n] = $NF; n++ }
    function median(a, n,   i, j, x) {
      for (i = 1; i < n; i++) for (j = i; j > 0 && a[j - 1] > a[j]; j--) { x = a[j]; a[j] = a[j - 1]; a[j - 1] = x }
      return n % 2 ? a[int(n / 2)] : (a[n / 2 - 1] + a[n / 2]) / 2 }
    END { printf "%-12s tales %.2f ms/frame, gcompris-qt clickgame %.2f ms/frame, ratio %.2fx, load %.1f\n",
      page, median(t, n), median(p, n), median(r, n), median(l, n) }' "$scratch/rows"
done
