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

field_shown() { grep -q '^ *SCORE' "$work/screen.txt"; }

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
wait_for 20 field_shown || fail "tetris16K.p did not start"
shot game-started
step "2. loaded programs/tetris16K.p through the file selector"

# The virtual keyboard: the D-pad moves the selection over its four rows of
# ten keys and the control bar's icons above them (row -1 here: the icons
# above the first seven keys), B presses the selected key, L holds SHIFT.
# The ZX81's keyboard starts with J selected.
VKEYB_ROWS=(1234567890 QWERTYUIOP "ASDFGHJKL\n" "^ZXCVBNM. ")
RESET_ICON_COLUMN=1  # exit, reset, auto-hide, ...
vk_row=2 vk_col=6
# vkeyb_move ROW COLUMN: the D-pad presses from the tracked selection.
vkeyb_move() {
  local row=$1 col=$2 moves=()
  while [ "$vk_row" -lt "$row" ]; do moves+=("$DOWN"); vk_row=$((vk_row + 1)); done
  while [ "$vk_row" -gt "$row" ]; do moves+=("$UP"); vk_row=$((vk_row - 1)); done
  # Moves within a row wrap: the shorter way round.
  local right=$(((col - vk_col + 10) % 10))
  if [ "$right" -le 5 ]; then
    for ((; right > 0; right--)); do moves+=("$RIGHT"); done
  else
    for ((right = 10 - right; right > 0; right--)); do moves+=("$LEFT"); done
  fi
  vk_col=$col
  [ ${#moves[@]} -eq 0 ] || type_keys "${moves[@]}"
}
# vkeyb_at KEY: moves the selection to KEY, a character of VKEYB_ROWS.
vkeyb_at() {
  local row col
  for row in 0 1 2 3; do
    col=${VKEYB_ROWS[row]%%"$1"*}
    [ "${#col}" -lt 10 ] && break
  done
  vkeyb_move "$row" "${#col}"
}
# vkeyb_hit [BUTTON...]: B on the selection, the other buttons held meanwhile.
vkeyb_hit() {
  local chord=()
  [ $# -gt 0 ] && chord=(keydown "$@" sleep "$KEY_HOLD")
  chord_commands "$B"
  [ $# -gt 0 ] && chord+=(keyup "$@")
  xdotool "${chord[@]}"
}
# vkeyb_reset: the control bar's reset icon.
vkeyb_reset() {
  vkeyb_move 0 "$RESET_ICON_COLUMN"
  press "$UP"
  vk_row=-1
  vkeyb_hit
}
machine_clear() { machine_row_is K && ! grep -q SCORE "$work/screen.txt"; }

# 3. The button mapper (SELECT+L, then Next on pages 1 to 3, each START on
# its selected Next): tetris16K.p moves its pieces left with Z, not with the
# 5 that the D-pad's LEFT types by default, so LEFT is given the ZX key Z:
# START on the device button LEFT, then START on the drawn ZX key Z. With a
# joystick attached the first START also arms the capture of a joystick
# control for LEFT, and joystick button 0 is captured (the binding of
# step 5). Save commits and leaves the pages.
select_with "$L"
wait_for 5 panel_has "[ Hardware Options" || fail "SELECT+L did not open the options"
type_keys "$UP" "$RIGHT" "$RIGHT" "$START"  # ZX80 -> Save -> Exit -> Next
wait_for 5 panel_has "[ Sound Options" || fail "Next on page 1 did not turn to page 2"
type_keys "$UP" "$RIGHT" "$RIGHT" "$START"  # None -> Save -> Exit -> Next
wait_for 5 panel_has "[ GUI Options" || fail "Next on page 2 did not turn to page 3"
type_keys "$UP" "$RIGHT" "$RIGHT" "$START"  # volume - -> Save -> Exit -> Next
wait_for 5 panel_has "[ Dingoo A320 button mapper" || fail "Next on page 3 did not turn to page 4"
shot button-mapper
type_keys "$DOWN" "$DOWN" "$START"  # L -> UP -> LEFT, pressed: armed
joystick_button 0
# LEFT -> DOWN -> SELECT -> ZX 1 -> Q -> A -> SHIFT -> Z, pressed
type_keys "$DOWN" "$DOWN" "$DOWN" "$DOWN" "$DOWN" "$DOWN" "$RIGHT" "$START"
type_keys "$DOWN" "$RIGHT" "$START"  # Z -> Back -> Save, pressed
wait_for 5 panel_has "Changes saved" || fail "Save on page 4 did not say Changes saved"
shot button-mapper-saved
wait_for 5 field_shown || fail "Save did not leave the options"
step "3. page 4: LEFT types Z, joystick button 0 captured for LEFT, saved"

# 3. Play with the D-pad: LEFT now moves the falling piece left. Without it
# every piece falls in the middle of the field; with it pieces come to rest
# against its left wall (the border reads as '?', a piece's cells as '#' or
# '?').
field_rows() { sed -n '/^ *SCORE/,$p' "$work/screen.txt" | sed 's/^ *//' | grep ' '; }
piece_at_left_wall() { field_rows | grep -qE '^\?[#?]'; }
for tries in $(seq 8); do
  type_keys "$LEFT" "$LEFT" "$LEFT" "$LEFT"
  wait_for 3 piece_at_left_wall && break
done
piece_at_left_wall || fail "LEFT never moved a piece to the left wall"
shot game-played
step "3. played with the D-pad: pieces at the left wall"

# 4. SELECT+A opens the save-state dialog with slot 1 selected and START
# saves it; a reset from the virtual keyboard's control bar (SELECT+R, the
# D-pad to the reset icon, B) clears the machine; SELECT+B and START load
# slot 1 back. The game runs on while the
# pictures are taken, so the two may differ by moving pieces, not more.
sstate_closed() { ! panel_has "State"; }
select_with "$A"
wait_for 5 panel_has "[ Save State" || fail "SELECT+A did not open the save-state dialog"
shot save-state-dialog
press "$START"
wait_for 5 sstate_closed || fail "START did not close the save-state dialog"
cp "$work/screen.ppm" "$work/saved.ppm"
shot state-saved
state=$(find "$work/local/savsta" -name savsta1.ssp | head -n 1)
[ -n "$state" ] || fail "no savsta1.ssp below local/savsta"
step "4. saved ${state#"$work"/}, $(stat -c %s "$state") bytes"
select_with "$R"
wait_for 5 vkeyb_shown || fail "SELECT+R did not show the virtual keyboard"
vkeyb_reset
wait_for 10 machine_clear || fail "the reset icon did not reset the machine"
press "$SELECT"
wait_for 5 vkeyb_hidden || fail "SELECT did not hide the virtual keyboard"
cp "$work/screen.ppm" "$work/reset.ppm"
shot reset
# The slots belong to the program last loaded, which a reset forgets: the
# dialog shows those of "untitled" until the program is loaded again (the
# file selector still shows its folder with the game selected).
select_with "$B"
wait_for 5 panel_has "[ Load State: untitled" || fail "SELECT+B after the reset did not show the untitled slots"
select_with "$B"
wait_for 5 sstate_closed || fail "SELECT+B did not close the untitled slots"
select_with "$START"
wait_for 5 panel_has "[tetris16K.p]" || fail "the file selector does not show tetris16K.p selected again"
press "$START"
wait_for 20 field_shown || fail "tetris16K.p did not start again"
select_with "$B"
wait_for 5 panel_has "[ Load State" || fail "SELECT+B did not open the load-state dialog"
shot load-state-dialog
press "$START"
wait_for 5 sstate_closed || fail "START did not close the load-state dialog"
shot state-loaded
# Pixels that differ, out of 320x240; a cell is 8x8.
differing() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }
after_load=$(differing "$work/saved.ppm" "$work/screen.ppm")
after_reset=$(differing "$work/saved.ppm" "$work/reset.ppm")
[ "$after_load" -le $((12 * 64)) ] || fail "the loaded picture differs from the saved one in $after_load pixels"
# The reset picture must be clearly further off: beyond the limit for the
# loaded one, and more than twice as far as the loaded one is.
[ "$after_reset" -gt $((12 * 64)) ] && [ "$after_reset" -gt $((2 * after_load)) ] ||
  fail "the reset picture is as close to the saved one ($after_reset pixels) as the loaded one ($after_load)"
step "4. reset, slot 1 loaded: $after_load pixels differ from the saved picture ($after_reset after the reset)"

# 5. The joystick button bound on page 4 (step 3) does LEFT's work: on the
# virtual keyboard it moves the selection left (checked in step 6).

# 6. The virtual keyboard again, for a line typed on a cleared machine:
# P (PRINT), then 7 selected with the D-pad and moved to 6 with joystick
# button 0, SHIFT+B ("*") with L held, 7, NEWLINE.
select_with "$R"
wait_for 5 vkeyb_shown || fail "SELECT+R did not show the virtual keyboard"
vkeyb_reset
wait_for 10 machine_clear || fail "the reset icon did not reset the machine"
shot virtual-keyboard
vkeyb_at P
vkeyb_hit
wait_for 5 machine_row_is 'PRINT L' || fail "B on P did not type PRINT"
vkeyb_at 7
joystick_button 0
vk_col=$((vk_col - 1))
vkeyb_hit
wait_for 5 machine_row_is 'PRINT 6L' || fail "joystick button 0 did not move the selection from 7 to 6"
step "5. joystick button 0 moved the virtual keyboard's selection left"
vkeyb_at B
vkeyb_hit "$L"
vkeyb_at 7
vkeyb_hit
wait_for 5 machine_row_is 'PRINT 6*7L' || fail "the virtual keyboard did not type PRINT 6*7"
shot virtual-keyboard-typed
vkeyb_at "\n"
vkeyb_hit
press "$SELECT"
wait_for 5 vkeyb_hidden || fail "SELECT did not hide the virtual keyboard"
answer_shown() { row_is 42 && row_is 0/0; }
wait_for 10 answer_shown || fail "PRINT 6*7 typed on the virtual keyboard did not print 42 and report 0/0"
shot virtual-keyboard-answer
step "6. typed PRINT 6*7 on the virtual keyboard: 42"

echo "handheld run passed in $((SECONDS - window_started)) s; screenshots in $out"
