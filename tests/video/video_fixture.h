// A working directory with a data/ folder holding small generated images,
// and a video mode set up in it under SDL's dummy driver.
#pragma once

#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/notification.h"
#include "base/roms.h"
#include "engine/sdl_start_up.h"
#include "machine/common.h"
#include "support/start_state.h"
#include "video/sdl_images.h"
#include "video/sdl_text.h"
#include "video/sdl_video.h"

namespace vemix_test {

constexpr int TEST_FONT_GLYPHS = 120;
constexpr int TEST_ICONS = 14;

// Glyph c of the test fonts: a pattern unique to the code, so a misplaced
// glyph shows. Row y, column x set when this returns true.
inline bool test_glyph_bit(int c, int x, int y) { return ((c * 7 + y * 3 + x) % 5) == 0 || (x == 0 && y == (c & 7)); }

// Colour of icon i in the test icon strip.
inline Uint32 test_icon_rgb(int i) { return (Uint32)(i * 16) << 16 | (Uint32)(255 - i * 16) << 8 | 0x4d; }

inline SDL_Surface *new_rgb_surface(int w, int h) {
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xff0000, 0x00ff00, 0x0000ff, 0);
}

inline void fill_rgb(SDL_Surface *surface, int x, int y, int w, int h, Uint32 rgb) {
  SDL_Rect r = {(Sint16)x, (Sint16)y, (Uint16)w, (Uint16)h};
  SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff));
}

inline void save_font(const std::string &path) {
  SDL_Surface *strip = new_rgb_surface(TEST_FONT_GLYPHS * 8, 8);
  fill_rgb(strip, 0, 0, strip->w, 8, 0xff0080);
  for (int g = 0; g < TEST_FONT_GLYPHS; g++)
    for (int y = 0; y < 8; y++)
      for (int x = 0; x < 8; x++)
        if (test_glyph_bit(g + 32, x, y)) fill_rgb(strip, g * 8 + x, y, 1, 1, 0xffffff);
  SDL_SaveBMP(strip, path.c_str());
  SDL_FreeSurface(strip);
}

inline void save_icons(const std::string &path) {
  SDL_Surface *strip = new_rgb_surface(TEST_ICONS * 16, 16);
  for (int i = 0; i < TEST_ICONS; i++) fill_rgb(strip, i * 16, 0, 16, 16, test_icon_rgb(i));
  SDL_SaveBMP(strip, path.c_str());
  SDL_FreeSurface(strip);
}

inline void save_keyboard(const std::string &path, Uint32 rgb) {
  SDL_Surface *picture = new_rgb_surface(256, 128);
  fill_rgb(picture, 0, 0, 256, 128, rgb);
  SDL_SaveBMP(picture, path.c_str());
  SDL_FreeSurface(picture);
}

// Frees every image so the next mode set loads the files again.
inline void forget_images(void) { images_free_all(); }

class VideoFixture : public ::testing::Test {
 protected:
  std::string dir, data, old_cwd;

  void SetUp() override {
    char cwd[1024];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    old_cwd = cwd;
    char tmpl[] = "/tmp/vemix-video-XXXXXX";
    ASSERT_TRUE(mkdtemp(tmpl));
    dir = tmpl;
    data = dir + "/data";
    ASSERT_EQ(0, mkdir(data.c_str(), 0755));
    ASSERT_EQ(0, chdir(dir.c_str()));
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_VIDEO)) << SDL_GetError();
    }
    for (const char *font : {"zx80font.bmp", "zx81font.bmp", "zx82font.bmp"}) save_font(data + "/" + font);
    save_icons(data + "/vemixicons.bmp");
    save_keyboard(data + "/zx80kybd.bmp", 0x3060a0);
    save_keyboard(data + "/zx81kybd.bmp", 0xa06030);
    forget_images();
    start_state();
    // As though both ROM images had been read: the picture is not covered
    // by the message of a missing one.
    zx80rom.state = zx81rom.state = 1;
    notification_show("", "", 0);  // nothing left over from earlier tests
  }

  void TearDown() override {
    forget_images();
    if (chdir(old_cwd.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old_cwd;
    std::string cmd = "rm -rf '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << dir;
  }

  // Sets a windowed mode of the given size with the scale the command line
  // would derive from it.
  void set_mode(int xres, int yres) {
    video.xres = xres;
    video.yres = yres;
    int sx = xres / 240, sy = yres / 240;
    video.scale = sx < sy ? sx : sy;
    video.flags = 0;
    ASSERT_EQ(0, sdl_video_setmode());
    ASSERT_NE(nullptr, video.screen);
  }

  static Uint32 rgb_of_pixel(SDL_Surface *surface, int x, int y) {
    Uint32 pixel = get_pixel(surface, x, y);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
  }

  Uint32 screen_rgb(int x, int y) { return rgb_of_pixel(video.screen, x, y); }

  // An 0xRRGGBB colour as it comes back from the screen's pixel format.
  Uint32 as_screen(Uint32 rgb) {
    Uint32 pixel = SDL_MapRGB(video.screen->format, rgb >> 16, (rgb >> 8) & 0xff, rgb & 0xff);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, video.screen->format, &r, &g, &b);
    return (Uint32)r << 16 | (Uint32)g << 8 | b;
  }
};

}  // namespace vemix_test
