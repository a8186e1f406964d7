#!/usr/bin/env bash
# A designer's new level: one design file added to (a copy of) the designs folder becomes, after one
# run of the generator into a copy of the content, a level that levelcheck accepts and that autoplay
# plays and clears, with nothing compiled. A mistyped field is refused, naming the file and field.
set -euo pipefail
contentgen=$1 levelcheck=$2 game=$3 designs=$4 content=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp -r "$designs" "$work/levels"
cp -r "$content" "$work/content"
# First in the list (the lowest order), so the first attempt plays it; replay cameras and the ground
# material are left to their defaults.
cat >"$work/levels/LevelTrial.json" <<'JSON'
{
  "order": 5,
  "enemies": [
    {"name": "Sentry", "template": "Grunt", "move": "Guard", "start": [1.2, 0, 3.2], "end": [0.1, 0, 0.85],
     "arrival": 1.5, "slow": 0.06, "slowFrame": 30, "weakPoint": "Body"}
  ],
  "camera": {"eye": [3.4, 1.9, -1.1], "target": [0, 0.9, 0.7], "fieldOfView": 50},
  "light": {"sun": {"euler": [45, -60, 0], "color": [1, 0.95, 0.88], "intensity": 1}},
  "sky": {"style": "clear"},
  "ground": {"color": [0.5, 0.52, 0.48]}
}
JSON

"$contentgen" "$work/content" --levels "$work/levels" >"$work/generate.out" 2>&1 ||
  { echo "the generator refused the new level:"; cat "$work/generate.out"; exit 1; }
for file in Levels/LevelTrial/Level.prefab.json Levels/LevelTrial/Timeline.timeline.json Materials/Ground_LevelTrial.mat.json; do
  [ -f "$work/content/$file" ] || { echo "$file was not generated"; exit 1; }
done
tr -d ' \n' <"$work/content/Levels/LevelList.asset.json" | grep -q '"names":\["LevelTrial","Level01"' ||
  { echo "the new level does not open the list:"; cat "$work/content/Levels/LevelList.asset.json"; exit 1; }

"$levelcheck" "$work/content" --levels "$work/levels" >"$work/check.out" 2>&1 ||
  { echo "levelcheck refused the new level:"; cat "$work/check.out"; exit 1; }
grep -q "LevelTrial" "$work/check.out" || { echo "levelcheck did not check the new level"; cat "$work/check.out"; exit 1; }

"$game" --headless --no-render --autoplay --levels 3 --content "$work/content" --data-dir "$work/play" \
  >"$work/play.out" 2>"$work/play.log" || { echo "autoplay failed"; cat "$work/play.out"; tail -20 "$work/play.log"; exit 1; }
grep -q "^\[AutoPlay\] attempt [0-9]*: LevelTrial cleared (replay shown)" "$work/play.out" ||
  { echo "autoplay did not clear the new level:"; cat "$work/play.out"; exit 1; }

# A misspelt field stops the generator before it writes anything, and levelcheck reports it too.
sed -i 's/"weakPoint"/"weakpoint"/' "$work/levels/LevelTrial.json"
expected='LevelTrial.json: field "enemies[0].weakpoint": unknown field'
cp "$work/content/Levels/LevelList.asset.json" "$work/list-before.json"
if "$contentgen" "$work/content" --levels "$work/levels" >"$work/refused.out" 2>&1; then
  echo "the generator accepted a misspelt field"; exit 1; fi
grep -qF "$expected" "$work/refused.out" || { echo "missing \"$expected\" in:"; cat "$work/refused.out"; exit 1; }
cmp -s "$work/list-before.json" "$work/content/Levels/LevelList.asset.json" || { echo "a refused run wrote content"; exit 1; }
if "$levelcheck" "$work/content" --levels "$work/levels" >"$work/check-refused.out" 2>&1; then
  echo "levelcheck accepted a misspelt field"; exit 1; fi
grep -qF "$expected" "$work/check-refused.out" || { echo "missing \"$expected\" in:"; cat "$work/check-refused.out"; exit 1; }
echo "a new design file became a level that levelcheck accepts and autoplay clears"
