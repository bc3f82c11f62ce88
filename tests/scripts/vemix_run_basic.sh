#!/usr/bin/env bash
# vemix-run's BASIC as text: --list of the real programs, --from-text of
# their listings into program files that list the same and run to the same
# screen as the originals, and a refused listing that writes nothing.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
run() { "$runner" --rom-dir "$roms" "$@"; }

# The listing printed for TEST1 is its reference but for the space the
# reference puts after INKEY$ (the ROM prints none), and for three codes of
# the file that would read back as others where the reference has them
# (the letters R of REM and C of CODE, the keyword ** in a string): each is
# its code escape.
as_listed() {
  sed -e '1s/INKEY\$ /INKEY$/' -e '2s/REM REM/REM \\{55}EM/' -e '/^  25 /s/\*\*/\\{216}/g' \
    -e '/^  80 /s/ CODE / \\{40}ODE /' "$programs/zx81/TEST1.listing.txt"
}
run --load "$programs/zx81/TEST1.p" --frames 50 --list >"$work/test1.txt" || fail "--list TEST1"
as_listed | cmp -s - "$work/test1.txt" || fail "TEST1 listing: $(as_listed | diff - "$work/test1.txt" | head -4)"

# --type types TEST1's listing key by key into the machine: it lists as the
# listing it was typed from, but for lines 2 and 4, where a statement's word
# stands in a REM and in a string: the keyboard types it there only as its
# letters, which list with an escape.
run --type "$programs/zx81/TEST1.listing.txt" --list >"$work/typed.txt" || fail "--type TEST1"
grep -v '^   [24] ' "$programs/zx81/TEST1.listing.txt" >"$work/want.txt"
grep -v '^   [24] ' "$work/typed.txt" | cmp -s "$work/want.txt" - ||
  fail "TEST1 typed: $(grep -v '^   [24] ' "$work/typed.txt" | diff "$work/want.txt" - | head -4)"
grep -qxF '   2 REM \{55}EM CODES: 1,40,65,201' "$work/typed.txt" || fail "TEST1 typed: line 2 is $(sed -n 2p "$work/typed.txt")"
# A real ZX80 program listed, typed into a fresh ZX80 and listed again.
run --model zx80 --load "$programs/zx80/zeller.o" --frames 50 --list >"$work/zeller.txt" || fail "--list zeller.o"
run --model zx80 --type "$work/zeller.txt" --list >"$work/zeller_typed.txt" || fail "--type zeller's listing"
cmp -s "$work/zeller.txt" "$work/zeller_typed.txt" ||
  fail "zeller typed: $(diff "$work/zeller.txt" "$work/zeller_typed.txt" | head -4)"
# A line the ROM refuses stays in its edit line: the typing stops there and says so.
printf '10 PRINT "A"\n20 PRINT )\n30 PRINT "B"\n' >"$work/refused.txt"
run --type "$work/refused.txt" --list >"$work/refused_list.txt" 2>"$work/refused.err" && fail "a refused typed line passed"
grep -q "the ROM refused typed line 2" "$work/refused.err" || fail "refused line: $(cat "$work/refused.err")"
[ "$(cat "$work/refused_list.txt")" = '  10 PRINT "A"' ] || fail "refused line: listed $(cat "$work/refused_list.txt")"
printf '10 PRINT "\\{67}"\n' >"$work/untypable.txt"
run --type "$work/untypable.txt" --frames 1 2>"$work/untypable.err" && fail "--type took a code no key types"
grep -q "line 1: code 67 is on no key" "$work/untypable.err" || fail "--type refusal: $(cat "$work/untypable.err")"

# A poke lands after the load: the first letter of line 1's REM, Z, becomes A.
run --load "$programs/zx81/TEST1.p" --poke 0x4082=0x26 --frames 50 --list | head -1 | grep -q '^   1 REM A80 CODE:' ||
  fail "the poke after the load is not in the listing"

# listing, model option, load option, program file, keys that RUN it
check_round_trip() {
  local listing=$1 save=$2 model=$3 original=$4 keys=$5 name out
  name=$(basename "$listing")
  out="$work/out.${save#--save-}"
  run --from-text "$listing" "$save" "$out" || { fail "$name: --from-text refused"; return; }
  run --model "$model" --load "$out" --frames 50 --list >"$work/relisted.txt"
  cmp -s "$listing" "$work/relisted.txt" || fail "$name: listed again: $(diff "$listing" "$work/relisted.txt" | head -4)"
  run --model "$model" --load "$original" --key-start 100 --keys "$keys" --frames 700 --screen >"$work/want.txt"
  run --model "$model" --load "$out" --key-start 100 --keys "$keys" --frames 700 --screen >"$work/got.txt"
  cmp -s "$work/want.txt" "$work/got.txt" || fail "$name: runs to another screen: $(diff "$work/want.txt" "$work/got.txt" | head -4)"
  grep -q '[^ ]' "$work/got.txt" || fail "$name: the run shows nothing"
}
check_round_trip "$programs/zx81/TEST1.listing.txt" --save-p zx81 "$programs/zx81/TEST1.p" "R NEWLINE"
# TEST2's reference is of another revision (and has escapes of its own):
# its file's own listing is taken.
run --load "$programs/zx81/TEST2.p" --frames 50 --list >"$work/test2.txt"
check_round_trip "$work/test2.txt" --save-p zx81 "$programs/zx81/TEST2.p" "R NEWLINE"
run --model zx80 --load "$programs/zx80/zeller.o" --frames 50 --list >"$work/zeller.txt"
check_round_trip "$work/zeller.txt" --save-o zx80 "$programs/zx80/zeller.o" "R NEWLINE WAIT 0 1 SHIFT+V 0 1 SHIFT+V 2 0 2 0 NEWLINE"

# A line that cannot be tokenised: its line and reason, and the file that
# was there is left alone.
printf '10 PRINT "A"\n20 PRINT "B\n' >"$work/bad.txt"
echo kept >"$work/kept.p"
run --from-text "$work/bad.txt" --save-p "$work/kept.p" 2>"$work/err.txt"
[ $? -eq 1 ] || fail "a bad listing is not refused"
grep -q "bad.txt: line 2: a string is not closed" "$work/err.txt" || fail "refusal: $(cat "$work/err.txt")"
[ "$(cat "$work/kept.p")" = kept ] || fail "the refused listing touched the file"
[ "$(ls "$work" | grep -c '^kept')" -eq 1 ] || fail "the refused listing left a file behind"
run --from-text "$work/bad.txt" 2>"$work/err.txt"; [ $? -eq 1 ] || fail "--from-text without a save option"
run --model zx80 --from-text "$work/test1.txt" --save-p "$work/x.p" 2>"$work/err.txt"; [ $? -eq 1 ] || fail "--model zx80 with --save-p"
# One program file of one model: both save options are refused, neither written.
run --from-text "$work/test1.txt" --save-p "$work/both.p" --save-o "$work/both.o" 2>"$work/err.txt"
[ $? -eq 1 ] || fail "--save-p with --save-o accepted"
[ ! -e "$work/both.p" ] && [ ! -e "$work/both.o" ] || fail "--save-p with --save-o wrote a file"
exit $status
