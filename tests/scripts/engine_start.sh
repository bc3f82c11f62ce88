#!/usr/bin/env bash
# The program's start-up as a user meets it: -h shows the usage and ends
# with status 0, command-line refusals end with status 1 before any window
# opens, and a missing ROM image is reported once
# while the program still starts and keeps running.
set -u
build_dir=$1
vemix="$build_dir/vemix"
if [ ! -x "$vemix" ]; then
  echo "vemix not built in $build_dir"
  exit 1
fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# The version the build gave the program (the project version in CMake).
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build_dir/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build_dir/CMakeCache.txt"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# argument | expected status | expected first line of standard output
while IFS='|' read -r arg status first; do
  out=$("$vemix" $arg 2>/dev/null)
  rc=$?
  [ "$rc" = "$status" ] || fail "vemix $arg exited $rc, expected $status"
  [ "$(printf '%s\n' "$out" | head -n 1)" = "$first" ] || fail "vemix $arg printed: $(printf '%s' "$out" | head -n 1)"
done <<CASES
-h|0|vemix $version
-239x600|1|Invalid resolution: a minimum of 240x240 is required.
-800x|1|Unknown option: -800x
prog.txt|1|Not a program or tape file (.o, .80, .p, .81, .tzx or .wav): prog.txt
CASES

# -h starts nothing: without a display SDL would take over the terminal (its
# text-mode video) and the sound driver would talk on standard error.
mkdir "$scratch/usage"
usage_out=$(cd "$scratch/usage" && env -u DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER TERM=xterm "$vemix" -h 2>"$scratch/usage.err")
[ "$(printf '%s\n' "$usage_out" | head -n 1)" = "vemix $version" ] || fail "vemix -h without a display printed: $(printf '%q' "$usage_out" | head -c 200)"
[ ! -s "$scratch/usage.err" ] || fail "vemix -h wrote to standard error: $(head -c 200 "$scratch/usage.err")"
[ ! -e "$scratch/usage/local" ] || fail "vemix -h created local/"

# A refused command line still creates the local tree (start-up comes first).
for dir in local local/prtout local/savsta local/scnsht local/progrm local/indset; do
  [ -d "$dir" ] || fail "missing $dir after start-up"
done

# A full start needs the generated images; without them this part is skipped.
if ! ls "$build_dir"/data/*.bmp >/dev/null 2>&1; then
  [ "$failures" = 0 ] || exit 1
  echo "images not generated in $build_dir/data: full start skipped"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi
mkdir -p data
cp "$build_dir"/data/*.bmp data/
printf 'zx80' >data/zx80.rom
timeout 3 "$vemix" -w 2>err.txt >out.txt
rc=$?
[ "$rc" = 124 ] || fail "vemix without zx81.rom ended with status $rc instead of running on"
# Named once, by its full path as the screen names it.
count=$(grep -cxF "sdl_zxroms_init: Cannot read from $(pwd -P)/data/zx81.rom" err.txt)
[ "$count" = 1 ] || fail "missing-ROM message printed $count times: $(grep zxroms err.txt)"
grep -q '^PACKAGE_DATA_DIR is ./data$' out.txt || fail "no data directory line on standard output"
# The first start has no configuration to read and, with no setting
# changed, writes none at exit.
grep -q 'vemixrc' err.txt && fail "the first start reports: $(grep vemixrc err.txt)"
[ -e local/vemixrc.4 ] && fail "an unchanged configuration was written at exit"

[ "$failures" = 0 ]
