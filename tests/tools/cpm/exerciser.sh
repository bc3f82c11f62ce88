#!/usr/bin/env bash
# Runs one of the public instruction exercisers (zexdoc.com, zexall.com in
# ../shared/z80tests) through cpm-run: every one of its instruction groups
# must print OK. The exercisers are not part of the repository: without the
# file the check is skipped, or fails when CI=true.
#   exerciser.sh CPM_RUN FILE.com
set -u
runner=$1
program=$2
name=$(basename "$program" .com)
if [ ! -f "$program" ]; then
  echo "$name: $program not found"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi
out=$("$runner" "$program" 2>&1) || { echo "$out"; echo "$name: cpm-run failed"; exit 1; }
groups=$(grep -c '\.\.\.\.' <<<"$out")
ok=$(grep -c '\.\.\.\.  OK$' <<<"$out")
grep -q 'Tests complete' <<<"$out" || { echo "$out"; echo "$name: did not complete"; exit 1; }
echo "$name: $ok of $groups instruction groups OK"
grep 'ERROR' <<<"$out"
[ "$groups" -gt 0 ] && [ "$ok" = "$groups" ]
