// The drawing helpers every part of the screen uses: a colour as a pixel
// of the screen's format, the frame's four colours, and the fills and
// blits that end the program when the screen cannot be drawn on.
#pragma once

#include <SDL/SDL.h>

#include "base/pixel_buffer.h"

// An 0xRRGGBB colour as a pixel value of format.
Uint32 map_rgb(SDL_PixelFormat *format, Uint32 rgb);

// A surface's pixel format and pixels as the composition's own records;
// the pixels may be used only while the surface is locked.
pixel_format_t sdl_pixel_format(const SDL_PixelFormat *format);
pixel_buffer_t sdl_pixel_buffer(SDL_Surface *surface);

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
