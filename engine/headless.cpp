#include "engine/headless.h"

#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "files/rewind.h"
#include "machine/common.h"
#include "machine/z80.h"

headless_t headless = {0, 0, 0, -1, nullptr, nullptr, nullptr, nullptr};

void headless_enable(void) {
  headless.active = 1;
  headless.draw = 0;
  headless.poll_input = 0;
  headless.frames_left = -1;
  headless.per_frame = nullptr;
  headless.ctx = nullptr;
  headless.per_picture = nullptr;
  headless.watch = nullptr;
}

void headless_disable(void) { headless.active = 0; }

int headless_should_poll(void) { return !headless.active || headless.poll_input; }

namespace {

// A fresh machine for the current model and RAM size, as the run cycle
// builds it between two runs.
void build_machine(void) {
  z80_reset();
  common_reset();
  initmem();
  rewind_clear();
}

void run_machine(void) {
  if (headless.watch) mainloop_run_watched(headless.watch);
  else mainloop_run();
}

// Runs the machine until the frame budget is spent or an exit is
// requested. A reset asked for meanwhile (by the executive or a handler)
// rebuilds the machine as the run cycle does and carries on.
void run_budget(int frames, void (*per_frame)(void *), void *ctx, bool fresh) {
  headless.active = 1;
  headless.per_frame = per_frame;
  headless.ctx = ctx;
  headless.frames_left = frames;
  interrupted = INTERRUPT_NONE;
  if (fresh) {
    build_machine();
    mainloop_start();
  }
  if (frames > 0) run_machine();
  while (interrupted == INTERRUPT_RESET && headless.frames_left != 0) {
    interrupted = INTERRUPT_NONE;
    build_machine();
    mainloop_start();
    run_machine();
  }
  // Leave the machine ready for headless_continue_frames; the caller's
  // context is not kept beyond its run.
  interrupted = INTERRUPT_NONE;
  headless.frames_left = -1;
  headless.per_frame = nullptr;
  headless.ctx = nullptr;
}

}  // namespace

void headless_run_frames(int frames, void (*per_frame)(void *ctx), void *ctx) {
  run_budget(frames, per_frame, ctx, true);
}

void headless_continue_frames(int frames, void (*per_frame)(void *ctx), void *ctx) {
  run_budget(frames, per_frame, ctx, false);
}
