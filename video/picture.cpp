// Enlargement by the integer scale: the images at load time (scale_pixels)
// and the emulated picture in every frame. The picture goes from the frame
// bitmap into the byte-per-pixel picture buffer where the bitmap changed,
// and from the buffer onto the screen eight pixels at a time through a
// table of their enlarged pixels in the screen's format, only for the rows
// that changed since they were last drawn. A picture made in colour (the
// Chroma 81) fills the buffer with each pixel's palette index instead, and
// is drawn through the palette pixel by pixel.
#include "video/picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/front_end.h"
#include "machine/chroma.h"
#include "machine/z80.h"

unsigned char vga_graphmemory[VGA_GRAPHMEM_SIZE];

picture_columns_t video_picture_columns(int xres, int scale, int xoffset, int is_zx80) {
  picture_columns_t cols;
  if (xres >= PICTURE_WIDTH * scale) {
    cols.first_column = 0;
    cols.count = PICTURE_WIDTH;
    cols.screen_x = xoffset;
    return cols;
  }
  int f = xoffset / scale;
  cols.first_column = f < 0 ? -f : f;
  if (is_zx80 && xres < 256 * scale) cols.first_column += 16;
  if (cols.first_column > PICTURE_WIDTH) cols.first_column = PICTURE_WIDTH;
  cols.count = xres / scale;
  if (cols.count > PICTURE_WIDTH - cols.first_column) cols.count = PICTURE_WIDTH - cols.first_column;
  cols.screen_x = 0;
  return cols;
}

constexpr int PICTURE_BYTES = PICTURE_WINDOW_BYTES;
constexpr unsigned char BUFFER_INK = 0;
constexpr unsigned char BUFFER_PAPER = 15;

// Rows of the picture buffer rewritten since they were last drawn.
static unsigned char row_changed[PICTURE_HEIGHT];

// ---------------------------------------------------------------------------
// Rows of pixels

// Copies the first row of an s-row block (columns x ... x + width - 1) into
// the s - 1 rows below it; rows are addressed by pitch so odd widths work.
static inline void repeat_row(uint8_t *row, int pitch, int bytes_per_pixel, int x, int width, int s) {
  for (int a = 1; a < s; a++)
    memcpy(row + a * pitch + x * bytes_per_pixel, row + x * bytes_per_pixel, width * bytes_per_pixel);
}

static inline void put_pixel(uint8_t *at, int bytes_per_pixel, uint32_t pixel) {
  if (bytes_per_pixel == 2) {
    uint16_t p16 = (uint16_t)pixel;
    memcpy(at, &p16, 2);
  } else {
    memcpy(at, &pixel, 4);
  }
}

void scale_pixels(const pixel_buffer_t &src, const pixel_buffer_t &dst, int bytes, int s) {
  // Buffers of another depth are left alone: reading them at this depth
  // would run past their pixels.
  if ((bytes != 2 && bytes != 4) || s < 1 || src.format.bytes != bytes || dst.format.bytes != bytes) return;
  // Never read or write past either buffer, whatever sizes were given.
  int w = src.width < dst.width / s ? src.width : dst.width / s;
  int h = src.height < dst.height / s ? src.height : dst.height / s;
  for (int j = 0; j < h; j++) {
    const uint8_t *in = (const uint8_t *)src.pixels + j * src.pitch;
    uint8_t *out = (uint8_t *)dst.pixels + j * s * dst.pitch;
    for (int k = 0; k < w; k++) {
      uint32_t pixel = bytes == 2 ? ((const uint16_t *)in)[k] : ((const uint32_t *)in)[k];
      for (int b = 0; b < s; b++) put_pixel(out + (k * s + b) * bytes, bytes, pixel);
    }
    repeat_row(out, dst.pitch, bytes, 0, w * s, s);
  }
}

// ---------------------------------------------------------------------------
// The picture buffer

// The eight buffer bytes of each bitmap byte, most significant bit leftmost.
struct byte_expansion_t {
  unsigned char pixels[256][8];
};
static constexpr byte_expansion_t make_byte_expansion() {
  byte_expansion_t t{};
  for (int b = 0; b < 256; b++)
    for (int bit = 0; bit < 8; bit++) t.pixels[b][bit] = (b & (0x80 >> bit)) ? BUFFER_INK : BUFFER_PAPER;
  return t;
}
static constexpr byte_expansion_t BYTE_EXPANSION = make_byte_expansion();

// The colours the buffer was last filled from, to find the bytes whose
// colour changed while their pixels did not.
static unsigned char scrnclr_old[SCRNBMP_SIZE];
static int buffer_in_colour;

