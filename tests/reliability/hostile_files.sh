#!/usr/bin/env bash
# The real game meets files made to break it: each file kind it reads nested 100,000 deep, a
# settings file that is a link to /dev/zero, content numbers that would freeze a level, a second
# game on a data folder in use, and an empty --data-dir. Each is refused with a clear word; a save,
# record or cache is moved aside and the game starts fresh.
set -uo pipefail
game=$1
content=$2
settings=$3
work=$(mktemp -d)
cleanup() {
  [ -n "${first:-}" ] && kill "$first" 2>/dev/null && wait "$first" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

deep=$(head -c 100000 /dev/zero | tr '\0' '['; head -c 100000 /dev/zero | tr '\0' ']')
run() {  # folder, then extra options: a short logic-only run
  local folder=$1; shift
  timeout 60 "$game" --headless --no-render --frames 30 --data-dir "$folder" "$@" >"$folder.out" 2>"$folder.log"
}
crashed() {
  grep -q "AddressSanitizer\|runtime error\|Segmentation" "$1.log"
}
fail() { echo "$1"; [ -f "$2.log" ] && tail -n 5 "$2.log"; exit 1; }

# Kind | file under the data folder | its text. Each must start the game (exit 0), the file moved aside.
while IFS='|' read -r kind file text; do
  folder="$work/$kind"
  mkdir -p "$(dirname "$folder/$file")"
  printf '%s' "${text//DEEP/$deep}" >"$folder/$file"
  run "$folder"; status=$?
  crashed "$folder" && fail "$kind: crashed" "$folder"
  [ "$status" -eq 0 ] || fail "$kind: the game ended with $status" "$folder"
  grep -q "nested deeper than 256 levels" "$folder.log" || fail "$kind: no word of the nesting" "$folder"
  case "$kind" in
    system-record) grep -q 'SaveData.broken' "$folder/PlayerPrefs.json" || fail "$kind: not kept aside" "$folder" ;;
    *) ls "$folder/$file".broken-* >/dev/null 2>&1 || fail "$kind: not moved aside" "$folder" ;;
  esac
  [ "$(wc -l <"$folder.log")" -lt 400 ] || fail "$kind: the log was flooded" "$folder"
  echo "$kind nested 100,000 deep: refused, moved aside, the game started fresh"
done <<'TABLE'
user-save|SaveData/UserData/user_data.txt|{"level": DEEP}
preferences|PlayerPrefs.json|{"volume": DEEP}
system-record|PlayerPrefs.json|{"Pelto.HyperCasual.SystemService.SaveData": "{\"msaa\": DEEP}"}
remote-config|pelto_firebase_manager_cache.json|{"overrideEnabled": false, "items": DEEP}
TABLE

