#!/usr/bin/env bash
# Installs what running needs (compiler, CMake, SDL), builds vemix without
# its tests into build-run/ and starts it. Without arguments it opens a
# 640 x 480 window (-w -640x480), which suits a desktop; arguments are
# passed to vemix unchanged instead (for example -f, a resolution or a
# program file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh run
# VEMIX_RUN_BUILD_DIR names another build folder, relative to the source
# folder or absolute.
build=${VEMIX_RUN_BUILD_DIR:-build-run}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVEMIX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target vemix vemix-images-data
# The generated images go beside the user's ROM images in data/.
mkdir -p data
cp "$build"/data/*.bmp data/ 2>/dev/null || true
[ $# -eq 0 ] && set -- -w -640x480
case $build in
  /*) exec "$build/vemix" "$@" ;;
  *) exec "./$build/vemix" "$@" ;;
esac
