// Headless runs of the run loop (engine/headless.h): a budget of frames,
// the hooks of the headless record, and no device.
#include "engine/headless.h"

#include "engine/run_loop.h"
#include "machine/machine.h"
#include "ui/requests.h"

void headless_enable(void) {
  headless = HEADLESS_DEFAULT;
  headless.active = 1;
}

void headless_disable(void) { headless.active = 0; }

// Runs the loop until the frame budget is spent, an exit is requested or
// the machine hits a break. A reset asked for meanwhile (by the executive
// or a handler) builds a new machine and the run carries on. 1 when an exit
// request ended the run.
static int run_budget(int frames, void (*per_frame)(void *), void *ctx, bool fresh) {
  headless.active = 1;
  headless.per_frame = per_frame;
  headless.ctx = ctx;
  headless.frames_left = frames;
  emulator_request = REQUEST_NONE;
  machine_watch(headless.watch);
  if (fresh) run_loop_start(RUN_EDGE_HEADLESS);
  if (frames > 0) {
    while (!run_loop_frame()) {
    }
  }
  // No request and none of the caller's context is kept beyond its run.
  const int exited = emulator_request == REQUEST_EXIT;
  emulator_request = REQUEST_NONE;
  machine_watch(nullptr);
  headless.frames_left = -1;
  headless.per_frame = nullptr;
  headless.ctx = nullptr;
  return exited;
}

int headless_run_frames(int frames, void (*per_frame)(void *ctx), void *ctx) {
  return run_budget(frames, per_frame, ctx, true);
}

int headless_continue_frames(int frames, void (*per_frame)(void *ctx), void *ctx) {
  return run_budget(frames, per_frame, ctx, false);
}
