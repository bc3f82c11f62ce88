// The window as the desktop shows it: its title names the model and the
// program, and its icon is the program's own (data/vemix.bmp).
#pragma once

// "vemix - ZX81", or "vemix - ZX81 - tetris.p" once a program file was
// loaded or saved. Sets the window's title when it differs from the last.
void window_title_update(void);

// Gives the window its icon; SDL takes it only before the first mode set.
// A missing or unreadable icon image leaves the window without one.
void window_icon_set(void);

// No title set yet, so the next update sets it.
void window_title_defaults(void);
