#!/usr/bin/env bash
# Three successive runs in one data folder: the stored play time adds up to (at least 95 % of) the
# time the three runs counted, although none of them ended by anything but quitting; the third
# run's analytics go on from the first two runs' play time instead of starting at 0.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
frames=600  # 10 s of play a run, at the headless 1/60 s frame

for run in 1 2 3; do
  "$game" --headless --no-render --frames $frames --data-dir "$data/game" 2>"$data/log$run.txt" || {
    echo "run $run exited with $?"; tail -n 20 "$data/log$run.txt"; exit 1; }
done
stored=$(grep -oE 'totalPlayTime\\":[0-9.eE+-]+' "$data/game/PlayerPrefs.json" | cut -d: -f2)
[ -n "$stored" ] || { echo "no play time stored:"; cat "$data/game/PlayerPrefs.json"; exit 1; }
counted=$(awk -v f=$frames 'BEGIN { print 3 * f / 60 }')
awk -v s="$stored" -v c="$counted" 'BEGIN { exit !(s >= 0.95 * c && s <= c + 0.1) }' || {
  echo "stored play time $stored s of $counted s counted"; exit 1; }

"$game" --data-dir "$data/game" --analytics >"$data/report.txt"
third=$(grep -E '  level_start  total_play_time=' "$data/report.txt" | awk -F= '{ print $2 }' |
  awk '$1 >= 19.5 { n++ } END { print n + 0 }')
[ "$third" -ge 1 ] || { echo "the third run's level starts do not go on from the earlier runs:"; cat "$data/report.txt"; exit 1; }
echo "play time $stored s stored of $counted s counted over three runs"
