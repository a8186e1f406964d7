#!/usr/bin/env bash
# The debug keys of a development build started with --dev, one headless run per key in one data
# folder: each run starts the first level, presses the key at frame 30 and runs on until the level
# has ended, and the save and the log show what the key did. Arguments: the game, then "player" to
# check that a run without --dev ignores every key, or "release" to check that too in a build
# without the development tools, which also refuses --dev.
set -euo pipefail
game=$1
mode=${2:-development}
dev=()
[ "$mode" = development ] && dev=(--dev)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# press KEY FRAMES [SCRIPT LINES...]: one run, the key pressed at frame 30, then the lines.
press() {
  printf 'frame 30 key %s\n' "$1" >"$data/keys.txt"
  local line
  for line in "${@:3}"; do printf '%s\n' "$line" >>"$data/keys.txt"; done
  "$game" "${dev[@]}" --headless --no-render --frames "$2" --data-dir "$data" --script "$data/keys.txt" 2>"$data/log.txt" || {
    echo "the game exited with $? after key $1"; cat "$data/log.txt"; exit 1; }
  if grep -q "^Exception: " "$data/log.txt"; then echo "exceptions logged after key $1:"; cat "$data/log.txt"; exit 1; fi
}
expect_save() {
  local expected="{\"level\":$1,\"totalLevel\":$2,\"drawLineVibration\":false,\"test\":\"Default\"}"
  printf '%s\n' "$expected" | cmp -s - "$data/SaveData/UserData/user_data.txt" || {
    echo "after key $3 expected the save $expected, got:"; cat "$data/SaveData/UserData/user_data.txt"; exit 1; }
}
# expect_ends KEY CLEARS FAILS: the level ends the run logged.
expect_ends() {
  local clears fails
  clears=$(grep -c "^LevelEnd: t=" "$data/log.txt" || true)
  fails=$(grep -c "^LevelFail: t=" "$data/log.txt" || true)
  [ "$clears $fails" = "$2 $3" ] || {
    echo "after key $1 expected $2 clear(s) and $3 fail(s), got $clears and $fails:"; cat "$data/log.txt"; exit 1; }
}

if [ "$mode" = release ]; then
  status=0
  "$game" --dev --headless --no-render --frames 1 --data-dir "$data" 2>"$data/log.txt" || status=$?
  if [ "$status" -ne 2 ] || ! grep -q "no development tools" "$data/log.txt"; then
    echo "a build without the development tools should refuse --dev (status 2), got status $status:"
    cat "$data/log.txt"; exit 1
  fi
fi
if [ "$mode" != development ]; then
  for key in R E W F D; do
    press "$key" 90
    expect_ends "$key" 0 0
    expect_save 0 0 "$key"
  done
  echo "debug keys ignored"
  exit 0
fi

# F moves on to the second level and D back to the first; both retry.
press F 40
expect_ends F 0 1
expect_save 1 1 F
press D 40
expect_ends D 0 1
expect_save 0 0 D
# D from the first level goes to the last and lowers the total below zero.
press D 40
expect_save 7 -1 D
# E clears: the clear screen and the replay follow, and the replay's next button (bottom
# centre) ends the level, which moves the counters on.
press E 420 "frame 300 down 270 165" "frame 301 up 270 165" "frame 360 down 270 165" "frame 361 up 270 165"
expect_ends E 1 0
expect_save 8 0 E
# R retries at once, W fails through the fail screen; neither moves the counters.
press R 40
expect_ends R 0 1
expect_save 8 0 R
press W 400
expect_ends W 0 1
expect_save 8 0 W
echo "debug keys ok"
