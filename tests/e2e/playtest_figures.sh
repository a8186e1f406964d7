#!/usr/bin/env bash
# The playtest, logic only. "shape": with one attempt per model the JSON report names every level of
# the list, in order, with its figures. "curve": with a few attempts per model the levels meet the
# difficulty curve: something strikes in every level, every phase that strikes leaves at least 2 s
# (the first level 4 s), the expert clears every attempt, the newcomer clears the first level at
# least 90 % of the time, every level at least 35 %, the last level at most 75 %, and its clear rate
# never rises by more than 10 points from one level to the next within a test group's levels. With
# few attempts one attempt's worth of luck is allowed in each clear-rate figure.
set -uo pipefail
game=$1
list=$2
mode=$3
attempts=${4:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/report.json"; exit 1; }

[ "$mode" = shape ] && attempts=1
"$game" --headless --no-render --playtest --attempts "$attempts" --json --data-dir "$work/data" \
  >"$work/report.json" 2>"$work/progress.log" || { tail -20 "$work/progress.log"; fail "the playtest run failed"; }
cat "$work/report.json"
jq -e . "$work/report.json" >/dev/null || fail "the report is not JSON"
grep -q "^\[Playtest\] Level01: newcomer cleared" "$work/progress.log" || fail "no progress was shown"

[ "$(jq -c '[.levels[].name]' "$work/report.json")" = "$(jq -c '.fields.names' "$list")" ] ||
  fail "the report does not list every level of $list in order"
jq -e '.levels | all(keys_unsorted == ["name", "phases", "min_window_s", "newcomer_clear", "expert_clear"])' \
  "$work/report.json" >/dev/null || fail "a level's figures are not exactly name, phases, min_window_s, newcomer_clear, expert_clear"
jq -e '.levels | all(.phases >= 1 and (.min_window_s == null or .min_window_s > 0)
                     and (.newcomer_clear >= 0 and .newcomer_clear <= 1) and (.expert_clear >= 0 and .expert_clear <= 1))' \
  "$work/report.json" >/dev/null || fail "a figure is out of its range"
[ "$mode" = shape ] && { echo "the report has the shape it should"; exit 0; }

slack=$(jq -n "1 / $attempts")
check() {
  jq -e --argjson slack "$slack" "$1" "$work/report.json" >/dev/null || fail "$2"
}
check '.levels | all(.min_window_s != null)' "a level in which nothing strikes"
check '.levels | all(.name == "Level01" or .min_window_s >= 2.0)' "a posing phase leaves less than 2 s"
check '.levels[] | select(.name == "Level01") | .min_window_s >= 4.0' "the first level leaves less than 4 s"
check '.levels | all(.expert_clear == 1.0)' "the expert failed an attempt"
check '.levels[] | select(.name == "Level01") | .newcomer_clear >= 0.9 - $slack' "the newcomer clears the first level too seldom"
check '.levels | all(.newcomer_clear >= 0.35 - $slack)' "a level the newcomer clears too seldom"
check '.levels[] | select(.name == "Level08") | .newcomer_clear <= 0.75 + $slack' "the newcomer clears the last level too often"
# Within each test group's levels (the white ones and the rest), in list order.
check '[.levels[] | select(.name | test("white") | not)] as $a | [.levels[] | select(.name | test("white"))] as $b
       | [$a, $b] | all(. as $g | [range(1; $g | length)] | all($g[.].newcomer_clear - $g[. - 1].newcomer_clear <= 0.10 + $slack + 1e-9))' \
  "the newcomer's clear rate rises by more than 10 points from one level to the next"
echo "the levels meet the difficulty curve with $attempts attempts per model"
