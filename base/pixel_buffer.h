// Pixels in memory that the composition draws into, with no SDL in sight:
// the record says where the pixels are, the bytes from one row to the next,
// how a colour is packed into a pixel, and the size. The SDL program makes
// one of its screen surface at its edge; a front end that shows the pixels
// itself makes one of its own memory.
#pragma once

#include <cstdint>

// How an 0xRRGGBB colour is packed into a pixel of 2 or 4 bytes: each
// component keeps its top 8 - loss bits at shift, and the alpha bits are
// all set (a pixel is opaque).
struct pixel_format_t {
  int bytes;
  uint8_t r_shift, g_shift, b_shift;
  uint8_t r_loss, g_loss, b_loss;
  uint32_t alpha_mask;
};

struct pixel_buffer_t {
  void *pixels;
  int pitch;  // bytes from one row to the next
  pixel_format_t format;
  int width, height;
};

// A rectangle of a pixel buffer.
struct pixel_rect_t {
  int x, y, w, h;
};

// The pixel value of an 0xRRGGBB colour in format.
uint32_t pixel_map_rgb(const pixel_format_t &format, uint32_t rgb);

// 2 or 4 when the composition can draw in format, otherwise 0.
int pixel_drawable_bytes(const pixel_format_t &format);
