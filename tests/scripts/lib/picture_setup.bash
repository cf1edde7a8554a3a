# Shared start of the picture tests, sourced with the build folder as $1: sets BUILD, APP
# (the window program), CHECK (the PNG checker) and DATA (a temporary data folder removed on
# exit), and stops with a clear message when Xvfb is missing.
BUILD="$1"
APP="$BUILD/apps/window/velora"
CHECK="$BUILD/apps/pngcheck/velora_pngcheck"
DATA="$(mktemp -d)"
# Under the sanitizers, leaks of the display libraries are suppressed by name (never our own).
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/sanitizer/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
trap 'rm -rf "$DATA"' EXIT
if ! command -v xvfb-run >/dev/null; then
  echo "$(basename "$0" .sh): xvfb-run is missing (scripts/setup installs it)" >&2
  exit 1
fi
