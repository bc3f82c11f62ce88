// The exit question: F10 with a changed configuration shows the dialog over
// the running front end; No quits without writing, Yes keeps the request to
// write; the handheld's buttons answer it as well as the keys do.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/headless.h"
#include "engine/rcfile.h"
#include "engine/run_loop.h"
#include "engine/sdl_start_up.h"
#include "input/sdl_input.h"
#include "ui/dialog.h"
#include "ui/hotspots.h"
#include "ui/remap.h"
#include "ui/runopts.h"
#include "video/video_fixture.h"
#include "base/front_end.h"
#include "ui/requests.h"
#include "video/sdl_draw.h"
#include "video/sdl_text.h"
#include "ui/display.h"

namespace {

struct ExitCase {
  const char *name;
  int rewrite_before;
  std::vector<int> keys;  // each pressed and released in turn while the question is shown
  int quit_at;            // frame at which a quit request comes (a signal), 0 for none
  bool asked;
  int rewrite_after;
  bool exits = true;  // Cancel (or Escape) goes on instead
};

const ExitCase EXIT_CASES[] = {
    {"UnchangedQuitsWithoutAsking", 0, {}, 0, false, 0},
    {"NoByKey", 1, {SDLK_n}, 0, true, 0},
    {"YesByKey", 1, {SDLK_y}, 0, true, 1},
    {"OtherKeysDoNotAnswer", 1, {SDLK_a, SDLK_SPACE, SDLK_n}, 0, true, 0},
    {"NoByTheHandheldButtons", 1, {SDLK_RIGHT, SDLK_RETURN}, 0, true, 0},
    {"YesByTheHandheldButtons", 1, {SDLK_RIGHT, SDLK_LEFT, SDLK_RETURN}, 0, true, 1},
    {"QuitWhileAskingKeepsTheFlag", 1, {}, 12, true, 1},
    {"CancelByKeyGoesOn", 1, {SDLK_c}, 0, true, 1, false},
    {"EscapeIsCancel", 1, {SDLK_ESCAPE}, 0, true, 1, false},
    {"CancelByTheHandheldButtons", 1, {SDLK_RIGHT, SDLK_RIGHT, SDLK_RETURN}, 0, true, 1, false},
};
// Frames after which a run that nothing ends gives up.
constexpr int RUN_FRAMES = 100;

// What the frames of the question saw.
struct ExitRun {
  const ExitCase *tc;
  int frame = 0;
  bool dialog_drawn = false;
  bool machine_stood = false;
};

void push_key(int sym, bool down) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  SDL_PushEvent(&e);
}

// Every fourth frame presses the next key, two frames later releases it:
// keyboard_update takes one key change per processing pass, every second
// frame. Before that, checks that the question is on the screen.
void per_frame(void *ctx) {
  ExitRun *run = static_cast<ExitRun *>(ctx);
  int frame = run->frame++;
  if (run->tc->quit_at && frame == run->tc->quit_at) emulator_request = REQUEST_EXIT;
  if (exit_question_shown()) run->machine_stood = run_loop_wait() == RUN_WAIT_EXIT_QUESTION;
  if (dialog.state == 1 && frame >= 2) {
    SDL_Surface *screen = video.screen;
    Uint32 pixel = get_pixel(screen, dialog.x + 1, dialog.y + 1);
    if (pixel == frame_colours.ink) run->dialog_drawn = true;
  }
  size_t k = static_cast<size_t>(frame / 4);
  if (frame < 4 || k - 1 >= run->tc->keys.size()) return;
  if (frame % 4 == 0) push_key(run->tc->keys[k - 1], true);
  if (frame % 4 == 2) push_key(run->tc->keys[k - 1], false);
}

class ExitQuestionFixture : public vemix_test::VideoFixture {
 protected:
  void SetUp() override {
    VideoFixture::SetUp();
    set_mode(320, 240);
    hotspots_init();
    ctrl_remaps_install_defaults(1);
    drain();
  }
  void TearDown() override {
    drain();
    headless_disable();
    dialog = dialog_t{};
    emulator_request = 0;
    rcfile.rewrite = 0;
    VideoFixture::TearDown();
  }
  static void drain(void) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
  }
  // F10 through the event path, as a user presses it, then the run loop's
  // frames; 1 when an exit request ended them.
  static int press_exit(ExitRun *run) {
    headless_enable();
    headless.draw = 1;
    headless.poll_input = 1;
    headless_run_frames(0);
    keyboard_update();  // its first call ever empties the queue
    push_key(SDLK_F10, true);
    return headless_continue_frames(RUN_FRAMES, per_frame, run);
  }
};

class ExitQuestionTest : public ExitQuestionFixture, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitQuestionTest, AnswerDecidesWhetherTheConfigurationIsWritten) {
  const ExitCase &tc = GetParam();
  rcfile.rewrite = tc.rewrite_before;
  ExitRun run{&tc};
  EXPECT_EQ(press_exit(&run), tc.exits ? 1 : 0) << "the exit is requested unless cancelled";
  EXPECT_EQ(tc.asked, run.dialog_drawn);
  EXPECT_EQ(tc.asked, run.machine_stood) << "the machine stands while the question is asked";
  EXPECT_EQ(tc.rewrite_after, rcfile.rewrite);
  if (tc.asked) {
    EXPECT_STREQ("Exit", dialog.title);
    EXPECT_STREQ("Save settings", dialog.lines[0]);
    EXPECT_STREQ("before quitting?", dialog.lines[1]);
    EXPECT_EQ(nullptr, dialog.lines[2]);
    EXPECT_EQ(DIALOG_BUTTONS_YES_NO_CANCEL, dialog.flags & DIALOG_BUTTONS_YES_NO_CANCEL);
  }
}

INSTANTIATE_TEST_SUITE_P(Exit, ExitQuestionTest, ::testing::ValuesIn(EXIT_CASES),
                         [](const ::testing::TestParamInfo<ExitCase> &info) { return info.param.name; });

// Leaving from an open page puts its unsaved live edits back before the
// configuration is written.
TEST_F(ExitQuestionFixture, UnsavedPageEditsAreNotWritten) {
  static const ExitCase yes = {"", 1, {SDLK_y}, 0, true, 1};
  runtime_options[0].state = 1;
  emulator.state = 0;
  runopts_transit(RUNOPTS_OPEN);
  emulator.frameskip = 6;
  rcfile.rewrite = 1;
  ExitRun run{&yes};
  EXPECT_EQ(press_exit(&run), 1);
  EXPECT_EQ(1, rcfile.rewrite);
  EXPECT_EQ(FRAMESKIP_DEFAULT, emulator.frameskip);
}

}  // namespace
