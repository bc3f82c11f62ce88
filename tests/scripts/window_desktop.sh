#!/usr/bin/env bash
# A user's day on the desktop, in a real 640x480 window under a virtual X
# server, with key presses and mouse clicks only: a five-line BASIC program
# typed and run, saved, cleared and loaded again, printed, a screenshot, the
# option pages, and an exit that keeps the settings. Each step waits for
# what the screen shows; the screenshots are kept as PNG in
# test-output/window_desktop of the build tree.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

window_setup window_desktop
start_xvfb 640x480
screen_scale=2
start_vemix -w -640x480

wait_for_row 30 K || fail "the K cursor never appeared"
pointer_in_window 320 240
step "started: the K cursor"

# enter SECONDS ROW KEY...: types the keys and waits for the row to show.
enter() {
  local seconds=$1 row=$2
  shift 2
  type_keys "$@"
  wait_for "$seconds" row_is "$row" || fail "after typing $*: no row '$row'"
}

# The ZX81 enters keywords with one key in K mode: L is LET, P is PRINT,
# R is RUN; SHIFT+L is "=", SHIFT+B "*", SHIFT+K "+", SHIFT+P a quote. The
# line just entered is listed with the line cursor ">".
type_program() {
  enter 10 '10>LET A=6' 1 0 l a Shift_L+l 6 Return
  enter 10 '20>LET B=7' 2 0 l b Shift_L+l 7 Return
  enter 10 '30>PRINT A*B' 3 0 p a Shift_L+b b Return
  enter 10 '40>PRINT "DAY"' 4 0 p Shift_L+p d a y Shift_L+p Return
  enter 10 '50>PRINT A+B' 5 0 p a Shift_L+k b Return
}
program_output() { row_is 42 && row_is DAY && row_is 13 && row_is 0/50; }
run_program() {  # NAME of the screenshot of the output
  type_keys r Return
  wait_for 10 program_output || fail "RUN did not print 42, DAY and 13"
  shot "$1"
  # Any key leads back to the listing.
  enter 10 '50>PRINT A+B' Return
}

# 1. Type the program, RUN it and read its output.
type_program
shot program-typed
run_program program-output
step "1. typed and ran the program: 42, DAY, 13"

# 2. SAVE "DAY" (S is SAVE), NEW (A), LOAD "DAY" (J) and RUN again.
enter 10 0/0 s Shift_L+p d a y Shift_L+p Return
saved=$(ls "$work"/day.p "$work"/DAY.p 2>/dev/null | head -n 1)
[ -n "$saved" ] || fail "SAVE \"DAY\" wrote no day.p in the working directory: $(ls "$work")"
step "2. SAVE \"DAY\" wrote $(basename "$saved"), $(stat -c %s "$saved") bytes"
type_keys a Return
no_listing() { row_is K && ! grep -q PRINT "$work/screen.txt"; }
wait_for 10 no_listing || fail "NEW left the listing"
enter 10 0/0 j Shift_L+p d a y Shift_L+p Return
enter 10 '50>PRINT A+B' Return
run_program loaded-output
step "2. NEW, LOAD \"DAY\" and RUN: the same output"

# 3. LPRINT (SHIFT+S) and COPY (Z) go to a new PBM file in local/prtout.
prtout="$work/local/prtout"
before=$(ls "$prtout" | wc -l)
enter 10 0/0 Shift_L+s Shift_L+p p r i n t e d Shift_L+p Return
enter 10 '50>PRINT A+B' Return
enter 20 0/0 z Return
printout=$(ls "$prtout"/prtout*.pbm 2>/dev/null | tail -n 1)
[ -n "$printout" ] && [ "$(ls "$prtout" | wc -l)" -gt "$before" ] || fail "no new PBM file in local/prtout"
# The header's height is brought up to date at every motor stop.
[ "$(head -c 2 "$printout")" = P4 ] || fail "$printout is not a raw PBM"
height=$(head -c 18 "$printout" | sed -n 2p | awk '{print $2}')
[ "$((18 + 32 * height))" = "$(stat -c %s "$printout")" ] || fail "$printout: height $height does not match its size"
convert "$printout" -depth 8 "ppm:$work/printout.ppm"
convert "$printout" "$out/printout.png"
"$build_dir/screen-decode" "$work/printout.ppm" "$rom" 1 >"$work/printout.txt"
printout_has() { sed 's/^ *//' "$work/printout.txt" | grep -qxF -- "$1"; }
printout_has PRINTED || fail "the printout does not begin with PRINTED: $(cat "$work/printout.txt")"
printout_has '50>PRINT A+B' || fail "the copy of the screen is not in the printout: $(cat "$work/printout.txt")"
step "3. LPRINT and COPY: $(basename "$printout"), $height dot rows, reads PRINTED and the listing"
enter 10 '50>PRINT A+B' Return

