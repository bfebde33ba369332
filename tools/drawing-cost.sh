#!/usr/bin/env bash
# drawing-cost.sh [COUNT]: the processor time (user + system) and the peak memory that packing
# spends on COUNT clip-art drawings (200 by default, spread over openclipart-svg) at 216 and 432
# pixels, beside rsvg-convert drawing the same pictures one at a time in the same run. Processor
# time rather than wall time, so that other work on the machine does not skew it. Prints both and
# their ratios. Needs build/bin/tales (cmake --build --preset release) and librsvg2-bin.
set -euo pipefail
count="${1:-200}"
root="$(cd "$(dirname "$0")/.." && pwd)"
tales="$root/build/bin/tales"
clipart=/usr/share/openclipart/svg
for program in "$tales" "$(command -v rsvg-convert)" /usr/bin/time; do
  [[ -x "$program" ]] || { echo "missing: $program" >&2; exit 1; }
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Every n-th drawing that both can draw and that paints something.
total="$(find "$clipart" -name '*.svg' | wc -l)"
step=$(( total / (count * 2) > 0 ? total / (count * 2) : 1 ))
find "$clipart" -name '*.svg' | LC_ALL=C sort | awk -v step="$step" 'NR % step == 0' |
  while read -r file; do
    if rsvg-convert -w 8 -h 8 "$file" > /dev/null 2>&1 &&
      "$root/build/bin/tales-draw" "$file" ink 20 1024 8x8 > /dev/null 2>&1; then echo "${file#"$clipart"/}"; fi
  done > "$scratch/drawable"
head -n "$count" "$scratch/drawable" > "$scratch/drawings"

# One book whose sprites show them all at 3 units, 216 pixels on the design screen.
mkdir -p "$scratch/content/books/Clips"
{
  echo '{"sprites": {'
  awk '{ printf "%s\"d%d\": {\"drawing\": \"%s\", \"size\": [3, 3]}", (NR > 1 ? ",\n" : ""), NR, $0 }' \
    "$scratch/drawings"
  echo '}, "objects": []}'
} > "$scratch/content/books/Clips/Clips.json"

# user system peak-kB, the children's included; one run each, so that no rounding adds up.
measure() { /usr/bin/time -f "%U %S %M" -o "$1" "${@:2}" > /dev/null 2>> "$scratch/errors"; }
measure "$scratch/ours" "$tales" pack-content --jobs 1 "$scratch/content" "$scratch/packed" ||
  { echo "packing failed:" >&2; cat "$scratch/errors" >&2; exit 1; }
measure "$scratch/peer" bash -c '
  while read -r drawing; do
    for side in 216 432; do rsvg-convert -w "$side" -h "$side" -o "$2" "$1/$drawing"; done
  done < "$3"' peer "$clipart" "$scratch/peer.png" "$scratch/drawings"

sum() { awk '{ cpu += $1 + $2; if ($3 > peak) peak = $3 } END { printf "%.2f %d", cpu, peak }' "$1"; }
read -r ourCpu ourPeak <<< "$(sum "$scratch/ours")"
read -r peerCpu peerPeak <<< "$(sum "$scratch/peer")"
echo "$(wc -l < "$scratch/drawings") drawings at 216 and 432 pixels"
echo "tales pack-content: ${ourCpu} s of processor time, ${ourPeak} kB at the peak"
echo "rsvg-convert:       ${peerCpu} s of processor time, ${peerPeak} kB at the peak"
awk -v a="$ourCpu" -v b="$peerCpu" -v c="$ourPeak" -v d="$peerPeak" \
  'BEGIN { printf "ratio: %.2fx the processor time, %.2fx the peak memory\n", a / b, c / d }'
