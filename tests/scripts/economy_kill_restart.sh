#!/usr/bin/env bash
# A kill at a random moment never loses a paid reward: the headless runner plays with the bot
# and logs every payment once it is saved (and every charge before it is saved); it is killed
# (SIGKILL) at a random moment, and the save it leaves must hold at least every logged payment
# less every logged charge, in gems and in coins. A restart on that save reads it back whole and
# plays on. Several kills at different moments, each with its own seed.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
RUNNER="$BUILD/apps/headless/velora_headless"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

balance() {  # the save's whole balance of a currency type (0 coins, 1 gems), 0 without a save
  python3 - "$1" "$2" <<'PY'
import json, math, os, sys
path, kind = sys.argv[1], int(sys.argv[2])
if not os.path.exists(path):
    print(0); sys.exit()
data = json.load(open(path))
print(int(math.floor(sum(c["amount"] for c in data.get("currency", []) if c["currencyType"] == kind))))
PY
}
ledger() {  # the logged net change of "coins" or "gems", rounded down
  awk -v kind="$2" '$1 == "ledger:" && $3 == kind { if ($2 == "paid") s += $4; else s -= $4 } END { printf "%d\n", (s < 0 ? 0 : int(s)) }' "$1"
}

RANDOM=19
for trial in 1 2 3 4 5; do
  data="$WORK/data$trial"
  # Up to three seconds of wall time: from the first race to a dozen levels in.
  delay="$(awk -v r=$RANDOM 'BEGIN { printf "%.2f", 0.3 + 2.7 * r / 32767 }')"
  "$RUNNER" --levels 60 --seed "$trial" --data "$data" --ad-outcome earned --economy-log >"$WORK/out$trial" 2>&1 &
  pid=$!
  sleep "$delay"
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  save="$data/SaveData.json"
  for kind in gems coins; do
    type=$([ "$kind" = gems ] && echo 1 || echo 0)
    saved="$(balance "$save" "$type")"
    logged="$(ledger "$WORK/out$trial" "$kind")"
    [ "$saved" -ge "$logged" ] || fail "trial $trial killed after ${delay}s: the save holds $saved $kind, the paid rewards $logged"
  done
  paid="$(grep -c '^ledger: paid' "$WORK/out$trial" || true)"
  before="$(balance "$save" 1)"
  # The restart reads the save whole (an unreadable file would be kept as .bad and reset): it
  # ends with the saved gems and what its level paid, less what it spent (the bot's shop visit
  # may buy a gem skin).
  "$RUNNER" --levels 1 --seed "$trial" --data "$data" --economy-log >"$WORK/again$trial" 2>&1 || fail "restart $trial exited $?"
  [ ! -e "$save.bad" ] || fail "trial $trial: the save was unreadable after the kill"
  gems="$(sed -n 's/^economy: coins=[0-9]* gems=\([0-9]*\).*/\1/p' "$WORK/again$trial")"
  spent="$(awk '$1 == "ledger:" && $2 == "spent" && $3 == "gems" { s += $4 } END { printf "%d\n", int(s + 0.999) }' "$WORK/again$trial")"
  [ -n "$gems" ] && [ "$((gems + spent))" -ge "$before" ] ||
    fail "trial $trial: the restart had $gems gems after spending $spent, the save $before"
  echo "trial $trial: killed after ${delay}s with $paid payments logged; the save held them and the restart played on"
done
echo "economy kill restart: ok"
