#!/usr/bin/env bash
# Installs the Debian packages vemix needs that are not installed yet.
set -euo pipefail
packages=(cmake g++ make pkg-config libsdl1.2-dev libpng-dev googletest libgtest-dev libbenchmark-dev
          clang libclang-rt-dev xvfb xdotool imagemagick pasmo python3
          g++-mipsel-linux-gnu qemu-user)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
