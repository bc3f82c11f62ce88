// Colours packed into pixels (base/pixel_buffer.h).
#include "base/pixel_buffer.h"

// With loss 3 and shift 11, red 0xff shrinks to 0x1f and lands at 0xf800.
uint32_t pixel_map_rgb(const pixel_format_t &format, uint32_t rgb) {
  uint32_t r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
  return (r >> format.r_loss) << format.r_shift | (g >> format.g_loss) << format.g_shift |
         (b >> format.b_loss) << format.b_shift | format.alpha_mask;
}

// Three-byte pixels yield 0, like every size but two and four.
int pixel_drawable_bytes(const pixel_format_t &format) {
  return format.bytes == 2 || format.bytes == 4 ? format.bytes : 0;
}
