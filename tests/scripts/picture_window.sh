#!/usr/bin/env bash
# Picture test: renders the window app under Xvfb and writes PNGs into the build folder for a
# person to look at. The renderer's demo scene must be a real picture (right size, many
# colours, no colour covering most of the frame); the game, booted to its main menu, must
# write a frame of the window's size with the track in view.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
SOURCE="$2"
run() { xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" "$@"; }

DEMO="$BUILD/picture_window_demo.png"
rm -f "$DEMO"
run --demo --screenshot "$DEMO" --frames 30 --data "$DATA/demo"
"$CHECK" "$DEMO" --width 540 --height 960 --min-colors 64 --max-dominant 0.6

GAME="$BUILD/picture_window_game.png"
rm -f "$GAME"
run --screenshot "$GAME" --menu --after 1.5 --data "$DATA/game"
# A fresh save opens on the first environment's first stage: its track fills the lower half.
track="$(python3 -c 'import json, sys; v = json.load(open(sys.argv[1]))["variations"][0]["trackColor"]; print(",".join(str(c) for c in v))' \
  "$SOURCE/content/environments/meadow.json")"
"$CHECK" "$GAME" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$track" --min-share 0.3