# Settings and content are the build's, not the player's: refused and named, never moved.
mkdir -p "$work/settings"
cp "$settings"/* "$work/settings/"
printf '{"fillRate": %s}' "$deep" >"$work/settings/ad_network.json"
run "$work/ad-network" --settings "$work/settings"; status=$?
crashed "$work/ad-network" && fail "ad settings: crashed" "$work/ad-network"
[ "$status" -eq 0 ] || fail "ad settings: the game ended with $status" "$work/ad-network"
grep -q "ad_network.json.*nested deeper than 256 levels" "$work/ad-network.log" || fail "ad settings: not named" "$work/ad-network"
echo "ad_network.json nested 100,000 deep: refused naming the file, ads keep their defaults"

cp "$settings"/ad_network.json "$work/settings/"
printf '{"MaxSdkKey": %s}' "$deep" >"$work/settings/ad_keys.json"
run "$work/ad-keys" --settings "$work/settings"; status=$?
[ "$status" -eq 0 ] && ! crashed "$work/ad-keys" || fail "ad keys: the game ended with $status" "$work/ad-keys"
grep -q "ad_keys.json: nested deeper than 256 levels" "$work/ad-keys.log" || fail "ad keys: not named" "$work/ad-keys"
echo "ad_keys.json nested 100,000 deep: refused naming the file, ads stay off"

printf '{"interstitialInterval": %s}' "$deep" >"$work/settings/remote_config.json"
run "$work/remote-settings" --settings "$work/settings"; status=$?
[ "$status" -eq 0 ] && ! crashed "$work/remote-settings" || fail "remote settings: the game ended with $status" "$work/remote-settings"
grep -q "remote_config.json: not JSON (.*nested deeper than 256 levels" "$work/remote-settings.log" ||
  fail "remote settings: not named" "$work/remote-settings"
echo "remote_config.json nested 100,000 deep: refused naming the file, the service cannot be reached"
cp "$settings"/remote_config.json "$work/settings/" 2>/dev/null || rm -f "$work/settings/remote_config.json"

# A link to an endless device is refused at once, not read until memory runs out.
ln -sf /dev/zero "$work/settings/ad_keys.json"
start=$(date +%s%N)
run "$work/zero" --settings "$work/settings"; status=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" -eq 0 ] || fail "ad keys as /dev/zero: the game ended with $status" "$work/zero"
grep -q "ad_keys.json: not a regular file; refused" "$work/zero.log" || fail "ad keys as /dev/zero: not refused" "$work/zero"
echo "ad_keys.json linked to /dev/zero: refused, the whole run took $elapsed_ms ms"

# A level's content: a field nested 100,000 deep, then a dolly speed that would never end the level.
mkdir -p "$work/content"
cp -r "$content"/. "$work/content/"
level="$work/content/Levels/Level01/Level.prefab.json"
# The first speed's value becomes the deep arrays (too long for a sed argument).
match=$(grep -bo '"m_Speed": *[-0-9.e]*' "$level" | head -n 1)
at=${match%%:*}
{ head -c "$at" "$level"; printf '"m_Speed": %s' "$deep"; tail -c +$((at + ${#match} - ${#at})) "$level"; } >"$work/level.json"
mv "$work/level.json" "$level"
run "$work/deep-level" --content "$work/content"
crashed "$work/deep-level" && fail "deep level: crashed" "$work/deep-level"
grep -q "Level01/Level.prefab.json: not valid JSON: .*nested deeper than 256 levels" "$work/deep-level.log" ||
  fail "deep level: not refused naming the file" "$work/deep-level"
echo "a level prefab field nested 100,000 deep: refused naming the file"
cp "$content/Levels/Level01/Level.prefab.json" "$level"
sed -i '0,/"m_Speed": *[-0-9.e]*/s//"m_Speed": -2147483648/' "$level"
run "$work/frozen-level" --content "$work/content"
crashed "$work/frozen-level" && fail "frozen level: crashed" "$work/frozen-level"
grep -q 'Level01/Level.prefab.json: object "[^"]*": field "DollyCart.m_Speed": expected a number within \[-1000, 1000\], found -2147483648' \
  "$work/frozen-level.log" || fail "frozen level: the speed was not refused naming file and field" "$work/frozen-level"
echo "a dolly speed of -2147483648: refused naming file and field"

# One game per data folder: the second says who holds it and ends at once; the first plays on.
"$game" --headless --no-render --data-dir "$work/shared" >"$work/first.out" 2>"$work/first.log" &
first=$!
for _ in $(seq 50); do [ -s "$work/shared/.lock" ] && break; sleep 0.1; done
timeout 20 "$game" --headless --no-render --frames 30 --data-dir "$work/shared" >"$work/second.out" 2>"$work/second.log"
status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "a second game on a folder in use ended with $status" "$work/second"
grep -q "the data folder $work/shared is in use by another Slowstrike (pid $first)" "$work/second.log" ||
  fail "the second game did not name the folder and the first's pid" "$work/second"
kill -0 "$first" 2>/dev/null || fail "the first game stopped" "$work/first"
kill "$first"; wait "$first"; first=""
echo "a second game on a folder in use: $(cat "$work/second.log")"

if "$game" --headless --frames 5 --data-dir "" >"$work/empty.out" 2>&1; then fail "--data-dir \"\" was accepted" "$work/empty"; fi
grep -q -- '--data-dir needs a path' "$work/empty.out" || fail "--data-dir \"\" was not refused with a word" "$work/empty"
echo "--data-dir \"\": $(head -n 1 "$work/empty.out")"
