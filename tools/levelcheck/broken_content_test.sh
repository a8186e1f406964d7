#!/usr/bin/env bash
# The checker must name the file and field of a broken level, and fail.
set -euo pipefail
checker=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$content" "$work/content"
echo '{"type": "LevelList", "fields": {"names": ["Level01", "Missing"]}}' > "$work/content/Levels/LevelList.asset.json"
echo '{"name": "Level", "components": [{"type": "Level", "fields": {"normalTimeScale": "fast"}}]}' \
  > "$work/content/Levels/Level01/Level.prefab.json"
if "$checker" "$work/content" >"$work/out.txt" 2>&1; then echo "the checker passed broken content"; exit 1; fi
grep -q 'Levels/Level01/Level.prefab.json: object "<root>": field "Level.normalTimeScale": expected a number' "$work/out.txt"
grep -q 'Levels/Missing/Level: no such prefab' "$work/out.txt"
grep -q '2 problem(s)' "$work/out.txt"
echo "broken content reported"
