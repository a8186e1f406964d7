#!/usr/bin/env bash
# The game maps no video encoder libraries at start: FFmpeg and the hundred-odd libraries behind
# it are opened only when a replay is exported, so every start would otherwise pay for loading
# them. A player's start also shows no encoder among the libraries the process has mapped.
set -uo pipefail
game=$1
needed=$(readelf -d "$game" | grep NEEDED) || { echo "cannot read the dynamic section of $game"; exit 1; }
if grep -E 'lib(avcodec|avformat|avutil|swscale|swresample)\.' <<<"$needed"; then
  echo "the game links FFmpeg directly"; exit 1
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The maps are read while the game runs its frames, then the game is let go.
"$game" --headless --data-dir "$data" --offline --frames 100000 >"$data/log.txt" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -qF "[GameManager.CoStartLevel]" "$data/log.txt" 2>/dev/null && break
  sleep 0.1
done
maps=$(cat /proc/$pid/maps 2>/dev/null)
kill $pid; wait $pid 2>/dev/null
[ -n "$maps" ] || { echo "the game ended before its libraries could be read"; cat "$data/log.txt"; exit 1; }
if grep -E 'lib(avcodec|avformat|x264|x265|gnutls)\.' <<<"$maps"; then
  echo "a running game has encoder libraries mapped"; exit 1
fi
echo "start libraries ok"
