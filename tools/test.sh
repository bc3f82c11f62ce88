#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: a normal build,
# an AddressSanitizer + UndefinedBehaviorSanitizer build, and the fuzzers
# for a bounded time, the machine layer cross-built for the handheld's
# processor and run under qemu, the handheld program and its tests
# cross-built for it and run under qemu, and the handheld release (the
# Dingux zip and the OPK) made, checked and its program run under qemu.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVEMIX_TESTS=ON >/dev/null
cmake --build build -j "$jobs"
# The handheld build's program, driven in a real window by the script tests
# (tests/scripts/window_handheld.sh) of both builds below.
cmake -S . -B build-handheld -DCMAKE_BUILD_TYPE=Release -DVEMIX_HANDHELD=ON -DVEMIX_BENCH=OFF >/dev/null
cmake --build build-handheld -j "$jobs" --target vemix
(cd build && ctest --output-on-failure -j "$jobs")

bash tools/cross-test.sh
bash tools/mipsel-test.sh
bash tools/release-handheld-test.sh

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVEMIX_SANITIZE=ON -DVEMIX_TESTS=ON -DVEMIX_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j "$jobs")

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVEMIX_SANITIZE=ON -DVEMIX_FUZZ=ON -DVEMIX_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzzers
bash tools/fuzz.sh build-fuzz
echo "All tests passed."
