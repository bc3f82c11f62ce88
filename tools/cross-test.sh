#!/usr/bin/env bash
# The machine layer on the handheld's processor: builds the machine alone
# (no SDL) with cpm-run and machine-check natively and for 32-bit
# little-endian MIPS, runs the MIPS programs under qemu-mipsel, and requires
# the same output from both: the flag exerciser's CRCs, and the ZX81 ROM
# booted to its K cursor with PRINT 1+1 typed and read back from the picture.
# Then the libretro core, cross-built and loaded by a small frontend.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VEMIX_JOBS:-$(nproc)}
roms="${VEMIX_ROM_DIR:-$PWD/../shared/roms}"

build() {  # build DIR [cmake options]
  local dir=$1; shift
  cmake -S . -B "$dir" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release -DVEMIX_MACHINE_ONLY=ON "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" >/dev/null
}
build build-machine
build build-mipsel -DCMAKE_TOOLCHAIN_FILE=tools/mipsel-linux-gnu.cmake

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

pasmo tests/tools/cpm/flagcrc.asm "$work/flagcrc.com"
build-machine/cpm-run "$work/flagcrc.com" >"$work/flagcrc.native" 2>/dev/null
qemu-mipsel build-mipsel/cpm-run "$work/flagcrc.com" >"$work/flagcrc.mipsel" 2>/dev/null
if diff "$work/flagcrc.native" "$work/flagcrc.mipsel"; then
  echo "mipsel: flag exerciser prints what the native build prints ($(wc -l <"$work/flagcrc.native") lines)"
else
  echo "FAIL: mipsel: flag exerciser output differs (left: native, right: mipsel)"
  status=1
fi

if [ -f "$roms/zx81.rom" ]; then
  build-machine/machine-check "$roms/zx81.rom" >"$work/check.native" || status=1
  if ! qemu-mipsel build-mipsel/machine-check "$roms/zx81.rom" >"$work/check.mipsel"; then
    cat "$work/check.mipsel"
    status=1
  fi
  if diff "$work/check.native" "$work/check.mipsel" >/dev/null; then
    echo "mipsel: $(tail -n 1 "$work/check.mipsel"), picture as native"
  else
    echo "FAIL: mipsel: machine check reads a different picture (left: native, right: mipsel)"
    diff "$work/check.native" "$work/check.mipsel" || true
    status=1
  fi
elif [ "${CI:-}" = "true" ]; then
  echo "FAIL: ZX81 ROM missing in $roms (CI=true)"
  status=1
else
  echo "skipped: mipsel machine check, ZX81 ROM not found in $roms"
fi

# The libretro core built for mipsel with an SDL of its own, loaded by the
# tests' small frontend under qemu-mipsel: the same screens, pixel for pixel,
# as the native core of the normal build ($VEMIX_NATIVE_BUILD, build/).
native=${VEMIX_NATIVE_BUILD:-build}
if [ ! -x "$native/core-check" ]; then
  echo "skipped: mipsel libretro core, the native build has no core-check ($native)"
elif [ ! -f "$roms/zx81.rom" ]; then
  echo "skipped: mipsel libretro core, ZX81 ROM not found in $roms"
else
  sdl=$(bash tools/sdl-core.sh "${VEMIX_CACHE:-${HOME:-/nonexistent}/.cache/vemix}/sdl1.2-core-mipsel" --host=mipsel-linux-gnu)
  PKG_CONFIG_LIBDIR=$sdl/lib/pkgconfig cmake -S . -B build-core-mipsel --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=libretro/mipsel-linux-gnu.cmake -DVEMIX_TESTS=OFF -DVEMIX_CORE_SDL_DIR="$sdl" >/dev/null
  cmake --build build-core-mipsel -j "$jobs" --target vemix_libretro core-check >/dev/null
  programs=$PWD/../shared/programs
  "$native/core-check" "$native/vemix_libretro.so" "$roms" "$programs" >"$work/core.native"
  qemu-mipsel -L /usr/mipsel-linux-gnu build-core-mipsel/core-check build-core-mipsel/vemix_libretro.so \
    "$roms" "$programs" >"$work/core.mipsel" || status=1
  if diff "$work/core.native" "$work/core.mipsel" >/dev/null; then
    echo "mipsel: the libretro core shows hello.p and PRINT 1+1 as native, pixel for pixel"
  else
    echo "FAIL: mipsel: the libretro core's screens differ (left: native, right: mipsel)"
    diff "$work/core.native" "$work/core.mipsel" || true
    status=1
  fi
fi
exit $status