# 4. A screenshot with the PRINT key, as a BMP in local/scnsht, named in a
# notification.
type_keys Print
wait_for 5 panel_has scnsht0001.bmp || fail "no notification names scnsht0001.bmp"
shot screenshot-notification
screenshot="$work/local/scnsht/scnsht0001.bmp"
[ -f "$screenshot" ] || fail "PRINT saved no $screenshot: $(ls "$work/local/scnsht")"
size=$(identify -format '%w %h' "$screenshot" 2>/dev/null)
[ "$(head -c 2 "$screenshot")" = BM ] && [ "$size" = "640 480" ] || fail "$screenshot is not a 640x480 BMP: $size"
convert "$screenshot" -depth 8 "ppm:$work/scnsht.ppm"
"$build_dir/screen-decode" "$work/scnsht.ppm" "$rom" 2 >"$work/scnsht.txt"
sed 's/^ *//' "$work/scnsht.txt" | grep -qxF '50>PRINT A+B' || fail "the screenshot does not show the listing"
convert "$screenshot" "$out/screenshot-bmp.png"
step "4. PRINT key: $(basename "$screenshot"), 640x480, shows the listing"

# 5. The option pages (F2): on page 1 DOWN selects the RAM size's "<" and
# RETURN presses it (16K -> 4K); NEXT (Page Down) turns to page 2, where
# the key 3 chooses the Quicksilva sound board; UP selects Save there and
# RETURN saves and leaves the pages. The machine resets: the program is gone, and the top of
# memory (PEEK 16389, the high byte of RAMTOP) is 80 for 4K.
options_page() { panel_has "[ $1"; }
press F2
wait_for 5 options_page "Hardware Options" || fail "F2 did not open the Hardware Options"
panel_has "RAM Size [#<]# 16K[#>]" || fail "page 1 does not show 16K"
type_keys Down Return
wait_for 5 panel_has "RAM Size [#<]#  4K[#>]" || fail "the RAM size's < did not give 4K"
panel_has "* A reset is scheduled on save *" || fail "no reset scheduled for a new RAM size"
shot options-ram-4k
press Page_Down
wait_for 5 options_page "Sound Options" || fail "Next did not turn to the Sound Options"
panel_has "([O]) None" || fail "page 2 does not show no sound device"
press 3
wait_for 5 panel_has "([O]) Quicksilva Sound Board" || fail "the key 3 did not choose the Quicksilva sound board"
shot options-sound
type_keys Up Return
wait_for 5 panel_has "Changes saved" || fail "Save did not say Changes saved"
shot options-saved
no_listing() { row_is K && ! grep -q PRINT "$work/screen.txt"; }
wait_for 10 no_listing || fail "the machine did not reset: the program is still listed"
top_of_memory() {  # PRINT PEEK 16389: PEEK is SHIFT+NEWLINE (function mode), O
  enter 10 "$1" p Shift_L+Return o 1 6 3 8 9 Return
}
top_of_memory 80
shot reset-4k
step "5. RAM 4K and the Quicksilva sound board saved; the machine reset: PEEK 16389 = 80"

# 6. F10 asks whether to save the changed settings; Y answers Yes and the
# program ends. Started again, it has kept them.
press F10
wait_for 5 panel_has "Yes" || fail "F10 asked no question"
shot exit-question
press y
wait_vemix_exit 10 || fail "vemix did not end after Yes"
[ "$vemix_status" = 0 ] || fail "vemix ended with status $vemix_status"
rc="$work/local/vemixrc.4"
grep -qx 'emulator.ramsize=4' "$rc" || fail "the configuration does not keep the RAM size: $(cat "$rc")"
grep -qx 'sound.device=DEVICE_QUICKSILVA' "$rc" || fail "the configuration does not keep the sound device: $(cat "$rc")"
start_vemix -w -640x480
wait_for_row 30 K || fail "the K cursor never appeared after the restart"
top_of_memory 80
press F2
wait_for 5 panel_has "RAM Size [#<]#  4K[#>]" || fail "page 1 does not show the kept 4K"
press Page_Down
wait_for 5 panel_has "([O]) Quicksilva Sound Board" || fail "page 2 does not show the kept sound board"
shot restarted-options
press F2
step "6. Yes wrote the settings; started again: 4K (PEEK 16389 = 80) and the Quicksilva sound board"

echo "desktop run passed in $((SECONDS - window_started)) s; screenshots in $out"
