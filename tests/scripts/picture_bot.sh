#!/usr/bin/env bash
# Picture test: the bot plays a fresh save's first level in the window under Xvfb, through the
# same taps and swipes a person makes. Writes picture_bot_race.png (mid-race) into the build
# folder for a person to look at and checks it is a real picture of the window's size with
# the track in view: the lower half shows the first stage's track colour.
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
track="$(python3 -c 'import json, sys; v = json.load(open(sys.argv[1]))["variations"][0]["trackColor"]; print(",".join(str(c) for c in v))' \
  "$SOURCE/content/environments/meadow.json")"

RACE="$BUILD/picture_bot_race.png"
rm -f "$RACE"
xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --bot --screenshot "$RACE" --after 12 --data "$DATA/race"
"$CHECK" "$RACE" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$track" --min-share 0.3
