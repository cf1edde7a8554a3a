#!/usr/bin/env bash
# Picture test: the window's rewarded-ad overlay (panel, countdown, progress bar, close
# button, the banner beneath) drawn by the UI renderer over the game, under Xvfb. Writes
# picture_ad_overlay.png into the build folder for a person to look at; the frame must be of
# the window's size with anti-aliased text (many colours) and no colour covering most of it.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
SHOT="$BUILD/picture_ad_overlay.png"
rm -f "$SHOT"
xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --preview rewarded --screenshot "$SHOT" --frames 90 --data "$DATA"
"$CHECK" "$SHOT" --width 540 --height 960 --min-colors 32 --max-dominant 0.8
