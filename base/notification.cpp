// Short notifications: the one posted last, and the time it has left. The
// time runs in real time from the posting, measured between draws
// (video/notification_box.cpp draws it).
#include "base/notification.h"

#include <time.h>

#include <cstdint>
#include <cstdio>

static notification_t the_nfn;
static uint32_t last_time;

// Milliseconds of a clock that only runs forward; its differences count.
static uint32_t now_ms(void) {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000 + static_cast<uint64_t>(ts.tv_nsec) / 1000000);
}

void notification_post(const notification_t *notification) {
  the_nfn = *notification;
  // A poster's record is copied whole; keep both texts terminated.
  the_nfn.title[sizeof the_nfn.title - 1] = '\0';
  the_nfn.text[sizeof the_nfn.text - 1] = '\0';
  last_time = now_ms();
}

void notification_elapse(void) {
  uint32_t now = now_ms();
  the_nfn.timeout += (int)(last_time - now);
  last_time = now;
}

int notification_pending(void) { return the_nfn.timeout >= 1; }

// The text broken into lines of the box's width: after the last space or
// "/" of a line when there is one in its second half, else at its width.
// Nothing is left out: the lines joined again are the text.
static void wrap_text(char *out, size_t size, const char *text) {
  size_t at = 0;
  int lines = 1;
  while (*text && at + 1 < size) {
    const char *end = text;
    while (*end && *end != '\n' && end - text < NOTIFICATION_LINE_CHARS) end++;
    if (*end && *end != '\n') {
      for (const char *p = end; p > text + NOTIFICATION_LINE_CHARS / 2; p--)
        if (p[-1] == ' ' || p[-1] == '/') {
          end = p;
          break;
        }
    }
    while (text < end && at + 1 < size) out[at++] = *text++;
    if (*text == '\n') text++;
    if (!*text || ++lines > NOTIFICATION_LINES) break;
    if (at + 1 < size) out[at++] = '\n';
  }
  out[at] = '\0';
}

void notification_show(const char *title, const char *text, int timeout_ms) {
  notification_t record;
  snprintf(record.title, sizeof record.title, "%s", title ? title : "");
  wrap_text(record.text, sizeof record.text, text ? text : "");
  record.timeout = timeout_ms;
  notification_post(&record);
}

const notification_t &notification_current(void) { return the_nfn; }
