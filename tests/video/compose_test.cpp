// Composing a frame from the changed rows only gives the same screen as
// drawing the whole picture: random pictures, with and without each layer
// over the picture, at scales 1 to 4, odd widths, cropped narrow screens and
// both pixel depths. Each frame is composed once as the program does it and
// once from the same starting screen with every row of the picture drawn;
// the two screens must match pixel for pixel.
#include <cstring>
#include <string>
#include <vector>

#include "base/notification.h"
#include "engine/executive.h"
#include "base/roms.h"
#include "files/file_list.h"
#include "files/save_states.h"
#include "base/front_end.h"
#include "engine/run_loop.h"
#include "machine/z80.h"
#include "ui/hotspots.h"
#include "ui/runopts.h"
#include "video/picture.h"
#include "video/video_fixture.h"

using vemix_test::VideoFixture;

namespace {

struct ScreenCase {
  const char *name;
  int xres, yres, is_zx80, bits;
};
const ScreenCase SCREEN_CASES[] = {
    {"s1", 320, 240, 0, 16},         {"s1_odd", 321, 240, 0, 16},   {"s1_cropped_zx80", 240, 240, 1, 16},
    {"s2", 640, 480, 0, 16},         {"s2_odd", 643, 481, 0, 16},   {"s2_shifted_crop", 600, 480, 0, 16},
    {"s3", 960, 720, 0, 16},         {"s4", 1280, 960, 0, 16},      {"s1_32bit", 320, 240, 0, 32},
    {"s2_odd_32bit", 643, 481, 0, 32}, {"s3_32bit_zx80", 961, 720, 1, 32},
};

// A layer over the picture, switched on and off by its own state word.
struct Layer {
  const char *name;
  void (*show)(int on);
};
const Layer LAYERS[] = {
    {"none", [](int) {}},
    {"paused", [](int on) { emulator.paused = on; }},
    {"keyboard", [](int on) { vkeyb.state = on; }},
    {"translucent_keyboard",
     [](int on) {
       vkeyb.alpha = 96;
       vkeyb.state = on;
     }},
    {"notification", [](int on) { notification_show("Test", "A notification", on ? 60000 : 0); }},
    {"input_id",
     [](int on) {
       show_input_id = on;
       current_input_id = on ? 306 : -1;
     }},
    {"options_page", [](int on) { runtime_options[1].state = on; }},
    {"file_selector", [](int on) { load_file_dialog.state = on; }},
    {"save_state_dialog", [](int on) { save_state_dialog.state = on; }},
    {"missing_rom", [](int on) { zx80rom.state = zx81rom.state = !on; }},
    {"dialog",
     [](int on) {
       dialog.title = "Test";
       dialog.lines[0] = "A dialog";
       dialog.lines[1] = nullptr;
       dialog.state = on;
     }},
};

// What happens before one frame is composed.
enum Change { NOTHING, FEW_ROWS, EVERY_ROW, LAYER_ON, LAYER_OFF, INK_COLOUR, INVERT };
struct Step {
  Change change;
  int changed_rows;  // rows of the window rewritten at random
};
const Step STEPS[] = {
    {NOTHING, 0},    {FEW_ROWS, 3},  {LAYER_ON, 2},  {NOTHING, 0},   {FEW_ROWS, 1}, {LAYER_OFF, 0},
    {NOTHING, 0},    {FEW_ROWS, 5},  {EVERY_ROW, 0}, {INK_COLOUR, 0}, {FEW_ROWS, 2}, {INVERT, 1},
    {LAYER_ON, 200}, {LAYER_OFF, 1}, {FEW_ROWS, 4},
};

struct ComposeCase {
  ScreenCase screen;
  Layer layer;
};

std::vector<ComposeCase> all_cases() {
  std::vector<ComposeCase> cases;
  for (const ScreenCase &s : SCREEN_CASES)
    for (const Layer &l : LAYERS) cases.push_back({s, l});
  return cases;
}

class Compose : public VideoFixture, public ::testing::WithParamInterface<ComposeCase> {
 protected:
  void TearDown() override {
    GetParam().layer.show(0);
    if (own_screen_) {
      SDL_FreeSurface(video.screen);
      video.screen = mode_screen_;
    }
    VideoFixture::TearDown();
  }

