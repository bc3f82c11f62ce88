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

# The model follows the file: a .o starts a ZX80, which runs the program
# (life.o draws its generation count), a .p a ZX81.
"$runner" --rom-dir "$roms" --load "$programs/../zx80/life.o" --list >"$work/life.txt" 2>"$work/err.txt" ||
  fail "life.o without --model: status $?, $(cat "$work/err.txt")"
[ -s "$work/life.txt" ] || fail "life.o without --model: no ZX80 listing"
"$runner" --rom-dir "$roms" --model zx80 --load "$programs/hello.p" --frames 1 >/dev/null 2>"$work/err.txt" &&
  fail "hello.p with --model zx80 loaded"

# A failed load (--model insisting on another model among them): the loader's message, the machine started empty, and
# status 1. A pipe must not hold the run (the timeout would say 124).
cp "$programs/hello.p" "$work/hello.o"
mkdir "$work/folder.p"
mkfifo "$work/pipe.p"
while IFS='|' read -r name file message; do
  timeout 60 "$runner" --rom-dir "$roms" --model zx81 --load "$file" --screen >"$work/screen.txt" 2>"$work/err.txt"
  rc=$?
  [ "$rc" = 1 ] || fail "$name: status $rc, expected 1"
  [ "$(cat "$work/err.txt")" = "$message" ] || fail "$name: '$(cat "$work/err.txt")'"
  [ "$(row 24)" = "k" ] || fail "$name: machine not empty: $(row 24)"
done <<CASES
wrong model|$work/hello.o|sdl_load_file: File type is incompatible with machine model.
missing|$work/absent.p|sdl_load_file: Cannot read from $work/absent.p
directory|$work/folder.p|sdl_load_file: Cannot read from $work/folder.p
pipe|$work/pipe.p|sdl_load_file: Cannot read from $work/pipe.p
CASES

exit $status
