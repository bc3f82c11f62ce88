#!/usr/bin/env bash
# The handheld release as an owner copies it to the card. Builds both files
# (tools/release-handheld.sh), lists them and checks that they hold what
# they must, then runs their program under qemu-mipsel from a scratch card
# with SDL's dummy video and disk audio drivers, as the menus start it, in a
# user and mount namespace where the card's local/ is /usr/local (as Dingux
# mounts it) and the unpacked OPK is read-only (as OpenDingux mounts it):
# - the OPK's, started in its folder by the desktop entry's Exec, with HOME
#   a folder of the card:
#   - first start, nothing in HOME: it works in HOME/.vemix, makes data/
#     there for the ROM images and says that the ZX81's is missing there;
#   - with the ROM image in HOME/.vemix/data and an older version's
#     configuration in HOME/.vemix/local, given a program file as %f gives
#     it (its absolute path);
# - the zip's, unpacked at the card's root and started by the gmenu2x
#   link's exec in its workdir, with the ROM image in the package's data/,
#   an older configuration in its local/ and the link's params given a
#   program of its selectordir as [selFullPath].
# Given a program, the program must have loaded it (the path of the last
# program loaded, read from the program's memory, is the file's) and have
# its file selector in the file's folder; each run must end with status 0
# on SIGTERM, and the configuration must be written anew in the writable
# folder (an older one is what makes it write: one no setting changed is
# left alone).
set -euo pipefail
cd "$(dirname "$0")/.."
roms="${VEMIX_ROM_DIR:-$PWD/../shared/roms}"
program_file="${VEMIX_PROGRAM_DIR:-$PWD/../shared/programs}/zx81/tetris16K.p"
build=build-handheld-mipsel
RUN_SECONDS=10

