// The video mode, the picture buffer and the frame composition.
#pragma once

#include <SDL/SDL.h>

#include "base/front_end.h"
#include "machine/z80.h"
#include "ui/display.h"  // video, colours


// The byte-per-pixel picture buffer of the picture window: 0 ink, 15 paper.
constexpr int VGA_GRAPHMEM_SIZE = 65536;
constexpr int PICTURE_WIDTH = PICTURE_WINDOW_BYTES * 8;
constexpr int PICTURE_HEIGHT = PICTURE_WINDOW_LINES;
extern unsigned char vga_graphmemory[VGA_GRAPHMEM_SIZE];

int sdl_video_setmode(void);
// Columns a message box takes beside its text: its frame and its shadow.
constexpr int MESSAGE_BOX_MARGIN_CHARS = 4;
// lead, then path on lines of at most width characters, broken after a
// "/" where one is near (within a long name anywhere), joined by line
// feeds into out.
void video_wrap_path(char *out, size_t size, const char *lead, const char *path, int width);
void scale_surface(SDL_Surface *original, SDL_Surface *scaled);
// The picture buffer brought up to date from the completed picture
// (scrnbmp): only the bytes that changed since the last update, or all of
// them after a refresh request.
void picture_buffer_update(void);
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

// The four frame colours, derived at the start of every composed frame from
// emu_fg, emu_bg and the invert setting. ink/paper are mapped screen pixel
// values, ink_rgb/paper_rgb the same colours as 0xRRGGBB.
struct frame_colours_t {
  Uint32 ink, paper;
  Uint32 ink_rgb, paper_rgb;
};
extern frame_colours_t frame_colours;
void video_derive_frame_colours(void);

// A rectangle of the screen that SDL_FillRect/SDL_BlitSurface failed on
// ends the program: these print "<who>: FillRect error: ..." or
// "<who>: BlitSurface error: ..." and exit with status 1.
void video_fill_or_exit(const char *who, SDL_Surface *dst, SDL_Rect *rect, Uint32 colour);
void video_blit_or_exit(const char *who, SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst,
                        SDL_Rect *dstrect);

// Geometry helpers, exposed for the layout code and the tests.
// Screen column of buffer column 0 and the buffer columns drawn.
struct picture_columns_t {
  int first_column;   // first buffer column drawn
  int count;          // number of buffer columns drawn
  int screen_x;       // screen column of the first one
};
picture_columns_t video_picture_columns(int xres, int scale, int xoffset, int is_zx80);

// A screen of width x height at scale 1 in memory (SDL's dummy video
// driver, never a window), for a front end that shows its pixels itself
// (the libretro core). 0, or 1 with SDL's reason in why.
int sdl_video_start_in_memory(int width, int height, const char **why);
// That screen closed again and the images freed.
void sdl_video_stop_in_memory(void);
