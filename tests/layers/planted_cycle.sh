#!/usr/bin/env bash
# The layer check must fail on a loop of three folders and name the include that closes it, and pass
# once that include is gone.
set -euo pipefail
check=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
mkdir -p "$root/state" "$root/level" "$root/flow"
echo '#include "Engine.h"' > "$root/state/Data.h"
echo '#include "state/Data.h"' > "$root/level/Level.h"
echo '#include "level/Level.h"' > "$root/flow/Game.h"
echo '#include "flow/Game.h"' > "$root/state/Back.cpp"

if out=$(bash "$check" "$root" 2>&1); then
  echo "the check passed a loop state -> flow -> level -> state:"; echo "$out"; exit 1
fi
for expected in "state/Back.cpp:1: state -> flow" "level/Level.h:1: level -> state" "flow/Game.h:1: flow -> level"; do
  grep -qF "$expected" <<<"$out" || { echo "missing \"$expected\" in:"; echo "$out"; exit 1; }
done
rm "$root/state/Back.cpp"
bash "$check" "$root"
