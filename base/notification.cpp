// Short notifications: the one posted last, and the time it has left. The
// time runs in real time from the posting, measured between draws
// (video/notification_box.cpp draws it).
#include "base/notification.h"

#include <cstdio>

#include <SDL/SDL_timer.h>

static notification_t the_nfn;
static Uint32 last_time;

void notification_post(const notification_t *notification) {
  the_nfn = *notification;
  // A poster's record is copied whole; keep both texts terminated.
  the_nfn.title[sizeof the_nfn.title - 1] = '\0';
  the_nfn.text[sizeof the_nfn.text - 1] = '\0';
  last_time = SDL_GetTicks();
}

void notification_elapse(void) {
  Uint32 now = SDL_GetTicks();
  the_nfn.timeout += (int)(last_time - now);
  last_time = now;
}

int notification_pending(void) { return the_nfn.timeout >= 1; }

void notification_show(const char *title, const char *text, int timeout_ms) {
  notification_t record;
  snprintf(record.title, sizeof record.title, "%s", title ? title : "");
  snprintf(record.text, sizeof record.text, "%s", text ? text : "");
  record.timeout = timeout_ms;
  notification_post(&record);
}

const notification_t &notification_current(void) { return the_nfn; }
