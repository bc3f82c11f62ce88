#!/usr/bin/env bash
# vemix-run and tapes: every ZX81 program written with --save-wav and
# --save-tzx loads back to the memory its program file gives, --tape-info
# describes what was written, and a tape that cannot give a program is
# refused with the file, the place on the tape and the reason.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
programs="$programs/zx81"

# The bytes SAVE sends: 0x4009 up to E_LINE (a file may hold more after).
e_line() { od -An -tu1 -j11 -N2 "$1" | awk '{print $1 + 256 * $2}'; }

for program in "$programs"/*.p; do
  name=$(basename "$program" .p)
  "$runner" --rom-dir "$roms" --load "$program" --frames 0 --save-wav "$work/$name.wav" --save-tzx "$work/$name.tzx" \
    2>"$work/err.txt" || { fail "$name: writing the tapes: $(cat "$work/err.txt")"; continue; }
  length=$(( $(e_line "$program") - 0x4000 ))
  for file in "$program" "$work/$name.wav" "$work/$name.tzx"; do
    "$runner" --rom-dir "$roms" --load "$file" --frames 0 --dump "0x4000:$length" >"$work/$(basename "$file").dump" \
      2>"$work/err.txt" || fail "$(basename "$file"): load: $(cat "$work/err.txt")"
    "$runner" --rom-dir "$roms" --load "$file" --frames 300 --screen >"$work/$(basename "$file").screen" 2>/dev/null
  done
  for kind in wav tzx; do
    cmp -s "$work/$name.p.dump" "$work/$name.$kind.dump" || fail "$name.$kind: memory differs from $name.p"
    cmp -s "$work/$name.p.screen" "$work/$name.$kind.screen" || fail "$name.$kind: screen differs from $name.p"
  done
  upper=$(echo "$name" | tr '[:lower:]' '[:upper:]')
  "$runner" --tape-info "$work/$name.wav" | grep -q "^program \"$upper\": $((length - 9)) bytes from 5.0 s, 0 bits" \
    || fail "$name.wav: --tape-info: $("$runner" --tape-info "$work/$name.wav")"
done

[ "$("$runner" --tape-info "$work/hello.tzx")" = 'block 1: 0x20 pause 5000 ms
block 2: 0x19 generalised data, 7768 symbols, pause 0 ms
program "HELLO": 966 bytes from block 2, 0 bits decided by their length' ] \
  || fail "hello.tzx: --tape-info: $("$runner" --tape-info "$work/hello.tzx")"

# A recording cut short: the message names the file and the second at
# which the data stops; the machine starts empty and the run fails.
head -c $((44 + 2 * 44100 * 6)) "$work/TEST1.wav" >"$work/cut.wav"
"$runner" --rom-dir "$roms" --load "$work/cut.wav" --screen >"$work/screen.txt" 2>"$work/err.txt"
rc=$?
[ "$rc" = 1 ] || fail "cut.wav: status $rc"
[ "$(cat "$work/err.txt")" = "sdl_load_file: $work/cut.wav the program from 5.0 s (\"TEST1\"): its data ends early at 6.0 s" ] \
  || fail "cut.wav: '$(cat "$work/err.txt")'"
[ "$(sed -n 24p "$work/screen.txt" | sed 's/ *$//')" = "k" ] || fail "cut.wav: machine not empty"

"$runner" --rom-dir "$roms" --save-wav "$work/x.wav" 2>"$work/err.txt" && fail "--save-wav without --load succeeded"
[ ! -e "$work/x.wav" ] || fail "--save-wav without --load wrote a file"

exit $status
