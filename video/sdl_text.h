// Bitmap-font text and the small drawing primitives built on it.
#pragma once

#include <SDL/SDL.h>

constexpr int BMF_COPIES = 4;

// One 8x8 font strip; glyph c sits at x = 8 * (c - 32). Copy 0 of scaled[]
// is the enlarged master in the stored glyph colour; copies 1 ... 3 are
// recoloured from it on demand and reused while their colour is asked for.
struct bmf_font_t {
  SDL_Surface *unscaled;
  SDL_Surface *scaled[BMF_COPIES];
  Uint32 colour[BMF_COPIES];
  Uint32 usage[BMF_COPIES];
};
extern bmf_font_t zx80font, zx81font, zx82font;

constexpr int BMF_FONT_ZX80 = 0;
constexpr int BMF_FONT_ZX81 = 1;
constexpr int BMF_FONT_ZX82 = 2;

// The font record of a font number; any number but 0 and 1 means font 2.
bmf_font_t *bmf_font(int font);

// A new surface strlen(text) * 8s wide and 8s high holding the text in glyph
// colour fg on background bg (both 0xRRGGBB); bg equal to the colour key
// gives a transparent background. The caller frees it. Null on failure.
SDL_Surface *BMF_RenderText(int font, const char *text, Uint32 fg, Uint32 bg);

// Draws text in the front-end font (glyphs fg on bg, both 0xRRGGBB) on
// video.screen at (x, y). A text that cannot be rendered makes the blit
// fail, which ends the program with who's message.
void text_blit_at(const char *who, int x, int y, const char *text, Uint32 fg, Uint32 bg);

// Darkens a rectangle of video.screen by blending black over it.
void draw_shadow(SDL_Rect rect, int alpha);

// Steps one component (0x0000ff blue, 0x00ff00 green, anything else red) of
// an 0xRRGGBB colour by step with saturation, then, if snap is set, rounds
// it to a multiple of |step|.
Uint32 adjust_colour_component(Uint32 colour, Uint32 component, int step, int snap);

// One pixel of a locked surface (1 ... 4 bytes per pixel, rows by pitch).
Uint32 get_pixel(SDL_Surface *surface, int x, int y);
void set_pixel(SDL_Surface *surface, int x, int y, Uint32 pixel);
