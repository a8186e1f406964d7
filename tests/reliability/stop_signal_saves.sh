#!/usr/bin/env bash
# The real game, headless and playing by itself, gets a stop signal (TERM or INT, the second
# argument) the moment it reports its first clear, which it does right after asking to save the
# advanced counters. The run must end in order, as a closed window does ("[main] stopped by ..."
# and exit status 128 + the signal), and leave on disk exactly the last state the game asked to
# save.
set -euo pipefail
game=$1
signal=$2
case $signal in TERM) number=15 ;; INT) number=2 ;; *) echo "unknown signal $signal"; exit 2 ;; esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log.txt
mkfifo "$work/log.pipe"

"$game" --headless --no-render --autoplay --levels 50 --data-dir "$work/data" \
  >"$work/out.txt" 2>"$work/log.pipe" &
pid=$!
# The game's log arrives line by line: the signal goes out as soon as the line is read.
sent=no
while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  if [[ $sent == no && $line == "LevelEnd: t="* ]]; then
    kill -s "$signal" "$pid"
    sent=yes
  fi
done <"$work/log.pipe"
status=0
wait "$pid" || status=$?

fail() { echo "$1"; echo "--- log"; tail -n 30 "$log"; echo "--- stdout"; cat "$work/out.txt"; exit 1; }
[[ $sent == yes ]] || fail "the game ended (status $status) before it cleared a level"
[[ $status == $((128 + number)) ]] || fail "exit status $status, expected $((128 + number))"
grep -qxF "[main] stopped by SIG$signal" "$log" || fail "no line saying the run stopped by SIG$signal"
if grep -q "^Exception: " "$log"; then fail "exceptions logged"; fi

# The last state asked for: the level of the last level start, one more if a clear was reported
# after it (the clear saves the advanced counters before it reports); one total per clear.
level=$(grep -F "[GameManager.CoStartLevel] Level:" "$log" | tail -n 1 | sed 's/.*Level://')
after=$(awk '/^\[GameManager.CoStartLevel\] Level:/ { n = 0 } /^LevelEnd: t=/ { n++ } END { print n + 0 }' "$log")
total=$(grep -c "^LevelEnd: t=" "$log" || true)
level=$((level + after))
expected="{\"level\":$level,\"totalLevel\":$total,\"drawLineVibration\":false,\"test\":\"Default\"}"
save=$work/data/SaveData/UserData/user_data.txt
printf '%s\n' "$expected" | cmp -s - "$save" || fail "the save holds $(cat "$save" 2>/dev/null), expected $expected"

# Every other saved file is whole, and no save was left half-done.
jq -e . "$work/data/PlayerPrefs.json" >/dev/null || fail "the preferences store is not whole"
if find "$work/data" -name '*.tmp.*' | grep -q .; then fail "temporaries left: $(find "$work/data" -name '*.tmp.*')"; fi
echo "SIG$signal after a save: the run ended in order and the save holds $expected"
