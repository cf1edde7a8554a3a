#!/usr/bin/env bash
# Picture test: the bot plays overall level 5 (a race against opponents) in the window under
# Xvfb, through the same taps and swipes a person makes. Writes picture_bot_race.png (mid-race,
# the opponents about) into the build folder for a person to look at, and checks it is a real
# picture of the window's size with the track in view: the lower half shows the level's stage
# track colour.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
SOURCE="$2"
APP="$BUILD/apps/window/velora"
CHECK="$BUILD/apps/pngcheck/velora_pngcheck"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
if ! command -v xvfb-run >/dev/null; then
  echo "picture_bot: xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
LEVEL=5
# The track colour of the stage the save stands on.
track_color() {
  python3 - "$1/SaveData.json" "$SOURCE/content/environments" <<'PY'
import json, sys
save = json.load(open(sys.argv[1]))
names = ["meadow", "canyon", "glacier"]
env = json.load(open(f"{sys.argv[2]}/{names[save['environmentId']]}.json"))
print(",".join(str(c) for c in env["variations"][save["environmentStageId"]]["trackColor"]))
PY
}
shoot() {  # NAME SECONDS
  local out="$BUILD/picture_bot_$1.png" folder="$DATA/$1"
  rm -f "$out"
  mkdir -p "$folder"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --bot --level "$LEVEL" --screenshot "$out" --after "$2" --data "$folder"
  "$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$(track_color "$folder")" --min-share 0.3
}
shoot race 7
