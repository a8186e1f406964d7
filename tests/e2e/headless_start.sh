#!/usr/bin/env bash
# Starts the game headless for 600 frames in an empty data folder and checks what it leaves:
# without input the first set-IK phase opens and the enemy's strike fails the level.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --frames 600 --data-dir "$data" 2>"$data/log.txt" || {
  echo "the game exited with $?"; cat "$data/log.txt"; exit 1; }

for line in "[MainManager.CoInitialize]" "[MainManager.CoStartGame]" "[GameManager.CoStartLevel] Level:0" \
            "[Level.CoSetIk]" "[Level.CoDamage]"; do
  grep -qxF "$line" "$data/log.txt" || { echo "missing log line: $line"; cat "$data/log.txt"; exit 1; }
done
if grep -q "^Exception: " "$data/log.txt"; then echo "exceptions logged:"; cat "$data/log.txt"; exit 1; fi

expected='{"level":0,"totalLevel":0,"drawLineVibration":false,"test":"Default"}'
printf '%s\n' "$expected" | cmp - "$data/SaveData/UserData/user_data.txt" || {
  echo "unexpected save:"; od -c "$data/SaveData/UserData/user_data.txt"; exit 1; }
echo "headless start ok"
