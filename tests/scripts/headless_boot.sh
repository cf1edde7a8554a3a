#!/usr/bin/env bash
# The headless runner boots to the main menu, names its configuration source, plays levels with
# the bot (one line per level, then a summary; the save advances in the --data folder), and
# boots on the fallbacks when every configuration list is unreadable.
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

"$RUNNER" --levels 2 --data "$WORK/b" --seed 3 >"$WORK/out" 2>"$WORK/err" || fail "--levels 2 exited $?"
lines="$(grep -cE '^level=[0-9]+ env=[0-9]+ stage=[0-9]+ bonus=[01] pieces=[0-9]+ place=[0-9]+/[0-9]+ time=[0-9.]+ coins=[0-9]+ keys=[0-9]+ powerups=[0-9]+ gems=[0-9]+ xp=[0-9]+ speed=[0-9]+ coinBonus=[0-9]+ startBoost=[0-9]+ deaths=[0-9]+ result=(won|lost)$' "$WORK/out")"
[ "$lines" -eq 2 ] || fail "expected two level lines: $(cat "$WORK/out")"
grep -qE '^economy: coins=[0-9]+ gems=[0-9]+ xpLevel=[0-9]+ speed=[0-9]+ coinBonus=[0-9]+ startBoost=[0-9]+ skins=[A-Za-z]' "$WORK/out" \
  || fail "no economy line: $(cat "$WORK/out")"
grep -qE '^summary: won [0-9]+ of 2 levels \([0-9]+ %; ranked races [0-9]+ of [0-9]+\), [0-9.]+ deaths per level, race time [0-9.]+ s simulated \(per level min [0-9.]+, median [0-9.]+, max [0-9.]+ s\), bot perfect; [0-9.]+ s simulated in [0-9.]+ s wall, [0-9]+x real time; [0-9]+ MiB resident \(peak [0-9]+ MiB\)$' "$WORK/out" \
  || fail "no summary line: $(cat "$WORK/out")"
# A skill the bot does not have is refused, naming the ones it has.
if "$RUNNER" --levels 1 --bot-skill expert >"$WORK/refused" 2>"$WORK/err"; then fail "--bot-skill expert was accepted"; fi
grep -q 'casual|good|perfect' "$WORK/err" || fail "no list of skills: $(cat "$WORK/err")"
# The first level is the first tutorial; a win there is saved and the next level follows it.
grep -q '^level=1 .*result=won$' "$WORK/out" || fail "the first level was not won: $(cat "$WORK/out")"
grep -q '"overallLevel": [1-9]' "$WORK/b/SaveData.json" || fail "the won level was not saved"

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
