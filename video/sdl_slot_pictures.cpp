#include "video/sdl_slot_pictures.h"

#include <initializer_list>

#include "files/save_states.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

namespace {

const char *const WHO = "sdl_video_update";

// The shades of a slot's picture: a square's ink count (0 ... 16) doubled
// and held at full ink, as the ROM's characters, shrunk to a quarter, leave
// about half of a square's pixels ink.
constexpr int SHADE_STEPS = SAVE_STATE_PICTURE_SHADES + 1;
int shade_of(int ink_count) { return ink_count * 2 < SAVE_STATE_PICTURE_SHADES ? ink_count * 2 : SAVE_STATE_PICTURE_SHADES; }

Uint32 mix_rgb(Uint32 paper, Uint32 ink, int shade) {
  Uint32 out = 0;
  for (int shift : {16, 8, 0}) {
    const int p = (paper >> shift) & 0xff, i = (ink >> shift) & 0xff;
    out |= static_cast<Uint32>(p + (i - p) * shade / SAVE_STATE_PICTURE_SHADES) << shift;
  }
  return out;
}

// The slots' pictures at the screen's scale, made once for each scan of the
// slots (not on every frame the dialog is drawn): one surface, the nine
// pictures one under the other.
struct slot_pictures_t {
  SDL_Surface *surface = nullptr;
  SDL_Surface *for_screen = nullptr;
  unsigned scans = 0;
  int scale = 0;
  Uint32 ink_rgb = 0, paper_rgb = 0;
};
slot_pictures_t slot_pictures;

}  // namespace

SDL_Surface *slot_pictures_surface(void) {
  slot_pictures_t &c = slot_pictures;
  const int s = video.scale;
  if (c.surface && c.for_screen == video.screen && c.scans == save_state_dialog.scans && c.scale == s &&
      c.ink_rgb == frame_colours.ink_rgb && c.paper_rgb == frame_colours.paper_rgb)
    return c.surface;
  if (c.surface) SDL_FreeSurface(c.surface);
  const SDL_PixelFormat *f = video.screen->format;
  c.surface = SDL_CreateRGBSurface(SDL_SWSURFACE, SAVE_STATE_PICTURE_WIDTH * s,
                                   SAVE_STATE_PICTURE_HEIGHT * s * SAVE_STATE_SLOTS, f->BitsPerPixel, f->Rmask,
                                   f->Gmask, f->Bmask, f->Amask);
  c.for_screen = video.screen;
  c.scans = save_state_dialog.scans;
  c.scale = s;
  c.ink_rgb = frame_colours.ink_rgb;
  c.paper_rgb = frame_colours.paper_rgb;
  if (!c.surface) return nullptr;
  Uint32 shades[SHADE_STEPS];
  for (int k = 0; k < SHADE_STEPS; k++) shades[k] = map_rgb(c.surface->format, mix_rgb(c.paper_rgb, c.ink_rgb, k));
  for (int slot = 0; slot < SAVE_STATE_SLOTS; slot++) {
    if (!save_state_dialog.has_picture[slot]) continue;
    for (int y = 0; y < SAVE_STATE_PICTURE_HEIGHT; y++)
      for (int x = 0; x < SAVE_STATE_PICTURE_WIDTH; x++) {
        SDL_Rect r = {(Sint16)(x * s), (Sint16)((slot * SAVE_STATE_PICTURE_HEIGHT + y) * s), (Uint16)s, (Uint16)s};
        video_fill_or_exit(WHO, c.surface, &r, shades[shade_of(save_state_dialog.pictures[slot][y][x])]);
      }
  }
  return c.surface;
}
