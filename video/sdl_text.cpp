// Bitmap-font text: recoloured copies of the font strips are kept per font
// so that each glyph colour is painted once and then only blitted.
#include "video/sdl_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "video/sdl_draw.h"
#include "ui/display.h"

// Text is drawn in three stages: bmf_font picks one of these records, bmf_copy_for finds or builds
// a strip in the wanted colour, and BMF_RenderText copies character cells from it into a new
// surface. The records keep the recoloured strips between calls. Copy 0 has to be filled before
// text is drawn, as the others are made from it; while it is null every render fails. The shadow
// and colour-step functions use none of this state.
bmf_font_t zx80font, zx81font, zx82font;

bmf_font_t *bmf_font(int font) {
  switch (font) {
    case BMF_FONT_ZX80:
      return &zx80font;
    case BMF_FONT_ZX81:
      return &zx81font;
    default:
      return &zx82font;
  }
}


// The coordinates are not checked, so they must lie inside the surface. Three-byte pixels are put
// together lowest byte first, the order set_pixel stores them in, so a value read here can be
// written back unchanged.
Uint32 get_pixel(SDL_Surface *surface, int x, int y) {
  int bpp = surface->format->BytesPerPixel;
  Uint8 *p = (Uint8 *)surface->pixels + y * surface->pitch + x * bpp;
  switch (bpp) {
    case 1:
      return *p;
    case 2:
      return *(Uint16 *)p;
    case 3:
      return p[0] | p[1] << 8 | p[2] << 16;
    case 4:
      return *(Uint32 *)p;
    default:
      return 0;
  }
}

void set_pixel(SDL_Surface *surface, int x, int y, Uint32 pixel) {
  int bpp = surface->format->BytesPerPixel;
  Uint8 *p = (Uint8 *)surface->pixels + y * surface->pitch + x * bpp;
  switch (bpp) {
    case 1:
      *p = (Uint8)pixel;
      break;
    case 2:
      *(Uint16 *)p = (Uint16)pixel;
      break;
    case 3:
      p[0] = pixel & 0xff;
      p[1] = (pixel >> 8) & 0xff;
      p[2] = (pixel >> 16) & 0xff;
      break;
    case 4:
      *(Uint32 *)p = pixel;
      break;
    default:
      break;
  }
}

// Which copy to give up when all four hold other colours: copy 0 is the
// master and stays; among 1 ... 3 the one with the highest usage goes,
// later copies winning ties.
static int bmf_copy_to_replace(const bmf_font_t *f) {
  // With usage 5, 9, 9 for copies 1 to 3, copy 2 beats copy 1 and copy 3 then wins the tie, so 3
  // is returned.
  int take = f->usage[2] < f->usage[1] ? 1 : 2;
  if (f->usage[3] >= f->usage[take]) take = 3;
  return take;
}

// Copy n of the font recoloured from the master copy 0 to glyph colour fg.
static int bmf_build_copy(bmf_font_t *f, int n, Uint32 fg) {
  // A missing master takes the same failure path as a failed conversion.
  SDL_Surface *copy = f->scaled[0] ? SDL_DisplayFormat(f->scaled[0]) : nullptr;
  if (!copy) {
    fprintf(stderr, "%s: Cannot create surface: %s\n", "BMF_RenderText", SDL_GetError());
    return 1;
  }
  f->scaled[n] = copy;
  f->colour[n] = fg;
  f->usage[n] = 0;
  // Both colours are mapped through the copy's own format because the loop compares stored pixel
  // values, not 0xRRGGBB. Pixels of any other value keep their colour.
  Uint32 from = map_rgb(copy->format, colours.bmf_fg_default);
  Uint32 to = map_rgb(copy->format, fg);
  if (SDL_MUSTLOCK(copy)) SDL_LockSurface(copy);
  for (int y = 0; y < copy->h; y++)
    for (int x = 0; x < copy->w; x++)
      if (get_pixel(copy, x, y) == from) set_pixel(copy, x, y, to);
  if (SDL_MUSTLOCK(copy)) SDL_UnlockSurface(copy);
  return 0;
}

// The copy of the font in glyph colour fg, building or replacing one.
static SDL_Surface *bmf_copy_for(bmf_font_t *f, Uint32 fg) {
  int n = -1;
  for (int i = 0; i < BMF_COPIES; i++) {
    if (f->scaled[i] && f->colour[i] == fg) {
      n = i;
      break;
    }
    // The first empty slot ends the search. If that is slot 0 there is no master to copy, and the
    // build fails.
    if (!f->scaled[i]) {
      if (bmf_build_copy(f, i, fg)) return nullptr;
      n = i;
      break;
    }
  }
  if (n < 0) {
    n = bmf_copy_to_replace(f);
    SDL_FreeSurface(f->scaled[n]);
    // Cleared before the build, so that a failure leaves an empty slot to be tried again and not a
    // pointer to the freed surface.
    f->scaled[n] = nullptr;
    if (bmf_build_copy(f, n, fg)) return nullptr;
  }
  f->usage[n]++;
  return f->scaled[n];
}

