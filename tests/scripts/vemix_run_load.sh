#!/usr/bin/env bash
# vemix-run --load: a program file loaded as from the command line, and the
# loader's refusals on standard error.
set -u
build_dir=$1
source_dir=$2
runner="$build_dir/vemix-run"
roms="${VEMIX_ROM_DIR:-$source_dir/../shared/roms}"
programs="$source_dir/../shared/programs/zx81"

[ -x "$runner" ] || { echo "vemix-run not built"; exit 1; }
if [ ! -f "$roms/zx81.rom" ]; then
  if [ "${CI:-}" = "true" ]; then echo "ROM image missing in $roms (CI=true)"; exit 1; fi
  echo "skipped: ROM image not found in $roms"
  exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# row N of the last screen, trailing spaces removed
row() { sed -n "$1p" "$work/screen.txt" | sed 's/ *$//'; }

"$runner" --rom-dir "$roms" --load "$programs/hello.p" --screen >"$work/screen.txt" 2>"$work/err.txt" \
  || fail "hello.p: status $?"
[ "$(row 1)" = "A=123" ] && [ "$(row 2)" = "HELLO" ] || fail "hello.p: screen $(head -2 "$work/screen.txt")"
[ ! -s "$work/err.txt" ] || fail "hello.p: $(cat "$work/err.txt")"

# A ZX80 file on a ZX81 is refused and the machine starts empty.
cp "$programs/hello.p" "$work/hello.o"
"$runner" --rom-dir "$roms" --load "$work/hello.o" --screen >"$work/screen.txt" 2>"$work/err.txt"
[ "$(cat "$work/err.txt")" = "sdl_load_file: File type is incompatible with machine model." ] \
  || fail "hello.o: '$(cat "$work/err.txt")'"
[ "$(row 24)" = "k" ] || fail "hello.o: machine not empty: $(row 24)"

"$runner" --rom-dir "$roms" --load "$work/absent.p" --screen >"$work/screen.txt" 2>"$work/err.txt"
[ "$(cat "$work/err.txt")" = "sdl_load_file: Cannot read from $work/absent.p" ] \
  || fail "absent.p: '$(cat "$work/err.txt")'"

exit $status
