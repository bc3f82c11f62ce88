// Short on-screen notifications that disappear after a while: posting one
// (video/notification_box.h draws it).
#pragma once

// A posted notification: title, one line of text, remaining time.
struct notification_t {
  char title[31];
  char text[33];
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

// Shows a boxed title and text for the given number of milliseconds.
// Longer texts are cut to the record's fields.
void notification_show(const char *title, const char *text, int timeout_ms);

// The notification posted last (its timeout counts down as it is drawn).
const notification_t &notification_current(void);
