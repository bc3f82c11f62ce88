// Headless runs of the machine for tests, tools and benchmarks: no window is
// needed, nothing waits for the frame pacing, and a run ends after a bounded
// number of emulated frames.
#pragma once

struct headless_t {
  int active;              // frame_pause does not wait for the frame's deadline
  int draw;                // do_interrupt still updates the screen (needs a video mode)
  int poll_input;          // check_events still polls SDL's event queue
  int frames_left;         // frames until the run ends; -1 without limit
  void (*per_frame)(void *ctx);  // called at every frame end, before the frame's input
  void *ctx;
  void (*per_picture)(void *ctx);  // called whenever a picture update is due (drawn or not)
  int (*watch)(void);      // a debugger's check before every pass (mainloop_run_watched); null for none
};
extern headless_t headless;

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

// Whether keyboard_update may poll SDL's event queue: always outside headless
// mode, and in headless mode only when poll_input is set. keyboard_update
// returns at once when this is 0, so a headless run's key buffer (and with it
// the keyboard matrix that check_events builds) is driven only by its caller.
int headless_should_poll(void);

// Switches headless mode off again (frame_pause paces frames again).
void headless_disable(void);
