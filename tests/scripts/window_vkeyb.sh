#!/usr/bin/env bash
# A real window at scale 2: F1 shows the virtual keyboard, mouse clicks on
# its keys (found from the keyboard picture's key grid) type PRINT 1+1 and
# NEWLINE, and the machine's answer is read from a screenshot. The
# screenshot is kept in the build tree, in tests/window_vkeyb/, for a person
# to look at. Needs the ZX81 ROM (../shared/roms, or $VEMIX_ROM_DIR):
# without it the check is skipped (77), or fails when CI=true.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

window_out="$build_dir/tests/window_vkeyb"
window_setup window_vkeyb
start_xvfb 640x480
# 640 x 480 is scale 2; without a window manager the window sits at (0, 0).
screen_scale=2
start_vemix -w -640x480

# The text of a band of the screen (y from $1, $2 high): with the keyboard
# shown, its own legends would mislead the reading of the whole screen.
read_band() {
  convert "$work/screen.ppm" -crop "640x$2+0+$1" +repage "ppm:$work/band.ppm" &&
    "$build_dir/screen-decode" "$work/band.ppm" "$rom" "$screen_scale" 2>/dev/null
}

wait_for 30 row_matches ' *[Kk]' || fail "the K cursor never appeared"

KEY_HOLD=0.25
KEY_GAP=0.5
pointer_in_window 630 470
press F1

# The keyboard picture is centred on the screen; its key grid ("grid X Y DX
# DY W H" of the picture's source) places key (row, column).
read -r _ gx gy gdx gdy gw gh < <(grep '^grid ' "$source_dir/assets/keyboards/zx81kybd.txt")
read -r pic_w pic_h < <(grep '^size ' "$source_dir/assets/keyboards/zx81kybd.txt" | cut -d' ' -f2,3)
kx=$(((640 - pic_w * screen_scale) / 2))
ky=$(((480 - pic_h * screen_scale) / 2))
CLICK_HOLD=0.3
# The centre of key (row, column), held for a few frames; $3 names a
# screenshot taken meanwhile.
click_key() {
  click $((kx + screen_scale * (gx + gdx * $2 + gw / 2))) $((ky + screen_scale * (gy + gdy * $1 + gh / 2))) \
    ${3:+shot_as "$3"}
}
shot_as keyboard-shown
click_key 1 9   # P: PRINT
click_key 0 0   # 1
click_key 3 0   # SHIFT, latched until the next key
click_key 2 7 shift-and-k-held  # K: + with SHIFT
click_key 0 0   # 1
shot_as typed
click_key 2 9   # NEWLINE

# The answer in the top row, the report in the bottom row; both are clear
# of the keyboard, which stays shown (auto-hide is off by default).
answer_shown() {
  read_band 0 "$ky" >"$work/top.txt"
  read_band $((ky + pic_h * screen_scale)) $((480 - ky - pic_h * screen_scale)) >"$work/bottom.txt"
  grep -qx ' *2' "$work/top.txt" && grep -qx ' *0/0' "$work/bottom.txt"
}
pointer_in_window 630 470
if wait_for 15 answer_shown; then
  shot_as answer
  sed '/^ *$/d' "$work/top.txt" "$work/bottom.txt"
  echo "window answer found: 2; screenshots in $out"
  exit 0
fi
shot_as answer
sed '/^ *$/d' "$work/top.txt" "$work/bottom.txt"
echo "the answer 2 was not found on the screen; screenshots in $out"
exit 1
