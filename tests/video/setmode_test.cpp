// Mode requests that SDL refuses: one retry at 320 x 240 and scale 1, and
// the end of the program when that fails too. SDL's own SDL_SetVideoMode is
// wrapped here so that chosen widths can be refused; all other requests go
// through unchanged.
#include <set>
#include <string>
#include <vector>

#include "video/sdl_interpose.h"
#include "video/video_fixture.h"

namespace {

std::set<int> refused_widths;
std::vector<std::pair<int, int>> requests;

}  // namespace

SDL_OWN_DECLARE(SDL_SetVideoMode)

extern "C" SDL_Surface *SDL_INTERPOSED(SDL_SetVideoMode)(int width, int height, int bpp, Uint32 flags) {
  static auto sdl_own = SDL_OWN(SDL_SetVideoMode);
  requests.push_back({width, height});
  if (refused_widths.count(width)) {
    SDL_SetError("refused by the test");
    return nullptr;
  }
  return sdl_own(width, height, bpp, flags);
}

using vemix_test::VideoFixture;

class RefusedMode : public VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    requests.clear();
  }
  void TearDown() override {
    refused_widths.clear();
    requests.clear();
    VideoFixture::TearDown();
  }
};

TEST_F(RefusedMode, FallsBackTo320x240AtScale1) {
  refused_widths = {640};
  video.xres = 640;
  video.yres = 480;
  video.scale = 2;
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, sdl_video_setmode());
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ("sdl_video_setmode: Cannot set video mode: 640 x 480: refused by the test\n", err);
  ASSERT_EQ(2u, requests.size());
  EXPECT_EQ(std::make_pair(320, 240), requests[1]);
  EXPECT_EQ(1, video.scale);
  EXPECT_EQ(320, video.screen->w);
  EXPECT_EQ(20, emulator.yoffset);
  EXPECT_EQ(256, control_bar.scaled->w);  // images rebuilt for scale 1
}

TEST_F(RefusedMode, FailureAt320EndsTheProgram) {
  refused_widths = {640, 320};
  video.xres = 640;
  video.yres = 480;
  video.scale = 2;
  EXPECT_EXIT(sdl_video_setmode(), ::testing::ExitedWithCode(1),
              "Cannot set video mode: 640 x 480: refused by the test\n.*"
              "Cannot set video mode: 320 x 240: refused by the test");
}

// Full screen on the desktop: the largest whole enlargement of the
// 320 x 240 screen that fits the display.
TEST(FullScreenScale, LargestWholeFactorThatFits) {
  const struct {
    int w, h, scale;
  } cases[] = {
      {320, 240, 1},  {639, 480, 1},   {640, 480, 2},   {800, 600, 2},   {1024, 768, 3},
      {1280, 1024, 4}, {1920, 1080, 4}, {1080, 1920, 3}, {200, 200, 1},   {100000, 100000, LARGEST_SCALE},
  };
  for (const auto &c : cases) EXPECT_EQ(fullscreen_scale(c.w, c.h), c.scale) << c.w << "x" << c.h;
}
