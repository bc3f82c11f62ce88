// Start-up and exit (its file's opening comment says what it holds).
#pragma once

#include <string>

#include "base/front_end.h"
#include "ui/components.h"
#include "ui/requests.h"

// SDL and every default, the command line, the video mode, the controls,
// the configuration file, the hotspots, the ROMs, the pacing and the
// executive's first call, in this order. Returns 0, or the non-zero result
// of the first step that failed (the program then ends with it).
int sdl_start_up(int argc, char **argv);

int sdl_init(void);
// 0 to go on, 1 when the command line is refused (the usage shown), or
// COM_LINE_USAGE_SHOWN when -h asked for the usage: nothing to run, and the
// program ends with status 0.
constexpr int COM_LINE_USAGE_SHOWN = 2;
// The listing named by --type, typed once start-up is done; empty for none.
extern std::string com_line_type_file;
// Prints the usage and returns 1 when an argument is -h, before anything
// is started; 0 otherwise.
int com_line_usage_asked(int argc, char **argv);
int com_line_process(int argc, char **argv);
// Names the program file to load; 1 (nothing changed) when it does not fit.
int com_line_set_filename(const char *name);
// Makes the next run of the machine load the named program file, if any.
void com_line_queue_load(void);
// The model of the program file named on the command line becomes the
// model of the run (a .o starts a ZX80 whatever the settings say).
void com_line_model_from_file(void);
void clean_up_before_exit(void);

// Every start-up default of the front-end records, and the executive's
// memory of them, without starting SDL.
// sdl_init calls it once the local directory exists, before SDL starts.
void front_end_defaults(void);
