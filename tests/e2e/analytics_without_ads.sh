#!/usr/bin/env bash
# Without the ad keys the ad network never starts; analytics start anyway, and the analytics file
# holds the level events of a short run (a retry, then the enemy's strike).
set -euo pipefail
game=$1
settings_source=$2
script=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings"
cp "$settings_source"/ad_network.json "$work/settings/"

"$game" --headless --no-render --frames 800 --script "$script" --data-dir "$work/data" --settings "$work/settings" \
  2>"$work/log.txt" || { echo "the game exited with $?"; cat "$work/log.txt"; exit 1; }
grep -qF "no ad network key; analytics start without ads" "$work/log.txt" || {
  echo "analytics did not start without ads:"; cat "$work/log.txt"; exit 1; }
"$game" --data-dir "$work/data" --analytics >"$work/report.txt"
for event in app_open level_start zp_level_fail; do
  grep -qE "^[^ ]+  $event( |$)" "$work/report.txt" || { echo "no $event in the file:"; cat "$work/report.txt"; exit 1; }
done
echo "analytics without ads ok"
