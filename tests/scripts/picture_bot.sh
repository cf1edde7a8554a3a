#!/usr/bin/env bash
# Picture test: the bot plays in the window under Xvfb, through the same taps and swipes a
# person makes. Writes into the build folder for a person to look at picture_bot_race.png
# (overall level 5, 7 s in, among the opponents), picture_bot_race_glacier.png and
# picture_bot_race_meadow.png (levels 8 and 10, the other environments' generated tracks), and
# checks each is a real picture of the window's size with the track in view: the lower half
# shows the stage's track colour (or its speed lanes'), and that the shot's frame kept within the
# race budget of 150 draw calls and 300,000 triangles. The finish frames are picture_finish.sh's.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
SOURCE="$2"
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
speed_lane_color() {
  python3 -c 'import json, sys; print(",".join(str(c) for c in json.load(open(sys.argv[1]))["colors"]["speedLane"]))' \
    "$SOURCE/content/track/pieces.json"
}
MAX_DRAW_CALLS=150
MAX_TRIANGLES=300000
# The window's report of the shot: "velora: wrote FILE (N draw calls, M triangles)".
check_budget() {  # NAME REPORT_FILE
  local line calls triangles
  line="$(grep -F "velora: wrote " "$2" | tail -n 1 || true)"
  if [[ ! "$line" =~ \(([0-9]+)\ draw\ calls,\ ([0-9]+)\ triangles\) ]]; then
    echo "picture_bot $1: the window printed no 'velora: wrote FILE (N draw calls, M triangles)' line" >&2
    return 1
  fi
  calls="${BASH_REMATCH[1]}"
  triangles="${BASH_REMATCH[2]}"
  echo "picture_bot $1: $calls draw calls, $triangles triangles"
  if (( calls > MAX_DRAW_CALLS || triangles > MAX_TRIANGLES )); then
    echo "picture_bot $1: over the race budget of $MAX_DRAW_CALLS draw calls and $MAX_TRIANGLES triangles" >&2
    return 1
  fi
}
shoot() {  # NAME TRACK_COLOR OPTIONS...
  local name="$1" out="$BUILD/picture_bot_$1.png" folder="$DATA/$1" color="$2" report="$DATA/$1.out"
  shift 2
  rm -f "$out"
  mkdir -p "$folder"
  # A bot that never finishes must fail the test, not hang it.
  timeout 50 xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --bot --screenshot "$out" --data "$folder" "$@" | tee "$report"
  check_budget "$name" "$report"
  [ -n "$color" ] || color="$(track_color "$folder")"  # the stage the save stood on mid-race
  color="$color;$(speed_lane_color)"  # speed lanes are track too, in their own colour
  "$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$color" --min-share "${MIN_SHARE:-0.3}"
}
shoot race "" --level 5 --after 7
# Mid-race in the other two environments' generated levels. Their lanes and walls are shaded
# well apart from the stage colour, so a smaller share of it already means the pipe fills the view.
MIN_SHARE=0.15 shoot race_glacier "" --level 8 --after 7
MIN_SHARE=0.15 shoot race_meadow "" --level 10 --after 7
