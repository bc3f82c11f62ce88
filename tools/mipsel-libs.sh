#!/usr/bin/env bash
# The libraries of the handheld build for its processor (32-bit
# little-endian MIPS), built static from Debian's own source packages:
# SDL 1.2 with the drivers a handheld uses (the framebuffer and dummy video
# drivers; the OSS, dummy and disk audio drivers; no X11, no other
# libraries), and zlib with libpng for the tests' golden images.
#
#   mipsel-libs.sh [PREFIX]
#
# Installs into PREFIX (default: $VEMIX_CACHE/mipsel, $VEMIX_CACHE being
# $HOME/.cache/vemix, so that fresh clones reuse it; build-mipsel-libs/ here
# when that cannot be written) and prints PREFIX. A library already built
# there with the same options is reused at once.
set -euo pipefail
cd "$(dirname "$0")/.."
host=mipsel-linux-gnu

prefix=${1:-}
if [ -z "$prefix" ]; then
  cache=${VEMIX_CACHE:-${HOME:-/nonexistent}/.cache/vemix}
  if mkdir -p "$cache" 2>/dev/null && [ -w "$cache" ]; then
    prefix=$cache/mipsel
  else
    prefix=$PWD/build-mipsel-libs
  fi
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/build.log

# build NAME SOURCE-PACKAGE LIBRARY CONFIGURE-COMMAND...: unpacks Debian's
# source package with its patches applied (SDL's framebuffer driver needs
# them), configures it with the command given, builds and installs it,
# unless LIBRARY is there already from the same command.
build() {
  local name=$1 package=$2 library=$3
  shift 3
  local stamp="$prefix/.$name-configured-with"
  if [ -f "$prefix/lib/$library" ] && [ "$(cat "$stamp" 2>/dev/null)" = "$*" ]; then
    return 0
  fi
  echo "Building $name for $host into $prefix" >&2
  local dir="$work/$name"
  mkdir -p "$dir"
  if ! (cd "$dir" && apt-get source --download-only "$package" && dpkg-source -x ./*.dsc src) >"$log" 2>&1; then
    tail -n 20 "$log" >&2
    echo "mipsel-libs.sh: cannot fetch or unpack Debian's $package source (tools/deps.sh adds the deb-src index)" >&2
    exit 1
  fi
  if ! (cd "$dir/src" && "$@" && make -j "${VEMIX_JOBS:-8}" && make install) >>"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "mipsel-libs.sh: the $name build failed" >&2
    exit 1
  fi
  echo "$*" >"$stamp"
}

build sdl libsdl1.2 libSDL.a ./configure --prefix="$prefix" --host=$host --disable-shared --enable-static \
  --disable-video-x11 --disable-pulseaudio --disable-alsa --disable-esd --disable-arts --disable-nas \
  --disable-video-directfb --disable-video-caca --disable-video-opengl --disable-video-aalib \
  --disable-video-ggi --disable-video-svga --enable-video-fbcon --enable-video-dummy --enable-oss \
  --disable-cdrom
build zlib zlib libz.a env CC=$host-gcc AR=$host-ar RANLIB=$host-ranlib ./configure --static --prefix="$prefix"
build png libpng1.6 libpng16.a ./configure --prefix="$prefix" --host=$host --disable-shared --enable-static \
  CPPFLAGS=-I"$prefix/include" LDFLAGS=-L"$prefix/lib"
echo "$prefix"
