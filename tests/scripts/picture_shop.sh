#!/usr/bin/env bash
# Picture test: the shop in the window under Xvfb, at the portrait 540x960 and the tall
# 1080x2340: the rider tab as the shop opens (with the free-currency offer), the vehicle tab,
# the emote tab, a locked tile scrolled into view, the try-on (a kart selected and worn by the
# parked pawn) and the main menu's skin offer. Each PNG stays in the build folder
# (picture_shop_<view>_<size>.png) for a person to look at; the frame must be a real picture
# showing the shop's own colours in its lower half (the list's navy, or the tab and buy
# buttons' yellow and green; the main menu's offer must name what it offers), taken after the
# view opened.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
NAVY="0.118,0.165,0.290"
GREEN="0.247,0.796,0.353"
PURPLE="0.608,0.361,1.0"
# A player twelve levels in, with coins for some of the skins and gems for one.
SAVE='{"saveVersion": "0.4", "levelPack": {"overallLevel": 12, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 9}, "currency": [{"currencyType": 0, "amount": 650}, {"currencyType": 1, "amount": 45}], "experience": 20, "showedRateUs": true, "freshInstall": false}'
shot() {
  local view="$1" width="$2" height="$3" color="$4" share="$5"
  local out="$BUILD/picture_shop_${view}_${width}x${height}.png" folder="$DATA/$view-$width"
  rm -f "$out"
  mkdir -p "$folder"
  printf '%s\n' "$SAVE" >"$folder/SaveData.json"
  xvfb-run -a -s "-screen 0 1280x2400x24" "$APP" --width "$width" --height "$height" --shop "$view" --mute \
    --screenshot "$out" --after 2.5 --opened --data "$folder" >"$folder.log" 2>&1 \
    || { cat "$folder.log"; echo "FAIL: $view at ${width}x${height} exited"; exit 1; }
  if grep -q "^error" "$folder.log"; then
    grep "^error" "$folder.log"; echo "FAIL: $view at ${width}x${height} logged errors"; exit 1
  fi
  grep -q "velora: state $6," "$folder.log" || { cat "$folder.log"; echo "FAIL: $view was not on state $6"; exit 1; }
  if [ -n "$7" ]; then
    grep -q "$7" "$folder.log" || { cat "$folder.log"; echo "FAIL: $view did not show '$7'"; exit 1; }
  fi
  if [ -n "$color" ]; then
    "$CHECK" "$out" --width "$width" --height "$height" --min-colors 32 --max-dominant 0.8 --color "$color" \
      --min-share "$share"
  else
    "$CHECK" "$out" --width "$width" --height "$height" --min-colors 32 --max-dominant 0.8
  fi
}
for size in "540 960" "1080 2340"; do
  set -- $size
  shot riders "$1" "$2" "$NAVY;$PURPLE" 0.2 Shop ""
  shot vehicles "$1" "$2" "$NAVY;$GREEN" 0.2 Shop ""
  shot emotes "$1" "$2" "$NAVY" 0.2 Shop ""
  shot locked "$1" "$2" "$NAVY" 0.2 Shop "velora: locked tile "
  shot tryon "$1" "$2" "$NAVY;$GREEN" 0.2 Shop ""
  # The offer stands in the menu's upper half, over the race's view.
  shot offer "$1" "$2" "" 0 MainMenu "velora: skin offer [A-Za-z]"
done
echo "picture shop: ok"
