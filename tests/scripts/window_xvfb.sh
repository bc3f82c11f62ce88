#!/usr/bin/env bash
# A real window: vemix -w under a virtual X server, keys typed with xdotool,
# a screenshot of the root window, and the machine's answer read from it.
# Needs the ZX81 ROM (../shared/roms, or $VEMIX_ROM_DIR): without it the check
# is skipped (77), or fails when CI=true.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
rom="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}/zx81.rom"

missing() {
  echo "$1"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}
[ -f "$rom" ] || missing "ZX81 ROM not found at $rom"
# The handheld's build gives the keys its buttons send their button meaning
# (Return types 4), so a desktop keyboard does not type there.
if grep -q '^VEMIX_HANDHELD:BOOL=ON' "$build_dir/CMakeCache.txt" 2>/dev/null; then
  echo "the handheld's build takes its buttons, not a desktop keyboard"
  exit 77
fi
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || missing "$tool is not installed"
done
for f in zx80font zx81font zx82font vemixicons zx80kybd zx81kybd; do
  [ -f "$build_dir/data/$f.bmp" ] || { echo "image $build_dir/data/$f.bmp was not generated"; exit 1; }
done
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

# A display number nobody uses.
display=""
for n in $(seq 90 120); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$build_dir/vemix" -w) >"$work/vemix.log" 2>&1 &
vemix_pid=$!

# Screenshot, decoded into text rows.
read_screen() {
  import -window root -depth 8 "ppm:$work/screen.ppm" 2>/dev/null &&
    "$build_dir/screen-decode" "$work/screen.ppm" "$rom" 1 >"$work/screen.txt" 2>/dev/null
}
# Waits up to $1 seconds for a screen row matching the pattern $2.
wait_for_row() {
  local deadline=$((SECONDS + $1))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$vemix_pid" 2>/dev/null || { echo "vemix did not stay up:"; cat "$work/vemix.log"; exit 1; }
    read_screen && grep -qx "$2" "$work/screen.txt" && return 0
    sleep 0.5
  done
  return 1
}

# The ROM takes about three emulated seconds to clear its memory and show
# the K cursor (an inverse K); a loaded machine takes longer.
wait_for_row 30 ' *[Kk]' || { echo "the K cursor never appeared"; sed '/^ *$/d' "$work/screen.txt"; exit 1; }

# Keyboard focus follows the pointer without a window manager.
xdotool mousemove 100 100
press() {  # held long enough for the machine's debounced keyboard scan
  xdotool keydown "$@"; sleep 0.25
  for ((i = $#; i > 0; i--)); do xdotool keyup "${!i}"; done
  sleep 0.25
}
press p
press 1
press Shift_R k
press 1
press Return

if wait_for_row 15 ' *0/0' && grep -qx ' *2' "$work/screen.txt"; then
  sed '/^ *$/d' "$work/screen.txt"
  echo "window answer found: 2"
  exit 0
fi
sed '/^ *$/d' "$work/screen.txt"
echo "the answer 2 was not found on the screen"
exit 1
