// Drawing the notification posted last, and boxes of the same look.
#pragma once

#include "base/notification.h"

// With a record: replaces the current notification by a copy of it and
// restarts its clock (nothing is drawn). With null: draws the current
// notification on video.screen while its time lasts and counts the time
// down by the real time passed since the last call.
void notification_show(int request, const notification_t *notification);

// Draws a notification's framed title and text in the middle of
// video.screen once, for messages that last as long as their cause. The
// text may hold several lines, split at line feeds (eight at most).
void notification_draw_box(const char *title, const char *text);
