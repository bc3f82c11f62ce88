#!/usr/bin/env bash
# The Debian package as a user installs it: its file list, versioned
# dependencies and maintainer, lintian's verdict, and the installed vemix
# command started from a folder of programs: the program runs in the
# per-user directory, with absolute program file names, a 640 x 480 window
# unless the command line chooses the screen, and the folder of the
# programs named to it; a relative HOME and a pipe planted among the images
# are refused at once.
set -u
build_dir=$1
source_dir=$2
if ! command -v cpack >/dev/null || ! command -v dpkg-deb >/dev/null || ! command -v lintian >/dev/null; then
  echo "cpack, dpkg-deb or lintian missing: package check skipped"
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

depends=$(dpkg-deb -f "$deb" Depends)
for library in libsdl1.2debian libc6 libstdc++6; do
  [[ ", $depends" == *", $library (>= "[0-9]* ]] || fail "Depends has no version of $library: $depends"
done
maintainer=$(dpkg-deb -f "$deb" Maintainer)
case $maintainer in
  *@localhost* | *'<>'* | '') fail "no real maintainer: '$maintainer'" ;;
esac

# lintian: no error, and every warning is one the README explains.
lintian "$deb" >"$scratch/lintian.txt" 2>/dev/null
cat "$scratch/lintian.txt"
grep -q '^E: ' "$scratch/lintian.txt" && fail "lintian reports errors"
while read -r tag; do
  grep -q -- "$tag" "$source_dir/README.md" || fail "lintian warning $tag is not explained in the README"
done < <(sed -n 's/^W: [^:]*: \([^ ]*\).*/\1/p' "$scratch/lintian.txt" | sort -u)

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
files=$(cd "$root" && find . -type f | sort)
expected=$(printf '%s\n' ./usr/bin/vemix ./usr/bin/vemix-run ./usr/libexec/vemix/vemix ./usr/share/man/man6/vemix.6.gz \
  ./usr/share/man/man1/vemix-run.1.gz \
  ./usr/share/applications/vemix.desktop ./usr/share/doc/vemix/{copyright,changelog.gz} \
  ./usr/share/icons/hicolor/{32x32,64x64,128x128}/apps/vemix.png \
  ./usr/share/vemix/data/{vemix,vemixicons,zx80font,zx80kybd,zx81font,zx81kybd,zx82font}.bmp | sort)
[ "$files" = "$expected" ] || fail "package files differ:"$'\n'"$files"
if command -v man >/dev/null; then
  man -l "$root/usr/share/man/man6/vemix.6.gz" 2>/dev/null | grep -q "ZX80 and ZX81" || fail "the man page does not render"
fi
"$root/usr/bin/vemix-run" --help | grep -q -- '--load FILE' || fail "the installed vemix-run does not run"
grep -qx 'Categories=Game;Emulator;' "$root/usr/share/applications/vemix.desktop" || fail "the desktop entry has other categories"
grep -q 'License: ' "$root/usr/share/doc/vemix/copyright" || fail "the copyright file names no licence"

export XDG_DATA_HOME="$scratch/xdg" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
programs="$scratch/programs"
user_dir="$XDG_DATA_HOME/vemix"
mkdir -p "$programs" "$user_dir/data"
# The user's own ROM images, where the README tells them to go.
cp "${VEMIX_ROM_DIR:-$source_dir/../shared/roms}"/zx8?.rom "$user_dir/data/" 2>/dev/null
cp "$source_dir/../shared/programs/zx81/hello.p" "$programs/" 2>/dev/null || : >"$programs/hello.p"
cp "$programs/hello.p" "$programs/-dash.p"
mkdir -p "$scratch/elsewhere"
cp "$programs/hello.p" "$scratch/elsewhere/far.p"
installed="$root/usr/libexec/vemix/vemix"

# stop: the running command ends within a few seconds of a SIGTERM.
stop() {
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
}

# The installed command started in the folder of programs with the given
# arguments | the arguments the program must see | its program folder.
cases="-w hello.p|-w $programs/hello.p|$programs
|-w -640x480|$programs
-f|-f|$programs
-800x480 -dash.p|-800x480 $programs/-dash.p|$programs
-w $programs/hello.p|-w $programs/hello.p|$programs
../elsewhere/far.p|-w -640x480 $programs/../elsewhere/far.p|$programs/../elsewhere"
while IFS='|' read -r given wanted folder; do
  # shellcheck disable=SC2086  # the arguments are words
  (cd "$programs" && exec "$root/usr/bin/vemix" $given >"$scratch/out.txt" 2>&1) &
  launcher=$!
  pid=""
  for _ in $(seq 50); do
    pid=$(pgrep -f "^$installed" | head -n 1)
    [ -n "$pid" ] && break
    sleep 0.1
  done
  if [ -z "$pid" ]; then
    fail "'$given': the installed program did not start: $(cat "$scratch/out.txt")"
  else
    [ "$(readlink -f /proc/$pid/cwd)" = "$(readlink -f "$user_dir")" ] || fail "'$given': runs in $(readlink -f /proc/$pid/cwd), not $user_dir"
    args=$(tr '\0' ' ' </proc/$pid/cmdline)
    [ "$args" = "$installed $wanted " ] || fail "'$given': program started as: $args"
    seen=$(tr '\0' '\n' </proc/$pid/environ | sed -n 's/^VEMIX_PROGRAM_DIR=//p')
    [ "$seen" = "$folder" ] || fail "'$given': the program folder is '$seen', not $folder"
  fi
  stop
done <<<"$cases"
[ -d "$user_dir/local" ] || fail "no local/ in $user_dir"
for image in vemix vemixicons zx80font zx80kybd zx81font zx81kybd zx82font; do
  [ -r "$user_dir/data/$image.bmp" ] || fail "data/$image.bmp not reachable in $user_dir"
done

# A relative HOME is refused, as a relative XDG_DATA_HOME is ignored.
out=$(cd "$programs" && timeout 10 env -u XDG_DATA_HOME HOME=relative "$root/usr/bin/vemix" 2>&1)
status=$?
[ "$status" = 1 ] && echo "$out" | grep -q 'HOME' || fail "a relative HOME: status $status, '$out'"
[ -e "$programs/relative" ] && fail "a relative HOME made $programs/relative"

# A pipe among the images ends the start with a message instead of a hang.
rm -f "$user_dir/data/zx82font.bmp"
mkfifo "$user_dir/data/zx82font.bmp"
timeout 10 "$root/usr/bin/vemix" -w >"$scratch/out.txt" 2>&1
status=$?
[ "$status" = 1 ] && grep -q 'zx82font.bmp' "$scratch/out.txt" || fail "a pipe as data/zx82font.bmp: status $status, $(cat "$scratch/out.txt")"
[ "$failures" = 0 ]
