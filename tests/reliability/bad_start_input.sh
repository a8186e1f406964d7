#!/usr/bin/env bash
# The real game given input it cannot use: a data folder that is a file, an input script that is a
# folder, and a script with 100,000 events in one frame.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

expect_error() {  # what, then the command; it must fail within seconds and say something
  local what=$1; shift
  if timeout 30 "$@" >"$work/out.txt" 2>&1; then echo "$what: the game ran as if nothing was wrong"; exit 1; fi
  [ -s "$work/out.txt" ] || { echo "$what: failed without a word"; exit 1; }
  if grep -q "AddressSanitizer\|runtime error\|Segmentation" "$work/out.txt"; then cat "$work/out.txt"; exit 1; fi
  echo "$what: refused: $(tail -n 1 "$work/out.txt")"
}

touch "$work/not-a-folder"
expect_error "data folder is a file" "$game" --headless --frames 5 --data-dir "$work/not-a-folder/data"
mkdir -p "$work/scripts"
expect_error "script is a folder" "$game" --headless --frames 5 --data-dir "$work/d1" --script "$work/scripts"

{ echo "frame 5 down 270 480"
  for i in $(seq 1 100000); do echo "frame 5 move $((270 + i % 50)) $((480 + i % 70))"; done
  echo "frame 5 up 300 500"; } >"$work/flood.txt"
timeout 120 "$game" --headless --frames 30 --data-dir "$work/d2" --script "$work/flood.txt" >"$work/flood.log" 2>&1 || {
  echo "a flood of events in one frame stopped the game"; tail -n 20 "$work/flood.log"; exit 1; }
echo "100,000 events in one frame: played through"
