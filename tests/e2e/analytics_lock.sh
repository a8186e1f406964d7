#!/usr/bin/env bash
# Another process holds the analytics database with an exclusive lock for 4 s in the middle of a
# run of the real game (longer than SQLite's busy timeout): afterwards every level_end of the run is
# in the file, none went to memory.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
db=$work/data/analytics.db

"$game" --headless --no-render --autoplay --levels 80 --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" &
pid=$!
for _ in $(seq 100); do [ -s "$db" ] && break; sleep 0.05; done
sleep 0.5
# SQLite's own shell holds the lock: it waits up to 10 s to take it, keeps it for 4 s, then lets go.
sqlite3 -cmd ".timeout 10000" "$db" <<'SQL'
BEGIN EXCLUSIVE;
.shell sleep 4
COMMIT;
SQL
wait $pid || { echo "the game exited with $?"; tail -n 30 "$work/log.txt"; exit 1; }

grep -qF "batches are kept and tried again" "$work/log.txt" || {
  echo "the lock came too late to matter:"; cat "$work/out.txt"; exit 1; }
grep -q "in memory" "$work/log.txt" && { echo "the store went to memory:"; grep -F "[Analytics]" "$work/log.txt"; exit 1; }
cleared=$(grep -oE '^\[AutoPlay\] done: [0-9]+ of [0-9]+ attempts, [0-9]+ cleared' "$work/out.txt" | awk '{ print $(NF-1) }')
stored=$("$game" --data-dir "$work/data" --analytics | grep -cE '^[^ ]+  level_end  ' || true)
[ -n "$cleared" ] && [ "$stored" = "$cleared" ] || { echo "$stored level_end events stored for $cleared clears"; cat "$work/out.txt"; exit 1; }
echo "$stored of $cleared level_end events stored across a 4 s lock"
