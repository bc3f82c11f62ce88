// Drawing the notification posted last, and boxes of the same look.
#pragma once

#include "base/notification.h"

// With a record: replaces the current notification by a copy of it and
// restarts its clock (nothing is drawn). With null: draws the current
// notification on video.screen while its time lasts and counts the time
// down by the real time passed since the last call.
void notification_show(int request, const notification_t *notification);

// Where a box stands: in the middle (a message that lasts as long as its
// cause), or in the top right-hand corner, off the middle of the picture
// (the notifications).
enum notification_place_t { BOX_IN_THE_MIDDLE, BOX_IN_THE_CORNER };
// Draws a framed title and text on video.screen once. The text may hold
// several lines, split at line feeds (eight at most).
void notification_draw_box(const char *title, const char *text, notification_place_t place);
