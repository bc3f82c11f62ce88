#!/usr/bin/env bash
# Turbo and rewind in a real window under a virtual X server. A BASIC
# program prints the ROM's frame counter (FRAMES, which counts down once a
# frame) over and over; Tab held for 5 s must move it at least ten times as
# fast as real time, with the "Turbo" notification shown meanwhile; the key
# left of 1 held for three steps must put it back by about three seconds'
# worth of frames, and the program runs on from there.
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
  read_screen || return 1
  read_ms=$(date +%s%3N)
  count=$(grep -m1 '[0-9]' "$work/screen.txt" | tr -dc 0-9)
  [ -n "$count" ]
}
wait_for 10 counter || fail "the program shows no counter"
sleep 1
counter || fail "no counter before turbo"
before=$count before_ms=$read_ms
step "counter $before before turbo"

xdotool keydown Tab
sleep 2
read_screen
panel_has Turbo || { shot turbo-missing; fail "no Turbo notification while Tab is held"; }
shot turbo-held
sleep 3
xdotool keyup Tab
counter || fail "no counter after turbo"
after=$count after_ms=$read_ms
# FRAMES counts down through 16 bits.
frames=$(((before - after + 65536) % 65536))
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

# Rewind: the snapshots lie a second apart; three steps (at the hold's
# first frame, the 10th and the 20th) go back past about three seconds.
sleep 4
counter || fail "no counter before rewind"
before=$count
xdotool keydown grave
sleep 0.5
read_screen
panel_has Rewind || { shot rewind-missing; fail "no Rewind notification while the key is held"; }
shot rewind-held
xdotool keyup grave
sleep 0.3
counter || fail "no counter after rewind"
# The counter counts down, so the rewound machine's is higher again.
back=$(((count - before + 65536) % 65536))
step "rewind: the counter went back by $back frames"
[ "$back" -ge 100 ] && [ "$back" -le 250 ] || fail "rewind moved the counter back by $back frames, not about 150"
# It runs on from there.
sleep 1
counter || fail "no counter after rewind"
[ "$count" != "$before" ] || fail "the program does not run on after the rewind"

step "done"
