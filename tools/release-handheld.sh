#!/usr/bin/env bash
# The handheld release: two files an owner copies to the SD card, made from
# the static MIPS build of the handheld program (tools/mipsel-build.sh) into
# build-release/:
#
#   vemix-dingux-VERSION.zip  for Dingux on the A320, unpacked at the card's
#     root: local/apps/vemix/ with vemix.dge, its images in data/ (where the
#     ROM images go too), the 32 x 32 icon, the manual and programs/ for the
#     program files, and the gmenu2x link local/gmenu2x/sections/emulators/vemix;
#   vemix-VERSION.opk  for OpenDingux: a SquashFS image with the program,
#     its images, the icon, the manual and a desktop entry for the A320
#     (a320) and for the GCW Zero family (gcw0), which run the same static
#     program.
#
#   release-handheld.sh [--texts DIR]
#
# --texts DIR writes only the menus' text files (the link vemix, the desktop
# entries default.PLATFORM.desktop and the manual vemix.man.txt) into DIR,
# building nothing. The link and the desktop entries are checked with
# tools/handheld-check.py against the staged files before anything is
# packed. The files carry the time of the last commit, so the same sources
# give the same packages.
set -euo pipefail
start_dir=$PWD
cd "$(dirname "$0")/.."

VERSION=$(sed -n 's/^project(vemix VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The package's folder on the handheld, where Dingux mounts the card's local/.
APP_DIR=/usr/local/apps/vemix
# The files vemix opens (program files and tapes), for the menus' selectors.
EXTENSIONS=.p,.81,.p81,.o,.80,.tzx,.wav
# Their types, for OpenDingux's file browser: ZX81 programs (.p .81 .p81),
# ZX80 programs (.o .80), tape images (.tzx) and recordings (.wav). Only the
# last is in the shared MIME database; the others are named as x- types of
# their own (the database gives .p and .o to Pascal sources and object files,
# which vemix must not claim).
MIME_TYPES='application/x-zx81-program;application/x-zx80-program;application/x-tzx-tape;audio/x-wav;'
PLATFORMS="a320 gcw0"
# The processor clock the link asks gmenu2x for, in MHz: the slowest at
# which the busiest case keeps real time, with headroom.
# - tools/frame-cost counts, in MIPS instructions a frame: 0.49 million at
#   the K cursor, 0.51 million with the virtual keyboard shown, and 0.74
#   million in the busiest case, the keyboard shown, the ZON X-81 in ACB
#   stereo and the hi-res picture of hires_test.p. Nothing of a frame uses
#   floating point, which the A320's processor has no unit for.
# - Cycles are more than instructions: callgrind's cache simulation of the
#   same case (the desktop build, with the A320's 16 KiB 4-way caches of
#   32-byte lines; counted with the processor core before the present one)
#   misses about 4,700 times a frame (520 instruction and 4,150 data
#   lines). At one cycle an instruction plus 15% for the pipeline's stalls,
#   and 60 cycles a line from memory, a frame takes 0.74 M * 1.15 + 4,700 *
#   60 = 1.13 million cycles: 57 MHz at 50 frames a second.
# - Twice that for headroom (a frame that also lists a folder, saves a state
#   or draws the whole screen anew, and the error of the estimate): 114 MHz.
# - gmenu2x sets no link clock below 200 MHz, its lowest, so the link asks
#   for 200.
CLOCK_MHZ=200

# texts DIR: the link, the desktop entries and the manual.
texts() {
  local dir=$1 platform
  mkdir -p "$dir"
  sed -e "s|@APP_DIR@|$APP_DIR|g" -e "s|@CLOCK@|$CLOCK_MHZ|g" -e "s|@EXTENSIONS@|$EXTENSIONS|g" \
    packaging/handheld/gmenu2x-link.in >"$dir/vemix"
  for platform in $PLATFORMS; do
    sed -e "s|@EXTENSIONS@|$EXTENSIONS|g" -e "s|@MIME_TYPES@|$MIME_TYPES|g" \
      packaging/handheld/default.desktop.in >"$dir/default.$platform.desktop"
  done
  python3 tools/handheld-manual.py README.md packaging/handheld/vemix.man.txt.in "$VERSION" >"$dir/vemix.man.txt"
}

if [ "${1:-}" = --texts ]; then
  [ $# = 2 ] || { echo "usage: release-handheld.sh [--texts DIR]" >&2; exit 2; }
  case $2 in
    /*) texts "$2" ;;
    *) texts "$start_dir/$2" ;;
  esac
  exit 0
fi
[ $# = 0 ] || { echo "usage: release-handheld.sh [--texts DIR]" >&2; exit 2; }

build=build-handheld-mipsel
bash tools/mipsel-build.sh vemix vemix-images-data
out=build-release
rm -rf "$out"
stage=$out/stage
texts "$stage/texts"

# put FILE MODE DEST: a copy with its mode set, whatever the umask.
put() { cp "$1" "$3" && chmod "$2" "$3"; }
# images DIR: the images the program reads, in DIR.
images() {
  mkdir -p "$1"
  local image
  for image in "$build"/data/*.bmp; do put "$image" 644 "$1/$(basename "$image")"; done
}

card=$stage/card
app=$card/local${APP_DIR#/usr/local}
section=$card/local/gmenu2x/sections/emulators
mkdir -p "$app/programs" "$section"
mipsel-linux-gnu-strip -o "$app/vemix.dge" "$build/vemix"
chmod 755 "$app/vemix.dge"
images "$app/data"
put "$build/data/vemix-32.png" 644 "$app/vemix.png"
put "$stage/texts/vemix.man.txt" 644 "$app/vemix.man.txt"
put "$stage/texts/vemix" 644 "$section/vemix"

opk=$stage/opk
mkdir -p "$opk"
put "$app/vemix.dge" 755 "$opk/vemix"
images "$opk/data"
put "$app/vemix.png" 644 "$opk/vemix.png"
put "$app/vemix.man.txt" 644 "$opk/vemix.man.txt"
for platform in $PLATFORMS; do
  put "$stage/texts/default.$platform.desktop" 644 "$opk/default.$platform.desktop"
done
find "$card" "$opk" -type d -exec chmod 755 {} +

status=0
python3 tools/handheld-check.py link "$section/vemix" --card "$card" || status=1
for platform in $PLATFORMS; do
  python3 tools/handheld-check.py desktop "$opk/default.$platform.desktop" --image "$opk" || status=1
done
[ $status = 0 ] || { echo "FAIL: release-handheld.sh: the menus' files have faults" >&2; exit 1; }

epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
find "$card" "$opk" -exec touch -h -d "@$epoch" {} +
zip_file=$PWD/$out/vemix-dingux-$VERSION.zip
(cd "$card" && find local | LC_ALL=C sort | TZ=UTC zip -X -q -@ "$zip_file")
mksquashfs "$opk" "$out/vemix-$VERSION.opk" -all-root -noappend -no-exports -no-xattrs \
  -all-time "$epoch" -mkfs-time "$epoch" -no-progress -quiet >/dev/null
echo "release-handheld.sh: $out/vemix-dingux-$VERSION.zip and $out/vemix-$VERSION.opk"
