#!/usr/bin/env bash
# SDL 1.2 for the handheld's processor (32-bit little-endian MIPS), built
# static from Debian's source package with the drivers a handheld uses: the
# framebuffer and dummy video drivers, the OSS, dummy and disk audio drivers;
# no X11 and no other libraries.
#
#   sdl-mipsel.sh [PREFIX]
#
# Installs into PREFIX (default: $VEMIX_CACHE/sdl1.2-mipsel, $VEMIX_CACHE
# being $HOME/.cache/vemix, so that fresh clones reuse it; build-sdl-mipsel/
# here when that cannot be written) and prints PREFIX. A library already
# built there with the same options is reused at once.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD

options=(--host=mipsel-linux-gnu --disable-shared --enable-static
  --disable-video-x11 --disable-pulseaudio --disable-alsa --disable-esd --disable-arts --disable-nas
  --disable-video-directfb --disable-video-caca --disable-video-opengl --disable-video-aalib
  --disable-video-ggi --disable-video-svga --enable-video-fbcon --enable-video-dummy --enable-oss
  --disable-cdrom)

prefix=${1:-}
if [ -z "$prefix" ]; then
  cache=${VEMIX_CACHE:-${HOME:-/nonexistent}/.cache/vemix}
  if mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
    prefix=$cache/sdl1.2-mipsel
  else
    prefix=$source_dir/build-sdl-mipsel
  fi
fi
stamp="$prefix/.configured-with"
if [ -f "$prefix/lib/libSDL.a" ] && [ "$(cat "$stamp" 2>/dev/null)" = "${options[*]}" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/build.log
fail() {
  tail -n 30 "$log" >&2
  echo "sdl-mipsel.sh: $1 (log above)" >&2
  exit 1
}
echo "Building SDL 1.2 for mipsel into $prefix" >&2
# dpkg-source applies Debian's patches; the framebuffer driver needs them.
(cd "$work" && apt-get source --download-only libsdl1.2 && dpkg-source -x libsdl1.2_*.dsc sdl) >"$log" 2>&1 ||
  fail "cannot fetch or unpack Debian's libsdl1.2 source (is the deb-src index there? tools/deps.sh adds it)"
rm -rf "$prefix"
(cd "$work/sdl" && ./configure --prefix="$prefix" "${options[@]}" && make -j "${VEMIX_JOBS:-8}" && make install) \
  >>"$log" 2>&1 || fail "the build failed"
echo "${options[*]}" >"$stamp"
echo "$prefix"
