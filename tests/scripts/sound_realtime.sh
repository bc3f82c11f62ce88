#!/usr/bin/env bash
# Sound at real time: vemix runs for 20 emulated seconds, paced by its own
# frame timer, with SDL's disk audio driver consuming the samples at the
# rate of a real device (1024 samples every 32 ms). Three runs side by side:
# the TV speaker with beep.p (a continuous square wave), and each AY board
# in ACB stereo with chord.p (a steady chord). None may report a sound
# buffer overflow, and none may leave a silent gap longer than one frame
# (640 samples) in what it wrote.
# Needs the ZX81 ROM (../shared/roms, or $VEMIX_ROM_DIR), the generated
# images and the assembled programs; without them the check is skipped
# (77), or fails when CI=true.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
rom="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}/zx81.rom"
programs="$build_dir/tests/sound"

missing() {
  echo "$1"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}
[ -f "$rom" ] || missing "ZX81 ROM not found at $rom"
command -v python3 >/dev/null || missing "python3 is not installed"
for p in beep.p chord.p; do
  [ -f "$programs/$p" ] || missing "$programs/$p was not assembled (pasmo)"
done
ls "$build_dir"/data/*.bmp >/dev/null 2>&1 || missing "images not generated in $build_dir/data"
[ -x "$build_dir/vemix" ] || { echo "vemix not built"; exit 1; }

SECONDS_WANTED=20
# The program sounds from its first frames; the rest covers the start-up.
RUN_SECONDS=22

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT

# name | sound device | stereo | program | channels
runs="vsync|DEVICE_VSYNC|FALSE|beep.p|1
quicksilva|DEVICE_QUICKSILVA|TRUE|chord.p|2
zonx|DEVICE_ZONX|TRUE|chord.p|2"

while IFS='|' read -r name device stereo program channels; do
  dir="$work/$name"
  mkdir -p "$dir/data" "$dir/local"
  cp "$rom" "$dir/data/zx81.rom"
  cp "$build_dir"/data/*.bmp "$dir/data/"
  printf 'sound.device=%s\nsound.stereo=%s\nversion=2.1.7\n' "$device" "$stereo" >"$dir/local/vemixrc.4"
  (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$dir/audio.raw" \
     SDL_DISKAUDIODELAY=32 exec "$build_dir/vemix" -w "$programs/$program") >"$dir/out.log" 2>"$dir/err.log" &
  pids+=($!)
done <<<"$runs"

sleep "$RUN_SECONDS"
# SDL turns SIGTERM into a quit event: vemix exits as if its window closed.
for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || { echo "vemix (pid $pid) ended with status $?"; status=1; }
done
pids=()

while IFS='|' read -r name device stereo program channels; do
  dir="$work/$name"
  if grep -q 'Sound buffer overflow' "$dir/err.log"; then
    echo "$name: the ring overflowed:"; grep 'Sound buffer overflow' "$dir/err.log"; status=1
  fi
  python3 - "$dir/audio.raw" "$channels" "$SECONDS_WANTED" "$name" <<'EOF' || status=1
import sys
path, channels, seconds, name = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
RATE, FRAME, SILENCE = 32000, 640, 128
# A wave may pass through the silent level for a few samples; a run of it
# longer than 2 ms counts as a gap.
GAP = 64
data = open(path, 'rb').read()
frames = [data[k:k + channels] for k in range(0, len(data) - channels + 1, channels)]
silent = bytes([SILENCE]) * channels
# The device plays silence until the program makes its first sound.
first = next((k for k, f in enumerate(frames) if f != silent), None)
if first is None:
    sys.exit(f"{name}: nothing but silence written")
wanted = seconds * RATE
span = frames[first:first + wanted]
if len(span) < wanted:
    sys.exit(f"{name}: {len(span) / RATE:.2f} s of sound written, {seconds} s wanted")
gaps, run, longest = 0, 0, 0
for f in span + [b'']:
    if f == silent:
        run += 1
        continue
    if run > GAP:
        gaps += 1
    longest = max(longest, run)
    run = 0
print(f"{name}: {seconds} s from {first / RATE:.3f} s on: {gaps} gaps over {GAP} samples, the longest silence {longest} samples")
if longest > FRAME:
    sys.exit(f"{name}: a silent gap of {longest} samples, more than one frame ({FRAME})")
EOF
done <<<"$runs"
exit $status
