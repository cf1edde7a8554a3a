#!/usr/bin/env bash
# Picture test: the developer tools in the window under Xvfb, at 540x960 and at 1080x2340
# (9:19.5): the debug panel over the main menu, and the hidden developer menu with its build
# information and its frame-rate counter. Writes picture_debug_<panel>_<size>.png into the
# build folder for a person to look at, and checks each is a real picture of its size on which
# the UI drew.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
PRACTICE_DONE='{"saveVersion": "0.4", "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0}, "showedRateUs": true, "freshInstall": false}'

shoot() {  # PANEL WIDTH HEIGHT
  local panel="$1" width="$2" height="$3"
  local tag="${panel}_${width}x${height}"
  local out="$BUILD/picture_debug_$tag.png" folder="$DATA/$tag" report="$DATA/$tag.out"
  rm -f "$out"
  mkdir -p "$folder"
  printf '%s\n' "$PRACTICE_DONE" >"$folder/SaveData.json"
  timeout 90 xvfb-run -a -s "-screen 0 1280x2400x24" "$APP" --mute --width "$width" --height "$height" \
    --preview "$panel" --screenshot "$out" --opened --after 0.5 --data "$folder" | tee "$report"
  "$CHECK" "$out" --width "$width" --height "$height" --min-colors 8 --max-dominant 0.95
  if ! grep -Eq "velora: UI: [1-9][0-9]* quads" "$report"; then
    echo "picture_debug_screens $tag: the UI drew nothing" >&2
    return 1
  fi
  if ! grep -Fq "velora: opened the $panel panel" "$report"; then
    echo "picture_debug_screens $tag: the $panel panel did not open" >&2
    return 1
  fi
}

for size in "540 960" "1080 2340"; do
  read -r w h <<<"$size"
  shoot debug "$w" "$h"
  shoot secret "$w" "$h"
done
