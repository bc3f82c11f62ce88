// The virtual keyboard's key hotspots against the real keyboard pictures, as
// the program loads and enlarges them: at every scale and for both models
// each key's rectangle lies on a key cap, shows that key's own legend in its
// corner and none of its neighbours' legends.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl_start_up.h"
#include "machine/common.h"
#include "support/start_state.h"
#include "ui/hotspots.h"
#include "video/sdl_images.h"
#include "video/sdl_text.h"
#include "video/sdl_video.h"
#include "video/sdl_draw.h"
#include "ui/display.h"

namespace {

// A surface's pixels as 0xRRGGBB.
struct Picture {
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

Picture read_surface(SDL_Surface *surface, int x0 = 0, int y0 = 0, int w = -1, int h = -1) {
  Picture p;
  p.w = w < 0 ? surface->w : w;
  p.h = h < 0 ? surface->h : h;
  p.px.resize(size_t(p.w) * p.h);
  SDL_LockSurface(surface);
  for (int y = 0; y < p.h; y++)
    for (int x = 0; x < p.w; x++) {
      Uint8 r, g, b;
      SDL_GetRGB(get_pixel(surface, x0 + x, y0 + y), surface->format, &r, &g, &b);
      p.px[size_t(y) * p.w + x] = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    }
  SDL_UnlockSurface(surface);
  return p;
}

// "colour main RRGGBB" of a keyboard picture's source.
uint32_t main_legend_colour(const char *source) {
  std::ifstream in(std::string(VEMIX_SOURCE_DIR) + "/assets/keyboards/" + source);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string what, name, value;
    if (words >> what >> name >> value && what == "colour" && name == "main") return std::stoul(value, nullptr, 16);
  }
  ADD_FAILURE() << "no main legend colour in " << source;
  return 0;
}

// The single character a key shows large in its corner, or 0 for the keys
// whose legend is a word (NEWLINE, SHIFT, SPACE).
char corner_character(int key_id) {
  if (key_id >= SDLK_a && key_id <= SDLK_z) return char('A' + key_id - SDLK_a);
  if ((key_id >= SDLK_0 && key_id <= SDLK_9) || key_id == SDLK_PERIOD) return char(key_id);
  return 0;
}

struct PictureCase {
  const char *name;
  int scale, zx80;
  const char *source;
};

void PrintTo(const PictureCase &c, std::ostream *os) { *os << c.name; }

class KeyboardPicture : public ::testing::TestWithParam<PictureCase> {
 protected:
  std::string dir, old_cwd;

