// Image resources: the icon strip, the virtual keyboard and the control bar.
#pragma once

#include <SDL/SDL.h>

#include "ui/vkeyb.h"  // the records the keyboard and control bar images live in

struct vemixicons_t {
  SDL_Surface *unscaled;
  SDL_Surface *scaled;
};
extern vemixicons_t vemixicons;


// The widest image enlarged by video.scale is a font strip: 120 glyphs
// (codes 32-151) of 8 pixels. SDL 1.2 creates no surface 16384 pixels wide
// or wider, so no scale above LARGEST_SCALE can build the images.
constexpr int WIDEST_IMAGE_WIDTH = 120 * 8;
constexpr int SDL_SURFACE_WIDTH_MAX = 16383;
constexpr int LARGEST_SCALE = SDL_SURFACE_WIDTH_MAX / WIDEST_IMAGE_WIDTH;

// Rebuild the enlarged images for the current video.scale; the image files
// are read from the data directory only while their unscaled copy is null.
// Each returns 0, or 1 after printing a message.
int fonts_init(void);
int vemixicons_init(void);
int vkeyb_init(void);
int control_bar_init(void);
// Applies vkeyb.alpha to vkeyb.scaled as surface alpha.
int vkeyb_alpha_apply(void);

// Frees every image surface (the scaled ones and the loaded ones).
void images_free_all(void);
