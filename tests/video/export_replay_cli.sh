#!/usr/bin/env bash
# --export-replay from the command line: a run that never reaches a replay, and a video type the
# encoder cannot write, both fail with their reason and leave no video file behind.
set -uo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

expect_failure() {  # expect_failure REASON ARGS...
  local reason=$1; shift
  if "$game" --headless --data-dir "$data" "$@" 2>"$data/log.txt"; then
    echo "the game succeeded with $*"; cat "$data/log.txt"; exit 1
  fi
  grep -qF "$reason" "$data/log.txt" || { echo "missing reason: $reason"; cat "$data/log.txt"; exit 1; }
}

expect_failure "no level reached its replay in 30 frames" --frames 30 --export-replay "$data/out.mp4"
expect_failure 'cannot write a video as ".gif"' --frames 5 --export-replay "$data/out.gif"
if ls "$data" | grep -qE '\.(mp4|webm|gif)'; then echo "a video file was left:"; ls -la "$data"; exit 1; fi
echo "export replay options ok"
