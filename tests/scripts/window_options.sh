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
source "$source_dir/tests/scripts/lib/window.sh"

window_setup window_options
start_xvfb 640x480
# The window sits at the top-left corner of the root window (no window manager).
screen_crop=320x240+0+0
KEY_HOLD=0.2   # held for a few frames
KEY_GAP=0.3

start_run() {  # $1: run directory
  rm -rf "$1"
  run_dir "$1"
  start_vemix -w
  # The K cursor shows that the machine runs and the window takes keys.
  wait_for 30 row_matches ' *[Kk]'
  pointer_in_window 160 120
  sleep 0.3
}

# Waits up to 5 s for vemix to end; fails when it does not.
wait_exit() {
  wait_vemix_exit 5 || { echo "vemix did not quit"; return 1; }
  return "$vemix_status"
}

status=0

# Run 1: every page, a setting changed with the volume key, the question
# answered No.
run1="$work/run1"
start_run "$run1"
press F2
shot_as page1
press Next
shot_as page2
press Next
shot_as page3
press equal           # volume up: a changed setting
shot_as page3_volume
press Next
shot_as page4
press Escape          # closes the options
press F3
shot_as file_selector
press Escape
press F10
shot_as exit_question_no
press n
wait_exit || status=1
if [ -e "$run1/local/vemixrc.4" ]; then echo "No wrote the configuration"; status=1; fi

# Run 2: page 1 driven by the direction keys and START alone (RAM size one
# step down, then Save), then Yes.
run2="$work/run2"
start_run "$run2"
press F2
press Down            # ZX80 -> the RAM size's "<"
shot_as page1_ram_selected
press Return          # START hits the selected control: 16 K -> 4 K
shot_as page1_ram_4k
press Down            # -> frame skip "<"
press Down            # -> WRX hi-res
shot_as page1_wrx_selected
press Down            # -> CHR$128
press Down            # -> RAM at 8-16K
press Down            # -> ZXpand+
press Down            # -> menu.p
press Down            # -> the card's folder
press Down            # -> Save
shot_as page1_save_selected
press Return
shot_as page1_saved
press F10
shot_as exit_question_yes
press y
wait_exit || status=1
if ! grep -q '^emulator.ramsize=4$' "$run2/local/vemixrc.4" 2>/dev/null; then
  echo "Yes did not write the saved RAM size"; cat "$run2/local/vemixrc.4" 2>/dev/null; status=1
fi

ls "$out"
[ $status -eq 0 ] && echo "pages and exit question shown; No kept, Yes wrote the configuration"
exit $status
