#!/usr/bin/env bash
# Picture test: renders the window app under Xvfb, writes picture_window.png into the build
# folder for a person to look at, and fails when the frame is missing, the wrong size, or flat.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"
OUT="$BUILD/picture_window.png"
DATA="$(mktemp -d)"
trap 'rm -rf "$DATA"' EXIT
rm -f "$OUT"
if ! command -v xvfb-run >/dev/null; then
  echo "picture_window: xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$BUILD/apps/window/velora" --screenshot "$OUT" --frames 30 --data "$DATA"
"$BUILD/apps/pngcheck/velora_pngcheck" "$OUT" --width 540 --height 960 --min-colors 64 --max-dominant 0.6
