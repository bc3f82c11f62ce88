// The virtual keyboard's and the control bar's records: whether they are
// shown, where, how translucent, and the images they are drawn from
// (video/sdl_images.h builds those).
#pragma once

#include <SDL/SDL.h>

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
// Hidden, opaque, not hidden after a line, SHIFT sticky; no images yet.
constexpr vkeyb_t VKEYB_DEFAULT = {nullptr, nullptr, nullptr, 0, 0, 0, 255, 0, 0};

struct control_bar_t {
  SDL_Surface *scaled;
  int xoffset, yoffset;
};
extern control_bar_t control_bar;
