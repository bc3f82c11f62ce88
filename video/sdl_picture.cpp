// The picture's drawing at the SDL edge (video/sdl_picture.h): surfaces
// are locked and passed as pixel buffers, and the rectangles drawn are
// handed back as SDL's.
#include "video/sdl_picture.h"

#include "base/front_end.h"
#include "ui/display.h"
#include "video/sdl_draw.h"

void scale_surface(SDL_Surface *src, SDL_Surface *dst) {
  if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
  if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
  scale_pixels(sdl_pixel_buffer(src), sdl_pixel_buffer(dst), video.screen->format->BytesPerPixel, video.scale);
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
}

int picture_draw(int all_rows, SDL_Rect *rects) {
  SDL_Surface *scr = video.screen;
  picture_place_t place;
  place.scale = video.scale;
  place.xres = video.xres;
  place.xoffset = emulator.xoffset;
  place.yoffset = emulator.yoffset;
  place.is_zx80 = model_is_zx80();
  place.ink_rgb = (uint32_t)colours.emu_fg;
  place.paper_rgb = (uint32_t)colours.emu_bg;
  pixel_rect_t drawn[PICTURE_HEIGHT];
  if (SDL_MUSTLOCK(scr)) SDL_LockSurface(scr);
  int n = picture_draw_into(sdl_pixel_buffer(scr), place, all_rows, drawn);
  if (SDL_MUSTLOCK(scr)) SDL_UnlockSurface(scr);
  for (int k = 0; k < n; k++)
    rects[k] = {(Sint16)drawn[k].x, (Sint16)drawn[k].y, (Uint16)drawn[k].w, (Uint16)drawn[k].h};
  return n;
}
