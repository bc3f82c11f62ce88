// Bitmap-font text: glyph placement and colours, the cache of coloured
// copies and which copy is given up, and the colour-component stepping.
#include "video/video_fixture.h"

using vemix_test::VideoFixture;

namespace {

// Checks BMF_RenderText against generated fonts whose pixels test_glyph_bit can recompute, and
// watches the cache kept in zx82font. There scaled, colour and usage share one index: 0 is the
// master copy, 1 to 3 hold copies in other colours. Setting a mode rebuilds the cache, so a test
// starts with the coloured slots empty. The last two tests need no video mode and cover pixel
// access and colour stepping alone.
class TextFixture : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    set_mode(320, 240);
  }
  // Renders and frees a text, returning nothing: only the cache matters.
  void render(Uint32 fg) {
    SDL_Surface *text = BMF_RenderText(BMF_FONT_ZX82, "ab", fg, colours.emu_bg);
    ASSERT_NE(nullptr, text);
    SDL_FreeSurface(text);
  }
};

}  // namespace

TEST_F(TextFixture, SurfaceSizeFollowsLengthAndScale) {
  for (int scale_mode : {1, 2}) {
    // 320 x 240 gives scale 1 and 640 x 480 scale 2, so eight characters of 8 pixels are 64 and
    // then 128 wide.
    set_mode(320 * scale_mode, 240 * scale_mode);
    SDL_Surface *text = BMF_RenderText(BMF_FONT_ZX82, " Paused ", 0x00ff00, 0x000000);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(64 * scale_mode, text->w);
    EXPECT_EQ(8 * scale_mode, text->h);
    SDL_FreeSurface(text);
  }
}

TEST_F(TextFixture, GlyphsInTheirColourOnTheBackground) {
  set_mode(640, 480);  // scale 2: each glyph pixel a 2 x 2 block
  const char *message = "Az~";
  SDL_Surface *text = BMF_RenderText(BMF_FONT_ZX81, message, 0x00ff00, 0x0000ff);
  ASSERT_NE(nullptr, text);
  Uint32 fg = as_screen(0x00ff00), bg = as_screen(0x0000ff);
  SDL_LockSurface(text);
  for (int j = 0; j < 3; j++)
    for (int y = 0; y < 16; y++)
      for (int x = 0; x < 16; x++) {
        // Halving leads back to the font's own pixel: x 5, y 2 in the first block is bit (2, 1) of
        // 'A', and (65 * 7 + 3 + 2) % 5 is 0, so it is set.
        bool set = vemix_test::test_glyph_bit((unsigned char)message[j], x / 2, y / 2);
        ASSERT_EQ(set ? fg : bg, rgb_of_pixel(text, j * 16 + x, y)) << message[j] << " " << x << "," << y;
      }
  SDL_UnlockSurface(text);
  SDL_FreeSurface(text);
}

TEST_F(TextFixture, ColourKeyBackgroundIsTransparent) {
  SDL_Surface *text = BMF_RenderText(BMF_FONT_ZX82, "A", 0x00ff00, colours.colour_key);
  ASSERT_NE(nullptr, text);
  // Black under the text, so a pixel the blit skips reads back as 0.
  SDL_FillRect(video.screen, nullptr, SDL_MapRGB(video.screen->format, 0, 0, 0));
  SDL_BlitSurface(text, nullptr, video.screen, nullptr);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 8; x++)
      EXPECT_EQ(vemix_test::test_glyph_bit('A', x, y) ? as_screen(0x00ff00) : 0u, screen_rgb(x, y));
  SDL_FreeSurface(text);
}

TEST_F(TextFixture, CodesWithoutAGlyphLeaveTheBackground) {
  // The test fonts hold 120 glyphs from code 32 on, so 1 lies below them and 255 beyond. Both
  // still take up 8 pixels each, which puts 'A' at column 16. 0xff is negative where char is
  // signed.
  const char message[] = {'\x01', (char)0xff, 'A', 0};
  SDL_Surface *text = BMF_RenderText(BMF_FONT_ZX82, message, 0x00ff00, 0x0000ff);
  ASSERT_NE(nullptr, text);
  ASSERT_EQ(24, text->w);
  for (int y = 0; y < 8; y++)
    for (int x = 0; x < 16; x++) EXPECT_EQ(as_screen(0x0000ff), rgb_of_pixel(text, x, y));
  SDL_FreeSurface(text);
}

TEST_F(TextFixture, SameColourReusesItsCopy) {
  render(0x123456);
  render(0x123456);
  EXPECT_EQ(0x123456u, zx82font.colour[1]);
  EXPECT_EQ(2u, zx82font.usage[1]);
  // A second slot in use would mean the repeated colour had been copied again.
  EXPECT_EQ(nullptr, zx82font.scaled[2]);
  // The stored glyph colour is served by the master copy.
  render((Uint32)colours.bmf_fg_default);
  EXPECT_EQ(1u, zx82font.usage[0]);
  EXPECT_EQ(nullptr, zx82font.scaled[2]);
}

