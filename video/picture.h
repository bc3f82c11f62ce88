// The emulated picture in a pixel buffer: the picture buffer filled from
// the frame bitmap (picture_buffer_update), and the buffer enlarged into a
// pixel buffer by whole bytes of eight pixels, row by row, drawing only the
// rows that changed since they were last drawn. No SDL: the SDL program
// hands its screen in as a pixel buffer (video/sdl_picture.h).
#pragma once

#include <cstdint>

#include "base/pixel_buffer.h"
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

// Enlarges original into scaled, each pixel to scale x scale pixels, as
// far as both reach; buffers of another depth than bytes (2 or 4) are left
// alone.
void scale_pixels(const pixel_buffer_t &original, const pixel_buffer_t &scaled, int bytes, int scale);

// Geometry helpers, exposed for the layout code and the tests.
// Screen column of buffer column 0 and the buffer columns drawn.
struct picture_columns_t {
  int first_column;   // first buffer column drawn
  int count;          // number of buffer columns drawn
  int screen_x;       // screen column of the first one
};
picture_columns_t video_picture_columns(int xres, int scale, int xoffset, int is_zx80);

// Where the picture goes on the screen: the scale, the screen's width in
// its pixels (which decides the columns shown), the origin and the ink and
// paper as 0xRRGGBB.
struct picture_place_t {
  int scale;
  int xres;
  int xoffset, yoffset;
  int is_zx80;
  uint32_t ink_rgb, paper_rgb;
};

// Draws the picture buffer into screen at place: every row when all_rows
// is set, or when the screen, its format, the place or the colours differ
// from the last drawing; otherwise only the rows picture_buffer_update has
// rewritten since. Stores the rectangles drawn in rects (room for
// PICTURE_HEIGHT) and returns their count: 0 when nothing was drawn.
int picture_draw_into(const pixel_buffer_t &screen, const picture_place_t &place, int all_rows, pixel_rect_t *rects);

// Forgets what was drawn, for a buffer or screen written other than by
// picture_buffer_update and picture_draw: the next frame draws the whole picture
// from scratch.
void picture_mark_all_rows(void);
