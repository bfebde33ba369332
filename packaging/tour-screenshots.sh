#!/bin/sh
# tour-screenshots.sh TALES CONTENT PACK OUT: plays the demo tour headless from a fresh data
# folder and keeps three of its pictures in OUT, as the package's screenshots.
set -eu
tales=$1 content=$2 pack=$3 out=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! "$tales" run --headless --frames 6000 --script "$content/tour.txt" --content "$content" \
  --serve-content "$pack" --data-dir "$work/data" --screenshot-dir "$work/tour" >"$work/log" 2>&1; then
  tail -n 40 "$work/log" >&2
  exit 1
fi
mkdir -p "$out"
cp "$work/tour/06-menu.png" "$out/menu.png"
cp "$work/tour/09-tale.png" "$out/tale.png"
cp "$work/tour/74-tree-decorated.png" "$out/tree.png"