TEST_F(TextFixture, FifthColourReplacesTheMostUsedCopy) {
  // The highest count among slots 1 to 3 loses its place, and on a tie the later slot does: 3, 10,
  // 10 gives up slot 3, and so does 5, 5, 5.
  struct {
    Uint32 usage1, usage2, usage3;
    int replaced;
  } const cases[] = {
      {10, 3, 7, 1},
      {3, 10, 10, 3},
      {3, 10, 4, 2},
      {5, 5, 5, 3},
      {1, 2, 0, 2},
  };
  for (const auto &c : cases) {
    set_mode(320, 240);  // rebuilds the copies
    render(0x111111);
    render(0x222222);
    render(0x333333);
    // Set by hand once all three slots are filled, in place of rendering each colour that many
    // times.
    zx82font.usage[1] = c.usage1;
    zx82font.usage[2] = c.usage2;
    zx82font.usage[3] = c.usage3;
    SDL_Surface *master = zx82font.scaled[0];
    render(0x444444);
    // The master is not a candidate for replacement, whatever the counts.
    EXPECT_EQ(master, zx82font.scaled[0]);
    EXPECT_EQ((Uint32)colours.bmf_fg_default, zx82font.colour[0]);
    EXPECT_EQ(0x444444u, zx82font.colour[c.replaced]) << c.usage1 << " " << c.usage2 << " " << c.usage3;
    // The new colour starts its own count and does not inherit the high one that cost the old copy
    // its slot.
    EXPECT_EQ(1u, zx82font.usage[c.replaced]);
  }
}

TEST_F(TextFixture, ModeChangeDropsTheColouredCopies) {
  render(0x123456);
  ASSERT_NE(nullptr, zx82font.scaled[1]);
  // Copies made for scale 1 would have the wrong size at scale 2, where the master strip is 120
  // glyphs of 16 pixels, 1920 wide.
  set_mode(640, 480);
  EXPECT_EQ(nullptr, zx82font.scaled[1]);
  ASSERT_NE(nullptr, zx82font.scaled[0]);
  EXPECT_EQ(16 * vemix_test::TEST_FONT_GLYPHS, zx82font.scaled[0]->w);
}

TEST_F(TextFixture, ShadowDarkensOnlyItsRectangle) {
  SDL_FillRect(video.screen, nullptr, SDL_MapRGB(video.screen->format, 200, 200, 200));
  // Covers columns 10 to 39 and rows 20 to 24, so (40, 20) and (10, 25) lie just outside and (39,
  // 24) is the last pixel inside.
  SDL_Rect r = {10, 20, 30, 5};
  draw_shadow(r, 170);
  Uint32 inside = screen_rgb(10, 20), outside = screen_rgb(40, 20);
  EXPECT_EQ(as_screen(0xc8c8c8), outside);
  EXPECT_EQ(outside, screen_rgb(10, 25));
  EXPECT_LT(inside & 0xff, 0x50u);  // 200 * (255 - 170) / 255 = 66
  EXPECT_GT(inside & 0xff, 0x30u);
  EXPECT_EQ(inside, screen_rgb(39, 24));
}

TEST(PixelAccess, EveryDepthByPitch) {
  for (int bpp : {8, 16, 24, 32}) {
    SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 5, 3, bpp, 0, 0, 0, 0);
    ASSERT_NE(nullptr, s);
    // The bytes within each value differ, so a lost or swapped byte shows.
    Uint32 value = bpp == 8 ? 0xab : bpp == 16 ? 0xabcd : bpp == 24 ? 0xabcdef : 0x12abcdef;
    set_pixel(s, 4, 2, value);
    EXPECT_EQ(value, get_pixel(s, 4, 2)) << bpp;
    EXPECT_EQ(0u, get_pixel(s, 3, 2)) << bpp;
    if (bpp == 24) {
      // Row 2 by pitch, then 4 pixels of 3 bytes. Five such pixels are 15 bytes, which SDL pads to
      // a pitch of 16, so stepping by width would miss.
      Uint8 *p = (Uint8 *)s->pixels + 2 * s->pitch + 12;
      EXPECT_EQ(0xef, p[0]);  // low byte first
      EXPECT_EQ(0xab, p[2]);
    }
    SDL_FreeSurface(s);
  }
}

// The step is added to the selected component and held within 0 to 255; with snap the result then
// goes to the nearest multiple of 8, a remainder of 4 going down. For 0x21 and -8 that is 0x19,
// then 0x18.
TEST(ColourStepping, StepsSaturatesAndSnaps) {
  struct {
    Uint32 colour, component;
    int step, snap;
    Uint32 expected;
  } const cases[] = {
      {0xf0f0e8, 0x0000ff, 8, 1, 0xf0f0f0},
      {0x0000fc, 0x0000ff, 8, 1, 0x0000ff},  // saturates at 255, the rounding up saturates again
      {0x000500, 0x00ff00, -8, 1, 0x000000},
      {0x210000, 0xff0000, -8, 1, 0x180000},
      {0x250000, 0xff0000, 8, 1, 0x300000},  // 0x2d: remainder 5 rounds up
      {0x240000, 0xff0000, 8, 1, 0x280000},  // 0x2c: remainder 4 rounds down
      {0x0000ff, 0x0000ff, -8, 1, 0x0000f8},  // 0xf7 rounds up to 0xf8
      {0x0000ff, 0x0000ff, 8, 1, 0x0000ff},
      {0x000000, 0x0000ff, -8, 1, 0x000000},
      {0x123456, 0x0000ff, 8, 0, 0x12345e},  // no snapping
      {0x123456, 0x00ff00, 8, 0, 0x123c56},
      {0x123456, 0x123456, 8, 0, 0x1a3456},  // any other selector is red
      {0x123456, 0x0000ff, 0, 1, 0x123456},  // a zero step changes nothing
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.expected, adjust_colour_component(c.colour, c.component, c.step, c.snap))
        << std::hex << c.colour << " step " << std::dec << c.step;
}
