// Image files of sizes the drawing code does not expect: a font strip
// smaller than one glyph, a one-pixel icon strip, keyboard pictures far
// smaller or far larger than the screen. Every frame piece that reads them
// (text with every code, the control bar, the keyboard, the paused box, a
// notification) must stay inside the surfaces; the sanitizer build checks it.
#include <string>

#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "base/front_end.h"
#include "video/video_fixture.h"

namespace {

struct OddImageCase {
  const char *name;
  int font_w, font_h;
  int icons_w, icons_h;
  int keyboard_w, keyboard_h;
};

void PrintTo(const OddImageCase &c, std::ostream *os) { *os << c.name; }

class OddImages : public vemix_test::VideoFixture, public ::testing::WithParamInterface<OddImageCase> {
 protected:
  void save_plain(const char *file, int w, int h) {
    SDL_Surface *s = vemix_test::new_rgb_surface(w, h);
    vemix_test::fill_rgb(s, 0, 0, w, h, 0xffffff);
    ASSERT_EQ(0, SDL_SaveBMP(s, (data + "/" + file).c_str()));
    SDL_FreeSurface(s);
  }

  // One composed frame with everything shown that draws from the images.
  void draw_everything() {
    char text[256];
    for (int n = 0; n < 255; n++) text[n] = static_cast<char>(n + 1);
    text[255] = '\0';
    for (int font : {BMF_FONT_ZX80, BMF_FONT_ZX81, BMF_FONT_ZX82}) {
      SDL_Surface *rendered = BMF_RenderText(font, text, 0x123456, 0xff0080);
      ASSERT_NE(nullptr, rendered);
      EXPECT_EQ(255 * 8 * video.scale, rendered->w);
      SDL_FreeSurface(rendered);
    }
    vkeyb.state = 1;
    emulator.paused = 1;
    show_input_id = 1;
    current_input_id = 306;
    notification_show("Load", "Failed", 1000);
    screen_compose();
    vkeyb.state = 0;
    emulator.paused = 0;
    show_input_id = 0;
  }
};

TEST_P(OddImages, FramesStayInsideTheSurfaces) {
  const OddImageCase &c = GetParam();
  for (const char *font : {"zx80font.bmp", "zx81font.bmp", "zx82font.bmp"}) save_plain(font, c.font_w, c.font_h);
  save_plain("vemixicons.bmp", c.icons_w, c.icons_h);
  save_plain("zx80kybd.bmp", c.keyboard_w, c.keyboard_h);
  save_plain("zx81kybd.bmp", c.keyboard_w, c.keyboard_h);
  vemix_test::forget_images();
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(scale);
    set_mode(320 * scale, 240 * scale);
    draw_everything();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OddImages,
                         ::testing::Values(OddImageCase{"Tiny", 4, 2, 1, 1, 1, 1},
                                           OddImageCase{"OneGlyphAndHugeKeyboard", 8, 8, 16, 16, 1000, 900},
                                           OddImageCase{"TallStripsNarrowKeyboard", 17, 40, 20, 60, 3, 500}),
                         [](const ::testing::TestParamInfo<OddImageCase> &info) { return info.param.name; });

}  // namespace
