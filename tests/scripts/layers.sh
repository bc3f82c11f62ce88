#!/usr/bin/env bash
# The product's layers: each folder stands on a floor, and includes only
# itself and the folders of the floors below it. Folders of one floor
# (sound/, printer/, files/) do not include each other. Every source and
# header of the product is checked; tests/, tools/, bench/ and fuzz/ may
# include any layer and are not. Besides the floors:
# - machine/, base/ and the picture's drawing (video/picture) reach no SDL
#   header, through any include: each of their files is run through the
#   compiler's dependency scan with the build's compiler and the project's
#   include root, and every header it reaches is listed;
# - machine/ needs nothing but the C and C++ libraries: its files, compiled
#   as they are, link into a shared library with no symbol left undefined
#   (nm of the build's objects names the product file that defines any
#   symbol it would take from elsewhere);
# - the machine runs from one place: of the build's objects only the run
#   loop's (engine/run_loop) calls machine_run_frame, and only engine/ and
#   the libretro core run the loop's frames;
# - ui/ holds SDL types and key symbols but calls no SDL function;
# - the house stands (tools/house.py): no circle of files outside the
#   processor's opcode group, no include or call running up a floor or
#   sideways, from the sources and the build's objects. For the tree the
#   build was made from, the house is drawn as BUILD_DIR/house.dot and
#   house.png.
#   usage: layers.sh BUILD_DIR SOURCE_DIR
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)

# Each folder's floor; libretro/ sits above everything and nothing includes
# it.
floors="machine:1 base:2 sound:3 printer:3 files:3 ui:4 video:5 input:6 engine:7 libretro:8"
# The processor's opcode group, whose files share one set of helpers.
opcode_group="machine/z80.cpp machine/z80_ops.h machine/z80_exec.h machine/z80_bus.h machine/z80_main.inc"
script_dir=$(cd "$(dirname "$0")" && pwd)

floor_of() { printf '%s\n' $floors | sed -n "s/^$1://p"; }
# A folder may include itself and the folders of the floors below its own.
allowed_for() {
  local floor item
  floor=$(floor_of "$1")
  [ -n "$floor" ] || return 0
  printf '%s' "$1"
  for item in $floors; do
    [ "${item#*:}" -lt "$floor" ] && printf ' %s' "${item%%:*}"
  done
  printf '\n'
}

# Top-level folders that are not the product.
not_product=" tests tools bench fuzz assets packaging docs build "

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

