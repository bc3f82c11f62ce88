#!/usr/bin/env bash
# A real window: vemix -w under a virtual X server, keys typed with xdotool,
# a screenshot of the root window, and the machine's answer read from it.
# Needs the ZX81 ROM (../shared/roms, or $VEMIX_ROM_DIR): without it the check
# is skipped (77), or fails when CI=true.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

# The handheld's build gives the keys its buttons send their button meaning
# (Return types 4), so a desktop keyboard does not type there.
skip_in_handheld_build "the handheld's build takes its buttons, not a desktop keyboard"
window_setup window_xvfb
start_xvfb 640x480
start_vemix -w

# The ROM takes about three emulated seconds to clear its memory and show
# the K cursor (an inverse K); a loaded machine takes longer.
wait_for 30 row_matches ' *[Kk]' || fail "the K cursor never appeared"

# Held long enough for the machine's debounced keyboard scan.
KEY_HOLD=0.25
KEY_GAP=0.25
pointer_in_window
type_keys p 1 Shift_R+k 1 Return

if wait_for 15 row_matches ' *0/0' && row_matches ' *2'; then
  sed '/^ *$/d' "$work/screen.txt"
  echo "window answer found: 2"
  exit 0
fi
sed '/^ *$/d' "$work/screen.txt"
echo "the answer 2 was not found on the screen"
exit 1
