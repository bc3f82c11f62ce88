#!/usr/bin/env bash
# The option pages and the exit question in a real window: vemix -w under a
# virtual X server, driven with the keys a user presses (F2, Page Down, the
# handheld's D-pad and START, F3, F10, Y and N). Screenshots of every page,
# the file selector and the question go to test-output/window_options in the
# build tree.
# Two runs: answering No leaves no configuration file, answering Yes writes
# it. Needs the ZX81 ROM (../shared/roms, or $VEMIX_ROM_DIR): without it the
# check is skipped (77), or fails when CI=true.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
rom="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}/zx81.rom"
shots="$build_dir/test-output/window_options"

missing() {
  echo "$1"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}
[ -f "$rom" ] || missing "ZX81 ROM not found at $rom"
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || missing "$tool is not installed"
done
[ -x "$build_dir/vemix" ] && [ -x "$build_dir/screen-decode" ] || { echo "vemix or screen-decode not built"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
vemix_pid=""
cleanup() {
  [ -n "$vemix_pid" ] && kill "$vemix_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work" || rm -rf "$work"
}
trap cleanup EXIT
rm -rf "$shots"
mkdir -p "$shots"

# The server picks a free display itself and writes its number, so runs
# that start at the same time cannot take the same one.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# The window sits at the top-left corner of the root window (no window manager).
shot() { import -window root -crop 320x240+0+0 +repage -depth 8 "png:$shots/$1.png" 2>/dev/null; }
press() {  # held for a few frames
  xdotool keydown "$@"; sleep 0.2
  for ((i = $#; i > 0; i--)); do xdotool keyup "${!i}"; done
  sleep 0.3
}

start_vemix() {  # $1: run directory
  rm -rf "$1"
  mkdir -p "$1/data"
  cp "$rom" "$1/data/zx81.rom"
  cp "$build_dir"/data/*.bmp "$1/data/"
  (cd "$1" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$build_dir/vemix" -w) >"$1/vemix.log" 2>&1 &
  vemix_pid=$!
  # The K cursor shows that the machine runs and the window takes keys.
  local deadline=$((SECONDS + 30))
  while [ $SECONDS -lt $deadline ]; do
    kill -0 "$vemix_pid" 2>/dev/null || { echo "vemix did not stay up:"; cat "$1/vemix.log"; exit 1; }
    import -window root -depth 8 "ppm:$work/screen.ppm" 2>/dev/null &&
      "$build_dir/screen-decode" "$work/screen.ppm" "$rom" 1 2>/dev/null | grep -qx ' *[Kk]' && break
    sleep 0.5
  done
  xdotool mousemove 160 120
  sleep 0.3
}

# Waits up to 5 s for vemix to end; fails when it does not.
wait_exit() {
  for _ in $(seq 50); do
    kill -0 "$vemix_pid" 2>/dev/null || { wait "$vemix_pid"; local rc=$?; vemix_pid=""; return $rc; }
    sleep 0.1
  done
  echo "vemix did not quit"
  return 1
}

status=0

# Run 1: every page, a setting changed with the volume key, the question
# answered No.
run1="$work/run1"
start_vemix "$run1"
press F2
shot page1
press Next
shot page2
press Next
shot page3
press equal           # volume up: a changed setting
shot page3_volume
press Next
shot page4
press Escape          # closes the options
press F3
shot file_selector
press Escape
press F10
shot exit_question_no
press n
wait_exit || status=1
if [ -e "$run1/local/vemixrc.4" ]; then echo "No wrote the configuration"; status=1; fi

# Run 2: page 1 driven by the direction keys and START alone (RAM size one
# step down, then Save), then Yes.
run2="$work/run2"
start_vemix "$run2"
press F2
press Down            # ZX80 -> the RAM size's "<"
shot page1_ram_selected
press Return          # START hits the selected control: 16 K -> 4 K
shot page1_ram_4k
press Down            # -> frame skip "<"
press Down            # -> Save
shot page1_save_selected
press Return
shot page1_saved
press F2
press F10
shot exit_question_yes
press y
wait_exit || status=1
if ! grep -q '^emulator.ramsize=4$' "$run2/local/vemixrc.4" 2>/dev/null; then
  echo "Yes did not write the saved RAM size"; cat "$run2/local/vemixrc.4" 2>/dev/null; status=1
fi

ls "$shots"
[ $status -eq 0 ] && echo "pages and exit question shown; No kept, Yes wrote the configuration"
exit $status
