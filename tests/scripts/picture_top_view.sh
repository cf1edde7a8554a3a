#!/usr/bin/env bash
# Picture test: a generated level seen from straight above its start (--view top), booted in
# the window under Xvfb. Writes picture_top_view.png into the build folder for a person to look
# at and checks that the track covers part of the frame (it is not all sky).
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
OUT="$BUILD/picture_top_view.png"
rm -f "$OUT"
xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --level 8 --view top --screenshot "$OUT" --menu --after 2 --data "$DATA"
"$CHECK" "$OUT" --width 540 --height 960 --min-colors 8 --max-dominant 0.9
