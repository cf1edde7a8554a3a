#!/usr/bin/env bash
# Picture test: the inventory's sheets, for a person to judge at phone size that every skin is
# distinct and readable. picture_skins_vehicles.png shows every vehicle skin with a rider on
# each seat; picture_skins_poses.png every character (a row each) in every pose (a column
# each). Both must be real pictures: the right size, many colours, no colour covering most of it.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
run() { xvfb-run -a -s "-screen 0 2200x2200x24" "$APP" "$@"; }

VEHICLES="$BUILD/picture_skins_vehicles.png"
rm -f "$VEHICLES"
run --sheet vehicles --width 1600 --height 1200 --screenshot "$VEHICLES" --frames 40 --data "$DATA/vehicles"
"$CHECK" "$VEHICLES" --width 1600 --height 1200 --min-colors 256 --max-dominant 0.5

POSES="$BUILD/picture_skins_poses.png"
rm -f "$POSES"
run --sheet poses --width 2000 --height 1400 --screenshot "$POSES" --frames 10 --data "$DATA/poses"
"$CHECK" "$POSES" --width 2000 --height 1400 --min-colors 256 --max-dominant 0.5
