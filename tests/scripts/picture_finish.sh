#!/usr/bin/env bash
# Picture test: the bot races to the finish line in the window under Xvfb, and the frame is
# taken 2.5 s after the player crossed it, parked and framed as the level complete view.
# Writes into the build folder for a person to look at picture_finish_first.png (a fresh
# save's first level, hand-made, in meadow) and picture_finish_<environment>.png (a generated
# level of canyon, of glacier and of meadow). Checks that each is a real picture of the window's
# size with the track in view (the lower half shows the stage's track colour), that the game
# stood on the level complete state and that the camera had left the race framing for the
# level complete one (its field of view is that state's authored one).
# Each race takes about as long in the window as it does in play (about two minutes
# for the four); they run one after the other, so that the test loads the machine no more
# than the other picture tests running beside it.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
SOURCE="$2"
HEADLESS="$BUILD/apps/headless/velora_headless"
AFTER=2.5

# The track colour of overall level N's stage, as the game builds that level for --level N.
track_color() {
  "$HEADLESS" --describe-level "$1" | python3 -c '
import json, sys
line = next(l for l in sys.stdin if l.startswith("Environment "))
environment, variation = (part.strip() for part in line[len("Environment "):].split("/"))
content = sys.argv[1]
for name in json.load(open(f"{content}/track/registry.json"))["environments"]:
    env = json.load(open(f"{content}/environments/{name}"))
    if env["name"] != environment:
        continue
    for v in env["variations"]:
        if v["name"] == variation:
            print(",".join(str(c) for c in v["trackColor"]))
            sys.exit(0)
sys.exit(f"no stage {environment} / {variation} in the content")
' "$SOURCE/content"
}
framing_fov() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["orientations"]["LevelComplete"]["fieldOfView"])' \
    "$SOURCE/content/world/camera.json"
}

race() {  # NAME LEVEL: races overall level LEVEL to the finish and takes the frame
  local folder="$DATA/$1"
  mkdir -p "$folder"
  rm -f "$BUILD/picture_finish_$1.png"
  # A bot that never finishes must fail the test, not hang it.
  # Fewer render threads leave the machine to the tests beside this one.
  LP_NUM_THREADS=4 timeout 300 xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --bot --level "$2" --data "$folder" \
    --screenshot "$BUILD/picture_finish_$1.png" --finish --after "$AFTER" >"$folder/out.txt" 2>&1
}

check() {  # NAME LEVEL
  local out="$BUILD/picture_finish_$1.png" log="$DATA/$1/out.txt"
  cat "$log"
  grep -q "^velora: state LevelComplete, camera framing LevelComplete," "$log" || {
    echo "picture_finish: $1: the frame is not of the level complete state's framing" >&2
    return 1
  }
  local fov
  fov="$(sed -n 's/^velora: state .*field of view \([0-9.]*\)$/\1/p' "$log")"
  python3 -c 'import sys; sys.exit(abs(float(sys.argv[1]) - float(sys.argv[2])) > 1.0)' "$fov" "$(framing_fov)" || {
    echo "picture_finish: $1: field of view $fov is not the level complete framing's $(framing_fov)" >&2
    return 1
  }
  "$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$(track_color "$2")" \
    --min-share "${MIN_SHARE:-0.3}"
}

# Overall level 0 is a fresh save's first (tutorial) level, in meadow; 5, 7 and 9 are
# generated levels of canyon, glacier and meadow.
failed=0
for shot in first:0 canyon:5 glacier:7 meadow:9; do
  name="${shot%%:*}" level="${shot##*:}"
  if ! race "$name" "$level"; then
    echo "picture_finish: $name: the window did not write its frame" >&2
    cat "$DATA/$name/out.txt" >&2 || true
    failed=1
    continue
  fi
  check "$name" "$level" || failed=1
done
exit "$failed"
