#!/usr/bin/env bash
# The Debian package as a user installs it: its file list and dependencies,
# and the installed vemix command started from another folder, which runs
# the program in the per-user directory with an absolute program file name.
set -u
build_dir=$1
source_dir=$2
if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null; then
  echo "cpack or dpkg-deb missing: package check skipped"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi
scratch=$(mktemp -d)
trap '[ -n "$launcher" ] && kill "$launcher" 2>/dev/null; wait; rm -rf "$scratch"' EXIT
launcher=""
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Running and not yet ended (an ended child stays a zombie until it is waited for).
alive() { [ -r "/proc/$1/status" ] && ! grep -q '^State:[[:space:]]*Z' "/proc/$1/status"; }

if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$scratch/pkg" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
deb=$(ls "$scratch"/pkg/vemix_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no package built"; exit 1; }

dpkg-deb -f "$deb" Depends | grep -q 'libsdl1.2debian' || fail "Depends does not name SDL 1.2: $(dpkg-deb -f "$deb" Depends)"
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
files=$(cd "$root" && find . -type f | sort)
expected=$(printf '%s\n' ./usr/bin/vemix ./usr/libexec/vemix/vemix ./usr/share/man/man6/vemix.6 \
  ./usr/share/vemix/data/{vemixicons,zx80font,zx80kybd,zx81font,zx81kybd,zx82font}.bmp | sort)
[ "$files" = "$expected" ] || fail "package files differ:"$'\n'"$files"
if command -v man >/dev/null; then
  man -l "$root/usr/share/man/man6/vemix.6" 2>/dev/null | grep -q "ZX80 and ZX81" || fail "the man page does not render"
fi

# Started from a folder of programs, with a relative program file name.
export XDG_DATA_HOME="$scratch/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
mkdir -p "$scratch/programs" "$XDG_DATA_HOME/vemix/data"
# The user's own ROM images, where the README tells them to go.
cp "${VEMIX_ROM_DIR:-$source_dir/../shared/roms}"/zx8?.rom "$XDG_DATA_HOME/vemix/data/" 2>/dev/null
cp "$source_dir/../shared/programs/zx81/hello.p" "$scratch/programs/" 2>/dev/null || : >"$scratch/programs/hello.p"
(cd "$scratch/programs" && exec "$root/usr/bin/vemix" -w hello.p >"$scratch/out.txt" 2>&1) &
launcher=$!
pid=""
for _ in $(seq 50); do
  pid=$(pgrep -f "^$root/usr/libexec/vemix/vemix" | head -n 1)
  [ -n "$pid" ] && break
  sleep 0.1
done
if [ -z "$pid" ]; then
  fail "the installed program did not start: $(cat "$scratch/out.txt")"
else
  user_dir="$XDG_DATA_HOME/vemix"
  [ "$(readlink -f /proc/$pid/cwd)" = "$(readlink -f "$user_dir")" ] || fail "runs in $(readlink -f /proc/$pid/cwd), not $user_dir"
  args=$(tr '\0' ' ' </proc/$pid/cmdline)
  [ "$args" = "$root/usr/libexec/vemix/vemix -w $scratch/programs/hello.p " ] || fail "program started as: $args"
  [ -d "$user_dir/local" ] || fail "no local/ in $user_dir"
  for image in vemixicons zx80font zx80kybd zx81font zx81kybd zx82font; do
    [ -r "$user_dir/data/$image.bmp" ] || fail "data/$image.bmp not reachable in $user_dir"
  done
fi
# A terminated program ends within a few seconds.
kill "$launcher" 2>/dev/null
for _ in $(seq 50); do
  alive "$launcher" || break
  sleep 0.1
done
if alive "$launcher"; then
  fail "the program did not end when terminated"
  kill -9 "$launcher"
fi
wait "$launcher" 2>/dev/null
launcher=""
[ "$failures" = 0 ]
