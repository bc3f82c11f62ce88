// The notification box: a framed title and message in the top right-hand
// corner of the screen, drawn on every composed frame until its time has
// run out; boxes of the same look in the middle for lasting messages.
#include "video/notification_box.h"

#include <cstring>

#include <SDL/SDL.h>

#include "base/paths.h"
#include "video/sdl_text.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

static const char *const who = "notification_show";

static void fill(int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  video_fill_or_exit(who, video.screen, &r, colour);
}

// Between a corner box (with its shadow) and the screen's edges.
constexpr int CORNER_MARGIN = 4;

void notification_draw_box(const char *title, const char *text, notification_place_t place) {
  int s = video.scale;
  int w = video.screen->w, h = video.screen->h;
  // The text's lines, split at line feeds.
  constexpr int LINES_MAX = 8;
  const char *lines[LINES_MAX];
  int lengths[LINES_MAX];
  int count = 0;
  for (const char *at = text; count < LINES_MAX;) {
    const char *end = strchr(at, '\n');
    lines[count] = at;
    lengths[count++] = end ? (int)(end - at) : (int)strlen(at);
    if (!end) break;
    at = end + 1;
  }
  int title_len = (int)strlen(title);
  int n = title_len;
  for (int k = 0; k < count; k++) n = lengths[k] > n ? lengths[k] : n;
  int box_w = 8 * s * (n + 2);
  int box_h = (28 + 8 * count) * s;
  // The box with its shadow, 8 scaled pixels to the right and below.
  int x = w / 2 - 4 * s - 4 * s * (n + 2);
  int y = h / 2 - (box_h + 8 * s) / 2;
  if (place == BOX_IN_THE_CORNER) {
    x = w - box_w - 8 * s - CORNER_MARGIN * s;
    y = CORNER_MARGIN * s;
  }

  video_derive_frame_colours();
  const frame_colours_t &c = frame_colours;
  fill(x, y, box_w, box_h, c.ink);
  text_blit_at(who, x + box_w / 2 - title_len * 8 * s / 2, y, title, c.paper_rgb, c.ink_rgb);
  fill(x + 4 * s, y + 8 * s, box_w - 8 * s, box_h - 12 * s, c.paper);
  for (int k = 0; k < count; k++) {
    char line[PATH_BUFFER_SIZE];
    snprintf(line, sizeof line, "%.*s", lengths[k], lines[k]);
    text_blit_at(who, x + 8 * s, y + 16 * s + 8 * s * k, line, c.ink_rgb, c.paper_rgb);
  }

  SDL_Rect right = {(Sint16)(x + box_w), (Sint16)(y + 8 * s), (Uint16)(8 * s), (Uint16)box_h};
  draw_shadow(right, 64);
  SDL_Rect bottom = {(Sint16)(x + 8 * s), (Sint16)(y + box_h), (Uint16)(box_w - 8 * s), (Uint16)(8 * s)};
  draw_shadow(bottom, 64);
}

void notification_show(int request, const notification_t *notification) {
  if (request != NOTIFICATION_SHOW) return;
  if (notification) {
    notification_post(notification);
    return;
  }
  if (!notification_pending()) return;
  const notification_t &current = notification_current();
  notification_draw_box(current.title, current.text, BOX_IN_THE_CORNER);
  notification_elapse();
}

