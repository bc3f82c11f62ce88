#!/usr/bin/env bash
# The product's layers: each folder includes only itself and the folders of
# the floors below it, as the table says. Folders of one floor (sound/,
# printer/, files/) do not include each other. Every source and header of
# the product is checked; tests/, tools/, bench/ and fuzz/ may include any
# layer and are not. Besides the table:
# - machine/ reaches no SDL header, through any include: each of its files
#   is run through the compiler's dependency scan with the build's compiler
#   and the project's include root, and every header it reaches is listed;
# - ui/ holds SDL types and key symbols but calls no SDL function.
#   usage: layers.sh BUILD_DIR SOURCE_DIR
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)

# folder: the folders it may include (itself first). libretro/ sits above
# everything and nothing includes it.
layer_table="
machine: machine
base: base machine
sound: sound base machine
printer: printer base machine
files: files base machine
ui: ui sound printer files base machine
video: video ui sound printer files base machine
input: input video ui sound printer files base machine
engine: engine input video ui sound printer files base machine
libretro: libretro engine input video ui sound printer files base machine
"
# Top-level folders that are not the product.
not_product=" tests tools bench fuzz assets packaging docs build "

allowed_for() { printf '%s\n' "$layer_table" | sed -n "s/^$1: //p"; }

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
    fail "$folder/ holds product sources but has no row in the layer table"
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

# machine/ reaches no SDL header.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)
[ -n "$cxx" ] || cxx=c++
# SDL's own include directory as the build passes it, so that a bare
# <SDL.h> would be found and reported too.
sdl_flags=$(pkg-config --cflags sdl 2>/dev/null)
scanned=0
for file in "$source_dir"/machine/*.cpp "$source_dir"/machine/*.h; do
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
[ "$scanned" -gt 0 ] || fail "no file of machine/ was scanned"

[ "$status" = 0 ] && echo "layers: $checked files include only their own and lower floors; ui/ calls no SDL; machine/ reaches no SDL header"
exit "$status"
