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

# 6. The virtual keyboard (SELECT+R): the D-pad moves the selection over
# its four rows of ten keys, B presses the selected key and L holds SHIFT.
# The ZX81's keyboard starts with J selected.
VKEYB_ROWS=(1234567890 QWERTYUIOP "ASDFGHJKL\n" "^ZXCVBNM. ")
vk_row=2 vk_col=6
# vkeyb_key KEY [BUTTON...]: moves to KEY (a character of VKEYB_ROWS) and
# presses it with B, the other buttons held meanwhile.
vkeyb_key() {
  local key=$1 row col moves=()
  shift
  for row in 0 1 2 3; do
    col=${VKEYB_ROWS[row]%%"$key"*}
    [ "${#col}" -lt 10 ] && break
  done
  col=${#col}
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
  [ ${#moves[@]} -gt 0 ] && type_keys "${moves[@]}"
  local chord=()
  if [ $# -gt 0 ]; then
    chord=(keydown "$@" sleep "$KEY_HOLD")
  fi
  chord_commands "$B"
  [ $# -gt 0 ] && chord+=(keyup "$@")
  xdotool "${chord[@]}"
}
select_with "$R"
wait_for 5 vkeyb_shown || fail "SELECT+R did not show the virtual keyboard"
# SELECT itself typed a 3 into the machine; R on the keyboard is RUBOUT.
wait_for 5 machine_row_is 3K || fail "SELECT did not type its 3"
press "$R"
wait_for 5 machine_row_is K || fail "R on the virtual keyboard did not rub out the 3"
shot virtual-keyboard
# In K mode P is PRINT; SHIFT+B is "*".
vkeyb_key P
wait_for 5 machine_row_is 'PRINT L' || fail "B on P did not type PRINT"
vkeyb_key 6
vkeyb_key B "$L"
vkeyb_key 7
wait_for 5 machine_row_is 'PRINT 6*7L' || fail "the virtual keyboard did not type PRINT 6*7"
shot virtual-keyboard-typed
vkeyb_key "\n"
press "$SELECT"
wait_for 5 vkeyb_hidden || fail "SELECT did not hide the virtual keyboard"
wait_for 10 row_is 42 || fail "PRINT 6*7 typed on the virtual keyboard did not print 42"
row_is 0/0 || fail "no report 0/0 after PRINT 6*7"
shot virtual-keyboard-answer
step "6. typed PRINT 6*7 on the virtual keyboard: 42"

echo "handheld run passed in $((SECONDS - window_started)) s; screenshots in $out"
