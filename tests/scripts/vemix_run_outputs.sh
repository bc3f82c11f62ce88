#!/usr/bin/env bash
# vemix-run's output files: under a file-size limit every writer reports
# the failed write with exit status 1 and leaves the earlier file and no
# temporary; temporaries an earlier killed run left beside an output go at
# the start; a run ended by a signal removes the trace it was writing; a
# private file stays private, a read-only one is refused with the reason,
# and a link to the user's own file is written through.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
run() { "$runner" --rom-dir "$roms" "$@" >"$work/out.txt" 2>"$work/err.txt"; }
# Runs vemix-run with files limited to 1 KiB; its exit status.
run_limited() { (ulimit -f 1; exec "$runner" --rom-dir "$roms" "$@" >"$work/out.txt" 2>"$work/err.txt"); }
temporaries() { find "$work" -name "$1.??????" | wc -l; }

# A listing of a program larger than the limit.
for n in $(seq 10 10 400); do echo "$n REM ABCDEFGHIJKLMNOPQRSTUVWXYZ"; done >"$work/long.txt"
tetris="$programs/zx81/tetris16K.p"
writers=(
  "out.wav|--load $tetris --frames 1 --save-wav"
  "out.tzx|--load $tetris --frames 1 --save-tzx"
  "out.pbm|--frames 1 --pbm"
  "out.ppm|--frames 1 --ppm"
  "out.p|--from-text $work/long.txt --save-p"
  "out.trace|--frames 1 --trace-limit 100000 --trace"
)
for writer in "${writers[@]}"; do
  name=${writer%%|*}
  args=${writer#*|}
  echo "earlier" >"$work/$name"
  # shellcheck disable=SC2086
  run_limited $args "$work/$name"
  rc=$?
  [ "$rc" -eq 1 ] || fail "$name under a file-size limit: status $rc (a signal ended it?)"
  grep -qx "vemix-run: Cannot write to $work/$name: File too large" "$work/err.txt" ||
    fail "$name under a file-size limit: $(cat "$work/err.txt")"
  [ "$(cat "$work/$name")" = "earlier" ] || fail "$name: the earlier file was not kept"
  [ "$(temporaries "$name")" -eq 0 ] || fail "$name: a temporary was left"
done

# Leftovers of a killed run beside the output: the old one goes, one that
# a run may be writing now stays, and so does anything else.
touch -d '2 minutes ago' "$work/shot.pbm.Ab12Cd" "$work/shot.pbm.keep"
touch "$work/shot.pbm.Xy34Zw"
run --frames 1 --pbm "$work/shot.pbm" || fail "--pbm: $(cat "$work/err.txt")"
[ ! -e "$work/shot.pbm.Ab12Cd" ] || fail "an old temporary beside the output was left"
[ -e "$work/shot.pbm.Xy34Zw" ] || fail "a fresh temporary beside the output was removed"
[ -e "$work/shot.pbm.keep" ] || fail "a file of another name was removed"

# A run ended by a signal while it writes its trace leaves no temporary.
"$runner" --rom-dir "$roms" --frames 10000000 --trace "$work/long.trace" --trace-limit 2000000000 \
  >/dev/null 2>&1 &
pid=$!
for _ in $(seq 100); do
  [ "$(temporaries long.trace)" -eq 1 ] && break
  sleep 0.1
done
[ "$(temporaries long.trace)" -eq 1 ] || fail "the trace's temporary never appeared"
kill -TERM "$pid"
wait "$pid"
rc=$?
[ "$rc" -eq $((128 + 15)) ] || fail "a run ended by SIGTERM: status $rc"
[ "$(temporaries long.trace)" -eq 0 ] || fail "a run ended by a signal left its trace's temporary"
[ ! -e "$work/long.trace" ] || fail "a run ended by a signal left a trace"

# A private program file stays private; a read-only one is refused.
echo "10 PRINT 1" >"$work/one.txt"
echo x >"$work/private.p"
chmod 600 "$work/private.p"
run --from-text "$work/one.txt" --save-p "$work/private.p" || fail "--save-p over a private file: $(cat "$work/err.txt")"
[ "$(stat -c %a "$work/private.p")" = 600 ] || fail "a private file saved over is $(stat -c %a "$work/private.p")"
[ "$(wc -c <"$work/private.p")" -gt 2 ] || fail "the private file was not written"
echo x >"$work/kept.p"
chmod 444 "$work/kept.p"
run --from-text "$work/one.txt" --save-p "$work/kept.p"
[ $? -eq 1 ] || fail "a read-only file was written over"
grep -qx "vemix-run: Cannot write to $work/kept.p: it is read-only" "$work/err.txt" || fail "read-only: $(cat "$work/err.txt")"
[ "$(cat "$work/kept.p")" = x ] || fail "the read-only file changed"
# A link to the user's own file is written through and stays a link.
mkdir "$work/games"
echo x >"$work/games/real.p"
ln -s games/real.p "$work/linked.p"
run --from-text "$work/one.txt" --save-p "$work/linked.p" || fail "--save-p through a link: $(cat "$work/err.txt")"
[ -L "$work/linked.p" ] || fail "the link was replaced by a file"
[ "$(wc -c <"$work/games/real.p")" -gt 2 ] || fail "the file the link names was not written"
exit $status