  // A screen of the case's depth: the mode's own at 16 bits, else a
  // software surface of the same size in its place.
  void open_screen(const ScreenCase &s) {
    vemix_test::set_model(s.is_zx80);
    set_mode(s.xres, s.yres);
    if (s.bits == 32) {
      mode_screen_ = video.screen;
      own_screen_ = SDL_CreateRGBSurface(SDL_SWSURFACE, s.xres, s.yres, 32, 0xff0000, 0xff00, 0xff, 0);
      ASSERT_NE(nullptr, own_screen_);
      video.screen = own_screen_;
    }
  }

  unsigned next_random() {
    seed_ = seed_ * 1103515245u + 12345u;
    return seed_ >> 16;
  }

  void rewrite_line(int line) {
    for (int b = 0; b < SCRNBMP_LINE_BYTES; b++) scrnbmp[line * SCRNBMP_LINE_BYTES + b] = (unsigned char)next_random();
  }

  void apply(const Step &step) {
    switch (step.change) {
      case EVERY_ROW:
        for (int line = 0; line < SCRNBMP_LINES; line++) rewrite_line(line);
        break;
      case LAYER_ON: GetParam().layer.show(1); break;
      case LAYER_OFF: GetParam().layer.show(0); break;
      case INK_COLOUR: colours.emu_fg = 0x3060c0; break;
      case INVERT: emulator.invert = !emulator.invert; break;
      default: break;
    }
    for (int k = 0; k < step.changed_rows; k++) rewrite_line(PICTURE_WINDOW_FIRST_LINE + (int)(next_random() % PICTURE_HEIGHT));
  }

  std::vector<Uint8> screen_bytes() {
    SDL_Surface *scr = video.screen;
    SDL_LockSurface(scr);
    std::vector<Uint8> bytes((const Uint8 *)scr->pixels, (const Uint8 *)scr->pixels + scr->h * scr->pitch);
    SDL_UnlockSurface(scr);
    return bytes;
  }

  void set_screen_bytes(const std::vector<Uint8> &bytes) {
    SDL_LockSurface(video.screen);
    memcpy(video.screen->pixels, bytes.data(), bytes.size());
    SDL_UnlockSurface(video.screen);
  }

  // The first pixel where the two screens differ, or "" when none does.
  std::string first_difference(const std::vector<Uint8> &got, const std::vector<Uint8> &want) {
    if (got == want) return "";
    SDL_Surface *scr = video.screen;
    int bytes = scr->format->BytesPerPixel;
    for (int y = 0; y < scr->h; y++)
      for (int x = 0; x < scr->w; x++)
        if (memcmp(&got[y * scr->pitch + x * bytes], &want[y * scr->pitch + x * bytes], bytes) != 0)
          return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";  // only the padding at the row ends differs
  }

  SDL_Surface *mode_screen_ = nullptr;
  SDL_Surface *own_screen_ = nullptr;
  unsigned seed_ = 20260;
};

std::string case_name(const ::testing::TestParamInfo<ComposeCase> &info) {
  return std::string(info.param.screen.name) + "_" + info.param.layer.name;
}

}  // namespace

