// Whether the program runs headless (tests, tools, benchmarks): the record
// the pacing, the drawing and the event polling of every layer consult.
#pragma once

struct headless_t {
  int active;              // the run loop does not wait for the frame's deadline
  int draw;                // the frame step still draws the screen (needs a video mode)
  int poll_input;          // the frame step still polls SDL's event queue
  int frames_left;         // frames until the run ends; -1 without limit
  void (*per_frame)(void *ctx);  // called at every frame end, before the frame's input
  void *ctx;
  void (*per_picture)(void *ctx);  // called whenever a picture update is due (drawn or not)
  int (*watch)(void);      // a debugger's check before every pass (machine_watch); null for none
};
extern headless_t headless;
constexpr headless_t HEADLESS_DEFAULT = {0, 0, 0, -1, nullptr, nullptr, nullptr, nullptr};

// Whether keyboard_update may poll SDL's event queue: always outside headless
// mode, and in headless mode only when poll_input is set. keyboard_update
// returns at once when this is 0, so a headless run's key buffer (and with it
// the key matrix built from it) is driven only by its caller.
int headless_should_poll(void);
