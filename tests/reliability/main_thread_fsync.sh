#!/usr/bin/env bash
# A traced run of the real game, headless, playing two level attempts by itself: between the first
# level start and the end of the frame loop the main thread never flushes a file to disk (fsync,
# fdatasync). The saves of those attempts, the analytics database's commits included, are flushed
# by threads of their own; the flushes at the very end (closing the database) are not play.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trace=$work/trace.txt

strace -f -qq -s 120 -e trace=execve,fsync,fdatasync,write -o "$trace" \
  "$game" --headless --no-render --autoplay --levels 2 --data-dir "$work/data" >"$work/out.txt" 2>"$work/log.txt" || {
  echo "the game exited with $?"; tail -n 30 "$work/log.txt"; exit 1; }

# The thread that started the program (its execve) is the main thread; each line starts with a thread id.
main=$(awk '$2 ~ /^execve\(/ { print $1; exit }' "$trace")
report=$(awk -v main="$main" '
  /write\([0-9]+, "\[GameManager.CoStartLevel\] Level:/ { playing = 1 }
  /write\([0-9]+, "\[AutoPlay\] done:/ { playing = 0 }
  playing && $2 ~ /^(fsync|fdatasync)\(/ {
    all++
    if ($1 == main) { onMain++; print "main thread: " $0 > "/dev/stderr" }
  }
  END { printf "%d %d\n", all + 0, onMain + 0 }' "$trace")
read -r flushes onMain <<<"$report"
grep -q "^\[AutoPlay\] done: 2 of 2 attempts" "$work/out.txt" || { echo "the run did not play its two attempts"; cat "$work/out.txt"; exit 1; }
[[ $flushes -gt 0 ]] || { echo "no flush at all during play: the trace did not see the saves"; exit 1; }
[[ $onMain -eq 0 ]] || { echo "$onMain of $flushes flushes during play ran on the main thread"; exit 1; }
echo "$flushes flushes during two level attempts, none on the main thread"
