#!/usr/bin/env bash
# frame_bench run for one mode by hand, from a folder that holds a folder named after the mode:
# the run works in a scratch folder of its own and leaves that one as it was.
set -euo pipefail
bench=$1
here=$(mktemp -d)
trap 'rm -rf "$here"' EXIT
mkdir -p "$here/logic"
echo kept >"$here/logic/file.txt"
(cd "$here" && "$bench" --level Level08 --mode logic --attempts 1 --frames 60 >/dev/null)
[ "$(cat "$here/logic/file.txt" 2>/dev/null)" = kept ] || { echo "the run emptied ./logic"; exit 1; }
echo "./logic kept"
