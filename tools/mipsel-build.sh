#!/usr/bin/env bash
# The handheld program (-DVEMIX_HANDHELD=ON) cross-built for the handheld's
# processor, 32-bit little-endian MIPS, statically linked against SDL 1.2,
# zlib and libpng built by tools/mipsel-libs.sh, into build-handheld-mipsel/:
# the targets named, or all of them (the tests too). The program must come
# out as a static MIPS32 executable.
#
#   mipsel-build.sh [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VEMIX_JOBS:-$(nproc)}
build=build-handheld-mipsel

prefix=$(bash tools/mipsel-libs.sh)
cmake -S . -B "$build" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=tools/mipsel-linux-gnu.cmake \
  -DVEMIX_MIPSEL_PREFIX="$prefix" -DVEMIX_HANDHELD=ON -DVEMIX_BENCH=OFF -DVEMIX_LIBRETRO=OFF >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# GoogleTest's socket listener draws the linker's note about getaddrinfo in
# static programs; nothing here uses it.
cmake --build "$build" -j "$jobs" "${targets[@]}" 2>&1 | { grep -v -e "getaddrinfo" -e "^\[" -e "^gmake" || true; }
kind=$(file -b "$build/vemix")
case $kind in
  *"MIPS, MIPS32"*"statically linked"*) echo "mipsel: vemix is $(echo "$kind" | cut -d, -f1-4)" ;;
  *) echo "FAIL: mipsel: vemix is $kind"; exit 1 ;;
esac
