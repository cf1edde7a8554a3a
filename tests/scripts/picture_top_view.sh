#!/usr/bin/env bash
# Picture test: a generated level seen from straight above its start (--view top), booted in
# the window under Xvfb. Writes picture_top_view.png into the build folder for a person to look
# at and checks that the track covers part of the frame (it is not all sky).
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
APP="$BUILD/apps/window/velora"
CHECK="$BUILD/apps/pngcheck/velora_pngcheck"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
if ! command -v xvfb-run >/dev/null; then
  echo "picture_top_view: xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
OUT="$BUILD/picture_top_view.png"
rm -f "$OUT"
xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --level 8 --view top --screenshot "$OUT" --after 4 --data "$DATA"
"$CHECK" "$OUT" --width 540 --height 960 --min-colors 8 --max-dominant 0.9
