#!/usr/bin/env bash
# Full screen on the desktop, under a virtual X server of 1024 x 768: F11
# (and -f) takes the whole display and enlarges the picture by the largest
# whole factor that fits (3: 960 x 720 of the 320 x 240 screen), centred;
# F11 again gives back the window it was started in (640 x 480, enlarged by
# 2). The cursor's cell on a fresh machine tells where the picture lies.
# The screenshots are kept as PNG in test-output/window_fullscreen of the
# build tree.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

skip_in_handheld_build "the handheld's display wrapper presents every mode on its own screen"
window_setup window_fullscreen
start_xvfb 1024x768

# The K cursor's cell (the only ink on a fresh machine's screen) on the
# root window, as "X Y W H".
cursor_box() {
  convert "$work/screen.ppm" -fill white -fuzz 30% -opaque white -negate -threshold 50% -trim \
    -format '%X %Y %w %h' info: 2>/dev/null | tr -d '+'
}
# The picture (320 x 200 at scale s) centred on a w x h screen: where the
# cell at the picture's (px, py) lies.
centred_at() { echo "$((($3 - 320 * $1) / 2 + $1 * px)) $((($4 - 200 * $1) / 2 + $1 * py))"; }

# The window stands at the root's corner; only it is read meanwhile.
screen_scale=2
screen_crop=640x480+0+0
start_vemix -w -640x480
wait_for 30 row_matches ' *[Kk]' || fail "no K cursor in the window"
shot window
read -r wx wy ww wh <<<"$(cursor_box)"
[ "$ww" = 16 ] || fail "in the 640 x 480 window the cursor is $ww wide, not 16 (2 times)"
# The window's picture starts at (0, 40).
px=$((wx / 2)) py=$(((wy - 40) / 2))

pointer_in_window 320 240
press F11
screen_scale=3
screen_crop=""
wait_for 10 row_matches ' *[Kk]' || { shot f11-missing; fail "F11 did not go full screen at 3 times"; }
shot fullscreen
read -r cx cy cw ch <<<"$(cursor_box)"
[ "$cw $ch" = "24 24" ] || fail "full screen: the cursor is ${cw}x${ch}, not 24x24 (3 times)"
[ "$cx $cy" = "$(centred_at 3 x 1024 768)" ] || fail "full screen: the cursor is at ($cx, $cy), not $(centred_at 3 x 1024 768): not centred"
step "F11: 3 times, centred"

press F11
screen_scale=2
screen_crop=640x480+0+0
wait_for 10 row_matches ' *[Kk]' || { shot window-missing; fail "F11 again did not give back the 640 x 480 window"; }
read -r cx cy cw ch <<<"$(cursor_box)"
[ "$cx $cy $cw" = "$wx $wy 16" ] || fail "back in the window the cursor is $cw wide at ($cx, $cy), not 16 at ($wx, $wy)"
step "F11 again: the 640 x 480 window"
kill "$vemix_pid"
wait "$vemix_pid" 2>/dev/null
vemix_pid=""

screen_scale=3
screen_crop=""
start_vemix -f
wait_for 30 row_matches ' *[Kk]' || fail "-f: no K cursor at 3 times"
read -r cx cy cw ch <<<"$(cursor_box)"
[ "$cw $cx $cy" = "24 $(centred_at 3 x 1024 768)" ] || fail "-f: the cursor is $cw wide at ($cx, $cy)"
step "-f: 3 times, centred"
echo "full screen run passed; screenshots in $out"
