#!/usr/bin/env bash
# Picture test: scripts/play --level-screenshots as a developer runs it on a machine without a
# display: levels 6 and 7 (the second environment's last race, its bonus level, which carries
# the race's number, and the first race of the next), one captioned 1080x1920 picture each from
# the off-screen target, and index.html listing them in order. Leaves the pictures in picture_level_screenshots/ in the
# build folder for a person to look at.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
SOURCE="$2"
OUT="$BUILD/picture_level_screenshots"
rm -rf "$OUT"
report="$DATA/run.out"
VELORA_BUILD_DIR="$BUILD" VELORA_SKIP_BUILD=1 DISPLAY= timeout 300 "$SOURCE/scripts/play" --level-screenshots 6 7 "$OUT" | tee "$report"
grep -Fq "wrote 3 level pictures up to level 7" "$report"
mapfile -t pictures < <(grep -o 'src="[^"]*"' "$OUT/index.html" | sed 's/src="\(.*\)"/\1/')
if [ "${#pictures[@]}" -ne 3 ]; then
  echo "picture_level_screenshots: index.html lists ${#pictures[@]} pictures, not 3" >&2
  exit 1
fi
expected=("Level_6_" "Level_6__bonus_level" "Level_7_")
for i in 0 1 2; do
  case "${pictures[$i]}" in
    "${expected[$i]}"*) ;;
    *) echo "picture_level_screenshots: picture $((i + 1)) is ${pictures[$i]}, not ${expected[$i]}..." >&2; exit 1 ;;
  esac
  "$CHECK" "$OUT/${pictures[$i]}" --width 1080 --height 1920 --min-colors 16 --max-dominant 0.8
done
