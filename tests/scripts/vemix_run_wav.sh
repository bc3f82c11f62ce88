#!/usr/bin/env bash
# vemix-run --wav: the emulated frames' sound as a 16-bit WAV file, with no
# audio driver. The Quicksilva board plays tune.p's three notes at its clock
# over sixteen times their periods, mono and in ACB stereo (channel A, which
# the tune plays on, to the left alone); the TV speaker
# plays beep.p's 1000 Hz square wave; without a device the file is silent.
set -u
source "$(dirname "$0")/lib/runner.sh" "$@"
sound_programs="$build_dir/tests/sound"
[ -f "$sound_programs/tune.p" ] || { echo "tests/sound programs not assembled"; exit 1; }

# file, channels, the channels that carry the notes (comma-separated), then
# the notes in Hz: checks the header and that each note sounds where it
# should and nowhere else (the zero crossings of a quarter second within 1%).
check_wav() {
  python3 - "$@" <<'PY'
import struct, sys, wave
path, channels, note_channels = sys.argv[1], int(sys.argv[2]), [int(c) for c in sys.argv[3].split(",")]
notes = [float(n) for n in sys.argv[4:]]
w = wave.open(path)
problems = []
if (w.getsampwidth(), w.getnchannels(), w.getframerate()) != (2, channels, 32000):
    problems.append("format %d bytes, %d channels, %d Hz" % (w.getsampwidth(), w.getnchannels(), w.getframerate()))
n = w.getnframes()
samples = struct.unpack("<%dh" % (n * w.getnchannels()), w.readframes(n))
heard = []
for channel in range(w.getnchannels()):
    wave_ = samples[channel::w.getnchannels()]
    for start in range(0, n - 8000 + 1, 8000):  # quarter seconds
        seg = wave_[start:start + 8000]
        mean = sum(seg) / len(seg)
        rises = [k for k in range(1, len(seg)) if seg[k - 1] < mean <= seg[k]]
        if len(rises) > 2:
            heard.append((channel, 32000.0 * (len(rises) - 1) / (rises[-1] - rises[0])))
for note in notes:
    for channel in range(w.getnchannels()):
        sounds = any(c == channel and abs(hz - note) <= note / 100 for c, hz in heard)
        if sounds != (channel in note_channels):
            problems.append("%.1f Hz %s on channel %d (heard %s)" % (note, "sounds" if sounds else "not heard", channel,
                                                                    ["%.0f" % h for c, h in heard if c == channel]))
if not notes and any(s != 0 for s in samples):
    problems.append("not silent")
print("; ".join(problems))
PY
}

# notes.inc: periods 97, 77 and 65 of the Quicksilva board's 812,500 Hz clock.
notes=$(python3 -c 'print(" ".join("%.3f" % (812500 / (16 * p)) for p in (97, 77, 65)))')
while IFS='|' read -r name options channels note_channels expected; do
  out="$work/${name%% *}.wav"
  "$runner" --rom-dir "$roms" $options --wav "$out" 2>"$work/err.txt" || { fail "$name: status $?: $(cat "$work/err.txt")"; continue; }
  problems=$(check_wav "$out" "$channels" "$note_channels" $expected)
  [ -z "$problems" ] || fail "$name: $problems"
done <<CASES
quicksilva|--sound quicksilva --load $sound_programs/tune.p --frames 100|1|0|$notes
quicksilva stereo (the tune on channel A, left)|--sound quicksilva --stereo --load $sound_programs/tune.p --frames 100|2|0|$notes
tv speaker|--sound vsync --load $sound_programs/beep.p --frames 100|1|0|1000
no device|--load $sound_programs/beep.p --frames 50|1|0|
CASES

# An unknown device is refused before anything runs.
"$runner" --rom-dir "$roms" --sound piano --wav "$work/x.wav" 2>/dev/null && fail "--sound piano accepted"
[ ! -e "$work/x.wav" ] || fail "--sound piano wrote a file"
exit $status
