#!/usr/bin/env bash
# The headless runner boots to the main menu, names its configuration source, refuses races it
# cannot play yet, and boots on the fallbacks when every configuration list is unreadable.
# Arguments: the build folder, the source folder.
set -euo pipefail
BUILD="$1"
RUNNER="$BUILD/apps/headless/velora_headless"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out="$("$RUNNER" --levels 0 --data "$WORK/a" --seed 7 2>"$WORK/err")" || fail "boot exited $?"
grep -qx "state: MainMenu" <<<"$out" || fail "no main menu: $out"
grep -q "^configuration: .*remote.json$" <<<"$out" || fail "no configuration source: $out"
[ -f "$WORK/a/SaveData.json" ] || fail "no save file in the --data folder"

set +e
"$RUNNER" --levels 2 --data "$WORK/b" >"$WORK/out" 2>&1; code=$?
set -e
[ $code -eq 3 ] || fail "--levels 2 exited $code"
grep -q "racing is not built yet" "$WORK/out" || fail "no message for --levels 2"

set +e
"$RUNNER" --no-such-option >"$WORK/out" 2>&1; code=$?
set -e
[ $code -eq 2 ] || fail "an unknown option exited $code"

cat >"$WORK/bad.json" <<'JSON'
{"contentSetList": "[", "tutorialList": "[]", "trackRhythmList": "{\"Items\": [1]}",
 "trackBonusRhythmList": "", "trackLengthRhythm": "{}", "randomCurrencyAmountJson": "[20]"}
JSON
out="$("$RUNNER" --levels 0 --data "$WORK/c" --low-graphics --remote-config "$WORK/bad.json" 2>"$WORK/err")" \
  || fail "bad configuration boot exited $?"
grep -qx "state: MainMenu" <<<"$out" || fail "bad configuration: no main menu: $out"
grep -q "low graphics: on" <<<"$out" || fail "--low-graphics not applied: $out"
for line in "ERROR PARSING CONTENT SET LIST FROM REMOTE" "ERROR PARSING RANDOM CURRENCY AMOUNT FROM REMOTE" \
            "ERROR PARSING TUTORIAL LEVEL LIST FROM REMOTE" "ERROR PARSING RHYTHM LIST FROM REMOTE" \
            "RHYTHM LIST FROM REMOTE IS EMPTY" "ERROR PARSING LENGTH RHYTHM LIST FROM REMOTE"; do
  grep -qx "error: $line" "$WORK/err" || fail "missing error line: $line"
done
echo "headless boot: ok"
