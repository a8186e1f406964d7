#!/usr/bin/env bash
# Two headless starts in one data folder leave two app-open events in the analytics database,
# which --analytics and --analytics-json print; a database file that is not one is logged and kept
# aside, the game plays on and a new database holds its events.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

play() {
  "$game" --headless --frames 30 --data-dir "$1" 2>"$1/log.txt" || {
    echo "the game exited with $?"; cat "$1/log.txt"; exit 1; }
}

play "$data"
play "$data"
"$game" --data-dir "$data" --analytics >"$data/report.txt"
opens=$(grep -cE '^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9:.]+Z  app_open  arg=[0-9]+$' "$data/report.txt" || true)
[ "$opens" = 2 ] || { echo "expected two app-open lines:"; cat "$data/report.txt"; exit 1; }
grep -qxF "user properties (1):" "$data/report.txt" || { echo "no user-property section:"; cat "$data/report.txt"; exit 1; }
grep -qxF '  test_group_0 = "df_Default"' "$data/report.txt" || { echo "no A/B group:"; cat "$data/report.txt"; exit 1; }
"$game" --data-dir "$data" --analytics-json >"$data/report.jsonl"
json=$(grep -cE '^\{"time":"[^"]+","event":"app_open","parameters":\{"arg":[0-9]+\}\}$' "$data/report.jsonl" || true)
[ "$json" = 2 ] || { echo "expected two app-open JSON lines:"; cat "$data/report.jsonl"; exit 1; }

broken=$(mktemp -d)
trap 'rm -rf "$data" "$broken"' EXIT
echo "not a database" >"$broken/analytics.db"
play "$broken"
grep -q "^Error: \[Analytics\] the file $broken/analytics.db is not a database" "$broken/log.txt" || {
  echo "the foreign file was not reported:"; cat "$broken/log.txt"; exit 1; }
grep -qxF "[GameManager.CoStartLevel] Level:0" "$broken/log.txt" || { echo "the game did not go on"; exit 1; }
kept=$(ls "$broken"/analytics.db.broken-* 2>/dev/null | head -n 1)
[ -n "$kept" ] && [ "$(cat "$kept")" = "not a database" ] || { echo "the foreign file was not kept aside"; ls -l "$broken"; exit 1; }
"$game" --data-dir "$broken" --analytics >"$broken/report.txt"
grep -qE '  app_open  arg=[0-9]+$' "$broken/report.txt" || { echo "the new database holds no events:"; cat "$broken/report.txt"; exit 1; }
echo "analytics start ok"
