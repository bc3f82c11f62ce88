// Whether the program runs headless (tests, tools, benchmarks): the record
// the pacing, the drawing and the event polling of every layer consult.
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

// Whether keyboard_update may poll SDL's event queue: always outside headless
// mode, and in headless mode only when poll_input is set. keyboard_update
// returns at once when this is 0, so a headless run's key buffer (and with it
// the keyboard matrix that check_events builds) is driven only by its caller.
int headless_should_poll(void);
