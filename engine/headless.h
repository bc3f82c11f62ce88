// Headless runs of the machine for tests, tools and benchmarks: no window is
// needed, nothing waits for the frame pacing, and a run ends after a bounded
// number of emulated frames.
#pragma once

#include "base/headless.h"  // the headless record


// Switches headless mode on with nothing drawn and no input polled.
void headless_enable(void);

// Builds a fresh machine (reset counters and ports, initmem, mainloop_start)
// for the current model and RAM size and runs it for the given number of
// frames; 0 frames only builds it. Headless mode is switched on. A reset
// requested during the run rebuilds the machine and the run goes on with the
// frames left; an exit request ends it early. On return interrupted is 0 and
// per_frame and ctx are cleared, so the machine can be continued. The sound
// device and the printer file are not opened.
void headless_run_frames(int frames, void (*per_frame)(void *ctx) = nullptr, void *ctx = nullptr);

// Continues the machine left by the previous run for more frames, without
// clearing its registers or memory. Same rules as headless_run_frames.
void headless_continue_frames(int frames, void (*per_frame)(void *ctx) = nullptr, void *ctx = nullptr);


// Switches headless mode off again (frame_pause paces frames again).
void headless_disable(void);
