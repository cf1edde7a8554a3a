#!/usr/bin/env bash
# Picture test: the economy's screens in the window under Xvfb, at the portrait 540x960 and the
# tall 1080x2340: the level complete screen after a first place, after a loss, on the practice
# level and after a bonus level, the chest game with chests open, and the reward pop-up. Each
# PNG stays in the build folder (picture_economy_<view>_<size>.png) for a person to look at; the
# frame must be a real picture with the screen's action button in its lower half (the rewarded
# offer's purple, or the green of continue and claim). Each shot is timed from the moment its
# view opened, since the boot before it takes longer on a busy machine.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
PURPLE="0.608,0.361,1.0"
GREEN="0.247,0.796,0.353"
shot() {
  local view="$1" width="$2" height="$3" color="$4" after="$5"
  local out="$BUILD/picture_economy_${view}_${width}x${height}.png"
  rm -f "$out"
  xvfb-run -a -s "-screen 0 1280x2400x24" "$APP" --width "$width" --height "$height" --preview "$view" \
    --screenshot "$out" --after "$after" --opened --data "$DATA/$view-$width" >"$DATA/$view-$width.log" 2>&1 \
    || { cat "$DATA/$view-$width.log"; echo "FAIL: $view at ${width}x${height} exited"; exit 1; }
  if grep -q "^error" "$DATA/$view-$width.log"; then
    grep "^error" "$DATA/$view-$width.log"; echo "FAIL: $view at ${width}x${height} logged errors"; exit 1
  fi
  "$CHECK" "$out" --width "$width" --height "$height" --min-colors 32 --max-dominant 0.8 --color "$color" \
    --min-share 0.02
}
for size in "540 960" "1080 2340"; do
  set -- $size
  shot levelComplete "$1" "$2" "$PURPLE" 9
  shot levelLost "$1" "$2" "$PURPLE" 9
  shot practice "$1" "$2" "$GREEN" 5
  shot bonusPayout "$1" "$2" "$PURPLE" 9
  shot chestGame "$1" "$2" "$PURPLE" 10
  shot rewardPopUp "$1" "$2" "$GREEN" 5
done
echo "picture economy: ok"
