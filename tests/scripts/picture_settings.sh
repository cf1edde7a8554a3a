#!/usr/bin/env bash
# Picture test: the screens around the main menu in the window under Xvfb, at 540x960 and at
# 1080x2340 (9:19.5): the options, the rating screen (due on this save, it opens by itself after
# the menu), the exit dialog over the main menu and the social screen. Writes
# picture_settings_<screen>_<size>.png into the build folder for a person to look at, and checks
# each is a real picture of its size on which the UI drew within its budget of 10 draw calls.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
MAX_UI_DRAW_CALLS=10

SEEN='{"saveVersion": "0.4", "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0}, "showedRateUs": true, "freshInstall": false, "playerName": "Mia"}'
DUE='{"saveVersion": "0.4", "levelPack": {"overallLevel": 3, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 0}, "freshInstall": false}'

shoot() {  # NAME WIDTH HEIGHT SAVE_JSON SCREEN OPTIONS...
  local name="$1" width="$2" height="$3" json="$4" screen="$5"
  shift 5
  local tag="${name}_${width}x${height}"
  local out="$BUILD/picture_settings_$tag.png" folder="$DATA/$tag" report="$DATA/$tag.out"
  rm -f "$out"
  mkdir -p "$folder"
  printf '%s\n' "$json" >"$folder/SaveData.json"
  timeout 90 xvfb-run -a -s "-screen 0 1280x2400x24" "$APP" --width "$width" --height "$height" \
    --screenshot "$out" --data "$folder" --menu "$@" | tee "$report"
  "$CHECK" "$out" --width "$width" --height "$height" --min-colors 8 --max-dominant 0.95
  local line
  line="$(grep -F "velora: UI: " "$report" | tail -n 1 || true)"
  if [[ ! "$line" =~ UI:\ ([0-9]+)\ quads\ in\ ([0-9]+)\ draw\ calls ]]; then
    echo "picture_settings $tag: the window printed no 'velora: UI: N quads in M draw calls' line" >&2
    return 1
  fi
  if (( BASH_REMATCH[2] > MAX_UI_DRAW_CALLS )); then
    echo "picture_settings $tag: the UI took ${BASH_REMATCH[2]} draw calls, over its budget of $MAX_UI_DRAW_CALLS" >&2
    return 1
  fi
  # The screen asked for is the one in front when the picture was taken.
  if ! grep -qF "velora: front screen $screen" "$report"; then
    echo "picture_settings $tag: the window did not report $screen open" >&2
    return 1
  fi
}

for size in "540 960" "1080 2340"; do
  read -r w h <<<"$size"
  shoot options "$w" "$h" "$SEEN" OptionsScreen --after 1.5 --open-screen OptionsScreen
  # As a player first meets it: the publisher's store prompt over the game's own screen; then
  # the game's screen alone (the prompt answered, as the bot's window runs).
  shoot rating "$w" "$h" "$DUE" RateUsScreen --after 2
  shoot rating_stars "$w" "$h" "$DUE" RateUsScreen --after 2 --no-publisher-prompts
  shoot exit "$w" "$h" "$SEEN" ExitGameScreen --after 1.5 --open-screen ExitGameScreen
  shoot duels "$w" "$h" "$SEEN" DuelsScreen --after 1.5 --open-screen DuelsScreen
done
