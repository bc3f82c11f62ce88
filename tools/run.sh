#!/usr/bin/env bash
# Installs what is missing, builds vemix into build/ and starts it.
# Arguments are passed to vemix (for example -w or a program file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEMIX_BENCH=OFF >/dev/null
cmake --build build -j "$(nproc)" --target vemix vemix-images-data
# The generated images go beside the user's ROM images in data/.
mkdir -p data
cp build/data/*.bmp data/ 2>/dev/null || true
exec ./build/vemix "$@"
