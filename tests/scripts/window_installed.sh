#!/usr/bin/env bash
# The installed vemix command as a desktop user meets it, in a real window
# under a virtual X server: installed into a scratch prefix and started
# with no arguments from a folder holding a program, it opens a 640x480
# window titled with the model, with the program's icon; its file selector
# lists the folder's program, loading it names it in the title, and SAVE
# writes into that folder while the settings stay in the per-user
# directory.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

window_setup window_installed
for tool in xprop xwininfo; do
  command -v "$tool" >/dev/null || missing "$tool is not installed"
done
prefix="$work/prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
export XDG_DATA_HOME="$work/xdg"
user_dir="$XDG_DATA_HOME/vemix"
mkdir -p "$user_dir/data"
cp "$rom_dir"/zx8?.rom "$user_dir/data/"
programs="$work/programs"
mkdir -p "$programs"
cp "$source_dir/../shared/programs/zx81/TEST1.p" "$programs/"
# The program runs in the per-user directory: its log goes there.
vemix_dir=$user_dir
vemix_bin="$prefix/bin/vemix"
start_xvfb 1024x768
screen_scale=2
(cd "$programs" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy exec "$vemix_bin") >"$work/vemix.log" 2>&1 &
vemix_pid=$!

window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^vemix - ZX81$' 2>/dev/null | head -n 1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no window titled 'vemix - ZX81': $(cat "$work/vemix.log")"
size=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
[ "$size" = 640x480 ] || fail "the window is $size, not 640x480"
xprop -id "$window" WM_HINTS | grep -q 'icon' || fail "the window has no icon: $(xprop -id "$window" WM_HINTS)"
screen_crop="640x480+0+0"
wait_for_row 30 K || fail "the K cursor never appeared"
pointer_in_window 320 240
shot started
step "1. a 640x480 window titled 'vemix - ZX81' with an icon"

press F3
wait_for 5 panel_has "[ Load File" || fail "F3 did not open the file selector"
wait_for 5 panel_has TEST1.p || fail "the selector does not list TEST1.p of the folder it was started in"
shot file-selector
step "2. the file selector lists the folder's TEST1.p"
for _ in $(seq 5); do panel_has "[TEST1.p]" && break; press Down; read_screen; done
panel_has "[TEST1.p]" || fail "TEST1.p could not be selected"
press Return
titled=""
for _ in $(seq 100); do
  [ "$(xprop -id "$window" WM_NAME)" = 'WM_NAME(STRING) = "vemix - ZX81 - TEST1.p"' ] && { titled=1; break; }
  sleep 0.1
done
[ -n "$titled" ] || fail "the title does not name the program: $(xprop -id "$window" WM_NAME)"
step "3. loaded TEST1.p: the title names it"

# SAVE "KEPT" (S is SAVE in K mode) writes into the folder of programs.
wait_for 10 row_is 0/0 || fail "TEST1.p did not run to its report 0/0"
shot loaded
type_keys s Shift_L+p k e p t Shift_L+p Return
kept=""
for _ in $(seq 100); do
  kept=$(ls "$programs"/kept.p "$programs"/KEPT.p 2>/dev/null | head -n 1)
  [ -n "$kept" ] && break
  sleep 0.1
done
[ -n "$kept" ] || fail "SAVE \"KEPT\" wrote nothing in $programs: $(ls "$programs"; ls "$user_dir")"
ls "$user_dir"/kept.p "$user_dir"/KEPT.p >/dev/null 2>&1 && fail "SAVE wrote into the per-user directory"
[ -d "$user_dir/local" ] || fail "no local/ in $user_dir"
step "4. SAVE \"KEPT\" wrote $(basename "$kept") into the folder of programs"
