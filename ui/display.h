// The screen as the user set it up: the video mode's record and the colour
// settings. video/sdl_video.h sets the mode and draws with them.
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
