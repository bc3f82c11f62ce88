#!/usr/bin/env bash
# Turbo and rewind in a real window under a virtual X server. A BASIC
# program prints the ROM's frame counter (FRAMES, which counts down once a
# frame) over and over; Tab held for 5 s must move it at least ten times as
# fast as real time, with the "Turbo" notification shown meanwhile; the key
# left of 1 held for three steps must put it back by about three seconds'
# worth of frames, and the program runs on from there. Then a continuous
# tone through the disk audio driver: muted in turbo, unbroken after it.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

window_setup window_turbo
start_xvfb 640x480
screen_scale=2

printf '10 PRINT AT 0,0;PEEK 16436+256*PEEK 16437;"    "\n20 GOTO 10\n' >"$work/frames.txt"
"$build_dir/vemix-run" --rom-dir "$rom_dir" --from-text "$work/frames.txt" --save-p "$work/frames.p" ||
  fail "the program could not be made"
start_vemix -w -640x480 "$work/frames.p"
wait_for_row 30 0/0 || fail "the program was not loaded"
pointer_in_window 320 240
type_keys r Return

# The counter in the top row, and the time it was read (in milliseconds).
counter() {
  # The time of the screen's capture, not of its decoding, which a slow
  # build makes long. A capture that a busy machine kept waiting shows a
  # later frame than its start says: it is taken again.
  local try
  for try in 1 2 3 4 5; do
    read_screen || return 1
    [ "$screen_capture_ms" -le 300 ] && break
  done
  read_ms=$screen_read_ms
  count=$(grep -m1 '[0-9]' "$work/screen.txt" | tr -dc 0-9)
  [ -n "$count" ]
}
wait_for 10 counter || fail "the program shows no counter"
sleep 1
counter || fail "no counter before turbo"
before=$count before_ms=$read_ms
step "counter $before before turbo"

# FRAMES counts down through 16 bits, which turbo can run through in a few
# seconds: it is read every second of the hold and the steps are summed.
xdotool keydown Tab
frames=0 last=$before
for second in 1 2 3 4 5; do
  sleep 1
  counter || fail "no counter while Tab is held"
  frames=$((frames + (last - count + 65536) % 65536)) last=$count
  if [ $second = 2 ]; then
    panel_has Turbo || { shot turbo-missing; fail "no Turbo notification while Tab is held"; }
    shot turbo-held
  fi
done
xdotool keyup Tab
counter || fail "no counter after turbo"
after=$count after_ms=$read_ms
frames=$((frames + (last - after + 65536) % 65536))
elapsed_ms=$((after_ms - before_ms))
step "turbo: $frames frames in $elapsed_ms ms, $((frames * 1000 / elapsed_ms)) frames/s"
[ $((frames * 1000)) -ge $((10 * 50 * elapsed_ms)) ] || fail "turbo ran $frames frames in $elapsed_ms ms: under 10x real time"

# Back at real time: about 50 frames a second.
sleep 1
counter || fail "no counter after turbo"
before=$count before_ms=$read_ms
sleep 2
counter || fail "no counter"
frames=$(((before - count + 65536) % 65536))
elapsed_ms=$((read_ms - before_ms))
step "after turbo: $frames frames in $elapsed_ms ms"
[ $((frames * 1000)) -le $((2 * 50 * elapsed_ms)) ] || fail "after turbo still $frames frames in $elapsed_ms ms"

# Rewind: the snapshots lie a second apart; a hold of half a second makes
# three steps (at its first frame, the 10th and the 20th).
sleep 4
counter || fail "no counter before rewind"
before=$count before_ms=$read_ms
# One xdotool run holds the key for exactly half a second.
xdotool keydown grave sleep 0.5 keyup grave
sleep 0.3
counter || fail "no counter after rewind"
# The counter counts down, so the rewound machine's is higher again: by
# the newest snapshot's age (up to a second) and two seconds more. The
# frames the machine ran between the two readings outside the hold are
# added back, so a slow build's longer readings do not count.
outside=$(((read_ms - before_ms - 500) / 20))
back=$(((count - before + 65536) % 65536 + outside))
step "rewind: the counter went back by $back frames ($outside frames run outside the hold added)"
[ "$back" -ge 70 ] && [ "$back" -le 225 ] || fail "rewind moved the counter back by $back frames, not two to three seconds' worth"
# The notification, in a second hold.
xdotool keydown grave
sleep 0.3
read_screen
panel_has Rewind || { shot rewind-missing; fail "no Rewind notification while the key is held"; }
shot rewind-held
xdotool keyup grave
sleep 0.3
counter || fail "no counter after the second rewind"
before=$count
# It runs on from there.
sleep 1
counter || fail "no counter after rewind"
[ "$count" != "$before" ] || fail "the program does not run on after the rewind"

# The sound after turbo: the TV speaker playing a continuous square wave
# (beep.p) through SDL's disk audio driver at a real device's pace. Turbo
# mutes it; once let go the wave is back without a gap: the device is
# never left without bytes (no underrun).
beep="$build_dir/tests/sound/beep.p"
if [ -f "$beep" ]; then
  kill "$vemix_pid" 2>/dev/null
  wait "$vemix_pid" 2>/dev/null
  sound_dir="$work/sound"
  run_dir "$sound_dir"
  mkdir -p "$sound_dir/local"
  printf 'sound.device=DEVICE_VSYNC\nversion=2.1.7\n' >"$sound_dir/local/vemixrc.4"
  (cd "$sound_dir" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$sound_dir/audio.raw" \
     SDL_DISKAUDIODELAY=32 exec "$vemix_bin" -w -640x480 "$beep") >"$sound_dir/vemix.log" 2>&1 &
  vemix_pid=$!
  sleep 4
  pointer_in_window 320 240
  xdotool keydown Tab
  sleep 3
  xdotool keyup Tab
  sleep 5
  kill -TERM "$vemix_pid" 2>/dev/null
  wait "$vemix_pid" 2>/dev/null
  vemix_pid=""
  python3 - "$sound_dir/audio.raw" <<'PY' || fail "the sound after turbo"
import sys
RATE, FRAME, SILENCE, GAP = 32000, 640, 128, 64
data = open(sys.argv[1], 'rb').read()
# Runs of silence: (start, length) in samples.
runs, start = [], None
for k, v in enumerate(data + bytes([0])):
    if v == SILENCE and start is None:
        start = k
    elif v != SILENCE and start is not None:
        runs.append((start, k - start))
        start = None
first = next(k for k, v in enumerate(data) if v != SILENCE)
muted = max((r for r in runs if r[0] > first), key=lambda r: r[1])
print(f"muted for {muted[1] / RATE:.2f} s from {muted[0] / RATE:.2f} s; {(len(data) - muted[0] - muted[1]) / RATE:.2f} s of sound after")
if muted[1] < 2 * RATE:
    sys.exit("turbo did not mute the sound for the 3 s it was held")
after = [r for r in runs if r[0] > muted[0] and r[0] + r[1] < len(data)]
longest = max((r[1] for r in after), default=0)
if len(data) - muted[0] - muted[1] < 3 * RATE:
    sys.exit("the sound did not come back after turbo")
if longest > FRAME:
    sys.exit(f"a gap of {longest} samples after turbo: the device ran dry")
PY
  step "sound: muted in turbo, no gap after it"
fi
step "done"
