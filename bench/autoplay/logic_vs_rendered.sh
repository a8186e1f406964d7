#!/usr/bin/env bash
# Ten autoplayed level attempts, logic only and then rendered offscreen, side by side: prints the
# wall time of each and their ratio.   bench/autoplay/logic_vs_rendered.sh [build/bin/slowstrike] [attempts]
set -euo pipefail
game=${1:-build/bin/slowstrike}
attempts=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
seconds() {  # the wall time of one run, in seconds
  local start end
  start=$(date +%s.%N)
  "$game" --headless "$@" --autoplay --levels "$attempts" >/dev/null 2>&1
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { print b - a }'
}
logic=$(seconds --no-render --data-dir "$work/logic")
rendered=$(seconds --data-dir "$work/rendered")
printf 'autoplay, %d attempts: logic only %.2f s, rendered %.2f s, logic takes %.1f%% of the rendered time\n' \
  "$attempts" "$logic" "$rendered" "$(awk -v l="$logic" -v r="$rendered" 'BEGIN { print 100 * l / r }')"
