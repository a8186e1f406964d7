#!/usr/bin/env bash
# Autoplay, logic only, with ads that have no length of their own ("adDuration": 0): they stay up
# until their close button is tapped, so every interstitial must be closed as a player closes it.
set -uo pipefail
game=$1
settings=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$settings"/* "$work/"
sed -i 's/"adDuration": *[0-9.]*/"adDuration": 0/' "$work/ad_network.json"
grep -q '"adDuration": 0' "$work/ad_network.json" || { echo "could not set adDuration"; exit 1; }
# The shortest pacing the remote configuration can ask for: an interstitial once more than a
# wall-clock second has passed, so thirty quick attempts meet several.
printf '{"interstitial_interval_s": "0"}\n' >"$work/remote_config.json"
timeout 240 "$game" --headless --no-render --autoplay --levels 30 --settings "$work" --data-dir "$work/play" \
  >"$work/play.out" 2>"$work/play.log" || { echo "autoplay stalled"; tail -5 "$work/play.out"; tail -5 "$work/play.log"; exit 1; }
shown=$(grep -c "インステを表示します" "$work/play.log")
[ "$shown" -ge 1 ] || { echo "no interstitial was shown"; exit 1; }
tail -n 1 "$work/play.out"
echo "$shown interstitials without a length of their own, each closed by its close button"
