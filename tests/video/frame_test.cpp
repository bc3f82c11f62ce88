// The emulated picture on the screen: origins for each resolution, the
// columns shown on narrow screens, full scale x scale blocks, odd widths
// (rows addressed by pitch), and the picture buffer filled from the bitmap.
#include <cstring>
#include <ostream>
#include <string>

#include "base/roms.h"
#include "base/front_end.h"
#include "engine/run_loop.h"
#include "machine/chroma.h"
#include "machine/z80.h"
#include "video/video_fixture.h"
#include "ui/keys.h"
#include "video/sdl_draw.h"
#include "video/picture.h"
#include "video/sdl_video.h"
#include "ui/display.h"

using vemix_test::VideoFixture;

namespace {

struct GeometryCase {
  int xres, yres, is_zx80;
  int scale, xoffset, yoffset;
  int first_column, screen_x, columns;
};

// Picture origin, first buffer column shown, its screen column and the
// number of columns shown.
const GeometryCase GEOMETRY_CASES[] = {
    {320, 240, 0, 1, 0, 20, 0, 0, 320},      // rows 20 ... 219, every column
    {240, 240, 0, 1, -32, 20, 32, 0, 240},   // ZX81 cropped: columns 32 ... 271
    {240, 240, 1, 1, -32, 20, 48, 0, 240},   // ZX80 cropped: columns 48 ... 287
    {640, 480, 0, 2, 0, 40, 0, 0, 320},      // 2 x 2 blocks
    {800, 480, 0, 2, 80, 40, 0, 80, 320},
    {960, 720, 0, 3, 0, 60, 0, 0, 320},      // 3 x 3 blocks
    {1280, 960, 0, 4, 0, 80, 0, 0, 320},     // 4 x 4 blocks, all 16 pixels
    {321, 240, 0, 1, 0, 20, 0, 0, 320},      // odd width: rows are pitch apart
    {643, 481, 0, 2, 1, 40, 0, 1, 320},      // odd width at scale 2
    {500, 480, 0, 2, -64, 40, 32, 0, 250},   // narrower than the picture at scale 2
    {500, 480, 1, 2, -64, 40, 48, 0, 250},
    {600, 480, 0, 2, -20, 40, 10, 0, 300},   // wider than 256s: shifted crop
};

std::string geometry_label(const GeometryCase &g) {
  return std::to_string(g.xres) + "x" + std::to_string(g.yres) + "_scale" + std::to_string(g.scale) +
         (g.is_zx80 ? "_zx80" : "_zx81");
}

void PrintTo(const GeometryCase &g, std::ostream *os) { *os << geometry_label(g); }

class PictureGeometry : public VideoFixture, public ::testing::WithParamInterface<GeometryCase> {};

// A buffer whose pixels a misplaced or missing block cannot match by chance.
void fill_buffer_pattern(void) {
  unsigned seed = 12345;
  for (int i = 0; i < PICTURE_WIDTH * PICTURE_HEIGHT; i++) {
    seed = seed * 1103515245u + 12345u;
    vga_graphmemory[i] = (seed >> 16) & 1 ? 0 : 15;
  }
}

}  // namespace

