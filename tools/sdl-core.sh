#!/usr/bin/env bash
# SDL 1.2 for the libretro core: built static and position-independent from
# Debian's source package, with only the dummy video and audio drivers (the
# core draws into memory and hands its sound to the frontend), so that it
# can be linked into the core with every symbol hidden.
#
#   sdl-core.sh [PREFIX]
#
# Installs into PREFIX (default: $VEMIX_CACHE/sdl1.2-core, $VEMIX_CACHE being
# $HOME/.cache/vemix, so that fresh clones reuse it) and prints PREFIX. A
# library already built there with the same options is reused at once.
# Extra configure options (a --host for a cross build) follow PREFIX.
set -euo pipefail

options=(--disable-shared --enable-static --with-pic
  --disable-video-x11 --disable-video-fbcon --disable-video-directfb --disable-video-caca
  --disable-video-opengl --disable-video-aalib --disable-video-ggi --disable-video-svga
  --disable-video-dga --disable-video-ps2gs --disable-video-ps3 --disable-video-vgl --disable-video-wscons
  --disable-pulseaudio --disable-alsa --disable-oss --disable-esd --disable-arts --disable-nas
  --disable-cdrom --enable-video-dummy --enable-diskaudio)

prefix=${1:-}
[ $# -gt 0 ] && shift
options+=("$@")
if [ -z "$prefix" ]; then
  cache=${VEMIX_CACHE:-${HOME:-/nonexistent}/.cache/vemix}
  mkdir -p "$cache"
  prefix=$cache/sdl1.2-core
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
  echo "sdl-core.sh: $1 (log above)" >&2
  exit 1
}
echo "Building SDL 1.2 for the libretro core into $prefix" >&2
(cd "$work" && apt-get source --download-only libsdl1.2 && dpkg-source -x libsdl1.2_*.dsc sdl) >"$log" 2>&1 ||
  fail "cannot fetch or unpack Debian's libsdl1.2 source (is the deb-src index there?)"
rm -rf "$prefix"
# The source's own config.sub predates 64-bit ARM: Debian's current one
# (autotools-dev) knows every processor of the cross builds.
for script in config.sub config.guess; do
  [ -f "/usr/share/misc/$script" ] && cp "/usr/share/misc/$script" "$work/sdl/build-scripts/$script"
done
(cd "$work/sdl" && ./configure --prefix="$prefix" "${options[@]}" && make -j "${VEMIX_JOBS:-8}" && make install) \
  >>"$log" 2>&1 || fail "the build failed"
echo "${options[*]}" >"$stamp"
echo "$prefix"
