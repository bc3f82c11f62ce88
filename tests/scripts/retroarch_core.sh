#!/usr/bin/env bash
# The libretro core in Debian's RetroArch under a virtual X server, with a
# scratch configuration and system folder: started on a program, it shows
# the program's screen. The last frame's screenshot is kept as
# test-output/retroarch_core/hello.png.
set -euo pipefail
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

core="$build_dir/vemix_libretro.so"
[ -f "$core" ] || missing "the libretro core was not built"
command -v retroarch >/dev/null || missing "retroarch is not installed"
command -v dbus-run-session >/dev/null || missing "dbus-run-session is not installed"
window_setup retroarch_core

# Everything RetroArch reads and writes stays in the scratch folder.
home="$work/home"
mkdir -p "$home" "$work/system" "$work/saves" "$work/shots"
cp "$rom_dir"/zx8?.rom "$work/system/"
cat >"$work/retroarch.cfg" <<CFG
system_directory = "$work/system"
savefile_directory = "$work/saves"
savestate_directory = "$work/saves"
screenshot_directory = "$work/shots"
libretro_info_path = "$build_dir"
video_driver = "gl"
video_scale = "1.000000"
video_fullscreen = "false"
audio_driver = "null"
input_driver = "x"
pause_nonactive = "false"
config_save_on_exit = "false"
gamemode_enable = "false"
CFG

# A core built with the sanitizers needs their runtime loaded ahead of
# everything else in RetroArch, which is not built with them.
preload=""
if readelf -d "$core" | grep -q 'NEEDED.*libasan'; then
  for lib in asan ubsan; do preload="$preload $(${CXX:-c++} -print-file-name=lib$lib.so)"; done
fi

start_xvfb 640x480
step "RetroArch on hello.p for 250 frames"
# RetroArch's desktop hooks want a session bus.
(cd "$work" && HOME="$home" XDG_CONFIG_HOME="$home/.config" timeout 120 dbus-run-session -- \
  env LD_PRELOAD="${preload# }" ASAN_OPTIONS=detect_leaks=0 retroarch --verbose --config "$work/retroarch.cfg" -L "$core" "$source_dir/../shared/programs/zx81/hello.p" \
  --max-frames=250 --max-frames-ss --max-frames-ss-path="$work/shots/hello.png") >"$work/retroarch.log" 2>&1 ||
  { tail -n 30 "$work/retroarch.log"; fail "RetroArch failed"; }
[ -f "$work/shots/hello.png" ] || { tail -n 30 "$work/retroarch.log"; fail "RetroArch took no screenshot"; }
cp "$work/shots/hello.png" "$out/hello.png"

convert "$work/shots/hello.png" "ppm:$work/screen.ppm"
width=$(identify -format %w "$work/shots/hello.png")
"$build_dir/screen-decode" "$work/screen.ppm" "$rom" $((width / 320)) >"$work/screen.txt"
row_is "A=123" && row_is "HELLO" && row_is "9/20" || fail "the screenshot does not show hello.p's screen"
step "RetroArch shows hello.p's screen ($out/hello.png)"
