#!/usr/bin/env bash
# The processor against a public peer core on a CP/M exerciser, side by
# side: builds anotherlin/z80emu's CP/M runner from ../shared/peers into the
# build tree (never into the product), then runs it and this project's
# cpm-run alternately, pair after pair, on the same program, and prints each
# pair's times and the median of the peer's time over ours (above 1: ours is
# the faster).
#
#   tools/peer-bench.sh [--build DIR] [--pairs N] [FILE.com]
#
# DIR is a Release build holding cpm-run (default build/), N the pairs
# (default 5), FILE the program (default ../shared/z80tests/zexdoc.com).
# Without the peer's sources it says so and ends with status 0.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build
pairs=5
program=../shared/z80tests/zexdoc.com
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    -*) echo "usage: $0 [--build DIR] [--pairs N] [FILE.com]" >&2; exit 1 ;;
    *) program=$1; shift ;;
  esac
done
peers=${VEMIX_PEERS_DIR:-../shared/peers}
if [ ! -f "$peers/z80emu_cpm.c" ] || [ ! -f "$peers/z80emu/z80emu.c" ]; then
  echo "peer-bench: the peer core is missing ($peers/z80emu_cpm.c, $peers/z80emu/): nothing compared"
  exit 0
fi
[ -x "$build/cpm-run" ] || { echo "peer-bench: $build/cpm-run not built" >&2; exit 1; }
[ -f "$program" ] || { echo "peer-bench: $program not found" >&2; exit 1; }

# Built as its README says its authors build it.
peer=$build/peers/z80emu_cpm
mkdir -p "$build/peers"
gcc -O2 -fomit-frame-pointer -I "$peers/z80emu" -o "$peer" "$peers/z80emu_cpm.c" "$peers/z80emu/z80emu.c"

# Seconds of wall time that a command takes, its output dropped.
seconds() {
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1 || { echo "peer-bench: $1 failed on $program" >&2; exit 1; }
  end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}

ratios=()
echo "$(basename "$program"), $pairs pairs, alternating:"
for n in $(seq "$pairs"); do
  ours=$(seconds "$build/cpm-run" "$program")
  theirs=$(seconds "$peer" "$program")
  ratio=$(echo "$theirs / $ours" | bc -l)
  ratios+=("$ratio")
  printf '  pair %d: vemix %.2f s, z80emu %.2f s, ratio %.3f\n' "$n" "$ours" "$theirs" "$ratio"
done
median=$(printf '%s\n' "${ratios[@]}" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}')
printf 'median ratio (z80emu time / vemix time): %.3f\n' "$median"
