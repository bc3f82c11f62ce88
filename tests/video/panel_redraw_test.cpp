// The full-screen panels are smaller than the picture at most resolutions:
// once one opens, the picture is no longer drawn, and what it left beside
// the panel has to go.
#include <cstring>

#include "files/file_list.h"
#include "input/sdl_controls.h"
#include "ui/runopts.h"
#include "video/video_fixture.h"
#include "base/front_end.h"
#include "engine/run_loop.h"
#include "video/picture.h"
#include "video/sdl_video.h"
#include "ui/display.h"

using vemix_test::VideoFixture;

namespace {

class PanelRedraw : public VideoFixture {
 protected:
  void TearDown() override {
    for (runtime_options_t &page : runtime_options) page.state = 0;
    load_file_dialog.state = 0;
    emulator.state = 1;
    VideoFixture::TearDown();
  }
};

TEST_F(PanelRedraw, OpeningAPanelClearsThePictureBesideIt) {
  struct {
    const char *what;
    void (*open)(void);
    void (*close)(void);
  } const table[] = {
      {"options page", toggle_runopts_state, toggle_runopts_state},
      {"file selector", toggle_ldfile_state, toggle_ldfile_state},
  };
  // At 640 x 480 the picture spans the screen's width; the 512 x 384
  // panels start at x = 64, so (10, 240) shows the picture, then paper.
  set_mode(640, 480);
  const int x = 10, y = 240;
  ASSERT_LT(x, video_origins.panel_x);
  for (const auto &row : table) {
    SCOPED_TRACE(row.what);
    std::memset(vga_graphmemory, 0, PICTURE_WIDTH * PICTURE_HEIGHT);  // all ink
    refresh_screen = 1;
    screen_compose();
    ASSERT_EQ(as_screen(colours.emu_fg), screen_rgb(x, y)) << "the picture is drawn first";
    row.open();
    ASSERT_EQ(0, emulator.state);
    screen_compose();
    EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(x, y));
    screen_compose();
    EXPECT_EQ(as_screen(colours.emu_bg), screen_rgb(x, y)) << "and stays clear";
    row.close();
    screen_compose();
  }
}

}  // namespace
