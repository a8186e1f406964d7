#!/usr/bin/env bash
# Autoplay, logic only, over every level of the list: each level is cleared (with its replay shown)
# within three attempts; with --autoplay-mistake every attempt fails by an enemy's strike.
set -uo pipefail
game=$1
list=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

levels=$(tr -d '\n' <"$list" | sed -n 's/.*"names": *\[\([^]]*\)\].*/\1/p' | tr ',' '\n' | tr -d ' "' | grep -vi white)
count=$(echo "$levels" | wc -l)
[ "$count" -ge 1 ] || { echo "no levels in $list"; exit 1; }

"$game" --headless --no-render --autoplay --levels $((3 * count)) --data-dir "$work/play" \
  >"$work/play.out" 2>"$work/play.log" || { echo "autoplay run failed"; cat "$work/play.out"; tail -20 "$work/play.log"; exit 1; }
cat "$work/play.out"
for level in $levels; do
  grep -q "^\[AutoPlay\] attempt [0-9]*: $level cleared (replay shown)" "$work/play.out" || {
    echo "$level was never cleared with its replay"; exit 1; }
done
# Three failures in a row on one level would mean it cannot be cleared within three attempts.
if awk '/attempt/ { if ($5 == "failed") { run[$4]++; if (run[$4] >= 3) bad = 1 } else run[$4] = 0 } END { exit !bad }' \
   "$work/play.out"; then echo "a level failed three times in a row"; exit 1; fi

"$game" --headless --no-render --autoplay-mistake --levels "$count" --data-dir "$work/mistake" \
  >"$work/mistake.out" 2>"$work/mistake.log" || { echo "mistake run failed"; tail -20 "$work/mistake.log"; exit 1; }
cat "$work/mistake.out"
if grep -q "^\[AutoPlay\] attempt .* cleared" "$work/mistake.out"; then echo "a mistaken attempt cleared its level"; exit 1; fi
[ "$(grep -c '^\[AutoPlay\] attempt [0-9]*: .* failed' "$work/mistake.out")" -eq "$count" ] || { echo "not every attempt failed"; exit 1; }
[ "$(grep -c '^\[Level.CoDamage\]' "$work/mistake.log")" -ge "$count" ] || { echo "the failures were not enemy strikes"; exit 1; }
echo "autoplay clears all $count levels; mistakes fail them all"
