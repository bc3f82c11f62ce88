#!/usr/bin/env bash
# Regenerates the README's screenshots in docs/ from the two scripted days in
# a real window (tests/scripts/window_desktop.sh and window_handheld.sh):
# builds the program and the handheld build, runs both, and copies four of
# their screenshots. Needs what those runs need (Xvfb, xdotool, ImageMagick,
# the ROMs in ../shared/roms or $VEMIX_ROM_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
cmake -S . -B build-handheld -DCMAKE_BUILD_TYPE=Release -DVEMIX_HANDHELD=ON -DVEMIX_BENCH=OFF >/dev/null
cmake --build build-handheld -j "$jobs" --target vemix
bash tests/scripts/window_desktop.sh build .
bash tests/scripts/window_handheld.sh build .

desktop=build/test-output/window_desktop
handheld=build/test-output/window_handheld
# docs/NAME.png from the run's screenshot *-STEP.png
copy() {
  local from
  from=$(ls "$2"/*-"$3".png)
  cp "$from" "docs/$1.png"
  echo "docs/$1.png from $from"
}
mkdir -p docs
copy program-running "$handheld" game-played
copy virtual-keyboard "$handheld" virtual-keyboard-typed
copy option-page "$desktop" options-ram-4k
copy file-selector "$handheld" file-selector-programs

# The colour picture: the Chroma 81's attribute-file test program through
# vemix-run's P6, enlarged twice.
build/vemix-run --rom-dir "${VEMIX_ROM_DIR:-../shared/roms}" --chroma on --load build/tests/machine/chroma_attributes.p \
  --frames 100 --ppm build/colour-attributes.ppm
convert build/colour-attributes.ppm -scale 200% docs/colour-attributes.png
echo "docs/colour-attributes.png from build/colour-attributes.ppm"
