// The emulated picture on the screen: the picture buffer filled from the
// frame bitmap (picture_buffer_update, declared in sdl_video.h), and the buffer
// enlarged onto video.screen by whole bytes of eight pixels, row by row,
// drawing only the rows that changed since they were last drawn.
#pragma once

#include <SDL/SDL.h>

#include "video/sdl_video.h"

// Draws the picture buffer onto video.screen at the origin and columns of
// the current mode: every row when all_rows is set, or when the screen,
// its format, the scale, the origin or the picture colours differ from the
// last drawing; otherwise only the rows picture_buffer_update has rewritten since.
// Stores the screen rectangles drawn in rects (room for PICTURE_HEIGHT)
// and returns their count: 0 when nothing was drawn.
int picture_draw(int all_rows, SDL_Rect *rects);

// Forgets what was drawn, for a buffer or screen written other than by
// picture_buffer_update and picture_draw: the next frame draws the whole picture
// from scratch.
void picture_mark_all_rows(void);
