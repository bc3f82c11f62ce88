// The video mode, the picture buffer and the frame composition.
#pragma once

#include <SDL/SDL.h>

#include "machine/z80.h"
#include "machine/refresh.h"

struct video_t {
  SDL_Surface *screen;
  Uint32 flags;
  int scale;
  int xres;
  int yres;
  int redraw;
};
extern video_t video;
// Full screen at 320 x 240 and scale 1, as the handheld needs; no mode set.
constexpr video_t VIDEO_DEFAULT = {nullptr, SDL_FULLSCREEN, 1, 320, 240, 1};

// Colour settings, each 0xRRGGBB. The first two are fixed: the transparent
// colour of every image and text surface, and the glyph colour stored in the
// font images.
struct colours_t {
  int colour_key;
  int bmf_fg_default;
  int emu_fg;
  int emu_bg;
  int hs_load_selected;
  int hs_load_pressed;
  int hs_vkeyb_zx80_selected;
  int hs_vkeyb_zx80_pressed;
  int hs_vkeyb_zx80_toggle_pressed;
  int hs_vkeyb_zx81_selected;
  int hs_vkeyb_zx81_pressed;
  int hs_vkeyb_zx81_toggle_pressed;
  int hs_ctb_selected;
  int hs_ctb_pressed;
  int hs_options_selected;
  int hs_options_pressed;
};
extern colours_t colours;
// The start-up values of every colour setting.
extern const colours_t colours_default;

// The byte-per-pixel picture buffer of the picture window: 0 ink, 15 paper.
constexpr int VGA_GRAPHMEM_SIZE = 65536;
constexpr int PICTURE_WIDTH = PICTURE_WINDOW_BYTES * 8;
constexpr int PICTURE_HEIGHT = PICTURE_WINDOW_LINES;
extern unsigned char vga_graphmemory[VGA_GRAPHMEM_SIZE];

int sdl_video_setmode(void);
void scale_surface(SDL_Surface *original, SDL_Surface *scaled);
void update_scrn(void);
void sdl_video_update(void);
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

// Panels drawn over the picture by the dialog renderer, called by the frame
// composition in this order on every frame. Each draws its panel only while
// the panel is shown (its record's state is nonzero); the runtime-options
// page is drawn when runtime_options_which() names one (page 0 ... 3).
void sdl_save_state_dialog_render(void);
void sdl_load_file_dialog_render(void);
void sdl_runtime_options_render(int page);
void sdl_dialog_render(void);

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
