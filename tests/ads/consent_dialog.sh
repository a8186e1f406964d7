#!/usr/bin/env bash
# Where consent rules apply and the user has not answered, the first start shows the consent
# dialog over the game; accepting it records "zp_gdpr_accept" and the SDK's consent, and the next
# start goes straight on; declining records "zp_gdpr_decline" and is kept the same way. A start
# left alone keeps the dialog up, records no consent and ends no attempt behind it.
set -euo pipefail
game=$1
settings_source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings" "$work/data" "$work/untouched"
cp "$settings_source"/ad_keys.json "$settings_source"/ad_network.json "$work/settings/"
sed -i -E 's/"consentDialogState": "[A-Za-z]+"/"consentDialogState": "Applies"/' "$work/settings/ad_network.json"
# The accept and decline buttons, low in the middle of a 540 x 960 screen.
printf 'frame 60 down 270 250\nframe 62 up 270 250\n' >"$work/accept.txt"
printf 'frame 60 down 270 154\nframe 62 up 270 154\n' >"$work/decline.txt"

play() {  # data folder, log file, extra arguments...
  local data=$1 log=$2
  shift 2
  "$game" --headless --frames 90 --data-dir "$data" --settings "$work/settings" "$@" 2>"$log" || {
    echo "the game exited with $?"; cat "$log"; exit 1; }
}
expect() { grep -qxF "$1" "$2" || { echo "missing \"$1\" in $2:"; cat "$2"; exit 1; }; }
refuse() { if grep -qF "$1" "$2"; then echo "unexpected \"$1\" in $2:"; cat "$2"; exit 1; fi; }
accepts() { "$game" --data-dir "$1" --analytics | grep -c '  zp_gdpr_accept' || true; }

play "$work/data" "$work/first.txt" --script "$work/accept.txt"
expect "ConsentDialogState: Applies" "$work/first.txt"
expect "OnClickGdprAccept" "$work/first.txt"
expect "Accept Gdpr: True" "$work/first.txt"
[ "$(accepts "$work/data")" = 1 ] || { echo "expected one zp_gdpr_accept"; "$game" --data-dir "$work/data" --analytics; exit 1; }

play "$work/data" "$work/second.txt" --script "$work/accept.txt"
refuse "ConsentDialogState:" "$work/second.txt"
refuse "OnClickGdprAccept" "$work/second.txt"
[ "$(accepts "$work/data")" = 1 ] || { echo "the second start asked again"; exit 1; }

play "$work/untouched" "$work/untouched.txt"
expect "ConsentDialogState: Applies" "$work/untouched.txt"
refuse "Accept Gdpr" "$work/untouched.txt"
refuse "hasUserConsent" "$work/untouched/PlayerPrefs.json"
refuse "LevelFail: t=" "$work/untouched.txt"

# A decline is an answer too: recorded once, kept, and not asked again.
mkdir -p "$work/declined"
play "$work/declined" "$work/declined.txt" --script "$work/decline.txt"
expect "OnClickGdprDecline" "$work/declined.txt"
expect "Decline Gdpr: False" "$work/declined.txt"
[ "$("$game" --data-dir "$work/declined" --analytics | grep -c '  zp_gdpr_decline' || true)" = 1 ] || {
  echo "expected one zp_gdpr_decline"; "$game" --data-dir "$work/declined" --analytics; exit 1; }
play "$work/declined" "$work/declined-again.txt"
refuse "ConsentDialogState:" "$work/declined-again.txt"
echo "consent dialog ok"