// The buffer filled from a picture made in colour: each pixel's palette
// index, ink where its bit is set.
static void picture_buffer_update_colour(void) {
  const int all = refresh_screen || !buffer_in_colour;
  for (int r = 0; r < PICTURE_HEIGHT; r++) {
    int line = (PICTURE_WINDOW_FIRST_LINE + r) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE;
    if (!all && memcmp(scrnbmp + line, scrnbmp_old + line, PICTURE_BYTES) == 0 &&
        memcmp(scrnclr + line, scrnclr_old + line, PICTURE_BYTES) == 0)
      continue;
    unsigned char *out = vga_graphmemory + r * PICTURE_WIDTH;
    for (int c = 0; c < PICTURE_BYTES; c++, out += 8) {
      const unsigned char b = scrnbmp[line + c], attribute = scrnclr[line + c];
      const unsigned char ink = attribute & 0x0F, paper = attribute >> 4;
      for (int bit = 0; bit < 8; bit++) out[bit] = (b & (0x80 >> bit)) ? ink : paper;
    }
    row_changed[r] = 1;
  }
  memcpy(scrnbmp_old, scrnbmp, SCRNBMP_SIZE);
  memcpy(scrnclr_old, scrnclr, SCRNBMP_SIZE);
  buffer_in_colour = 1;
  refresh_screen = 0;
}

void picture_buffer_update(void) {
  if (picture_colour) {
    picture_buffer_update_colour();
    return;
  }
  if (buffer_in_colour) {
    refresh_screen = 1;  // back to monochrome: every byte again
    buffer_in_colour = 0;
  }
  const unsigned char invert = emulator.invert ? 0xff : 0x00;
  for (int r = 0; r < PICTURE_HEIGHT; r++) {
    int line = (PICTURE_WINDOW_FIRST_LINE + r) * SCRNBMP_LINE_BYTES + PICTURE_WINDOW_FIRST_BYTE;
    if (!refresh_screen && memcmp(scrnbmp + line, scrnbmp_old + line, PICTURE_BYTES) == 0) continue;
    unsigned char *out = vga_graphmemory + r * PICTURE_WIDTH;
    for (int c = 0; c < PICTURE_BYTES; c++, out += 8) {
      unsigned char b = scrnbmp[line + c];
      if (b == scrnbmp_old[line + c] && !refresh_screen) continue;
      memcpy(out, BYTE_EXPANSION.pixels[b ^ invert], 8);
      row_changed[r] = 1;
    }
  }
  memcpy(scrnbmp_old, scrnbmp, SCRNBMP_SIZE);
  refresh_screen = 0;
}

// ---------------------------------------------------------------------------
// The picture on the screen

// Where and how the picture lands on the screen; when any of it changes,
// every row is drawn again.
struct picture_layout_t {
  void *pixels;
  int width, height;
  int pitch;
  int bytes;  // per pixel: 2 or 4
  int scale;
  int yoffset;
  picture_columns_t columns;
  uint32_t ink, paper;
  int colour;  // the buffer holds palette indices
};

static bool same_layout(const picture_layout_t &x, const picture_layout_t &y) {
  return x.pixels == y.pixels && x.width == y.width && x.height == y.height && x.pitch == y.pitch && x.bytes == y.bytes &&
         x.scale == y.scale && x.yoffset == y.yoffset && x.columns.first_column == y.columns.first_column &&
         x.columns.count == y.columns.count && x.columns.screen_x == y.columns.screen_x && x.ink == y.ink &&
         x.paper == y.paper && x.colour == y.colour;
}

static picture_layout_t drawn_layout;

// The enlarged pixels of every group of eight buffer pixels: entry i holds
// 8 x scale screen pixels, pixel k ink when bit 7 - k of i is set.
static std::vector<uint8_t> group_patterns;
static int group_bytes;  // bytes of one entry

// The palette in the screen's format, for a buffer of palette indices.
static uint32_t palette_pixels[CHROMA_COLOURS];

static void build_palette_pixels(const pixel_format_t &format) {
  for (int k = 0; k < CHROMA_COLOURS; k++) {
    const chroma_rgb_t c = chroma_palette_colour(k);
    palette_pixels[k] = pixel_map_rgb(format, (uint32_t)(c.r << 16 | c.g << 8 | c.b));
  }
}

static void build_group_patterns(const picture_layout_t &at) {
  const int s = at.scale;
  group_bytes = 8 * s * at.bytes;
  group_patterns.resize((size_t)256 * group_bytes);
  for (int i = 0; i < 256; i++) {
    uint8_t *entry = group_patterns.data() + (size_t)i * group_bytes;
    for (int k = 0; k < 8 * s; k++) put_pixel(entry + k * at.bytes, at.bytes, (i & (0x80 >> (k / s))) ? at.ink : at.paper);
  }
}

