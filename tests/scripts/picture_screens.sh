#!/usr/bin/env bash
# Picture test: the game's screens in the window under Xvfb, at 540x960 and at 1080x2340
# (9:19.5): the loading screen, the main menu on a first launch and after the practice race, the
# HUD mid-race and a bonus level's world-space title. Writes picture_screens_<shot>_<size>.png
# into the build folder for a person to look at, and checks each is a real picture of its size
# on which the UI drew (the window's "UI: N quads in M draw calls" line) within its budget of
# 10 draw calls. At 1080x2340 the main menu's start hint (title size, 96 units) must have crisp
# edges: a glyph bake stretched to that size goes soft, and fails.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
MAX_UI_DRAW_CALLS=10

save() {  # FOLDER JSON
  mkdir -p "$1"
  printf '%s\n' "$2" >"$1/SaveData.json"
}
PRACTICE_DONE='{"saveVersion": "0.4", "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0}, "showedRateUs": true, "freshInstall": false}'
BONUS='{"saveVersion": "0.4", "levelPack": {"overallLevel": 6, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 3}, "environmentId": 0, "environmentStageId": 2, "transitionLevelActive": true, "showedRateUs": true, "freshInstall": false}'

# The start hint's box on the 1080x2340 screen: 900x200 units, centred at 54 % of the height.
HINT_REGION_1080x2340="90,976,900,200"

shoot() {  # NAME WIDTH HEIGHT SAVE_JSON [--sharp X,Y,W,H] OPTIONS...
  local name="$1" width="$2" height="$3" json="$4"
  shift 4
  local sharp=()
  if [ "${1:-}" = "--sharp" ]; then
    sharp=(--sharp-region "$2" --min-sharp 0.45)
    shift 2
  fi
  local tag="${name}_${width}x${height}"
  local out="$BUILD/picture_screens_$tag.png" folder="$DATA/$tag" report="$DATA/$tag.out"
  rm -f "$out"
  mkdir -p "$folder"
  [ -z "$json" ] || save "$folder" "$json"
  timeout 90 xvfb-run -a -s "-screen 0 1280x2400x24" "$APP" --width "$width" --height "$height" \
    --screenshot "$out" --data "$folder" "$@" | tee "$report"
  "$CHECK" "$out" --width "$width" --height "$height" --min-colors 8 --max-dominant 0.95 "${sharp[@]}"
  local line
  line="$(grep -F "velora: UI: " "$report" | tail -n 1 || true)"
  if [[ ! "$line" =~ UI:\ ([0-9]+)\ quads\ in\ ([0-9]+)\ draw\ calls ]]; then
    echo "picture_screens $tag: the window printed no 'velora: UI: N quads in M draw calls' line" >&2
    return 1
  fi
  if (( BASH_REMATCH[1] == 0 )); then
    echo "picture_screens $tag: the UI drew nothing" >&2
    return 1
  fi
  if (( BASH_REMATCH[2] > MAX_UI_DRAW_CALLS )); then
    echo "picture_screens $tag: the UI took ${BASH_REMATCH[2]} draw calls, over its budget of $MAX_UI_DRAW_CALLS" >&2
    return 1
  fi
}

for size in "540 960" "1080 2340"; do
  read -r w h <<<"$size"
  hint=()
  [ "$w" != 1080 ] || hint=(--sharp "$HINT_REGION_1080x2340")
  shoot loading "$w" "$h" "" --after 0.9
  shoot menu_first "$w" "$h" "" "${hint[@]}" --menu --after 1
  shoot menu "$w" "$h" "$PRACTICE_DONE" "${hint[@]}" --menu --after 1
  shoot hud "$w" "$h" "" --bot --level 5 --after 7
  shoot title "$w" "$h" "$BONUS" --menu --after 1
done
