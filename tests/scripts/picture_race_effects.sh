#!/usr/bin/env bash
# Picture test: water in the race, with the bot riding in the window under Xvfb. Leaves in the
# build folder for a person to look at picture_race_water.png (overall level 5, 3 s into the
# race: the player's vehicle has just driven into the edge of the level's first pool, on the
# left, and throws up spray; the magnet box it is about to take is in front of it). It must be a
# real picture of the window's size within the race budget of 150 draw calls and 300,000
# triangles, showing the pool's blue over a tenth of its lower half (a shot of the same race half
# a second later, past the pool, shows about 1 % of it). The shot is timed in game seconds from
# the race's start (--race), early in the race, and each drawn picture is exactly one game frame
# (--fps-uncapped; capped, a busy machine's long frames are long game frames, and the race drifts),
# so it shows the same moment on any machine.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
shoot() {  # NAME LEVEL SECONDS CHECK_OPTIONS...
  local name="$1" level="$2" seconds="$3" out="$BUILD/picture_race_$1.png" report="$DATA/$1.out"
  shift 3
  rm -f "$out"
  mkdir -p "$DATA/$name"
  timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --bot --fps-uncapped --no-shopping --mute --level "$level" --race \
    --after "$seconds" --screenshot "$out" --data "$DATA/$name" | tee "$report"
  local line
  line="$(grep -F "velora: wrote " "$report" | tail -n 1 || true)"
  if [[ ! "$line" =~ \(([0-9]+)\ draw\ calls,\ ([0-9]+)\ triangles\) ]]; then
    echo "picture_race_effects $name: the window printed no 'velora: wrote FILE (N draw calls, M triangles)' line" >&2
    return 1
  fi
  if (( BASH_REMATCH[1] > 150 || BASH_REMATCH[2] > 300000 )); then
    echo "picture_race_effects $name: over the race budget (${BASH_REMATCH[1]} draw calls, ${BASH_REMATCH[2]} triangles)" >&2
    return 1
  fi
  "$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 "$@"
}
# The pool's blue (content/track: a liquid's default colour, lit).
shoot water 5 3.0 --color 0.16,0.45,0.95 --min-share 0.1 --tolerance 0.1
