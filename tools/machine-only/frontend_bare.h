// The front end of a machine-only build: the machine runs with no SDL, no
// files, no sound and no printer, and every frame ends at once. A run ends
// when its frame budget is spent; a hook called at each frame end may drive
// the keyboard matrix directly.
#pragma once

// Builds a fresh machine for the model in zx80 and the RAM size in
// sdl_emulator.ramsize (initmem and reset, as the run cycle does) and runs
// it for frames frames, calling per_frame (may be null) at every frame end
// with the number of frames completed so far.
void bare_run_frames(int frames, void (*per_frame)(int frame));
