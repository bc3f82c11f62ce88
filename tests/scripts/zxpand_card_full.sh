#!/usr/bin/env bash
# The ZXpand+'s card on a full disk and in a read-only folder: a program
# writing a 40 KiB file (zxpand_big_save.p) is told the write failed, the
# old file of that name stays as it was, no temporary file is left, and
# nothing outside the card's folder changes. The disk is a tmpfs of 64 KiB
# holding a 32 KiB BIG.BIN, the read-only folder a tmpfs mounted read-only,
# both in a mount namespace of the test's own (unshare), so the test needs
# no privileges. The screens are written to tests/zxpand/ of the build.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
program="$build_dir/tests/zxpand/zxpand_big_save.p"
[ -f "$program" ] || { echo "skipped: $program not built (is pasmo installed?)"; exit 77; }

# Every entry below a folder with its kind, size, mode and the files'
# checksums, the card left out.
outside() { (cd "$1" && find . -path ./disk/card -prune -o -type f -print0 | sort -z | xargs -0 -r md5sum; \
  find . -path ./disk/card -prune -o -printf '%p %y %s %m\n' | sort); }

# run_case NAME EXPECTED_ROW1 [ro] -- in a fresh tmpfs at $area/disk, with
# a file beside it in $area and one beside the card on the disk.
area="$work/area"
run_case() {
  local name=$1 expected=$2 readonly=${3:-}
  local disk="$area/disk"
  mkdir -p "$disk"
  echo "beside the disk" >"$area/beside.txt"
  mount -t tmpfs -o size=64k tmpfs "$disk" || { fail "$name: cannot mount a tmpfs"; return; }
  mkdir "$disk/card"
  head -c 32768 /dev/urandom >"$disk/card/big.bin"
  echo "beside the card" >"$disk/beside.txt"
  local old
  old=$(md5sum <"$disk/card/big.bin")
  [ -n "$readonly" ] && mount -o remount,ro "$disk"
  local before
  before=$(outside "$area")
  "$runner" --rom-dir "$roms" --zxpand on --zxpand-dir "$disk/card" --load "$program" --frames 300 --screen \
    --pbm "$build_dir/tests/zxpand/${name// /_}.pbm" \
    >"$work/screen.txt" 2>"$work/err.txt" || fail "$name: vemix-run failed: $(cat "$work/err.txt")"
  local got
  got=$(sed -n 1p "$work/screen.txt" | sed 's/ *$//')
  [ "$got" = "$expected" ] || fail "$name: the program shows '$got', expected '$expected'"
  [ "$(md5sum <"$disk/card/big.bin")" = "$old" ] || fail "$name: the old BIG.BIN was changed"
  [ "$(ls -A "$disk/card")" = "big.bin" ] || fail "$name: the card holds $(ls -A "$disk/card" | tr '\n' ' ')"
  [ "$(outside "$area")" = "$before" ] || fail "$name: something outside the card changed"
  umount "$disk"
}

if [ "${3:-}" != "--inside" ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "skipped: no mount namespace (unshare -rm) to make a full or read-only disk in"
    exit 77
  fi
  trap - EXIT
  unshare -rm bash "$0" "$build_dir" "$source_dir" --inside
  inner=$?
  rm -rf "$work"
  exit $inner
fi

# The open succeeds, the first write that finds the disk full fails (0x41)
# and so does the close, which then leaves the old file.
run_case "full disk" "40 41 41"
# The folder cannot be written: the open is refused (0x4A), and the writes
# and the close find no file open (0x49).
run_case "read-only folder" "4A 49 49" ro
exit $status