// Bit 7 - k set when buffer pixel k of the eight at p is ink (value 0):
// the eight bytes are read as one little-endian word, each byte's top bit
// is set when the byte is nonzero, and one multiplication gathers the
// eight top bits into the top byte, the first pixel highest.
static inline unsigned ink_bits(const unsigned char *p) {
  uint64_t x;
  memcpy(&x, p, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  x = __builtin_bswap64(x);
#endif
  const uint64_t low7 = 0x7f7f7f7f7f7f7f7fULL, high = 0x8080808080808080ULL;
  uint64_t paper = (((x & low7) + low7) | x) & high;
  uint64_t ink = (paper ^ high) >> 7;
  return (unsigned)((ink * 0x8040201008040201ULL) >> 56);
}

// The whole groups of eight of one row; GROUP is the entry size in bytes,
// a constant for the usual depths and scales so that each copy is inlined.
template <int GROUP>
static inline uint8_t *draw_groups(const unsigned char *in, int groups, uint8_t *out, int group) {
  const uint8_t *patterns = group_patterns.data();
  const int size = GROUP ? GROUP : group;
  for (int g = 0; g < groups; g++, in += 8, out += size) memcpy(out, patterns + (size_t)ink_bits(in) * size, size);
  return out;
}

// One buffer row of palette indices onto the s screen rows starting at out.
static void draw_row_colour(const picture_layout_t &at, const unsigned char *in, uint8_t *out) {
  uint8_t *p = out + at.columns.screen_x * at.bytes;
  for (int k = 0; k < at.columns.count; k++) {
    const uint32_t pixel = palette_pixels[in[k] & (CHROMA_COLOURS - 1)];
    for (int b = 0; b < at.scale; b++, p += at.bytes) put_pixel(p, at.bytes, pixel);
  }
  repeat_row(out, at.pitch, at.bytes, at.columns.screen_x, at.columns.count * at.scale, at.scale);
}

// One buffer row onto the s screen rows starting at out.
static void draw_row(const picture_layout_t &at, const unsigned char *in, uint8_t *out) {
  if (at.colour) {
    draw_row_colour(at, in, out);
    return;
  }
  const int count = at.columns.count;
  const int groups = count / 8;
  uint8_t *p = out + at.columns.screen_x * at.bytes;
  switch (group_bytes) {
    case 16: p = draw_groups<16>(in, groups, p, group_bytes); break;  // 16 bits, scale 1
    case 32: p = draw_groups<32>(in, groups, p, group_bytes); break;  // 16 bits scale 2, 32 bits scale 1
    case 48: p = draw_groups<48>(in, groups, p, group_bytes); break;
    case 64: p = draw_groups<64>(in, groups, p, group_bytes); break;
    default: p = draw_groups<0>(in, groups, p, group_bytes); break;
  }
  // The last group may be short; the buffer's spare bytes past row 199
  // keep the read of all eight inside it.
  if (groups * 8 < count)
    memcpy(p, group_patterns.data() + (size_t)ink_bits(in + groups * 8) * group_bytes,
           (count - groups * 8) * at.scale * at.bytes);
  repeat_row(out, at.pitch, at.bytes, at.columns.screen_x, count * at.scale, at.scale);
}

static_assert(PICTURE_WIDTH * PICTURE_HEIGHT + 8 <= VGA_GRAPHMEM_SIZE, "a short last group reads 8 bytes");

static picture_layout_t layout_of(const pixel_buffer_t &scr, const picture_place_t &place) {
  picture_layout_t at;
  at.pixels = scr.pixels;
  at.width = scr.width;
  at.height = scr.height;
  at.pitch = scr.pitch;
  at.bytes = pixel_drawable_bytes(scr.format);
  at.scale = place.scale;
  at.yoffset = place.yoffset;
  at.columns = video_picture_columns(place.xres, at.scale, place.xoffset, place.is_zx80);
  // Stay inside the buffer actually given, whatever the place says.
  if (at.columns.screen_x < 0) at.columns.screen_x = 0;
  int room = (scr.width - at.columns.screen_x) / at.scale;
  if (at.columns.count > room) at.columns.count = room > 0 ? room : 0;
  at.ink = pixel_map_rgb(scr.format, place.ink_rgb);
  at.paper = pixel_map_rgb(scr.format, place.paper_rgb);
  at.colour = buffer_in_colour;
  return at;
}

void picture_mark_all_rows(void) {
  memset(row_changed, 1, sizeof row_changed);
  drawn_layout = picture_layout_t{};
}

int picture_draw_into(const pixel_buffer_t &scr, const picture_place_t &place, int all_rows, pixel_rect_t *rects) {
  if (!pixel_drawable_bytes(scr.format) || place.scale < 1) return 0;
  picture_layout_t at = layout_of(scr, place);
  if (!same_layout(at, drawn_layout)) {
    all_rows = 1;
    build_group_patterns(at);
    build_palette_pixels(scr.format);
    drawn_layout = at;
  }
  // A picture placed wholly past the right edge draws nothing, and reports
  // no rectangle outside the buffer.
  if (at.columns.count == 0) {
    memset(row_changed, 0, sizeof row_changed);
    return 0;
  }
  const int s = at.scale;
  int n = 0;
  for (int r = 0; r < PICTURE_HEIGHT; r++) {
    if (!all_rows && !row_changed[r]) continue;
    int y = at.yoffset + r * s;
    if (y < 0) continue;
    if (y + s > scr.height) break;
    draw_row(at, vga_graphmemory + r * PICTURE_WIDTH + at.columns.first_column, (uint8_t *)scr.pixels + y * scr.pitch);
    // Consecutive rows make one rectangle.
    if (n > 0 && rects[n - 1].y + rects[n - 1].h == y) {
      rects[n - 1].h += s;
    } else {
      rects[n++] = {at.columns.screen_x, y, at.columns.count * s, s};
    }
  }
  memset(row_changed, 0, sizeof row_changed);
  return n;
}
