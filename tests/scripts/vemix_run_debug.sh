#!/usr/bin/env bash
# vemix-run's debugger: a break at the ROM's keyboard scan with the
# registers, the exit status of a break never reached, the trace of the
# ZX81's start-up against a golden file, pokes seen by a dump, the dump's
# and the disassembly's lines, and the refusal of bad numbers.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
run() { "$runner" --rom-dir "$roms" "$@" >"$work/out.txt" 2>"$work/err.txt"; }

# The ZX81's keyboard scan (KEYBOARD at 02BB) is first reached once the
# start-up has cleared the display; the run stops there.
run --frames 200 --break 0x02BB --break '$0AAA' --screen
[ $? -eq 0 ] || fail "break at the keyboard scan: status $?, $(cat "$work/err.txt")"
grep -q '^Break at 02BB, frame [0-9]*, T-state [0-9]*$' "$work/out.txt" || fail "break line: $(head -1 "$work/out.txt")"
grep -q '^AF=[0-9A-F]\{4\} BC=[0-9A-F]\{4\} DE=[0-9A-F]\{4\} HL=[0-9A-F]\{4\} IX=[0-9A-F]\{4\} IY=4000 SP=[0-9A-F]\{4\} PC=02BB$' "$work/out.txt" ||
  fail "main registers: $(sed -n 2p "$work/out.txt")"
grep -q "^AF'=[0-9A-F]\{4\} BC'=[0-9A-F]\{4\} DE'=[0-9A-F]\{4\} HL'=[0-9A-F]\{4\}$" "$work/out.txt" || fail "alternate registers"
grep -q '^I=1E R=[0-9A-F]\{2\} IFF1=[01] IFF2=[01] IM=1$' "$work/out.txt" || fail "I R IFF IM: $(sed -n 4p "$work/out.txt")"
# The end-of-run outputs follow the registers.
[ "$(wc -l <"$work/out.txt")" -eq $((4 + 24)) ] || fail "the screen does not follow the registers"

# A break inside the display file's characters is no instruction: never hit.
run --frames 60 --break 0x7FFF
[ $? -eq 3 ] || fail "a break never reached ends with status 3"

# The first 1,000 instructions of the ZX81's start-up.
run --frames 1 --trace "$work/trace.txt" --trace-limit 1000 || fail "trace run failed: $(cat "$work/err.txt")"
cmp -s "$work/trace.txt" "$source_dir/tests/data/zx81_startup_trace.txt" ||
  fail "start-up trace differs: $(diff "$work/trace.txt" "$source_dir/tests/data/zx81_startup_trace.txt" | head -4)"

# A limit of 0 writes an empty trace in place of an older one.
run --frames 1 --trace "$work/trace.txt" --trace-limit 0 || fail "trace of 0 lines failed: $(cat "$work/err.txt")"
[ -f "$work/trace.txt" ] && [ ! -s "$work/trace.txt" ] || fail "a trace of 0 lines leaves the older trace"

# Pokes land before the first frame; two frames later the ROM's memory
# test has not reached 7000 yet.
run --frames 2 --poke 0x7000=0x41 --poke '$7001=255' --poke 28674=7 --dump 0x7000:3 --dump 0x1E00:18
# 41 and ff are no characters (a function's and a keyword's codes); 07 is a
# block graphic.
[ "$(sed -n 1p "$work/out.txt")" = "7000: 41 ff 07                                         ..▛" ] ||
  fail "dump of the pokes: '$(sed -n 1p "$work/out.txt")'"
# The ROM's character set at 1E00: the space's and the first graphic's
# patterns, read as codes (00 a space, f0 none, 0f the question mark).
[ "$(sed -n 2p "$work/out.txt")" = "1e00: 00 00 00 00 00 00 00 00 f0 f0 f0 f0 00 00 00 00          ....    " ] ||
  fail "dump line: '$(sed -n 2p "$work/out.txt")'"
[ "$(sed -n 3p "$work/out.txt")" = "1e10: 0f 0f                                            ??" ] ||
  fail "short dump line: '$(sed -n 3p "$work/out.txt")'"

run --frames 1 --disasm 0:8
printf '%s\n' "0000  D3 FD        OUT (\$FD),A" "0002  01 FF 7F     LD BC,\$7FFF" "0005  C3 CB 03     JP \$03CB" >"$work/want.txt"
cmp -s "$work/out.txt" "$work/want.txt" || fail "disassembly: $(cat "$work/out.txt")"

for bad in "--break 0x10000" "--break 12z" "--break -1" "--dump 0xFFF0:0x20" "--dump 100" "--dump 0:0" \
           "--poke 0x4000=256" "--poke 0x4000" "--disasm \$:4" "--trace-limit x"; do
  # shellcheck disable=SC2086
  run --frames 1 $bad
  [ $? -eq 1 ] || fail "$bad accepted"
  grep -q "^vemix-run: Invalid" "$work/err.txt" || fail "$bad: $(cat "$work/err.txt")"
done
exit $status
