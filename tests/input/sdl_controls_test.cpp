#include "input/input_fixture.h"
#include "input/sdl_controls.h"

#include "engine/headless.h"
#include "video/sdl_video.h"
#include "video/video_fixture.h"
#include "base/front_end.h"
#include "ui/requests.h"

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
    emulator.paused = 0;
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
    emulator_request = 0;
    emulator.state = c.emulator_shown;
    vkeyb.state = c.vkeyb_shown;
    press_and_release(c.key);
    EXPECT_EQ(emulator_request, c.interrupted_after) << c.what;
  }
  vkeyb.state = 0;
}

TEST_F(GlobalControls, ReleasesAndOtherDevicesDoNothing) {
  push_key(SDLK_F10, false);
  push_key(SDLK_F12, false);
  pass();
  pass();
  EXPECT_EQ(emulator_request, 0);
  // A joystick button numbered like F10 is not the F10 key.
  push_joy_button(SDLK_F10 & 0xFF, true);
  pass();
  EXPECT_EQ(emulator_request, 0);
}

TEST_F(GlobalControls, RemappedControlReachesTheExitKey) {
  remap(0, DEVICE_JOYSTICK, 9, DEVICE_KEYBOARD, SDLK_F10, -1);
  push_joy_button(9, true);
  pass();
  EXPECT_EQ(emulator_request, 4);
}

TEST_F(GlobalControls, ResetWhilePausedUnpauses) {
  emulator.paused = 1;
  push_key(SDLK_F12, true);
  pass();
  EXPECT_EQ(emulator_request, 3);
  EXPECT_EQ(emulator.paused, 0);
}

// What the frames of a pause saw: how many there were, how many the
// machine ran.
struct pause_watch {
  int frames_paused = 0;
  int machine_frames_while_paused = 0;
  int last_machine_frames = -1;
};

static void watch_pause(void *ctx) {
  auto *watch = static_cast<pause_watch *>(ctx);
  if (emulator.paused) {
    watch->frames_paused++;
    if (watch->last_machine_frames >= 0 && frames != watch->last_machine_frames) watch->machine_frames_while_paused++;
  }
  watch->last_machine_frames = frames;
}

// The pause is a state of the run loop: its frames go on, the machine
// stands, and keys still arrive until the next pause.
TEST_F(GlobalControls, PauseStandsTheMachineUntilTheNextPauseWhileKeysStillArrive) {
  headless_run_frames(0);
  push_key(SDLK_PAUSE, true);
  push_key(SDLK_PAUSE, false);
  push_key(SDLK_a, true);
  push_key(SDLK_PAUSE, true);
  push_key(SDLK_PAUSE, false);
  pause_watch watch;
  headless_continue_frames(40, watch_pause, &watch);
  EXPECT_EQ(emulator.paused, 0);
  EXPECT_GE(watch.frames_paused, 5) << "the pause lasted for the events that came meanwhile";
  EXPECT_EQ(watch.machine_frames_while_paused, 0) << "the machine ran while paused";
  EXPECT_EQ(keyboard_buffer[SDLK_a], 1) << "keys typed while paused reach the key buffer";
}

// A quit request ends the loop while it is paused.
TEST_F(GlobalControls, ExitEndsAPause) {
  headless_run_frames(0);
  push_key(SDLK_PAUSE, true);
  push_type(SDL_QUIT);
  pause_watch watch;
  EXPECT_EQ(headless_continue_frames(200, watch_pause, &watch), 1);
  EXPECT_GT(watch.frames_paused, 0);
  EXPECT_LT(watch.frames_paused, 20) << "the exit ended the paused frames";
}

TEST_F(GlobalControls, PauseNeedsTheEmulatorSideUnlessForced) {
  emulator.state = 0;
  push_key(SDLK_PAUSE, true);
  pass();
  EXPECT_EQ(emulator.paused, 0);
  emulator.paused = 1;
  toggle_emulator_paused(0);
  EXPECT_EQ(emulator.paused, 1) << "unpaused from a component that does not allow it";
  toggle_emulator_paused(1);
  EXPECT_EQ(emulator.paused, 0);
}

// Setting the mode rebuilds the images, so this runs where the video tests
// keep their generated image files.
class FullScreenKey : public vemix_test::VideoFixture {};

TEST_F(FullScreenKey, FlipsTheFlagAndSetsTheModeAgain) {
  set_mode(320, 240);
  Uint32 before = video.flags;
  emulator.state = 1;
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
