// The drawing helpers every part of the screen uses (video/sdl_draw.h).
#include "video/sdl_draw.h"

#include <cstdio>
#include <cstdlib>

#include "base/front_end.h"
#include "ui/display.h"

// Gives the drawing code its colours, pixel records and checked SDL calls.
// video_derive_frame_colours reads the colour settings and stores ink and paper in the shared
// frame_colours, so it needs video.screen to exist and must run again when the screen format, the
// colours or invert change.
frame_colours_t frame_colours;

Uint32 map_rgb(SDL_PixelFormat *format, Uint32 rgb) {
  return SDL_MapRGB(format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
}

pixel_format_t sdl_pixel_format(const SDL_PixelFormat *format) {
  return {format->BytesPerPixel, format->Rshift, format->Gshift, format->Bshift,
          format->Rloss,         format->Gloss,  format->Bloss,  format->Amask};
}

pixel_buffer_t sdl_pixel_buffer(SDL_Surface *surface) {
  return {surface->pixels, surface->pitch, sdl_pixel_format(surface->format), surface->w, surface->h};
}

void video_derive_frame_colours(void) {
  Uint32 fg = (Uint32)colours.emu_fg, bg = (Uint32)colours.emu_bg;
  // Swapping before mapping keeps both forms in step: with invert set, ink_rgb and ink both come
  // from emu_bg.
  if (emulator.invert) {
    Uint32 t = fg;
    fg = bg;
    bg = t;
  }
  frame_colours.ink_rgb = fg;
  frame_colours.paper_rgb = bg;
  frame_colours.ink = map_rgb(video.screen->format, fg);
  frame_colours.paper = map_rgb(video.screen->format, bg);
}

void video_fill_or_exit(const char *who, SDL_Surface *dst, SDL_Rect *rect, Uint32 colour) {
  if (SDL_FillRect(dst, rect, colour) < 0) {
    fprintf(stderr, "%s: FillRect error: %s\n", who, SDL_GetError());
    exit(1);
  }
}

void video_blit_or_exit(const char *who, SDL_Surface *src, SDL_Rect *srcrect, SDL_Surface *dst,
                        SDL_Rect *dstrect) {
  // SDL writes the clipped rectangle back into dstrect, so a caller that reuses it must set it
  // again.
  if (SDL_BlitSurface(src, srcrect, dst, dstrect) < 0) {
    fprintf(stderr, "%s: BlitSurface error: %s\n", who, SDL_GetError());
    exit(1);
  }
}
