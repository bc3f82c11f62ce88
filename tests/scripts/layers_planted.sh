#!/usr/bin/env bash
# The layer check fails on each kind of fault planted in a copy of the
# product's folders, naming the file, and passes on the copy as it is: an
# include of a higher floor or of a folder beside, an SDL call in ui/ or an
# SDL header reached from machine/, base/ or the picture's drawing, a folder on no floor, a symbol the machine would
# take from the product above it, and a circle of files.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
check="$source_dir/tests/scripts/layers.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

copy_product() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree"
  for folder in machine base sound printer files ui video input engine libretro; do
    [ -d "$source_dir/$folder" ] && cp -r "$source_dir/$folder" "$scratch/tree/"
  done
}

status=0
copy_product
if ! out=$(bash "$check" "$build_dir" "$scratch/tree" 2>&1); then
  echo "FAIL: the unchanged copy does not pass:"
  echo "$out"
  status=1
fi

# file | line planted at its end | text the failure must show
cases="
sound/sound.cpp|#include \"engine/run_loop.h\"|sound/ may not include engine/run_loop.h
files/file_list.cpp|#include \"sound/sound.h\"|files/ may not include sound/sound.h
video/sdl_text.cpp|#include \"input/sdl_input.h\"|video/ may not include input/sdl_input.h
machine/z80.h|#include \"base/paths.h\"|machine/ may not include base/paths.h
base/paths.cpp|#include \"libretro/core.h\"|base/ may not include libretro/core.h
ui/keys.cpp|static void planted(void) { SDL_Flip(nullptr); }|ui/keys.cpp calls SDL
machine/common.h|#include <SDL/SDL.h>|machine/common.h includes SDL headers
base/pixel_buffer.h|#include \"ui/display.h\"|base/pixel_buffer.h includes SDL headers
video/picture.h|#include \"video/sdl_draw.h\"|video/picture.h includes SDL headers
gadgets/gadget.cpp|int gadget;|gadgets/ holds product sources but stands on no floor
machine/common.cpp|extern int refresh_screen; int planted_read(void) { return refresh_screen; }|machine/ uses refresh_screen (defined in base/front_end.cpp)
machine/zxpand.cpp|void run_loop_stop(void); void planted_stop(void) { run_loop_stop(); }|machine/ uses run_loop_stop() (defined in engine/run_loop.cpp)
ui/options.h|#include \"ui/runopts.h\"|ui/options -> ui/runopts: ui/options.h
"
while IFS='|' read -r file planted expected; do
  [ -n "$file" ] || continue
  copy_product
  mkdir -p "$(dirname "$scratch/tree/$file")"
  printf '%s\n' "$planted" >> "$scratch/tree/$file"
  if out=$(bash "$check" "$build_dir" "$scratch/tree" 2>&1); then
    echo "FAIL: planting '$planted' in $file passed the check"
    status=1
  elif ! printf '%s\n' "$out" | grep -qF "$expected"; then
    echo "FAIL: planting '$planted' in $file did not report '$expected':"
    echo "$out"
    status=1
  fi
done <<< "$cases"
[ "$status" = 0 ] && echo "layer check: every planted fault is caught"
exit "$status"