TEST_P(PictureGeometry, EveryScreenPixelComesFromItsBufferPixel) {
  const GeometryCase &g = GetParam();
  vemix_test::set_model(g.is_zx80);
  set_mode(g.xres, g.yres);
  EXPECT_EQ(g.scale, video.scale);
  EXPECT_EQ(g.xoffset, emulator.xoffset);
  EXPECT_EQ(g.yoffset, emulator.yoffset);
  picture_columns_t cols = video_picture_columns(video.xres, video.scale, emulator.xoffset, g.is_zx80);
  EXPECT_EQ(g.first_column, cols.first_column);
  EXPECT_EQ(g.screen_x, cols.screen_x);
  EXPECT_EQ(g.columns, cols.count);

  fill_buffer_pattern();
  emulator.state = 1;
  screen_compose();

  const Uint32 ink = as_screen(colours.emu_fg), paper = as_screen(colours.emu_bg);
  const int s = g.scale;
  int wrong = 0;
  SDL_LockSurface(video.screen);
  for (int y = 0; y < video.screen->h && wrong < 5; y++) {
    for (int x = 0; x < video.screen->w && wrong < 5; x++) {
      int row = y >= g.yoffset ? (y - g.yoffset) / s : -1;
      int col = x >= g.screen_x ? (x - g.screen_x) / s : -1;
      Uint32 expected = paper;
      if (row >= 0 && row < PICTURE_HEIGHT && col >= 0 && col < g.columns)
        expected = vga_graphmemory[row * PICTURE_WIDTH + g.first_column + col] == 0 ? ink : paper;
      Uint32 got = screen_rgb(x, y);
      if (got != expected) {
        ADD_FAILURE() << "screen (" << x << ", " << y << ") buffer row " << row << " column "
                      << g.first_column + col << std::hex << ": got " << got << " expected " << expected;
        wrong++;
      }
    }
  }
  SDL_UnlockSurface(video.screen);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PictureGeometry, ::testing::ValuesIn(GEOMETRY_CASES),
                         [](const ::testing::TestParamInfo<GeometryCase> &info) { return geometry_label(info.param); });

// Panel origins derived with the picture's.
TEST_F(VideoFixture, PanelOriginsFollowTheResolution) {
  struct {
    int xres, yres, panel_x, panel_y, sstate_x, sstate_y;
  } const cases[] = {
      {320, 240, 32, 24, 52, 16},
      {240, 240, 0, 24, 12, 16},
      {800, 480, 144, 48, 184, 32},
  };
  for (const auto &c : cases) {
    set_mode(c.xres, c.yres);
    EXPECT_EQ(c.panel_x, video_origins.panel_x) << c.xres;
    EXPECT_EQ(c.panel_y, video_origins.panel_y) << c.xres;
    EXPECT_EQ(c.sstate_x, video_origins.sstate_x) << c.xres;
    EXPECT_EQ(c.sstate_y, video_origins.sstate_y) << c.xres;
  }
}

TEST_F(VideoFixture, ModeSetClearsTheScreenOnTheNextFrame) {
  set_mode(320, 240);
  EXPECT_EQ(1, video.redraw);
  emulator.state = 0;
  SDL_FillRect(video.screen, nullptr, SDL_MapRGB(video.screen->format, 1, 2, 3));
  screen_compose();
  EXPECT_EQ(0, video.redraw);
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(0, 0));
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(319, 239));
}

// ---------------------------------------------------------------------------
// Picture buffer

namespace {

int window_index(int row, int byte) { return (51 + row) * SCRNBMP_LINE_BYTES + 1 + byte; }

}  // namespace

class PictureBuffer : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    set_mode(320, 240);
    memset(scrnbmp, 0, SCRNBMP_SIZE);
    memset(scrnbmp_old, 0, SCRNBMP_SIZE);
    emulator.invert = 0;
    refresh_screen = 1;
    screen_update();
  }
};

TEST_F(PictureBuffer, ExpandsTheWindowMostSignificantBitLeftmost) {
  scrnbmp[window_index(0, 0)] = 0x81;
  scrnbmp[window_index(199, 39)] = 0x40;
  scrnbmp[window_index(-1, 0)] = 0xff;  // line 50, outside the window
  scrnbmp[51 * SCRNBMP_LINE_BYTES] = 0xff;  // byte 0, outside the window
  screen_update();
  const unsigned char first[8] = {0, 15, 15, 15, 15, 15, 15, 0};
  EXPECT_EQ(0, memcmp(first, vga_graphmemory, 8));
  EXPECT_EQ(0, vga_graphmemory[199 * 320 + 313]);
  EXPECT_EQ(15, vga_graphmemory[199 * 320 + 312]);
  EXPECT_EQ(0, memcmp(scrnbmp, scrnbmp_old, SCRNBMP_SIZE));
  EXPECT_EQ(0, refresh_screen);
  for (int i = 8; i < 320; i++) ASSERT_EQ(15, vga_graphmemory[i]) << i;
}

