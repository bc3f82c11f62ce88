# Shared pieces of the script tests that drive vemix in a real window under
# a virtual X server: a scratch directory with data/, the X server, the
# program, key presses and mouse clicks with xdotool, screenshots decoded
# into text rows, and PNG copies of them in the test's output folder.
#
# The sourcing script sets build_dir and source_dir (absolute), then calls
# window_setup NAME. Without the ZX81 ROM or the X tools the check is
# skipped (77), or fails when CI=true.

rom_dir="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}"
rom="$rom_dir/zx81.rom"

missing() {
  echo "$1"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}

fail() {
  echo "FAIL: $*"
  [ -f "$work/screen.txt" ] && { echo "--- screen:"; sed '/^ *$/d' "$work/screen.txt"; }
  [ -f "$vemix_dir/vemix.log" ] && { echo "--- vemix output:"; tail -n 20 "$vemix_dir/vemix.log"; }
  exit 1
}

step() { echo "$(printf '%3is' $((SECONDS - window_started))) $*"; }

# skip_in_handheld_build REASON: ends the script as skipped (77), saying
# why, when $build_dir is the handheld's build.
skip_in_handheld_build() {
  if grep -q '^VEMIX_HANDHELD:BOOL=ON' "$build_dir/CMakeCache.txt" 2>/dev/null; then
    echo "$1"
    exit 77
  fi
}

# window_setup NAME [VEMIX_BINARY]: checks what the run needs, makes the
# scratch directory ($work, holding data/) and the output folder ($out:
# test-output/NAME in the build tree, or window_out when set).
window_setup() {
  local name=$1
  vemix_bin=${2:-$build_dir/vemix}
  [ -f "$rom" ] || missing "ZX81 ROM not found at $rom"
  local tool
  for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || missing "$tool is not installed"
  done
  local f
  for f in zx80font zx81font zx82font vemixicons zx80kybd zx81kybd; do
    [ -f "$build_dir/data/$f.bmp" ] || { echo "image $build_dir/data/$f.bmp was not generated"; exit 1; }
  done
  [ -x "$vemix_bin" ] && [ -x "$build_dir/screen-decode" ] || { echo "$vemix_bin or screen-decode not built"; exit 1; }

  work=$(mktemp -d)
  out="${window_out:-$build_dir/test-output/$name}"
  rm -rf "$out"
  mkdir -p "$out"
  run_dir "$work"
  xvfb_pid=""
  vemix_pid=""
  shot_count=0
  window_started=$SECONDS
  trap window_cleanup EXIT
}

