#!/usr/bin/env bash
# A copied build runs: the headless runner copied out of the build folder, with the content
# copied beside it, plays a level from another working folder and reads that copy (a broken
# copy stops it, naming the file); --content names another folder.
set -euo pipefail
BUILD="$1"
SOURCE="$2"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/velora/bin" "$WORK/elsewhere"
cp "$BUILD/apps/headless/velora_headless" "$WORK/velora/bin/"
cp -r "$SOURCE/content" "$WORK/velora/content"
cd "$WORK/elsewhere"
run() { "$WORK/velora/bin/velora_headless" --levels 1 "$@" >"$WORK/out.txt" 2>&1; }
run || { cat "$WORK/out.txt"; exit 1; }
grep -q '^level=1 ' "$WORK/out.txt" || { echo "the copied build played no level"; cat "$WORK/out.txt"; exit 1; }

cp -r "$WORK/velora/content" "$WORK/other"
echo '{ not json' >"$WORK/velora/content/track/pieces.json"
if run && grep -q '^level=1 ' "$WORK/out.txt"; then
  echo "the copied build did not read the content beside it"; cat "$WORK/out.txt"; exit 1
fi
grep -q 'pieces.json' "$WORK/out.txt" || { echo "the error does not name the broken file"; cat "$WORK/out.txt"; exit 1; }

run --content "$WORK/other" || { cat "$WORK/out.txt"; exit 1; }
grep -q '^level=1 ' "$WORK/out.txt" || { echo "--content DIR played no level"; cat "$WORK/out.txt"; exit 1; }
echo "a copied build ran on its own content; --content DIR ran"
