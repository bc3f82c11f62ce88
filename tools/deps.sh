#!/usr/bin/env bash
# Installs the Debian packages vemix needs that are not installed yet.
#
#   deps.sh [run|test] [--dry-run | --list]
#
# run:  what building and running the program needs (the run command);
# test: that and everything the tests, benchmarks, fuzzers and the cross
#       build need (the test command). Without a set name: test.
# --dry-run names the missing packages without installing them; --list
# prints every package of the set, one a line.
set -euo pipefail
run_packages=(cmake g++ make pkg-config libsdl1.2-dev)
test_packages=(libpng-dev googletest libgtest-dev libbenchmark-dev
               clang libclang-rt-dev xvfb xdotool imagemagick pasmo python3
               g++-mipsel-linux-gnu qemu-user libz80ex-dev retroarch retroarch-dev dpkg-dev)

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
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$mode" = dry-run ]; then
  echo "Would install: ${missing[*]}"
  exit 0
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
