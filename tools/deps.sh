#!/usr/bin/env bash
# Installs the Debian packages vemix needs that are not installed yet.
#
#   deps.sh [run|test] [--dry-run | --list]
#
# run:  what building and running the program needs (the run command);
# test: that and everything the tests, benchmarks, fuzzers and the cross
#       build need (the test command). Without a set name: test.
# --dry-run names the missing packages without installing them; --list
# prints every package of the set, one a line. The test set also needs
# Debian's source index (SDL 1.2 is built from its source package for the
# handheld's processor): a deb-src entry is added when there is none.
set -euo pipefail
run_packages=(cmake g++ make pkg-config libsdl1.2-dev)
test_packages=(libpng-dev googletest libgtest-dev libbenchmark-dev
               clang libclang-rt-dev xvfb xdotool imagemagick pasmo python3
               g++-mipsel-linux-gnu g++-aarch64-linux-gnu g++-arm-linux-gnueabihf autotools-dev qemu-user
               libz80ex-dev retroarch retroarch-dev dpkg-dev file lintian
               x11-utils squashfs-tools zip unzip graphviz binutils)

set_name=test
mode=install
for arg in "$@"; do
  case $arg in
    run | test) set_name=$arg ;;
    --dry-run) mode=dry-run ;;
    --list) mode=list ;;
    *) echo "usage: deps.sh [run|test] [--dry-run | --list]" >&2; exit 1 ;;
  esac
done
packages=("${run_packages[@]}")
[ "$set_name" = test ] && packages+=("${test_packages[@]}")

if [ "$mode" = list ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
need_sources=0
if [ "$set_name" = test ] && ! apt-cache showsrc libsdl1.2 2>/dev/null | grep -q '^Package:'; then
  need_sources=1
fi
[ ${#missing[@]} -eq 0 ] && [ $need_sources -eq 0 ] && exit 0
if [ "$mode" = dry-run ]; then
  [ ${#missing[@]} -eq 0 ] || echo "Would install: ${missing[*]}"
  [ $need_sources -eq 0 ] || echo "Would add Debian's source index (deb-src)"
  exit 0
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ $need_sources -eq 1 ]; then
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  echo "Adding Debian's source index for $codename"
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s %s-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$codename" "$codename" | $sudo tee /etc/apt/sources.list.d/vemix-sources.sources >/dev/null
fi
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
