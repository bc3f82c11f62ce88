// Image resources: the icon strip, the virtual keyboard and the control bar.
#pragma once

#include <SDL/SDL.h>

struct vemixicons_t {
  SDL_Surface *unscaled;
  SDL_Surface *scaled;
};
extern vemixicons_t vemixicons;

struct vkeyb_t {
  SDL_Surface *zx80unscaled;
  SDL_Surface *zx81unscaled;
  SDL_Surface *scaled;
  int state;
  int xoffset, yoffset;
  int alpha;
  int autohide;
  int toggle_shift;
};
extern vkeyb_t vkeyb;

struct control_bar_t {
  SDL_Surface *scaled;
  int xoffset, yoffset;
};
extern control_bar_t control_bar;
