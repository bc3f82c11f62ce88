// The run loop (its file's opening comment says what it does).
#pragma once

// The request code of the front end to the machine loop.
extern int interrupted;

// Builds and runs the machine again and again until an exit is requested.
void sdl_run_cycle(void);

// The frame step of a displayed frame: the picture buffer from the completed
// picture, then the component executive, then the composition of the
// screen, in that order, so that drawing never calls back into the engine.
void update_scrn(void);
// The executive and the composition alone, for a frame whose picture
// buffer is already up to date.
void sdl_video_update(void);

// SIGTERM, SIGINT and SIGHUP end the program at the next frame end, with
// the changed settings written.
void quit_signals_catch(void);
// The run loop's own state at its start-up values.
void run_loop_defaults(void);
