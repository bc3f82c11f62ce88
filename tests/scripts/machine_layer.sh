#!/usr/bin/env bash
# The machine (machine/) has one door to the rest of the program:
# machine/frontend.h. No other file or header of machine/ includes a project
# header from outside machine/, and nothing the machine reaches, through the
# door or otherwise, is an SDL header. For the second rule each file is run
# through the compiler's dependency scan, with the build's compiler and the
# project's include root, and every header it reaches is listed.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)

cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build_dir/CMakeCache.txt" 2>/dev/null)
[ -n "$cxx" ] || cxx=c++
# SDL's own include directory as the build passes it, so that a bare
# <SDL.h> would be found and reported too.
sdl_flags=$(pkg-config --cflags sdl 2>/dev/null)

status=0
checked=0
for file in "$source_dir"/machine/*.cpp "$source_dir"/machine/*.h; do
  [ -e "$file" ] || continue
  [ "${file##*/}" = frontend.h ] && continue
  outside=$(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
            grep -vE '#[[:space:]]*include[[:space:]]*"machine/[^"/]+"')
  if [ -n "$outside" ]; then
    echo "FAIL: ${file#"$source_dir"/} includes a header from outside machine/ (only machine/frontend.h may):"
    printf '  %s\n' "$outside"
    status=1
  fi
done
for file in "$source_dir"/machine/*.cpp "$source_dir"/machine/*.h; do
  [ -e "$file" ] || continue
  # shellcheck disable=SC2086
  if ! deps=$("$cxx" -std=c++17 -x c++ -I "$source_dir" $sdl_flags -M "$file" 2>&1); then
    echo "FAIL: dependency scan of ${file#"$source_dir"/} failed:"
    echo "$deps"
    status=1
    continue
  fi
  checked=$((checked + 1))
  sdl=$(printf '%s\n' "$deps" | tr ' \\' '\n\n' | grep -E '(^|/)SDL(/|[A-Za-z_]*\.h$)' | sort -u)
  if [ -n "$sdl" ]; then
    echo "FAIL: ${file#"$source_dir"/} includes SDL headers:"
    printf '  %s\n' $sdl
    status=1
  fi
done
[ "$checked" -gt 0 ] || { echo "FAIL: no file of machine/ was checked"; exit 1; }
[ "$status" = 0 ] && echo "machine/: $checked files, nothing outside machine/ but frontend.h, no SDL header reached"
exit "$status"
