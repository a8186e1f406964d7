#!/usr/bin/env bash
# The same install seed plays the same attempts the same way in two separate processes: the poses
# the replay recorders took, frame by frame, and every object's placement at the end match byte for
# byte. Another seed spins the flung enemies otherwise, so the seed is what fixes the draws.
# Offline: whether an interstitial comes between attempts follows real time (its pacing), which a
# loaded machine stretches; without a network no ad loads, so the runs differ only by their draws.
set -euo pipefail
game=$1
attempts=${2:-3}
work=$(mktemp -d)
trap '[ -n "${KEEP_WORK:-}" ] || rm -rf "$work"' EXIT

play() {
  local run=$1 seed=$2
  "$game" --headless --no-render --offline --autoplay --levels "$attempts" --seed "$seed" --data-dir "$work/$run" \
    --dump-state "$work/$run.state" --dump-poses "$work/$run.poses" >"$work/$run.out" 2>"$work/$run.log" ||
    { echo "$run run failed"; cat "$work/$run.out"; tail -20 "$work/$run.log"; exit 1; }
}
play first 20270103
play second 20270103
play other 7

[ "$(grep -c '^\[AutoPlay\] attempt' "$work/first.out")" -eq "$attempts" ] || { echo "not every attempt ended"; cat "$work/first.out"; exit 1; }
[ "$(grep -c '^object ' "$work/first.poses")" -gt 20 ] || { echo "too few recorded objects"; head "$work/first.poses"; exit 1; }
cmp "$work/first.poses" "$work/second.poses" || { diff "$work/first.poses" "$work/second.poses" | head -20; exit 1; }
cmp "$work/first.state" "$work/second.state" || { diff "$work/first.state" "$work/second.state" | head -20; exit 1; }
if cmp -s "$work/first.poses" "$work/other.poses"; then echo "another seed played exactly the same: the seed fixes nothing"; exit 1; fi
echo "the same seed played $attempts attempts the same twice: $(grep -c '^frame ' "$work/first.poses") frames of poses"
