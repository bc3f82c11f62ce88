#!/usr/bin/env bash
# What a frame of the handheld program costs on the handheld's processor:
# the MIPS instructions it executes per emulated frame (every thread), over
# 500 frames after 250 frames of start-up, counted by a qemu plugin
# (insn_per_frame.c, built against qemu-plugin.h from Debian's qemu source
# package) in five cases: the ZX81 at its K cursor, the same wait in colour
# (the Chroma 81, tests/machine/programs/chroma_cursor.asm), tetris16K.p while it
# plays, the virtual keyboard shown, and the busiest case: the keyboard
# shown, the ZON X-81 sound board in ACB stereo and the hi-res picture of
# hires_test.p (shown after a key, pressed on the keyboard 3 s after the
# start, before the count begins). Each is set against the handheld's 6.7
# million cycles a frame (336 MHz, 50 frames a second). Runs at real time:
# about 15 s a case.
#
#   tools/frame-cost/frame-cost.sh [--profile]
#
# --profile also lists, per case, the functions that executed the most.
# Needs the MIPS build of tools/mipsel-test.sh (build-handheld-mipsel/; it
# is built when missing), the ZX81 ROM and ../shared/programs.
set -euo pipefail
cd "$(dirname "$0")/../.."
profile=0
[ "${1:-}" = --profile ] && profile=1
roms="${VEMIX_ROM_DIR:-$PWD/../shared/roms}"
programs="${VEMIX_PROGRAM_DIR:-$PWD/../shared/programs}"
build=build-handheld-mipsel
cache=${VEMIX_CACHE:-${HOME:-/nonexistent}/.cache/vemix}
SKIP=250
FRAMES=500
BUDGET=6700000
VERSION=$(sed -n 's/^project(vemix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

header_dir=$cache/qemu-plugin
if [ ! -f "$header_dir/qemu-plugin.h" ]; then
  work=$(mktemp -d)
  (cd "$work" && apt-get source --download-only qemu >/dev/null &&
    tar -xJf qemu_*.orig.tar.xz --wildcards '*/include/qemu/qemu-plugin.h') ||
    { echo "frame-cost: cannot fetch Debian's qemu source (tools/deps.sh adds the deb-src index)" >&2; exit 1; }
  mkdir -p "$header_dir"
  cp "$work"/*/include/qemu/qemu-plugin.h "$header_dir/"
  rm -rf "$work"
fi
mkdir -p "$build"
plugin=$PWD/$build/insn_per_frame.so
gcc -shared -fPIC -O2 -Wall -Wextra -I "$header_dir" -o "$plugin" tools/frame-cost/insn_per_frame.c
[ -x "$build/vemix-vkeyb" ] || bash tools/mipsel-test.sh >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
cp "$roms/zx81.rom" "$build"/data/*.bmp "$work/data/"

# count NAME PROGRAM SETTINGS [program file]: SETTINGS are lines for the
# configuration file, "" for none.
count() {
  local name=$1 exe=$PWD/$build/$2 settings=$3
  shift 3
  local frame_end
  frame_end=0x$(mipsel-linux-gnu-nm "$exe" | awk '$3 == "_Z11pacing_waitv" {print $1}')
  local options="frame=$frame_end,skip=$SKIP,frames=$FRAMES"
  [ $profile = 1 ] && options+=",profile=$work/$name.profile"
  rm -rf "$work/local"
  if [ -n "$settings" ]; then
    mkdir -p "$work/local"
    printf 'version=%s\n%s\n' "$VERSION" "$settings" >"$work/local/vemixrc.4"
  fi
  local line
  line=$(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    qemu-mipsel -plugin "$plugin,$options" "$exe" "$@" 2>&1 >/dev/null | grep '^instructions per frame' || true)
  local n=${line#instructions per frame: }
  n=${n%% *}
  [ -n "$n" ] || { echo "frame-cost: $name: no count"; return 1; }
  printf '%-24s %9d instructions a frame  %5.1f%% of the budget\n' "$name" "$n" \
    "$(echo "100 * $n / $BUDGET" | bc -l)"
  if [ $profile = 1 ]; then
    python3 - "$exe" "$work/$name.profile" "$FRAMES" <<'EOF'
import bisect, collections, subprocess, sys
exe, path, frames = sys.argv[1], sys.argv[2], int(sys.argv[3])
symbols = []
for line in subprocess.run(['mipsel-linux-gnu-nm', '-n', '-C', exe], capture_output=True, text=True).stdout.splitlines():
    parts = line.split(' ', 2)
    if len(parts) == 3 and parts[1] in 'TtWw':
        symbols.append((int(parts[0], 16), parts[2]))
starts = [a for a, _ in symbols]
sums = collections.Counter()
for line in open(path):
    addr, n = line.split()
    k = bisect.bisect_right(starts, int(addr, 16)) - 1
    sums[symbols[k][1] if k >= 0 else '?'] += int(n)
for name, n in sums.most_common(8):
    print(f"    {n // frames:9d}  {name[:90]}")
EOF
  fi
}
echo "MIPS instructions per emulated frame, $FRAMES frames after $SKIP (budget $BUDGET cycles a frame):"
count "K cursor" vemix ""
# The ROM waiting for a key as at its cursor, in colour through the Chroma
# 81 (the program, assembled by the host build's tests, turns colour on).
colour_program=$PWD/build/tests/machine/chroma_cursor.p
if [ -f "$colour_program" ]; then
  count "waiting in colour" vemix "emulator.chroma=TRUE" "$colour_program"
else
  echo "waiting in colour: $colour_program not assembled (build the tests with pasmo installed)"
fi
count "tetris16K.p playing" vemix "" "$programs/zx81/tetris16K.p"
count "virtual keyboard shown" vemix-vkeyb ""
VEMIX_VKEYB_PRESS_MS=3000 count "keyboard + AY + hi-res" vemix-vkeyb \
  $'sound.device=DEVICE_ZONX\nsound.stereo=TRUE' "$programs/zx81/hires_test.p"
