#!/usr/bin/env bash
# Without the ROM images every test that needs one is skipped with a message
# naming the missing file, and a CI run (CI=true) fails instead of passing
# quietly. Checked for the test binary and for the ROM-needing script tests,
# with VEMIX_ROM_DIR pointing at an empty folder.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
tests="$build_dir/vemix_tests"
[ -x "$tests" ] || { echo "vemix_tests not built in $build_dir"; exit 1; }
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/roms"
export VEMIX_ROM_DIR="$work/roms"
status=0
fail() { echo "FAIL: $*"; status=1; }

# Outside CI: the whole binary passes and the ROM tests are skipped.
(cd "$work" && env -u CI "$tests" >"$work/plain.log" 2>&1) || fail "vemix_tests without ROMs failed outside CI"
skipped=$(grep -c '^\[  SKIPPED \] [A-Za-z].* ([0-9]* ms)$' "$work/plain.log")
[ "$skipped" -gt 0 ] || fail "no test was skipped without the ROMs"
grep -q "ROM image $work/roms/zx81.rom not found" "$work/plain.log" || fail "no skip message names the missing zx81.rom"
grep -q "ROM image $work/roms/zx80.rom not found" "$work/plain.log" || fail "no skip message names the missing zx80.rom"

# Under CI: the same tests fail, each naming its ROM.
if (cd "$work" && CI=true "$tests" >"$work/ci.log" 2>&1); then fail "vemix_tests without ROMs passed with CI=true"; fi
failed=$(grep -c '^\[  FAILED  \] [A-Za-z].* ([0-9]* ms)$' "$work/ci.log")
[ "$failed" = "$skipped" ] || fail "$skipped tests skipped outside CI but $failed failed under CI"
grep -q "is missing (CI=true)" "$work/ci.log" || fail "no CI failure message"

# The script tests that boot the ROMs: 77 outside CI, 1 under CI.
for script in vemix_run vemix_run_load window_xvfb; do
  env -u CI bash "$source_dir/tests/scripts/$script.sh" "$build_dir" "$source_dir" >"$work/$script.log" 2>&1
  rc=$?
  [ "$rc" = 77 ] || fail "$script.sh without ROMs exited $rc outside CI, expected 77: $(cat "$work/$script.log")"
  CI=true bash "$source_dir/tests/scripts/$script.sh" "$build_dir" "$source_dir" >"$work/$script.log" 2>&1
  rc=$?
  [ "$rc" = 1 ] || fail "$script.sh without ROMs exited $rc under CI, expected 1: $(cat "$work/$script.log")"
done

[ "$status" = 0 ] && echo "without ROMs: $skipped tests skipped, the same $failed failed under CI"
exit $status
