// The emulated picture on the screen: the picture buffer filled from the
// frame bitmap (picture_buffer_update), and the buffer
// enlarged onto video.screen by whole bytes of eight pixels, row by row,
// drawing only the rows that changed since they were last drawn.
#pragma once

#include <SDL/SDL.h>

#include "machine/z80.h"  // PICTURE_WINDOW_*

// The byte-per-pixel picture buffer of the picture window: 0 ink, 15 paper.
constexpr int VGA_GRAPHMEM_SIZE = 65536;
constexpr int PICTURE_WIDTH = PICTURE_WINDOW_BYTES * 8;
constexpr int PICTURE_HEIGHT = PICTURE_WINDOW_LINES;
extern unsigned char vga_graphmemory[VGA_GRAPHMEM_SIZE];

// The picture buffer brought up to date from the completed picture
// (scrnbmp): only the bytes that changed since the last update, or all of
// them after a refresh request.
void picture_buffer_update(void);

// Enlarges original onto scaled by the scale of their sizes.
void scale_surface(SDL_Surface *original, SDL_Surface *scaled);

// Geometry helpers, exposed for the layout code and the tests.
// Screen column of buffer column 0 and the buffer columns drawn.
struct picture_columns_t {
  int first_column;   // first buffer column drawn
  int count;          // number of buffer columns drawn
  int screen_x;       // screen column of the first one
};
picture_columns_t video_picture_columns(int xres, int scale, int xoffset, int is_zx80);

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
