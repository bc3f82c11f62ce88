// The video mode, the picture buffer and the frame composition.
#pragma once

#include <SDL/SDL.h>

#include "base/front_end.h"
#include "machine/z80.h"
#include "ui/display.h"  // video, colours



int sdl_video_setmode(void);
// Full screen on the desktop: the whole factor that enlarges the 320 x 240
// screen most while it still fits a display of the given size (1 at
// least, LARGEST_SCALE at most).
int fullscreen_scale(int display_w, int display_h);
// Columns a message box takes beside its text: its frame and its shadow.
constexpr int MESSAGE_BOX_MARGIN_CHARS = 4;
// lead, then path on lines of at most width characters, broken after a
// "/" where one is near (within a long name anywhere), joined by line
// feeds into out.
void video_wrap_path(char *out, size_t size, const char *lead, const char *path, int width);
// Composes the screen from the picture buffer and every shown component
// over it, and presents it.
void video_compose(void);
// Forgets what the composition drew before, so the next frame draws the
// whole picture (start-up state).
void video_composition_defaults(void);

// Origin of the 256s x 192s panels (runtime-options pages, file selector)
// and of the 120s x 136s save-state panel, computed at every mode change.
struct video_origins_t {
  int panel_x, panel_y;
  int sstate_x, sstate_y;
};
extern video_origins_t video_origins;




// A screen of width x height at scale 1 in memory (SDL's dummy video
// driver, never a window), for a front end that shows its pixels itself
// (the libretro core). 0, or 1 with SDL's reason in why.
int sdl_video_start_in_memory(int width, int height, const char **why);
// That screen closed again and the images freed.
void sdl_video_stop_in_memory(void);
