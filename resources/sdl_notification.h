// Short on-screen notifications that disappear after a while.
#pragma once

// A posted notification: title, one line of text, remaining time.
struct notification_t {
  char title[31];
  char text[33];
  int timeout;  // milliseconds
};

constexpr int NOTIFICATION_SHOW = 1;

// With a record: replaces the current notification by a copy of it and
// restarts its clock (nothing is drawn). With null: draws the current
// notification on video.screen while its time lasts and counts the time
// down by the real time passed since the last call.
void notification_show(int request, const notification_t *notification);

// Whether a notification is still drawn on each frame (its time lasts).
int notification_pending(void);

// Shows a boxed title and text for the given number of milliseconds.
// Longer texts are cut to the record's fields.
void notification_show(const char *title, const char *text, int timeout_ms);

// Draws a notification's framed title and text in the middle of
// video.screen once, for messages that last as long as their cause.
void notification_draw_box(const char *title, const char *text);

// The notification posted last (its timeout counts down as it is drawn).
const notification_t &notification_current(void);