TEST_P(Compose, ChangedRowsGiveTheScreenOfAWholeRedraw) {
  open_screen(GetParam().screen);
  emulator.state = 1;
  for (int line = 0; line < SCRNBMP_LINES; line++) rewrite_line(line);
  refresh_screen = 1;
  screen_update();

  for (size_t k = 0; k < sizeof STEPS / sizeof STEPS[0]; k++) {
    SCOPED_TRACE("step " + std::to_string(k));
    apply(STEPS[k]);
    // Settings changes reach the executive first, so both compositions of
    // the frame start with the same redraw request.
    component_executive();
    const int redraw = video.redraw;
    std::vector<Uint8> before = screen_bytes();
    std::vector<Uint8> old_bitmap(scrnbmp_old, scrnbmp_old + SCRNBMP_SIZE);
    screen_update();
    std::vector<Uint8> composed = screen_bytes();

    // The same frame again from the same screen, the whole picture redrawn.
    set_screen_bytes(before);
    memcpy(scrnbmp_old, old_bitmap.data(), SCRNBMP_SIZE);
    video.redraw = redraw;
    picture_mark_all_rows();
    screen_update();
    std::vector<Uint8> redrawn = screen_bytes();
    ASSERT_EQ("", first_difference(composed, redrawn));
    // Go on from the composed screen, as the program would.
    set_screen_bytes(composed);
  }
}

INSTANTIATE_TEST_SUITE_P(ScreensAndLayers, Compose, ::testing::ValuesIn(all_cases()), case_name);

// The emulator shown, a blank picture drawn whole.
void blank_picture_shown(void) {
  emulator.state = 1;
  memset(scrnbmp, 0, SCRNBMP_SIZE);
  refresh_screen = 1;
  screen_update();
}

// An unchanged frame draws nothing of the picture, a changed row is drawn
// again: a mark on the screen stays until its row changes.
TEST_F(VideoFixture, OnlyChangedRowsAreDrawnAgain) {
  set_mode(640, 480);
  blank_picture_shown();
  const Uint32 mark = SDL_MapRGB(video.screen->format, 255, 0, 0);
  auto mark_rows = [&] {
    for (int r = 0; r < PICTURE_HEIGHT; r++) {
      SDL_Rect at = {(Sint16)(emulator.xoffset + 2 * r), (Sint16)(emulator.yoffset + 2 * r), 1, 1};
      SDL_FillRect(video.screen, &at, mark);
    }
  };
  auto marked = [&](int r) {
    return get_pixel(video.screen, emulator.xoffset + 2 * r, emulator.yoffset + 2 * r) == mark;
  };
  mark_rows();
  screen_update();
  for (int r = 0; r < PICTURE_HEIGHT; r++) ASSERT_TRUE(marked(r)) << "row " << r << " drawn unchanged";

  const int changed[] = {0, 77, 199};
  for (int r : changed) scrnbmp[(PICTURE_WINDOW_FIRST_LINE + r) * SCRNBMP_LINE_BYTES + 20] = 0x18;
  screen_update();
  for (int r = 0; r < PICTURE_HEIGHT; r++) {
    bool was_changed = r == 0 || r == 77 || r == 199;
    EXPECT_EQ(!was_changed, marked(r)) << "row " << r;
  }
}

// A notification in the corner over the border that frames leave alone: its
// shadow keeps one shade however many frames draw it, and when it ends the
// border is paper again.
TEST_F(VideoFixture, ANotificationOverTheBorderLeavesNothingBehind) {
  set_mode(320, 240);
  blank_picture_shown();
  notification_show("Load", "Failed", 60000);
  // "Failed" (6) and "Load": the box is 64 wide at (244, 4); its right-hand
  // shadow starts at (308, 12), in the top border (the picture starts at 20).
  const int x = 309, y = 13;
  ASSERT_LT(y, emulator.yoffset);
  screen_update();
  const Uint32 shade = get_pixel(video.screen, x, y);
  for (int n = 0; n < 5; n++) screen_update();
  EXPECT_EQ(shade, get_pixel(video.screen, x, y)) << "the shadow darkened frame by frame";
  notification_show("", "", 0);
  screen_update();
  EXPECT_EQ(SDL_MapRGB(video.screen->format, (colours.emu_bg >> 16) & 0xFF, (colours.emu_bg >> 8) & 0xFF,
                       colours.emu_bg & 0xFF),
            get_pixel(video.screen, x, y))
      << "the box stayed on the border";
}
