// The selection and pressed marks drawn over the shown component's
// hotspots.
#include "video/sdl_hotspot_marks.h"

#include <cstdio>
#include <cstdlib>

#include <SDL/SDL.h>

#include "base/front_end.h"
#include "ui/display.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/vkeyb.h"

// Lays a translucent rectangle over each live hotspot that is held or selected. hotspots_render
// filters the shared hotspot table, chooses rectangle and opacity, and takes the colour from
// mark_colour; draw_mark then blends the result onto video.screen, so the frame beneath must
// already be composed. A failed SDL call in draw_mark ends the program through render_failure.
[[noreturn]] static void render_failure(const char *what) {
  std::fprintf(stderr, "%s: %s: %s\n", "hotspots_render", what, SDL_GetError());
  std::exit(1);
}

// The colour of a record's mark, 0xRRGGBB.
static int mark_colour(const hotspot_t &hs, int held) {
  switch (hs.group) {
    case COMP_VKEYB: {
      int zx80_set = model_is_zx80();
      // Tested before held, so a toggle key that is latched keeps its own colour even while it is
      // also held down.
      if ((hs.flags & HS_TOGGLE) && (hs.flags & HS_PRESSED))
        return zx80_set ? colours.hs_vkeyb_zx80_toggle_pressed : colours.hs_vkeyb_zx81_toggle_pressed;
      if (held) return zx80_set ? colours.hs_vkeyb_zx80_pressed : colours.hs_vkeyb_zx81_pressed;
      return zx80_set ? colours.hs_vkeyb_zx80_selected : colours.hs_vkeyb_zx81_selected;
    }
    case COMP_CTB:
      return held ? colours.hs_ctb_pressed : colours.hs_ctb_selected;
    case COMP_RUNOPTS0:
    case COMP_RUNOPTS1:
    case COMP_RUNOPTS2:
    case COMP_RUNOPTS3:
      return held ? colours.hs_options_pressed : colours.hs_options_selected;
    default:
      return held ? colours.hs_load_pressed : colours.hs_load_selected;
  }
}

static void draw_mark(int x, int y, int w, int h, int rgb, int alpha) {
  SDL_Surface *screen = video.screen;
  SDL_PixelFormat *fmt = screen->format;
  SDL_Surface *mark =
      SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, fmt->BitsPerPixel, fmt->Rmask, fmt->Gmask, fmt->Bmask, fmt->Amask);
  if (!mark) render_failure("Cannot create RGB surface");
  if (SDL_FillRect(mark, nullptr, SDL_MapRGB(mark->format, (rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff)) < 0)
    render_failure("FillRect error");
  if (SDL_SetAlpha(mark, SDL_SRCALPHA, static_cast<Uint8>(alpha)) < 0) render_failure("Cannot set surface alpha");
  // A blit reads only x and y of the destination; the size comes from mark, so the zeros do no
  // harm.
  SDL_Rect at = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
  if (SDL_BlitSurface(mark, nullptr, screen, &at) < 0) render_failure("BlitSurface error");
  SDL_FreeSurface(mark);
}

void hotspots_render(void) {
  if (!video.screen) return;
  const int active = get_active_component();
  // While the remapper is armed the selection blinks with its countdown.
  const int blink_off = ctrl_remapper.state && ctrl_remapper.blink_countdown < ctrl_remapper.blink_reload / 2;
  for (const hotspot_t &hs : hotspots) {
    if (hs.group == -1 || hs.group == COMP_EMU) continue;
    // The control bar is marked along with the keyboard while the keyboard is the active
    // component.
    if (hs.group != active && !(hs.group == COMP_CTB && active == COMP_VKEYB)) continue;
    if (!(hs.flags & HS_LIVE) || hs.key_id == -1) continue;
    int held = keyboard_buffer_index_ok(hs.key_id) && keyboard_buffer[hs.key_id] != 0;
    // With blink_reload at 20, a countdown of 9 or less hides the selection, while a held key
    // stays marked.
    int selected = (hs.flags & HS_SELECTED) && !blink_off;
    if (!held && !selected) continue;

    // Four -1 values mean the record has no highlight rectangle of its own, so its hit area is
    // marked instead.
    int use_hit = hs.hl_x == -1 && hs.hl_y == -1 && hs.hl_w == -1 && hs.hl_h == -1;
    int x = use_hit ? hs.hit_x : hs.hl_x, y = use_hit ? hs.hit_y : hs.hl_y;
    int w = use_hit ? hs.hit_w : hs.hl_w, h = use_hit ? hs.hit_h : hs.hl_h;
    // An empty rectangle (a list line with no entry, a page region of no
    // height) has nothing to show.
    if (w <= 0 || h <= 0) continue;
    // Marks fade with the keyboard picture, but more slowly: vkeyb.alpha 255 gives 128, 128 gives
    // 96 and 0 still gives 64.
    int alpha = hs.group == COMP_VKEYB ? 128 - (256 - vkeyb.alpha) / 4 : 128;
    draw_mark(x, y, w, h, mark_colour(hs, held), alpha);
  }
}
