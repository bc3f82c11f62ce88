// Enlargement by the integer scale: the images at load time (scale_surface)
// and the emulated picture in every frame. The picture goes from the frame
// bitmap into the byte-per-pixel picture buffer where the bitmap changed,
// and from the buffer onto the screen eight pixels at a time through a
// table of their enlarged pixels in the screen's format, only for the rows
// that changed since they were last drawn.
#include "video/sdl_picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/front_end.h"
#include "machine/z80.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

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
static inline void repeat_row(Uint8 *row, int pitch, int bytes_per_pixel, int x, int width, int s) {
  for (int a = 1; a < s; a++)
    memcpy(row + a * pitch + x * bytes_per_pixel, row + x * bytes_per_pixel, width * bytes_per_pixel);
}

static inline void put_pixel(Uint8 *at, int bytes_per_pixel, Uint32 pixel) {
  if (bytes_per_pixel == 2) {
    Uint16 p16 = (Uint16)pixel;
    memcpy(at, &p16, 2);
  } else {
    memcpy(at, &pixel, 4);
  }
}

static int bytes_per_pixel_of(const SDL_Surface *surface) {
  int bits = surface->format->BitsPerPixel;
  return bits == 16 ? 2 : bits == 32 ? 4 : 0;
}

void scale_surface(SDL_Surface *src, SDL_Surface *dst) {
  int bytes = bytes_per_pixel_of(video.screen);
  int s = video.scale;
  if (SDL_MUSTLOCK(src)) SDL_LockSurface(src);
  if (SDL_MUSTLOCK(dst)) SDL_LockSurface(dst);
  // Surfaces of another depth than the screen's are left alone: reading
  // them at the screen's depth would run past their pixels.
  if (bytes && src->format->BytesPerPixel == bytes && dst->format->BytesPerPixel == bytes) {
    // Never read or write past either surface, whatever sizes were given.
    int w = src->w < dst->w / s ? src->w : dst->w / s;
    int h = src->h < dst->h / s ? src->h : dst->h / s;
    for (int j = 0; j < h; j++) {
      const Uint8 *in = (const Uint8 *)src->pixels + j * src->pitch;
      Uint8 *out = (Uint8 *)dst->pixels + j * s * dst->pitch;
      for (int k = 0; k < w; k++) {
        Uint32 pixel = bytes == 2 ? ((const Uint16 *)in)[k] : ((const Uint32 *)in)[k];
        for (int b = 0; b < s; b++) put_pixel(out + (k * s + b) * bytes, bytes, pixel);
      }
      repeat_row(out, dst->pitch, bytes, 0, w * s, s);
    }
  }
  if (SDL_MUSTLOCK(dst)) SDL_UnlockSurface(dst);
  if (SDL_MUSTLOCK(src)) SDL_UnlockSurface(src);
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

void picture_buffer_update(void) {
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
  SDL_Surface *screen;
  void *pixels;
  int pitch;
  int bytes;  // per pixel: 2 or 4
  int scale;
  int yoffset;
  picture_columns_t columns;
  Uint32 ink, paper;
};

static bool same_layout(const picture_layout_t &x, const picture_layout_t &y) {
  return x.screen == y.screen && x.pixels == y.pixels && x.pitch == y.pitch && x.bytes == y.bytes &&
         x.scale == y.scale && x.yoffset == y.yoffset && x.columns.first_column == y.columns.first_column &&
         x.columns.count == y.columns.count && x.columns.screen_x == y.columns.screen_x && x.ink == y.ink &&
         x.paper == y.paper;
}

static picture_layout_t drawn_layout;

// The enlarged pixels of every group of eight buffer pixels: entry i holds
// 8 x scale screen pixels, pixel k ink when bit 7 - k of i is set.
static std::vector<Uint8> group_patterns;
static int group_bytes;  // bytes of one entry

static void build_group_patterns(const picture_layout_t &at) {
  const int s = at.scale;
  group_bytes = 8 * s * at.bytes;
  group_patterns.resize((size_t)256 * group_bytes);
  for (int i = 0; i < 256; i++) {
    Uint8 *entry = group_patterns.data() + (size_t)i * group_bytes;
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
static inline Uint8 *draw_groups(const unsigned char *in, int groups, Uint8 *out, int group) {
  const Uint8 *patterns = group_patterns.data();
  const int size = GROUP ? GROUP : group;
  for (int g = 0; g < groups; g++, in += 8, out += size) memcpy(out, patterns + (size_t)ink_bits(in) * size, size);
  return out;
}

// One buffer row onto the s screen rows starting at out.
static void draw_row(const picture_layout_t &at, const unsigned char *in, Uint8 *out) {
  const int count = at.columns.count;
  const int groups = count / 8;
  Uint8 *p = out + at.columns.screen_x * at.bytes;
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
  repeat_row(out, at.screen->pitch, at.bytes, at.columns.screen_x, count * at.scale, at.scale);
}

static_assert(PICTURE_WIDTH * PICTURE_HEIGHT + 8 <= VGA_GRAPHMEM_SIZE, "a short last group reads 8 bytes");

static picture_layout_t current_layout(void) {
  SDL_Surface *scr = video.screen;
  picture_layout_t at;
  at.screen = scr;
  at.pixels = scr->pixels;
  at.pitch = scr->pitch;
  at.bytes = bytes_per_pixel_of(scr);
  at.scale = video.scale;
  at.yoffset = emulator.yoffset;
  int is_zx80 = model_is_zx80();
  at.columns = video_picture_columns(video.xres, at.scale, emulator.xoffset, is_zx80);
  // Stay inside the surface actually obtained, whatever the record says.
  if (at.columns.screen_x < 0) at.columns.screen_x = 0;
  int room = (scr->w - at.columns.screen_x) / at.scale;
  if (at.columns.count > room) at.columns.count = room > 0 ? room : 0;
  at.ink = map_rgb(scr->format, (Uint32)colours.emu_fg);
  at.paper = map_rgb(scr->format, (Uint32)colours.emu_bg);
  return at;
}

void picture_mark_all_rows(void) {
  memset(row_changed, 1, sizeof row_changed);
  drawn_layout = picture_layout_t{};
}

int picture_draw(int all_rows, SDL_Rect *rects) {
  SDL_Surface *scr = video.screen;
  if (!bytes_per_pixel_of(scr)) return 0;
  if (SDL_MUSTLOCK(scr)) SDL_LockSurface(scr);
  picture_layout_t at = current_layout();
  if (!same_layout(at, drawn_layout)) {
    all_rows = 1;
    build_group_patterns(at);
    drawn_layout = at;
  }
  const int s = at.scale;
  int n = 0;
  for (int r = 0; r < PICTURE_HEIGHT; r++) {
    if (!all_rows && !row_changed[r]) continue;
    int y = at.yoffset + r * s;
    if (y < 0) continue;
    if (y + s > scr->h) break;
    draw_row(at, vga_graphmemory + r * PICTURE_WIDTH + at.columns.first_column, (Uint8 *)scr->pixels + y * scr->pitch);
    // Consecutive rows make one rectangle.
    if (n > 0 && rects[n - 1].y + rects[n - 1].h == y) {
      rects[n - 1].h = (Uint16)(rects[n - 1].h + s);
    } else {
      rects[n++] = {(Sint16)at.columns.screen_x, (Sint16)y, (Uint16)(at.columns.count * s), (Uint16)s};
    }
  }
  if (SDL_MUSTLOCK(scr)) SDL_UnlockSurface(scr);
  memset(row_changed, 0, sizeof row_changed);
  return n;
}
