// The program's start-up, from SDL to the first run of the executive.
#pragma once

// SDL and every default, the command line, the video mode, the controls,
// the configuration file, the hotspots, the ROMs, the pacing and the
// executive's first call, in this order. Returns 0, or the non-zero result
// of the first step that failed (the program then ends with it).
int sdl_start_up(int argc, char **argv);
