// Front-end settings, the request code to the machine loop, the run cycle.
#pragma once

#include <SDL/SDL.h>

#include <type_traits>

#include "machine/emulator.h"

static_assert(std::is_same<decltype(sdl_emulator_t::timer_id), SDL_TimerID>::value,
              "the settings record holds SDL's own timer handle");

// Component bits.
constexpr int COMP_EMU = 0x001;
constexpr int COMP_LOAD = 0x002;
constexpr int COMP_VKEYB = 0x004;
constexpr int COMP_CTB = 0x008;
constexpr int COMP_RUNOPTS0 = 0x010;
constexpr int COMP_RUNOPTS1 = 0x020;
constexpr int COMP_RUNOPTS2 = 0x040;
constexpr int COMP_RUNOPTS3 = 0x080;
constexpr int COMP_RUNOPTS_ALL = 0x0F0;
constexpr int COMP_LDFILE = 0x100;
constexpr int COMP_SSTATE = 0x200;
constexpr int COMP_DIALOG = 0x400;
constexpr int COMP_ALL = 0x7FF;

int sdl_init(void);
int sdl_com_line_process(int argc, char **argv);
// Names the program file to load; 1 (nothing changed) when it does not fit.
int sdl_com_line_set_filename(const char *name);
// Makes the next run of the machine load the named program file, if any.
void sdl_com_line_queue_load(void);
// Starts the frame pacing (engine/sdl_pacing.h): the first frame's deadline
// is one period after the first frame end.
void sdl_timer_init(void);
int emulator_hold(int *watched);
void emulator_reset(void);
void emulator_exit(void);
void clean_up_before_exit(void);
int get_active_component(void);
// Index 0 ... 3 of the first shown runtime-options page, 4 when none is shown.
int runtime_options_which(void);
void sdl_component_executive(void);

// Shown word of the load selector under the picture (COMP_LOAD).
extern int load_selector_state;

// Every start-up default of the front-end records, and the executive's
// memory of them, without starting SDL.
// sdl_init calls it once the local directory exists, before SDL starts.
void sdl_init_defaults(void);

// Builds and runs the machine again and again until an exit is requested.
void sdl_run_cycle(void);
