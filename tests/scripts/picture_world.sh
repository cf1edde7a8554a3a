#!/usr/bin/env bash
# Picture test: the start of a generated level in each environment, booted in the window under
# Xvfb from a save that has that environment's first stage next, and of a bonus level (its
# environment and stage are drawn at random). Writes picture_world_<environment>.png and
# picture_world_bonus.png into the build folder for a person to look at and checks each frame
# is a real picture of the window's size with the track in view: the lower half shows the
# stage's track colour.
# Arguments: BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/picture_setup.bash" "$1"
SOURCE="$2"
names=(meadow canyon glacier)
for id in 0 1 2; do
  name="${names[$id]}"
  folder="$DATA/$name"
  mkdir -p "$folder"
  # Past the tutorials, on the first stage of environment $id.
  cat >"$folder/SaveData.json" <<JSON
{
    "saveVersion": "0.4",
    "levelPack": {"overallLevel": $((3 + 4 * id)), "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": $((4 * id))},
    "environmentId": $id,
    "environmentStageId": 0,
    "showedRateUs": true,
    "freshInstall": false
}
JSON
  out="$BUILD/picture_world_$name.png"
  rm -f "$out"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --screenshot "$out" --menu --after 2 --data "$folder"
  track="$(python3 -c 'import json, sys; v = json.load(open(sys.argv[1]))["variations"][0]["trackColor"]; print(",".join(str(c) for c in v))' \
    "$SOURCE/content/environments/$name.json")"
  "$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$track" --min-share 0.3
done

# The bonus level: the stage is a random one of the bonus environments, so its track colour is
# looked up from the stage the window reports.
folder="$DATA/bonus"
mkdir -p "$folder"
cat >"$folder/SaveData.json" <<JSON
{
    "saveVersion": "0.4",
    "levelPack": {"overallLevel": 6, "tutorialLevel": 3, "allTutorialsFinished": true, "basicLevel": 3},
    "environmentId": 0,
    "environmentStageId": 2,
    "transitionLevelActive": true,
    "showedRateUs": true,
    "freshInstall": false
}
JSON
out="$BUILD/picture_world_bonus.png"
rm -f "$out"
report="$(xvfb-run -a -s "-screen 0 1280x1024x24" "$APP" --screenshot "$out" --menu --after 2 --data "$folder")"
echo "$report"
stage="$(grep '^velora: stage ' <<<"$report" | sed 's/^velora: stage //')"
[ -n "$stage" ] || { echo "the window named no stage" >&2; exit 1; }
track="$(python3 -c '
import json, sys
environment, variation = (part.strip() for part in sys.argv[2].split("/"))
content = sys.argv[1]
for name in json.load(open(f"{content}/track/registry.json"))["bonusEnvironments"]:
    env = json.load(open(f"{content}/environments/{name}"))
    for v in env["variations"]:
        if env["name"] == environment and v["name"] == variation:
            print(",".join(str(c) for c in v["trackColor"]))
            sys.exit(0)
sys.exit(f"the bonus level stood in {environment} / {variation}, which is no bonus stage")
' "$SOURCE/content" "$stage")"
"$CHECK" "$out" --width 540 --height 960 --min-colors 8 --max-dominant 0.95 --color "$track" --min-share 0.3
