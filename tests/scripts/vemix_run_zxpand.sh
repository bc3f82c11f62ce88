#!/usr/bin/env bash
# vemix-run's ZXpand+ options reach the machine: --zxpand (the presence
# test and the identity), --zxpand-ram (where the bank of 8 KiB lies at
# power-on), --zxpand-autoload (menu.p from the card), --zxpand-ramtop
# (RAMTOP after the ROM's memory test) and --zxpand-dir (the card); bad
# values are refused.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
zx="$build_dir/tests/zxpand"
[ -f "$zx/zxpand_identify.p" ] || { echo "skipped: the ZXpand+ programs are not built (is pasmo installed?)"; exit 77; }
card="$work/card"
mkdir "$card"

# row1 NAME EXPECTED -- vemix-run arguments: the screen's first row.
row1() {
  local name=$1 expected=$2
  shift 3
  local got
  got=$("$runner" --rom-dir "$roms" --screen "$@" 2>"$work/err.txt" | sed -n 1p | sed 's/ *$//')
  [ "$got" = "$expected" ] || fail "$name: first row '$got', expected '$expected' $(cat "$work/err.txt")"
}

row1 "identify" "0F F0 05" -- --zxpand on --zxpand-dir "$card" --load "$zx/zxpand_identify.p" --frames 100
row1 "RAM at 16-48K" "D3 00 40 D3 00 40 AA" -- --zxpand on --zxpand-ram 16-48 --zxpand-dir "$card" \
  --load "$zx/zxpand_map.p" --frames 100
cp "$zx/zxpand_identify.p" "$card/MENU.P"
row1 "menu.p autoload" "0F F0 05" -- --zxpand on --zxpand-autoload on --zxpand-dir "$card" --frames 400
row1 "no autoload" "" -- --zxpand on --zxpand-dir "$card" --frames 400

"$runner" --rom-dir "$roms" --zxpand on --zxpand-ramtop 20 --frames 200 --dump 0x4004:2 >"$work/dump.txt" \
  || fail "--zxpand-ramtop run failed"
grep -q '^4004: 00 50' "$work/dump.txt" || fail "--zxpand-ramtop 20: $(cat "$work/dump.txt")"

for bad in "--zxpand maybe" "--zxpand-ram 8-48" "--zxpand-ramtop 16" "--zxpand-ramtop 49" "--zxpand-autoload 1"; do
  # shellcheck disable=SC2086
  if "$runner" --rom-dir "$roms" $bad --frames 1 >/dev/null 2>"$work/err.txt"; then fail "$bad accepted"; fi
  [ -s "$work/err.txt" ] || fail "$bad: no message"
done
exit $status
