#!/usr/bin/env bash
# The handheld program and its tests on the handheld's processor: builds
# them for 32-bit little-endian MIPS (tools/mipsel-build.sh), runs the tests
# with ctest through qemu-mipsel, then runs the program itself under
# qemu-mipsel for 10 s with SDL's dummy video driver and its disk audio
# driver: with a program file and TV-speaker sound it must play sound into
# the disk file and end with status 0 on SIGTERM; started on a configuration
# of an older version, it must write its own at that exit (a configuration
# no setting changed is left unwritten, so an older one is what makes it
# write).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${VEMIX_JOBS:-$(nproc)}
roms="${VEMIX_ROM_DIR:-$PWD/../shared/roms}"
build=build-handheld-mipsel
RUN_SECONDS=10

bash tools/mipsel-build.sh
(cd "$build" && ctest --output-on-failure -j "$jobs" --timeout 300)

if [ ! -f "$roms/zx81.rom" ]; then
  if [ "${CI:-}" = "true" ]; then echo "FAIL: ZX81 ROM missing in $roms (CI=true)"; exit 1; fi
  echo "skipped: the handheld program under qemu-mipsel, ZX81 ROM not found in $roms"
  exit 0
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
# sound: TV-speaker sound configured and a program (a steady tone) given;
# old: an older version's configuration, no program.
for run in sound old; do
  mkdir -p "$work/$run/data"
  cp "$roms/zx81.rom" "$build"/data/*.bmp "$work/$run/data/"
done
mkdir -p "$work/sound/local"
printf 'version=2.1.7\nsound.device=DEVICE_VSYNC\n' >"$work/sound/local/vemixrc.4"
mkdir -p "$work/old/local"
printf 'version=0.0.1\n' >"$work/old/local/vemixrc.4"
start() {  # start RUN [program file]
  local dir=$work/$1
  shift
  (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" \
     SDL_DISKAUDIODELAY=32 exec qemu-mipsel "$OLDPWD/$build/vemix" "$@") >"$dir/out.log" 2>"$dir/err.log" &
  pids+=($!)
}
start sound "$PWD/$build/tests/sound/beep.p"
start old
sleep "$RUN_SECONDS"
status=0
for pid in "${pids[@]}"; do kill -TERM "$pid"; done
for k in 0 1; do
  run=$([ $k = 0 ] && echo sound || echo old)
  if ! wait "${pids[$k]}"; then
    echo "FAIL: mipsel: vemix ($run) did not end with status 0 on SIGTERM"
    cat "$work/$run/err.log"
    status=1
  fi
done
pids=()
# The tone's samples, from its first sound on: at least half of what the
# run could have played must be there.
sound_bytes=$(python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); print(len(d) - d.count(128))' \
  "$work/sound/audio.raw" 2>/dev/null || echo 0)
if [ "$sound_bytes" -ge $((RUN_SECONDS * 32000 / 2 / 2)) ]; then
  echo "mipsel: vemix played $sound_bytes bytes of sound into the disk driver's file in ${RUN_SECONDS} s"
else
  echo "FAIL: mipsel: vemix played $sound_bytes bytes of sound in ${RUN_SECONDS} s"
  status=1
fi
if grep -q '^version=' "$work/old/local/vemixrc.4" 2>/dev/null &&
   ! grep -q '^version=0.0.1$' "$work/old/local/vemixrc.4"; then
  echo "mipsel: vemix wrote its configuration at the exit"
else
  echo "FAIL: mipsel: vemix wrote no configuration at the exit"
  status=1
fi
exit $status