TEST_F(PictureBuffer, UnchangedBytesAreNotRewrittenUnlessRefreshing) {
  vga_graphmemory[5] = 7;  // a stale value the comparison must leave alone
  screen_update();
  EXPECT_EQ(7, vga_graphmemory[5]);
  // The screen still shows the whole buffer.
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(5, 20));
  refresh_screen = 1;
  screen_update();
  EXPECT_EQ(15, vga_graphmemory[5]);
}

TEST_F(PictureBuffer, InvertAppliesToBytesExpandedAfterwards) {
  emulator.invert = 1;
  scrnbmp[window_index(3, 2)] = 0xf0;
  screen_update();
  // Only the changed byte is expanded, inverted.
  const unsigned char inverted[8] = {15, 15, 15, 15, 0, 0, 0, 0};
  EXPECT_EQ(0, memcmp(inverted, vga_graphmemory + 3 * 320 + 16, 8));
  EXPECT_EQ(15, vga_graphmemory[0]);
  refresh_screen = 1;
  screen_update();
  EXPECT_EQ(0, vga_graphmemory[0]);
  // Panels use the swapped colours at once.
  EXPECT_EQ((Uint32)colours.emu_bg, frame_colours.ink_rgb);
  EXPECT_EQ((Uint32)colours.emu_fg, frame_colours.paper_rgb);
}

// A picture made in colour shows each byte's ink and paper from the
// palette, whatever the option pages' colours; back in monochrome the
// option pages' colours return for every byte.
TEST_F(PictureBuffer, APictureInColourShowsThePaletteAndMonochromeReturns) {
  scrnbmp[window_index(0, 0)] = 0x80;
  scrnclr[window_index(0, 0)] = 0x2C;  // ink bright green, paper red
  scrnclr[window_index(0, 1)] = 0x10;  // ink black, paper blue
  picture_colour = 1;
  screen_update();
  EXPECT_EQ(as_screen(0x00FF00), screen_rgb(0, 20));
  EXPECT_EQ(as_screen(0xC00000), screen_rgb(1, 20));
  EXPECT_EQ(as_screen(0x0000C0), screen_rgb(8, 20));
  scrnclr[window_index(0, 0)] = 0x3C;  // the colour alone changes: paper magenta
  screen_update();
  EXPECT_EQ(as_screen(0xC000C0), screen_rgb(1, 20));
  picture_colour = 0;
  screen_update();
  EXPECT_EQ(as_screen(colours.emu_fg), screen_rgb(0, 20));
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(1, 20));
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(8, 20));
}

// ---------------------------------------------------------------------------
// Layers over the picture

TEST_F(VideoFixture, PausedBoxDarkensTheCentreAndShowsItsText) {
  set_mode(320, 240);
  memset(vga_graphmemory, 15, PICTURE_WIDTH * PICTURE_HEIGHT);
  emulator.state = 1;
  emulator.paused = 1;
  screen_compose();
  Uint32 paper = as_screen(colours.emu_bg);
  // Box 64 x 24 at (128, 108); the text 64 x 8 at (128, 116).
  EXPECT_EQ(paper, screen_rgb(127, 110));
  EXPECT_NE(paper, screen_rgb(128, 108));
  EXPECT_NE(paper, screen_rgb(191, 131));
  EXPECT_EQ(paper, screen_rgb(192, 131));
  // Glyph strokes of " Paused " are in the paper colour on the shadow.
  int strokes = 0;
  for (int x = 128; x < 192; x++)
    for (int y = 116; y < 124; y++) strokes += screen_rgb(x, y) == paper;
  EXPECT_GT(strokes, 20);
  emulator.paused = 0;
}

