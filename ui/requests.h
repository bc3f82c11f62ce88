// The requests of the front end to the run loop: a new machine, the exit,
// and the exit question. The handlers only write these words; the run loop
// (engine/run_loop.cpp) acts on them between frames, so no handler runs
// the machine or frames of its own.
#pragma once

// The request code to the run loop.
enum emulator_request_t : int {
  REQUEST_NONE = 0,
  REQUEST_RESET = 3,  // build a new machine from the settings
  REQUEST_EXIT = 4,   // stop for good
};
extern int emulator_request;

// Forgets the program loaded, unpauses, and asks for a new machine.
void emulator_reset(void);
// Asks for the exit. With a changed configuration the exit question comes
// first: whether to save it, answered at a later frame.
void emulator_exit(void);

// 1 while the exit question waits for its answer (the machine stands).
int exit_question_shown(void);
// Shows the exit question, "Save settings before quitting?" with Yes, No
// and Cancel (what emulator_exit asks when a setting changed).
void exit_question_show(void);
// After each frame step: once the exit question has its answer, takes it
// (No: the configuration is not written; Cancel: the program goes on) and
// asks for the exit.
void exit_question_serve(void);

// No request, no question.
void requests_init_defaults(void);
