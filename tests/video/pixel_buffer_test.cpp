// The composition's own pixel records against SDL's: a colour packed by
// pixel_map_rgb is the pixel SDL_MapRGB gives for the same format, and the
// picture drawn into a plain buffer of memory stays inside it and gives
// the pixels the SDL screen gets.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstring>
#include <ostream>
#include <vector>

#include "base/pixel_buffer.h"
#include "video/picture.h"
#include "video/sdl_draw.h"

namespace {

struct FormatCase {
  const char *name;
  int bits;
  Uint32 rmask, gmask, bmask, amask;
};

void PrintTo(const FormatCase &f, std::ostream *os) { *os << f.name; }

// The formats SDL gives a screen or a surface on the desktop, the handheld
// and a framebuffer.
const FormatCase FORMATS[] = {
    {"rgb565", 16, 0xf800, 0x07e0, 0x001f, 0},
    {"rgb555", 15, 0x7c00, 0x03e0, 0x001f, 0},
    {"bgr565", 16, 0x001f, 0x07e0, 0xf800, 0},
    {"xrgb8888", 32, 0xff0000, 0x00ff00, 0x0000ff, 0},
    {"xbgr8888", 32, 0x0000ff, 0x00ff00, 0xff0000, 0},
    {"argb8888", 32, 0xff0000, 0x00ff00, 0x0000ff, 0xff000000},
    {"rgba4444", 16, 0xf000, 0x0f00, 0x00f0, 0x000f},
};

class PixelFormat : public ::testing::TestWithParam<FormatCase> {
 protected:
  void SetUp() override {
    const FormatCase &f = GetParam();
    surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 8, f.bits, f.rmask, f.gmask, f.bmask, f.amask);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
  }
  void TearDown() override { SDL_FreeSurface(surface); }
  SDL_Surface *surface = nullptr;
};

TEST_P(PixelFormat, PacksEveryColourAsSdlDoes) {
  pixel_format_t ours = sdl_pixel_format(surface->format);
  for (Uint32 r = 0; r < 256; r += 5)
    for (Uint32 g = 0; g < 256; g += 3)
      for (Uint32 b = 0; b < 256; b += 7) {
        Uint32 rgb = r << 16 | g << 8 | b;
        ASSERT_EQ(pixel_map_rgb(ours, rgb), SDL_MapRGB(surface->format, r, g, b)) << std::hex << rgb;
      }
}

INSTANTIATE_TEST_SUITE_P(Formats, PixelFormat, ::testing::ValuesIn(FORMATS),
                         [](const ::testing::TestParamInfo<FormatCase> &info) { return std::string(info.param.name); });

// A buffer of memory with guard bytes around it, the way a front end that
// shows the pixels itself keeps its screen.
struct GuardedBuffer {
  static constexpr int GUARD = 256;
  static constexpr unsigned char MARK = 0xa5;
  std::vector<unsigned char> memory;
  pixel_buffer_t buffer;
  GuardedBuffer(int width, int height, int bytes, int pitch) : memory((size_t)pitch * height + 2 * GUARD, MARK) {
    pixel_format_t format = bytes == 2 ? pixel_format_t{2, 11, 5, 0, 3, 2, 3, 0} : pixel_format_t{4, 16, 8, 0, 0, 0, 0, 0};
    buffer = {memory.data() + GUARD, pitch, format, width, height};
  }
  bool guards_intact() const {
    for (int i = 0; i < GUARD; i++)
      if (memory[i] != MARK || memory[memory.size() - 1 - i] != MARK) return false;
    return true;
  }
};

struct PlaceCase {
  const char *name;
  int width, height, bytes, scale, xres, xoffset, yoffset;
};

void PrintTo(const PlaceCase &p, std::ostream *os) { *os << p.name; }

// Places the picture does not fit: every row that does not fit is left
// out, and nothing is written past the buffer's rows or columns.
const PlaceCase PLACES[] = {
    {"fits", 320, 240, 2, 1, 320, 0, 20},
    {"lower_than_picture", 320, 100, 2, 1, 320, 0, 20},
    {"narrower_than_xres", 100, 240, 4, 1, 320, 0, 20},
    {"origin_past_right_edge", 320, 240, 4, 1, 640, 400, 20},
    {"negative_origin", 320, 240, 2, 2, 320, -200, -300},
    {"scale_larger_than_buffer", 30, 30, 4, 7, 2240, 0, 0},
    {"origin_below_bottom", 320, 240, 2, 1, 320, 0, 400},
};

class PictureIntoMemory : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PictureIntoMemory, StaysInsideTheBuffer) {
  const PlaceCase &p = GetParam();
  GuardedBuffer screen(p.width, p.height, p.bytes, p.width * p.bytes);
  memset(vga_graphmemory, 0, PICTURE_WIDTH * PICTURE_HEIGHT);
  picture_place_t place = {p.scale, p.xres, p.xoffset, p.yoffset, 0, 0x000000, 0xffffff};
  pixel_rect_t rects[PICTURE_HEIGHT];
  int n = picture_draw_into(screen.buffer, place, 1, rects);
  EXPECT_TRUE(screen.guards_intact());
  for (int k = 0; k < n; k++) {
    EXPECT_GE(rects[k].x, 0);
    EXPECT_GE(rects[k].y, 0);
    EXPECT_LE(rects[k].x + rects[k].w, p.width);
    EXPECT_LE(rects[k].y + rects[k].h, p.height);
  }
  picture_mark_all_rows();
}

INSTANTIATE_TEST_SUITE_P(Places, PictureIntoMemory, ::testing::ValuesIn(PLACES),
                         [](const ::testing::TestParamInfo<PlaceCase> &info) { return std::string(info.param.name); });

// The picture in a plain buffer and on an SDL surface of the same format
// and size are the same pixels.
TEST(PictureIntoMemory, EqualsTheSurfacesPixels) {
  SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 16, 0xf800, 0x07e0, 0x001f, 0);
  ASSERT_NE(surface, nullptr) << SDL_GetError();
  unsigned seed = 99;
  for (int i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; i++) {
    seed = seed * 1103515245u + 12345u;
    vga_graphmemory[i] = (seed >> 16) & 1 ? 0 : 15;
  }
  picture_place_t place = {1, 320, 0, 20, 0, 0x203040, 0xe0d0c0};
  pixel_rect_t rects[PICTURE_HEIGHT];
  SDL_LockSurface(surface);
  picture_mark_all_rows();
  ASSERT_GT(picture_draw_into(sdl_pixel_buffer(surface), place, 1, rects), 0);
  std::vector<unsigned char> memory((size_t)surface->pitch * 240);
  pixel_buffer_t plain = {memory.data(), surface->pitch, sdl_pixel_format(surface->format), 320, 240};
  picture_mark_all_rows();
  ASSERT_GT(picture_draw_into(plain, place, 1, rects), 0);
  for (int y = 20; y < 20 + PICTURE_HEIGHT; y++)
    ASSERT_EQ(memcmp((unsigned char *)surface->pixels + y * surface->pitch, memory.data() + y * surface->pitch, 640), 0)
        << "row " << y;
  SDL_UnlockSurface(surface);
  SDL_FreeSurface(surface);
  picture_mark_all_rows();
}

}  // namespace
