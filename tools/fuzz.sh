#!/usr/bin/env bash
# Runs every fuzz target in the given build directory for a bounded time.
set -euo pipefail
dir=${1:-build-fuzz}
seconds=${FUZZ_SECONDS:-20}
shopt -s nullglob
for target in "$dir"/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="tests/fuzz_seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp "$seeds"/* "$corpus"/ 2>/dev/null || true
  echo "Fuzzing $name for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    "$target" -max_total_time="$seconds" -rss_limit_mb=2048 "$corpus" >"$corpus.log" 2>&1 \
    || { tail -n 40 "$corpus.log"; exit 1; }
  rm -rf "$corpus" "$corpus.log"
done
