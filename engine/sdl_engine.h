// Front-end settings, the request code to the machine loop, the run cycle.
#pragma once

#include <SDL/SDL.h>

#include <type_traits>

#include "machine/emulator.h"
#include "ui/components.h"
#include "ui/requests.h"

static_assert(std::is_same<decltype(sdl_emulator_t::timer_id), SDL_TimerID>::value,
              "the settings record holds SDL's own timer handle");


int sdl_init(void);
// 0 to go on, 1 when the command line is refused (the usage shown), or
// COM_LINE_USAGE_SHOWN when -h asked for the usage: nothing to run, and the
// program ends with status 0.
constexpr int COM_LINE_USAGE_SHOWN = 2;
int sdl_com_line_process(int argc, char **argv);
// Names the program file to load; 1 (nothing changed) when it does not fit.
int sdl_com_line_set_filename(const char *name);
// Makes the next run of the machine load the named program file, if any.
void sdl_com_line_queue_load(void);
// Starts the frame pacing (engine/sdl_pacing.h): the first frame's deadline
// is one period after the first frame end.
void sdl_timer_init(void);
void clean_up_before_exit(void);
void sdl_component_executive(void);

// The frame step of a displayed frame: the picture buffer from the completed
// picture, then the component executive, then the composition of the
// screen, in that order, so that drawing never calls back into the engine.
void update_scrn(void);
// The executive and the composition alone, for a frame whose picture
// buffer is already up to date.
void sdl_video_update(void);

// Every start-up default of the front-end records, and the executive's
// memory of them, without starting SDL.
// sdl_init calls it once the local directory exists, before SDL starts.
void sdl_init_defaults(void);

// Builds and runs the machine again and again until an exit is requested.
void sdl_run_cycle(void);
