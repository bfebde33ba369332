# Sourced by the scripts that measure the window beside a peer: a scratch folder, removed at exit
# together with every process listed in `pids`, and a virtual display of its own as DISPLAY.
scratch="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s "$scratch/display" ]] && break; sleep 0.1; done
number="$(head -n1 "$scratch/display")"
[[ -n "$number" ]] || { echo "Xvfb did not start" >&2; cat "$scratch/xvfb.log" >&2; exit 1; }
export DISPLAY=":$number" SDL_AUDIODRIVER=dummy
unset WAYLAND_DISPLAY
