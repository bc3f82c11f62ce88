// Headless runs of the machine for tests, tools and benchmarks: the run loop
// with no window, no pacing and no device, ending after a bounded number of
// emulated frames.
#pragma once

#include "base/headless.h"  // the headless record

// Switches headless mode on with nothing drawn and no input polled.
void headless_enable(void);

// Builds a fresh machine for the current settings and runs the loop for
// the given number of frames; 0 frames only builds it. Headless mode is
// switched on. A reset requested during the run builds a new machine and
// the run goes on with the frames left; an exit request or a break ends it
// early. Returns 1 when an exit request ended it, else 0; no request is
// left behind, and per_frame and ctx are cleared, so the machine can be
// continued. The sound device and the printer file are not opened.
int headless_run_frames(int frames, void (*per_frame)(void *ctx) = nullptr, void *ctx = nullptr);

// Continues the machine left by the previous run for more frames, without
// clearing its registers or memory. Same rules as headless_run_frames.
int headless_continue_frames(int frames, void (*per_frame)(void *ctx) = nullptr, void *ctx = nullptr);

// Switches headless mode off again (the loop paces its frames again).
void headless_disable(void);
