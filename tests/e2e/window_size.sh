#!/usr/bin/env bash
# --window WxH: the size a run renders at (here headless, whose screen takes the window's size),
# and sizes that are no sizes refused with status 2 and a message naming the option.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --window 576x1024 --frames 3 --data-dir "$data" --screenshot "$data/frame.png" \
  2>"$data/log.txt" || { echo "the game exited with $?"; cat "$data/log.txt"; exit 1; }
# A PNG's width and height are the big-endian words at bytes 16 and 20.
size=$(od -An -tu1 -j16 -N8 "$data/frame.png" | awk '{print $3*256+$4 "x" $7*256+$8}')
[ "$size" = 576x1024 ] || { echo "expected a 576x1024 frame, got $size"; exit 1; }

for bad in 540 540x 0x960 10x10 540xabc; do
  status=0
  "$game" --headless --no-render --window "$bad" --frames 1 --data-dir "$data" 2>"$data/log.txt" || status=$?
  if [ "$status" -ne 2 ] || ! grep -q -- "--window" "$data/log.txt"; then
    echo "--window $bad: expected status 2 and a message naming --window, got $status:"; cat "$data/log.txt"; exit 1
  fi
done
echo "window sizes ok"
