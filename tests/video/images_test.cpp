// Image resources: loading once, enlarged copies, the control bar's layout
// and icons, the keyboard picture's placement and translucency, and the
// failures that end the program at a mode set.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "video/video_fixture.h"
#include "base/front_end.h"
#include "video/sdl_picture.h"
#include "video/sdl_video.h"
#include "video/sdl_text.h"
#include "ui/display.h"

using vemix_test::VideoFixture;

namespace {

// The tests set a video mode, which loads the images and builds their enlarged copies, then
// inspect the resulting surfaces in control_bar, vkeyb, vemixicons and the fonts. Positions and
// colours are checked pixel by pixel against the fixture's test images.
class Images : public VideoFixture {};

}  // namespace

// Each source pixel gets a value of its own, so a misplaced one shows. At scale 2, target pixel
// (5, 3) must come from source (2, 1) and hold 0x1000 + 16 + 2 = 0x1012.
TEST_F(Images, ScaleSurfaceReplicatesEachPixelIntoAFullBlock) {
  for (int scale : {1, 2, 3, 4}) {
    // The mode is set for its pixel format, which both surfaces below copy from the screen.
    set_mode(320 * scale, 240 * scale);
    SDL_PixelFormat *fmt = video.screen->format;
    // An odd width, so rows of the 16-bit source are padded.
    SDL_Surface *src = SDL_CreateRGBSurface(SDL_SWSURFACE, 3, 2, fmt->BitsPerPixel, fmt->Rmask, fmt->Gmask,
                                            fmt->Bmask, fmt->Amask);
    SDL_Surface *dst = SDL_CreateRGBSurface(SDL_SWSURFACE, 3 * scale, 2 * scale, fmt->BitsPerPixel, fmt->Rmask,
                                            fmt->Gmask, fmt->Bmask, fmt->Amask);
    for (int y = 0; y < 2; y++)
      for (int x = 0; x < 3; x++) set_pixel(src, x, y, (Uint32)(0x1000 + y * 16 + x));
    scale_surface(src, dst);
    for (int y = 0; y < 2 * scale; y++)
      for (int x = 0; x < 3 * scale; x++)
        ASSERT_EQ((Uint32)(0x1000 + (y / scale) * 16 + x / scale), get_pixel(dst, x, y))
            << "scale " << scale << " at " << x << "," << y;
    SDL_FreeSurface(src);
    SDL_FreeSurface(dst);
  }
}

TEST_F(Images, ControlBarLayoutAndIcons) {
  struct {
    int xres, yres, scale, x, y;
  } const cases[] = {
      {320, 240, 1, 32, 1},
      {800, 480, 2, 144, 2},
      {240, 240, 1, 0, 1},
  };
  // Icon shown at each position, with all three settings off.
  const int positions[][2] = {{1, 0},   {35, 1},   {69, 2},   {86, 4},   {103, 8},  {120, 9},
                              {137, 6}, {171, 10}, {188, 11}, {205, 12}, {222, 13}};
  // The bar is 256 * scale wide and centred: (320 - 256) / 2 = 32 and (800 - 512) / 2 = 144. On a
  // 240-pixel screen the sum would be negative, and the offset is expected to stop at 0. The
  // vertical offset equals the scale.
  for (const auto &c : cases) {
    set_mode(c.xres, c.yres);
    SDL_Surface *bar = control_bar.scaled;
    ASSERT_NE(nullptr, bar);
    EXPECT_EQ(256 * c.scale, bar->w);
    EXPECT_EQ(18 * c.scale, bar->h);
    EXPECT_EQ(c.x, control_bar.xoffset);
    EXPECT_EQ(c.y, control_bar.yoffset);
    const int s = c.scale;
    for (const auto &p : positions) {
      // Opposite corners of a 16 x 16 icon that starts one unscaled row down. At scale 2 the icon
      // at 35 runs from (70, 2) to (101, 33).
      EXPECT_EQ(as_screen(vemix_test::test_icon_rgb(p[1])), rgb_of_pixel(bar, p[0] * s, s)) << p[0];
      EXPECT_EQ(as_screen(vemix_test::test_icon_rgb(p[1])), rgb_of_pixel(bar, (p[0] + 16) * s - 1, 17 * s - 1));
    }
    // Black panel edges and the transparent gaps between the panels.
    EXPECT_EQ(0u, rgb_of_pixel(bar, 0, 0));
    // In unscaled columns the panels end at 17, 153 and 238, and the column after each already
    // holds the colour key.
    EXPECT_EQ(0u, rgb_of_pixel(bar, 18 * s - 1, 0));
    EXPECT_EQ(as_screen(colours.colour_key), rgb_of_pixel(bar, 18 * s, 0));
    EXPECT_EQ(0u, rgb_of_pixel(bar, 153 * s, 0));
    EXPECT_EQ(as_screen(colours.colour_key), rgb_of_pixel(bar, 154 * s, 0));
    EXPECT_EQ(0u, rgb_of_pixel(bar, 238 * s, 0));
    EXPECT_EQ(as_screen(colours.colour_key), rgb_of_pixel(bar, 239 * s, 0));
    // Without this flag a blit would copy the gaps as solid colour instead of leaving them out.
    EXPECT_TRUE(bar->flags & SDL_SRCCOLORKEY);
  }
}