checked=0
for dir in "$source_dir"/*/; do
  folder=$(basename "$dir")
  case "$not_product" in *" $folder "*) continue ;; esac
  case "$folder" in build*) continue ;; esac
  sources=$(find "$dir" -maxdepth 1 -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
  [ -n "$sources" ] || continue
  allowed=$(allowed_for "$folder")
  if [ -z "$allowed" ]; then
    fail "$folder/ holds product sources but stands on no floor"
    continue
  fi
  for file in $sources; do
    checked=$((checked + 1))
    rel=${file#"$source_dir"/}
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      number=${line%%:*}
      target=$(printf '%s\n' "$line" | sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/')
      # A name without a folder is a header beside the file.
      case "$target" in
        */*) to=${target%%/*} ;;
        *) to=$folder ;;
      esac
      case " $allowed " in
        *" $to "*) ;;
        *) fail "$rel:$number: $folder/ may not include $target (it may include: $allowed)" ;;
      esac
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
  done
done
[ "$checked" -gt 0 ] || fail "no file of the product was checked"

# ui/ calls no SDL function: its records may hold SDL types, drawing and
# events belong to video/ and input/.
for file in "$source_dir"/ui/*.cpp "$source_dir"/ui/*.h; do
  [ -e "$file" ] || continue
  calls=$(sed -e 's://.*$::' "$file" | grep -nE '\bSDL_[A-Za-z0-9_]+[[:space:]]*\(' )
  [ -z "$calls" ] || fail "${file#"$source_dir"/} calls SDL:
$(printf '  %s\n' "$calls")"
done

# The files that reach no SDL header: whole folders, or single files.
sdl_free="machine base video/picture.cpp video/picture.h"
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)
[ -n "$cxx" ] || cxx=c++
# SDL's own include directory as the build passes it, so that a bare
# <SDL.h> would be found and reported too.
sdl_flags=$(pkg-config --cflags sdl 2>/dev/null)
scanned=0
sdl_free_files=()
for item in $sdl_free; do
  if [ -d "$source_dir/$item" ]; then
    sdl_free_files+=("$source_dir/$item"/*.cpp "$source_dir/$item"/*.h)
  else
    [ -e "$source_dir/$item" ] || fail "$item should reach no SDL header but is missing"
    sdl_free_files+=("$source_dir/$item")
  fi
done
for file in "${sdl_free_files[@]}"; do
  [ -e "$file" ] || continue
  # shellcheck disable=SC2086
  if ! deps=$("$cxx" -std=c++17 -x c++ -I "$source_dir" $sdl_flags -M "$file" 2>&1); then
    fail "dependency scan of ${file#"$source_dir"/} failed:
$deps"
    continue
  fi
  scanned=$((scanned + 1))
  sdl=$(printf '%s\n' "$deps" | tr ' \\' '\n\n' | grep -E '(^|/)SDL(/|[A-Za-z_]*\.h$)' | sort -u)
  [ -z "$sdl" ] || fail "${file#"$source_dir"/} includes SDL headers:
$(printf '  %s\n' $sdl)"
done
[ "$scanned" -gt 0 ] || fail "no file that should reach no SDL header was scanned"

# machine/ needs nothing but the C and C++ libraries.
objects=$(mktemp -d)
trap 'rm -rf "$objects"' EXIT
compiled=0
for file in "$source_dir"/machine/*.cpp; do
  [ -e "$file" ] || continue
  if ! out=$("$cxx" -std=c++17 -O0 -fPIC -I "$source_dir" -c "$file" -o "$objects/$(basename "$file" .cpp).o" 2>&1); then
    fail "${file#"$source_dir"/} does not compile:
$out"
    continue
  fi
  compiled=$((compiled + 1))
done
[ "$compiled" -gt 0 ] || fail "no file of machine/ was compiled"
# Where each symbol of the build's objects is defined.
product_objects=$(find "$build_dir/CMakeFiles/vemixcore.dir" -name '*.cpp.o' 2>/dev/null | sort)
definer_of() {
  [ -n "$product_objects" ] || return 0
  # shellcheck disable=SC2086
  nm -A -C --defined-only $product_objects 2>/dev/null |
    awk -v sym="$1" '{ line = $0; sub(/^[^:]*:[^ ]* [A-Za-z] /, "", line); if (line == sym) { print $0; exit } }' |
    sed -E 's|^.*/vemixcore\.dir/||; s|\.o:.*$||'
}
if [ "$compiled" -gt 0 ] && ! out=$("$cxx" -shared -o "$objects/machine.so" "$objects"/*.o -Wl,--no-undefined 2>&1); then
  missing=$(printf '%s\n' "$out" | grep -o "undefined reference to \`[^']*'" | sed "s/^undefined reference to \`//; s/'\$//" | sort -u)
  [ -n "$missing" ] || fail "machine/'s objects do not link into a library:
$out"
  while IFS= read -r symbol; do
    [ -n "$symbol" ] || continue
    where=$(definer_of "$symbol")
    fail "machine/ uses $symbol (defined in ${where:-no file of the product}): the machine must need nothing but the C and C++ libraries"
  done <<< "$missing"
fi

# The machine runs from one place.
if [ -n "$product_objects" ]; then
  core_objects=$(find "$build_dir/libretro/CMakeFiles/vemix_libretro.dir" -name '*.cpp.o' 2>/dev/null | sort)
  users_of() {
    # shellcheck disable=SC2086
    nm -A -C --undefined-only $product_objects $core_objects 2>/dev/null | grep -E "[[:space:]]$1(\(|$)" |
      sed -E 's|^.*CMakeFiles/[^/]*\.dir/||; s|\.o:.*$||' | sort -u
  }
  for user in $(users_of machine_run_frame); do
    [ "$user" = engine/run_loop.cpp ] || fail "$user runs the machine itself (machine_run_frame): only the run loop does"
  done
  for user in $(users_of run_loop_frame); do
    case "$user" in engine/* | core.cpp) ;; *) fail "$user runs the loop's frames (run_loop_frame): only engine/ and the libretro core do" ;; esac
  done
fi

# The house stands.
house_objects=""
for dir in "$build_dir/CMakeFiles/vemixcore.dir" "$build_dir/libretro/CMakeFiles/vemix_libretro.dir"; do
  [ -d "$dir" ] && house_objects="$house_objects $dir"
done
built_from=$(sed -n 's/^CMAKE_HOME_DIRECTORY:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)
drawing=()
if [ "$built_from" = "$source_dir" ]; then
  drawing=(--dot "$build_dir/house.dot")
  command -v dot >/dev/null && drawing+=(--png "$build_dir/house.png")
fi
# shellcheck disable=SC2086
if ! out=$(python3 "$script_dir/../../tools/house.py" --source "$source_dir" --floors "$floors" \
    ${house_objects:+--objects $house_objects} --group $opcode_group "${drawing[@]}" 2>&1); then
  fail "the house does not stand:
$out"
fi

[ "$status" = 0 ] && echo "layers: $checked files include only their own and lower floors; ui/ calls no SDL; $scanned files of $sdl_free reach no SDL header; machine/ needs only the C and C++ libraries; the machine runs from the run loop; $out"
exit "$status"
