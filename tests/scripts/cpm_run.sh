#!/usr/bin/env bash
# cpm-run: assembles the CP/M test programs and checks their console output;
# the flag exerciser's CRCs must match the independent model.
set -u
build_dir=$1
source_dir=$2
cpm_dir="$source_dir/tests/tools/cpm"
runner="$build_dir/cpm-run"

[ -x "$runner" ] || { echo "cpm-run not built"; exit 1; }
# Outside CI a missing tool skips the check; CI installs every tool.
skip() { echo "$1"; [ "${CI:-}" = "true" ] && exit 1; exit 77; }
command -v python3 >/dev/null || skip "skipped: python3 missing"
if command -v pasmo >/dev/null; then
  assemble() { pasmo "$1" "$2"; }
elif command -v z80asm >/dev/null; then
  assemble() { z80asm -o "$2" "$1"; }
else
  skip "skipped: no Z80 assembler (pasmo or z80asm)"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

assemble "$cpm_dir/hello.asm" "$work/hello.com" || exit 1
if ! "$runner" "$work/hello.com" >"$work/hello.out" 2>"$work/hello.err"; then
  echo "hello.com: cpm-run failed"; status=1
fi
printf 'hello, cp/m!\n' | cmp -s - "$work/hello.out" || { echo "hello.com: wrong output"; cat "$work/hello.out"; status=1; }
grep -q "T-states" "$work/hello.err" || { echo "hello.com: no T-state report on stderr"; status=1; }

assemble "$cpm_dir/flagcrc.asm" "$work/flagcrc.com" || exit 1
"$runner" "$work/flagcrc.com" 2>/dev/null | tr -d '\r' >"$work/flagcrc.out"
python3 "$cpm_dir/flagcrc_ref.py" >"$work/flagcrc.ref"
if ! diff "$work/flagcrc.ref" "$work/flagcrc.out"; then
  echo "flagcrc.com: CRCs differ from the model (left: model, right: emulator)"
  status=1
fi

# A program that never returns stops at --max-tstates with status 1.
printf '\x18\xfe' >"$work/loop.com"  # JR to itself
timeout 20 "$runner" --max-tstates 1000000 "$work/loop.com" >/dev/null 2>"$work/loop.err"
rc=$?
[ "$rc" = 1 ] || { echo "endless program: status $rc, expected 1"; status=1; }
grep -q "without returning" "$work/loop.err" || { echo "endless program: $(cat "$work/loop.err")"; status=1; }
"$runner" --max-tstates 100000 "$work/hello.com" >/dev/null 2>&1 || { echo "hello.com fails within its limit"; status=1; }

# Refused without running: missing, a directory, a pipe (which must not
# hold the run), and bad arguments.
mkdir "$work/folder.com"
mkfifo "$work/pipe.com"
for args in "$work/missing.com" "$work/folder.com" "$work/pipe.com" "--max-tstates 0 $work/hello.com" \
            "--max-tstates 12x $work/hello.com" "--max-tstates" "" "$work/hello.com $work/hello.com"; do
  # shellcheck disable=SC2086
  timeout 20 "$runner" $args >/dev/null 2>&1
  rc=$?
  [ "$rc" = 1 ] || { echo "cpm-run $args: status $rc, expected 1"; status=1; }
done
exit $status
