#!/usr/bin/env bash
# Pasting in a real window: a listing copied to the X11 clipboard (held by
# tools/clipboard-owner, as an editor holds what it copied), Insert in the
# emulator, and the machine types it in line by line; RUN shows what it
# prints. The screenshots are kept as PNG in test-output/window_paste of
# the build tree.
set -u
build_dir=$(cd "$1" && pwd)
source_dir=$(cd "$2" && pwd)
source "$source_dir/tests/scripts/lib/window.sh"

skip_in_handheld_build "the handheld's build has no clipboard"
window_setup window_paste
start_xvfb 640x480
screen_scale=2
start_vemix -w -640x480
wait_for_row 30 K || fail "the K cursor never appeared"
pointer_in_window 320 240

cat >"$work/listing.txt" <<'LISTING'
10 PRINT "PASTED"
20 LET A=6*7
30 PRINT A;" ";A+1
LISTING
"$build_dir/clipboard-owner" "$work/listing.txt" >"$work/owner.txt" 2>&1 &
owner_pid=$!
for _ in $(seq 50); do grep -q owner "$work/owner.txt" && break; sleep 0.1; done
if ! grep -q owner "$work/owner.txt"; then
  wait "$owner_pid"
  [ $? = 77 ] && { echo "built without X11: no clipboard to paste from"; exit 77; }
  fail "the clipboard could not be taken: $(cat "$work/owner.txt")"
fi
press Insert
wait_for 60 row_is '30>PRINT A;" ";A+1' || { shot paste-missing; fail "the pasted listing was not typed in"; }
wait "$owner_pid" || fail "vemix never asked for the clipboard"
row_is '10 PRINT "PASTED"' && row_is '20 LET A=6*7' || fail "the pasted lines are not all listed"
shot pasted-listing
step "Insert: the clipboard's three lines typed in"

type_keys r Return
ran() { row_is "PASTED" && row_is "42 43" && row_is "0/30"; }
wait_for 20 ran || fail "RUN does not show PASTED, 42 43 and 0/30"
shot pasted-run
step "RUN: PASTED and 42 43"
echo "paste run passed; screenshots in $out"
