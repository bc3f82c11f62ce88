#!/usr/bin/env bash
# The handheld display wrapper linked into a real program (tools/wrapper-check)
# under SDL's dummy video driver: 400 x 240 physical screen at 16 bits,
# centred presentation, clipping of larger surfaces.
set -u
build_dir=$1
tool="$build_dir/wrapper-check"
if [ ! -x "$tool" ]; then
  echo "wrapper-check not built in $build_dir"
  exit 1
fi
SDL_VIDEODRIVER=dummy "$tool"