SDL_Surface *BMF_RenderText(int font, const char *text, Uint32 fg, Uint32 bg) {
  static const char *who = "BMF_RenderText";
  // The strip still belongs to the font record, so the error paths below free only the new
  // surface.
  SDL_Surface *glyphs = bmf_copy_for(bmf_font(font), fg);
  if (!glyphs) return nullptr;

  int s = video.scale;
  int cell = 8 * s;
  int len = (int)strlen(text);
  SDL_PixelFormat *fmt = video.screen->format;
  SDL_Surface *out = SDL_CreateRGBSurface(SDL_SWSURFACE, len * cell, cell, fmt->BitsPerPixel,
                                          fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
  if (!out) {
    fprintf(stderr, "%s: Cannot create RGB surface: %s\n", who, SDL_GetError());
    return nullptr;
  }
  if (SDL_SetColorKey(out, SDL_SRCCOLORKEY, map_rgb(out->format, colours.colour_key)) < 0) {
    fprintf(stderr, "%s: Cannot set surface colour key: %s\n", who, SDL_GetError());
    SDL_FreeSurface(out);
    return nullptr;
  }
  if (SDL_FillRect(out, nullptr, map_rgb(out->format, bg)) < 0) {
    fprintf(stderr, "%s: FillRect error: %s\n", who, SDL_GetError());
    SDL_FreeSurface(out);
    return nullptr;
  }
  int glyph_count = glyphs->w / cell;
  for (int j = 0; j < len; j++) {
    // The cast keeps bytes from 128 up positive where char is signed. At scale 2 a cell is 16
    // pixels, so "A" (65) is read from x = 33 * 16 = 528.
    int c = (unsigned char)text[j];
    // Codes without a glyph in the strip leave the background showing.
    if (c < 32 || c - 32 >= glyph_count) continue;
    SDL_Rect src = {(Sint16)((c - 32) * cell), 0, (Uint16)cell, (Uint16)cell};
    SDL_Rect dst = {(Sint16)(j * cell), 0, 0, 0};
    if (SDL_BlitSurface(glyphs, &src, out, &dst) < 0) {
      fprintf(stderr, "%s: BlitSurface error: %s\n", who, SDL_GetError());
      SDL_FreeSurface(out);
      return nullptr;
    }
  }
  return out;
}

void draw_shadow(SDL_Rect rect, int alpha) {
  static const char *who = "draw_shadow";
  SDL_PixelFormat *fmt = video.screen->format;
  SDL_Surface *shade = SDL_CreateRGBSurface(SDL_SWSURFACE, rect.w, rect.h, fmt->BitsPerPixel,
                                            fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
  if (!shade) {
    fprintf(stderr, "%s: Cannot create RGB surface: %s\n", who, SDL_GetError());
    exit(1);
  }
  video_fill_or_exit(who, shade, nullptr, 0);
  // Alpha 0 changes nothing and 255 gives solid black; the paused box's 170 leaves about a third
  // of the brightness.
  if (SDL_SetAlpha(shade, SDL_SRCALPHA, (Uint8)alpha) < 0) {
    fprintf(stderr, "%s: Cannot set surface alpha: %s\n", who, SDL_GetError());
    exit(1);
  }
  SDL_Rect dst = {rect.x, rect.y, 0, 0};
  video_blit_or_exit(who, shade, nullptr, video.screen, &dst);
  SDL_FreeSurface(shade);
}

// v + d saturated to 0 ... 255.
static int step_saturated(int v, int d) {
  // The limit is tested before adding: 250 + 10 gives 255 as 250 > 245, and 5 - 10 gives 0 as 5 <
  // 10.
  if (d >= 0) return v > 255 - d ? 255 : v + d;
  return v < -d ? 0 : v + d;
}

Uint32 adjust_colour_component(Uint32 colour, Uint32 component, int step, int snap) {
  int shift = component == 0x0000ff ? 0 : component == 0x00ff00 ? 8 : 16;
  int v = (colour >> shift) & 0xff;
  int magnitude = step < 0 ? -step : step;
  bool sticks_at_zero = step < 0 && v < magnitude;
  v = step_saturated(v, step);
  // A zero step has no multiple to snap to.
  if (snap && !sticks_at_zero && magnitude > 0) {
    // Step 16 takes 100 to 116, remainder 4, so it snaps down to 112. A remainder of exactly half
    // also goes down. At the top 250 saturates to 255, and rounding up from there stays at 255,
    // which need not be a multiple of the step.
    int r = v % magnitude;
    if (r != 0) v = r > magnitude / 2 ? step_saturated(v, magnitude - r) : step_saturated(v, -r);
  }
  return (colour & ~(0xffu << shift)) | (Uint32)v << shift;
}

void text_blit_at(const char *who, int x, int y, const char *text, Uint32 fg, Uint32 bg) {
  SDL_Surface *surface = BMF_RenderText(BMF_FONT_ZX82, text, fg, bg);
  SDL_Rect at = {(Sint16)x, (Sint16)y, 0, 0};
  video_blit_or_exit(who, surface, nullptr, video.screen, &at);
  // The rendered text lasts for this one call; only the recoloured strip stays cached.
  SDL_FreeSurface(surface);
}