TEST_F(Images, ControlBarShowsTheSettingsState) {
  set_mode(320, 240);
  vkeyb.autohide = 1;
  vkeyb.toggle_shift = 1;
  emulator.invert = 1;
  // The mode set built the bar with the earlier settings, so it has to be built again before the
  // icons at 69, 86 and 137 change from 2, 4 and 6 to 3, 5 and 7.
  ASSERT_EQ(0, control_bar_init());
  EXPECT_EQ(as_screen(vemix_test::test_icon_rgb(3)), rgb_of_pixel(control_bar.scaled, 69, 1));
  EXPECT_EQ(as_screen(vemix_test::test_icon_rgb(5)), rgb_of_pixel(control_bar.scaled, 86, 1));
  EXPECT_EQ(as_screen(vemix_test::test_icon_rgb(7)), rgb_of_pixel(control_bar.scaled, 137, 1));
}

// At scale 2 the picture is 512 x 256, centred at (800 - 512) / 2 = 144 and (480 - 256) / 2 = 112.
// The two models' pictures differ in colour, so one pixel tells which of them is in use.
TEST_F(Images, KeyboardPictureOfTheModelCentredWithItsAlpha) {
  set_mode(800, 480);
  ASSERT_NE(nullptr, vkeyb.scaled);
  EXPECT_EQ(512, vkeyb.scaled->w);
  EXPECT_EQ(256, vkeyb.scaled->h);
  EXPECT_EQ(144, vkeyb.xoffset);
  EXPECT_EQ(112, vkeyb.yoffset);
  EXPECT_EQ(as_screen(0xa06030), rgb_of_pixel(vkeyb.scaled, 0, 0));
  EXPECT_FALSE(vkeyb.scaled->flags & SDL_SRCALPHA);

  vemix_test::set_model(1);
  vkeyb.alpha = 128;
  // The new model and alpha reach the scaled picture through this call; setting the variables
  // alone does not rebuild it.
  ASSERT_EQ(0, vkeyb_init());
  EXPECT_EQ(as_screen(0x3060a0), rgb_of_pixel(vkeyb.scaled, 0, 0));
  EXPECT_TRUE(vkeyb.scaled->flags & SDL_SRCALPHA);
  EXPECT_EQ(128, vkeyb.scaled->format->alpha);

  vkeyb.alpha = 0x1ff;  // only the low 8 bits count
  // Applying the alpha is enough here, with no second vkeyb_init(): 0x1ff & 0xff leaves 0xff.
  ASSERT_EQ(0, vkeyb_alpha_apply());
  EXPECT_EQ(0xff, vkeyb.scaled->format->alpha);
}

// The files are deleted after the first mode set, so any attempt to read them again would fail.
// Unchanged pointers show that the unscaled surfaces were kept, while the 16-pixel glyph height (8
// * 2) shows that the scaled copies were made anew.
TEST_F(Images, SecondModeSetReadsNoFile) {
  set_mode(320, 240);
  SDL_Surface *font = zx81font.unscaled, *icons = vemixicons.unscaled, *keyboard = vkeyb.zx81unscaled;
  for (const char *name : {"zx80font.bmp", "zx81font.bmp", "zx82font.bmp", "vemixicons.bmp", "zx80kybd.bmp",
                           "zx81kybd.bmp"})
    ASSERT_EQ(0, std::remove((data + "/" + name).c_str()));
  set_mode(640, 480);
  EXPECT_EQ(font, zx81font.unscaled);
  EXPECT_EQ(icons, vemixicons.unscaled);
  EXPECT_EQ(keyboard, vkeyb.zx81unscaled);
  EXPECT_EQ(16, zx81font.scaled[0]->h);
}

// A missing image, or a pipe in its place (which would wait for a writer
// for ever), ends the program at once.
TEST_F(Images, MissingImageEndsTheProgramAtModeSet) {
  struct {
    const char *file, *message;
    bool fifo;
  } const cases[] = {
      {"zx82font.bmp", "fonts_init: Cannot load font image ./data/zx82font.bmp: ", false},
      {"vemixicons.bmp", "vemixicons_init: Cannot load icons image ./data/vemixicons.bmp: ", false},
      {"zx80kybd.bmp", "vkeyb_init: Cannot load keyboard image ./data/zx80kybd.bmp: ", false},
      {"zx82font.bmp", "fonts_init: Cannot load font image ./data/zx82font.bmp: ", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.fifo ? "a pipe" : "missing");
    std::string path = data + "/" + c.file;
    std::string keep = path + ".kept";
    // Renamed rather than deleted, so that the image can be put back for the next case.
    ASSERT_EQ(0, std::rename(path.c_str(), keep.c_str()));
    if (c.fifo) {
      // Opening a pipe for reading blocks until something opens it for writing, so the loader has
      // to turn it down without waiting.
      ASSERT_EQ(0, mkfifo(path.c_str(), 0644));
    }
    // The mode is set only inside the child process. An image loaded beforehand would not be read
    // again, and its missing file would go unnoticed. The expected message is matched as a regular
    // expression, in which a dot stands for any character.
    EXPECT_EXIT(
        {
          alarm(10);  // a hang ends as a signal, not as the exit expected
          video.flags = 0;
          sdl_video_setmode();
        },
        ::testing::ExitedWithCode(1), c.message);
    if (c.fifo) {
      ASSERT_EQ(0, std::remove(path.c_str()));
    }
    // Each case needs the other images in place: with the font still missing, the icons case would
    // end on the font's message instead of its own.
    ASSERT_EQ(0, std::rename(keep.c_str(), path.c_str()));
  }
}
