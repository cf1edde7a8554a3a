#!/usr/bin/env bash
# Picture test: the power-ups in action, with the bot riding in the window under Xvfb. Leaves in
# the build folder for a person to look at picture_power_ups_magnet.png (overall level 5, 7 s into the race:
# the bot has driven through the level's first magnet box and the magnet beside the vehicle pulls
# coins in, aimed at the nearest) and picture_power_ups_ring.png (level 7, 9 s into the race: the sword ring spins round the
# vehicle). Each must be a real picture of the window's size within the race budget of 150 draw
# calls and 300,000 triangles; the magnet's shot must show the magnet's red. The shots are timed
# in game seconds from the race's start (--race), and each drawn picture is exactly one game
# frame (--fps-uncapped): the bot's race is the same on any machine, however slowly it draws.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
shoot() {  # NAME LEVEL SECONDS CHECK_OPTIONS...
  local name="$1" level="$2" seconds="$3" out="$BUILD/picture_power_ups_$1.png" report="$DATA/$1.out"
  shift 3
  rm -f "$out"
  mkdir -p "$DATA/$name"
  timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --bot --fps-uncapped --no-shopping --level "$level" --race --after "$seconds" \
    --screenshot "$out" --data "$DATA/$name" | tee "$report"
  local line
  line="$(grep -F "velora: wrote " "$report" | tail -n 1 || true)"
  if [[ ! "$line" =~ \(([0-9]+)\ draw\ calls,\ ([0-9]+)\ triangles\) ]]; then
    echo "picture_power_ups $name: the window printed no 'velora: wrote FILE (N draw calls, M triangles)' line" >&2
    return 1
  fi
  if (( BASH_REMATCH[1] > 150 || BASH_REMATCH[2] > 300000 )); then
    echo "picture_power_ups $name: over the race budget (${BASH_REMATCH[1]} draw calls, ${BASH_REMATCH[2]} triangles)" >&2
    return 1
  fi
  "$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 "$@"
}
# The magnet's arms are red (content/track/registry.json, items.magnet): a shot of the same race
# a moment before the box, without the magnet, shows 0.5 % of that red (the wheel's seat).
shoot magnet 5 7.0 --color 0.9,0.12,0.18 --min-share 0.007 --tolerance 0.05
shoot ring 7 9
