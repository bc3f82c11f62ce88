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
rom="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}/zx81.rom"
out_dir="$build_dir/tests/window_vkeyb"

missing() {
  echo "$1"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}
[ -f "$rom" ] || missing "ZX81 ROM not found at $rom"
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || missing "$tool is not installed"
done
[ -f "$build_dir/data/zx81kybd.bmp" ] || { echo "the keyboard picture was not generated"; exit 1; }
[ -x "$build_dir/vemix" ] && [ -x "$build_dir/screen-decode" ] || { echo "vemix or screen-decode not built"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
vemix_pid=""
cleanup() {
  [ -n "${KEEP_WORK:-}" ] && { echo "kept $work"; cat "$work/vemix.log"; }
  [ -n "$vemix_pid" ] && kill "$vemix_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/data"
cp "$rom" "$work/data/zx81.rom"
cp "$build_dir"/data/*.bmp "$work/data/"
mkdir -p "$out_dir"
rm -f "$out_dir"/*.png

display=""
for n in $(seq 121 160); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# 640 x 480 is scale 2; without a window manager the window sits at (0, 0).
scale=2
(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$build_dir/vemix" -w -640x480) >"$work/vemix.log" 2>&1 &
vemix_pid=$!

read_screen() {
  import -window root -depth 8 "ppm:$work/screen.ppm" 2>/dev/null &&
    "$build_dir/screen-decode" "$work/screen.ppm" "$rom" "$scale" >"$work/screen.txt" 2>/dev/null
}
wait_for_row() {  # up to $1 seconds for a screen row matching $2
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$vemix_pid" 2>/dev/null || { echo "vemix did not stay up:"; cat "$work/vemix.log"; exit 1; }
    read_screen && grep -qx "$2" "$work/screen.txt" && return 0
    sleep 0.5
  done
  return 1
}
shot() { convert "$work/screen.ppm" "$out_dir/$1.png"; }
# The text of a band of the screen (y from $1, $2 high): with the keyboard
# shown, its own legends would mislead the reading of the whole screen.
read_band() {
  convert "$work/screen.ppm" -crop "640x$2+0+$1" +repage "ppm:$work/band.ppm" &&
    "$build_dir/screen-decode" "$work/band.ppm" "$rom" "$scale" 2>/dev/null
}

wait_for_row 30 ' *[Kk]' || { echo "the K cursor never appeared"; sed '/^ *$/d' "$work/screen.txt"; exit 1; }

# Keyboard focus follows the pointer without a window manager.
xdotool mousemove 630 470
xdotool keydown F1; sleep 0.25; xdotool keyup F1; sleep 0.5

# The keyboard picture is centred on the screen; its key grid ("grid X Y DX
# DY W H" of the picture's source) places key (row, column).
read -r _ gx gy gdx gdy gw gh < <(grep '^grid ' "$source_dir/assets/keyboards/zx81kybd.txt")
read -r pic_w pic_h < <(grep '^size ' "$source_dir/assets/keyboards/zx81kybd.txt" | cut -d' ' -f2,3)
kx=$(((640 - pic_w * scale) / 2))
ky=$(((480 - pic_h * scale) / 2))
click() {  # the centre of key (row, column), held for a few frames; $3 names a screenshot taken meanwhile
  local x=$((kx + scale * ($gx + $gdx * $2 + $gw / 2)))
  local y=$((ky + scale * ($gy + $gdy * $1 + $gh / 2)))
  xdotool mousemove "$x" "$y" mousedown 1; sleep 0.3
  if [ -n "${3:-}" ]; then read_screen; shot "$3"; fi
  xdotool mouseup 1; sleep 0.3
}
read_screen; shot keyboard-shown
click 1 9   # P: PRINT
click 0 0   # 1
click 3 0   # SHIFT, latched until the next key
click 2 7 shift-and-k-held  # K: + with SHIFT
click 0 0   # 1
read_screen; shot typed
click 2 9   # NEWLINE

# The answer in the top row, the report in the bottom row; both are clear
# of the keyboard, which stays shown (auto-hide is off by default).
xdotool mousemove 630 470
deadline=$((SECONDS + 15))
while [ $SECONDS -lt $deadline ]; do
  kill -0 "$vemix_pid" 2>/dev/null || { echo "vemix did not stay up:"; cat "$work/vemix.log"; exit 1; }
  read_screen
  read_band 0 "$ky" >"$work/top.txt"
  read_band $((ky + pic_h * scale)) $((480 - ky - pic_h * scale)) >"$work/bottom.txt"
  if grep -qx ' *2' "$work/top.txt" && grep -qx ' *0/0' "$work/bottom.txt"; then
    shot answer
    sed '/^ *$/d' "$work/top.txt" "$work/bottom.txt"
    echo "window answer found: 2; screenshots in $out_dir"
    exit 0
  fi
  sleep 0.5
done
shot answer
sed '/^ *$/d' "$work/top.txt" "$work/bottom.txt"
echo "the answer 2 was not found on the screen; screenshots in $out_dir"
exit 1
