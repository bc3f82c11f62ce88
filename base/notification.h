// Short on-screen notifications that disappear after a while: posting one
// (video/notification_box.h draws it).
#pragma once

// A posted notification: title, text of up to NOTIFICATION_LINES lines of
// NOTIFICATION_LINE_CHARS characters split by line feeds, remaining time.
constexpr int NOTIFICATION_LINE_CHARS = 32;
constexpr int NOTIFICATION_LINES = 6;
struct notification_t {
  char title[31];
  char text[NOTIFICATION_LINES * (NOTIFICATION_LINE_CHARS + 1)];
  int timeout;  // milliseconds
};

constexpr int NOTIFICATION_SHOW = 1;

// Replaces the current notification by a copy of the record and restarts
// its clock (nothing is drawn).
void notification_post(const notification_t *notification);

// Counts the real time since the last post or count down off the current
// notification's time (its drawer calls it after each draw).
void notification_elapse(void);

// Whether a notification is still drawn on each frame (its time lasts).
int notification_pending(void);

// Shows a boxed title and text for the given number of milliseconds. A
// text longer than a line is broken into lines, after a space or a "/"
// where one is near; what does not fit the record is cut.
void notification_show(const char *title, const char *text, int timeout_ms);

// The notification posted last (its timeout counts down as it is drawn).
const notification_t &notification_current(void);
