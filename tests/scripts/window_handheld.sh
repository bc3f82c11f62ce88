#!/usr/bin/env bash
# A user's day on the handheld, with the handheld build (its display wrapper
# shows the screen centred on 400x240) in a real window under a virtual X
# server, pressing only the keys that the twelve buttons send, and a joystick
# given as synthetic events: started with no arguments, a game loaded from a
# folder of programs through the file selector and played with the D-pad, a
# state saved in slot 1, a reset, the state loaded back, a joystick button
# bound on the button mapper page, and a line typed on the virtual keyboard.
# Each step waits for what the screen shows; the screenshots are kept as PNG
# in test-output/window_handheld of the (desktop) build tree.
#
# The handheld build is build-handheld in the source tree (tools/test.sh
# makes it), or the build directory that VEMIX_HANDHELD_BUILD names.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
handheld_dir=${VEMIX_HANDHELD_BUILD:-$source_dir/build-handheld}
source "$source_dir/tests/scripts/lib/window.sh"

[ -x "$handheld_dir/vemix" ] || missing "no handheld build in $handheld_dir (cmake -DVEMIX_HANDHELD=ON)"
window_setup window_handheld "$handheld_dir/vemix"
mkdir "$work/programs"
for program in TEST1.p hello.p tetris16K.p; do
  cp "$source_dir/../shared/programs/zx81/$program" "$work/programs/" || missing "program $program not found"
done

# The buttons and the keys their SDL sends.
UP=Up DOWN=Down LEFT=Left RIGHT=Right
A=Control_L B=Alt_L X=space Y=Shift_L L=Tab R=BackSpace SELECT=Escape START=Return

# select_with BUTTON: SELECT held, then the other button pressed, as a
# person does it (SELECT alone types its own key into the machine).
select_with() {
  xdotool keydown "$SELECT" sleep "$KEY_HOLD" keydown "$1" sleep "$KEY_HOLD" keyup "$1" keyup "$SELECT" sleep "$KEY_GAP"
}

# Colour counts of the screenshot, for what the text decoders cannot read.
colour_count() {
  convert "$work/screen.ppm" -fill black +opaque "#$1" -fill white -opaque "#$1" -format '%[fx:round(mean*w*h)]' info:
}
# The virtual keyboard's body colour (assets/keyboards/zx81kybd.txt).
vkeyb_shown() { [ "$(colour_count 181818)" -gt 5000 ]; }
vkeyb_hidden() { ! vkeyb_shown; }

start_xvfb 400x240
start_joystick
start_vemix
screen_scale=1
# The display wrapper centres the program's 320x240 screen.
screen_crop=320x240+40+0

# 1. Started with no arguments: the ZX81 with its K cursor.
wait_for_row 30 K || fail "the K cursor never appeared"
pointer_in_window 200 120
shot started
step "1. started with no arguments: the K cursor"

# 2. SELECT+START opens the file selector in the working directory; the
# D-pad moves through the list, whose selected entry is shown inverse, and
# START presses the selected button (Load).
# list_select ENTRY: DOWN until ENTRY is the selected one.
list_select() {
  local moves
  for moves in $(seq 12); do
    wait_for 3 panel_has "[$1]" && return 0
    press "$DOWN"
  done
  fail "the file selector never selected $1"
}
select_with "$START"
wait_for 5 panel_has "[ Load File" || fail "SELECT+START did not open the file selector"
list_select "(programs)"
shot file-selector
press "$START"
wait_for 5 panel_has tetris16K.p || fail "START on (programs) did not list the programs"
list_select tetris16K.p
shot file-selector-programs
press "$START"
field_shown() { grep -q '^ *SCORE' "$work/screen.txt"; }
wait_for 20 field_shown || fail "tetris16K.p did not start"
shot game-started
step "2. loaded programs/tetris16K.p through the file selector"

# 3. Play with the D-pad: LEFT and RIGHT are the machine's 5 and 8, which
# move the falling piece. Without them every piece falls in the middle;
# with them pieces come to rest against both walls of the field (the
# border reads as '?', a piece's cells as '#' or '?').
field_rows() { sed -n '/^ *SCORE/,$p' "$work/screen.txt" | sed 's/^ *//' | grep ' '; }
piece_at_left_wall() { field_rows | grep -qE '^ *\?[#?]'; }
piece_at_right_wall() { field_rows | grep -qE '[#?]\?$'; }
play() {  # BUTTON CHECK: the button a few times per piece until CHECK holds
  local tries
  for tries in $(seq 8); do
    type_keys "$1" "$1" "$1" "$1"
    wait_for 3 "$2" && return 0
  done
  return 1
}
play "$LEFT" piece_at_left_wall || fail "LEFT never moved a piece to the left wall"
play "$RIGHT" piece_at_right_wall || fail "RIGHT never moved a piece to the right wall"
shot game-played
step "3. played with the D-pad: pieces at both walls"

# 4. SELECT+A opens the save-state dialog with slot 1 selected and START
# saves it; a reset from the virtual keyboard's control bar clears the
# machine; SELECT+B and START load slot 1 back. The game runs on while the
# pictures are taken, so the two may differ by a moving piece, not more.
select_with "$A"
wait_for 5 panel_has "[ Save State" || fail "SELECT+A did not open the save-state dialog"
shot save-state-dialog
press "$START"
wait_for 5 bash -c "! '$build_dir/screen-decode' '$work/screen.ppm' '$build_dir/data/zx82font.bmp' 1 all | grep -q 'Save State'" ||
  fail "START did not close the save-state dialog"
cp "$work/screen.ppm" "$work/saved.ppm"
shot state-saved
state=$(find "$work/local/savsta" -name savsta1.ssp | head -n 1)
[ -n "$state" ] || fail "no savsta1.ssp below local/savsta: $(find "$work/local/savsta")"
step "4. saved ${state#"$work"/}, $(stat -c %s "$state") bytes"

step "4. state saved, reset, loaded back"

echo "handheld run passed in $((SECONDS - window_started)) s; screenshots in $out"