# run_dir DIR: DIR, with the ROMs and images in DIR/data, becomes the
# directory that start_vemix runs the program in ($vemix_dir).
run_dir() {
  vemix_dir=$1
  mkdir -p "$vemix_dir/data"
  cp "$rom_dir"/zx8?.rom "$vemix_dir/data/"
  cp "$build_dir"/data/*.bmp "$vemix_dir/data/"
}

window_cleanup() {
  [ -n "${KEEP_WORK:-}" ] && echo "kept $work"
  [ -n "$vemix_pid" ] && kill "$vemix_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$work"
}

# start_xvfb WIDTHxHEIGHT: a virtual X server on a display nobody uses.
start_xvfb() {
  local n display=""
  for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=":$n"; break; fi
  done
  [ -n "$display" ] || { echo "no free X display"; exit 1; }
  # -noreset: without it the server resets whenever its last client leaves,
  # and an xdotool call made meanwhile cannot connect.
  Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1
}

# start_vemix ARGS...: vemix in $vemix_dir, its output in $vemix_dir/vemix.log.
# screen_scale is the picture's enlargement, for the decoder.
start_vemix() {
  (
    cd "$vemix_dir" || exit 1
    [ -n "${joy_fd:-}" ] && exec {joy_fd}>&-
    SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$vemix_bin" "$@"
  ) >>"$vemix_dir/vemix.log" 2>&1 &
  vemix_pid=$!
}

# A joystick without hardware: SDL's Linux joystick driver opens the device
# that SDL_JOYSTICK_DEVICE names, and a named pipe serves as one. Its
# ioctls fail, so SDL gives it its default of two axes and two buttons
# (0 and 1); the test writes the driver's 8-byte events into the pipe.
# Call before start_vemix: SDL opens the device at start-up.
start_joystick() {
  mkfifo "$work/joystick"
  exec {joy_fd}<>"$work/joystick"  # read and write: opening does not wait for a reader
  export SDL_JOYSTICK_DEVICE="$work/joystick"
}

# joystick_button N: a press and a release of button N (0 or 1), held like a key.
joystick_button() {
  # time (4 bytes), value (2), type 1 = button (1), number (1)
  printf "\\0\\0\\0\\0\\1\\0\\1\\x0$1" >&"$joy_fd"
  sleep "$KEY_HOLD"
  printf "\\0\\0\\0\\0\\0\\0\\1\\x0$1" >&"$joy_fd"
  sleep "$KEY_GAP"
}

vemix_alive() { [ -r "/proc/$vemix_pid/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$vemix_pid/status"; }

# wait_vemix_exit SECONDS: waits for the program to end; its status in vemix_status.
wait_vemix_exit() {
  local deadline=$((SECONDS + $1))
  while vemix_alive; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
  wait "$vemix_pid"
  vemix_status=$?
  vemix_pid=""
  return 0
}

# The root window, as $work/screen.ppm, and its text rows in $work/screen.txt.
# screen_crop (WxH+X+Y), when set, is the part of the root window that
# holds the program's screen. screen_read_ms is when the capture began and
# screen_capture_ms how long it took.
screen_scale=1
screen_crop=""
read_screen() {
  screen_read_ms=$(date +%s%3N)
  import -window root -depth 8 ${screen_crop:+-crop "$screen_crop" +repage} "ppm:$work/screen.ppm" 2>/dev/null &&
    screen_capture_ms=$(($(date +%s%3N) - screen_read_ms)) &&
    "$build_dir/screen-decode" "$work/screen.ppm" "$rom" "$screen_scale" >"$work/screen.txt" 2>/dev/null
}

# wait_for SECONDS COMMAND...: reads the screen until COMMAND succeeds
# (it may look at $work/screen.txt and $work/screen.ppm).
wait_for() {
  local deadline=$((SECONDS + $1))
  shift
  while [ $SECONDS -lt $deadline ]; do
    vemix_alive || fail "vemix ended unexpectedly"
    read_screen && "$@" && return 0
    sleep 0.15
  done
  return 1
}

# A whole text row, leading blanks aside.
row_is() { sed 's/^ *//' "$work/screen.txt" | grep -qxF -- "$1"; }
# A whole text row that matches a pattern (grep's basic expression).
row_matches() { grep -qx -- "$1" "$work/screen.txt"; }
# Text found anywhere on the screen.
screen_has() { grep -q -- "$1" "$work/screen.txt"; }
wait_for_row() { wait_for "$1" row_is "$2"; }
# A whole row of the machine's text at any grid offset, leading blanks and
# unknown cells aside: for a screen partly covered by the front end's
# pictures, which would draw the decoder's grid to themselves.
machine_row_is() {
  "$build_dir/screen-decode" "$work/screen.ppm" "$rom" "$screen_scale" all >"$work/machine.txt" &&
    sed 's/^[ ~]*//' "$work/machine.txt" | grep -qxF -- "$1"
}
# Text of the front end (panels, option pages, notifications) in the
# current screenshot: drawn in its own font, at any offset.
panel_has() {
  "$build_dir/screen-decode" "$work/screen.ppm" "$build_dir/data/zx82font.bmp" "$screen_scale" all brackets >"$work/panel.txt" &&
    grep -qF -- "$1" "$work/panel.txt"
}

# shot NAME: the current screen as $out/NN-NAME.png, numbered in order.
shot() {
  shot_count=$((shot_count + 1))
  shot_file "$(printf '%s/%02i-%s.png' "$out" "$shot_count" "$1")"
}
# shot_as NAME: the current screen as $out/NAME.png.
shot_as() { shot_file "$out/$1.png"; }
shot_file() {
  read_screen
  convert "$work/screen.ppm" "$1"
}

# Keyboard focus follows the pointer without a window manager.
pointer_in_window() { xdotool mousemove "${1:-100}" "${2:-100}"; }

# Key holds and gaps, in seconds: long enough for the machine's debounced
# keyboard scan and the front end's input polling (every second frame).
KEY_HOLD=0.12
KEY_GAP=0.1

# The xdotool commands of one chord: the keys pressed together, held, and
# released in the reverse order.
chord_commands() {
  local i
  chord+=(keydown "$@" sleep "$KEY_HOLD")
  for ((i = $#; i > 0; i--)); do chord+=(keyup "${!i}"); done
  chord+=(sleep "$KEY_GAP")
}

# press KEY...: one chord.
press() {
  local chord=()
  chord_commands "$@"
  xdotool "${chord[@]}"
}

# click X Y [COMMAND...]: a left click at a point of the window, the button
# held for CLICK_HOLD seconds; COMMAND runs while it is held (a screenshot
# of the pressed key, for instance).
CLICK_HOLD=0.1
click() {
  xdotool mousemove "$1" "$2" mousedown 1
  sleep "$CLICK_HOLD"
  if [ $# -gt 2 ]; then "${@:3}"; fi
  xdotool mouseup 1
  sleep "$CLICK_HOLD"
}

# type_keys WORD...: each word is one chord; a word A+B holds A with B.
# One xdotool run types them all, so the pace is the holds and gaps alone.
type_keys() {
  local word chord=() keys
  for word in "$@"; do
    IFS=+ read -r -a keys <<<"$word"
    chord_commands "${keys[@]}"
  done
  xdotool "${chord[@]}"
}
