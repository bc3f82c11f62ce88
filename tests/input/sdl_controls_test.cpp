#include "input/input_fixture.h"
#include "input/sdl_controls.h"

#include "engine/headless.h"
#include "video/sdl_video.h"
#include "video/video_fixture.h"

class GlobalControls : public InputFixture {
 protected:
  void SetUp() override {
    InputFixture::SetUp();
    saved_headless = headless;
    // Holding the emulator keeps running frames; headless they do not wait
    // for the pacing timer, and a frame budget ends a hold that never sees
    // its release.
    headless_enable();
    headless.poll_input = 1;
    headless.frames_left = 200;
  }
  void TearDown() override {
    headless = saved_headless;
    sdl_emulator.paused = 0;
    InputFixture::TearDown();
  }
  static void press_and_release(int sym) {
    push_key(sym, true);
    push_key(sym, false);
    pass();
    pass();
  }
  headless_t saved_headless;
};

TEST_F(GlobalControls, ExitAndResetKeys) {
  struct control_case {
    const char *what;
    int key;
    int emulator_shown, vkeyb_shown;
    int interrupted_after;
  } const cases[] = {
      {"F10 in the emulator", SDLK_F10, 1, 0, 4},
      {"F10 on the virtual keyboard", SDLK_F10, 1, 1, 4},
      {"F10 with nothing shown", SDLK_F10, 0, 0, 4},
      {"F12 in the emulator", SDLK_F12, 1, 0, 3},
      {"F12 on the virtual keyboard", SDLK_F12, 0, 1, 3},
      {"F12 with nothing shown", SDLK_F12, 0, 0, 0},
      {"F9 is not an exit", SDLK_F9, 1, 0, 0},
  };
  for (const control_case &c : cases) {
    interrupted = 0;
    sdl_emulator.state = c.emulator_shown;
    vkeyb.state = c.vkeyb_shown;
    press_and_release(c.key);
    EXPECT_EQ(interrupted, c.interrupted_after) << c.what;
  }
  vkeyb.state = 0;
}

TEST_F(GlobalControls, ReleasesAndOtherDevicesDoNothing) {
  push_key(SDLK_F10, false);
  push_key(SDLK_F12, false);
  pass();
  pass();
  EXPECT_EQ(interrupted, 0);
  // A joystick button numbered like F10 is not the F10 key.
  push_joy_button(SDLK_F10 & 0xFF, true);
  pass();
  EXPECT_EQ(interrupted, 0);
}

TEST_F(GlobalControls, RemappedControlReachesTheExitKey) {
  remap(0, DEVICE_JOYSTICK, 9, DEVICE_KEYBOARD, SDLK_F10, -1);
  push_joy_button(9, true);
  pass();
  EXPECT_EQ(interrupted, 4);
}

TEST_F(GlobalControls, ResetWhilePausedUnpauses) {
  sdl_emulator.paused = 1;
  push_key(SDLK_F12, true);
  pass();
  EXPECT_EQ(interrupted, 3);
  EXPECT_EQ(sdl_emulator.paused, 0);
}

struct hold_watch {
  int frames = 0;
  int frames_unpaused = 0;
};

static void count_held_frame(void *ctx) {
  auto *watch = static_cast<hold_watch *>(ctx);
  watch->frames++;
  if (!sdl_emulator.paused) watch->frames_unpaused++;
}

TEST_F(GlobalControls, PauseHoldsUntilTheNextPauseWhileKeysStillArrive) {
  hold_watch watch;
  headless.per_frame = count_held_frame;
  headless.ctx = &watch;
  push_key(SDLK_PAUSE, true);
  push_key(SDLK_PAUSE, false);
  push_key(SDLK_a, true);
  push_key(SDLK_PAUSE, true);
  push_key(SDLK_PAUSE, false);
  pass();
  EXPECT_EQ(sdl_emulator.paused, 0);
  EXPECT_NE(interrupted, 4) << "the hold ran out of frames instead of being released";
  EXPECT_GE(watch.frames, 5) << "the press was handled without holding the emulator";
  EXPECT_EQ(watch.frames_unpaused, 0);
  EXPECT_EQ(keyboard_buffer[SDLK_a], 1) << "keys typed while paused reach the key buffer";
  EXPECT_EQ(queued(), 1) << "the second release waits for the next pass";
}

TEST_F(GlobalControls, ExitEndsAPause) {
  push_key(SDLK_PAUSE, true);
  push_type(SDL_QUIT);
  pass();
  EXPECT_EQ(interrupted, 4);
  EXPECT_LT(headless.frames_left, 200);
  EXPECT_GT(headless.frames_left, 0) << "the hold ended by its frame budget, not by the exit";
}

TEST_F(GlobalControls, PauseNeedsTheEmulatorSideUnlessForced) {
  sdl_emulator.state = 0;
  push_key(SDLK_PAUSE, true);
  pass();
  EXPECT_EQ(sdl_emulator.paused, 0);
  sdl_emulator.paused = 1;
  toggle_emulator_paused(0);
  EXPECT_EQ(sdl_emulator.paused, 1) << "unpaused from a component that does not allow it";
  toggle_emulator_paused(1);
  EXPECT_EQ(sdl_emulator.paused, 0);
}

// Setting the mode rebuilds the images, so this runs where the video tests
// keep their generated image files.
class FullScreenKey : public vemix_test::VideoFixture {};

TEST_F(FullScreenKey, FlipsTheFlagAndSetsTheModeAgain) {
  set_mode(320, 240);
  Uint32 before = video.flags;
  sdl_emulator.state = 1;
  input.device = DEVICE_KEYBOARD;
  input.id = SDLK_F11;
  input.state = 1;
  manage_all_input();
  EXPECT_EQ(video.flags, before ^ SDL_FULLSCREEN);
  ASSERT_NE(video.screen, nullptr);
  input.state = 0;
  manage_all_input();
  EXPECT_EQ(video.flags, before ^ SDL_FULLSCREEN) << "the release flipped it back";
  input.state = 1;
  manage_all_input();
  EXPECT_EQ(video.flags, before);
  EXPECT_NE(video.screen, nullptr);
}