  // A scratch working directory whose data/ is the build's image folder.
  void SetUp() override {
    char cwd[1024];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    old_cwd = cwd;
    char tmpl[] = "/tmp/vemix-kbpic-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir = tmpl;
    std::string images = std::string(VEMIX_BINARY_DIR) + "/data";
    ASSERT_EQ(0, symlink(images.c_str(), (dir + "/data").c_str()));
    ASSERT_EQ(0, chdir(dir.c_str()));
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    }
    images_free_all();
    vemix_test::start_state();
  }
  void TearDown() override {
    images_free_all();
    vemix_test::set_model(0);
    vemix_test::start_state();
    if (chdir(old_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_cwd;
    if (std::system(("rm -rf '" + dir + "'").c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
  }
};

// Whether glyph c of the font (s times enlarged, in the glyph colour) sits
// in the picture with its top-left corner at (x, y), pixel for pixel in the
// legend colour.
bool glyph_at(const Picture &pic, int x, int y, const Picture &font, char c, int s, uint32_t glyph_rgb,
              uint32_t legend_rgb) {
  const int gx = 8 * s * (c - 32);
  if (x < 0 || y < 0 || x + 8 * s > pic.w || y + 8 * s > pic.h || gx + 8 * s > font.w) return false;
  for (int j = 0; j < 8 * s; j++)
    for (int i = 0; i < 8 * s; i++)
      if ((font.at(gx + i, j) == glyph_rgb) != (pic.at(x + i, y + j) == legend_rgb)) return false;
  return true;
}

TEST_P(KeyboardPicture, EveryKeyRectangleShowsItsOwnLegendAndNoNeighbours) {
  const PictureCase &tc = GetParam();
  vemix_test::set_model(tc.zx80);
  video.xres = 320 * tc.scale;
  video.yres = 240 * tc.scale;
  video.scale = tc.scale;
  video.flags = 0;
  ASSERT_EQ(0, sdl_video_setmode());
  hotspots_init();
  ASSERT_NE(vkeyb.scaled, nullptr);

  const int s = tc.scale;
  const Picture pic = read_surface(vkeyb.scaled);
  SDL_Surface *font_surface = (tc.zx80 ? zx80font : zx81font).scaled[0];
  ASSERT_NE(font_surface, nullptr);
  const Picture font = read_surface(font_surface);
  // Colours as they come back through the screen's pixel format.
  auto through_screen = [](uint32_t rgb) {
    Uint8 r, g, b;
    SDL_GetRGB(map_rgb(video.screen->format, rgb), video.screen->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  };
  const uint32_t glyph_rgb = through_screen(uint32_t(colours.bmf_fg_default));
  const uint32_t legend_rgb = through_screen(main_legend_colour(tc.source));
  const uint32_t body_rgb = pic.at(0, 0);
  // The record of the picture covers exactly the shown picture.
  EXPECT_EQ(hotspots[HS_VKEYB_VKEYB].hit_w, pic.w);
  EXPECT_EQ(hotspots[HS_VKEYB_VKEYB].hit_h, pic.h);

  for (int r = 0; r < HS_VKEYB_ROWS; r++) {
    for (int c = 0; c < HS_VKEYB_COLUMNS; c++) {
      const int index = HS_VKEYB_KEY0 + HS_VKEYB_COLUMNS * r + c;
      const hotspot_t &hs = hotspots[index];
      SCOPED_TRACE("record " + std::to_string(index));
      // The rectangle in the picture's own coordinates.
      const int x = hs.hit_x - vkeyb.xoffset, y = hs.hit_y - vkeyb.yoffset;
      ASSERT_TRUE(x >= 0 && y >= 0 && x + hs.hit_w <= pic.w && y + hs.hit_h <= pic.h);

      // On the cap: no pixel of the keyboard's body inside, body all round.
      int body_inside = 0, body_around = 0, legend_pixels = 0;
      for (int j = 0; j < hs.hit_h; j++)
        for (int i = 0; i < hs.hit_w; i++) {
          body_inside += pic.at(x + i, y + j) == body_rgb;
          legend_pixels += pic.at(x + i, y + j) == legend_rgb;
        }
      for (int i = 0; i < hs.hit_w; i++) body_around += (pic.at(x + i, y - 1) == body_rgb) + (pic.at(x + i, y + hs.hit_h) == body_rgb);
      EXPECT_EQ(body_inside, 0);
      EXPECT_EQ(body_around, 2 * hs.hit_w);
      EXPECT_GT(legend_pixels, 0);

      // Its own corner legend one picture pixel in from the corner ...
      const char own = corner_character(hs.key_id);
      if (own) {
        EXPECT_TRUE(glyph_at(pic, x + s, y + s, font, own, s, glyph_rgb, legend_rgb)) << "legend " << own;
      }
      // ... and no neighbour's anywhere inside.
      const int neighbours[][2] = {{r, c - 1}, {r, c + 1}, {r - 1, c}, {r + 1, c}};
      for (const auto &n : neighbours) {
        if (n[0] < 0 || n[0] >= HS_VKEYB_ROWS || n[1] < 0 || n[1] >= HS_VKEYB_COLUMNS) continue;
        const char other = corner_character(hotspots[HS_VKEYB_KEY0 + HS_VKEYB_COLUMNS * n[0] + n[1]].key_id);
        if (!other || other == own) continue;
        for (int j = 0; j + 8 * s <= hs.hit_h; j++)
          for (int i = 0; i + 8 * s <= hs.hit_w; i++)
            EXPECT_FALSE(glyph_at(pic, x + i, y + j, font, other, s, glyph_rgb, legend_rgb))
                << "neighbour's legend " << other << " at " << i << ", " << j;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, KeyboardPicture,
                         ::testing::Values(PictureCase{"ZX81_scale1", 1, 0, "zx81kybd.txt"},
                                           PictureCase{"ZX81_scale2", 2, 0, "zx81kybd.txt"},
                                           PictureCase{"ZX81_scale3", 3, 0, "zx81kybd.txt"},
                                           PictureCase{"ZX80_scale1", 1, 1, "zx80kybd.txt"},
                                           PictureCase{"ZX80_scale2", 2, 1, "zx80kybd.txt"},
                                           PictureCase{"ZX80_scale3", 3, 1, "zx80kybd.txt"}),
                         [](const ::testing::TestParamInfo<PictureCase> &info) { return std::string(info.param.name); });

}  // namespace
