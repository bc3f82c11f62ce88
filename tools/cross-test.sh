#!/usr/bin/env bash
# The machine layer on the handheld's processor: builds the machine alone
# (no SDL) with cpm-run and machine-check natively and for 32-bit
# little-endian MIPS, runs the MIPS programs under qemu-mipsel, and requires
# the same output from both: the flag exerciser's CRCs, and the ZX81 ROM
# booted to its K cursor with PRINT 1+1 typed and read back from the picture.
# Then the libretro core, cross-built for MIPS and ARM and loaded by a small
# frontend.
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

# The libretro core built for each processor the handhelds that run
# libretro frontends have (32-bit MIPS, 64-bit and 32-bit ARM), with an SDL
# of its own, loaded by the tests' small frontend under qemu: the same
# screens, pixel for pixel, and the same sound, sample for sample, as the
# native core of the normal build ($VEMIX_NATIVE_BUILD, build/).
native=${VEMIX_NATIVE_BUILD:-build}
cache=${VEMIX_CACHE:-${HOME:-/nonexistent}/.cache/vemix}
programs=$PWD/../shared/programs
sounds=$PWD/$native/tests/sound
if [ ! -x "$native/core-check" ]; then
  echo "skipped: cross-built libretro cores, the native build has no core-check ($native)"
elif [ ! -f "$roms/zx81.rom" ]; then
  echo "skipped: cross-built libretro cores, ZX81 ROM not found in $roms"
else
  sound_args=()
  [ -f "$sounds/ay_song.p" ] && sound_args=("$sounds")
  "$native/core-check" "$native/vemix_libretro.so" "$roms" "$programs" "${sound_args[@]}" >"$work/core.native"
  # name triplet qemu toolchain-options...
  for target in "mipsel mipsel-linux-gnu qemu-mipsel -DCMAKE_TOOLCHAIN_FILE=libretro/mipsel-linux-gnu.cmake" \
                "aarch64 aarch64-linux-gnu qemu-aarch64 -DCMAKE_TOOLCHAIN_FILE=tools/linux-cross.cmake -DVEMIX_CROSS_TRIPLET=aarch64-linux-gnu -DVEMIX_CROSS_QEMU=qemu-aarch64" \
                "armhf arm-linux-gnueabihf qemu-arm -DCMAKE_TOOLCHAIN_FILE=tools/linux-cross.cmake -DVEMIX_CROSS_TRIPLET=arm-linux-gnueabihf -DVEMIX_CROSS_QEMU=qemu-arm"; do
    read -r name triplet qemu options <<<"$target"
    # shellcheck disable=SC2086 # the options are words
    sdl=$(bash tools/sdl-core.sh "$cache/sdl1.2-core-$name" --host=$triplet)
    # shellcheck disable=SC2086
    PKG_CONFIG_LIBDIR=$sdl/lib/pkgconfig cmake -S . -B "build-core-$name" --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
      $options -DVEMIX_TESTS=OFF -DVEMIX_CORE_SDL_DIR="$sdl" >/dev/null
    cmake --build "build-core-$name" -j "$jobs" --target vemix_libretro core-check >/dev/null
    file -b "build-core-$name/vemix_libretro.so" | sed "s/^/$name: /" | cut -c1-100
    "$qemu" -L "/usr/$triplet" "build-core-$name/core-check" "build-core-$name/vemix_libretro.so" \
      "$roms" "$programs" "${sound_args[@]}" >"$work/core.$name" || status=1
    if diff "$work/core.native" "$work/core.$name" >/dev/null; then
      echo "$name: the libretro core shows hello.p and PRINT 1+1 and sounds $([ ${#sound_args[@]} -gt 0 ] && echo "both AY boards and the TV speaker" || echo "nothing (no sound programs)") as native, pixel for pixel and sample for sample"
    else
      echo "FAIL: $name: the libretro core differs from native (left: native, right: $name)"
      diff "$work/core.native" "$work/core.$name" || true
      status=1
    fi
  done
fi
exit $status