bash tools/release-handheld.sh
version=$(sed -n 's/^project(vemix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
zip_file=build-release/vemix-dingux-$version.zip
opk_file=build-release/vemix-$version.opk
status=0
fail() { echo "FAIL: release: $*"; status=1; }

echo "--- unzip -l $zip_file"
unzip -l "$zip_file"
echo "--- unsquashfs -l $opk_file"
unsquashfs -l "$opk_file"
images="vemix.bmp vemixicons.bmp zx80font.bmp zx80kybd.bmp zx81font.bmp zx81kybd.bmp zx82font.bmp"
app=local/apps/vemix
expected_zip=$( (printf '%s/\n' local local/apps $app $app/data $app/programs local/gmenu2x \
  local/gmenu2x/sections local/gmenu2x/sections/emulators
  printf "$app/data/%s\n" $images
  printf '%s\n' $app/vemix.dge $app/vemix.man.txt $app/vemix.png local/gmenu2x/sections/emulators/vemix) |
  LC_ALL=C sort)
[ "$(unzip -Z1 "$zip_file" | LC_ALL=C sort)" = "$expected_zip" ] || fail "the zip holds other files"
expected_opk=$( (printf '%s\n' data default.a320.desktop default.gcw0.desktop vemix vemix.man.txt vemix.png
  printf 'data/%s\n' $images) | LC_ALL=C sort)
[ "$(unsquashfs -l "$opk_file" | sed -n 's|^squashfs-root/||p' | LC_ALL=C sort)" = "$expected_opk" ] ||
  fail "the OPK holds other files"
owners=$(unsquashfs -lls "$opk_file" | awk '{print $2}' | sort -u)
[ "$owners" = root/root ] || fail "the OPK's files are not all root's: $owners"

missing() {
  if [ "${CI:-}" = "true" ]; then echo "FAIL: release: $1 (CI=true)"; exit 1; fi
  echo "skipped: the release's program under qemu-mipsel, $1"
  exit "$status"
}
[ -f "$roms/zx81.rom" ] || missing "ZX81 ROM not found in $roms"
[ -f "$program_file" ] || missing "program $program_file not found"
unshare --user --map-root-user --mount true 2>/dev/null ||
  missing "no user and mount namespace for the card's and the OPK's mounts (unshare --user --mount)"

work=$(mktemp -d)
pids=()
trap 'kill -KILL "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
card=$work/card
mkdir -p "$card/programs"
cp "$program_file" "$card/programs/"
program=$card/programs/$(basename "$program_file")

# The OPK where OpenDingux mounts it, and its program's two homes.
package=$work/mnt/vemix
mkdir -p "$(dirname "$package")"
unsquashfs -q -d "$package" "$opk_file" >/dev/null
fresh_home=$card/home-fresh
home=$card/home
mkdir -p "$fresh_home" "$home/.vemix/data" "$home/.vemix/local"
cp "$roms/zx81.rom" "$home/.vemix/data/"
printf 'version=0.0.1\n' >"$home/.vemix/local/vemixrc.4"
# The zip at the card's root, with the ROM image, an older configuration
# and the program in the link's selector folder.
unzip -q "$zip_file" -d "$card"
link=$card/local/gmenu2x/sections/emulators/vemix
link_value() { sed -n "s/^$1=//p" "$link"; }
on_card() { echo "$card/local${1#/usr/local}"; }
workdir=$(link_value workdir)
cp "$roms/zx81.rom" "$(on_card "$workdir")/data/"
mkdir -p "$(on_card "$workdir")/local" "$card/home-dingux"
printf 'version=0.0.1\n' >"$(on_card "$workdir")/local/vemixrc.4"
dingux_program=$(link_value selectordir)/$(basename "$program_file")
cp "$program_file" "$(on_card "$dingux_program")"

# start NAME HOME DIR COMMAND...: COMMAND started in DIR under qemu-mipsel,
# in the namespace with the card's and the OPK's mounts. Its output goes
# to $work/NAME.out and .err.
start() {
  local name=$1 home_dir=$2 dir=$3
  shift 3
  HOME=$home_dir SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$name.raw" \
    SDL_DISKAUDIODELAY=32 unshare --user --map-root-user --mount sh -c \
    'mount --bind "$1" /usr/local && mount --bind "$2" "$2" && mount -o remount,bind,ro "$2" &&
     cd "$3" && shift 3 && exec "$@"' sh "$card/local" "$package" "$dir" \
    qemu-mipsel "$@" >"$work/$name.out" 2>"$work/$name.err" &
  pids+=($!)
}
# The desktop entry's and the link's commands, with the file as the menus give it.
opk_exec=$(sed -n 's/^Exec=//p' "$package/default.a320.desktop")
opk_command=(${opk_exec/\%f/$program})
fresh_command=(${opk_exec/\%f/})
dingux_command=($(link_value exec) $(link_value params | sed "s|\[selFullPath\]|$dingux_program|"))
start fresh "$fresh_home" "$package" "./${fresh_command[0]}" "${fresh_command[@]:1}"
start opk "$home" "$package" "./${opk_command[0]}" "${opk_command[@]:1}"
start dingux "$card/home-dingux" "$workdir" "${dingux_command[@]}"
names=(fresh opk dingux)
sleep "$RUN_SECONDS"

# texts PID: the texts of the running program's file selector record (its
# folder, the last program loaded), read from its memory: the record's
# address is the unstripped build's, and qemu maps the executable's first
# loadable segment (file offset 0) where the guest sees its address.
texts() {
  python3 - "$1" "$build/vemix" load_file_dialog <<'EOF'
import re, subprocess, sys
pid, exe, symbol = sys.argv[1:4]
def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout
symbols = {f[3]: (int(f[0], 16), int(f[1], 16))
           for f in (line.split() for line in run('mipsel-linux-gnu-nm', '-S', exe).splitlines()) if len(f) == 4}
address, size = symbols[symbol]
first = next(int(m.group(1), 16)
             for m in re.finditer(r'^\s*LOAD\s+0x0+\s+(0x[0-9a-f]+)', run('mipsel-linux-gnu-readelf', '-lW', exe), re.M))
host = next(int(f[0].split('-')[0], 16) for f in (line.split() for line in open(f'/proc/{pid}/maps'))
            if len(f) == 6 and f[2] == '00000000' and f[5].endswith(('/vemix', '/vemix.dge')))
with open(f'/proc/{pid}/mem', 'rb') as mem:
    mem.seek(host - first + address)
    data = mem.read(size)
for text in re.findall(rb'[\x20-\x7e]+(?=\0)', data):
    print(text.decode())
EOF
}
for k in 1 2; do
  held=$(texts "${pids[$k]}" 2>&1) || held="(cannot read the program's memory: $held)"
  loaded=$([ $k = 1 ] && echo "$program" || echo "$dingux_program")
  if grep -qxF "$loaded" <<<"$held" && grep -qxF "$(dirname "$loaded")" <<<"$held"; then
    echo "release: ${names[$k]}: loaded $loaded, the file selector in $(dirname "$loaded")"
  else
    fail "${names[$k]}: the program did not load $loaded with its selector in its folder; it holds: $held"
  fi
done

for pid in "${pids[@]}"; do kill -TERM "$pid"; done
for k in 0 1 2; do
  if wait "${pids[$k]}"; then
    echo "release: ${names[$k]}: ended with status 0 on SIGTERM"
  else
    fail "${names[$k]}: did not end with status 0 on SIGTERM"
    cat "$work/${names[$k]}.err"
  fi
done
pids=()

grep -qxF "Working in $fresh_home/.vemix" "$work/fresh.out" || fail "fresh: did not work in HOME/.vemix"
[ -d "$fresh_home/.vemix/data" ] || fail "fresh: made no data/ for the ROM images in HOME/.vemix"
# Named by its full path, as the screen names it.
if grep -qxF "sdl_zxroms_init: Cannot read from $fresh_home/.vemix/data/zx81.rom" "$work/fresh.err"; then
  echo "release: fresh: the ZX81 ROM image missing in $fresh_home/.vemix/data"
else
  fail "fresh: the missing ROM image was not reported"
fi
for written in "$home/.vemix/local/vemixrc.4" "$(on_card "$workdir")/local/vemixrc.4"; do
  if grep -q '^version=' "$written" && ! grep -qx 'version=0.0.1' "$written"; then
    echo "release: settings written to $written"
  else
    fail "no settings written to $written"
  fi
done
[ -z "$(ls -A "$card/home-dingux")" ] || fail "dingux: wrote into HOME, not the card's folder"
if [ "$(cd "$package" && find . | LC_ALL=C sort)" = "$(echo .; sed 's|^|./|' <<<"$expected_opk")" ]; then
  echo "release: the OPK's files are as they were (mounted read-only)"
else
  fail "the unpacked OPK changed"
fi
exit $status
