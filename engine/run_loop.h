// The run loop (its file's opening comment says what it does).
#pragma once

#include "machine/machine.h"  // machine_config_t

// Whom the loop serves: how a frame meets the world around it.
enum run_edge_t {
  RUN_EDGE_WINDOW,    // the SDL program: paced, the audio device, the printer's files
  RUN_EDGE_HEADLESS,  // tests and tools: the headless record's budget and hooks, no devices
  RUN_EDGE_LIBRETRO,  // the libretro core: a frame per call, a picture every frame, the sound's samples
};

// Why the machine stands in a frame of the loop, if it does: the waits of
// the front end, which the loop serves as states.
enum run_wait_t {
  RUN_WAIT_NONE,            // the machine runs its frame
  RUN_WAIT_PAUSE,           // paused
  RUN_WAIT_SAVE_STATE,      // the save-state dialog is shown
  RUN_WAIT_EXIT_QUESTION,   // the exit question is shown
  RUN_WAIT_REWIND,          // a rewind is held
  RUN_WAIT_LOAD_CHOICE,     // a LOAD without a name waits for the selector's choice
};
run_wait_t run_loop_wait(void);

// The SDL program's loop: builds the machine and runs frames until an exit
// is requested; the run's devices are closed at its end.
void run_loop(void);

// A machine built from the settings for the edge, with the devices of its
// run opened (the printer's next file and the sound: SDL's audio device for
// the window, the samples alone for the libretro core, none headless), and
// the pending program loaded.
void run_loop_start(run_edge_t edge);
// The devices of the running machine's run closed, if it has any.
void run_loop_stop(void);

// One frame of the loop: the requests made since the last frame (an exit
// ends the loop, a reset builds a new machine), the machine's frame unless
// it stands, the frame's end (its sound, then the wait for its deadline, or
// a headless run's count of frames), then the frame step (the picture every
// frameskip + 1 frames, the input, turbo and rewind) and the exit question.
// Returns 0 to go on, 1 when the loop ends: an exit was requested, a
// headless run's budget is spent or the machine hit a break.
int run_loop_frame(void);

// The configuration of the next machine: the settings, the AY board of the
// sound device chosen, and the model's ROM image.
machine_config_t run_loop_machine_config(void);

// The frame step's picture: the picture buffer from the completed picture,
// then screen_compose.
void screen_update(void);
// The executive, the window's title and the composition of the screen, in
// that order, so that drawing never calls back into the engine.
void screen_compose(void);

// SIGTERM, SIGINT and SIGHUP end the program at the next frame end, with
// the changed settings written.
void quit_signals_catch(void);
// The loop's own state at its start-up values, and the machine's host
// record filled with the front end's answers.
void run_loop_defaults(void);
