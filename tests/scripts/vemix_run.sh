#!/usr/bin/env bash
# vemix-run: boots the real ROMs headless, types commands and checks the
# screen text, the PBM picture and the refusal of bad options.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"

# expect_rows NAME ROW TEXT [ROW TEXT ...] -- vemix-run arguments
# Runs vemix-run --screen and compares the given 1-based rows, trailing
# spaces removed.
expect_rows() {
  local name=$1; shift
  local checks=()
  while [ "$1" != "--" ]; do checks+=("$1" "$2"); shift 2; done
  shift
  if ! "$runner" --rom-dir "$roms" --screen "$@" >"$work/screen.txt" 2>"$work/err.txt"; then
    fail "$name: vemix-run failed: $(cat "$work/err.txt")"; return
  fi
  [ "$(wc -l <"$work/screen.txt")" -eq 24 ] || fail "$name: not 24 rows"
  local i
  for ((i = 0; i < ${#checks[@]}; i += 2)); do
    local got
    got=$(sed -n "${checks[i]}p" "$work/screen.txt" | sed 's/ *$//')
    [ "$got" = "${checks[i+1]}" ] || fail "$name: row ${checks[i]} is '$got', expected '${checks[i+1]}'"
  done
}

expect_rows "ZX81 boot" 1 "" 24 "k" -- --frames 200
expect_rows "ZX81 PRINT 1+1" 1 "2" 2 "" 24 "0/0" -- --keys "P 1 SHIFT+K 1 NEWLINE"
expect_rows "ZX81 1K PRINT 1+1" 1 "2" 24 "0/0" -- --ram 1 --keys "p 1 shift+k 1 newline"
expect_rows "ZX81 program" 1 "HI" 24 "0/10" -- --gap 20 --keys "1 0 P SHIFT+P H I SHIFT+P NEWLINE WAIT R NEWLINE"
expect_rows "ZX80 boot" 24 "k" -- --model zx80 --frames 100
expect_rows "ZX80 PRINT 1+1" 1 "2" -- --model zx80 --keys "O 1 SHIFT+K 1 NEWLINE"

# The picture window as a raw PBM: header, then 200 rows of 40 bytes.
if "$runner" --rom-dir "$roms" --pbm "$work/boot.pbm" --frames 200; then
  [ "$(head -c 11 "$work/boot.pbm" | tr '\n' ' ')" = "P4 320 200 " ] || fail "PBM header"
  [ "$(stat -c %s "$work/boot.pbm")" -eq $((11 + 200 * 40)) ] || fail "PBM size"
  # The K cursor's inverse cell puts ink into the picture.
  [ "$(tail -c 8000 "$work/boot.pbm" | tr -d '\000' | wc -c)" -gt 0 ] || fail "PBM has no ink"
else
  fail "PBM run failed"
fi

# The picture with its border as a raw PPM: header, then 200 rows of 320
# RGB pixels. The Chroma 81 programs of the machine checks show in colour
# with --chroma on (the attribute program's border red) and in black and
# white without.
colour_program="$build_dir/tests/machine/chroma_attributes.p"
if [ -f "$colour_program" ]; then
  for chroma in on off; do
    "$runner" --rom-dir "$roms" --chroma $chroma --load "$colour_program" --frames 100 --ppm "$work/colour.ppm" ||
      fail "--ppm run with --chroma $chroma failed"
    [ "$(head -c 15 "$work/colour.ppm" | tr '\n' ' ')" = "P6 320 200 255 " ] || fail "PPM header"
    [ "$(stat -c %s "$work/colour.ppm")" -eq $((15 + 320 * 200 * 3)) ] || fail "PPM size"
    corner=$(tail -c +16 "$work/colour.ppm" | head -c 3 | od -An -tx1 | tr -d ' ')
    [ "$corner" = "$([ $chroma = on ] && echo c00000 || echo ffffff)" ] || fail "--chroma $chroma: border $corner"
  done
fi

"$runner" --rom-dir "$roms" --frames 100 --bench >"$work/bench.txt" || fail "--bench run failed"
grep -q "frames/s" "$work/bench.txt" && grep -q "real time" "$work/bench.txt" || fail "--bench report: $(cat "$work/bench.txt")"

# The board options reach the machine: a byte stored at 0x2000 stays there
# only with RAM at 8-16 KiB.
for lowram in on off; do
  "$runner" --rom-dir "$roms" --frames 10 --wrx off --chr128 on --lowram $lowram --poke 0x2000=0x5A \
    --dump 0x2000:1 >"$work/dump.txt" || fail "--lowram $lowram run failed"
  stored=$(grep -c '^2000: 5a' "$work/dump.txt")
  [ "$stored" = "$([ $lowram = on ] && echo 1 || echo 0)" ] || fail "--lowram $lowram: $(cat "$work/dump.txt")"
done

"$runner" --help >"$work/help.txt" || fail "--help status"
grep -q -- "--keys" "$work/help.txt" && grep -q "lower case" "$work/help.txt" || fail "--help text"

# Refusals: status 1 and a message on standard error, without waiting on
# a pipe (the timeout's status 124 would show a wait).
refuse() {
  local name=$1; shift
  timeout 20 "$runner" "$@" >/dev/null 2>"$work/err.txt"
  local rc=$?
  [ "$rc" = 1 ] || { fail "$name: status $rc, expected 1"; return; }
  [ -s "$work/err.txt" ] || fail "$name: no message"
}
mkfifo "$work/pipe.pbm"
mkdir "$work/dir.pbm" "$work/piped-roms"
mkfifo "$work/piped-roms/zx81.rom"
refuse "unknown key" --rom-dir "$roms" --keys "P FOO"
refuse "RAM size 5" --rom-dir "$roms" --ram 5
refuse "model zx82" --rom-dir "$roms" --model zx82
refuse "frames not a number" --rom-dir "$roms" --frames 12x
refuse "missing ROM directory" --rom-dir "$work/none"
refuse "unknown option" --rom-dir "$roms" --colour
refuse "WRX neither on nor off" --rom-dir "$roms" --wrx yes
refuse "--chroma without on or off" --rom-dir "$roms" --frames 1 --chroma yes
refuse "unwritable PBM" --rom-dir "$roms" --frames 10 --pbm "$work/none/x.pbm"
refuse "PBM to a pipe" --rom-dir "$roms" --frames 10 --pbm "$work/pipe.pbm"
refuse "PBM to a directory" --rom-dir "$roms" --frames 10 --pbm "$work/dir.pbm"
refuse "ROM image that is a pipe" --rom-dir "$work/piped-roms" --frames 10
[ -p "$work/pipe.pbm" ] && [ -d "$work/dir.pbm" ] || fail "a refused PBM target was replaced"

exit $status