// While the current model's ROM image is missing a framed message covers
// the middle of the picture on every frame; the other model's image does
// not count.
TEST_F(VideoFixture, MissingRomOfTheModelIsShownOnEveryFrame) {
  set_mode(320, 240);
  memset(vga_graphmemory, 15, PICTURE_WIDTH * PICTURE_HEIGHT);
  emulator.state = 1;
  const Uint32 ink = as_screen(colours.emu_fg);
  for (int model : {0, 1}) {
    SCOPED_TRACE(model ? "ZX80" : "ZX81");
    vemix_test::set_model(model);
    for (int missing : {1, 0}) {
      (model ? zx80rom.state : zx81rom.state) = !missing;
      (model ? zx81rom.state : zx80rom.state) = missing;
      for (int frame = 0; frame < 3; frame++) {
        screen_compose();
        // The box's title bar crosses the middle column above the picture's
        // centre; the full path makes it two or three text lines deep.
        int ink_rows = 0;
        for (int y = 60; y < 120; y++) ink_rows += screen_rgb(160, y) == ink;
        EXPECT_EQ(ink_rows > 0, missing != 0) << "frame " << frame;
      }
    }
  }
  zx80rom.state = zx81rom.state = 1;
  vemix_test::set_model(0);
}

// A path on lines that fit a box: broken after a "/" where it can be, within
// a name longer than a line, never longer than the width.
TEST(WrapPath, LinesFitTheWidthAndKeepEveryCharacter) {
  struct Case {
    const char *path;
    int width;
    const char *expected;
  } const cases[] = {
      {"/home/ann/.local/share/vemix/data/zx81.rom", 36, "Copy it to\n/home/ann/.local/share/vemix/data\n/zx81.rom"},
      {"/a/b.rom", 36, "Copy it to\n/a/b.rom"},
      {"/averyveryverylongname/x", 10, "Copy it to\n/averyvery\nverylongna\nme/x"},
      {"data/zx81.rom", 5, "Copy it to\ndata\n/zx81\n.rom"},
  };
  for (const Case &c : cases) {
    char out[256];
    video_wrap_path(out, sizeof out, "Copy it to", c.path, c.width);
    EXPECT_STREQ(out, c.expected) << c.path;
  }
}

TEST_F(VideoFixture, ControlBarIsDrawnWithTheKeyboardEvenWhenFullyTransparent) {
  set_mode(320, 240);
  emulator.state = 0;
  vkeyb.state = 1;
  Uint32 keyboard = as_screen(0xa06030);
  Uint32 icon0 = as_screen(vemix_test::test_icon_rgb(0));
  screen_compose();
  EXPECT_EQ(keyboard, screen_rgb(160, 120));
  EXPECT_EQ(icon0, screen_rgb(control_bar.xoffset + 1, control_bar.yoffset + 1));

  vkeyb.alpha = 0;
  video.redraw = 1;
  screen_compose();
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(160, 120));
  EXPECT_EQ(icon0, screen_rgb(control_bar.xoffset + 1, control_bar.yoffset + 1));
  vkeyb.state = 0;
}

TEST_F(VideoFixture, InputIdIsShownCentredInPaperOnInk) {
  set_mode(320, 240);
  emulator.state = 0;
  show_input_id = 1;
  current_input_id = 306;
  screen_compose();
  // "306" is 24 x 8 at (148, 116); its background is ink.
  int ink = 0;
  for (int x = 148; x < 172; x++)
    for (int y = 116; y < 124; y++) ink += screen_rgb(x, y) == as_screen(colours.emu_fg);
  EXPECT_GT(ink, 24 * 8 / 2);
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(147, 116));
  EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(172, 116));
  show_input_id = 0;
  current_input_id = -1;
}

TEST(VideoFailure, FailedFillEndsTheProgram) {
  // SDL cannot fill a surface of one bit per pixel.
  SDL_Surface *unfillable = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 1, 0, 0, 0, 0);
  ASSERT_NE(nullptr, unfillable);
  EXPECT_EXIT(video_fill_or_exit("sdl_video_update", unfillable, nullptr, 0), ::testing::ExitedWithCode(1),
              "sdl_video_update: FillRect error: ");
  EXPECT_EXIT(video_blit_or_exit("sdl_video_update", nullptr, nullptr, nullptr, nullptr),
              ::testing::ExitedWithCode(1), "sdl_video_update: BlitSurface error: ");
  SDL_FreeSurface(unfillable);
}
