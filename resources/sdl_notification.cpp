// Short notifications: a framed title and message in the middle of the
// screen, drawn on every composed frame until their time has run out. The
// time runs in real time from the posting, measured between draws.
#include "resources/sdl_notification.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <SDL/SDL.h>

#include "video/sdl_text.h"
#include "video/sdl_video.h"

// Zero-initialised, so its timeout is 0 and nothing is pending or drawn until the first post.
static notification_t the_nfn;
static Uint32 last_time;

static const char *const who = "notification_show";

static void fill(int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  video_fill_or_exit(who, video.screen, &r, colour);
}

// The box is centred together with its shadow, which adds 8 * s on the right and below. At scale 1
// on a 320x240 screen, a longest text of 10 characters gives box_w 96, x 108 and y 98; box and
// shadow then span 108 to 212, centred on 160.
void notification_draw_box(const char *title, const char *text) {
  int s = video.scale;
  int w = video.screen->w, h = video.screen->h;
  int title_len = (int)strlen(title);
  int text_len = (int)strlen(text);
  int n = title_len > text_len ? title_len : text_len;
  int box_w = 8 * s * (n + 2);
  int box_h = 36 * s;
  int x = w / 2 - 4 * s - 4 * s * (n + 2);
  int y = h / 2 - (36 * s + 8 * s) / 2;

  video_derive_frame_colours();
  const frame_colours_t &c = frame_colours;
  fill(x, y, box_w, box_h, c.ink);
  text_blit_at(who, x + box_w / 2 - title_len * 8 * s / 2, y, title, c.paper_rgb, c.ink_rgb);
  fill(x + 4 * s, y + 8 * s, box_w - 8 * s, 24 * s, c.paper);
  text_blit_at(who, x + 8 * s, y + 16 * s, text, c.ink_rgb, c.paper_rgb);

  // This strip runs 8 * s past the bottom of the box and so takes in the corner; the bottom strip
  // ends at the box's right edge, so the two never overlap.
  SDL_Rect right = {(Sint16)(x + box_w), (Sint16)(y + 8 * s), (Uint16)(8 * s), (Uint16)(36 * s)};
  draw_shadow(right, 64);
  SDL_Rect bottom = {(Sint16)(x + 8 * s), (Sint16)(y + 36 * s), (Uint16)(box_w - 8 * s), (Uint16)(8 * s)};
  draw_shadow(bottom, 64);
}

void notification_show(int request, const notification_t *notification) {
  if (request != NOTIFICATION_SHOW) return;
  if (notification) {
    the_nfn = *notification;
    // A poster's record is copied whole; keep both texts terminated.
    the_nfn.title[sizeof the_nfn.title - 1] = '\0';
    the_nfn.text[sizeof the_nfn.text - 1] = '\0';
    last_time = SDL_GetTicks();
    return;
  }
  if (the_nfn.timeout < 1) return;
  notification_draw_box(the_nfn.title, the_nfn.text);
  Uint32 now = SDL_GetTicks();
  // The unsigned difference turns into the negative elapsed time, even when the tick counter
  // wraps: from 1000 to 1016 it is -16, and a timeout of 2000 drops to 1984.
  the_nfn.timeout += (int)(last_time - now);
  last_time = now;
}

int notification_pending(void) { return the_nfn.timeout >= 1; }

// Null texts become empty ones. A timeout below 1 still replaces the current notification, but is
// never drawn.
void notification_show(const char *title, const char *text, int timeout_ms) {
  notification_t record;
  snprintf(record.title, sizeof record.title, "%s", title ? title : "");
  snprintf(record.text, sizeof record.text, "%s", text ? text : "");
  record.timeout = timeout_ms;
  notification_show(NOTIFICATION_SHOW, &record);
}

const notification_t &notification_current(void) { return the_nfn; }
