// The video mode, the picture buffer and the frame composition.
#pragma once

#include <SDL/SDL.h>

struct video_t {
  SDL_Surface *screen;
  Uint32 flags;
  int scale;
  int xres;
  int yres;
  int redraw;
};
extern video_t video;

// Colour settings, each 0xRRGGBB.
struct colours_t {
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

// The 320 x 200 byte-per-pixel picture buffer.
extern unsigned char *vptr;
unsigned char *vga_getgraphmem(void);

int sdl_video_setmode(void);
void scale_surface(SDL_Surface *original, SDL_Surface *scaled);
void update_scrn(void);
void sdl_video_update(void);
extern int refresh_screen;
