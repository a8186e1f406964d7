#!/usr/bin/env bash
# Two level attempts of the real game, headless and logic only: the analytics database holds the app-open event,
# each attempt's level start and its fail in order with their parameters, and the A/B group as the
# user property test_group_0.
set -euo pipefail
game=$1
script=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

"$game" --headless --no-render --frames 800 --script "$script" --data-dir "$data" 2>"$data/log.txt" || {
  echo "the game exited with $?"; cat "$data/log.txt"; exit 1; }
"$game" --data-dir "$data" --analytics >"$data/report.txt"
# Analytics start once the ad network is up, a few frames in: the first level start, added
# before that, waits in the queue and may be stored before the app-open event.
events=$(grep -oE '^[0-9T:.Z-]+  [a-z_]+' "$data/report.txt" | awk '{print $2}' | tr '\n' ' ')
levels=$(echo "$events" | tr ' ' '\n' | grep -E '^(level_start|level_end|zp_level_fail)$' | tr '\n' ' ')
[[ "$levels" == "level_start zp_level_fail level_start zp_level_fail "* ]] || {
  echo "unexpected level events: $events"; cat "$data/report.txt"; cat "$data/log.txt"; exit 1; }
[[ "$events" =~ ^(level_start )?app_open ]] || { echo "app_open does not lead: $events"; exit 1; }

number='[0-9]+(\.[0-9]+)?(e-?[0-9]+)?'
grep -qE "^[^ ]+  app_open  arg=[0-9]+$" "$data/report.txt" || { cat "$data/report.txt"; exit 1; }
starts=$(grep -cE "^[^ ]+  level_start  total_play_time=$number$" "$data/report.txt" || true)
fails=$(grep -cE "^[^ ]+  zp_level_fail  level_time=$number  avg_frame_time=$number  total_play_time=$number$" \
  "$data/report.txt" || true)
[ "$starts" -ge 2 ] && [ "$fails" -ge 2 ] || { echo "parameters missing:"; cat "$data/report.txt"; exit 1; }
grep -qxF '  test_group_0 = "df_Default"' "$data/report.txt" || { echo "no A/B group:"; cat "$data/report.txt"; exit 1; }

# Play time grows with the frames played: the first fail, the retry, comes about a second in.
first_fail=$(grep -m1 -oE "zp_level_fail  .*total_play_time=$number" "$data/report.txt" | grep -oE "total_play_time=$number" | cut -d= -f2)
awk -v t="$first_fail" 'BEGIN { exit !(t > 0.9 && t < 1.2) }' || { echo "first fail after $first_fail s of play"; exit 1; }
grep -q "^LevelFail: t=" "$data/log.txt" || { echo "no fail line in the log"; exit 1; }
echo "level analytics ok"
