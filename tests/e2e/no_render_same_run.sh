#!/usr/bin/env bash
# A scripted run drawn offscreen and the same run without rendering leave the same world, frame
# for frame: every object's placement and the save match byte for byte.
set -euo pipefail
game=$1
script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for mode in drawn logic; do
  extra=()
  [ "$mode" = logic ] && extra=(--no-render)
  "$game" --headless "${extra[@]}" --frames 240 --script "$script" --data-dir "$work/$mode" \
    --dump-state "$work/$mode.state" 2>"$work/$mode.log" || { echo "$mode run failed"; tail -20 "$work/$mode.log"; exit 1; }
done
[ "$(wc -l <"$work/drawn.state")" -gt 50 ] || { echo "too little state dumped"; cat "$work/drawn.state"; exit 1; }
cmp "$work/drawn.state" "$work/logic.state" || { diff "$work/drawn.state" "$work/logic.state" | head -20; exit 1; }
cmp "$work/drawn/SaveData/UserData/user_data.txt" "$work/logic/SaveData/UserData/user_data.txt"
if grep -qi "egl\|opengl\|GL_" "$work/logic.log"; then echo "the logic-only run touched graphics:"; grep -i "egl\|gl" "$work/logic.log"; exit 1; fi
echo "drawn and logic-only runs match: $(wc -l <"$work/drawn.state") objects"
