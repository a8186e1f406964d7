#!/usr/bin/env bash
# Where consent rules apply and the user has not consented, the first start shows the consent
# dialog over the game; accepting it records "zp_gdpr_accept" and the SDK's consent, and the next
# start goes straight on. A start left alone keeps the dialog up and records no consent.
set -euo pipefail
game=$1
settings_source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/settings" "$work/data" "$work/untouched"
cp "$settings_source"/ad_keys.json "$settings_source"/ad_network.json "$work/settings/"
sed -i -E 's/"consentDialogState": "[A-Za-z]+"/"consentDialogState": "Applies"/' "$work/settings/ad_network.json"
# The accept button, low in the middle of a 540 x 960 screen.
printf 'frame 60 down 270 173\nframe 62 up 270 173\n' >"$work/accept.txt"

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
echo "consent dialog ok"
