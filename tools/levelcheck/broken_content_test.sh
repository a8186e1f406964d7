#!/usr/bin/env bash
# The checker must name the file and field of a broken level or level design, and fail.
set -euo pipefail
checker=$1 content=$2 designs=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs the checker on a copy of the content that `break` has changed; it must fail and print each
# of the expected lines.
expect_problems() {
  local name=$1 break=$2
  shift 2
  rm -rf "$work/content" "$work/levels"
  cp -r "$content" "$work/content"
  cp -r "$designs" "$work/levels"
  (cd "$work/content" && eval "$break")
  if "$checker" "$work/content" --levels "$work/levels" >"$work/out.txt" 2>&1; then echo "$name: the checker passed broken content"; exit 1; fi
  for line in "$@"; do
    grep -qF -- "$line" "$work/out.txt" || { echo "$name: missing \"$line\" in:"; cat "$work/out.txt"; exit 1; }
  done
}

expect_problems "unreadable level" '
  echo "{\"type\": \"LevelList\", \"fields\": {\"names\": [\"Level01\", \"Missing\"]}}" > Levels/LevelList.asset.json
  echo "{\"name\": \"Level\", \"components\": [{\"type\": \"Level\", \"fields\": {\"_timeScale\": \"fast\"}}]}" \
    > Levels/Level01/Level.prefab.json' \
  'Levels/Level01/Level.prefab.json: object "<root>": field "Level._timeScale": expected a number' \
  'Levels/Missing/Level: no such prefab' \
  'Levels/LevelList: field "names": the design files in '"$work/levels"' make the list Level01, Level02,' \
  '3 problem(s)'

expect_problems "no clear signal" \
  'sed -i "s/Signal_ClearLevel/Signal_Unused/" Levels/Level01/Timeline.timeline.json' \
  'Levels/Level01/Timeline.timeline.json: field "tracks": no marker carries the signal "Signal_ClearLevel"' \
  '1 problem(s)'

expect_problems "no ground collider" \
  'sed -i "s/{\"type\": \"BoxCollider\", \"fields\": {[^}]*}}/{\"type\": \"LevelCamera\"}/" Levels/Level01/Level.prefab.json' \
  'Levels/Level01/Level.prefab.json: field "layer": no solid collider on the ground layer 10' \
  '1 problem(s)'
expect_problems "a set-IK mark too many" \
  'sed -i "s/{\"time\": 5, \"signal\": \"Signal_ClearLevel\"}/{\"time\": 4.6, \"signal\": \"Signal_Body\"}, &/" Levels/Level01/Timeline.timeline.json' \
  'Levels/Level01/Timeline.timeline.json: field "tracks": 3 set-IK marks but only 2 enemies in the level' \
  '1 problem(s)'
expect_problems "a replay camera short" \
  'jq "(.children[] | select(.name == \"Cameras\") | .children[] | select(.name == \"Replay\") | .children) |= .[:-1]" \
     Levels/Level01/Level.prefab.json > level.json && mv level.json Levels/Level01/Level.prefab.json' \
  'Levels/Level01/Level.prefab.json: object "Cameras/Replay": 2 replay cameras, but the overview and one per enemy make 3' \
  '1 problem(s)'
expect_problems "no button on the player" \
  'sed -i "s/{\"type\": \"DfButton\", \"fields\": {}}/{\"type\": \"LevelCamera\", \"fields\": {}}/" Players/Fighter.prefab.json' \
  'Levels/Level01/Level.prefab.json: object "Fighter": field "DfButton": the player has no button for its handles'
expect_problems "a weak point by a wrong name" \
  'sed -i "0,/\"weakPoint\": \"Head\"/s//\"weakPoint\": \"Hed\"/" ../levels/Level02.json' \
  "$work/levels/Level02.json: field \"enemies[0].weakPoint\": \"Hed\" is not one of Head, Body" \
  '1 problem(s)'

# Content numbers that would freeze a level (a dolly that never arrives, a cart beyond a float's
# reach) are problems of the file and field, not levels that never end.
expect_problems "a dolly speed of -2^31" \
  'sed -i "0,/\"m_Speed\": *[-0-9.e]*/s//\"m_Speed\": -2147483648/" Levels/Level01/Level.prefab.json' \
  'field "DollyCart.m_Speed": expected a number within [-1000, 1000], found -2147483648' \
  '1 problem(s)'
expect_problems "a dolly position of 2^32" \
  'sed -i "0,/\"m_Position\": *[-0-9.e]*/s//\"m_Position\": 4294967296/" Levels/Level01/Level.prefab.json' \
  'expected a number within [-100000, 100000], found 4294967296' \
  '1 problem(s)'
echo "broken content reported"
