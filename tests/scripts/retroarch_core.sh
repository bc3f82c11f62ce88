#!/usr/bin/env bash
# The libretro core in Debian's RetroArch under a virtual X server, with a
# scratch configuration and system folder: started on a program, it shows
# the program's screen, first loaded by its path (-L), then from the
# libretro-vemix package's layout (unpacked into the scratch folder, whose
# libretro and info folders the configuration names as Debian's are named
# by default) by its name alone, as an installed core is found. The last
# frames' screenshots are kept as test-output/retroarch_core/hello.png and
# hello-package.png.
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
# retroarch_run CORE LIBRETRO_DIR INFO_DIR SHOT [PROGRAM CHECK]: RetroArch on
# PROGRAM (hello.p) for 250 frames, its last frame's screenshot in
# $out/SHOT.png, which CHECK (hello.p's screen) must find; the core options
# are those of $work/core.opt.
hello_shown() { row_is "A=123" && row_is "HELLO" && row_is "9/20"; }
retroarch_run() {
  local core=$1 cores=$2 info=$3 shot=$4
  local program=${5:-$source_dir/../shared/programs/zx81/hello.p} check=${6:-hello_shown}
  cat >"$work/retroarch.cfg" <<CFG
system_directory = "$work/system"
savefile_directory = "$work/saves"
savestate_directory = "$work/saves"
screenshot_directory = "$work/shots"
libretro_directory = "$cores"
libretro_info_path = "$info"
video_driver = "gl"
video_scale = "1.000000"
video_fullscreen = "false"
audio_driver = "null"
input_driver = "x"
pause_nonactive = "false"
config_save_on_exit = "false"
gamemode_enable = "false"
global_core_options = "true"
core_options_path = "$work/core.opt"
CFG
  rm -f "$work/shots/$shot.png"
  # RetroArch's desktop hooks want a session bus.
  (cd "$work" && HOME="$home" XDG_CONFIG_HOME="$home/.config" timeout 120 dbus-run-session -- \
    env LD_PRELOAD="${preload# }" ASAN_OPTIONS=detect_leaks=0 retroarch --verbose --config "$work/retroarch.cfg" -L "$core" "$program" \
    --max-frames=250 --max-frames-ss --max-frames-ss-path="$work/shots/$shot.png") >"$work/retroarch.log" 2>&1 ||
    { tail -n 30 "$work/retroarch.log"; fail "RetroArch failed"; }
  [ -f "$work/shots/$shot.png" ] || { tail -n 30 "$work/retroarch.log"; fail "RetroArch took no screenshot"; }
  cp "$work/shots/$shot.png" "$out/$shot.png"
  convert "$work/shots/$shot.png" "ppm:$work/screen.ppm"
  local width
  width=$(identify -format %w "$work/shots/$shot.png")
  "$build_dir/screen-decode" "$work/screen.ppm" "$rom" $((width / 320)) >"$work/screen.txt"
  "$check" || fail "the screenshot does not show what $(basename "$program") shows"
}
touch "$work/core.opt"


# A core built with the sanitizers needs their runtime loaded ahead of
# everything else in RetroArch, which is not built with them.
preload=""
if readelf -d "$core" | grep -q 'NEEDED.*libasan'; then
  for lib in asan ubsan; do preload="$preload $(${CXX:-c++} -print-file-name=lib$lib.so)"; done
fi

start_xvfb 640x480
step "RetroArch on hello.p for 250 frames, the core by its path"
retroarch_run "$core" "$build_dir" "$build_dir" hello
step "RetroArch shows hello.p's screen ($out/hello.png)"

# The Chroma 81 through the core option: the attribute test in colour, its
# border red and the palette's colours on the screen.
colour_program="$build_dir/tests/machine/chroma_attributes.p"
if [ -f "$colour_program" ]; then
  # RetroArch's screenshot notice veils the frame it is taken of: the red
  # border (192,0,0) is darkened, but stays red.
  in_colour() {
    local r g b colours
    read -r r g b < <(convert "$work/screen.ppm" -format '%[fx:int(255*p{2,30}.r)] %[fx:int(255*p{2,30}.g)] %[fx:int(255*p{2,30}.b)]' info:)
    colours=$(convert "$work/screen.ppm" -unique-colors -format '%w' info:)
    [ "$r" -gt 100 ] && [ "$r" -gt $((2 * g)) ] && [ "$r" -gt $((2 * b)) ] && [ "$colours" -ge 15 ] ||
      { echo "border $r,$g,$b, $colours colours"; return 1; }
  }
  # Not a text screen for the decoder: its cells are coloured.
  echo 'vemix_chroma = "enabled"' >"$work/core.opt"
  retroarch_run "$core" "$build_dir" "$build_dir" chroma_attributes "$colour_program" in_colour
  : >"$work/core.opt"
  step "RetroArch shows the Chroma 81's attribute test in colour ($out/chroma_attributes.png)"
fi

# The package as Debian's RetroArch meets it once installed.
command -v cpack >/dev/null && command -v dpkg-deb >/dev/null || missing "cpack or dpkg-deb is not installed"
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
package=$(ls "$work"/pkg/libretro-vemix_*.deb)
dpkg-deb -x "$package" "$work/root"
multiarch=$(gcc -print-multiarch)
cores="$work/root/usr/lib/$multiarch/libretro"
[ -f "$cores/vemix_libretro.so" ] || fail "the package has no core in /usr/lib/$multiarch/libretro"
[ -f "$work/root/usr/share/libretro/info/vemix_libretro.info" ] || fail "the package has no info file"
step "RetroArch on hello.p, the core found by its name in the package's layout"
retroarch_run vemix "$cores" "$work/root/usr/share/libretro/info" hello-package
grep -q 'matches core file "'"$cores"'/vemix_libretro.so"' "$work/retroarch.log" || fail "RetroArch did not find the packaged core"
step "RetroArch shows hello.p's screen from the package ($out/hello-package.png)"
