#!/usr/bin/env bash
# The Chroma 81 in a real 640x480 window under a virtual X server: with
# emulator.chroma on in the configuration file, the attribute test program
# shows in colour (its red border, every colour of the palette), and a
# screenshot (Print Screen) saves the same colours as a BMP. The screenshots
# are kept as PNG in test-output/window_colour of the build tree.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

program="$build_dir/tests/machine/chroma_attributes.p"
[ -f "$program" ] || missing "chroma_attributes.p was not assembled (is pasmo installed?)"
window_setup window_colour
version=$(sed -n 's/^project(vemix VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
mkdir -p "$work/local"
printf 'version=%s\nemulator.chroma=TRUE\n' "$version" >"$work/local/vemixrc.4"
start_xvfb 640x480
screen_scale=2
start_vemix -w -640x480 "$program"

# colour_at X Y FILE: the pixel's colour as r,g,b.
colour_at() { convert "$3" -format '%[fx:int(255*p{'"$1,$2"'}.r)],%[fx:int(255*p{'"$1,$2"'}.g)],%[fx:int(255*p{'"$1,$2"'}.b)]' info:; }
colours_of() { convert "$1" -unique-colors -format '%w' info:; }
in_colour() { [ "$(colour_at 4 44 "$work/screen.ppm")" = "192,0,0" ] && [ "$(colours_of "$work/screen.ppm")" -ge 15 ]; }
wait_for 20 in_colour || fail "the window never showed the red border and the palette: $(colour_at 4 44 "$work/screen.ppm")"
pointer_in_window 320 240
shot attributes-in-colour
step "the attribute test in colour: the border red, $(colours_of "$work/screen.ppm") colours"

type_keys Print
screenshot="$work/local/scnsht/scnsht0001.bmp"
wait_for 5 test -f "$screenshot" || fail "Print Screen saved no $screenshot"
convert "$screenshot" -depth 8 "ppm:$work/scnsht.ppm"
[ "$(colour_at 4 44 "$work/scnsht.ppm")" = "192,0,0" ] || fail "the screenshot's border: $(colour_at 4 44 "$work/scnsht.ppm")"
[ "$(colours_of "$work/scnsht.ppm")" -ge 15 ] || fail "the screenshot has $(colours_of "$work/scnsht.ppm") colours"
convert "$work/scnsht.ppm" "$out/screenshot-bmp.png"
step "the BMP screenshot in the same colours"
echo "colour run passed in $((SECONDS - window_started)) s; screenshots in $out"
