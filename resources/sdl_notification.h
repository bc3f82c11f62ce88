// Short on-screen notifications that disappear after a while.
#pragma once

// Shows a boxed title and text for the given number of milliseconds.
void notification_show(const char *title, const char *text, int timeout_ms);
